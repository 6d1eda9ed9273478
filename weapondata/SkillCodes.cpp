/*
 * Translates skill codes and names through one table, so each direction undoes the other; matching
 * is exact, and "std" or "4" gives an empty string.
 */
#include "SkillCodes.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kSkills{{
    {"0", "POOR"},
    {"1", "STD"},
    {"2", "PRO"},
    {"3", "PRO2"},
}};
} // namespace

std::string SkillNameToCode(std::string_view Name) {
    for (const auto& [code, name] : kSkills)
        if (name == Name)
            return std::string(code);
    return {};
}

std::string SkillCodeToName(std::string_view Code) {
    for (const auto& [code, name] : kSkills)
        if (code == Code)
            return std::string(name);
    return {};
}
