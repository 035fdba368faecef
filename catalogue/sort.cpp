#include "catalogue/sort.h"

#include <algorithm>
#include <deque>
#include <numeric>
#include <string_view>

namespace tavik {

// How the exchange sort treats equal keys. Pass i puts at position i the
// leftmost occurrence of the smallest key of positions i.. . On its way it
// carries the element of position i to the right: the carried element is put
// down at the first position holding a strictly smaller key, whose element is
// carried on, until the smallest one comes back to position i.
//
// Take the elements whose key is at most some key v, in their current order,
// and write S for a key below v and V for a key equal to v. Elements with a
// key above v never change that order, whatever their values. While keys
// below v remain, every pass removes the first S; when k > 0 V's stand before
// it, the first of them is carried to the slot of that S, so the leading k
// V's rotate by one: [v1 v2 .. vk] becomes [v2 .. vk v1]. Passes that place
// V's themselves take them from the left without reordering the rest.
//
// So the final order of the V's depends only on where the smaller keys lie:
// with the V's at original positions p1 < .. < ps and r_k smaller keys
// between p_k and p_(k+1) (after ps for k = s), the order comes from a queue
// that takes v_k at its back and then rotates r_k times, for k = 1 .. s.

namespace {

// Counts marked positions below a given position.
class PositionCounter
{
public:
    explicit PositionCounter(std::size_t size)
        : tree_(size + 1, 0)
    {
    }

    void mark(std::size_t position)
    {
        for (std::size_t i = position + 1; i < tree_.size(); i += i & (~i + 1))
            ++tree_[i];
    }

    // Marked positions in [0, end).
    int countBelow(std::size_t end) const
    {
        int count = 0;
        for (std::size_t i = end; i > 0; i -= i & (~i + 1))
            count += tree_[i];
        return count;
    }

private:
    std::vector<int> tree_;
};

} // namespace

std::vector<int> exchangeSortOrder(const std::vector<int> &ranks)
{
    const std::size_t n = ranks.size();
    std::vector<int> order;
    order.reserve(n);
    if (n == 0)
        return order;

    // The positions of each key, left to right (a counting sort by rank).
    const int rankCount = *std::max_element(ranks.begin(), ranks.end()) + 1;
    std::vector<int> groupStart(static_cast<std::size_t>(rankCount) + 1, 0);
    for (int r : ranks)
        ++groupStart[static_cast<std::size_t>(r) + 1];
    std::partial_sum(groupStart.begin(), groupStart.end(), groupStart.begin());
    std::vector<int> positions(n);
    {
        std::vector<int> next(groupStart.begin(), groupStart.end() - 1);
        for (std::size_t p = 0; p < n; ++p)
            positions[static_cast<std::size_t>(next[static_cast<std::size_t>(ranks[p])]++)] = static_cast<int>(p);
    }

    PositionCounter smaller(n);
    std::deque<int> queue;
    for (int rank = 0; rank < rankCount; ++rank) {
        const auto first = static_cast<std::size_t>(groupStart[static_cast<std::size_t>(rank)]);
        const auto last = static_cast<std::size_t>(groupStart[static_cast<std::size_t>(rank) + 1]);
        queue.clear();
        for (std::size_t g = first; g < last; ++g) {
            const auto position = static_cast<std::size_t>(positions[g]);
            const std::size_t end = g + 1 < last ? static_cast<std::size_t>(positions[g + 1]) : n;
            const int between = smaller.countBelow(end) - smaller.countBelow(position + 1);
            queue.push_back(positions[g]);
            const std::size_t size = queue.size();
            const std::size_t turns = static_cast<std::size_t>(between) % size;
            if (turns <= size / 2) {
                for (std::size_t t = 0; t < turns; ++t) {
                    queue.push_back(queue.front());
                    queue.pop_front();
                }
            } else {
                for (std::size_t t = turns; t < size; ++t) {
                    queue.push_front(queue.back());
                    queue.pop_back();
                }
            }
        }
        order.insert(order.end(), queue.begin(), queue.end());
        for (std::size_t g = first; g < last; ++g)
            smaller.mark(static_cast<std::size_t>(positions[g]));
    }
    return order;
}

std::vector<int> columnKeyRanks(const ComponentTable &table, int column)
{
    const int dataRows = std::max(table.rowCount() - 1, 0);
    std::vector<std::string_view> keys;
    keys.reserve(static_cast<std::size_t>(dataRows));
    for (int row = 1; row <= dataRows; ++row)
        keys.emplace_back(table.cell(column, row));

    // string_view compares its bytes as unsigned values, the shorter of a
    // prefix pair first: exactly the grid's comparison.
    std::vector<int> byKey(keys.size());
    std::iota(byKey.begin(), byKey.end(), 0);
    std::sort(byKey.begin(), byKey.end(),
              [&keys](int a, int b) { return keys[static_cast<std::size_t>(a)] < keys[static_cast<std::size_t>(b)]; });
    std::vector<int> ranks(keys.size());
    int rank = -1;
    for (std::size_t k = 0; k < byKey.size(); ++k) {
        const auto index = static_cast<std::size_t>(byKey[k]);
        if (k == 0 || keys[static_cast<std::size_t>(byKey[k - 1])] != keys[index])
            ++rank;
        ranks[index] = rank;
    }
    return ranks;
}

bool sortRowsByColumn(ComponentTable &table, int column)
{
    if (column < 0 || column >= table.columnCount())
        return false;
    const std::vector<int> order = exchangeSortOrder(columnKeyRanks(table, column));

    // Bring each row to its place with one exchange; at[q] is the original
    // index of the row now at data position q, where[x] the position of x.
    const std::size_t n = order.size();
    std::vector<int> at(n);
    std::vector<int> where(n);
    std::iota(at.begin(), at.end(), 0);
    std::iota(where.begin(), where.end(), 0);
    for (std::size_t p = 0; p < n; ++p) {
        const int wanted = order[p];
        const auto q = static_cast<std::size_t>(where[static_cast<std::size_t>(wanted)]);
        if (q == p)
            continue;
        table.swapRows(static_cast<int>(p) + 1, static_cast<int>(q) + 1);
        const int displaced = at[p];
        at[p] = wanted;
        where[static_cast<std::size_t>(wanted)] = static_cast<int>(p);
        at[q] = displaced;
        where[static_cast<std::size_t>(displaced)] = static_cast<int>(q);
    }
    return true;
}

} // namespace tavik
