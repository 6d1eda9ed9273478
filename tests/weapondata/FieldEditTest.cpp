// The checked field edits every program makes: the value rules, a line that must read back
// as set, and flag digits given with a new layout.
#include "FieldEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using F = TRecordField;

// An INSTANT_HIT weapon (the general layout): 26 fields, flags last.
const std::string kGeneral =
    "$ BLASTER INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 1F8C";
// A projectile weapon that stops after loop2_end (field 23): 23 fields.
const std::string kShortProjectile =
    "$ LOBBER PROJECTILE 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20";
// The values a projectile line needs beyond the general layout.
const std::vector<TFieldEdit> kProjectileTail = {{{F::Speed, 0}, "31"},
                                                 {{F::Radius, 0}, "32"},
                                                 {{F::LifeSpan, 0}, "33"},
                                                 {{F::Spread, 0}, "34"}};

TFieldEdit ByName(F Field, std::string Value) {
    return {{Field, 0}, std::move(Value)};
}

TFieldEdit ByNumber(int Number, std::string Value) {
    return {{std::nullopt, Number}, std::move(Value)};
}

std::vector<TFieldEdit> WithTail(std::vector<TFieldEdit> Edits) {
    Edits.insert(Edits.end(), kProjectileTail.begin(), kProjectileTail.end());
    return Edits;
}

struct TEditCase {
    const char* What;
    std::string Line;
    std::vector<TFieldEdit> Edits;
    std::string Written; // the line written, or "" when refused
    std::string Refusal; // how the refusal's message starts
};

TEST(ApplyFieldEdits, WritesWhatReadsBackAndRefusesTheRest) {
    const TEditCase cases[] = {
        {"a value in place",
         kGeneral,
         {ByName(F::Accuracy, "1.5")},
         "$ BLASTER INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 1 13 1.5 15 16 17 18 19 20 21 22 1F8C",
         ""},
        {"a value beyond the line's end leaves a gap",
         kShortProjectile,
         {ByName(F::Spread, "5")},
         "",
         "spread=5: the line has no loop2_fire to life_span, so the value would read back as "
         "loop2_fire"},
        {"the same by number", kShortProjectile, {ByNumber(30, "5")}, "", "30=5: "},
        {"an extra field past a gap", kGeneral, {ByNumber(28, "x")}, "", "28=x: "},
        {"the next field is no gap",
         kShortProjectile,
         {ByName(F::Loop2Fire, "5")},
         kShortProjectile + " 5",
         ""},
        {"a blank", kGeneral, {ByName(F::Name, "A B")}, "", "name=A B: "},
        {"a tab", kGeneral, {ByName(F::Name, "A\tB")}, "", "name=A\tB: "},
        {"a line feed", kGeneral, {ByName(F::Name, "A\nB")}, "", "name=A\nB: "},
        {"a carriage return", kGeneral, {ByName(F::Name, "A\rB")}, "", "name=A\rB: "},
        {"a hash", kGeneral, {ByName(F::AnimationGroup, "G#")}, "", "animation_group=G#: "},
        {"a percent sign", kGeneral, {ByName(F::AnimationGroup, "%G")}, "", "animation_group=%G: "},
        {"an empty value", kGeneral, {ByName(F::AnimationGroup, "")}, "", "animation_group=: "},
        {"flag digits a new layout keeps, as given", kGeneral,
         WithTail({ByName(F::FireType, "PROJECTILE"), ByName(F::Flags, "138c3")}),
         "$ BLASTER PROJECTILE 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 138c3 31 "
         "32 33 34",
         ""},
        {"fewer flag digits than the new layout's groups, as given", kGeneral,
         WithTail({ByName(F::FireType, "PROJECTILE"), ByName(F::Flags, "1")}),
         "$ BLASTER PROJECTILE 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 1 31 32 33 "
         "34",
         ""},
        {"a flag digit the new layout's group cannot hold", kGeneral,
         WithTail({ByName(F::FireType, "PROJECTILE"), ByName(F::Flags, "1F8C3")}), "",
         "flags=1F8C3: digit 2 (\"F\")"},
        {"a melee group of two flags",
         kGeneral,
         {ByName(F::FireType, "MELEE"), ByName(F::Flags, "331")},
         "\xA3 BLASTER MELEE 1 2 3 4 5 G 7 331 8",
         ""},
        {"a melee group of two flags given four",
         kGeneral,
         {ByName(F::FireType, "MELEE"), ByName(F::Flags, "341")},
         "",
         "flags=341: digit 2 (\"4\")"},
        {"a fifth group's eight", kGeneral,
         WithTail({ByName(F::FireType, "PROJECTILE"), ByName(F::Flags, "00008")}), "",
         "flags=00008: digit 5"},
        {"a new layout's fields left empty",
         kGeneral,
         {ByName(F::FireType, "PROJECTILE")},
         "",
         "fire_type=PROJECTILE: a projectile line needs values for speed, radius, life_span, "
         "spread"},
        {"a fire type by number",
         kGeneral,
         {ByNumber(3, "PROJECTILE")},
         "",
         "3=PROJECTILE: a projectile line needs values for"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        if (c.Refusal.empty()) {
            EXPECT_EQ(ApplyFieldEdits(c.Line, TEntryList::Weapon, c.Edits), c.Written);
            continue;
        }
        try {
            const std::string written = ApplyFieldEdits(c.Line, TEntryList::Weapon, c.Edits);
            ADD_FAILURE() << "written: " << written;
        } catch (const EFieldEdit& error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.Refusal, 0), 0u) << error.what();
        }
    }
}

