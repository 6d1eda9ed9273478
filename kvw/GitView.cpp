/*
 * Turns the lines of a file into text, one output line for each, after EntryKeysOf has told which
 * of them are entries. A line with a key is split at its blanks, and each word gets a label from
 * the layout chosen by its list and text; a line without one is just escaped. The text gathers in
 * one string, which goes to the stream when it passes 64 KiB and once more at the end.
 */
#include "GitView.h"

#include "CollapseBlanks.h"
#include "EntryDiff.h"
#include "Text1252.h"

namespace {
// Text of the file as UTF-8 for a terminal and for git.
void AppendShown(std::string& Target, std::string_view Bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : Bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Windows-1252 has no character for these five bytes, so they are written in hex: 0x81
        // becomes \x81.
        const bool c1 =
            byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        if (c == '\\') {
            Target += "\\\\";
        } else if ((byte < 0x20 && c != '\t') || byte == 0x7F || c1) {
            Target += "\\x";
            Target += kHex[byte >> 4];
            Target += kHex[byte & 0xF];
        } else if (byte < 0x80) {
            Target += c;
        } else {
            Target += Utf8From1252(std::string_view(&c, 1));
        }
    }
}

std::string FieldLabel(const TRecordLayout& Layout, int Number) {
    if (Number == 1)
        return "marker";
    // FieldCount() includes the marker, so field 2 takes Fields[0] and field FieldCount() takes
    // the last name.
    if (Number <= Layout.FieldCount())
        return std::string(FieldName(Layout.Fields[static_cast<std::size_t>(Number - 2)]));
    return std::to_string(Number);
}

// meaning=value for each field, between the line's own blank runs.
void AppendEntry(std::string& Target, std::string_view Line, TEntryList List) {
    const TRecordLayout& layout = EntryLayout(List, Line);
    // A leading blank makes field 1 empty: the first word is field 2.
    int number = !Line.empty() && IsBlank(Line.front()) ? 2 : 1;
    std::size_t at = 0;
    while (at < Line.size()) {
        const std::size_t word = at;
        while (at < Line.size() && IsBlank(Line[at]))
            ++at;
        Target.append(Line.substr(word, at - word));
        const std::size_t start = at;
        while (at < Line.size() && !IsBlank(Line[at]))
            ++at;
        // Trailing blanks are already copied here; going on would add a label with no value.
        if (at == start)
            break;
        Target += FieldLabel(layout, number++);
        Target += '=';
        AppendShown(Target, Line.substr(start, at - start));
    }
}
} // namespace

void WriteGitView(const LineList& Lines, std::ostream& Out) {
    const auto keys = EntryKeysOf(Lines);
    std::string text;
    for (int i = 0; i < Lines.Count(); ++i) {
        const std::string& line = Lines.Get(i);
        const auto& key = keys[static_cast<std::size_t>(i)];
        if (key)
            AppendEntry(text, line, key->List);
        else
            AppendShown(text, line);
        text += '\n';
        if (text.size() > (1 << 16)) {
            Out.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    Out.write(text.data(), static_cast<std::streamsize>(text.size()));
}
