// The merge's laws over generated files and the edits users make (EditedVersions.h), each
// checked byte for byte against what the test says itself: a side that changed nothing takes
// the other's lines; sides swapped give the same lines or the same conflicts; changes to
// different fields all end up in the result; each field conflict names the three files'
// values; comments, blank lines and the lines after the end marker merge as GNU diff3 -m
// merges them.
#include "EntryMerge.h"

#include "../EditedVersions.h"
#include "../PropertyShares.h"

#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

namespace {
using namespace edited;
using TTexts = std::vector<std::string>;

struct TMerged {
    std::vector<std::string_view> Base, Mine, Theirs;
    TMergeResult Result;
};

// The views the result looks into are the texts' own: they must outlive it.
TMerged Merge(const TTexts& Base, const TTexts& Mine, const TTexts& Theirs) {
    TMerged merged{
        {Base.begin(), Base.end()}, {Mine.begin(), Mine.end()}, {Theirs.begin(), Theirs.end()}, {}};
    merged.Result = MergeLineViews(merged.Base, merged.Mine, merged.Theirs);
    return merged;
}

std::vector<TMergeConflict> ConflictsOf(const TMergeResult& Result) {
    std::vector<TMergeConflict> conflicts;
    for (const TMergeChunk& chunk : Result.Chunks())
        conflicts.insert(conflicts.end(), chunk.Conflicts.begin(), chunk.Conflicts.end());
    return conflicts;
}

std::string Shown(const TTexts& Lines) {
    std::string text;
    for (const std::string& line : Lines)
        text += "  " + line + "\n";
    return text;
}

// The kinds of edit a version's log shows, named with its side.
std::set<std::string> KindsOf(const TLog& Log, const char* Side) {
    std::set<std::string> kinds;
    for (const TEdit edit : Log.Made)
        kinds.insert(std::string(Side) + " " + EditName(edit));
    return kinds;
}

// The line numbers of each origin in a version.
std::map<int, int> LinesOf(const TFile& File) {
    std::map<int, int> lines;
    for (std::size_t i = 0; i < File.size(); ++i)
        if (File[i].Origin >= 0)
            lines[File[i].Origin] = static_cast<int>(i);
    return lines;
}
} // namespace

// A side that made no change takes the other side's lines, byte for byte, and so do two
// sides that made the same changes.
RC_GTEST_PROP(MergeLaws, ASideThatChangedNothingTakesTheOther, ()) {
    const TFile base = *FirstVersion();
    TLog log;
    const TFile edited = Edit(base, log, "b", Uniform(1, 7), AllEdits());
    static shares::TShares shares("MergeLaws.ASideThatChangedNothingTakesTheOther");
    shares.Count(KindsOf(log, "edited:"));
    const TTexts a = TextsOf(base);
    const TTexts b = TextsOf(edited);
    for (const auto& [mine, theirs] : {std::pair(&a, &b), std::pair(&b, &a), std::pair(&b, &b)}) {
        const TMerged merged = Merge(a, *mine, *theirs);
        RC_ASSERT(merged.Result.Clean());
        RC_ASSERT(merged.Result.Lines(TMergeSide::Mine) == b);
    }
}

