// Bytes as three versions of a weapon file (A, B, C) and a patch file from someone else, split
// at "\xFF\xFE". The patch law is the oracle: the patch kvw diff makes from A to B, read back
// from its JSON, carries A to B with no conflict and then changes nothing; carried onto C it
// makes every change or reports a conflict and leaves C alone; the patch bytes, read as a
// patch, are either refused or carried onto C the same way. Merges of A and B where one side
// changed nothing give the other side's lines.
#include "FuzzCheck.h"

#include "EntryDiff.h"
#include "EntryMerge.h"
#include "PatchJson.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr std::string_view kSeparator = "\xFF\xFE";

std::vector<std::string_view> Parts(std::string_view Bytes) {
    std::vector<std::string_view> parts;
    while (parts.size() < 3) {
        const std::size_t at = Bytes.find(kSeparator);
        if (at == std::string_view::npos)
            break;
        parts.push_back(Bytes.substr(0, at));
        Bytes.remove_prefix(at + kSeparator.size());
    }
    parts.push_back(Bytes);
    while (parts.size() < 4)
        parts.emplace_back();
    return parts;
}

LineList LinesOf(std::string_view Text) {
    LineList lines;
    lines.SetText(Text);
    return lines;
}

// Carried onto Lines, Patch makes every change or conflicts and changes nothing (forced, it
// makes what does not conflict); a patch whose values the rules refuse changes nothing.
void RequireAllOrNothing(const LineList& Lines, const TEntryDiff& Patch) {
    LineList carried = Lines;
    try {
        const std::vector<TPatchConflict> conflicts = ApplyEntryDiff(carried, Patch, false);
        Require(conflicts.empty() || carried.Lines() == Lines.Lines(),
                "a patch with conflicts changed the lines");
        const TCarriedDiff step = CarryEntryDiff(Lines, Patch);
        Require(step.Conflicts.size() == conflicts.size(), "the carried step lost a conflict");
        TEditSession session;
        session.Open(Lines.Text(), "c.dat");
        session.Commit(step.Step);
        LineList forced = Lines;
        ApplyEntryDiff(forced, Patch, true);
        Require(session.Lines().Lines() == forced.Lines(), "the step is not what --force makes");
        if (conflicts.empty())
            Require(forced.Lines() == carried.Lines(), "a clean patch carried two ways");
    } catch (const EPatchValue&) {
        Require(carried.Lines() == Lines.Lines(), "a refused patch changed the lines");
    }
}

std::vector<std::string> MergedLines(const LineList& Base, const LineList& Mine,
                                     const LineList& Theirs) {
    const TMergeResult merged = MergeLineLists(Base, Mine, Theirs);
    Require(merged.Clean(), "a merge where a side changed nothing conflicts");
    return merged.Lines(TMergeSide::Mine);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
    const std::vector<std::string_view> parts = Parts(bytes);
    const LineList a = LinesOf(parts[0]);
    const LineList b = LinesOf(parts[1]);
    const LineList c = LinesOf(parts[2]);

    const TEntryDiff made = DiffLineLists(a, b);
    Require(made.Empty() == (a.Lines() == b.Lines()), "a diff of different files is empty");
    const TEntryDiff patch = PatchFromJson(PatchToJson(made));
    LineList carried = a;
    Require(ApplyEntryDiff(carried, patch, false).empty(), "a patch conflicts with its own file");
    Require(carried.Lines() == b.Lines(), "a patch does not make its new file");
    Require(ApplyEntryDiff(carried, patch, false).empty(), "a patch conflicts carried again");
    Require(carried.Lines() == b.Lines(), "a patch carried again changed the lines");
    RequireAllOrNothing(c, patch);

    try {
        RequireAllOrNothing(c, PatchFromJson(parts[3]));
    } catch (const EPatchFormat&) {
        // Bytes that are no patch are refused before anything is carried.
    }

    Require(MergedLines(a, a, b) == b.Lines(), "merge(A, A, B) is not B");
    Require(MergedLines(a, b, a) == b.Lines(), "merge(A, B, A) is not B");
    Require(MergedLines(a, b, b) == b.Lines(), "merge(A, B, B) is not B");
    return 0;
}
