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

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <atomic>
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

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The fields of a line: runs of non-blanks, after an empty field 1 when it starts blank.
TLines Fields(const std::string& Line) {
    TLines fields;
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

// ---- Generated files. ----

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
            const std::size_t at = *gen::inRange<std::size_t>(0, lines.size() + 1);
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

// The edits of a mod or of the game's next version: any line's field replaced by another
// value, lines added (new, or copies of others), removed, respaced.
rc::Gen<TLines> Edited(const TLines& Original) {
    using namespace rc;
    return gen::exec([Original] {
        TLines Lines = Original;
        const int edits = *gen::inRange(1, 6);
        for (int e = 0; e < edits; ++e) {
            const std::size_t count = Lines.size();
            const std::size_t at = count ? *gen::inRange<std::size_t>(0, count) : 0;
            const auto where = Lines.begin() + static_cast<std::ptrdiff_t>(at);
            switch (count ? *gen::inRange(0, 6) : 1) {
            case 0: {
                TLines fields = Fields(Lines[at]);
                const std::size_t field = *gen::inRange<std::size_t>(2, 30);
                if (fields.size() <= field)
                    fields.resize(field + 1, "0");
                fields[field] = *gen::element<std::string>("1.5", "7", "0", "PRO", "x9");
                std::string line;
                for (std::size_t i = 0; i < fields.size(); ++i)
                    line += (i ? " " : "") + fields[i];
                Lines[at] = line;
                break;
            }
            case 1:
                Lines.insert(where, *AnyLine());
                break;
            case 2:
                Lines.insert(where, Lines[*gen::inRange<std::size_t>(0, count)]);
                break;
            case 3:
                Lines.erase(where);
                break;
            case 4:
                Lines[at] += *gen::element<std::string>("  ", " x", "\t");
                break;
            default:
                Lines[at] = *AnyLine();
                break;
            }
        }
        return Lines;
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

// The line listed as Key, -1 when none is.
int LineOf(const LineList& Lines, const TEntryKey& Key) {
    const auto keys = EntryKeysOf(Lines);
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] && *keys[i] == Key)
            return static_cast<int>(i);
    return -1;
}

bool Made(const LineList& Lines, const TEntryChange& Change) {
    const int line = LineOf(Lines, Change.Entry);
    if (line < 0)
        return false;
    const std::string& text = Lines.Get(line);
    if (Change.WholeLine)
        return text == Change.NewText;
    const TRecordLayout& layout = EntryLayout(Change.Entry.List, text);
    for (const TFieldChange& field : Change.Fields)
        if (ReadField(text, layout, field.Field).value_or("") != field.New)
            return false;
    return true;
}
} // namespace

RC_GTEST_PROP(PatchProperties, PatchOfTheDiffSavesWhatSavingTheNewFileSaves, ()) {
    const TLines a = *FileLines();
    const TLines b = *Edited(a);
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

// C is A with other entries changed: fields of entries the patch neither changes nor
// removes. Every change of the patch is then made or told as a conflict naming its entry
// and fields; with no conflict, the result is B with C's own changes in it.
RC_GTEST_PROP(PatchProperties, AThirdVersionGetsEveryChangeOrAConflict, ()) {
    const TLines a = *FileLines();
    const TLines b = *Edited(a);
    const TEntryDiff patch = PatchFromJson(PatchToJson(DiffLineLists(ListOf(a), ListOf(b))));

    std::vector<bool> touched(a.size(), false);
    for (const TEntryChange& change : patch.Changed)
        touched[static_cast<std::size_t>(change.OldLine)] = true;
    for (const TLineHunk& hunk : patch.Hunks)
        for (const TDiffLine& line : hunk.Removed)
            touched[static_cast<std::size_t>(line.Line)] = true;
    const auto aKeys = EntryKeysOf(ListOf(a));
    TLines c = a;
    std::vector<std::pair<TEntryKey, std::string>> ours; // C's own changes
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (touched[i] || !aKeys[i] ||
            !*rc::gen::weightedOneOf<bool>({{1, rc::gen::just(true)}, {2, rc::gen::just(false)}}))
            continue;
        // A value in field 4 or later of an entry with a name: it keeps its name and its
        // place in the lists.
        TLines fields = Fields(a[i]);
        if (fields.size() < 3 || fields[1].empty())
            continue;
        const std::size_t field = *rc::gen::inRange<std::size_t>(3, 12);
        if (fields.size() <= field)
            fields.resize(field + 1, "0");
        fields[field] = *rc::gen::element<std::string>("9.75", "ours", "\xE9");
        std::string line;
        for (std::size_t f = 0; f < fields.size(); ++f)
            line += (f ? " " : "") + fields[f];
        if (line == a[i])
            continue;
        c[i] = line;
        ours.emplace_back(*aKeys[i], line);
    }

    LineList result = ListOf(c);
    const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(result, patch, true);
    RC_TAG(conflicts.empty() ? "no conflict" : "conflicts");
    for (const TEntryChange& change : patch.Changed) {
        if (Made(result, change))
            continue;
        bool told = false;
        for (const TPatchConflict& conflict : conflicts) {
            bool names = conflict.Message.find(change.Entry.Name) != std::string::npos;
            for (const TFieldChange& field : change.Fields)
                names =
                    names && conflict.Message.find(FieldRefName(field.Field)) != std::string::npos;
            told = told || names;
        }
        RC_ASSERT(told);
    }
    // Without --force nothing changes while there are conflicts.
    LineList unforced = ListOf(c);
    RC_ASSERT(ApplyEntryDiff(unforced, patch, false).size() == conflicts.size());
    if (!conflicts.empty()) {
        RC_ASSERT(unforced.Lines() == c);
        return;
    }
    // B with C's changes: each of C's entries holds C's line, and with B's line there again
    // the rest is B.
    LineList expected = ListOf(b);
    for (const auto& [key, line] : ours) {
        const int at = LineOf(result, key);
        const int theirs = LineOf(expected, key);
        RC_ASSERT(at >= 0);
        RC_ASSERT(theirs >= 0);
        RC_ASSERT(result.Get(at) == line);
        result.Put(at, expected.Get(theirs));
    }
    RC_ASSERT(result.Lines() == b);
}
