#pragma once

#include "EntryDiff.h"
#include "VersionLines.h"

#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

// Where the line steps (hunks) of a diff fit in a version's lines: as the diff's old version
// had them, a step to make, or as its new version has them, made. The line before and the
// line after a step are the new version's (an entry among them known by its bytes, or by
// its name and place among the lines of its name, since the diff may change it too); the
// step's own lines go by their bytes, each an entry of its list where it was one and no
// entry where it was none, whatever place the entry has among the lines of its name.
class THunkPlaces {
public:
    // Looks up, in one pass over Lines, every line that Hunks may be looked for by.
    THunkPlaces(const TVersion& Lines, const std::vector<TLineHunk>& Hunks);

    struct TFits {
        std::vector<int> Old;  // where the step's removed lines are, between its neighbours
        std::vector<int> Made; // where its added lines are, between its neighbours
    };
    // Every place from From on where Hunk fits, in file order.
    TFits Fits(const TLineHunk& Hunk, int From) const;

    enum class TState {
        Missing, // it fits nowhere
        Old,     // its lines are there as they were: to be made
        Made,    // its lines are there as they become
        Unclear, // its lines fit there both ways, and are not the same
    };
    struct TPlace {
        int At = -1;
        TState State = TState::Missing;
        std::vector<int> Others; // the other places it fits: the step cannot be placed
    };
    // The place of Hunk from From on, where it fits in one way. A place where it is made
    // that stands on the lines it removes, or where it is to be made that stands on the
    // lines it adds, is not a place of its own: those lines are there as the other way
    // has them.
    TPlace Place(const TLineHunk& Hunk, int From) const;
    // Whether Body (the hunk's removed or added lines) stands at At between its neighbours.
    bool FitsAt(const TLineHunk& Hunk, const std::vector<TDiffLine>& Body, int At) const;
    // Whether line At is the hunk's line Line (Neighbour: a line before or after it).
    bool LineIs(int At, const TDiffLine& Line, bool Neighbour) const;
    // The lines with the bytes of an entry one of the hunks adds.
    const std::vector<int>& WithText(std::string_view Text) const;
    // How many lines are listed in the list of an entry one of the hunks adds under its name
    // field.
    int FamilySize(const TDiffLine& Added) const;

private:
    using TKey = std::tuple<int, std::string_view, int>; // list, listed name, place
    std::vector<int> Candidates(const TLineHunk& Hunk, const std::vector<TDiffLine>& Body) const;

    // A quick no for most texts a pass over the lines meets: a bit for each text looked for,
    // by its length and three of its bytes.
    class TPrints {
    public:
        void Add(std::string_view Text) { FBits[Print(Text)] = true; }
        bool MayHold(std::string_view Text) const { return FBits[Print(Text)]; }

    private:
        static constexpr std::size_t kBits = std::size_t{1} << 16;
        static std::size_t Print(std::string_view Text) {
            std::size_t print = Text.size();
            if (!Text.empty())
                for (const char c : {Text.front(), Text[Text.size() / 2], Text.back()})
                    print = print * 131 + static_cast<unsigned char>(c);
            return print & (kBits - 1);
        }
        std::vector<bool> FBits = std::vector<bool>(kBits);
    };

    const TVersion& FLines;
    TPrints FTextPrints, FKeyPrints, FFamilyPrints;
    std::unordered_map<std::string_view, std::vector<int>> FByText;
    std::map<TKey, int> FByKey;
    std::map<std::pair<int, std::string_view>, int> FFamilySizes;
};
