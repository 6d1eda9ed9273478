#pragma once

#include "TextInfo.h"

#include <string>
#include <string_view>

// The fields of one line: blanks collapsed to Separator, split once, read by number.
class TLineFields {
public:
    explicit TLineFields(std::string_view Line, std::string_view Separator = " ");

    // 1-based like ExtractWord: 0 is the last field, a field past the end is "".
    std::string_view FieldView(int FieldNumber) const { return FWords.SelectWord(FieldNumber); }
    std::string Field(int FieldNumber) const { return std::string(FieldView(FieldNumber)); }
    int Count() const { return FWords.WordCount(); }

private:
    TTextInfo FWords;
};

// Field FieldNumber of Line exactly as TLineFields(Line, " ") reads it, found without
// copying or splitting the whole line: what a listing pass needs for each line.
std::string_view BlankSeparatedField(std::string_view Line, int FieldNumber);

// Without leading and trailing characters whose code is 32 or less.
std::string_view TrimControl(std::string_view Text);
