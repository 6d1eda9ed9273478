/*
 * Reads the fields of one line by number, either from a collapsed copy kept by TLineFields or by
 * scanning the line itself. The scanning functions return views into the caller's text, so a field
 * lasts only as long as that text. They agree on numbering: a leading blank makes field 1 empty,
 * unless the whole line is blank and has no fields.
 */
#include "LineFields.h"

#include "CollapseBlanks.h"

TLineFields::TLineFields(std::string_view Line, std::string_view Separator)
    : FWords(CollapseBlanks(Line, Separator), Separator, 1) {}

std::string_view TrimControl(std::string_view Text) {
    // Plain char may be signed: without the cast a byte such as 0xA3 would be negative, count as
    // 32 or less and be trimmed.
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!Text.empty() && isControl(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && isControl(Text.back()))
        Text.remove_suffix(1);
    return Text;
}

std::string_view BlankSeparatedField(std::string_view Line, int FieldNumber) {
    // After collapsing, the fields are the runs of non-blanks, preceded by one empty
    // field when the line starts with a blank (and is not blank throughout).
    const auto nextToken = [&Line](std::size_t& From) -> std::string_view {
        while (From < Line.size() && IsBlank(Line[From]))
            ++From;
        const std::size_t start = From;
        while (From < Line.size() && !IsBlank(Line[From]))
            ++From;
        return Line.substr(start, From - start);
    };
    if (FieldNumber < 0)
        return {};
    std::size_t position = 0;
    const bool leadingEmptyField = !Line.empty() && IsBlank(Line.front());
    if (FieldNumber == 0) {
        std::string_view last;
        for (std::string_view token = nextToken(position); !token.empty();
             token = nextToken(position))
            last = token;
        return last;
    }
    int field = 1;
    // For " a b" the first token is field 2, so numbers 1, 2 and 0 give "", "a" and "b".
    if (leadingEmptyField) {
        if (FieldNumber == 1)
            return {};
        field = 2;
    }
    for (std::string_view token = nextToken(position); !token.empty();
         token = nextToken(position), ++field)
        if (field == FieldNumber)
            return token;
    return {};
}

std::vector<std::string_view> SplitFields(std::string_view Line) {
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    // The empty view takes the place of field 1, so that index and field number stay one apart.
    if (!Line.empty() && IsBlank(Line.front()))
        fields.emplace_back();
    while (true) {
        while (at < Line.size() && IsBlank(Line[at]))
            ++at;
        if (at == Line.size())
            break;
        const std::size_t start = at;
        while (at < Line.size() && !IsBlank(Line[at]))
            ++at;
        fields.push_back(Line.substr(start, at - start));
    }
    // A blank line has no fields, whatever its blanks.
    if (fields.size() == 1 && fields.front().empty())
        fields.clear();
    return fields;
}

bool SingleSpaced(std::string_view Line) {
    if (Line.empty() || IsBlank(Line.front()) || IsBlank(Line.back()))
        return false;
    // Stopping one short keeps Line[i + 1] in range; the last character was tested above.
    for (std::size_t i = 0; i + 1 < Line.size(); ++i)
        if (Line[i] == '\t' || (Line[i] == ' ' && Line[i + 1] == ' '))
            return false;
    return true;
}
