// Round trips over generated pairs of invented weapon files: a table exported and imported
// untouched changes nothing, and the diff of two versions carried onto the first (directly
// and through its JSON form) gives the second, byte for byte.
#include "EntryDiff.h"
#include "EntryTable.h"
#include "FieldEdit.h"
#include "PatchJson.h"

#include <gtest/gtest.h>

#include "KvwTestFiles.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <random>
#include <sstream>

namespace {
using F = TRecordField;

// GCC 12 bug 105651: at -O3, " " + a string is taken for an overlapping copy, and the
// generator below builds its lines that way.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
class TWeaponFileMaker {
public:
    explicit TWeaponFileMaker(unsigned Seed) : FRandom(Seed) {}

    int Below(int Bound) { return std::uniform_int_distribution<int>(0, Bound - 1)(FRandom); }
    bool Chance(int Percent) { return Below(100) < Percent; }

    // One field's bytes: mostly numbers, now and then high bytes, commas, quotes and NUL.
    std::string Value() {
        if (Chance(70))
            return std::to_string(Below(200)) + (Chance(50) ? "." + std::to_string(Below(10)) : "");
        static const std::string kOdd{"AZaz09.,\"-_\xA3\xE9\x80\x81\x8D\x9D\xFF\x01", 20};
        std::string value;
        const int length = 1 + Below(4);
        for (int i = 0; i < length; ++i)
            value += Chance(5) ? '\0' : kOdd[static_cast<std::size_t>(Below(20))];
        return value;
    }

    std::string Name() {
        static const char* const kNames[] = {"SIDEARM", "SPITTER", "KNUCKLES", "BLOWER",
                                             "CUCHILLO\xE9"};
        return kNames[Below(5)];
    }

    std::string WeaponLine(const std::string& Name) {
        static const char* const kTypes[] = {"MELEE", "PROJECTILE", "INSTANT_HIT", "USE", "LASER"};
        const std::string type = kTypes[Below(5)];
        const TRecordLayout& layout = WeaponLayoutFor(type);
        std::string line(layout.Marker);
        line += " " + Name + " " + type;
        for (int number = 4; number <= layout.FieldCount(); ++number)
            line += " " + (number == layout.FieldNumber(F::Flags) ? std::string(3, '0') : Value());
        return line + Extra();
    }

    std::string GunAimingLine(const std::string& Name) {
        std::string line = "% " + Name;
        for (int number = 3; number <= 10; ++number)
            line += " " + Value();
        return line + Extra();
    }

    std::string Extra() {
        std::string extra;
        while (Chance(15))
            extra += " " + Value();
        return extra;
    }

    std::string OtherLine() {
        switch (Below(3)) {
        case 0:
            return "# " + Value() + " " + Value();
        case 1:
            return "";
        default:
            return "#,\"" + Value();
        }
    }

    LineList File() {
        LineList lines;
        const int count = 3 + Below(25);
        std::string previous = Name();
        for (int i = 0; i < count; ++i) {
            const std::string name = Chance(30) ? previous : Name();
            const int kind = Below(10);
            lines.Insert(lines.Count(), kind < 5   ? WeaponLine(name)
                                        : kind < 7 ? GunAimingLine(name)
                                                   : OtherLine());
            previous = name;
        }
        lines.Insert(lines.Count(), Chance(80) ? "ENDWEAPONDATA" : "EndWeaponData");
        if (Chance(30))
            lines.Insert(lines.Count(), OtherLine());
        return lines;
    }

