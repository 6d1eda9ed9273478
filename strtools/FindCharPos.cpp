#include "FindCharPos.h"

#include "CharSet.h"

namespace {
int FirstPosition(std::string_view Text, const TCharSet& Set, bool Member) {
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (Set.Contains(Text[i]) == Member)
            return static_cast<int>(i + 1);
    return 0;
}
} // namespace

int FindCharPos(std::string_view Text, std::string_view SkipSet, std::string_view MarkSet) {
    // A text that is its own skip set holds no character outside it: only the marks count.
    const bool skipsItself = SkipSet.data() == Text.data() && SkipSet.size() == Text.size();
    if (const int pos = skipsItself ? 0 : FirstPosition(Text, TCharSet(SkipSet), false))
        return pos;
    return FirstPosition(Text, TCharSet(MarkSet), true);
}
