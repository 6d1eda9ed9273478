#include "Document.h"
#include "TableRecord.h"
#include "Xlsx.h"

#include <expat.h>
#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>

namespace {
// The rows and columns a sheet may have.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// What a workbook may unpack to, whatever it claims: a few kilobytes of it can unpack to
// gigabytes. A cell holds at most 32767 characters, each up to seven bytes as the XML
// writes it (_xHHHH_); a row is a weapon line's fields; the shared strings are every text of
// a sheet of such rows; the other parts are small by nature.
constexpr std::size_t kMaxCellBytes = 256 << 10;
constexpr std::size_t kMaxRowBytes = 16 << 20;
constexpr std::size_t kMaxStringsBytes = 128 << 20;
constexpr std::size_t kMaxPartBytes = 4 << 20;

[[noreturn]] void Fail(const std::string& What) {
    throw EKvw("bad table: not a workbook kvw can read: " + What);
}

std::string MiB(std::size_t Bytes) {
    return std::to_string(Bytes >> 20) + " MiB";
}

[[noreturn]] void FailBound(const std::string& What, std::size_t Bound) {
    throw EKvw("bad table: " + What + " unpacks to more than " +
               (Bound >= (1 << 20) ? MiB(Bound) : std::to_string(Bound >> 10) + " KiB") +
               ", more than a sheet of weapon entries holds; kvw reads no further (save the "
               "sheet as CSV to import it)");
}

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
    std::string Read(const std::string& Name, std::size_t Bound) const {
        std::string bytes;
        ReadInPieces(Name, [&](std::string_view Piece) {
            if (bytes.size() + Piece.size() > Bound)
                FailBound(Name, Bound);
            bytes += Piece;
        });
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
    const std::string bytes = Zip.Read(Name, kMaxPartBytes);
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
    int column = 0;
    std::size_t i = 0;
    for (; i < Reference.size() && Reference[i] >= 'A' && Reference[i] <= 'Z'; ++i)
        if ((column = column * 26 + (Reference[i] - 'A' + 1)) > kMaxColumns)
            return -1;
    return i == 0 ? -1 : column - 1;
}
std::string_view LocalName(const XML_Char* Name) {
    const std::string_view name = Name;
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// An XML part read with expat as it is unpacked, to a handler's OnStart, OnEnd and OnText.
template <typename THandler> class TStreamedPart {
public:
    explicit TStreamedPart(THandler& Handler)
        : FHandler(Handler), FParser(XML_ParserCreate("UTF-8")) {
        XML_SetUserData(FParser, this);
        XML_SetElementHandler(FParser, &TStreamedPart::Start, &TStreamedPart::End);
        XML_SetCharacterDataHandler(FParser, &TStreamedPart::Text);
    }
    ~TStreamedPart() { XML_ParserFree(FParser); }
    TStreamedPart(const TStreamedPart&) = delete;
    TStreamedPart& operator=(const TStreamedPart&) = delete;

    void Read(const TZip& Zip, const std::string& Part) {
        Zip.ReadInPieces(Part, [&](std::string_view Piece) { Feed(Part, Piece, false); });
        Feed(Part, {}, true);
    }

private:
    void Feed(const std::string& Part, std::string_view Piece, bool Last) {
        if (XML_Parse(FParser, Piece.data(), static_cast<int>(Piece.size()), Last) ==
            XML_STATUS_ERROR) {
            if (FError)
                std::rethrow_exception(FError);
            Fail(Part + " is not XML: " + XML_ErrorString(XML_GetErrorCode(FParser)));
        }
    }

    // Handlers stop the parser with the exception in hand; Feed throws it.
    template <typename F> void Guarded(F&& Handle) {
        if (FError)
            return;
        try {
            Handle();
        } catch (...) {
            FError = std::current_exception();
            XML_StopParser(FParser, XML_FALSE);
        }
    }
    static void Start(void* Self, const XML_Char* Name, const XML_Char** Attributes) {
        auto& self = *static_cast<TStreamedPart*>(Self);
        self.Guarded([&] { self.FHandler.OnStart(LocalName(Name), Attributes); });
    }
    static void End(void* Self, const XML_Char* Name) {
        auto& self = *static_cast<TStreamedPart*>(Self);
        self.Guarded([&] { self.FHandler.OnEnd(LocalName(Name)); });
    }
    static void Text(void* Self, const XML_Char* Text, int Size) {
        auto& self = *static_cast<TStreamedPart*>(Self);
        self.Guarded(
            [&] { self.FHandler.OnText(std::string_view(Text, static_cast<std::size_t>(Size))); });
    }

    THandler& FHandler;
    XML_Parser FParser;
    std::exception_ptr FError;
};

// The shared strings, in blocks that are filled and never moved (growing one buffer would
// hold it twice while it moves): a sheet's cells name them by number.
class TSharedStrings {
public:
    std::size_t Count() const { return FItems.size(); }
    std::string_view At(std::size_t Index) const {
        const TItem& item = FItems[Index];
        return std::string_view(FBlocks[item.Block]).substr(item.At, item.Size);
    }

    // The items of the part as it is unpacked: plain text, or the runs of rich text one
    // after another (not the phonetic hints); bounded whatever the part claims.
    void Read(const TZip& Zip, const std::string& Part) {
        FPart = Part;
        TStreamedPart<TSharedStrings> reader(*this);
        reader.Read(Zip, Part);
    }

    void OnStart(std::string_view Name, const XML_Char**) {
        if (Name == "si" && FDepth == 0) {
            FDepth = 1;
            FItem.clear();
            return;
        }
        if (FDepth == 0)
            return;
        // Text of the item itself or of a run of it: si/t and si/r/t.
        FInText = Name == "t" && (FDepth == 1 || (FDepth == 2 && FInRun));
        FInRun = FInRun || (Name == "r" && FDepth == 1);
        ++FDepth;
    }
    void OnEnd(std::string_view Name) {
        if (FDepth == 0)
            return;
        if (--FDepth == 0) {
            const std::string text = CellText(FItem);
            Take(text);
            return;
        }
        if (Name == "t")
            FInText = false;
        if (Name == "r" && FDepth == 1)
            FInRun = false;
    }
    void OnText(std::string_view Text) {
        if (!FInText)
            return;
        if (FItem.size() + Text.size() > kMaxCellBytes)
            FailBound("a shared string of " + FPart, kMaxCellBytes);
        FItem += Text;
    }

private:
    struct TItem {
        std::uint32_t Block, At, Size;
    };
    static constexpr std::size_t kBlockSize = 1 << 20;

    void Take(std::string_view Text) {
        // Each string costs its bytes and twice its place in the list, which may be moving.
        FCost += Text.size() + 2 * sizeof(TItem);
        if (FCost > kMaxStringsBytes)
            FailBound("the workbook's shared strings part (" + FPart + ")", kMaxStringsBytes);
        if (FBlocks.empty() || FBlocks.back().capacity() - FBlocks.back().size() < Text.size())
            FBlocks.emplace_back().reserve(std::max(kBlockSize, Text.size()));
        std::string& block = FBlocks.back();
        FItems.push_back({static_cast<std::uint32_t>(FBlocks.size() - 1),
                          static_cast<std::uint32_t>(block.size()),
                          static_cast<std::uint32_t>(Text.size())});
        block += Text;
    }

    std::string FPart;
    std::vector<std::string> FBlocks;
    std::vector<TItem> FItems;
    std::size_t FCost = 0;
    std::string FItem;
    int FDepth = 0; // within an item: 1 at its own level
    bool FInRun = false, FInText = false;
};

// The rows of a sheet's XML as it is unpacked, one record at a time (expat: a sheet may be
// far larger than its file).
class TSheetReader {
public:
    TSheetReader(const TSharedStrings& Strings, const std::function<void(TCsvRecord& Record)>& Take)
        : FStrings(Strings), FTake(Take) {}

    void Read(const TZip& Zip, const std::string& Part) {
        TStreamedPart<TSheetReader> reader(*this);
        reader.Read(Zip, Part);
    }

    void OnText(std::string_view Text) {
        if (!FInValue)
            return;
        if (FValue.size() + Text.size() > kMaxCellBytes)
            FailBound("a cell of row " + std::to_string(FRow), kMaxCellBytes);
        FValue += Text;
    }

    static const XML_Char* Attribute(const XML_Char** Attributes, std::string_view Name) {
        for (int i = 0; Attributes[i]; i += 2)
            if (std::string_view(Attributes[i]) == Name)
                return Attributes[i + 1];
        return nullptr;
    }

    void OnStart(std::string_view Name, const XML_Char** Attributes) {
        if (Name == "sheetData") {
            FInData = true;
        } else if (FInData && Name == "row") {
            const XML_Char* reference = Attribute(Attributes, "r");
            int number = FNextRow;
            if (reference) {
                const std::string_view text = reference;
                const auto [end, error] =
                    std::from_chars(text.data(), text.data() + text.size(), number);
                if (error != std::errc() || end != text.data() + text.size())
                    Fail("a row numbered \"" + std::string(text) + "\"");
            }
            if (number < FNextRow)
                Fail("rows out of order");
            // Rows left out count as empty ones; a sheet has no more than this many.
            if (number > kMaxRows)
                Fail("row " + std::to_string(number) + " is beyond a sheet's " +
                     std::to_string(kMaxRows) + " rows");
            FRow = number;
            FNextRow = number + 1;
            FRecord.clear();
            FRowBytes = 0;
            FNextColumn = 0;
        } else if (FInData && Name == "c") {
            const XML_Char* reference = Attribute(Attributes, "r");
            FColumn = reference ? ColumnOf(reference) : FNextColumn;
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
                if (FValue.empty() || index >= FStrings.Count())
                    Fail("a shared string that is not there");
                value = FStrings.At(index);
            } else if (FType == "inlineStr" || FType == "str") {
                value = CellText(FValue);
            } else if (FType == "b") {
                value = FValue == "1" ? "TRUE" : "FALSE";
            } else {
                value = FValue; // a number or an error, as stored
            }
            // A row of shared strings may repeat one long string over and over.
            FRowBytes += value.size();
            if (FRowBytes > kMaxRowBytes)
                FailBound("row " + std::to_string(FRow), kMaxRowBytes);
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
        if (FRecord.empty())
            return;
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

    const TSharedStrings& FStrings;
    const std::function<void(TCsvRecord& Record)>& FTake;
    bool FInData = false, FInValue = false;
    std::size_t FRowBytes = 0;
    int FRow = 0, FNextRow = 1, FColumn = 0, FNextColumn = 0, FTaken = 0;
    std::size_t FWidth = 0;
    std::string FType, FValue;
    TCsvRecord FRecord;
};
} // namespace

void ReadXlsx(std::string_view Bytes, const std::function<void(TCsvRecord& Record)>& Take) {
    const TZip zip(Bytes);
    // Other spreadsheets' archives (OpenDocument's .ods) have no part by this name.
    if (!zip.Has("xl/workbook.xml"))
        throw EKvw("bad table: not an xlsx workbook (save it as xlsx or CSV)");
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

    TSharedStrings strings;
    if (!stringsPath.empty() && zip.Has(stringsPath))
        strings.Read(zip, stringsPath);

    TSheetReader reader(strings, Take);
    reader.Read(zip, sheetPath);
}

std::optional<std::string> ReadXlsxRecord(std::string_view Bytes) {
    const TZip zip(Bytes);
    // Custom document properties: where a spreadsheet keeps them through its own saves.
    if (!zip.Has("docProps/custom.xml"))
        return std::nullopt;
    const pugi::xml_document custom = Parse(zip, "docProps/custom.xml");
    for (const pugi::xml_node property : Child(custom, "Properties").children())
        if (Named(property, "property") &&
            std::string_view(property.attribute("name").value()) == kRecordProperty)
            return std::string(property.first_child().text().get());
    return std::nullopt;
}

std::vector<TCsvRecord> ReadXlsx(std::string_view Bytes) {
    std::vector<TCsvRecord> records;
    // The record may be moved from: the reader clears it before building the next row.
    ReadXlsx(Bytes, [&records](TCsvRecord& Record) { records.push_back(std::move(Record)); });
    return records;
}
