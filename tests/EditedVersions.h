#pragma once

// Weapon files and the edits users make to them, generated for the property tests of the
// merge and of patches. Every line of an edited version knows which line of the first
// version it is, so that a test can say itself what a merge or a patch must make of two
// versions. Lines are single-spaced and each is unique (but for blank lines and the end
// marker), so that an edit goes by field and no two lines can be told apart only by their
// place.
#include <rapidcheck.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace edited {

// A number from From to To - 1, each as likely whatever the size the test runs at
// (RapidCheck's inRange narrows to the low end at small sizes): for choices, not counts.
template <typename T> T Uniform(T From, T To) {
    return *rc::gen::resize(100, rc::gen::inRange<T>(From, To));
}

struct TLine {
    std::string Text;
    int Origin = -1; // the first version's line this one is, changed or not; -1: added
};
using TFile = std::vector<TLine>;

inline void showValue(const TLine& Line, std::ostream& Out) {
    Out << Line.Origin << ": ";
    rc::show(Line.Text, Out);
}

inline std::vector<std::string> TextsOf(const TFile& File) {
    std::vector<std::string> texts;
    for (const TLine& line : File)
        texts.push_back(line.Text);
    return texts;
}

// ---- The format, as its description gives it. ----

inline bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

// Fields: runs of non-blanks, after an empty field 1 when the line starts blank.
inline std::vector<std::string> Fields(const std::string& Line) {
    std::vector<std::string> fields;
    std::string token;
    for (const char c : Line) {
        if (!IsBlank(c)) {
            token += c;
            continue;
        }
        if (!token.empty())
            fields.push_back(token);
        token.clear();
    }
    if (!token.empty())
        fields.push_back(token);
    if (!fields.empty() && IsBlank(Line.front()))
        fields.insert(fields.begin(), "");
    return fields;
}

inline std::string Joined(const std::vector<std::string>& Fields) {
    std::string line;
    for (std::size_t i = 0; i < Fields.size(); ++i)
        line += (i ? " " : "") + Fields[i];
    return line;
}

