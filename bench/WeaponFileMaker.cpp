/*
 * Builds a synthetic weapon file as one string in memory, writes it out in a single call, and
 * supplies a temporary folder that is removed with its object. Each Append function adds one whole
 * line to the shared string, a marker byte and then the fields, and a line's place in its block
 * decides which of them is called. Randomness enters only the folder's name, not the text.
 */
#include "WeaponFileMaker.h"

#include <fstream>
#include <random>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace {
// Numbers derived from the line index keep the files the same from run to run.
std::string Number(int Line, int Salt, int Range) {
    return std::to_string((Line * 7919 + Salt * 104729) % Range);
}

std::string HexFlags(int Line, int Digits) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string flags;
    for (int d = 0; d < Digits; ++d)
        flags += kHex[(Line / (d + 1) + d * 5) % 16];
    return flags;
}

void AppendFields(std::string& Text, const std::vector<std::string>& Fields) {
    for (const auto& field : Fields) {
        Text += ' ';
        Text += field;
    }
    Text += "\r\n";
}

void AppendMelee(std::string& Text, int Line, const std::string& Name) {
    Text += '\xA3';
    AppendFields(Text, {Name, "MELEE", Number(Line, 1, 20), Number(Line, 2, 20),
                        Number(Line, 3, 400), "-1", "1", Number(Line, 4, 30), Number(Line, 5, 4),
                        HexFlags(Line, 3), Number(Line, 6, 3)});
}

// Projectile records carry four fields more than the general ones.
void AppendFirearm(std::string& Text, int Line, const std::string& Name, bool Projectile) {
    std::vector<std::string> fields{Name,
                                    Projectile ? "PROJECTILE" : "INSTANT_HIT",
                                    Number(Line, 1, 100) + ".0",
                                    Number(Line, 2, 100) + ".0",
                                    Number(Line, 3, 400),
                                    "-1",
                                    Number(Line, 4, 12),
                                    "GRIP" + Number(Line, 5, 9),
                                    Number(Line, 6, 120),
                                    Number(Line, 7, 200),
                                    "0.1" + Number(Line, 8, 10),
                                    "0.0" + Number(Line, 9, 10),
                                    "0.2" + Number(Line, 10, 10),
                                    Number(Line, 11, 4),
                                    Number(Line, 12, 1000),
                                    "1." + Number(Line, 13, 10),
                                    "1." + Number(Line, 14, 10)};
    // Salts 20 to 26 stay clear of those used above and below. With the flags a record has 25
    // fields, or 29 for a projectile.
    for (int loop = 0; loop < 7; ++loop)
        fields.push_back(Number(Line, 20 + loop, 60));
    fields.push_back(HexFlags(Line, Projectile ? 5 : 4));
    if (Projectile) {
        fields.push_back("0." + Number(Line, 30, 100));
        fields.push_back("0." + Number(Line, 31, 100));
        fields.push_back(Number(Line, 32, 5000));
        fields.push_back("1." + Number(Line, 33, 10));
    }
    Text += '$';
    AppendFields(Text, fields);
}

void AppendGunAiming(std::string& Text, int Line, const std::string& Name) {
    Text += '%';
    AppendFields(Text,
                 {Name, "0." + Number(Line, 1, 100), "0." + Number(Line, 2, 100),
                  "0." + Number(Line, 3, 100), "0." + Number(Line, 4, 100), Number(Line, 5, 300),
                  Number(Line, 6, 300), Number(Line, 7, 300), Number(Line, 8, 300)});
}
} // namespace

// LineCount includes the closing ENDWEAPONDATA: 1000 gives 999 generated lines and that one, while
// 0 or 1 gives the closing line alone.
std::string MakeWeaponText(int LineCount) {
    static const char* const kStems[] = {"HOOKSPEAR", "RIVETGUN",    "SANDTHROWER", "FLAREBOW",
                                         "COILRIFLE", "BRICKHAMMER", "PELLETCANNON"};
    std::string text;
    text.reserve(static_cast<std::size_t>(LineCount) * 110);
    // Blocks of eight lines: a comment, a run of three records under one name,
    // a gun-aiming line and one record of each layout.
    for (int line = 0; line + 1 < LineCount; ++line) {
        const int block = line / 8;
        const std::string stem = kStems[block % 7];
        const std::string name = stem + "_" + std::to_string(block);
        switch (line % 8) {
        case 0:
            text += "# " + stem + " group " + std::to_string(block) + ", tuned by hand\r\n";
            break;
        case 1:
        case 2:
        case 3:
            // The run's layout turns with the block: melee, projectile, instant hit. As 3 and 7
            // share no factor, every stem meets every layout within 21 blocks.
            if (block % 3 == 0)
                AppendMelee(text, line, name);
            else
                AppendFirearm(text, line, name, block % 3 == 1);
            break;
        case 4:
            AppendGunAiming(text, line, name + "_AIM");
            break;
        case 5:
            AppendMelee(text, line, name + "_M");
            break;
        case 6:
            AppendFirearm(text, line, name + "_P", true);
            break;
        default:
            AppendFirearm(text, line, name + "_G", false);
            break;
        }
    }
    text += "ENDWEAPONDATA\r\n";
    return text;
}

void WriteWeaponFile(const std::filesystem::path& Path, int LineCount) {
    const std::string text = MakeWeaponText(LineCount);
    // Binary mode keeps each "\r\n" as it is on platforms where text mode would translate line
    // ends.
    std::ofstream out(Path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open or write leaves the stream's error state set, so this one check after the
    // flush covers them all.
    if (!out.flush())
        throw std::runtime_error("cannot write " + Path.string());
}

TScratchFolder::TScratchFolder() {
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("kvweapon-bench-" + std::to_string(seed() % 1000000000U));
        // False means the name is taken and another is tried; other errors throw. The folder is
        // thus new, and the destructor removes nothing that was there before.
        if (std::filesystem::create_directory(candidate)) {
            FPath = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a scratch folder");
}

TScratchFolder::~TScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the program.
    std::filesystem::remove_all(FPath, ignored);
}
