#pragma once

#include "EntryDiff.h"
#include "FlatIds.h"
#include "LineList.h"
#include "TextLines.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A version's lines as diff and merge compare them: the entry each line is, and the name it
// goes by, in a few bytes a line, so that versions of a million lines are compared without
// a key or a copy for each.

// How far a comparison has come, asked now and then (TDiffProgress); a stop is thrown as
// TDiffStopped and caught where the comparison was asked for.
struct TDiffStopped {};
class TDiffSteps {
public:
    TDiffSteps() = default;
    TDiffSteps(const TDiffProgress& Progress, std::size_t Total)
        : FProgress(&Progress), FTotal(Total) {}

    // Whether anyone is told: steps are then counted one after the other.
    bool Told() const { return FProgress != nullptr; }
    // A pass starts: asked at once, so that even a short one can be stopped.
    void Start() { Ask(); }
    void Step() {
        if (FProgress && ++FDone % kEvery == 0)
            Ask();
    }

private:
    static constexpr std::size_t kEvery = 4096;
    void Ask() {
        if (FProgress && !(*FProgress)(std::min(FDone, FTotal), FTotal))
            throw TDiffStopped{};
    }

    const TDiffProgress* FProgress = nullptr;
    std::size_t FTotal = 0;
    std::size_t FDone = 0;
};

// The names listed in the versions of one comparison, each kept once, numbered from 0.
class TEntryNames {
public:
    int Id(std::string_view Name);
    // The same for a name whose bytes outlive the names (a view into the lines compared):
    // kept as it is, not copied.
    int LastingId(std::string_view Name);
    std::string_view Name(int Id) const { return FIds.Known(Id); }
    // Room for about Count names.
    void Reserve(std::size_t Count) { FIds.Reserve(Count); }
    int Count() const { return FNext; }
    // Every version is listed: names are only looked up by number from now on.
    void Seal() { FIds.ForgetLookups(); }

private:
    std::optional<int> Near(std::string_view Name);
    int Find(std::string_view Name, bool Lasting);

    static constexpr std::size_t kBlockSize = 1 << 20;
    int FNext = 0;
    int FLast = -1;
    TFlatIds<std::string_view> FIds;
    std::vector<std::string> FBlocks;
};

// The entry a line is: 2 * name id + 1 for the gun-aiming list; -1 for no entry.
struct TLineKey {
    std::int32_t Name = -1;
    std::int32_t Nth = 0; // which of the lines listed under that name, from the top

    bool operator==(const TLineKey&) const = default;
};

inline TEntryList ListOfKey(const TLineKey& Key) {
    return Key.Name % 2 ? TEntryList::GunAiming : TEntryList::Weapon;
}
std::optional<TEntryKey> KeyOf(const TLineKey& Key, const TEntryNames& Names);

// A version's lines, as views or as a file's text holds them.
class TLines {
public:
    explicit TLines(const std::vector<std::string_view>& Views) : FViews(&Views) {}
    explicit TLines(const TTextLines& Text) : FText(&Text) {}
    explicit TLines(const LineList& List) : FList(&List.Lines()) {}

    int Count() const {
        return FViews  ? static_cast<int>(FViews->size())
               : FList ? static_cast<int>(FList->size())
                       : FText->Count();
    }
    std::string_view Get(int Index) const {
        const auto at = static_cast<std::size_t>(Index);
        return FViews ? (*FViews)[at] : FList ? std::string_view((*FList)[at]) : FText->Get(Index);
    }

private:
    const std::vector<std::string_view>* FViews = nullptr;
    const std::vector<std::string>* FList = nullptr;
    const TTextLines* FText = nullptr;
};

// A version's lines with the entry each is and its family: the lines of one list whose
// name fields have the same bytes (a run, or a name listed more than once).
struct TVersion {
    const TLines& Lines;
    std::vector<TLineKey> Keys;
    std::vector<std::int32_t> Families; // 2 * name id (+ 1 for gun aiming); -1 for no entry
    const TEntryNames& Names;

    int Count() const { return Lines.Count(); }
    std::string_view Get(int Index) const { return Lines.Get(Index); }
    const TLineKey& Key(int Index) const { return Keys[static_cast<std::size_t>(Index)]; }
    std::int32_t Family(int Index) const { return Families[static_cast<std::size_t>(Index)]; }
    bool IsEntry(int Index) const { return Family(Index) >= 0; }
    std::optional<TEntryKey> EntryKey(int Index) const { return KeyOf(Key(Index), Names); }
};

// The lines of each family, family by family, in file order.
class TFamilies {
public:
    // FamilyCount: 2 * the names' count, once every version is read.
    TFamilies(const TVersion& Version, int FamilyCount);
    std::span<const int> Of(std::size_t Family) const {
        return std::span<const int>(FLines).subspan(
            static_cast<std::size_t>(FStart[Family]),
            static_cast<std::size_t>(FStart[Family + 1] - FStart[Family]));
    }
    std::size_t Count() const { return FStart.size() - 1; }

private:
    std::vector<int> FStart;
    std::vector<int> FLines;
};

// Both lists in one reading of the lines, counting one step a line. Names goes on being
// filled by every version of the comparison. With Wanted, only those names (listed or name
// fields) are kept: every other entry goes by one name no line has (OtherName), so that a
// file of a million names is read for the few a patch looks for.
TVersion ReadVersion(const TLines& Lines, TEntryNames& Names, TDiffSteps& Steps,
                     const std::set<std::string, std::less<>>* Wanted = nullptr);
// The name every entry not wanted goes by: a line break, which no line holds.
inline constexpr std::string_view kOtherName = "\n";
