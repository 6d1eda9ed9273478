/*
 * Turns the bytes of a workbook into rows of text. ReadXlsx opens the zip, finds the first sheet
 * through the workbook's list and its relationships, and loads the shared strings whole, because
 * cells refer to them by index. The sheet itself is streamed: unpacked pieces go to an XML parser
 * whose handlers build one record and hand it to the caller at the end of its row. A failure may
 * therefore come after some rows have been handed over. Problems found here end in Fail, which
 * throws EKvw.
 */
#include "Document.h"
#include "Xlsx.h"

#include <expat.h>
#include <pugixml.hpp>
#include <zip.h>

#include <charconv>
#include <cstdlib>
#include <exception>
#include <functional>

namespace {
// The rows and columns a sheet may have.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;

[[noreturn]] void Fail(const std::string& What) {
    throw EKvw("bad table: not a workbook kvw can read: " + What);
}

// Owns the opened archive, which reads from the caller's bytes without copying them, so those
// bytes must outlive this object.
class TZip {
public:
    explicit TZip(std::string_view Bytes) {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 leaves the buffer with the caller: libzip neither copies nor frees it.
        zip_source_t* source = zip_source_buffer_create(Bytes.data(), Bytes.size(), 0, &error);
        if (source)
            FZip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // An opened archive owns its source, but after a failed open the source is still ours to
        // free.
        if (source && !FZip)
            zip_source_free(source);
        // The message belongs to the error object, so it is copied before that is finished. Fail
        // comes last, when nothing is left to release: the destructor does not run after a
        // throwing constructor.
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (!FZip)
            Fail(reason);
    }
    ~TZip() { zip_discard(FZip); }
    TZip(const TZip&) = delete;
    TZip& operator=(const TZip&) = delete;

    bool Has(const std::string& Name) const { return zip_name_locate(FZip, Name.c_str(), 0) >= 0; }

    // The size the archive gives is not trusted: a few bytes may claim gigabytes.
    std::string Read(const std::string& Name) const {
        std::string bytes;
        ReadInPieces(Name, [&bytes](std::string_view Piece) { bytes += Piece; });
        return bytes;
    }

