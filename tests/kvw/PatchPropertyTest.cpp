// Patches over generated weapon files full of the format's traps (repeated lines and names,
// runs, comments, bytes 0x80-0xFF and NUL, skill names as text, flags that look like
// numbers in exponent form, CR, LF and CR LF mixed), checked against what the test itself
// says a file saves as: kvw diff --json and kvw patch carry B onto A byte for byte, a
// second run changes nothing, a third version with other changes gets every change or a
// conflict that names it, and a file differs from itself in nothing.
#include "EntryDiff.h"
#include "FieldEdit.h"
#include "FieldNames.h"
#include "Kvw.h"
#include "PatchJson.h"

#include "KvwTestFiles.h"

#include "../EditedVersions.h"
#include "../PropertyShares.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <atomic>
#include <set>
#include <sstream>

namespace {
using namespace kvwtest;
using TLines = std::vector<std::string>;

// ---- What a file is and saves as, written from the format. ----

// CR, LF and CR LF each end a line; a break at the very end adds no empty line.
TLines SplitLines(std::string_view Text) {
    TLines lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    if (open)
        lines.push_back(line);
    return lines;
}

// A save: every line followed by CR LF.
std::string Saved(const TLines& Lines) {
    std::string bytes;
    for (const std::string& line : Lines)
        bytes += line + "\r\n";
    return bytes;
}

// Lines with the breaks after them. An empty line is only its break: it keeps one even
// last, and after a CR it is not an LF (the two would be one CR LF).
std::string Joined(const TLines& Lines, const std::vector<std::string>& Breaks) {
    std::string text;
    std::string previous;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        std::string end = i < Breaks.size() ? Breaks[i] : "\r\n";
        if (Lines[i].empty() && (end.empty() || (previous == "\r" && end == "\n")))
            end = "\r\n";
        text += Lines[i] + end;
        previous = end;
    }
    return text;
}

using edited::Fields;

// ---- Generated files. ----

// A choice among Count, each as likely at every size (RapidCheck's inRange narrows to the
// low end at small sizes).
std::size_t Choose(std::size_t Count) {
    return *rc::gen::resize(100, rc::gen::inRange<std::size_t>(0, Count));
}

rc::Gen<std::string> FieldValue() {
    return rc::gen::element<std::string>("1", "0.5", "-1", "25.0", "007", "x9", "PRO", "STD", "1E2",
                                         "3E03", "5E2", std::string("n\0l", 3), "\xC0\xFF",
                                         "\x80\x8D", "CUCHILLO\xE9");
}

rc::Gen<std::string> Name() {
    return rc::gen::element<std::string>("SIDEARM", "PISTOL", "CUCHILLO\xE9", "D\x80", "PRO");
}

rc::Gen<std::string> WeaponLine(const std::string& Name) {
    using namespace rc;
    return gen::exec([Name] {
        const std::string type =
            *gen::element<std::string>("MELEE", "PROJECTILE", "INSTANT_HIT", "USE", "AREA_EFFECT");
        // The field count, the flags field and its digits, by layout.
        const int count = type == "MELEE" ? 12 : type == "PROJECTILE" ? 30 : 26;
        const int flags = type == "MELEE" ? 11 : 26;
        const int digits = type == "MELEE" ? 3 : type == "PROJECTILE" ? 5 : 4;
        std::string line = type == "MELEE" && *gen::arbitrary<bool>() ? "\xA3" : "$";
        line += *gen::element<std::string>(" ", "  ", "\t") + Name + " " + type;
        const int last = *gen::weightedOneOf<int>({{4, gen::just(count)},
                                                   {1, gen::inRange(3, count)},
                                                   {1, gen::inRange(count + 1, count + 3)}});
        for (int number = 4; number <= last; ++number) {
            std::string field;
            if (number == flags && digits == 4 && *gen::arbitrary<bool>())
                field = *gen::element<std::string>("3E03", "1E00", "0E10");
            else if (number == flags)
                for (int digit = 0; digit < digits; ++digit)
                    field += *gen::element('0', '1', '3', '7', 'A', 'E', 'f');
            else
                field = *FieldValue();
            line += *gen::element<std::string>(" ", " ", "  ", "\t") + field;
        }
        return line;
    });
}

