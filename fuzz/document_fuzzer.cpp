// Any bytes as a weapon file: both lists, every listed name resolved, read and written
// back in place, and the text must come out as it went in, with CR LF line breaks.

#include "FuzzCheck.h"

#include "EntryIndex.h"
#include "LineFields.h"
#include "LineList.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {
// CR, LF and CR LF each end a line; text after the last break is a line of its own.
std::string ReferenceText(std::string_view Input) {
    std::string text;
    bool lineOpen = false;
    for (std::size_t i = 0; i < Input.size(); ++i) {
        const char c = Input[i];
        if (c != '\r' && c != '\n') {
            text += c;
            lineOpen = true;
            continue;
        }
        text += "\r\n";
        lineOpen = false;
        if (c == '\r' && i + 1 < Input.size() && Input[i + 1] == '\n')
            ++i;
    }
    if (lineOpen)
        text += "\r\n";
    return text;
}

std::vector<std::string> Listed(const LineList& Lines, const TEntryListing& Listing) {
    std::vector<std::string> names{"(kept)"};
    ListEntries(Lines, Listing, names);
    Require(!names.empty() && names.front() == "(kept)", "ListEntries keeps what Target held");
    names.erase(names.begin());
    return names;
}

// The names Lines[0 .. Last] get on their own, closed by the end marker.
std::vector<std::string> ListedUpTo(const LineList& Lines, const TEntryListing& Listing, int Last) {
    LineList head;
    for (int i = 0; i <= Last; ++i)
        head.Insert(i, Lines.Get(i));
    head.Insert(head.Count(), Listing.EndMarker);
    return Listed(head, Listing);
}

// A marked entry is named by its name field, with "[n]" added inside a run.
bool NamedByField(std::string_view Name, std::string_view Field) {
    if (Name == TrimControl(Field))
        return true;
    const std::size_t open = Name.rfind('[');
    if (open == std::string_view::npos || Name.back() != ']')
        return false;
    const std::string_view number = Name.substr(open + 1, Name.size() - open - 2);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const std::string withRun = std::string(Field) + "[" + std::string(number) + "]";
    return Name == TrimControl(withRun);
}

void CheckListing(LineList& Lines, const TEntryListing& Listing) {
    const std::vector<std::string> names = Listed(Lines, Listing);
    const int end = Lines.IndexOf(Listing.EndMarker);
    Require(end >= 0 || names.empty(), "nothing is listed without the end marker");

    // Re-listing a prefix costs a pass each: do it for a spread of names only.
    const std::size_t prefixStep = names.size() <= 8 ? 1 : names.size() / 8;
    std::set<std::string> seen;
    int lastFirstLine = -1;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string& name = names[k];
        const int line = ResolveEntry(Lines, Listing, name);
        if (name.empty()) {
            // A name of control characters only is listed empty, and "" never resolves.
            Require(line == -1, "the empty name resolves to nothing");
            continue;
        }
        Require(line >= 0 && line < end, "a listed name resolves to a listed line");
        if (seen.insert(name).second) {
            Require(line > lastFirstLine, "names resolve in list order");
            lastFirstLine = line;
        }

        const TLineFields fields(Lines.Get(line), Listing.Separator);
        for (int n = 0; n <= 32; ++n)
            Require(fields.Field(n) == std::string(fields.FieldView(n)), "field copies");
        if (Listing.Kind == TEntryListing::TKind::Tagged) {
            Require(fields.FieldView(Listing.Field) == Listing.MarkersOrTag, "tagged line");
            LineList alone;
            alone.Insert(0, Lines.Get(line));
            alone.Insert(1, Listing.EndMarker);
            Require(Listed(alone, Listing) == std::vector<std::string>{name},
                    "the line on its own gives the name");
        } else {
            Require(NamedByField(name, fields.FieldView(Listing.Field)), "named by its field");
            if (k % prefixStep == 0 || k + 1 == names.size()) {
                const auto head = ListedUpTo(Lines, Listing, line);
                Require(!head.empty() && head.back() == name, "the line, listed, gives the name");
                for (const int n : {0, 3})
                    Require(GetEntryField(Lines, Listing, name, n) == fields.Field(n),
                            "GetEntryField reads the resolved line");
            }
        }

        const std::string same = Lines.Get(line);
        const auto replaced = ReplaceEntryLine(Lines, Listing, name, same);
        Require(replaced && *replaced == line, "the line replaced is the one resolved");
        Require(Lines.Get(line) == same, "the line replaced by itself");
    }
    Require(ResolveEntry(Lines, Listing, "") == -1, "the empty name resolves to nothing");
    Require(Listed(Lines, Listing) == names, "listing again gives the same names");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view input(reinterpret_cast<const char*>(Data), Size);
    const std::string expected = ReferenceText(input);

    LineList lines;
    lines.SetText(input);
    Require(lines.Text() == expected, "SetText then Text");

    CheckListing(lines, WeaponListing());
    CheckListing(lines, GunAimingListing());
    Require(lines.Text() == expected, "the text after writing every entry back");

    // What Text gives, read again, is the same list of lines.
    LineList again;
    again.SetText(expected);
    Require(again.Lines() == lines.Lines(), "Text then SetText");
    return 0;
}
