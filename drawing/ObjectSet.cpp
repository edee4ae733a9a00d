#include "drawing/ObjectSet.h"

bool TObjectSet::push_back(TGraphObject* O) {
    if (!O || !FIndex.emplace(O, FItems.size()).second) return false;
    FItems.push_back(O);
    return true;
}

bool TObjectSet::erase(TGraphObject* O) {
    auto It = FIndex.find(O);
    if (It == FIndex.end()) return false;
    FItems[It->second] = nullptr;
    FIndex.erase(It);
    while (FHead < FItems.size() && !FItems[FHead]) ++FHead;
    // Places left empty are closed up once they outnumber the objects: each costs a constant share.
    if (FItems.size() - FHead > 2 * FIndex.size() + 16) Compact();
    return true;
}

void TObjectSet::clear() {
    FItems.clear();
    FIndex.clear();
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
            FIndex[O] = N++;
        }
    FItems.resize(N);
    FHead = 0;
}
