#pragma once

// A model of an editing session written from the file format and the editor's promises,
// independent of the code it checks: which lines the lists show and under which names, what
// a page shows of a line, what a commit of a page writes, what a step of the history holds,
// when the lines are clean. The property test and the session fuzzer check against it.

#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SessionModel {
// CR, LF and CR LF each end a line; a break at the very end adds no empty line.
inline std::vector<std::string> SplitLines(std::string_view Text) {
    std::vector<std::string> lines;
    std::string line;
    bool any = false;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            any = false;
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            any = true;
        }
    }
    if (any)
        lines.push_back(line);
    return lines;
}

// A save: every line followed by CR LF.
inline std::string SavedBytes(const std::vector<std::string>& Lines) {
    std::string bytes;
    for (const auto& line : Lines)
        bytes += line + "\r\n";
    return bytes;
}

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Fields: the runs of non-blanks, after an empty first field when the line starts with a
// blank; a line of blanks has none.
inline std::vector<std::string> Fields(const std::string& Line) {
    std::vector<std::string> fields;
    std::string token;
    for (const char c : Line) {
        if (IsBlank(c)) {
            if (!token.empty())
                fields.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    if (!token.empty())
        fields.push_back(token);
    if (!fields.empty() && !Line.empty() && IsBlank(Line.front()))
        fields.insert(fields.begin(), "");
    return fields;
}

inline std::string FieldOf(const std::string& Line, int Number) {
    const auto fields = Fields(Line);
    return Number >= 1 && Number <= static_cast<int>(fields.size())
               ? fields[static_cast<std::size_t>(Number - 1)]
               : std::string();
}

inline std::string Join(const std::vector<std::string>& Fields) {
    std::string line;
    for (std::size_t i = 0; i < Fields.size(); ++i)
        line += (i ? " " : "") + Fields[i];
    return line;
}

inline std::string Trimmed(std::string Name) {
    const auto control = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!Name.empty() && control(Name.front()))
        Name.erase(Name.begin());
    while (!Name.empty() && control(Name.back()))
        Name.pop_back();
    return Name;
}

inline bool IsEndMarker(const std::string& Line) {
    static const std::string kEnd = "ENDWEAPONDATA";
    if (Line.size() != kEnd.size())
        return false;
    for (std::size_t i = 0; i < Line.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(Line[i])) != kEnd[i])
            return false;
    return true;
}

struct TListed {
    std::string Name;
    int Line;
};

// The two lists: nothing without an end marker, nothing from it on. A weapon is a line with
// no "#" or "%", named by field 2, a repeat of the name above (lines with "#" or "%" do not
// count) numbered [1], [2], ...; a gun-aiming entry has "%" as field 1.
inline std::vector<TListed> Listed(const std::vector<std::string>& Lines, bool GunAiming) {
    std::vector<TListed> listed;
    int end = -1;
    for (std::size_t i = 0; i < Lines.size() && end < 0; ++i)
        if (IsEndMarker(Lines[i]))
            end = static_cast<int>(i);
    std::string previous;
    int running = 1;
    for (int i = 0; i < end; ++i) {
        const std::string& line = Lines[static_cast<std::size_t>(i)];
        if (GunAiming) {
            if (FieldOf(line, 1) == "%" && !FieldOf(line, 2).empty())
                listed.push_back({Trimmed(FieldOf(line, 2)), i});
            continue;
        }
        if (line.find_first_of("#%") != std::string::npos)
            continue;
        const std::string field = FieldOf(line, 2);
        std::string name = field;
        if (field == previous)
            name += "[" + std::to_string(running++) + "]";
        else
            running = 1;
        previous = field;
        if (!name.empty())
            listed.push_back({Trimmed(name), i});
    }
    return listed;
}

inline int Resolve(const std::vector<TListed>& Listed, const std::string& Name) {
    if (Name.empty())
        return -1;
    for (const auto& entry : Listed)
        if (entry.Name == Name)
            return entry.Line;
    return -1;
}

