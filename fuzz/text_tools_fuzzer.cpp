// Word splitting, blank collapsing and character search against plain reference versions.
//
// Input: byte 0 picks the run limit (-2 .. 4), byte 1 how many delimiter bytes follow
// (0 .. 3); the rest is the text.

#include "FuzzCheck.h"

#include "CollapseBlanks.h"
#include "FindCharPos.h"
#include "LineFields.h"
#include "TextInfo.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {
bool IsIn(std::string_view Set, char c) {
    return Set.find(c) != std::string_view::npos;
}

// Alternating runs: a run of RunLimit delimiters separates two words, every delimiter
// beyond that is an empty word, and a leading run of at least RunLimit delimiters
// starts with one more empty word.
std::vector<std::string> ReferenceWords(std::string_view Text, std::string_view Delimiters,
                                        int RunLimit) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < Text.size()) {
        std::size_t end = i;
        const bool delimiterRun = IsIn(Delimiters, Text[i]);
        // The character at `i` belongs to its own run, so `end` moves at least one place and the
        // outer loop always advances. Without delimiters the whole text is one word.
        while (end < Text.size() && IsIn(Delimiters, Text[end]) == delimiterRun)
            ++end;
        const auto length = static_cast<long>(end - i);
        if (!delimiterRun) {
            words.emplace_back(Text.substr(i, end - i));
        } else if (RunLimit > 0) {
            // With "," and a limit of 1, "a,,b" has a run of 2 and gives "a", "", "b", while ",a"
            // gives "", "a" through the extra leading word. With a limit of 2, ",a" gives just
            // "a". A limit of 0 or less never adds empty words.
            long empties = std::max(0L, length - RunLimit);
            if (i == 0 && length >= RunLimit)
                ++empties;
            words.insert(words.end(), static_cast<std::size_t>(empties), std::string());
        }
        i = end;
    }
    return words;
}

std::string ReferenceCollapse(std::string_view Text, std::string_view Separator) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::string result;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (!blank(Text[i])) {
            result += Text[i];
            continue;
        }
        std::size_t end = i;
        while (end < Text.size() && blank(Text[end]))
            ++end;
        // A run of blanks that reaches the end of the text is dropped, while a leading run still
        // gives one separator: with "-", " a \t b " becomes "-a-b".
        if (end < Text.size())
            result += Separator;
        // The loop's own increment then lands on the first character after the run.
        i = end - 1;
    }
    return result;
}

int ReferenceFindCharPos(std::string_view Text, std::string_view SkipSet,
                         std::string_view MarkSet) {
    // Any character outside `SkipSet` wins, wherever a mark stands. Marks count only when the
    // whole text is made of skipped characters: "ab#" gives 3 when "ab" is skipped, and also when
    // "ab#" is skipped and "#" is the mark. Positions start at 1, and 0 means nothing was found.
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (!IsIn(SkipSet, Text[i]))
            return static_cast<int>(i + 1);
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (IsIn(MarkSet, Text[i]))
            return static_cast<int>(i + 1);
    return 0;
}

void CheckSplit(const std::string& Text, std::string_view Delimiters, int RunLimit) {
    const std::vector<std::string> expected = ReferenceWords(Text, Delimiters, RunLimit);
    const TTextInfo info(Text, Delimiters, RunLimit);
    Require(info.WordCount() == static_cast<int>(expected.size()), "word count");
    for (int i = 1; i <= info.WordCount(); ++i) {
        Require(info.GetWord(i) == expected[static_cast<std::size_t>(i - 1)], "word text");
        const TWordSpan span = info.GetSpan(i);
        // An empty word has length 0, so its start may be as far as one past the last character.
        Require(span.Start >= 1 && span.Start + span.Length - 1 <= static_cast<int>(Text.size()),
                "span inside the text");
    }

    const int count = info.WordCount();
    // Index 0 stands for the last word, so with three words 0 and 3 both give the third. Negative
    // indexes, indexes past the count and a text without words give an empty string.
    const auto expectedAt = [&](int Index) -> std::string {
        if (count == 0 || Index < 0 || Index > count)
            return {};
        return expected[static_cast<std::size_t>((Index == 0 ? count : Index) - 1)];
    };
    // ExtractWord parses the whole text each time: every index of short texts, the
    // edges and a spread of the rest otherwise.
    const int step = count <= 64 ? 1 : count / 32;
    std::vector<int> indexes{-1, 0, count, count + 1, count + 2};
    for (int i = 1; i <= count; i += step)
        indexes.push_back(i);
    for (const int index : indexes)
        Require(ExtractWord(Text, Delimiters, index, RunLimit) == expectedAt(index),
                "ExtractWord at an index");
}

void CheckCollapse(std::string_view Text, std::string_view Separator) {
    // The general rules are checked with a single space only. Another separator may itself hold
    // tabs or spaces, or be empty, so there only the reference can decide.
    const std::string spaced = CollapseBlanks(Text, " ");
    Require(spaced.find('\t') == std::string::npos, "no tab left");
    Require(spaced.find("  ") == std::string::npos, "no two spaces in a row");
    Require(spaced.empty() || spaced.back() != ' ', "no trailing space");
    Require(spaced == ReferenceCollapse(Text, " "), "collapse with a space");
    Require(CollapseBlanks(Text, Separator) == ReferenceCollapse(Text, Separator),
            "collapse with any separator");
}
// The listing reads a field straight from the line; it must agree with the full split.
void CheckLineFields(std::string_view Line) {
    const TLineFields split(Line);
    // The range grows with the number of blanks and starts below the first field: "a b" has one
    // blank, so fields -1 to 3 are compared. The cap of 40 bounds the work on long lines.
    const int count = static_cast<int>(std::count(Line.begin(), Line.end(), ' ') +
                                       std::count(Line.begin(), Line.end(), '\t')) +
                      2;
    for (int field = -1; field <= std::min(count, 40); ++field)
        Require(BlankSeparatedField(Line, field) == split.FieldView(field),
                "a field read straight from the line");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 2)
        return 0;
    // The byte is widened to int before the subtraction, so the limit can go negative: 0 gives -2
    // and 9 gives 0.
    const int runLimit = Data[0] % 7 - 2;
    // Limited by the bytes that are left, so both `substr` calls start inside the input or at its
    // end. Three bytes with a second byte of 3 give one delimiter and an empty text.
    const std::size_t delimiterCount = std::min<std::size_t>(Data[1] % 4, Size - 2);
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    const std::string_view delimiters = bytes.substr(2, delimiterCount);
    const std::string text(bytes.substr(2 + delimiterCount));

    CheckSplit(text, delimiters, runLimit);
    CheckCollapse(text, delimiters);
    Require(FindCharPos(text, delimiters, "#%") == ReferenceFindCharPos(text, delimiters, "#%"),
            "FindCharPos");
    // Skipping every character the text has makes the first search fail, so this call always
    // reaches the search for marks.
    Require(FindCharPos(text, text, delimiters) == ReferenceFindCharPos(text, text, delimiters),
            "FindCharPos skipping the text's own characters");
    CheckLineFields(text);
    return 0;
}
