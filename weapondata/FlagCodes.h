#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

// One yes/no property packed into the flags field: a bit of its group's hex digit.
struct TFlagInfo {
    int Group;  // 1-based: the digit of the flags field
    int Weight; // 1, 2, 4 or 8
    std::string_view Caption;
};

constexpr int kFlagCount = 17;
constexpr int kFlagGroupCount = 5;

// In check box order: flag i is shown by CheckBox(i + 1).
extern const std::array<TFlagInfo, kFlagCount> kFlags;

// 0-based flag index of (Group, Weight), or nullopt where the group has no such bit.
std::optional<int> FlagIndex(int Group, int Weight);

std::string FlagsToHexDigit(bool B1, bool B2, bool B4, bool B8);

// The checked state each of the boxes of weights 1, 2, 4, 8 ends in, or nullopt
// for a box left untouched (absent, or the digit is 0).
using TDigitStates = std::array<std::optional<bool>, 4>;
TDigitStates DecodeHexDigit(std::string_view Digit, bool HasBox4, bool HasBox8);

// The seventeen flags, in check box order.
using TFlagStates = std::array<bool, kFlagCount>;
// Digits decoded into the flags of groups 1 to Groups (no further than Digits reaches), each
// group's boxes as DecodeHexDigit leaves them; the flags of other groups stay as they are.
void DecodeFlagDigits(std::string_view Digits, int Groups, TFlagStates& Flags);
// The digit of Group for Flags.
std::string EncodeGroupDigit(const TFlagStates& Flags, int Group);

// Sets the boxes from Digit; anything with setChecked(bool) serves as a box.
// Box4 and Box8 may be null where the group has no such flag.
template <class TBox>
void HexDigitToFlags(std::string_view Digit, TBox* Box1, TBox* Box2, TBox* Box4 = nullptr,
                     TBox* Box8 = nullptr) {
    const TDigitStates states = DecodeHexDigit(Digit, Box4 != nullptr, Box8 != nullptr);
    TBox* boxes[] = {Box1, Box2, Box4, Box8};
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i] && boxes[i])
            boxes[i]->setChecked(*states[i]);
}
