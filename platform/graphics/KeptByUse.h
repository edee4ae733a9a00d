#pragma once
// Values kept by a hash of their key within a room of bytes (the pixels of text runs, the walks of shape
// outlines), shared by the threads that draw: an entry notes when it was last used (Used) and what it
// takes (Bytes); past the room, the older half gives way.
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
    explicit TKeptByUse(size_t Room) : FRoom(Room) {}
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
        E.Used = ++FClock;
        auto [It, New] = FKept.try_emplace(H);
        if (!New) FBytes -= It->second.Bytes;
        FBytes += E.Bytes;
        It->second = std::move(E);
        Trim();
    }
    void SetRoom(size_t Bytes) {
        QMutexLocker L(&FLock);
        FRoom = Bytes;
        Trim();
    }
    TCounts Counts() {
        QMutexLocker L(&FLock);
        return {FFound, FMade, FKept.size(), FBytes};
    }

private:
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
};

}  // namespace Raster
