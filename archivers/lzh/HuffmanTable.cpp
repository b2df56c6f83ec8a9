/*
 * Builds canonical Huffman codes of limited length from symbol frequencies. Build works in stages:
 * it finds the depths in an ordinary Huffman tree, counts the codes per length, repairs the counts
 * if the limit was exceeded, hands the lengths out by frequency and numbers the codes. Only the
 * counts survive from the tree, so a symbol's final length may differ from its depth.
 */
#include "archivers/lzh/HuffmanTable.h"

#include <algorithm>
#include <queue>

namespace lzh {

HuffmanTable HuffmanTable::Build(const std::vector<std::uint32_t>& freq, int maxBits) {
    const int n = static_cast<int>(freq.size());
    HuffmanTable table;
    table.lengths.assign(n, 0);
    table.codes.assign(n, 0);
    std::vector<int> symbols;
    for (int i = 0; i < n; ++i)
        if (freq[i] != 0) symbols.push_back(i);
    table.used = static_cast<int>(symbols.size());
    if (table.used < 2) {
        table.single = table.used == 1 ? symbols[0] : 0;
        return table;
    }

    // Plain Huffman depths first.
    struct Node {
        std::uint64_t weight;
        int index;
    };
    auto heavier = [](const Node& a, const Node& b) {
        return a.weight != b.weight ? a.weight > b.weight : a.index > b.index;
    };
    std::priority_queue<Node, std::vector<Node>, decltype(heavier)> queue(heavier);
    std::vector<int> parent(2 * table.used, -1);
    for (int i = 0; i < table.used; ++i) queue.push({freq[symbols[i]], i});
    int next = table.used;
    while (queue.size() > 1) {
        Node a = queue.top();
        queue.pop();
        Node b = queue.top();
        queue.pop();
        parent[a.index] = next;
        parent[b.index] = next;
        queue.push({a.weight + b.weight, next++});
    }
    std::vector<int> depth(next, 0);
    // A parent is numbered after its children, so walking down from the root at next - 1 meets
    // each parent first.
    for (int i = next - 2; i >= 0; --i) depth[i] = depth[parent[i]] + 1;

    // Count lengths, fold anything deeper than maxBits into maxBits, then restore a complete
    // code by splitting shorter leaves.
    std::vector<std::uint32_t> count(maxBits + 2, 0);
    for (int i = 0; i < table.used; ++i) ++count[std::min(depth[i], maxBits)];
    std::uint64_t kraft = 0;
    for (int len = 1; len <= maxBits; ++len) kraft += std::uint64_t(count[len]) << (maxBits - len);
    // With limit 3, depths 1, 2, 3, 4, 4 fold to counts 1, 1, 3 and the sum 4 + 2 + 3 = 9, one
    // over 8. One pass drops a leaf of length 3 and splits the one of length 2, giving counts 1,
    // 0, 4 and the sum 8; the number of leaves stays five.
    while (kraft > (std::uint64_t(1) << maxBits)) {
        --count[maxBits];
        for (int len = maxBits - 1; len > 0; --len) {
            if (count[len] != 0) {
                --count[len];
                count[len + 1] += 2;
                break;
            }
        }
        --kraft;
    }

    // Shortest codes to the most frequent symbols.
    std::vector<int> order = symbols;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return freq[a] > freq[b]; });
    int len = 1;
    for (int symbol : order) {
        while (count[len] == 0) ++len;
        table.lengths[symbol] = static_cast<std::uint8_t>(len);
        --count[len];
    }

    std::vector<std::uint32_t> perLength(maxBits + 2, 0);
    for (int i = 0; i < n; ++i) ++perLength[table.lengths[i]];
    perLength[0] = 0;
    std::vector<std::uint32_t> start(maxBits + 2, 0);
    // Lengths 1, 2, 2 give start[2] = (0 + 1) << 1 = 2, so the codes are 0, 10 and 11 in binary.
    for (int l = 1; l <= maxBits; ++l) start[l + 1] = (start[l] + perLength[l]) << 1;
    for (int i = 0; i < n; ++i)
        if (table.lengths[i] != 0)
            table.codes[i] = static_cast<std::uint16_t>(start[table.lengths[i]]++);
    return table;
}

}  // namespace lzh
