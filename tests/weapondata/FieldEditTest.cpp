// The checked field edits every program makes: the value rules, a line that must read back
// as set, and flag digits given with a new layout.
#include "FieldEdit.h"
#include "LineCheck.h"
#include "LineList.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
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

// The number stays 0 because the field is known by its meaning; which position that is depends on
// the layout of the line edited.
TFieldEdit ByName(F Field, std::string Value) {
    return {{Field, 0}, std::move(Value)};
}

// No meaning is set, so the number itself picks the field. Numbers count from 1, the marker being
// field 1.
TFieldEdit ByNumber(int Number, std::string Value) {
    return {{std::nullopt, Number}, std::move(Value)};
}

// Turns a fire type edit of kGeneral into a complete projectile line. The line has 26 fields, so
// the four tail values land in fields 27 to 30 without a gap; without them the edit is refused for
// its missing values.
std::vector<TFieldEdit> WithTail(std::vector<TFieldEdit> Edits) {
    Edits.insert(Edits.end(), kProjectileTail.begin(), kProjectileTail.end());
    return Edits;
}

// An empty Refusal is what marks a case as one that must be written. Written is compared only
// then, so its value has no effect in a refused case.
struct TEditCase {
    const char* What;
    std::string Line;
    std::vector<TFieldEdit> Edits;
    std::string Written; // the line written, or "" when refused
    std::string Refusal; // how the refusal's message starts
};

TEST(ApplyFieldEdits, WritesWhatReadsBackAndRefusesTheRest) {
    // To find a field in these lines: from field 4 on, the value is the field number less 3,
    // except for G in field 9 and 1 in field 15. Accuracy, field 17, is thus the 14. A change to
    // MELEE also swaps the marker for 0xA3 and moves the flags to field 11, with the old field 11
    // (8) behind them. Flag digits are checked group by group: a melee group of two flags holds at
    // most 3, so 331 passes and 341 fails at its second digit.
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
        {"fewer flag digits than the new layout's groups", kGeneral,
         WithTail({ByName(F::FireType, "PROJECTILE"), ByName(F::Flags, "1")}), "",
         "flags=1: the projectile layout has 5 flag digits"},
        {"a fire type whose layout would cut the flags",
         kGeneral,
         {ByName(F::FireType, "MELEE")},
         "",
         "fire_type=MELEE: the melee layout has 3 flag digits and would cut the flags \"1F8C\" "
         "to \"1F8\""},
        {"the same with the flags it is to have",
         kGeneral,
         {ByName(F::FireType, "MELEE"), ByName(F::Flags, "130")},
         "\xA3 BLASTER MELEE 1 2 3 4 5 G 7 130 8",
         ""},
        {"a fire type whose layout keeps the flags, the fourth group empty",
         "$ BLASTER INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 1 13 14 15 16 17 18 19 20 21 22 3110",
         {ByName(F::FireType, "MELEE")},
         "\xA3 BLASTER MELEE 1 2 3 4 5 G 7 311 8",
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
        {"a skill level stored as its name, given back as it is",
         "$ BLASTER INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 PRO 13 14   15 16 17 18 19 20 21 22 1F8C",
         {ByName(F::SkillLevel, "PRO"), ByName(F::Accuracy, "14")},
         "$ BLASTER INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 PRO 13 14   15 16 17 18 19 20 21 22 1F8C",
         ""},
        {"the same beside a change",
         "$ BLASTER INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 PRO 13 14 15 16 17 18 19 20 21 22 1F8C",
         {ByName(F::SkillLevel, "PRO"), ByName(F::Accuracy, "1.5")},
         "$ BLASTER INSTANT_HIT 1 2 3 4 5 G 7 8 9 10 11 PRO 13 1.5 15 16 17 18 19 20 21 22 1F8C",
         ""},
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
        // A line that is written where a refusal was expected must fail the test explicitly, since
        // no exception means the catch block with its check is never entered.
        try {
            const std::string written = ApplyFieldEdits(c.Line, TEntryList::Weapon, c.Edits);
            ADD_FAILURE() << "written: " << written;
        } catch (const EFieldEdit& error) {
            // rfind from position 0 can match only at the start, so this is a prefix test and the
            // case may leave out the end of the message.
            EXPECT_EQ(std::string(error.what()).rfind(c.Refusal, 0), 0u) << error.what();
        }
    }
}

// The verdict fixes three results at once: whether the edit throws, whether check has a finding in
// the line written unchecked, and whether that line is still listed as an entry. For Taken these
// are no, no and yes.
enum class TVerdict {
    Taken,
    Refused,     // kvw check reports the line written anyway
    RefusedGone, // the line written anyway is no entry any more: a comment
};

