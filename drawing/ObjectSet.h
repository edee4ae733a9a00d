#pragma once
// TObjectSet: object references in the order they came, each at most once, with membership, adding
// and removing in constant time. The selection and the moving objects of a drawing are such sets: a
// bulk edit of n objects asks and removes n times, which a plain list made n^2 steps.
#include <cstddef>
#include <iterator>
#include <unordered_map>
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
    size_t size() const { return FIndex.size(); }
    bool empty() const { return FIndex.empty(); }
    TGraphObject* front() const { return empty() ? nullptr : *begin(); }
    bool contains(TGraphObject* O) const { return FIndex.count(O) != 0; }
    // Adds O at the end unless it is there; true when added.
    bool push_back(TGraphObject* O);
    // Takes O out; true when it was there. The others keep their order.
    bool erase(TGraphObject* O);
    void clear();
    void reserve(size_t N) {
        FItems.reserve(N);
        FIndex.reserve(N);
    }
    void swap(TObjectSet& O) noexcept {
        FItems.swap(O.FItems);
        FIndex.swap(O.FIndex);
        std::swap(FHead, O.FHead);
    }
    // The objects in order, and the set left empty.
    std::vector<TGraphObject*> take();
    operator std::vector<TGraphObject*>() const { return {begin(), end()}; }

private:
    void Compact();
    std::vector<TGraphObject*> FItems;  // nil where an object was removed
    std::unordered_map<TGraphObject*, size_t> FIndex;
    size_t FHead = 0;  // no object before it
};