rc::Gen<std::string> OtherLine() {
    return rc::gen::element<std::string>("# comment \x80\xFF", std::string("  # NUL \0 here", 14),
                                         "#", "", "   ", "x y % z", "lone", "# note");
}

rc::Gen<std::string> AnyLine() {
    using namespace rc;
    return gen::weightedOneOf<std::string>({
        {6, gen::mapcat(Name(), WeaponLine)},
        {2, gen::map(
                Name(),
                [](const std::string& Name) { return "% " + Name + " 0.1 0.2 0.3 0.4 5 6 7 8"; })},
        {3, OtherLine()},
    });
}

// A file's lines: runs of one name, lines repeated right below or further down, the end
// marker (mostly), and lines after it.
rc::Gen<TLines> FileLines() {
    using namespace rc;
    return gen::exec([] {
        TLines lines = *gen::container<TLines>(AnyLine());
        const int repeats = *gen::inRange(0, 4);
        for (int r = 0; r < repeats && !lines.empty(); ++r) {
            const std::size_t from = *gen::inRange<std::size_t>(0, lines.size());
            const std::size_t to = *gen::inRange<std::size_t>(0, lines.size() + 1);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(to), lines[from]);
        }
        if (*gen::weightedOneOf<bool>({{9, gen::just(true)}, {1, gen::just(false)}})) {
            // Mostly near the end, so that most lines are listed.
            const std::size_t at = Choose(3) == 0
                                       ? Choose(lines.size() + 1)
                                       : lines.size() - std::min(lines.size(), Choose(3));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                         *gen::element<std::string>("ENDWEAPONDATA", "EndWeaponData"));
        }
        return lines;
    });
}

// The breaks after each line, CR, LF or CR LF; the last line's may be none.
rc::Gen<std::vector<std::string>> Breaks(std::size_t Count) {
    return rc::gen::exec([Count] {
        std::vector<std::string> breaks;
        for (std::size_t i = 0; i < Count; ++i)
            breaks.push_back(i + 1 == Count && *rc::gen::arbitrary<bool>()
                                 ? std::string()
                                 : *rc::gen::element<std::string>("\r\n", "\n", "\r"));
        return breaks;
    });
}

// Whether a line reads as an entry line: a marker first, no comment sign.
bool LooksLikeEntry(const std::string& Line) {
    const TLines fields = Fields(Line);
    return fields.size() >= 3 && (fields[0] == "$" || fields[0] == "\xA3" || fields[0] == "%") &&
           Line.find('#') == std::string::npos;
}

std::string Join(const TLines& Fields) {
    std::string line;
    for (std::size_t i = 0; i < Fields.size(); ++i)
        line += (i ? " " : "") + Fields[i];
    return line;
}