// Holds a single edit, so that the same value can also be put into the line without the rules and
// shown to check.
struct TRuleCase {
    const char* What;
    TEntryList List;
    std::string Line;
    TFieldEdit Edit;
    TVerdict Verdict;
};

// One set of rules: what an edit refuses is what kvw check reports in a line that holds it
// (or what takes the line out of the lists), and an edit it takes leaves a line check finds
// nothing in.
TEST(ApplyFieldEdits, RefusesWhatCheckReports) {
    // Melee flags are three digits in field 11, against four digits in field 26 of kGeneral, so
    // the same two-digit value is too short for both.
    const std::string melee = "\xA3 KNIFE MELEE 1 2 3 4 5 6 7 311 8";
    const std::string gun = "% AIM 1 2 3 4 5 6 7 8";
    const auto W = TEntryList::Weapon;
    const auto Taken = TVerdict::Taken, Refused = TVerdict::Refused, Gone = TVerdict::RefusedGone;
    // Several values come both by name and by number, such as flags 31 as field 26 and FOO as
    // field 3: the rules belong to the field reached, however it was addressed. The 0xA3 marker is
    // a single byte, so its two-byte UTF-8 form is refused. A # in field 1 makes a comment of a
    // line in either list, which is why those cases are Gone and not Refused.
    const TRuleCase cases[] = {
        {"a name", W, kGeneral, ByName(F::Name, "X"), Taken},
        {"the marker $", W, melee, ByNumber(1, "$"), Taken},
        {"the marker 0xA3", W, kGeneral, ByNumber(1, "\xA3"), Taken},
        {"a weapon marker X", W, kGeneral, ByNumber(1, "X"), Refused},
        {"a weapon marker #, a comment then", W, kGeneral, ByNumber(1, "#"), Gone},
        {"a weapon marker %", W, kGeneral, ByNumber(1, "%"), Refused},
        {"the marker 0xA3 in UTF-8", W, kGeneral, ByNumber(1, "\xC2\xA3"), Refused},
        {"a gun-aiming marker #", TEntryList::GunAiming, gun, ByNumber(1, "#"), Gone},
        {"a gun-aiming marker $", TEntryList::GunAiming, gun, ByNumber(1, "$"), Refused},
        {"a gun-aiming marker %", TEntryList::GunAiming, "%  AIM 1 2 3 4 5 6 7 8", ByNumber(1, "%"),
         Taken},
        {"flags of the layout's four digits", W, kGeneral, ByName(F::Flags, "0a01"), Taken},
        {"flags of two digits", W, kGeneral, ByName(F::Flags, "31"), Refused},
        {"flags of one digit", W, kGeneral, ByName(F::Flags, "F"), Refused},
        {"flags of five digits", W, kGeneral, ByName(F::Flags, "1F8C0"), Refused},
        {"flags of two digits by number", W, kGeneral, ByNumber(26, "31"), Refused},
        {"melee flags of two digits", W, melee, ByName(F::Flags, "31"), Refused},
        {"melee flags by number", W, melee, ByNumber(11, "1"), Refused},
        {"a known fire type", W, kGeneral, ByName(F::FireType, "AREA_EFFECT"), Taken},
        {"an unknown fire type", W, kGeneral, ByName(F::FireType, "FOO"), Refused},
        {"a fire type in lower case", W, kGeneral, ByName(F::FireType, "use"), Refused},
        {"an unknown fire type by number", W, kGeneral, ByNumber(3, "FOO"), Refused},
        {"a skill code by number", W, kGeneral, ByNumber(15, "7"), Refused},
        {"a number by number", W, kGeneral, ByNumber(4, "far"), Refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Kept in a flag because the comparison with check below has to run for both outcomes; the
        // line an accepted edit returns is not used.
        bool refused = false;
        try {
            ApplyFieldEdits(c.Line, c.List, {c.Edit});
        } catch (const EFieldEdit& error) {
            refused = true;
            // The message opens with the field as the caller addressed it, so an edit by number is
            // reported as "3=" and not as "fire_type=".
            EXPECT_EQ(std::string(error.what()).rfind(FieldRefName(c.Edit.Field) + "=", 0), 0u)
                << error.what();
        }
        EXPECT_EQ(refused, c.Verdict != Taken);
        // The value written as it is, unchecked: check reports exactly the refused ones.
        const int number = c.Edit.Field.Meaning
                               ? EntryLayout(c.List, c.Line).FieldNumber(*c.Edit.Field.Meaning)
                               : c.Edit.Field.Number;
        LineList lines;
        // The end marker is part of the text because lines are listed as entries only in a file
        // that has one; without it the last expectation would see an empty list in every case.
        lines.SetText(ReplaceFields(c.Line, {{number, c.Edit.Value}}) + "\nENDWEAPONDATA\n");
        const std::vector<TFinding> findings = CheckLines(lines);
        // A Gone case must give no finding: its line has become a comment, so silence from check
        // does not show that the value was acceptable.
        EXPECT_EQ(!findings.empty(), c.Verdict == Refused)
            << (findings.empty() ? std::string("no finding") : findings.front().Message);
        // This tells Gone from Taken, which look the same to check. It also requires a Refused
        // line to stay listed, even one with the marker X.
        EXPECT_EQ(ListAllEntries(lines).empty(), c.Verdict == Gone);
    }
}

// The longest layout has 30 fields, so 31 is the first number outside it and the largest int is
// the extreme. The last expectation holds the other side of the limit: the short line's 23 fields
// and seven more make 30, and field 30 can still be edited.
TEST(ApplyFieldEdits, RefusesFieldNumbersBeyondEveryLayoutAtOnce) {
    // Built, a line of fifty million fields would take seconds and a gigabyte.
    for (const int number : {31, 50000000, std::numeric_limits<int>::max()}) {
        SCOPED_TRACE(number);
        // Taken anew for each number, so the 100 milliseconds cover four calls: both functions on
        // both lists. The steady clock is not moved by changes to the system time.
        const auto started = std::chrono::steady_clock::now();
        for (const TEntryList list : {TEntryList::Weapon, TEntryList::GunAiming}) {
            EXPECT_THROW(ApplyFieldEdits(kGeneral, list, {ByNumber(number, "x")}), EFieldEdit);
            EXPECT_THROW(EditEntryLine(kGeneral, list, {ByNumber(number, "x")}), EFieldEdit);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(100));
    }
    // The projectile layout's last field is the longest one's.
    EXPECT_EQ(ApplyFieldEdits(kShortProjectile + " 5 6 7 8 9 10 11", TEntryList::Weapon,
                              {ByNumber(30, "9.5")}),
              kShortProjectile + " 5 6 7 8 9 10 9.5");
}

// Line is the finished text and Edits only what led to it. RequireReadBack does not apply the
// edits; they decide whether the message names an edit or just the empty field.
struct TReadBackCase {
    const char* What;
    std::string Line; // as written, one space between fields
    std::vector<TFieldEdit> Edits;
    std::string Refusal; // "" when it reads back
};

TEST(RequireReadBack, RefusesAnEmptyFieldWithALaterOneAfterIt) {
    const TRecordLayout& general = LayoutOf(TLayoutKind::General);
    // With one space between fields, two in a row enclose an empty field: "$ A  C" has field 3
    // empty and C in field 4, and "$ A   D" has fields 3 and 4 empty and D in field 5. Read again,
    // runs of blanks count as one separator and D would slide into field 3. An empty last field
    // moves nothing, and an empty field 1 is accepted too.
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
            // Needed beside the prefix test, which an empty Refusal would pass with any message;
            // without this line an unexpected refusal would go unnoticed.
            EXPECT_NE(c.Refusal, "") << error.what();
            EXPECT_EQ(std::string(error.what()).rfind(c.Refusal, 0), 0u) << error.what();
        }
    }
}

