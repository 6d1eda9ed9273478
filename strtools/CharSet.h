#pragma once

#include <array>
#include <string_view>

// Membership table for a character set given as the string of its members;
// makes every membership test O(1), so scans stay linear in the text.
class TCharSet {
public:
    explicit TCharSet(std::string_view Members) {
        for (char c : Members)
            FMembers[static_cast<unsigned char>(c)] = true;
    }
    bool Contains(char c) const { return FMembers[static_cast<unsigned char>(c)]; }

private:
    std::array<bool, 256> FMembers{};
};