// The edits of a mod or of the game's next version, as users make them: an entry's field
// replaced by another value, its name or fire type changed, entries moved, swapped,
// commented out and back in, moved to the other list, lines added (new, or copies of
// others), removed, respaced, blank lines put in runs. Each kind it made is in Made.
rc::Gen<std::pair<TLines, std::set<std::string>>> EditedWithKinds(const TLines& Original) {
    using namespace rc;
    return gen::exec([Original] {
        std::set<std::string> made;
        TLines Lines = Original;
        const int edits = 1 + static_cast<int>(Choose(6));
        std::vector<std::size_t> entries;
        for (int e = 0; e < edits; ++e) {
            const std::size_t count = Lines.size();
            entries.clear();
            for (std::size_t i = 0; i < count; ++i)
                if (LooksLikeEntry(Lines[i]))
                    entries.push_back(i);
            const std::size_t at = count ? Choose(count) : 0;
            const std::size_t entry = entries.empty() ? at : entries[Choose(entries.size())];
            const auto where = Lines.begin() + static_cast<std::ptrdiff_t>(at);
            static const char* const kinds[] = {
                "field",       "field",        "field",     "added line",
                "copied line", "removed line", "respaced",  "replaced line",
                "rename",      "move",         "swap",      "comment out",
                "uncomment",   "blank line",   "fire type", "other list"};
            const std::size_t kind = count ? Choose(std::size(kinds)) : 3;
            made.insert(kinds[kind]);
            TLines fields = count ? Fields(Lines[entry]) : TLines();
            switch (kind) {
            case 0:
            case 1:
            case 2: {
                const std::size_t field = 2 + Choose(28);
                if (fields.size() <= field)
                    fields.resize(field + 1, "0");
                fields[field] = *gen::element<std::string>("1.5", "7", "0", "PRO", "x9");
                Lines[entry] = Join(fields);
                break;
            }
            case 3:
                Lines.insert(where, *AnyLine());
                break;
            case 4:
                Lines.insert(where, Lines[Choose(count)]);
                break;
            case 5:
                Lines.erase(where);
                break;
            case 6:
                Lines[at] += *gen::element<std::string>("  ", " x", "\t");
                break;
            case 7:
                Lines[at] = *AnyLine();
                break;
            case 8:
                if (fields.size() > 1)
                    fields[1] = *Name() + std::to_string(Choose(3));
                Lines[entry] = Join(fields);
                break;
            case 9: {
                const std::string moved = Lines[entry];
                Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(entry));
                Lines.insert(Lines.begin() + static_cast<std::ptrdiff_t>(Choose(Lines.size() + 1)),
                             moved);
                break;
            }
            case 10:
                if (at + 1 < count)
                    std::swap(Lines[at], Lines[at + 1]);
                break;
            case 11:
                Lines[entry] = *gen::element<std::string>("#", "# ") + Lines[entry];
                break;
            case 12: {
                std::vector<std::size_t> comments;
                for (std::size_t i = 0; i < count; ++i)
                    if (Lines[i].rfind('#', 0) == 0)
                        comments.push_back(i);
                if (!comments.empty()) {
                    std::string& line = Lines[comments[Choose(comments.size())]];
                    line.erase(0, line.find_first_not_of("# "));
                }
                break;
            }
            case 13:
                // Between two lines of one name it ends their run.
                Lines.insert(
                    Lines.begin() + static_cast<std::ptrdiff_t>(std::min(entry + 1, count)), "");
                break;
            case 14:
                if (fields.size() > 2 && fields[0] != "%")
                    fields[2] = *gen::element<std::string>("MELEE", "PROJECTILE", "INSTANT_HIT",
                                                           "USE", "CAMERA");
                Lines[entry] = Join(fields);
                break;
            default:
                if (!fields.empty())
                    fields[0] = fields[0] == "%" ? "$" : "%";
                Lines[entry] = Join(fields);
                break;
            }
        }
        return std::pair(Lines, made);
    });
}

// ---- kvw, run in-process over files in a folder of its own. ----

struct TRunResult {
    int Exit = -1;
    std::string Out, Err;
};

TRunResult Kvw(std::vector<std::string> Arguments) {
    Arguments.insert(Arguments.begin(), "kvw");
    std::vector<char*> argv;
    for (std::string& word : Arguments)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::ostringstream out, err;
    const int exit = RunKvw(static_cast<int>(Arguments.size()), argv.data(), out, err);
    return {exit, out.str(), err.str()};
}