    // The part's bytes a piece at a time, so that a large sheet is never whole in memory.
    void ReadInPieces(const std::string& Name,
                      const std::function<void(std::string_view Piece)>& Take) const {
        zip_file_t* file = zip_fopen(FZip, Name.c_str(), 0);
        if (!file)
            Fail("no readable " + Name);
        // Pieces are at most 65536 bytes, which also keeps their size within the int that Feed
        // passes to expat.
        std::string piece(1 << 16, '\0');
        zip_int64_t read = 0;
        try {
            // zip_fread gives 0 at the end and a negative number on failure, so the loop ends on
            // both and read tells them apart below.
            while ((read = zip_fread(file, piece.data(), piece.size())) > 0)
                Take(std::string_view(piece).substr(0, static_cast<std::size_t>(read)));
        } catch (...) {
            // Take may throw, as Feed does for a bad sheet; the entry is closed before the
            // exception goes on.
            zip_fclose(file);
            throw;
        }
        zip_fclose(file);
        if (read < 0)
            Fail(Name + " cannot be unpacked");
    }

private:
    zip_t* FZip = nullptr;
};

pugi::xml_document Parse(const TZip& Zip, const std::string& Name) {
    // load_buffer makes its own copy, so the document stays usable after these bytes are gone.
    const std::string bytes = Zip.Read(Name);
    pugi::xml_document document;
    // Whitespace-only text is kept: a cell may hold just a blank.
    if (!document.load_buffer(bytes.data(), bytes.size(),
                              pugi::parse_default | pugi::parse_ws_pcdata))
        Fail(Name + " is not XML");
    return document;
}

// Element names as written, or with any namespace prefix.
bool Named(const pugi::xml_node& Node, std::string_view Name) {
    // "x:row" and "row" both match "row". Text nodes have an empty name and so match no element.
    const std::string_view name = Node.name();
    const std::size_t colon = name.find(':');
    return (colon == std::string_view::npos ? name : name.substr(colon + 1)) == Name;
}

pugi::xml_node Child(const pugi::xml_node& Node, std::string_view Name) {
    for (const pugi::xml_node child : Node.children())
        if (Named(child, Name))
            return child;
    // The empty node has no children or attributes, so lookups can be chained without checks: a
    // workbook without sheets ends in "no first sheet" rather than a crash.
    return {};
}

// The text of a string item: plain, or the runs of rich text one after another.
std::string ItemText(const pugi::xml_node& Item) {
    std::string text;
    // Children other than t and r, such as phonetic hints, add nothing to the text.
    for (const pugi::xml_node child : Item.children()) {
        if (Named(child, "t"))
            text += child.text().get();
        else if (Named(child, "r"))
            text += Child(child, "t").text().get();
    }
    // Escapes are undone here, once; OnEnd uses shared strings as they are.
    return CellText(text);
}

// "xl/worksheets/sheet1.xml" from a target relative to xl/ or absolute.
std::string PartPath(const std::string& Target) {
    // "/xl/worksheets/sheet1.xml" loses its slash, since names in the archive have none;
    // "worksheets/sheet1.xml" gets "xl/" in front.
    if (!Target.empty() && Target.front() == '/')
        return Target.substr(1);
    return "xl/" + Target;
}

// The column of a reference such as "AB12", from 0; -1 when it has none.
int ColumnOf(std::string_view Reference) {
    // Letters are digits of base 26 running from 1 to 26: "AB12" gives 1, then 1 * 26 + 2 = 28, so
    // column 27. "XFD" reaches 16384 and is the last one accepted; stopping beyond it also keeps
    // long runs of letters from overflowing.
    int column = 0;
    std::size_t i = 0;
    for (; i < Reference.size() && Reference[i] >= 'A' && Reference[i] <= 'Z'; ++i)
        if ((column = column * 26 + (Reference[i] - 'A' + 1)) > kMaxColumns)
            return -1;
    return i == 0 ? -1 : column - 1;
}
// The rows of a sheet's XML as it is unpacked, one record at a time (expat: a sheet may be
// far larger than its file).
class TSheetReader {
public:
    // Strings and Take are kept by reference and must outlive the reader.
    TSheetReader(const std::vector<std::string>& Strings,
                 const std::function<void(TCsvRecord& Record)>& Take)
        : FStrings(Strings), FTake(Take), FParser(XML_ParserCreate("UTF-8")) {
        // Expat's handlers are plain functions, so the static ones get this object back through
        // the user data.
        XML_SetUserData(FParser, this);
        XML_SetElementHandler(FParser, &TSheetReader::Start, &TSheetReader::End);
        XML_SetCharacterDataHandler(FParser, &TSheetReader::Text);
    }
    ~TSheetReader() { XML_ParserFree(FParser); }
    TSheetReader(const TSheetReader&) = delete;
    TSheetReader& operator=(const TSheetReader&) = delete;

    void Read(const TZip& Zip, const std::string& Part) {
        Zip.ReadInPieces(Part, [&](std::string_view Piece) { Feed(Piece, false); });
        // The empty last piece tells expat that the input is over, so a sheet cut off in the
        // middle fails here instead of passing as a shorter one.
        Feed({}, true);
    }

private:
    void Feed(std::string_view Piece, bool Last) {
        if (XML_Parse(FParser, Piece.data(), static_cast<int>(Piece.size()), Last) ==
            XML_STATUS_ERROR) {
            // A stopped parser reports an error too. The handler's own exception goes first, as it
            // says what was wrong; expat's message would only say that parsing was aborted.
            if (FError)
                std::rethrow_exception(FError);
            Fail(std::string("the sheet is not XML: ") +
                 XML_ErrorString(XML_GetErrorCode(FParser)));
        }
    }

