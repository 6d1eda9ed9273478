#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TWordSpan {
    std::int32_t Start;  // 1-based; for an empty word, the delimiter that produced it
    std::int32_t Length; // 0 for an empty word
};

// Splits a text into numbered words. RunLimit is how many delimiters in a row
// make one separator; beyond it every further delimiter yields an empty word.
class TTextInfo {
public:
    TTextInfo(std::string Text, std::string_view Delimiters, int RunLimit);

    void Parse();
    // Index is 1-based and must lie within 1 .. WordCount().
    TWordSpan GetSpan(int Index) const { return FSpans[static_cast<std::size_t>(Index - 1)]; }
    std::string GetWord(int Index) const;
    std::string_view WordView(int Index) const;
    int WordCount() const { return FWordCount; }

    // ExtractWord's choice of word: 0 is the last word, past the end is empty.
    std::string_view SelectWord(int Index) const;

private:
    std::string FText;
    std::string FDelimiters;
    std::int32_t FWordCount = 0;
    std::int32_t FRunLimit;
    std::vector<TWordSpan> FSpans;
};

std::string ExtractWord(std::string Text, std::string_view Delimiters, int Index, int RunLimit);
