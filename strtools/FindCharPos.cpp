#include "FindCharPos.h"

#include "CharSet.h"

#include <cstring>

namespace {
int FirstPosition(std::string_view Text, const TCharSet& Set, bool Member) {
    for (std::size_t i = 0; i < Text.size(); ++i)
        if (Set.Contains(Text[i]) == Member)
            return static_cast<int>(i + 1);
    return 0;
}

// The first member of a set of a few characters, one fast memchr per member.
int FirstOfFew(std::string_view Text, std::string_view Members) {
    std::size_t first = Text.size();
    for (char member : Members)
        if (const void* found = std::memchr(Text.data(), member, first))
            first = static_cast<std::size_t>(static_cast<const char*>(found) - Text.data());
    return first == Text.size() ? 0 : static_cast<int>(first + 1);
}
} // namespace

int FindCharPos(std::string_view Text, std::string_view SkipSet, std::string_view MarkSet) {
    // A text that is its own skip set holds no character outside it: only the marks count.
    const bool skipsItself = SkipSet.data() == Text.data() && SkipSet.size() == Text.size();
    if (const int pos = skipsItself ? 0 : FirstPosition(Text, TCharSet(SkipSet), false))
        return pos;
    constexpr std::size_t kFewMembers = 4;
    return MarkSet.size() <= kFewMembers ? FirstOfFew(Text, MarkSet)
                                         : FirstPosition(Text, TCharSet(MarkSet), true);
}
