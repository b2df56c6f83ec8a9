#include "screen/QuickSortKeys.h"

#include <utility>

namespace quick_sort_detail {

int MiddleHalfToEven(int lo, int hi) {
    const long long sum = static_cast<long long>(lo) + hi;
    const long long half = sum / 2;
    if (sum % 2 == 0) return static_cast<int>(half);
    return static_cast<int>(half % 2 == 0 ? half : half + 1);
}

}  // namespace quick_sort_detail

namespace {

using quick_sort_detail::MiddleHalfToEven;

void Sort(std::vector<QString>& keys, std::vector<int>& indices, int lo, int hi) {
    // keys[p - 1] is position p.
    while (lo < hi) {
        int i = lo, j = hi;
        const QString pivot = keys[MiddleHalfToEven(lo, hi) - 1];
        while (j >= i) {
            while (keys[i - 1] < pivot && i < hi) ++i;
            while (pivot < keys[j - 1] && j > lo) --j;
            if (j >= i) {
                std::swap(keys[i - 1], keys[j - 1]);
                std::swap(indices[i - 1], indices[j - 1]);
                ++i;
                --j;
            }
        }
        // The two parts are disjoint, so sorting the smaller one first by recursion and the
        // larger one in this loop gives the same result with a stack of log n frames.
        if (j - lo < hi - i) {
            if (lo < j) Sort(keys, indices, lo, j);
            lo = i;
        } else {
            if (i < hi) Sort(keys, indices, i, hi);
            hi = j;
        }
    }
}

}  // namespace

void QuickSortKeys(std::vector<QString>& keys, std::vector<int>& indices) {
    if (keys.size() > 1) Sort(keys, indices, 1, static_cast<int>(keys.size()));
}
