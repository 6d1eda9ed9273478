/*
 * Splits a text into words once, in the constructor, and afterwards answers lookups from the spans
 * that Parse recorded. Spans hold positions rather than text, so WordView returns views into FText
 * that last only as long as the object and its text. ExtractWord builds a temporary splitter for a
 * single lookup.
 */
#include "TextInfo.h"

#include "CharSet.h"

TTextInfo::TTextInfo(std::string Text, std::string_view Delimiters, int RunLimit)
    : FText(std::move(Text)), FDelimiters(Delimiters), FRunLimit(RunLimit) {
    Parse();
}

void TTextInfo::Parse() {
    const TCharSet delimiters(FDelimiters);
    FSpans.clear();
    std::int32_t words = 0;
    std::int32_t wordLength = 0;
    std::int32_t runLength = 0;
    const auto size = static_cast<std::int32_t>(FText.size());
    for (std::int32_t p = 1; p <= size; ++p) {
        if (delimiters.Contains(FText[static_cast<std::size_t>(p - 1)])) {
            wordLength = 0;
            if (FRunLimit <= 0)
                continue;
            // With limit 1, "a,,b" counts 1, then 2 at the second comma, which adds an empty word:
            // three words in all. A leading comma adds one at once, as words is still 0.
            ++runLength;
            // The run is not reset here: each further delimiter adds another empty word.
            if (runLength > FRunLimit || (words == 0 && runLength == FRunLimit)) {
                FSpans.push_back({p, 0});
                ++words;
            }
        } else {
            runLength = 0;
            ++wordLength;
            if (wordLength == 1) {
                FSpans.push_back({p, 0});
                ++words;
            }
            FSpans.back().Length = wordLength;
        }
    }
    FWordCount = words;
}

std::string_view TTextInfo::WordView(int Index) const {
    const TWordSpan span = GetSpan(Index);
    if (span.Length <= 0)
        return {};
    return std::string_view(FText).substr(static_cast<std::size_t>(span.Start - 1),
                                          static_cast<std::size_t>(span.Length));
}

std::string TTextInfo::GetWord(int Index) const {
    return std::string(WordView(Index));
}

std::string_view TTextInfo::SelectWord(int Index) const {
    if (FWordCount == 0 || Index > FWordCount || Index < 0)
        return {};
    return WordView(Index == 0 ? FWordCount : Index);
}

std::string ExtractWord(std::string Text, std::string_view Delimiters, int Index, int RunLimit) {
    const TTextInfo info(std::move(Text), Delimiters, RunLimit);
    // Copied out because the view points into info, which is destroyed on return.
    return std::string(info.SelectWord(Index));
}
