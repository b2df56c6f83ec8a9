/*
 * Holds the library sort to a plain quicksort, in the order of the keys and also in the order in
 * which equal keys come out. The tests start from the indices 0 to n - 1, let the sort move them
 * and read the original positions from the result. Random inputs are compared with Reference, and
 * the sort on indices alone is compared with the sort on keys.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <algorithm>

#include "screen/QuickSortKeys.h"
#include "support/QtPrinters.h"

namespace {

// The procedure written out plainly, recursion on both sides, to hold the library version to.
void Reference(std::vector<QString>& k, std::vector<int>& x, int lo, int hi) {
    // lo and hi count from 1 and both belong to the range, hence the - 1 at each access. The range
    // must hold at least one key, because the pivot is read before any test.
    int i = lo, j = hi;
    const long long sum = lo + hi;
    long long m = sum / 2;
    // A half rounds to the even neighbour: 1 + 2 gives 2, and 2 + 3 gives 2 as well. Another pivot
    // would still sort the keys but could change the order of equal ones.
    if (sum % 2 != 0 && m % 2 != 0) ++m;
    const QString pivot = k[m - 1];
    while (j >= i) {
        while (k[i - 1] < pivot && i < hi) ++i;
        while (pivot < k[j - 1] && j > lo) --j;
        // Equal keys stop both scans and get swapped, which settles their final order. Where i and
        // j meet, the swap changes nothing, but the two steps carry them past each other and end
        // the loop.
        if (j >= i) {
            std::swap(k[i - 1], k[j - 1]);
            std::swap(x[i - 1], x[j - 1]);
            ++i;
            --j;
        }
    }
    if (lo < j) Reference(k, x, lo, j);
    if (i < hi) Reference(k, x, i, hi);
}

std::vector<int> Iota(size_t n) {
    std::vector<int> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<int>(i);
    return v;
}

}  // namespace

TEST(QuickSortKeys, SortsAscendingByUtf16) {
    std::vector<QString> keys = {QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a"),
                                 QStringLiteral(" "), QStringLiteral("ｱ"), QStringLiteral("Z")};
    auto idx = Iota(keys.size());
    QuickSortKeys(keys, idx);
    EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral(" "), QStringLiteral("B"),
                                          QStringLiteral("Z"), QStringLiteral("a"),
                                          QStringLiteral("b"), QStringLiteral("ｱ")}));
    // Each number is where the key stood before the sort: the space, now first, came from position
    // 3.
    EXPECT_EQ(idx, (std::vector<int>{3, 1, 5, 2, 0, 4}));
}

TEST(QuickSortKeys, EqualKeysComeOutInTheProceduresOrder) {
    // Three equal keys: position 2 is the pivot; the outer pair swaps, the middle stays.
    std::vector<QString> keys(3, QStringLiteral("Z"));
    auto idx = Iota(3);
    QuickSortKeys(keys, idx);
    EXPECT_EQ(idx, (std::vector<int>{2, 1, 0}));

    // Two equal keys: (1 + 2) / 2 = 1.5 rounds to 2, and the pair swaps.
    std::vector<QString> two(2, QStringLiteral("Z"));
    auto idx2 = Iota(2);
    QuickSortKeys(two, idx2);
    EXPECT_EQ(idx2, (std::vector<int>{1, 0}));
}

TEST(QuickSortKeys, MatchesThePlainProcedureOnManyInputs) {
    QRandomGenerator rng(42);
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + static_cast<int>(rng.bounded(60));
        // At most five letters for up to 60 keys make ties common, so a different tie order shows
        // in the indices. The fixed seed gives the same inputs on each run.
        const int alphabet = 1 + static_cast<int>(rng.bounded(5));
        std::vector<QString> keys;
        for (int i = 0; i < n; ++i)
            keys.push_back(QString(QChar(u'A' + static_cast<char16_t>(rng.bounded(alphabet)))));
        auto a = keys;
        auto ai = Iota(keys.size());
        auto b = keys;
        auto bi = Iota(keys.size());
        QuickSortKeys(a, ai);
        Reference(b, bi, 1, n);
        ASSERT_EQ(ai, bi) << "round " << round;
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
    }
}

TEST(QuickSortKeys, LargeSortedAndEqualInputsDoNotRecurseDeeply) {
    std::vector<QString> keys(200000, QStringLiteral("SAME"));
    auto idx = Iota(keys.size());
    QuickSortKeys(keys, idx);
    // With equal keys the key order proves nothing, so the check is that each index is still there
    // exactly once.
    std::vector<int> seen = idx;
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, Iota(keys.size()));
}

// The sort on indices alone leaves them exactly as the sort on the keys themselves does, with
// equal keys, keys of different lengths and characters beyond Latin-1.
TEST(QuickSortKeys, SortingIndicesGivesTheSameOrder) {
    QRandomGenerator rng(7);
    const char16_t letters[] = {u' ', u'A', u'a', u'Z', u'\u00E9', u'\u30A2', u'\uFF71'};
    for (int round = 0; round < 200; ++round) {
        const int n = 1 + static_cast<int>(rng.bounded(80));
        std::vector<QString> keys;
        for (int i = 0; i < n; ++i) {
            QString k;
            const int length = static_cast<int>(rng.bounded(4));
            // The bound 7 is the length of letters and must change with it. A length of 0 makes
            // empty keys part of the test.
            for (int c = 0; c < length; ++c) k += QChar(letters[rng.bounded(7)]);
            keys.push_back(k);
        }
        // QuickSortKeys reorders keys, so the comparison by index needs this untouched copy to
        // look them up in.
        const std::vector<QString> original = keys;
        auto byKeys = Iota(keys.size());
        QuickSortKeys(keys, byKeys);
        auto byIndices = Iota(keys.size());
        QuickSortIndices(byIndices, [&original](int a, int b) {
            return original[static_cast<size_t>(a)] < original[static_cast<size_t>(b)];
        });
        ASSERT_EQ(byIndices, byKeys) << "round " << round;
    }
}