// MINE and THEIRS swapped: the same lines when the merge is clean, the same conflicts with
// their sides swapped when not.
RC_GTEST_PROP(MergeLaws, SwappedSidesGiveTheSameMerge, ()) {
    const TFile base = *FirstVersion();
    TLog mineLog, theirsLog;
    const TFile mine = Edit(base, mineLog, "m", Uniform(1, 6), AllEdits());
    const TFile theirs = Edit(base, theirsLog, "t", Uniform(1, 6), AllEdits());
    const TTexts a = TextsOf(base);
    const TTexts m = TextsOf(mine);
    const TTexts t = TextsOf(theirs);
    const TMerged one = Merge(a, m, t);
    const TMerged other = Merge(a, t, m);
    RC_TAG(one.Result.Clean() ? "clean" : "conflicts");
    std::set<std::string> kinds = KindsOf(mineLog, "mine:");
    for (const TMergeConflict& conflict : ConflictsOf(one.Result))
        kinds.insert(std::string("conflict: ") + MergeConflictKindName(conflict.Kind));
    static shares::TShares shares("MergeLaws.SwappedSidesGiveTheSameMerge");
    shares.Count(kinds);
    RC_LOG() << "base:\n" << Shown(a) << "mine:\n" << Shown(m) << "theirs:\n" << Shown(t);
    for (const TMergeConflict& conflict : ConflictsOf(one.Result))
        RC_LOG() << "conflict " << static_cast<int>(conflict.Kind) << " base " << conflict.BaseLine
                 << ": " << conflict.Base << " / " << conflict.Mine << " / " << conflict.Theirs
                 << "\n";
    for (const TMergeConflict& conflict : ConflictsOf(other.Result))
        RC_LOG() << "swapped " << static_cast<int>(conflict.Kind) << " base " << conflict.BaseLine
                 << ": " << conflict.Base << " / " << conflict.Mine << " / " << conflict.Theirs
                 << "\n";
    RC_ASSERT(one.Result.Lines(TMergeSide::Mine) == other.Result.Lines(TMergeSide::Theirs));
    RC_ASSERT(one.Result.Lines(TMergeSide::Theirs) == other.Result.Lines(TMergeSide::Mine));
    const std::vector<TMergeConflict> left = ConflictsOf(one.Result);
    const std::vector<TMergeConflict> right = ConflictsOf(other.Result);
    RC_ASSERT(left.size() == right.size());
    for (std::size_t c = 0; c < left.size(); ++c) {
        RC_ASSERT(left[c].Kind == right[c].Kind);
        RC_ASSERT(left[c].Field == right[c].Field);
        RC_ASSERT(left[c].Base == right[c].Base);
        RC_ASSERT(left[c].Mine == right[c].Theirs);
        RC_ASSERT(left[c].Theirs == right[c].Mine);
        RC_ASSERT(left[c].BaseLine == right[c].BaseLine);
        RC_ASSERT(left[c].MineLine == right[c].TheirsLine);
        RC_ASSERT(left[c].TheirsLine == right[c].MineLine);
    }
    const auto& chunks = one.Result.Chunks();
    const auto& swapped = other.Result.Chunks();
    RC_ASSERT(chunks.size() == swapped.size());
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        RC_ASSERT(chunks[k].Lines == swapped[k].Lines);
        RC_ASSERT(chunks[k].Mine == swapped[k].Theirs);
        RC_ASSERT(chunks[k].Base == swapped[k].Base);
        RC_ASSERT(chunks[k].Theirs == swapped[k].Mine);
    }
}

// MINE makes every kind of edit; THEIRS changes fields of entries MINE keeps in its list,
// other fields than MINE changes there. Every change of both is in the result: MINE's lines,
// each with THEIRS' fields where THEIRS changed its entry (a line both changed written as an
// edit writes it, one space between fields).
RC_GTEST_PROP(MergeLaws, ChangesOfDifferentFieldsAllMerge, ()) {
    const TFile base = *FirstVersion();
    TLog mineLog;
    const TFile mine = Edit(base, mineLog, "m", Uniform(1, 7), AllEdits());
    const TTexts a = TextsOf(base);
    const TTexts m = TextsOf(mine);
    const std::vector<int> listedInBase = ListedAs(a);
    const std::vector<int> listedInMine = ListedAs(m);
    const std::map<int, int> mineLines = LinesOf(mine);

    TFile theirs = base;
    TLog theirsLog;
    TEditor editor(theirs, theirsLog, "t");
    std::vector<int> open; // lines of entries THEIRS may change
    for (const auto& [origin, line] : mineLines)
        if (listedInBase[static_cast<std::size_t>(origin)] != 0 &&
            !a[static_cast<std::size_t>(origin)].empty() &&
            listedInMine[static_cast<std::size_t>(line)] ==
                listedInBase[static_cast<std::size_t>(origin)] &&
            !mineLog.Lost.count(origin))
            open.push_back(origin);
    const int changes = open.empty() ? 0 : Uniform(1, 5);
    for (int c = 0; c < changes; ++c) {
        const int origin = TEditor::Pick(open);
        std::set<int> allowed;
        for (int number = 3; number <= 26; ++number)
            if (!mineLog.Fields[origin].count(number))
                allowed.insert(number);
        editor.ChangeField(origin, allowed);
    }

    bool both = false;
    TTexts expected;
    for (const TLine& line : mine) {
        if (line.Origin < 0) {
            expected.push_back(line.Text);
            continue;
        }
        const std::string& before = a[static_cast<std::size_t>(line.Origin)];
        const std::string& after = theirs[static_cast<std::size_t>(line.Origin)].Text;
        if (line.Text == before || after == before) {
            expected.push_back(line.Text == before ? after : line.Text);
            continue;
        }
        both = true;
        std::vector<std::string> fields = Fields(line.Text);
        for (const auto& [number, value] : theirsLog.Fields[line.Origin])
            fields[static_cast<std::size_t>(number - 1)] = value;
        expected.push_back(Joined(fields));
    }
    RC_TAG(both ? "a line changed on both sides" : "no line changed on both sides");
    std::set<std::string> kinds = KindsOf(mineLog, "mine:");
    if (changes)
        kinds.insert("theirs: fields");
    if (both)
        kinds.insert("a line changed on both sides");
    static shares::TShares shares("MergeLaws.ChangesOfDifferentFieldsAllMerge");
    shares.Count(kinds);
    const TTexts t = TextsOf(theirs);
    RC_LOG() << "mine:\n" << Shown(m) << "theirs:\n" << Shown(t);
    for (const bool swapped : {false, true}) {
        const TMerged merged = swapped ? Merge(a, t, m) : Merge(a, m, t);
        for (const TMergeConflict& conflict : ConflictsOf(merged.Result))
            RC_LOG() << "conflict " << static_cast<int>(conflict.Kind) << " at "
                     << conflict.BaseLine << "\n";
        RC_ASSERT(merged.Result.Clean());
        RC_ASSERT(merged.Result.Lines(TMergeSide::Mine) == expected);
    }
}

