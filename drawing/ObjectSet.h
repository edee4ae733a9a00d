#pragma once
// TObjectSet: object references in the order they came, each at most once, with membership, adding
// and removing in constant time. The selection and the moving objects of a drawing are such sets: a
// bulk edit of n objects asks and removes n times, which a plain list made n^2 steps.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

class TGraphObject;

class TObjectSet {
public:
    // Walks the objects in order, past the places of removed ones.
    class const_iterator {
    public:
        using value_type = TGraphObject*;
        using difference_type = std::ptrdiff_t;
        using pointer = TGraphObject* const*;
        using reference = TGraphObject* const&;
        using iterator_category = std::forward_iterator_tag;
        const_iterator() = default;
        const_iterator(pointer P, pointer E) : FP(P), FE(E) { Skip(); }
        reference operator*() const { return *FP; }
        const_iterator& operator++() {
            ++FP;
            Skip();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator T = *this;
            ++*this;
            return T;
        }
        bool operator==(const const_iterator& O) const { return FP == O.FP; }
        bool operator!=(const const_iterator& O) const { return FP != O.FP; }

    private:
        void Skip() {
            while (FP != FE && !*FP) ++FP;
        }
        pointer FP = nullptr, FE = nullptr;
    };
    using iterator = const_iterator;
    using value_type = TGraphObject*;

    const_iterator begin() const { return {FItems.data() + FHead, FItems.data() + FItems.size()}; }
    const_iterator end() const { return {FItems.data() + FItems.size(), FItems.data() + FItems.size()}; }
    size_t size() const { return FIndex.Size(); }
    bool empty() const { return FIndex.Size() == 0; }
    TGraphObject* front() const { return empty() ? nullptr : *begin(); }
    bool contains(TGraphObject* O) const { return FIndex.Find(O) != nullptr; }
    // Adds O at the end unless it is there; true when added.
    bool push_back(TGraphObject* O);
    // Takes O out; true when it was there. The others keep their order.
    bool erase(TGraphObject* O);
    void clear();
    // Fetches the place of O's entry ahead: a bulk edit going through many objects asks for the next
    // ones' places while it works on this one (at 10^5 members the table no longer stays in the cache).
    void prefetch(TGraphObject* O) const { FIndex.Prefetch(O); }
    void reserve(size_t N) {
        FItems.reserve(N);
        FIndex.Reserve(N);
    }
    void swap(TObjectSet& O) noexcept {
        FItems.swap(O.FItems);
        FIndex.Swap(O.FIndex);
        std::swap(FHead, O.FHead);
    }
    // The objects in order, and the set left empty.
    std::vector<TGraphObject*> take();
    operator std::vector<TGraphObject*>() const { return {begin(), end()}; }

private:
    void Compact();
    std::vector<TGraphObject*> FItems;  // nil where an object was removed
    // Object -> place, open addressing in one array: selecting 10^5 objects allocated a node each (and
    // the undo of a deletion reselects them all).
    class TPlaces {
    public:
        size_t Size() const { return FCount; }
        size_t* Find(TGraphObject* O);
        const size_t* Find(TGraphObject* O) const { return const_cast<TPlaces*>(this)->Find(O); }
        // False when O is there already.
        bool Insert(TGraphObject* O, size_t Place);
        // The place O had; false when it was not there.
        bool Erase(TGraphObject* O, size_t& Place);
        void Clear();
        void Reserve(size_t N);
        void Prefetch(TGraphObject* O) const {
            if (!FSlots.empty()) __builtin_prefetch(&FSlots[Home(O)]);
        }
        void Swap(TPlaces& O) noexcept {
            FSlots.swap(O.FSlots);
            std::swap(FCount, O.FCount);
        }

    private:
        size_t Home(TGraphObject* O) const;
        std::vector<std::pair<TGraphObject*, size_t>> FSlots;
        size_t FCount = 0;
    };
    TPlaces FIndex;
    size_t FHead = 0;  // no object before it
};