inline std::string Upper(std::string Text) {
    for (char& c : Text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return Text;
}

// Which lines the two lists list: before the first end marker, a line with neither "#"
// nor "%" and a name (a line without one after another such line is listed by its suffix
// alone, so it counts), and a line whose field 1 is "%" with a name. 0: none, 1: weapon,
// 2: gun aiming.
inline std::vector<int> ListedAs(const std::vector<std::string>& Lines) {
    std::vector<int> listed(Lines.size(), 0);
    std::size_t end = Lines.size();
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (Upper(Lines[i]) == "ENDWEAPONDATA") {
            end = i;
            break;
        }
    if (end == Lines.size())
        return listed;
    std::string previous;
    for (std::size_t i = 0; i < end; ++i) {
        const std::vector<std::string> fields = Fields(Lines[i]);
        const std::string name = fields.size() > 1 ? fields[1] : "";
        if (!fields.empty() && fields[0] == "%" && !name.empty())
            listed[i] = 2;
        if (Lines[i].find_first_of("#%") != std::string::npos)
            continue;
        if (!name.empty() || name == previous)
            listed[i] = 1;
        previous = name;
    }
    return listed;
}

// The entries whose fields an edit changes by name: gun-aiming entries and weapons of the
// general layout (26 fields).
inline std::vector<int> FieldEditableEntries(const std::vector<std::string>& Lines) {
    const std::vector<int> listed = ListedAs(Lines);
    std::vector<int> entries;
    for (std::size_t i = 0; i < Lines.size(); ++i)
        if (listed[i] == 2 || (listed[i] == 1 && Fields(Lines[i]).size() == 26))
            entries.push_back(static_cast<int>(i));
    return entries;
}

// The general layout's field numbers that edits change, with the names fields go by:
// target range (4) to breakout time (25), and the gun-aiming layout's aim x (3) to crouch
// reload b (10).
struct TFieldName {
    int Number;
    const char* Name;
};
inline const std::vector<TFieldName>& WeaponFields() {
    static const std::vector<TFieldName> fields{
        {4, "target_range"},        {5, "weapon_range"}, {6, "model_id"},    {7, "model_id2"},
        {8, "weapon_slot"},         {10, "ammo_clip"},   {11, "damage"},     {12, "fire_offset_x"},
        {16, "skill_level_to_get"}, {17, "accuracy"},    {18, "move_speed"}, {25, "breakout_time"}};
    return fields;
}
inline const std::vector<TFieldName>& GunAimingFields() {
    static const std::vector<TFieldName> fields{
        {3, "aim_x"},    {4, "aim_y"},    {5, "duck_x"},          {6, "duck_y"},
        {7, "reload_a"}, {8, "reload_b"}, {9, "crouch_reload_a"}, {10, "crouch_reload_b"}};
    return fields;
}
inline int FieldNumber(bool GunAiming, const std::string& Name) {
    for (const TFieldName& field : GunAiming ? GunAimingFields() : WeaponFields())
        if (Name == field.Name)
            return field.Number;
    return 0;
}

// ---- The first version. ----

class TMaker {
public:
    std::string Fresh(const char* Stem) { return Stem + std::to_string(++FCount); }
    std::string Number() { return std::to_string(++FCount) + ".5"; }

    std::string Weapon(const std::string& Name) {
        std::vector<std::string> fields{"$", Name, "INSTANT_HIT"};
        for (int number = 4; number <= 25; ++number)
            fields.push_back(number == 9 ? "GRIP" : number == 15 ? "1" : Number());
        fields.push_back("0A1F");
        return Joined(fields);
    }
    std::string Melee(const std::string& Name) {
        return Joined({"\xA3", Name, "MELEE", Number(), Number(), Number(), "-1", "1", "2", "3",
                       "120", Number()});
    }
    std::string GunAiming(const std::string& Name) {
        std::vector<std::string> fields{"%", Name};
        for (int number = 3; number <= 10; ++number)
            fields.push_back(Number());
        return Joined(fields);
    }

private:
    int FCount = 0;
};

inline rc::Gen<TFile> FirstVersion() {
    return rc::gen::exec([] {
        TMaker maker;
        std::vector<std::string> lines{"# " + maker.Fresh("weapons ")};
        const int entries = *rc::gen::inRange(2, 12); // more as the size grows
        for (int e = 0; e < entries; ++e) {
            const std::string name = maker.Fresh(*rc::gen::element("GUN", "CUCHILLO\xE9"));
            switch (Uniform(0, 7)) {
            case 0:
                lines.push_back(maker.Melee(name));
                break;
            case 1:
                lines.push_back(maker.GunAiming(name));
                break;
            case 2: {
                // A run of one name, a comment inside it now and then.
                const int length = Uniform(2, 5);
                for (int k = 0; k < length; ++k) {
                    if (k > 0 && Uniform(0, 4) == 0)
                        lines.push_back("# " + maker.Fresh("in the run "));
                    lines.push_back(maker.Weapon(name));
                }
                break;
            }
            case 3:
                lines.push_back("# " + maker.Weapon(name)); // an entry commented out
                break;
            default:
                lines.push_back(maker.Weapon(name));
                break;
            }
            if (Uniform(0, 3) == 0)
                lines.push_back("# " + maker.Fresh("note "));
        }
        lines.push_back("ENDWEAPONDATA");
        // Blank lines after it, each of its own width (one empty), so that no two lines are
        // alike but the end markers.
        const int tail = *rc::gen::inRange(0, 4);
        for (int t = 0; t < tail; ++t)
            lines.push_back(Uniform(0, 3) == 0 ? std::string(static_cast<std::size_t>(t), ' ')
                                               : maker.Fresh("after the end "));
        TFile file;
        for (std::size_t i = 0; i < lines.size(); ++i)
            file.push_back({lines[i], static_cast<int>(i)});
        return file;
    });
}

// ---- Edits. ----

enum class TEdit {
    Field,      // one field of an entry to another value
    FireType,   // a fire type to another of the same layout
    Rename,     // an entry's name field to a new name
    Move,       // an entry to another place among the entries
    Swap,       // two entries next to each other
    OtherList,  // a weapon entry to the gun-aiming list ("$" to "%")
    CommentOut, // "# " before an entry
    Uncomment,  // an entry commented out back in
    Remove,     // an entry removed
    Add,        // an entry added
    RunFirst,   // a run's first line removed: the run is renumbered
    RunBlank,   // a blank line inside a run: the lines after it start a run of their own
    EndMoved,   // the end marker moved up or down
    EndDoubled, // a second end marker
    Comment,    // a comment added, removed or changed
    AfterEnd,   // a line after the end marker added, removed or changed
};

inline const char* EditName(TEdit Edit) {
    static const char* const names[] = {"field",
                                        "fire type",
                                        "rename",
                                        "move",
                                        "swap",
                                        "other list",
                                        "comment out",
                                        "uncomment",
                                        "remove",
                                        "add",
                                        "run renumbered",
                                        "blank in a run",
                                        "end marker moved",
                                        "end marker doubled",
                                        "comment",
                                        "after the end"};
    return names[static_cast<int>(Edit)];
}

// What the edits of one version did, line by line of the first version.
struct TLog {
    std::vector<TEdit> Made;
    std::map<int, std::map<int, std::string>> Fields; // origin -> field number -> value
    std::set<int> Reshaped;                           // origins renamed, moved, removed, ...
    std::set<int> Renamed;
    std::set<int> Placed; // moved or swapped: at another place among the entries
    std::set<int> Lost;   // no longer an entry of its list: removed, commented out, moved to
                          // the other list
};

class TEditor {
public:
    TEditor(TFile& File, TLog& Log, std::string Side)
        : FFile(File), FLog(Log), FSide(std::move(Side)) {}

    std::string Value() { return std::to_string(++FCount) + "." + FSide; }

    int End() const {
        for (std::size_t i = 0; i < FFile.size(); ++i)
            if (FFile[i].Text == "ENDWEAPONDATA")
                return static_cast<int>(i);
        return static_cast<int>(FFile.size());
    }
    // Lines listed as weapon (1) or gun-aiming (2) entries now.
    std::vector<int> Entries(int Listed = 0) const {
        const std::vector<int> listed = ListedAs(TextsOf(FFile));
        std::vector<int> lines;
        for (std::size_t i = 0; i < listed.size(); ++i)
            if (listed[i] != 0 && (Listed == 0 || listed[i] == Listed) &&
                Fields(FFile[i].Text).size() >= 2)
                lines.push_back(static_cast<int>(i));
        return lines;
    }
    std::vector<int> Where(bool (*Test)(const std::string&)) const {
        std::vector<int> lines;
        for (std::size_t i = 0; i < FFile.size(); ++i)
            if (Test(FFile[i].Text))
                lines.push_back(static_cast<int>(i));
        return lines;
    }
    static int Pick(const std::vector<int>& From) {
        return From[Uniform<std::size_t>(0, From.size())];
    }
    static bool IsComment(const std::string& Text) {
        return Text.rfind("# ", 0) == 0 && Fields(Text).size() < 5;
    }
    static bool IsCommentedEntry(const std::string& Text) {
        return Text.rfind("# ", 0) == 0 && Fields(Text).size() >= 5;
    }

    // An entry's field to a new value; Allowed: the field numbers it may change (none: any
    // of its layout's).
    bool ChangeField(int Line, const std::set<int>& Allowed = {}) {
        TLine& line = FFile[static_cast<std::size_t>(Line)];
        // A name once: an entry renamed and changed is another entry.
        if (line.Origin >= 0 && FLog.Renamed.count(line.Origin))
            return false;
        std::vector<std::string> fields = Fields(line.Text);
        const bool gun = !fields.empty() && fields[0] == "%";
        if (fields.size() < (gun ? 10u : 26u))
            return false;
        std::vector<int> numbers;
        for (const TFieldName& field : gun ? GunAimingFields() : WeaponFields())
            if (Allowed.empty() || Allowed.count(field.Number))
                numbers.push_back(field.Number);
        if (numbers.empty())
            return false;
        const int number = Pick(numbers);
        fields[static_cast<std::size_t>(number - 1)] = Value();
        line.Text = Joined(fields);
        if (line.Origin >= 0)
            FLog.Fields[line.Origin][number] = fields[static_cast<std::size_t>(number - 1)];
        FLog.Made.push_back(TEdit::Field);
        return true;
    }

    // One edit of the kinds in Kinds, where the file offers a place for it.
    void Make(const std::vector<TEdit>& Kinds) {
        for (int attempt = 0; attempt < 8; ++attempt)
            if (Try(Kinds[Uniform<std::size_t>(0, Kinds.size())]))
                return;
    }

private:
    void Reshaped(int Line, bool Lost) {
        const int origin = FFile[static_cast<std::size_t>(Line)].Origin;
        if (origin < 0)
            return;
        FLog.Reshaped.insert(origin);
        if (Lost)
            FLog.Lost.insert(origin);
    }

    bool Try(TEdit Kind) {
        const std::vector<int> weapons = Entries(1);
        const std::vector<int> entries = Entries();
        const auto done = [&] {
            FLog.Made.push_back(Kind);
            return true;
        };
        switch (Kind) {
        case TEdit::Field:
            return !entries.empty() && ChangeField(Pick(entries));
        case TEdit::FireType: {
            std::vector<int> general;
            for (const int line : weapons)
                if (Fields(FFile[static_cast<std::size_t>(line)].Text).size() == 26)
                    general.push_back(line);
            if (general.empty())
                return false;
            TLine& line = FFile[static_cast<std::size_t>(Pick(general))];
            if (line.Origin >= 0 && FLog.Renamed.count(line.Origin))
                return false;
            std::vector<std::string> fields = Fields(line.Text);
            const std::string type = *rc::gen::element<std::string>("USE", "CAMERA", "AREA_EFFECT");
            if (fields[2] == type)
                return false;
            fields[2] = type;
            line.Text = Joined(fields);
            if (line.Origin >= 0)
                FLog.Fields[line.Origin][3] = type;
            return done();
        }
        case TEdit::Rename: {
            if (entries.empty())
                return false;
            const int at = Pick(entries);
            TLine& line = FFile[static_cast<std::size_t>(at)];
            // A name once: an entry renamed and changed is another entry.
            if (line.Origin >= 0 &&
                (FLog.Fields.count(line.Origin) || FLog.Reshaped.count(line.Origin)))
                return false;
            std::vector<std::string> fields = Fields(line.Text);
            fields[1] = "NEW" + std::to_string(++FCount) + FSide;
            line.Text = Joined(fields);
            Reshaped(at, false);
            if (line.Origin >= 0)
                FLog.Renamed.insert(line.Origin);
            return done();
        }
        case TEdit::Move: {
            if (weapons.size() < 2)
                return false;
            const int from = Pick(weapons);
            const TLine moved = FFile[static_cast<std::size_t>(from)];
            Reshaped(from, false);
            if (moved.Origin >= 0)
                FLog.Placed.insert(moved.Origin);
            FFile.erase(FFile.begin() + from);
            const int to = Uniform(1, End() + 1);
            FFile.insert(FFile.begin() + to, moved);
            return done();
        }
        case TEdit::Swap: {
            for (std::size_t k = 0; k + 1 < weapons.size(); ++k) {
                const int a = weapons[k];
                if (weapons[k + 1] != a + 1 || Uniform(0, 2) == 0)
                    continue;
                Reshaped(a, false);
                Reshaped(a + 1, false);
                for (const int line : {a, a + 1})
                    if (FFile[static_cast<std::size_t>(line)].Origin >= 0)
                        FLog.Placed.insert(FFile[static_cast<std::size_t>(line)].Origin);
                std::swap(FFile[static_cast<std::size_t>(a)],
                          FFile[static_cast<std::size_t>(a) + 1]);
                return done();
            }
            return false;
        }
        case TEdit::OtherList: {
            if (weapons.empty())
                return false;
            const int at = Pick(weapons);
            TLine& line = FFile[static_cast<std::size_t>(at)];
            std::vector<std::string> fields = Fields(line.Text);
            fields[0] = "%";
            line.Text = Joined(fields);
            Reshaped(at, true);
            return done();
        }
        case TEdit::CommentOut: {
            if (entries.empty())
                return false;
            const int at = Pick(entries);
            FFile[static_cast<std::size_t>(at)].Text =
                "# " + FFile[static_cast<std::size_t>(at)].Text;
            Reshaped(at, true);
            return done();
        }
        case TEdit::Uncomment: {
            std::vector<int> commented;
            for (const int line : Where(IsCommentedEntry))
                if (line < End())
                    commented.push_back(line);
            if (commented.empty())
                return false;
            const int at = Pick(commented);
            FFile[static_cast<std::size_t>(at)].Text =
                FFile[static_cast<std::size_t>(at)].Text.substr(2);
            Reshaped(at, true);
            return done();
        }
        case TEdit::Remove: {
            if (entries.empty())
                return false;
            const int at = Pick(entries);
            Reshaped(at, true);
            FFile.erase(FFile.begin() + at);
            return done();
        }
        case TEdit::Add: {
            TMaker maker;
            const std::string name = "ADDED" + std::to_string(++FCount) + FSide;
            std::string text = maker.Weapon(name);
            // Values of its own, not another line's.
            std::vector<std::string> fields = Fields(text);
            for (std::size_t f = 3; f < 25; ++f)
                if (f != 8 && f != 14)
                    fields[f] = Value();
            FFile.insert(FFile.begin() + Uniform(1, End() + 1), {Joined(fields), -1});
            return done();
        }
        case TEdit::RunFirst:
        case TEdit::RunBlank: {
            // Two weapon lines of one name next to each other (a comment may stand between).
            std::vector<int> starts;
            for (std::size_t k = 0; k + 1 < weapons.size(); ++k) {
                const auto name = [&](int Line) {
                    return Fields(FFile[static_cast<std::size_t>(Line)].Text)[1];
                };
                if (name(weapons[k]) == name(weapons[k + 1]))
                    starts.push_back(static_cast<int>(k));
            }
            if (starts.empty())
                return false;
            const std::size_t k = static_cast<std::size_t>(Pick(starts));
            if (Kind == TEdit::RunFirst) {
                Reshaped(weapons[k], true);
                FFile.erase(FFile.begin() + weapons[k]);
            } else {
                FFile.insert(FFile.begin() + weapons[k + 1], {"", -1});
            }
            return done();
        }
        case TEdit::EndMoved: {
            const int end = End();
            if (end == static_cast<int>(FFile.size()))
                return false;
            const int to = std::clamp(end + *rc::gen::element(-3, -2, -1, 1, 2), 1,
                                      static_cast<int>(FFile.size()) - 1);
            if (to == end)
                return false;
            const TLine marker = FFile[static_cast<std::size_t>(end)];
            FFile.erase(FFile.begin() + end);
            FFile.insert(FFile.begin() + to, marker);
            return done();
        }
        case TEdit::EndDoubled:
            FFile.insert(FFile.begin() + Uniform(1, End() + 1), {"ENDWEAPONDATA", -1});
            return done();
        case TEdit::Comment:
        case TEdit::AfterEnd: {
            const bool after = Kind == TEdit::AfterEnd;
            const int end = End();
            std::vector<int> lines;
            for (std::size_t i = 0; i < FFile.size(); ++i) {
                const bool isAfter = static_cast<int>(i) > end;
                if (after ? isAfter : (!isAfter && IsComment(FFile[i].Text)))
                    lines.push_back(static_cast<int>(i));
            }
            // A blank line of a width of its own (each side its own widths).
            ++FCount;
            const std::string text =
                after && Uniform(0, 3) == 0
                    ? std::string(static_cast<std::size_t>(2 * FCount + (FSide == "m")) + 4, ' ')
                    : (after ? "" : "# ") + std::string("line ") + std::to_string(FCount) + FSide;
            switch (lines.empty() ? 0 : Uniform(0, 3)) {
            case 0: {
                const int at = after ? Uniform(end + 1, static_cast<int>(FFile.size()) + 1)
                                     : Uniform(0, end + 1);
                FFile.insert(FFile.begin() + at, {text, -1});
                break;
            }
            case 1:
                FFile.erase(FFile.begin() + Pick(lines));
                break;
            default:
                FFile[static_cast<std::size_t>(Pick(lines))] = {text, -1};
                break;
            }
            return done();
        }
        }
        return false;
    }

    TFile& FFile;
    TLog& FLog;
    std::string FSide;
    int FCount = 0;
};

inline const std::vector<TEdit>& AllEdits() {
    static const std::vector<TEdit> all{
        TEdit::Field,      TEdit::Field,   TEdit::Field,     TEdit::FireType,   TEdit::Rename,
        TEdit::Move,       TEdit::Swap,    TEdit::OtherList, TEdit::CommentOut, TEdit::Uncomment,
        TEdit::Remove,     TEdit::Add,     TEdit::RunFirst,  TEdit::RunBlank,   TEdit::EndMoved,
        TEdit::EndDoubled, TEdit::Comment, TEdit::AfterEnd};
    return all;
}

// A version made from File by Count edits of the kinds in Kinds; Side tells the values it
// writes from the other side's.
inline TFile Edit(TFile File, TLog& Log, const std::string& Side, int Count,
                  const std::vector<TEdit>& Kinds) {
    TEditor editor(File, Log, Side);
    for (int e = 0; e < Count; ++e)
        editor.Make(Kinds);
    return File;
}

} // namespace edited