// Both sides change fields, some the same fields (to other values, or the same value),
// and add comments and entries: every field changed to two values is one conflict, naming
// the three files' values at its lines; nothing else conflicts.
RC_GTEST_PROP(MergeLaws, EachFieldConflictHasTheThreeFilesValues, ()) {
    const TFile base = *FirstVersion();
    const TTexts a = TextsOf(base);
    const std::vector<int> listed = ListedAs(a);
    const std::vector<int> entries = FieldEditableEntries(a);
    RC_PRE(!entries.empty());
    TFile mine = base;
    TFile theirs = base;
    TLog mineLog, theirsLog;
    TEditor mineEditor(mine, mineLog, "m");
    TEditor theirsEditor(theirs, theirsLog, "t");
    // Fields changed on both sides first, then each side's own, then lines added.
    const int shared = Uniform(0, 3);
    for (int s = 0; s < shared; ++s) {
        const int origin = TEditor::Pick(entries);
        const std::map<int, std::string> before = mineLog.Fields[origin];
        RC_ASSERT(mineEditor.ChangeField(origin));
        // The field it changed: the one whose value is new.
        int number = 0;
        for (const auto& [field, value] : mineLog.Fields[origin])
            if (!before.count(field) || before.at(field) != value)
                number = field;
        if (Uniform(0, 4) == 0) {
            // The same change on both sides.
            std::vector<std::string> fields = Fields(theirs[static_cast<std::size_t>(origin)].Text);
            fields[static_cast<std::size_t>(number - 1)] = mineLog.Fields[origin][number];
            theirs[static_cast<std::size_t>(origin)].Text = Joined(fields);
            theirsLog.Fields[origin][number] = mineLog.Fields[origin][number];
        } else {
            theirsEditor.ChangeField(origin, {number});
        }
    }
    for (int e = Uniform(0, 3); e > 0; --e)
        mineEditor.ChangeField(TEditor::Pick(entries));
    for (int e = Uniform(0, 3); e > 0; --e)
        theirsEditor.ChangeField(TEditor::Pick(entries));
    // Added lines go in after the fields, so that the lines above keep their numbers.
    const std::vector<TEdit> adds{TEdit::Comment, TEdit::Add, TEdit::AfterEnd};
    for (int e = Uniform(0, 3); e > 0; --e)
        mineEditor.Make(adds);
    std::set<std::pair<int, int>> twoWays;
    for (const auto& [origin, fields] : mineLog.Fields)
        for (const auto& [number, value] : fields)
            if (theirsLog.Fields[origin].count(number) && theirsLog.Fields[origin][number] != value)
                twoWays.insert({origin, number});
    RC_TAG(twoWays.empty() ? "no field conflict" : "field conflicts");
    static shares::TShares shares("MergeLaws.EachFieldConflictHasTheThreeFilesValues");
    shares.Count(twoWays.empty() ? std::set<std::string>{}
                                 : std::set<std::string>{"a field conflict"});

    const TTexts m = TextsOf(mine);
    const TTexts t = TextsOf(theirs);
    const TMerged merged = Merge(a, m, t);
    std::set<std::pair<int, int>> told;
    for (const TMergeConflict& conflict : ConflictsOf(merged.Result)) {
        RC_ASSERT(conflict.Kind == TMergeConflictKind::Field);
        RC_ASSERT(conflict.Field.has_value());
        RC_ASSERT(conflict.BaseLine >= 0 && conflict.BaseLine < static_cast<int>(a.size()));
        const bool gun = listed[static_cast<std::size_t>(conflict.BaseLine)] == 2;
        const int number = FieldNumber(gun, FieldRefName(*conflict.Field));
        RC_ASSERT(number > 0);
        const auto value = [number](const TTexts& Lines, int Line) {
            return Fields(
                Lines[static_cast<std::size_t>(Line)])[static_cast<std::size_t>(number - 1)];
        };
        RC_ASSERT(conflict.Base == value(a, conflict.BaseLine));
        RC_ASSERT(conflict.Mine == value(m, conflict.MineLine));
        RC_ASSERT(conflict.Theirs == value(t, conflict.TheirsLine));
        RC_ASSERT(LinesOf(mine).at(conflict.BaseLine) == conflict.MineLine);
        RC_ASSERT(LinesOf(theirs).at(conflict.BaseLine) == conflict.TheirsLine);
        told.insert({conflict.BaseLine, number});
    }
    RC_ASSERT(told == twoWays);
}

