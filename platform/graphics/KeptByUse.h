#pragma once
// Values kept by a hash of their key within a room of bytes (the pixels of text runs, the walks of shape
// outlines), shared by the threads that draw: an entry notes when it was last used (Used) and what it
// takes (Bytes); past the room, the older half gives way.
// Held (the outlines): a drawing repainted in the same order, whose entries take more than the room,
// would push out each entry just before it is asked for again, so that no repaint found one. The store
// learns the longest time between two uses of one entry (in uses of the store) from the entries found
// and from those made again after they gave way (the last 4,096 that gave way are remembered by hash),
// and past the room only entries unused for more than twice that give way; while there are none, a new
// entry is not kept (what is kept is found on the next repaint, the rest is made as on the first).
// Before any entry is used again (the first paint) the older half gives way as without holding; the
// time learnt is forgotten slowly, so that a drawing that changes is held by its own, and afresh when
// the room is set.
#include <QMutex>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Raster {

template <class TEntry>
class TKeptByUse {
public:
    struct TCounts {
        uint64_t Found = 0, Made = 0;
        size_t Entries = 0, Bytes = 0;
    };
    explicit TKeptByUse(size_t Room, bool Held = false) : FRoom(Room), FHeld(Held) {}
    bool Keeping() {
        QMutexLocker L(&FLock);
        return FRoom > 0;
    }
    // Calls Use with the entry of hash H when Same says it is the one asked for (under the lock).
    template <class TSame, class TUse>
    bool Find(uint64_t H, TSame&& Same, TUse&& Use) {
        QMutexLocker L(&FLock);
        auto It = FKept.find(H);
        if (It == FKept.end() || !Same(It->second)) return false;
        Reused(FClock - It->second.Used);
        It->second.Used = ++FClock;
        ++FFound;
        Use(It->second);
        return true;
    }
    // Keeps E (made because it was not found) under H, unless it is larger than the room; another entry
    // of the same hash gives way.
    void Keep(uint64_t H, TEntry&& E) {
        QMutexLocker L(&FLock);
        ++FMade;
        if (E.Bytes > FRoom) return;
        if (FHeld) {
            const TGone* G = FGone.empty() ? nullptr : &FGone[H % FGone.size()];
            Reused(G && G->Hash == H ? FClock - G->Used : 0);
        }
        E.Used = ++FClock;
        if (FHeld && FReuse > 0 && FBytes + E.Bytes > FRoom && !TrimUnused(E.Bytes)) return;
        auto [It, New] = FKept.try_emplace(H);
        if (!New) FBytes -= It->second.Bytes;
        FBytes += E.Bytes;
        It->second = std::move(E);
        Trim();
    }
    void SetRoom(size_t Bytes) {
        QMutexLocker L(&FLock);
        FRoom = Bytes;
        // What was learnt of the drawings before starts afresh.
        FReuse = 0;
        FOldest = 0;
        FGone.clear();
        Trim();
    }
    TCounts Counts() {
        QMutexLocker L(&FLock);
        return {FFound, FMade, FKept.size(), FBytes};
    }

private:
    struct TGone {
        uint64_t Hash = 0, Used = 0;
    };
    // An entry used again after Gap uses of the store (0: a new one). What is learnt is forgotten by a
    // 1,024th at every use, so that the time of a drawing left (another drawing, another zoom) does not
    // hold its entries for long.
    void Reused(uint64_t Gap) { FReuse = std::max(Gap, FReuse - (FReuse >> 10)); }
    void Gone(uint64_t H, uint64_t Used) {
        if (!FHeld) return;
        if (FGone.empty()) FGone.resize(4096);
        FGone[H % FGone.size()] = {H, Used};
    }
    // Held: makes room for Bytes more from the entries unused for twice the longest time between two uses;
    // false when that is not enough. The entries are walked only when some may have become unused since
    // the last walk (FOldest: no entry was used before it), at most every half of that time.
    bool TrimUnused(size_t Bytes) {
        const uint64_t Limit = 2 * FReuse;
        if (FClock - FOldest <= Limit + FReuse / 2) return false;
        const uint64_t Before = FClock - Limit;
        uint64_t Oldest = FClock;
        for (auto It = FKept.begin(); It != FKept.end();) {
            if (It->second.Used < Before) {
                FBytes -= It->second.Bytes;
                Gone(It->first, It->second.Used);
                It = FKept.erase(It);
            } else {
                Oldest = std::min(Oldest, It->second.Used);
                ++It;
            }
        }
        FOldest = Oldest;
        return FBytes + Bytes <= FRoom;
    }
    // The older half of the entries gives way (least recently used first), until the rest fits the room.
    void Trim() {
        while (FBytes > FRoom && !FKept.empty()) {
            std::vector<uint64_t> Used;
            Used.reserve(FKept.size());
            for (const auto& [K, E] : FKept) Used.push_back(E.Used);
            auto Mid = Used.begin() + ptrdiff_t(Used.size() / 2);
            std::nth_element(Used.begin(), Mid, Used.end());
            const uint64_t Keep = FKept.size() > 1 ? *Mid : UINT64_MAX;
            for (auto It = FKept.begin(); It != FKept.end();) {
                if (It->second.Used < Keep) {
                    FBytes -= It->second.Bytes;
                    Gone(It->first, It->second.Used);
                    It = FKept.erase(It);
                } else {
                    ++It;
                }
            }
        }
    }
    QMutex FLock;
    std::unordered_map<uint64_t, TEntry> FKept;
    size_t FBytes = 0, FRoom;
    uint64_t FClock = 0, FFound = 0, FMade = 0;
    bool FHeld;
    uint64_t FReuse = 0;   // the longest time between two uses of an entry (forgotten slowly)
    uint64_t FOldest = 0;  // no entry kept was last used before this
    std::vector<TGone> FGone;  // entries that gave way, by hash
};

}  // namespace Raster
