#pragma once
// The program's shared string sort: middle-pivot quicksort on binary (UTF-16) text keys, moving a
// parallel array of indices along. It is not stable; entries with equal keys come out in the
// order this procedure gives them, which users see (order "x"), so it is kept exactly.
#include <QString>
#include <utility>
#include <vector>

// Sorts keys[0..n-1] ascending. Positions count from 1 inside, as the lists do, since the pivot
// position (lo + hi) / 2 is rounded half to even and so depends on them.
void QuickSortKeys(std::vector<QString>& keys, std::vector<int>& indices);

// The same procedure on keys kept elsewhere: indices[p] starts as p, and less(a, b) compares the
// keys of entries a and b; only the indices move. With `less` ordering as QString's operator<,
// the indices come out exactly as QuickSortKeys leaves them.
template <typename Less>
void QuickSortIndices(std::vector<int>& indices, const Less& less);

namespace quick_sort_detail {
int MiddleHalfToEven(int lo, int hi);
}

template <typename Less>
void QuickSortIndices(std::vector<int>& indices, const Less& less) {
    // indices[p - 1] is position p, as in QuickSortKeys.
    struct Sorter {
        std::vector<int>& x;
        const Less& less;
        void Sort(int lo, int hi) {
            while (lo < hi) {
                int i = lo, j = hi;
                const int pivot = x[quick_sort_detail::MiddleHalfToEven(lo, hi) - 1];
                while (j >= i) {
                    while (less(x[i - 1], pivot) && i < hi) ++i;
                    while (less(pivot, x[j - 1]) && j > lo) --j;
                    if (j >= i) {
                        std::swap(x[i - 1], x[j - 1]);
                        ++i;
                        --j;
                    }
                }
                if (j - lo < hi - i) {
                    if (lo < j) Sort(lo, j);
                    lo = i;
                } else {
                    if (i < hi) Sort(i, hi);
                    hi = j;
                }
            }
        }
    };
    if (indices.size() > 1) Sorter{indices, less}.Sort(1, static_cast<int>(indices.size()));
}