struct TReadBackCase {
    const char* What;
    std::string Line; // as written, one space between fields
    std::vector<TFieldEdit> Edits;
    std::string Refusal; // "" when it reads back
};

TEST(RequireReadBack, RefusesAnEmptyFieldWithALaterOneAfterIt) {
    const TRecordLayout& general = LayoutOf(TLayoutKind::General);
    const TReadBackCase cases[] = {
        {"every field filled", "$ A B C", {}, ""},
        {"an empty last field", "$ A B ", {ByName(F::TargetRange, "")}, ""},
        {"a leading blank is an empty field 1", " $ A B", {}, ""},
        {"an emptied field with one after it",
         "$ A  C",
         {ByName(F::FireType, "")},
         "fire_type=: an empty value cannot stand before the fields that follow it"},
        {"a value after a gap",
         "$ A   D",
         {ByNumber(5, "D")},
         "5=D: the line has no fire_type to target_range, so the value would read back as "
         "fire_type"},
        {"a gap no edit made", "$ A  C", {}, "fire_type would be empty with target_range after it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            RequireReadBack(c.Line, general, c.Edits);
            EXPECT_EQ(c.Refusal, "");
        } catch (const EFieldEdit& error) {
            EXPECT_NE(c.Refusal, "") << error.what();
            EXPECT_EQ(std::string(error.what()).rfind(c.Refusal, 0), 0u) << error.what();
        }
    }
}

TEST(ApplyFieldEdits, GunAimingValuesMayHoldHashAndPercent) {
    // Only a weapon line leaves its list for them; a gun-aiming line is known by field 1.
    EXPECT_EQ(ApplyFieldEdits("% AIM 1 2 3 4 5 6 7 8", TEntryList::GunAiming,
                              {ByName(F::Name, "A#B%")}),
              "% A#B% 1 2 3 4 5 6 7 8");
    EXPECT_THROW(ApplyFieldEdits("% AIM 1 2 3 4 5 6 7 8", TEntryList::GunAiming,
                                 {ByName(F::Name, "A B")}),
                 EFieldEdit);
}

TEST(TypedTextProblem, RefusesCharactersOutsideWindows1252) {
    EXPECT_EQ(TypedTextProblem(U"Caf\u00E9\u20AC\u0081"), "");
    EXPECT_NE(TypedTextProblem(U"\u0151"), "");     // o with double acute: Latin-2, not 1252
    EXPECT_NE(TypedTextProblem(U"\U0001F600"), ""); // beyond 16 bits
    EXPECT_EQ(TypedTextProblem(U"x\u0151").find("\"\xC5\x91\""), 0u);
}
} // namespace
