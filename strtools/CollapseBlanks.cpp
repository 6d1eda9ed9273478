/*
 * Looks one character ahead at each blank, so only a run's last blank, with text after it, writes
 * Separator.
 */
#include "CollapseBlanks.h"

std::string CollapseBlanks(std::string_view Text, std::string_view Separator) {
    std::string result;
    result.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        if (!IsBlank(Text[i]))
            result += Text[i];
        else if (i + 1 < Text.size() && !IsBlank(Text[i + 1]))
            result += Separator;
    }
    return result;
}