    // A few edits of the kinds a mod makes: fields by meaning or number (fire types that
    // change the layout included), respaced lines, lines added, removed and changed.
    LineList Edited(LineList Lines) {
        const int edits = 1 + Below(5);
        for (int e = 0; e < edits && Lines.Count() > 1; ++e) {
            const int at = Below(Lines.Count() - 1);
            const std::string line = Lines.Get(at);
            switch (Below(7)) {
            case 0:
            case 1:
            case 2: {
                const bool gun = line.rfind("%", 0) == 0;
                const TEntryList list = gun ? TEntryList::GunAiming : TEntryList::Weapon;
                std::vector<TFieldEdit> fieldEdits;
                if (!gun && Chance(20)) {
                    static const char* const kTypes[] = {"MELEE", "PROJECTILE", "AREA_EFFECT"};
                    fieldEdits.push_back({{F::FireType, 0}, kTypes[Below(3)]});
                } else {
                    const TRecordLayout& layout = EntryLayout(list, line);
                    const int number = 2 + Below(layout.FieldCount() + 1);
                    std::string value = Value();
                    // Mostly what kvw set would take, now and then what it refuses.
                    if (!ValueProblem({std::nullopt, number}, layout, value).empty() && Chance(90))
                        value = std::to_string(Below(4));
                    fieldEdits.push_back({{std::nullopt, number}, value});
                }
                try {
                    Lines.Put(at, EditEntryLine(line, list, fieldEdits));
                } catch (const EFieldEdit&) {
                }
                break;
            }
            case 3:
                Lines.Put(at, line + (Chance(50) ? "  " : " x"));
                break;
            case 4:
                Lines.Insert(at, Chance(50) ? WeaponLine(Name()) : OtherLine());
                break;
            case 5:
                Lines.Delete(at);
                break;
            default:
                Lines.Put(at, OtherLine());
                break;
            }
        }
        return Lines;
    }

private:
    std::mt19937 FRandom;
};
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

std::string Shown(const LineList& Lines) {
    std::string text;
    for (const auto& line : Lines.Lines())
        text += line + "\n";
    return text;
}

void CarryDiff(unsigned Seed) {
    TWeaponFileMaker maker(Seed);
    const LineList before = maker.File();
    const LineList after = maker.Edited(before);
    const TEntryDiff diff = DiffLineLists(before, after);
    EXPECT_EQ(diff.Empty(), before.Lines() == after.Lines());

    // Values the file holds that set would refuse go with their whole line: every diff of
    // two files carries.
    LineList direct = before;
    for (const TPatchConflict& conflict : ApplyEntryDiff(direct, diff, false)) {
        ADD_FAILURE() << conflict.Message << "\nfrom\n" << Shown(before) << "to\n" << Shown(after);
    }
    EXPECT_EQ(Shown(direct), Shown(after)) << "from\n" << Shown(before);

    LineList throughJson = before;
    const TEntryDiff patch = PatchFromJson(PatchToJson(diff));
    EXPECT_TRUE(ApplyEntryDiff(throughJson, patch, false).empty());
    EXPECT_EQ(throughJson.Lines(), after.Lines());

    // Carried again, the patch finds everything done and changes nothing.
    std::vector<TPatchConflict> again = ApplyEntryDiff(throughJson, patch, false);
    EXPECT_TRUE(again.empty()) << again.front().Message << "\nfrom\n"
                               << Shown(before) << "to\n"
                               << Shown(after);
    EXPECT_EQ(Shown(throughJson), Shown(after)) << "from\n" << Shown(before);
}

constexpr unsigned kSeeds = 300;

TEST(RoundTrip, DiffCarriedOntoTheOldFileGivesTheNewOne) {
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CarryDiff(seed);
    }
}

