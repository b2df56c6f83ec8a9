#pragma once
// The program's shared string sort: middle-pivot quicksort on binary (UTF-16) text keys, moving a
// parallel array of indices along. It is not stable; entries with equal keys come out in the
// order this procedure gives them, which users see (order "x"), so it is kept exactly.
#include <QString>
#include <QStringView>
#include <vector>

// Sorts keys[0..n-1] ascending. Positions count from 1 inside, as the lists do, since the pivot
// position (lo + hi) / 2 is rounded half to even and so depends on them.
void QuickSortKeys(std::vector<QString>& keys, std::vector<int>& indices);
// The same on keys that live elsewhere (one buffer for all of them: no allocation per key).
void QuickSortKeys(std::vector<QStringView>& keys, std::vector<int>& indices);