    static std::string_view Local(const XML_Char* Name) {
        const std::string_view name = Name;
        const std::size_t colon = name.find(':');
        return colon == std::string_view::npos ? name : name.substr(colon + 1);
    }
    static const XML_Char* Attribute(const XML_Char** Attributes, std::string_view Name) {
        // Expat lists names and values in turn, ending with a null.
        for (int i = 0; Attributes[i]; i += 2)
            if (std::string_view(Attributes[i]) == Name)
                return Attributes[i + 1];
        return nullptr;
    }

    // Handlers stop the parser with the exception in hand; Feed throws it.
    template <typename F> void Guarded(F&& Handle) {
        try {
            Handle();
        } catch (...) {
            FError = std::current_exception();
            XML_StopParser(FParser, XML_FALSE);
        }
    }

    static void Start(void* Self, const XML_Char* Name, const XML_Char** Attributes) {
        auto& self = *static_cast<TSheetReader*>(Self);
        self.Guarded([&] { self.OnStart(Local(Name), Attributes); });
    }
    static void End(void* Self, const XML_Char* Name) {
        auto& self = *static_cast<TSheetReader*>(Self);
        self.Guarded([&] { self.OnEnd(Local(Name)); });
    }
    static void Text(void* Self, const XML_Char* Text, int Size) {
        auto& self = *static_cast<TSheetReader*>(Self);
        // Expat may deliver one value in several calls, so the text is appended; OnStart clears it
        // at each cell.
        if (self.FInValue)
            self.FValue.append(Text, static_cast<std::size_t>(Size));
    }

    void OnStart(std::string_view Name, const XML_Char** Attributes) {
        if (Name == "sheetData") {
            FInData = true;
        } else if (FInData && Name == "row") {
            const XML_Char* reference = Attribute(Attributes, "r");
            // A row without a number follows the one before it.
            int number = FNextRow;
            if (reference) {
                const std::string_view text = reference;
                const auto [end, error] =
                    std::from_chars(text.data(), text.data() + text.size(), number);
                // The whole text must be a number in range: "3a" fails, as does one too large for
                // an int.
                if (error != std::errc() || end != text.data() + text.size())
                    Fail("a row numbered \"" + std::string(text) + "\"");
            }
            // FNextRow starts at 1, so this refuses zero and negative numbers as well as repeated
            // rows.
            if (number < FNextRow)
                Fail("rows out of order");
            // Rows left out count as empty ones; a sheet has no more than this many.
            if (number > kMaxRows)
                Fail("row " + std::to_string(number) + " is beyond a sheet's " +
                     std::to_string(kMaxRows) + " rows");
            FRow = number;
            FNextRow = number + 1;
            // Take may have moved the last record's contents away; clearing brings the record back
            // to a known state.
            FRecord.clear();
            FNextColumn = 0;
        } else if (FInData && Name == "c") {
            const XML_Char* reference = Attribute(Attributes, "r");
            FColumn = reference ? ColumnOf(reference) : FNextColumn;
            // Columns must rise within a row. ColumnOf's -1 for an unusable reference is below any
            // next column, so it fails here too.
            if (FColumn < FNextColumn)
                Fail("cells out of order in row " + std::to_string(FRow));
            FNextColumn = FColumn + 1;
            const XML_Char* type = Attribute(Attributes, "t");
            FType = type ? type : "";
            FValue.clear();
        } else if (FInData && (Name == "v" || (Name == "t" && FType == "inlineStr"))) {
            FInValue = true;
        }
    }

    void OnEnd(std::string_view Name) {
        if (Name == "v" || Name == "t") {
            FInValue = false;
        } else if (FInData && Name == "c") {
            std::string value;
            if (FType == "s") {
                const std::size_t index =
                    static_cast<std::size_t>(std::strtoull(FValue.c_str(), nullptr, 10));
                // An empty value would be read as index 0 and take the first string, so it is
                // refused separately.
                if (FValue.empty() || index >= FStrings.size())
                    Fail("a shared string that is not there");
                // Already unescaped by ItemText. A second pass would turn text that merely looks
                // like an escape into the character it names.
                value = FStrings[index];
            } else if (FType == "inlineStr" || FType == "str") {
                value = CellText(FValue);
            } else if (FType == "b") {
                value = FValue == "1" ? "TRUE" : "FALSE";
            } else {
                value = FValue; // a number or an error, as stored
            }
            // Only cells with text lengthen the record. With A and C filled it grows to 1 and then
            // to 3, leaving B empty; since columns rise, resizing never cuts off a cell.
            if (!value.empty()) {
                FRecord.resize(static_cast<std::size_t>(FColumn) + 1);
                FRecord[static_cast<std::size_t>(FColumn)] = std::move(value);
            }
        } else if (FInData && Name == "row") {
            TakeRow();
        } else if (Name == "sheetData") {
            FInData = false;
        }
    }