TEST(ApplyFieldEdits, GunAimingValuesMayHoldHashAndPercent) {
    // Only a weapon line leaves its list for them; a gun-aiming line is known by field 1.
    EXPECT_EQ(
        ApplyFieldEdits("% AIM 1 2 3 4 5 6 7 8", TEntryList::GunAiming, {ByName(F::Name, "A#B%")}),
        "% A#B% 1 2 3 4 5 6 7 8");
    // A blank is still refused, since it separates fields in this list too: "A B" would read back
    // as two fields and push the numbers along by one.
    EXPECT_THROW(
        ApplyFieldEdits("% AIM 1 2 3 4 5 6 7 8", TEntryList::GunAiming, {ByName(F::Name, "A B")}),
        EFieldEdit);
}

TEST(TypedTextProblem, RefusesCharactersOutsideWindows1252) {
    // The euro sign is beyond Latin-1 but has a place in Windows-1252. U+0081 is accepted as well,
    // although the code page assigns no character to that byte.
    EXPECT_EQ(TypedTextProblem(U"Caf\u00E9\u20AC\u0081"), "");
    EXPECT_NE(TypedTextProblem(U"\u0151"), "");     // o with double acute: Latin-2, not 1252
    EXPECT_NE(TypedTextProblem(U"\U0001F600"), ""); // beyond 16 bits
    // The message begins with the offending character alone, in quotes and as UTF-8 (U+0151 is C5
    // 91); the x before it is not quoted.
    EXPECT_EQ(TypedTextProblem(U"x\u0151").find("\"\xC5\x91\""), 0u);
}
} // namespace