// What kvw says of a file it reads that lists no entry: a file without a line
// ENDWEAPONDATA, in any letter case.
std::string NoEntriesNote(const fs::path& Path, const std::string& Text) {
    for (std::string line : SplitLines(Text)) {
        std::transform(line.begin(), line.end(), line.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
        if (line == "ENDWEAPONDATA")
            return "";
    }
    return "kvw: " + Path.string() + ": no line ENDWEAPONDATA: the file lists no entries\n";
}

std::atomic<int> gRun{0};

// A folder for one case, in memory where there is one: each case saves several times.
class TCaseDir {
public:
    TCaseDir()
        : FPath((fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                ("kv-patch-" + std::to_string(std::random_device{}()) + "-" +
                 std::to_string(gRun++))) {
        fs::create_directories(FPath);
    }
    ~TCaseDir() {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    std::string operator/(const std::string& Name) const { return kvtest::Utf8(FPath / Name); }

private:
    fs::path FPath;
};

LineList ListOf(const TLines& Lines) {
    LineList list;
    for (const std::string& line : Lines)
        list.Insert(list.Count(), line);
    return list;
}

} // namespace

RC_GTEST_PROP(PatchProperties, PatchOfTheDiffSavesWhatSavingTheNewFileSaves, ()) {
    const TLines a = *FileLines();
    const auto [b, kinds] = *EditedWithKinds(a);
    std::set<std::string> made = kinds;
    // How often the pair changes an entry, and each kind of edit.
    const TEntryDiff changes = DiffLineLists(ListOf(a), ListOf(b));
    bool entries = !changes.Changed.empty();
    for (const TLineHunk& hunk : changes.Hunks)
        for (const auto* lines : {&hunk.Removed, &hunk.Added})
            for (const TDiffLine& line : *lines)
                entries = entries || line.Entry.has_value();
    RC_TAG(entries ? "changes an entry" : "changes no entry");
    if (entries)
        made.insert("an entry changed, added or removed");
    static shares::TShares shares("PatchProperties.PatchOfTheDiffSavesWhatSavingTheNewFileSaves");
    shares.Count(made);
    const std::string aText = Joined(a, *Breaks(a.size()));
    const std::string bText = Joined(b, *Breaks(b.size()));
    const TCaseDir dir;
    WriteBytes(dir / "a.dat", aText);
    WriteBytes(dir / "b.dat", bText);

    const TRunResult diff = Kvw({"diff", "--json", dir / "a.dat", dir / "b.dat", "-o", dir / "p"});
    RC_ASSERT(diff.Err ==
              NoEntriesNote(dir / "a.dat", aText) + NoEntriesNote(dir / "b.dat", bText));
    RC_ASSERT(diff.Exit == (SplitLines(aText) == SplitLines(bText) ? 0 : 1));

    const TRunResult patch =
        Kvw({"patch", "--quiet", dir / "a.dat", dir / "p", "-o", dir / "out.dat"});
    RC_ASSERT(patch.Err == NoEntriesNote(dir / "a.dat", aText));
    RC_ASSERT(patch.Exit == 0);
    RC_ASSERT(ReadBytes(dir / "out.dat") == Saved(SplitLines(bText)));

    // Carried again over its own result, in place: nothing to do, the file left alone.
    const TRunResult again = Kvw({"patch", dir / "out.dat", dir / "p"});
    RC_ASSERT(again.Err == NoEntriesNote(dir / "out.dat", bText) + "kvw: patch: nothing changed\n");
    RC_ASSERT(again.Exit == 0);
    RC_ASSERT(ReadBytes(dir / "out.dat") == Saved(SplitLines(bText)));
}

RC_GTEST_PROP(PatchProperties, AFileDiffersFromItselfInNothing, ()) {
    const TLines a = *FileLines();
    const TCaseDir dir;
    // The same lines with other line breaks: the breaks are no difference.
    WriteBytes(dir / "a.dat", Joined(a, *Breaks(a.size())));
    WriteBytes(dir / "a2.dat", Joined(a, *Breaks(a.size())));
    RC_ASSERT(DiffLineLists(ListOf(a), ListOf(a)).Empty());
    const TRunResult diff = Kvw({"diff", dir / "a.dat", dir / "a2.dat"});
    RC_ASSERT(diff.Exit == 0);
    RC_ASSERT(diff.Out == "");
    RC_ASSERT(diff.Err == NoEntriesNote(dir / "a.dat", Joined(a, {})) +
                              NoEntriesNote(dir / "a2.dat", Joined(a, {})));
}

// The patch of the game's next version B (every kind of edit users make) carried onto C,
// the mod's version of A: C changes fields of entries, some of them fields the patch changes
// too (to other values). Where C changed an entry the patch changes the same field of, or
// removes, there is a conflict and nothing is written; where C only changed entries the
// patch leaves in their place, or other fields of them, it carries over with no conflict.
// Carried over, the result is B with C's fields, a line both changed written as an edit
// writes it.
RC_GTEST_PROP(PatchProperties, AThirdVersionGetsEveryChangeOrAConflict, ()) {
    using namespace edited;
    const TFile base = *FirstVersion();
    TLog nextLog;
    const TFile next = Edit(base, nextLog, "b", 1 + static_cast<int>(Choose(6)), AllEdits());
    const std::vector<std::string> a = TextsOf(base);
    const std::vector<std::string> b = TextsOf(next);
    const std::vector<int> listedInA = ListedAs(a);
    const std::vector<int> listedInB = ListedAs(b);
    std::map<int, int> inB; // origin -> line of B
    for (std::size_t i = 0; i < next.size(); ++i)
        if (next[i].Origin >= 0)
            inB[next[i].Origin] = static_cast<int>(i);

    TFile third = base;
    TLog thirdLog;
    TEditor editor(third, thirdLog, "c");
    const std::vector<int> entries = edited::FieldEditableEntries(a);
    RC_PRE(!entries.empty());
    const int changes = 1 + static_cast<int>(Choose(4));
    for (int c = 0; c < changes; ++c) {
        const int origin = TEditor::Pick(entries);
        // Now and then a field the patch changes.
        std::set<int> allowed;
        if (nextLog.Fields.count(origin) && Choose(2) == 0)
            for (const auto& [number, value] : nextLog.Fields.at(origin))
                allowed.insert(number);
        editor.ChangeField(origin, allowed);
    }
    const std::vector<std::string> c = TextsOf(third);

    // A line of a run, or of a name listed more than once, that C changed is not found by
    // its bytes: it may be any of them, a conflict too.
    const auto nameOf = [&](std::size_t At) {
        const std::vector<std::string> fields = edited::Fields(a[At]);
        return std::pair(listedInA[At], fields.size() > 1 ? fields[1] : std::string());
    };
    std::map<std::pair<int, std::string>, int> named;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (listedInA[i] != 0)
            ++named[nameOf(i)];
    const auto alone = [&](int Origin) {
        return named[nameOf(static_cast<std::size_t>(Origin))] == 1;
    };
    // What must conflict and what must not.
    bool mustConflict = false;
    bool mustCarry = true;
    for (const auto& [origin, fields] : thirdLog.Fields) {
        if (!alone(origin))
            mustCarry = false;
        const bool kept =
            inB.count(origin) && listedInB[static_cast<std::size_t>(inB.at(origin))] ==
                                     listedInA[static_cast<std::size_t>(origin)];
        // An entry moved past another may as well be the other one moved past it: in place
        // only where B keeps its order with every other entry both have.
        bool inPlace = kept;
        for (const auto& [other, line] : inB)
            if (other != origin && listedInA[static_cast<std::size_t>(other)] != 0 && inPlace &&
                (other < origin) != (line < inB.at(origin)))
                inPlace = false;
        // No longer an entry of its list in B (removed, commented out, moved to the other
        // list or below the end marker): the patch's step needs the line as it was.
        if (!kept)
            mustConflict = true;
        if (!inPlace)
            mustCarry = false;
        for (const auto& [number, value] : fields)
            if (nextLog.Fields.count(origin) && nextLog.Fields.at(origin).count(number)) {
                mustCarry = false;
                if (inPlace && nextLog.Fields.at(origin).at(number) != value)
                    mustConflict = true;
            }
    }
    std::vector<std::string> expected;
    for (const TLine& line : next) {
        if (line.Origin < 0 || !thirdLog.Fields.count(line.Origin)) {
            expected.push_back(line.Text);
            continue;
        }
        const std::string& before = a[static_cast<std::size_t>(line.Origin)];
        const std::string& mine = c[static_cast<std::size_t>(line.Origin)];
        if (line.Text == before || mine == before) {
            expected.push_back(line.Text == before ? mine : line.Text);
            continue;
        }
        std::vector<std::string> fields = edited::Fields(line.Text);
        for (const auto& [number, value] : thirdLog.Fields.at(line.Origin))
            fields[static_cast<std::size_t>(number - 1)] = value;
        expected.push_back(edited::Joined(fields));
    }

    const TCaseDir dir;
    WriteBytes(dir / "a.dat", Saved(a));
    WriteBytes(dir / "b.dat", Saved(b));
    WriteBytes(dir / "c.dat", Saved(c));
    RC_ASSERT(Kvw({"diff", "--json", dir / "a.dat", dir / "b.dat", "-o", dir / "p"}).Exit ==
              (a == b ? 0 : 1));
    const TRunResult patch = Kvw({"patch", dir / "c.dat", dir / "p", "-o", dir / "out.dat"});
    RC_LOG() << "A:\n" << Saved(a) << "B:\n" << Saved(b) << "C:\n" << Saved(c) << patch.Err;
    std::set<std::string> seen;
    for (const TEdit edit : nextLog.Made)
        seen.insert(std::string("patch: ") + EditName(edit));
    seen.insert(patch.Exit == 1 ? "conflict" : "carried over");
    if (mustConflict)
        seen.insert("must conflict");
    if (mustCarry)
        seen.insert("must carry over");
    // Each kind of conflict the patch can tell, by its words.
    static const std::vector<std::pair<std::string, std::string>> kConflictWords = {
        {"the lines around it are not here", "conflict: the lines around a step are gone"},
        {"it fits at lines", "conflict: a step fits at several places"},
        {"it cannot be told whether it is made", "conflict: a step may be made already"},
        {"is here already", "conflict: an added entry is here already"},
        {"several of them are its old line", "conflict: a moved run member, several old lines"},
        {"each its old line or its new one", "conflict: run members each old or new"},
        {" here is its old line", "conflict: no run member is its old line"},
        {"both changes and removes", "conflict: a line changed and removed"},
        {"the patch changes", "conflict: a field"},
    };
    for (const auto& [words, kind] : kConflictWords)
        if (patch.Err.find(words) != std::string::npos)
            seen.insert(kind);
    static const std::vector<std::string> kConflictKinds = [] {
        std::vector<std::string> kinds;
        for (const auto& [words, kind] : kConflictWords)
            kinds.push_back(kind);
        return kinds;
    }();
    static shares::TShares shares("PatchProperties.AThirdVersionGetsEveryChangeOrAConflict",
                                  kConflictKinds);
    shares.Count(seen);
    RC_TAG(patch.Exit == 1 ? "conflict" : "carried over");
    if (patch.Exit == 1) {
        RC_ASSERT(!mustCarry);
        // Nothing written.
        RC_ASSERT(!fs::exists(fs::path(dir / "out.dat")));
        return;
    }
    RC_ASSERT(patch.Exit == 0);
    RC_ASSERT(!mustConflict);
    RC_ASSERT(ReadBytes(dir / "out.dat") == Saved(expected));
}