// The layouts by their fire type (field 3): field counts, flag fields and digits.
struct TModelLayout {
    int Count;  // fields, marker included
    int Flags;  // the flags field's number
    int Digits; // its groups
    bool Melee;
};
inline TModelLayout LayoutOfLine(const std::string& Line) {
    const std::string type = FieldOf(Line, 3);
    if (type == "MELEE")
        return {12, 11, 3, true};
    if (type == "PROJECTILE")
        return {30, 26, 5, false};
    return {26, 26, 4, false};
}

// Flag i (0-based, check box order): its group and weight; group 2 has two flags, group 5
// three, the others four.
inline std::pair<int, int> FlagPlace(int Flag) {
    static const int kGroups[] = {1, 1, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5};
    static const int kWeights[] = {1, 2, 4, 8, 1, 2, 1, 2, 4, 8, 1, 2, 4, 8, 1, 2, 4};
    return {kGroups[Flag], kWeights[Flag]};
}
inline int GroupCapacity(int Group) {
    return Group == 2 ? 3 : Group == 5 ? 7 : 15;
}
inline int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

inline TModelLayout LayoutOfType(const std::string& Type) {
    return LayoutOfLine("$ x " + (Type.empty() ? std::string("-") : Type));
}

// The weapon pages' boxes in page order, each with the field it holds in a melee line (0:
// none; a melee line shows it from its other place) and in the other layouts.
struct TModelSlot {
    int Melee, Other;
};
constexpr std::array<TModelSlot, 28> kSlots{
    {{2, 2},  {3, 3},  {4, 4},  {5, 5},  {6, 6},  {7, 7},  {8, 8},  {9, 9},  {10, 10}, {12, 11},
     {0, 12}, {0, 13}, {0, 14}, {0, 15}, {0, 16}, {0, 17}, {0, 18}, {0, 19}, {0, 20},  {0, 21},
     {0, 22}, {0, 23}, {0, 24}, {0, 25}, {0, 27}, {0, 28}, {0, 29}, {0, 30}}};
constexpr int kFireTypeSlot = 1;

// The field a box writes in a layout; 0 where the layout has none for it.
inline int WrittenField(std::size_t Slot, const TModelLayout& Layout) {
    if (Layout.Melee)
        return kSlots[Slot].Melee;
    return kSlots[Slot].Other <= Layout.Count ? kSlots[Slot].Other : 0;
}

// A page as the model holds it: the box values and, for the weapon pages, the flags.
struct TPage {
    std::vector<std::string> Slots;
    std::vector<bool> Flags;
    bool operator==(const TPage&) const = default;
};

// The flags a digit of a group shows: a digit that is no hexadecimal one counts as 8, and a
// value larger than the group's boxes hold is worked off pass by pass.
inline void DecodeDigit(char Digit, int Group, std::vector<bool>& Flags) {
    int n = HexValue(Digit);
    if (n < 0)
        n = 8;
    while (n != 0)
        for (int weight = 8; weight >= 1; weight /= 2)
            for (int flag = 0; flag < 17; ++flag)
                if (FlagPlace(flag) == std::pair(Group, weight)) {
                    Flags[static_cast<std::size_t>(flag)] = n >= weight;
                    if (n >= weight)
                        n -= weight;
                }
}
inline char EncodeGroup(const std::vector<bool>& Flags, int Group) {
    int value = 0;
    for (int flag = 0; flag < 17; ++flag)
        if (FlagPlace(flag).first == Group && Flags[static_cast<std::size_t>(flag)])
            value += FlagPlace(flag).second;
    return "0123456789ABCDEF"[value];
}
inline bool GroupDiffers(const TPage& A, const TPage& B, int Group) {
    for (int flag = 0; flag < 17; ++flag)
        if (FlagPlace(flag).first == Group &&
            A.Flags[static_cast<std::size_t>(flag)] != B.Flags[static_cast<std::size_t>(flag)])
            return true;
    return false;
}

