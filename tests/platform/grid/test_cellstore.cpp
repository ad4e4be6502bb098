#include "platform/grid/CellStore.h"
#include "tests/platform/vb/Printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// The store against a plain table of strings, through many random writes, resizes,
// inserts, removals and reorders: compaction must never lose or mix a cell.
TEST(CellStore, KeepsEveryCellThroughRewritesResizesAndCompaction)
{
    grid::CellStore store;
    std::vector<std::vector<QString>> table;
    std::mt19937 rng(20240305);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    auto text = [&] {
        const int len = pick(4) == 0 ? 0 : 1 + pick(40);
        QString s;
        for (int i = 0; i < len; ++i) s.append(QChar(u'a' + pick(26)));
        if (pick(10) == 0) s.append(QStringLiteral("\t\n"));
        return s;
    };
    auto reshape = [&](int rows, int cols) {
        table.resize(size_t(rows));
        for (auto& row : table) row.resize(size_t(cols));
        store.resize(rows, cols);
    };
    reshape(1, 3);
    for (int step = 0; step < 20000; ++step) {
        const int rows = int(table.size()), cols = int(table[0].size());
        switch (pick(20)) {
        case 0:
            reshape(1 + pick(60), cols);
            break;
        case 1:
            reshape(rows, 1 + pick(6));
            break;
        case 2: {
            const int at = pick(rows + 1);
            store.insertRow(at);
            table.insert(table.begin() + at, std::vector<QString>(size_t(cols)));
            break;
        }
        case 3:
            if (rows > 1) {
                const int r = pick(rows);
                store.removeRow(r);
                table.erase(table.begin() + r);
            }
            break;
        case 4: {
            std::vector<int> order(static_cast<size_t>(rows), 0);
            for (int i = 0; i < rows; ++i) order[size_t(i)] = i;
            std::shuffle(order.begin(), order.end(), rng);
            store.reorderRows(order);
            std::vector<std::vector<QString>> next;
            for (int i : order) next.push_back(table[size_t(i)]);
            table = next;
            break;
        }
        case 5: {
            // A cell copied from another cell of the same store.
            const int r1 = pick(rows), c1 = pick(cols), r2 = pick(rows), c2 = pick(cols);
            store.set(r1, c1, store.view(r2, c2));
            table[size_t(r1)][size_t(c1)] = table[size_t(r2)][size_t(c2)];
            break;
        }
        default: {
            const int r = pick(rows), c = pick(cols);
            const QString t = text();
            store.set(r, c, t);
            table[size_t(r)][size_t(c)] = t;
        }
        }
        ASSERT_EQ(store.rows(), int(table.size()));
        ASSERT_EQ(store.cols(), int(table[0].size()));
        if (step % 97 == 0)
            for (int r = 0; r < store.rows(); ++r)
                for (int c = 0; c < store.cols(); ++c)
                    ASSERT_EQ(store.text(r, c), table[size_t(r)][size_t(c)]) << step << " " << r << "," << c;
    }
}

}  // namespace
