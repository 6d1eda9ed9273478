#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// Numbers for keys: equal keys get equal numbers. The table is flat (open addressing over
// small slots), not a node each: numbering a million lines costs about two cache misses a
// line and no allocation. A string_view key is not copied and must outlive the numbering.
template <typename TKey> class TFlatIds {
public:
    TFlatIds() : FSlots(1024) {}

    // Key's number; a new key takes Next, and Next counts on.
    int Id(const TKey& Key, int& Next) {
        const auto hash = static_cast<std::uint32_t>(Hash(Key));
        std::size_t at = hash & (FSlots.size() - 1);
        for (;; at = (at + 1) & (FSlots.size() - 1)) {
            const TSlot slot = FSlots[at];
            if (slot.Known == 0)
                break;
            const TKnown& known = FKnown[slot.Known - 1];
            if (slot.Hash == hash && known.Key == Key)
                return known.Id;
        }
        FKnown.push_back({Key, Next});
        FSlots[at] = {hash, static_cast<std::uint32_t>(FKnown.size())};
        if (2 * FKnown.size() > FSlots.size())
            Grow();
        return Next++;
    }

    // Room for Count keys, so that numbering them never grows the table.
    void Reserve(std::size_t Count) {
        FKnown.reserve(Count);
        std::size_t slots = FSlots.size();
        while (slots < 2 * Count + 2)
            slots *= 2;
        if (slots == FSlots.size())
            return;
        std::vector<TSlot> old(slots);
        old.swap(FSlots);
        for (const TSlot& slot : old) {
            if (slot.Known == 0)
                continue;
            std::size_t at = slot.Hash & (FSlots.size() - 1);
            while (FSlots[at].Known != 0)
                at = (at + 1) & (FSlots.size() - 1);
            FSlots[at] = slot;
        }
    }

    // How many keys it has numbered, and each in the order first seen: a table that alone
    // numbers from 0 gives each key back by its number, and no one else need hold them.
    int Count() const { return static_cast<int>(FKnown.size()); }
    // Lets go of the table that finds a key's number: only Known and Count may be asked
    // afterwards.
    void ForgetLookups() { std::vector<TSlot>().swap(FSlots); }
    const TKey& Known(int Index) const { return FKnown[static_cast<std::size_t>(Index)].Key; }

private:
    struct TSlot {
        std::uint32_t Hash = 0;
        std::uint32_t Known = 0; // 1 + index in FKnown; 0 for a free slot
    };
    struct TKnown {
        TKey Key;
        int Id;
    };

    static std::uint64_t Hash(std::string_view Key) { return std::hash<std::string_view>{}(Key); }
    static std::uint64_t Hash(std::uint64_t Key) {
        // splitmix64's finalizer: every bit of the key reaches the low bits the table uses.
        Key = (Key ^ (Key >> 30)) * 0xBF58476D1CE4E5B9ULL;
        Key = (Key ^ (Key >> 27)) * 0x94D049BB133111EBULL;
        return Key ^ (Key >> 31);
    }

    void Grow() {
        std::vector<TSlot> old(FSlots.size() * 2);
        old.swap(FSlots);
        for (const TSlot& slot : old) {
            if (slot.Known == 0)
                continue;
            std::size_t at = slot.Hash & (FSlots.size() - 1);
            while (FSlots[at].Known != 0)
                at = (at + 1) & (FSlots.size() - 1);
            FSlots[at] = slot;
        }
    }

    std::vector<TSlot> FSlots;
    std::vector<TKnown> FKnown;
};