inline TPage ReadWeapon(const std::string& Line) {
    const TModelLayout layout = LayoutOfLine(Line);
    TPage page{{}, std::vector<bool>(17)};
    for (const TModelSlot& slot : kSlots)
        page.Slots.push_back(FieldOf(Line, layout.Melee && slot.Melee ? slot.Melee : slot.Other));
    const std::string digits = FieldOf(Line, layout.Flags);
    for (std::size_t at = 0; at < digits.size() && at < 5; ++at)
        DecodeDigit(digits[at], static_cast<int>(at) + 1, page.Flags);
    return page;
}
inline TPage ReadGunAim(const std::string& Line) {
    TPage page;
    for (int number = 2; number <= 10; ++number)
        page.Slots.push_back(FieldOf(Line, number));
    return page;
}

inline bool Writable(const std::string& Value, bool GunAiming) {
    return Value.find_first_of(GunAiming ? " \t\r\n" : " \t\r\n#%") == std::string::npos;
}

// Whether field Number of a weapon line in Layout holds numbers: every field but the
// marker, the name, the fire type, a non-melee line's animation group, the skill level and
// the flags. In a gun-aiming line every field after the name does.
inline bool HoldsNumber(int Number, const TModelLayout& Layout) {
    return Number >= 4 && Number != Layout.Flags && Number != 15 && (Layout.Melee || Number != 9);
}
inline bool HoldsNumber(int GunAimNumber) {
    return GunAimNumber >= 3;
}
// A typed value such a field takes: an optional sign, then digits with at most one decimal
// point among them. An empty value is left to the read-back rule.
inline bool NumberOrEmpty(const std::string& Value) {
    if (Value.empty())
        return true;
    std::size_t at = Value[0] == '+' || Value[0] == '-' ? 1 : 0;
    bool digit = false, point = false;
    for (; at < Value.size(); ++at) {
        if (Value[at] >= '0' && Value[at] <= '9')
            digit = true;
        else if (Value[at] == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// Line with the given fields put in, every field joined by one space; nullopt when it would
// not read back (an empty field before a filled one; field 1 may be empty).
inline std::optional<std::string> WithFields(const std::string& Line,
                                             const std::map<int, std::string>& Changes) {
    std::vector<std::string> fields = Fields(Line);
    for (const auto& [number, value] : Changes) {
        if (number > static_cast<int>(fields.size()))
            fields.resize(static_cast<std::size_t>(number));
        fields[static_cast<std::size_t>(number - 1)] = value;
    }
    const std::string line = Join(fields);
    if (line == Line)
        return line;
    for (std::size_t i = 1; i < fields.size(); ++i)
        if (fields[i].empty())
            for (std::size_t later = i + 1; later < fields.size(); ++later)
                if (!fields[later].empty())
                    return std::nullopt;
    return line;
}

// What a commit of the weapon pages writes over Line when they showed Shown and hold
// Edited; nullopt when refused. Boxes that differ are written in place, and a flag digit only
// where its group differs (a field short of the layout's groups gets them all); a fire type
// of another layout writes the line anew, every box of the new layout needing a value.
inline std::optional<std::string> CommittedWeapon(const std::string& Line, const TPage& Shown,
                                                  const TPage& Edited) {
    if (Shown == Edited)
        return Line;
    const TModelLayout layout = LayoutOfType(Edited.Slots[kFireTypeSlot]);
    const bool anew = LayoutOfLine(Line).Count != layout.Count;
    for (std::size_t slot = 0; slot < kSlots.size(); ++slot) {
        if (!WrittenField(slot, layout))
            continue;
        if ((anew || Edited.Slots[slot] != Shown.Slots[slot]) &&
            !Writable(Edited.Slots[slot], false))
            return std::nullopt;
        // Only a typed value is judged as a number: the line's own are written back.
        if (Edited.Slots[slot] != Shown.Slots[slot] &&
            HoldsNumber(WrittenField(slot, layout), layout) && !NumberOrEmpty(Edited.Slots[slot]))
            return std::nullopt;
        if (anew && Edited.Slots[slot].empty())
            return std::nullopt;
    }
    if (anew) {
        std::vector<std::string> fields(static_cast<std::size_t>(layout.Count));
        fields[0] = layout.Melee ? "\xA3" : "$";
        for (std::size_t slot = 0; slot < kSlots.size(); ++slot)
            if (const int number = WrittenField(slot, layout))
                fields[static_cast<std::size_t>(number - 1)] = Edited.Slots[slot];
        for (int group = 1; group <= layout.Digits; ++group)
            fields[static_cast<std::size_t>(layout.Flags - 1)] += EncodeGroup(Edited.Flags, group);
        return Join(fields);
    }
    std::map<int, std::string> changes;
    for (std::size_t slot = 0; slot < kSlots.size(); ++slot)
        if (const int number = WrittenField(slot, layout);
            number && Edited.Slots[slot] != Shown.Slots[slot])
            changes[number] = Edited.Slots[slot];
    bool flagsDiffer = false;
    for (int group = 1; group <= layout.Digits; ++group)
        flagsDiffer = flagsDiffer || GroupDiffers(Shown, Edited, group);
    if (flagsDiffer) {
        std::string digits = FieldOf(Line, layout.Flags);
        for (int group = 1; group <= layout.Digits; ++group) {
            const auto at = static_cast<std::size_t>(group - 1);
            if (at >= digits.size())
                digits += EncodeGroup(Edited.Flags, group);
            else if (GroupDiffers(Shown, Edited, group))
                digits[at] = EncodeGroup(Edited.Flags, group);
        }
        changes[layout.Flags] = digits;
    }
    return changes.empty() ? Line : WithFields(Line, changes);
}

inline std::optional<std::string> CommittedGunAim(const std::string& Line, const TPage& Shown,
                                                  const TPage& Edited) {
    std::map<int, std::string> changes;
    for (std::size_t slot = 0; slot < Shown.Slots.size(); ++slot)
        if (Edited.Slots[slot] != Shown.Slots[slot]) {
            if (!Writable(Edited.Slots[slot], true) ||
                (HoldsNumber(static_cast<int>(slot) + 2) && !NumberOrEmpty(Edited.Slots[slot])))
                return std::nullopt;
            changes[static_cast<int>(slot) + 2] = Edited.Slots[slot];
        }
    return changes.empty() ? Line : WithFields(Line, changes);
}

// Lines from Line on that were Old became New, counted in the lines before the step.
struct TSpan {
    int Line;
    std::vector<std::string> Old, New;
};
using TSteps = std::vector<TSpan>;

// The spans applied, the last first so that none moves another.
inline std::vector<std::string> Applied(std::vector<std::string> Lines, const TSteps& Step) {
    for (auto span = Step.rbegin(); span != Step.rend(); ++span) {
        const auto at = Lines.begin() + span->Line;
        Lines.erase(at, at + static_cast<std::ptrdiff_t>(span->Old.size()));
        Lines.insert(Lines.begin() + span->Line, span->New.begin(), span->New.end());
    }
    return Lines;
}

// What a page was shown, and from which bytes: a page goes on showing them until its line
// changes.
struct TShownPage {
    bool Valid = false;
    std::string Name;
    std::string Bytes;
    TPage Page;
};

// A session's lines, its history and what the editor's pages show, as the rules have them.
struct TSessionModel {
    // The lines before each step, and now; shared, so that a copy of the model is cheap.
    using TLines = std::shared_ptr<const std::vector<std::string>>;
    std::vector<TLines> States{std::make_shared<const std::vector<std::string>>()};
    std::vector<TSteps> Steps;
    int Done = 0;
    int CleanAt = 0;
    TShownPage Weapon, GunAim;

    const std::vector<std::string>& Lines() const {
        return *States[static_cast<std::size_t>(Done)];
    }
    bool Clean() const { return Done == CleanAt; }
    TShownPage& Page(bool GunAiming) { return GunAiming ? GunAim : Weapon; }
    const TShownPage& Page(bool GunAiming) const { return GunAiming ? GunAim : Weapon; }
    int ShownLine(bool GunAiming) const {
        const TShownPage& page = Page(GunAiming);
        return page.Valid ? Resolve(Listed(Lines(), GunAiming), page.Name) : -1;
    }
    std::string LineAt(int Line) const {
        return Line < 0 ? std::string() : Lines()[static_cast<std::size_t>(Line)];
    }
    // The name that reaches Line in a list, if any.
    std::optional<std::string> NameReaching(int Line, bool GunAiming) const {
        const auto listed = Listed(Lines(), GunAiming);
        for (const auto& entry : listed)
            if (entry.Line == Line)
                return Resolve(listed, entry.Name) == Line ? std::optional(entry.Name)
                                                           : std::nullopt;
        return std::nullopt;
    }
    void Show(bool GunAiming, const std::string& Name) {
        TShownPage& page = Page(GunAiming);
        page.Valid = true;
        page.Name = Name;
        page.Bytes = LineAt(Resolve(Listed(Lines(), GunAiming), Name));
        page.Page = GunAiming ? ReadGunAim(page.Bytes) : ReadWeapon(page.Bytes);
    }
    // A step of the history: the steps beyond it gone.
    void Commit(const TSteps& Step) {
        const std::vector<std::string> after = Applied(Lines(), Step);
        States.resize(static_cast<std::size_t>(Done) + 1);
        Steps.resize(static_cast<std::size_t>(Done));
        if (CleanAt > Done)
            CleanAt = -1;
        States.push_back(std::make_shared<const std::vector<std::string>>(after));
        Steps.push_back(Step);
        ++Done;
    }
    // The first line a step changes, which an undo or a redo of it brings into view.
    int FirstLine(int Step) const { return Steps[static_cast<std::size_t>(Step)].front().Line; }
    void Undo() {
        --Done;
        FollowStep(FirstLine(Done));
    }
    void Redo() {
        ++Done;
        FollowStep(FirstLine(Done - 1));
    }
    // After an undo or redo: the page of the step's first line shows its entry when a name
    // reaches it; a page whose line changed shows what its name reaches now (or nothing).
    void FollowStep(int Line);
    // A commit of a page holding Edited: the line it writes, nullopt when refused, and no
    // change at all when the page shows no entry (returns -1 then, else the page's line).
    struct TPageCommit {
        int Line = -1;
        bool Refused = false;
    };
    TPageCommit CommitPage(bool GunAiming, const TPage& Edited) {
        const int line = ShownLine(GunAiming);
        if (line < 0)
            return {};
        TShownPage& page = Page(GunAiming);
        const std::string before = LineAt(line);
        const auto written = GunAiming ? CommittedGunAim(before, page.Page, Edited)
                                       : CommittedWeapon(before, page.Page, Edited);
        if (!written)
            return {line, true};
        if (*written != before)
            Commit({{line, {before}, {*written}}});
        page.Page = Edited;
        page.Bytes = *written;
        if (const auto name = NameReaching(line, GunAiming))
            page.Name = *name;
        else
            page.Valid = false;
        return {line, false};
    }
    // Text opened: its lines, no history, pages that show nothing.
    void Open(const std::string& Text) {
        States = {std::make_shared<const std::vector<std::string>>(SplitLines(Text))};
        Steps.clear();
        Done = CleanAt = 0;
        Weapon = GunAim = {};
    }
};

inline void TSessionModel::FollowStep(int Line) {
    bool shown[2] = {false, false};
    for (const bool gunAiming : {false, true})
        if (const auto name = NameReaching(Line, gunAiming)) {
            Show(gunAiming, *name);
            shown[gunAiming] = true;
            break;
        }
    for (const bool gunAiming : {false, true}) {
        TShownPage& page = Page(gunAiming);
        if (!shown[gunAiming] && page.Valid &&
            LineAt(Resolve(Listed(Lines(), gunAiming), page.Name)) != page.Bytes)
            Show(gunAiming, page.Name);
    }
}
} // namespace SessionModel
