#include "LineFields.h"

#include "CollapseBlanks.h"

TLineFields::TLineFields(std::string_view Line, std::string_view Separator)
    : FWords(CollapseBlanks(Line, Separator), Separator, 1) {}

std::string_view TrimControl(std::string_view Text) {
    const auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!Text.empty() && isControl(Text.front()))
        Text.remove_prefix(1);
    while (!Text.empty() && isControl(Text.back()))
        Text.remove_suffix(1);
    return Text;
}