// A commit of the editor's pages: what the user typed into a box whose field holds numbers
// must be one, with the words kvw set refuses it with; the free-text boxes take any text
// the line can hold, and a value the file held is written back whatever it is.
struct TPageCommitCase {
    const char* What;
    bool GunAiming;
    std::size_t Slot; // the box, in page order
    std::string Typed;
    std::string Refusal; // "" when written
};

TEST(CheckedCommitPages, TypedTextIsANumberWhereTheFieldHoldsNumbers) {
    // Slots of the weapon pages: 0 name, 1 fire type, 2 target range, 4 model ID, 6 weapon
    // slot, 7 animation group, 13 skill level, 15 accuracy, 27 spread; of the gun-aiming
    // page: 0 name, 1 aim x, 8 crouch reload b.
    const std::vector<TPageCommitCase> cases = {
        {"letters in the target range", false, 2, "abc",
         "target_range=abc: target_range is a number"},
        {"a letter after a model ID", false, 4, "12x", "model_id=12x: model_id is a number"},
        {"two points", false, 15, "1.2.3", "accuracy=1.2.3: accuracy is a number"},
        {"a sign alone", false, 27, "-", "spread=-: spread is a number"},
        {"a weapon slot by name", false, 6, "SIDE", "weapon_slot=SIDE: weapon_slot is a number"},
        {"an aim that is no number", true, 1, "left", "aim_x=left: aim_x is a number"},
        {"the last gun-aiming field", true, 8, "1e3",
         "crouch_reload_b=1e3: crouch_reload_b is a number"},
        {"a signed decimal", false, 2, "-12.5", ""},
        {"a leading plus", false, 4, "+7", ""},
        {"a point without a leading digit", false, 15, ".5", ""},
        {"a gun-aiming number", true, 1, "0.25", ""},
        {"a name", false, 0, "SLING3R", ""},
        {"a fire type of its own", false, 1, "THROWN", ""},
        {"an animation group", false, 7, "G2", ""},
        {"a skill level the list lacks", false, 13, "EXPERT", ""},
        {"a gun-aiming name", true, 0, "AIM2", ""},
    };
    const std::string weapon = "$ SLINGER PROJECTILE 40.0 45.0 302 -1 5 G 1 25 0.1 0.2 0.3 2 150 "
                               "1.2 0.9 10 20 15 30 40 35 800 A1F0C 0.8 1.5 2000 0.25";
    const std::string gunAim = "% SLINGER 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8";
    for (const TPageCommitCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::string written;
        std::string refusal;
        try {
            if (c.GunAiming) {
                const TGunAimPage shown = ReadGunAimPage(gunAim);
                TGunAimPage edited = shown;
                edited[c.Slot] = c.Typed;
                written = CheckedCommitGunAimPage(gunAim, shown, edited);
            } else {
                const TWeaponPage shown = ReadWeaponPage(weapon);
                TWeaponPage edited = shown;
                edited.Slots[c.Slot] = c.Typed;
                written = CheckedCommitWeaponPage(weapon, shown, edited);
            }
        } catch (const EFieldEdit& error) {
            refusal = error.what();
        }
        EXPECT_EQ(refusal, c.Refusal);
        if (c.Refusal.empty()) {
            EXPECT_NE(written.find(" " + c.Typed), std::string::npos) << written;
        }
    }
}

TEST(CheckedCommitPages, AValueTheFileHeldIsWrittenBackWhateverItIs) {
    // The file's own non-number in the target range stays, an edit elsewhere is written,
    // and so is the line written anew in another layout with the same value.
    const std::string melee = "\xA3 CUDGEL MELEE far 2.0 301 -1 1 4 3 1A2 7";
    const TWeaponPage shown = ReadWeaponPage(melee);
    TWeaponPage edited = shown;
    edited[F::WeaponRange] = "2.5";
    EXPECT_EQ(CheckedCommitWeaponPage(melee, shown, edited),
              "\xA3 CUDGEL MELEE far 2.5 301 -1 1 4 3 1A2 7");
    // Typed again as it stands it is no change either.
    edited = shown;
    edited[F::TargetRange] = "far";
    EXPECT_EQ(CheckedCommitWeaponPage(melee, shown, edited), melee);
    // Typed anew it is judged.
    edited[F::TargetRange] = "farther";
    EXPECT_THROW(CheckedCommitWeaponPage(melee, shown, edited), EFieldEdit);
}
