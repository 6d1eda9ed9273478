#pragma once

#include <string>
#include <string_view>

// Skill level codes "0" to "3" and the names shown for them; anything else gives "".
std::string SkillNameToCode(std::string_view Name);
std::string SkillCodeToName(std::string_view Code);
