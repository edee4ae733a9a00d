#pragma once
// Values kept by a hash of their key within a room of bytes (the pixels of text runs, the walks of shape
// outlines): each entry notes when it was last used (Used) and what it takes (Bytes).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Raster {

// The older half of the entries gives way (least recently used first), until the rest fits the room.
template <class TEntry>
void TrimOlderHalf(std::unordered_map<uint64_t, TEntry>& Kept, size_t& Bytes, size_t Room) {
    while (Bytes > Room && !Kept.empty()) {
        std::vector<uint64_t> Used;
        Used.reserve(Kept.size());
        for (const auto& [K, E] : Kept) Used.push_back(E.Used);
        auto Mid = Used.begin() + ptrdiff_t(Used.size() / 2);
        std::nth_element(Used.begin(), Mid, Used.end());
        const uint64_t Keep = Kept.size() > 1 ? *Mid : UINT64_MAX;
        for (auto It = Kept.begin(); It != Kept.end();) {
            if (It->second.Used < Keep) {
                Bytes -= It->second.Bytes;
                It = Kept.erase(It);
            } else {
                ++It;
            }
        }
    }
}

}  // namespace Raster
