#pragma once

#include "TextInfo.h"

#include <string>
#include <string_view>
#include <vector>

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

// Every field of Line as BlankSeparatedField numbers them (Fields[0] is field 1), views into
// Line, found in one pass.
std::vector<std::string_view> SplitFields(std::string_view Line);
// Whether Line's fields stand one space apart, with no blank before or after them: the way an
// edit writes a line.
bool SingleSpaced(std::string_view Line);

// Without leading and trailing characters whose code is 32 or less.
std::string_view TrimControl(std::string_view Text);