// A run of one name in a generated file; the mod changes one of its lines, the game's next
// version puts another line of that name at the top of the run. The mod's patch carried onto
// that version lands on the line with the changed one's bytes, not on the line that now has
// its name; where that line changed in the next version too, no line is its old line and the
// change is a conflict naming the run's entry.
TEST(RoundTrip, PatchOntoAShiftedRunFindsTheLineByItsBytes) {
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TWeaponFileMaker maker(seed);
        LineList base = maker.File();
        // Before the end marker, where lines are entries.
        const int at = maker.Below(base.IndexOf("ENDWEAPONDATA") + 1);
        const int length = 2 + maker.Below(3);
        for (int k = 0; k < length; ++k)
            base.Insert(at + k, "$ RUNNER USE 1 2 3 4 5 G 1 " + std::to_string(10 + k) +
                                    " 0 0 0 0 1 1.0 1 1 1 1 1 1 1 0000");
        const int changed = at + maker.Below(length);
        LineList mod = base;
        mod.Put(changed,
                EditEntryLine(mod.Get(changed), TEntryList::Weapon, {{{F::Accuracy, 0}, "2.5"}}));
        LineList next = base;
        next.Insert(at, "$ RUNNER USE 9 9 9 9 9 G 9 99 0 0 0 0 1 1.0 1 1 1 1 1 1 1 0000");
        const TEntryDiff patch = PatchFromJson(PatchToJson(DiffLineLists(base, mod)));

        LineList carried = next;
        const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(carried, patch, false);
        EXPECT_TRUE(conflicts.empty()) << conflicts.front().Message << "\n" << Shown(next);
        LineList expected = next;
        expected.Put(changed + 1, "$ RUNNER USE 1 2 3 4 5 G 1 " +
                                      std::to_string(10 + changed - at) +
                                      " 0 0 0 0 1 2.5 1 1 1 1 1 1 1 0000");
        EXPECT_EQ(Shown(carried), Shown(expected));

        // The next version changed that line's damage too.
        LineList edited = next;
        edited.Put(changed + 1, EditEntryLine(edited.Get(changed + 1), TEntryList::Weapon,
                                              {{{F::Damage, 0}, "77"}}));
        for (const bool force : {false, true}) {
            LineList lines = edited;
            const std::vector<TPatchConflict> left = ApplyEntryDiff(lines, patch, force);
            ASSERT_EQ(left.size(), 1u) << Shown(edited);
            EXPECT_NE(left.front().Message.find("RUNNER"), std::string::npos)
                << left.front().Message;
            EXPECT_EQ(lines.Lines(), edited.Lines());
        }
    }
}

TEST(RoundTrip, UntouchedTablesChangeNothing) {
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TWeaponFileMaker maker(seed);
        const LineList file = maker.File();
        for (const std::string& table : {ExportCsv(file), ExportJson(file)}) {
            LineList imported = file;
            EXPECT_EQ(ImportTable(imported, table).Changed, 0) << table;
            EXPECT_EQ(imported.Lines(), file.Lines());
        }
        EXPECT_TRUE(DiffLineLists(file, file).Empty());
    }
}

// A skill level stored as its name (PRO), numbers spelled every way: an untouched table
// is no change, in either text form.
TEST(RoundTrip, UntouchedTablesKeepTextWhereCodesAndNumbersBelong) {
    for (const char* fixture : {"skill_text.dat", "sheet_exponent.dat", "traps.dat"}) {
        SCOPED_TRACE(fixture);
        LineList file;
        file.LoadFromFile((kvwtest::DataDir() / fixture).string());
        for (const std::string& table : {ExportCsv(file), ExportJson(file)}) {
            LineList imported = file;
            const TImportResult result = ImportTable(imported, table);
            EXPECT_EQ(result.Changed, 0);
            EXPECT_EQ(result.Kept, 0);
            EXPECT_EQ(imported.Lines(), file.Lines());
        }
    }
}

// Export reads a file as it streams by; the table is the one of the loaded file, and the
// JSON is laid out as the JSON library lays it out.
TEST(RoundTrip, StreamedExportIsTheLoadedFilesTable) {
    const kvwtest::TTempDir dir;
    const std::filesystem::path path = dir / "weapon.dat";
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TWeaponFileMaker maker(seed);
        const LineList file = maker.File();
        file.SaveToFile(path.string());
        LineList saved;
        saved.LoadFromFile(path.string());
        std::ostringstream csv, json;
        ExportCsv(EntriesOfFile(path.string()), csv);
        ExportJson(EntriesOfFile(path.string()), json);
        EXPECT_EQ(csv.str(), ExportCsv(saved));
        EXPECT_EQ(json.str(), ExportJson(saved));
        EXPECT_EQ(json.str(), nlohmann::ordered_json::parse(json.str()).dump(1) + "\n");
    }
}
} // namespace
