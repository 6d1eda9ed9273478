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
    if (const int pos = FirstPosition(Text, TCharSet(SkipSet), false))
        return pos;
    return FirstPosition(Text, TCharSet(MarkSet), true);
}
