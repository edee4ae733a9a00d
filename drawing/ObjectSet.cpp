#include "drawing/ObjectSet.h"

#include <algorithm>
#include <cstdint>

bool TObjectSet::push_back(TGraphObject* O) {
    if (!O || !FIndex.Insert(O, FItems.size())) return false;
    FItems.push_back(O);
    return true;
}

bool TObjectSet::erase(TGraphObject* O) {
    size_t Place = 0;
    if (!O || !FIndex.Erase(O, Place)) return false;
    FItems[Place] = nullptr;
    while (FHead < FItems.size() && !FItems[FHead]) ++FHead;
    // Places left empty are closed up once they outnumber the objects: each costs a constant share.
    if (FItems.size() - FHead > 2 * FIndex.Size() + 16) Compact();
    return true;
}

void TObjectSet::clear() {
    FItems.clear();
    FIndex.Clear();
    FHead = 0;
}

std::vector<TGraphObject*> TObjectSet::take() {
    std::vector<TGraphObject*> V(begin(), end());
    clear();
    return V;
}

void TObjectSet::Compact() {
    size_t N = 0;
    for (size_t I = FHead; I < FItems.size(); ++I)
        if (TGraphObject* O = FItems[I]) {
            FItems[N] = O;
            *FIndex.Find(O) = N++;
        }
    FItems.resize(N);
    FHead = 0;
}

size_t TObjectSet::TPlaces::Home(TGraphObject* O) const {
    // Objects lie at least 8 bytes apart: the low bits carry nothing.
    uint64_t H = uint64_t(reinterpret_cast<uintptr_t>(O)) >> 3;
    H *= 0x9E3779B97F4A7C15ull;
    return size_t(H >> 20) & (FSlots.size() - 1);
}

size_t* TObjectSet::TPlaces::Find(TGraphObject* O) {
    if (FCount == 0 || !O) return nullptr;
    const size_t Mask = FSlots.size() - 1;
    for (size_t I = Home(O);; I = (I + 1) & Mask) {
        if (FSlots[I].first == O) return &FSlots[I].second;
        if (!FSlots[I].first) return nullptr;
    }
}

void TObjectSet::TPlaces::Reserve(size_t N) {
    size_t Size = 16;
    while (Size < 2 * N) Size *= 2;
    if (Size <= FSlots.size()) return;
    std::vector<std::pair<TGraphObject*, size_t>> Old(Size, {nullptr, 0});
    Old.swap(FSlots);
    FCount = 0;
    for (const auto& [O, P] : Old)
        if (O) Insert(O, P);
}

bool TObjectSet::TPlaces::Insert(TGraphObject* O, size_t Place) {
    if (2 * (FCount + 1) > FSlots.size()) Reserve(2 * (FCount + 1));
    const size_t Mask = FSlots.size() - 1;
    for (size_t I = Home(O);; I = (I + 1) & Mask) {
        if (FSlots[I].first == O) return false;
        if (!FSlots[I].first) {
            FSlots[I] = {O, Place};
            ++FCount;
            return true;
        }
    }
}

bool TObjectSet::TPlaces::Erase(TGraphObject* O, size_t& Place) {
    if (FCount == 0) return false;
    const size_t Mask = FSlots.size() - 1;
    size_t I = Home(O);
    while (FSlots[I].first != O) {
        if (!FSlots[I].first) return false;
        I = (I + 1) & Mask;
    }
    Place = FSlots[I].second;
    // The entries after it in its run move back over the gap unless that would put one before its home.
    for (size_t J = (I + 1) & Mask; FSlots[J].first; J = (J + 1) & Mask) {
        const size_t K = Home(FSlots[J].first);
        const bool Stays = I <= J ? (I < K && K <= J) : (I < K || K <= J);
        if (Stays) continue;
        FSlots[I] = FSlots[J];
        I = J;
    }
    FSlots[I] = {nullptr, 0};
    --FCount;
    return true;
}

void TObjectSet::TPlaces::Clear() {
    if (FCount == 0) return;
    // A large table nearly empty is let go of rather than wiped (a small set after a large one costs its
    // own size); one in use is kept for the next (taken anew, its pages would be faulted in again).
    if (FSlots.size() > 4096 && 8 * FCount < FSlots.size())
        std::vector<std::pair<TGraphObject*, size_t>>().swap(FSlots);
    else
        std::fill(FSlots.begin(), FSlots.end(), std::pair<TGraphObject*, size_t>{nullptr, 0});
    FCount = 0;
}
