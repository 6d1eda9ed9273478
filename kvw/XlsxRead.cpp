#include "Document.h"
#include "Xlsx.h"

#include <pugixml.hpp>
#include <zip.h>

#include <map>

namespace {
[[noreturn]] void Fail(const std::string& What) {
    throw EKvw("bad table: not a workbook kvw can read: " + What);
}

class TZip {
public:
    explicit TZip(std::string_view Bytes) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(Bytes.data(), Bytes.size(), 0, &error);
        if (source)
            FZip = zip_open_from_source(source, ZIP_RDONLY, &error);
        if (source && !FZip)
            zip_source_free(source);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        if (!FZip)
            Fail(reason);
    }
    ~TZip() { zip_discard(FZip); }
    TZip(const TZip&) = delete;
    TZip& operator=(const TZip&) = delete;

    bool Has(const std::string& Name) const { return zip_name_locate(FZip, Name.c_str(), 0) >= 0; }

    std::string Read(const std::string& Name) const {
        zip_stat_t stat;
        zip_file_t* file = zip_fopen(FZip, Name.c_str(), 0);
        if (!file || zip_stat(FZip, Name.c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            if (file)
                zip_fclose(file);
            Fail("no readable " + Name);
        }
        std::string bytes(static_cast<std::size_t>(stat.size), '\0');
        const zip_int64_t read = zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size)
            Fail(Name + " cannot be unpacked");
        return bytes;
    }

private:
    zip_t* FZip = nullptr;
};

pugi::xml_document Parse(const TZip& Zip, const std::string& Name) {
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
    const std::string_view name = Node.name();
    const std::size_t colon = name.find(':');
    return (colon == std::string_view::npos ? name : name.substr(colon + 1)) == Name;
}

pugi::xml_node Child(const pugi::xml_node& Node, std::string_view Name) {
    for (const pugi::xml_node child : Node.children())
        if (Named(child, Name))
            return child;
    return {};
}

// The text of a string item: plain, or the runs of rich text one after another.
std::string ItemText(const pugi::xml_node& Item) {
    std::string text;
    for (const pugi::xml_node child : Item.children()) {
        if (Named(child, "t"))
            text += child.text().get();
        else if (Named(child, "r"))
            text += Child(child, "t").text().get();
    }
    return CellText(text);
}

// "xl/worksheets/sheet1.xml" from a target relative to xl/ or absolute.
std::string PartPath(const std::string& Target) {
    if (!Target.empty() && Target.front() == '/')
        return Target.substr(1);
    return "xl/" + Target;
}

// The column of a reference such as "AB12", from 0; -1 when it has none.
int ColumnOf(std::string_view Reference) {
    int column = 0;
    std::size_t i = 0;
    for (; i < Reference.size() && Reference[i] >= 'A' && Reference[i] <= 'Z'; ++i)
        column = column * 26 + (Reference[i] - 'A' + 1);
    return i == 0 || column > 16384 ? -1 : column - 1;
}
} // namespace

std::vector<TCsvRecord> ReadXlsx(std::string_view Bytes) {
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
    if (!stringsPath.empty() && zip.Has(stringsPath)) {
        const pugi::xml_document table = Parse(zip, stringsPath);
        for (const pugi::xml_node item : Child(table, "sst").children())
            if (Named(item, "si"))
                strings.push_back(ItemText(item));
    }

    const pugi::xml_document sheet = Parse(zip, sheetPath);
    std::vector<TCsvRecord> records;
    std::size_t width = 0;
    int nextRow = 1;
    for (const pugi::xml_node row : Child(Child(sheet, "worksheet"), "sheetData").children()) {
        if (!Named(row, "row"))
            continue;
        const int number = row.attribute("r").as_int(nextRow);
        if (number < nextRow)
            Fail("rows out of order");
        nextRow = number + 1;
        TCsvRecord record;
        int nextColumn = 0;
        bool any = false;
        for (const pugi::xml_node cell : row.children()) {
            if (!Named(cell, "c"))
                continue;
            const pugi::xml_attribute reference = cell.attribute("r");
            const int column = reference ? ColumnOf(reference.value()) : nextColumn;
            if (column < nextColumn)
                Fail("cells out of order in row " + std::to_string(number));
            nextColumn = column + 1;
            const std::string_view type = cell.attribute("t").value();
            std::string value;
            if (type == "inlineStr") {
                value = ItemText(Child(cell, "is"));
            } else if (const pugi::xml_node v = Child(cell, "v")) {
                const std::string raw = v.text().get();
                if (type == "s") {
                    const std::size_t index = v.text().as_ullong(strings.size());
                    if (index >= strings.size())
                        Fail("a shared string that is not there");
                    value = strings[index];
                } else if (type == "str") {
                    value = CellText(raw);
                } else if (type == "b") {
                    value = raw == "1" ? "TRUE" : "FALSE";
                } else {
                    value = raw; // a number or an error, as stored
                }
            }
            if (value.empty())
                continue;
            record.resize(static_cast<std::size_t>(column) + 1);
            record[static_cast<std::size_t>(column)] = std::move(value);
            any = true;
        }
        if (!any)
            continue;
        if (records.empty())
            width = record.size();
        // Rows the workbook leaves out are empty rows, so that rows keep their numbers.
        while (static_cast<int>(records.size()) < number - 1)
            records.push_back(TCsvRecord{""});
        // Cells after the last are left out of a workbook when they are empty.
        if (record.size() < width)
            record.resize(width);
        records.push_back(std::move(record));
    }
    return records;
}