    void TakeRow() {
        // A row without text is not handed over at once. If a later row has text, the loop below
        // fills it in; at the end of the sheet it is dropped.
        if (FRecord.empty())
            return;
        // The first row with text sets the width, even when empty rows precede it. Later rows are
        // padded to it but not cut.
        if (FTaken == 0)
            FWidth = FRecord.size();
        // Rows the workbook leaves out are empty rows, so that rows keep their numbers.
        for (; FTaken < FRow - 1; ++FTaken) {
            TCsvRecord empty{""};
            FTake(empty);
        }
        // Cells after the last are left out of a workbook when they are empty.
        if (FRecord.size() < FWidth)
            FRecord.resize(FWidth);
        FTake(FRecord);
        ++FTaken;
    }

    const std::vector<std::string>& FStrings;
    const std::function<void(TCsvRecord& Record)>& FTake;
    XML_Parser FParser;
    // Set by Guarded when a handler throws, and rethrown by Feed.
    std::exception_ptr FError;
    bool FInData = false, FInValue = false;
    // Rows count from 1 as in the sheet, columns from 0 as in the record. FTaken counts the
    // records handed over, filled-in ones included.
    int FRow = 0, FNextRow = 1, FColumn = 0, FNextColumn = 0, FTaken = 0;
    std::size_t FWidth = 0;
    std::string FType, FValue;
    TCsvRecord FRecord;
};
} // namespace

// The workbook part names the sheets in order and gives each an id; the relationships part says
// which file that id stands for.
void ReadXlsx(std::string_view Bytes, const std::function<void(TCsvRecord& Record)>& Take) {
    const TZip zip(Bytes);
    const pugi::xml_document book = Parse(zip, "xl/workbook.xml");
    const pugi::xml_document links = Parse(zip, "xl/_rels/workbook.xml.rels");

    const pugi::xml_node sheets = Child(Child(book, "workbook"), "sheets");
    const pugi::xml_node first = Child(sheets, "sheet");
    std::string sheetId;
    for (const pugi::xml_attribute attribute : first.attributes())
        if (std::string_view(attribute.name()).ends_with(":id"))
            sheetId = attribute.value();
    std::string sheetPath, stringsPath;
    for (const pugi::xml_node link : Child(links, "Relationships").children()) {
        const std::string_view type = link.attribute("Type").value();
        if (sheetId == link.attribute("Id").value())
            sheetPath = PartPath(link.attribute("Target").value());
        else if (type.ends_with("/sharedStrings"))
            stringsPath = PartPath(link.attribute("Target").value());
    }
    if (sheetPath.empty())
        Fail("no first sheet");

    std::vector<std::string> strings;
    // A workbook may have no shared strings at all; then the table stays empty and a cell that
    // refers to it fails.
    if (!stringsPath.empty() && zip.Has(stringsPath)) {
        const pugi::xml_document table = Parse(zip, stringsPath);
        for (const pugi::xml_node item : Child(table, "sst").children())
            if (Named(item, "si"))
                strings.push_back(ItemText(item));
    }

    TSheetReader reader(strings, Take);
    reader.Read(zip, sheetPath);
}

std::vector<TCsvRecord> ReadXlsx(std::string_view Bytes) {
    std::vector<TCsvRecord> records;
    // The record may be moved from: the reader clears it before building the next row.
    ReadXlsx(Bytes, [&records](TCsvRecord& Record) { records.push_back(std::move(Record)); });
    return records;
}
