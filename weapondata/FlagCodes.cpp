/*
 * Translates between flags and hexadecimal digits, one digit per group, with kFlags as the shared
 * map. DecodeFlagDigits hands each digit to DecodeHexDigit along with which boxes the group has,
 * and FlagIndex turns group and weight into a slot of TFlagStates. EncodeGroupDigit goes the other
 * way through FlagsToHexDigit.
 */
#include "FlagCodes.h"

// An entry's position is its slot in TFlagStates, so reordering the table changes which flag each
// slot means.
const std::array<TFlagInfo, kFlagCount> kFlags{{
    {1, 1, "Can Aim"},
    {1, 2, "Aim With Arm"},
    {1, 4, "1st Person"},
    {1, 8, "Only Free Aim"},
    {2, 1, "Move Aim"},
    {2, 2, "Move Fire"},
    {3, 1, "Throw"},
    {3, 2, "Heavy"},
    {3, 4, "Continuois Fire"},
    {3, 8, "Twin Pistol"},
    {4, 1, "Reload"},
    {4, 2, "Crouch Fire"},
    {4, 4, "Reload to Start"},
    {4, 8, "Long Reload"},
    {5, 1, "Slows Down"},
    {5, 2, "Random Speed"},
    {5, 4, "Expands"},
}};

std::optional<int> FlagIndex(int Group, int Weight) {
    for (int i = 0; i < kFlagCount; ++i)
        if (kFlags[static_cast<std::size_t>(i)].Group == Group &&
            kFlags[static_cast<std::size_t>(i)].Weight == Weight)
            return i;
    return std::nullopt;
}

std::string FlagsToHexDigit(bool B1, bool B2, bool B4, bool B8) {
    const int value = (B1 ? 1 : 0) + (B2 ? 2 : 0) + (B4 ? 4 : 0) + (B8 ? 8 : 0);
    return std::string(1, "0123456789ABCDEF"[value]);
}

void DecodeFlagDigits(std::string_view Digits, int Groups, TFlagStates& Flags) {
    // Groups count from 1. When Digits is shorter than Groups, the flags of the remaining groups
    // keep their former values.
    for (int group = 1; group <= Groups && group <= static_cast<int>(Digits.size()); ++group) {
        const TDigitStates states =
            DecodeHexDigit(Digits.substr(static_cast<std::size_t>(group - 1), 1),
                           FlagIndex(group, 4).has_value(), FlagIndex(group, 8).has_value());
        for (int bit = 0; bit < 4; ++bit)
            if (const auto index = FlagIndex(group, 1 << bit))
                Flags[static_cast<std::size_t>(*index)] =
                    states[static_cast<std::size_t>(bit)].value_or(false);
    }
}

std::string EncodeGroupDigit(const TFlagStates& Flags, int Group) {
    const auto at = [&](int Weight) {
        const std::optional<int> index = FlagIndex(Group, Weight);
        // A weight the group lacks adds nothing to the digit.
        return index && Flags[static_cast<std::size_t>(*index)];
    };
    return FlagsToHexDigit(at(1), at(2), at(4), at(8));
}

namespace {
// The digit's value; a text that is no hexadecimal number counts as 8.
long long HexValue(std::string_view Digit) {
    constexpr long long kInvalid = 8;
    // Fifteen hexadecimal digits fill 60 bits, so the value cannot overflow.
    if (Digit.empty() || Digit.size() > 15)
        return kInvalid;
    long long value = 0;
    for (char c : Digit) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return kInvalid;
        value = value * 16 + d;
    }
    return value;
}
} // namespace

TDigitStates DecodeHexDigit(std::string_view Digit, bool HasBox4, bool HasBox8) {
    TDigitStates states;
    long long n = HexValue(Digit);
    // A value larger than the present boxes hold is worked off over several passes and
    // the boxes keep the state of the last one. Passes that find every box's weight
    // available change nothing that a later pass does not set again: skip them.
    const long long capacity = 1 + 2 + (HasBox4 ? 4 : 0) + (HasBox8 ? 8 : 0);
    // Leaves 1 to capacity, not 0, so the loop still runs: with only weights 1 and 2, 6 becomes 3
    // and sets both, while 8 becomes 2 and sets only weight 2.
    if (n > capacity)
        n -= (n - 1) / capacity * capacity;
    const auto take = [&n](std::optional<bool>& state, long long weight) {
        state = n >= weight;
        if (*state)
            n -= weight;
    };
    // With box 8 but no box 4 one pass may not be enough: 7 drops to 4, then 1, then 0, which
    // leaves only weight 1 set. A value of 0 sets no state at all.
    while (n != 0) {
        if (HasBox8)
            take(states[3], 8);
        if (HasBox4)
            take(states[2], 4);
        take(states[1], 2);
        take(states[0], 1);
    }
    return states;
}
