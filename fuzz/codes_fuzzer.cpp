// The flag digit and skill code conversions on any text.
//
// Input: byte 0 says which of the boxes of weight 4 and 8 exist (bits 0 and 1) and picks
// a group and weight for FlagIndex (the other bits); the rest is the digit or skill text.

#include "FuzzCheck.h"

#include "FlagCodes.h"
#include "SkillCodes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {
struct TFakeBox {
    // Empty until `setChecked` is called, which tells a box that was left alone from one that was
    // set to false.
    std::optional<bool> Checked;
    void setChecked(bool Value) { Checked = Value; }
};

// Gives no value for empty text, for more than 15 characters or for any character that is not a
// hexadecimal digit. Fifteen digits are 60 bits, so the sum cannot overflow a signed 64-bit value.
// "1f" gives 1 * 16 + 15 = 31.
std::optional<long long> HexNumber(std::string_view Text) {
    if (Text.empty() || Text.size() > 15)
        return std::nullopt;
    long long value = 0;
    for (const char c : Text) {
        const std::string_view digits = "0123456789ABCDEF";
        const char upper = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
        const std::size_t d = digits.find(upper);
        if (d == std::string_view::npos)
            return std::nullopt;
        value = value * 16 + static_cast<long long>(d);
    }
    return value;
}

// Pass after pass, each present box takes its weight while the value allows, until
// nothing is left; the boxes show the last pass. Only for values small enough to step.
TDigitStates StepDecode(long long Value, bool HasBox4, bool HasBox8) {
    TDigitStates states;
    const int weights[] = {1, 2, 4, 8};
    const bool present[] = {true, true, HasBox4, HasBox8};
    // The largest weight goes first, and the box of weight 1 is always present, so each pass
    // lowers the value and the loop ends. With four boxes, 20 loses 15 in the first pass; the
    // second splits the remaining 5 into 4 and 1 and overwrites the earlier states. A value of 0
    // runs no pass and leaves all states empty.
    while (Value != 0)
        for (int box = 3; box >= 0; --box) {
            if (!present[box])
                continue;
            states[static_cast<std::size_t>(box)] = Value >= weights[box];
            if (Value >= weights[box])
                Value -= weights[box];
        }
    return states;
}

void CheckDigit(std::string_view Text, bool HasBox4, bool HasBox8) {
    const TDigitStates states = DecodeHexDigit(Text, HasBox4, HasBox8);
    Require(HasBox4 || !states[2], "no state for a missing box of weight 4");
    Require(HasBox8 || !states[3], "no state for a missing box of weight 8");

    // Anything that is no hexadecimal number of up to 15 digits counts as 8.
    const long long value = HexNumber(Text).value_or(8);
    if (value == 0) {
        Require(!states[0] && !states[1] && !states[2] && !states[3], "0 touches no box");
    } else {
        // These test that a state exists, not that the box is checked: an optional holding false
        // still passes.
        Require(states[0] && states[1], "the boxes of weight 1 and 2 are set");
        Require(bool(states[2]) == HasBox4 && bool(states[3]) == HasBox8,
                "every present box is set");
    }
    if (HasBox4 && HasBox8 && value != 0) {
        // A full pass over four boxes takes 15, so the last pass shows a remainder of 1 to 15,
        // never 0: 15 stays 15, 16 shows 1 and 30 shows 15.
        const long long shown = (value - 1) % 15 + 1;
        for (std::size_t box = 0; box < 4; ++box)
            Require(*states[box] == (((shown >> box) & 1) != 0), "four boxes show the digit");
    }
    // The stepping takes time in proportion to the value, so larger values are left to the closed
    // formula above.
    if (value <= 100000)
        Require(states == StepDecode(value, HasBox4, HasBox8), "same states as pass by pass");

    // A missing box is passed as null, so its fake stays empty and must match the empty state from
    // decoding.
    TFakeBox boxes[4];
    HexDigitToFlags(Text, &boxes[0], &boxes[1], HasBox4 ? &boxes[2] : nullptr,
                    HasBox8 ? &boxes[3] : nullptr);
    for (std::size_t box = 0; box < 4; ++box)
        Require(boxes[box].Checked == states[box], "HexDigitToFlags sets what decoding says");

    // All four boxes are used here, whatever the input chose, because only weights adding up to 15
    // can hold every digit. For "0" the states are empty and `value_or(false)` turns them into
    // unchecked boxes. Lower case is compared as upper case: "a" comes back as "A".
    if (Text.size() == 1 && HexNumber(Text)) {
        const TDigitStates all = DecodeHexDigit(Text, true, true);
        const std::string back = FlagsToHexDigit(all[0].value_or(false), all[1].value_or(false),
                                                 all[2].value_or(false), all[3].value_or(false));
        const char c = Text[0];
        const char upper = (c >= 'a' && c <= 'f') ? static_cast<char>(c - 'a' + 'A') : c;
        Require(back == std::string(1, upper), "a single digit decodes and encodes back");
    }
}

// The same text is tried as a code and as a name. An empty result means there is no match, so the
// way back is checked only for a result that holds something.
void CheckSkill(std::string_view Text) {
    const std::string name = SkillCodeToName(Text);
    if (!name.empty())
        Require(SkillNameToCode(name) == Text, "skill code to name and back");
    const std::string code = SkillNameToCode(Text);
    if (!code.empty())
        Require(SkillCodeToName(code) == Text, "skill name to code and back");
    Require(name.empty() || code.empty(), "no text is both a skill code and a skill name");
}

void CheckFlagIndex(int Group, int Weight) {
    const std::optional<int> index = FlagIndex(Group, Weight);
    if (!index)
        return;
    // The range has to be checked before the index is used on `kFlags` below.
    Require(*index >= 0 && *index < kFlagCount, "flag index in range");
    const TFlagInfo& flag = kFlags[static_cast<std::size_t>(*index)];
    Require(flag.Group == Group && flag.Weight == Weight, "flag index finds its flag");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    if (Size < 1)
        return 0;
    const bool hasBox4 = (Data[0] & 1) != 0;
    const bool hasBox8 = (Data[0] & 2) != 0;
    const std::string_view text(reinterpret_cast<const char*>(Data + 1), Size - 1);
    CheckDigit(text, hasBox4, hasBox8);
    CheckSkill(text);
    // Bits 2 to 4 give a group of 0 to 7, and bits 5 and 6 a weight of 1, 2, 4 or 8. Byte 0x4D
    // means a box of weight 4 but none of weight 8, group 3 and flag weight 4.
    CheckFlagIndex((Data[0] >> 2) & 7, 1 << ((Data[0] >> 5) & 3));
    return 0;
}