namespace {
std::atomic<int> gRun{0};

// GNU diff3 -m -E over the three versions, its conflicts bracketed as "<<<<<<< m",
// "=======" and ">>>>>>> y"; the lines as one list.
TTexts Diff3(const TTexts& Base, const TTexts& Mine, const TTexts& Theirs) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() /
        ("kv-diff3-" + std::to_string(std::random_device{}()) + "-" + std::to_string(gRun++));
    fs::create_directories(dir);
    const auto write = [&dir](const char* Name, const TTexts& Lines) {
        std::ofstream out(dir / Name, std::ios::binary);
        for (const std::string& line : Lines)
            out << line << '\n';
        return (dir / Name).string();
    };
    const std::string command = "diff3 -m -E -L m -L o -L y " + write("m", Mine) + " " +
                                write("o", Base) + " " + write("y", Theirs);
    TTexts lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::string line;
        for (int c; (c = std::fgetc(pipe)) != EOF;) {
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        const int status = pclose(pipe);
        // 0 clean, 1 conflicts; anything else is diff3 failing.
        if (status != 0 && WEXITSTATUS(status) != 1)
            lines = {"diff3 failed"};
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return lines;
}

TTexts Bracketed(const TMergeResult& Result) {
    TTexts lines;
    for (const TMergeChunk& chunk : Result.Chunks()) {
        if (!chunk.IsConflict()) {
            lines.insert(lines.end(), chunk.Lines.begin(), chunk.Lines.end());
            continue;
        }
        lines.push_back("<<<<<<< m");
        lines.insert(lines.end(), chunk.Mine.begin(), chunk.Mine.end());
        lines.push_back("=======");
        lines.insert(lines.end(), chunk.Theirs.begin(), chunk.Theirs.end());
        lines.push_back(">>>>>>> y");
    }
    return lines;
}
} // namespace

// Comments, blank lines and the lines after the end marker changed on both sides, the
// entries left as they are: the merge brackets what GNU diff3 -m -E brackets, and takes the
// rest as it takes it.
RC_GTEST_PROP(MergeLaws, OtherLinesMergeAsDiff3MergesThem, ()) {
    const TFile base = *FirstVersion();
    const std::vector<TEdit> kinds{TEdit::Comment, TEdit::AfterEnd};
    TLog mineLog, theirsLog;
    const TTexts a = TextsOf(base);
    const TTexts m = TextsOf(Edit(base, mineLog, "m", Uniform(1, 6), kinds));
    const TTexts t = TextsOf(Edit(base, theirsLog, "t", Uniform(1, 6), kinds));
    const TMerged merged = Merge(a, m, t);
    RC_TAG(merged.Result.Clean() ? "clean" : "conflicts");
    std::set<std::string> seen = KindsOf(mineLog, "mine:");
    if (!merged.Result.Clean())
        seen.insert("conflict");
    static shares::TShares shares("MergeLaws.OtherLinesMergeAsDiff3MergesThem");
    shares.Count(seen);
    RC_LOG() << "base:\n"
             << Shown(a) << "mine:\n"
             << Shown(m) << "theirs:\n"
             << Shown(t) << "merged:\n"
             << Shown(Bracketed(merged.Result)) << "diff3:\n"
             << Shown(Diff3(a, m, t));
    RC_ASSERT(Bracketed(merged.Result) == Diff3(a, m, t));
}
