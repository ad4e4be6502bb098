#include "platform/grid/CellStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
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
        for (int i = 0; i < len; ++i)
            s.append(QChar(u'a' + pick(26)));
        if (pick(10) == 0)
            s.append(QStringLiteral("\t\n"));
        return s;
    };
    auto reshape = [&](int rows, int cols) {
        table.resize(size_t(rows));
        for (auto& row : table)
            row.resize(size_t(cols));
        store.resize(rows, cols);
    };
    reshape(1, 3);
    // Column 0 writes its values its own way; a function that throws reads as "".
    store.setTextOf(0, [](const vb::Variant& v) { return QStringLiteral("#%1").arg(v.toLong()); });
    grid::CellStore throwing;
    throwing.resize(1, 1);
    throwing.setTextOf(0, [](const vb::Variant&) -> QString { throw std::runtime_error("no"); });
    throwing.setValue(0, 0, vb::Variant(1));
    EXPECT_EQ(throwing.text(0, 0), "");
    for (int step = 0; step < 40000; ++step) {
        const int rows = int(table.size()), cols = int(table[0].size());
        switch (pick(20)) {
        case 0: reshape(1 + pick(60), cols); break;
        case 1:
            if (pick(3) == 0)
                reshape(rows, 1 + pick(6));  // column 0 keeps its function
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
            for (int i = 0; i < rows; ++i)
                order[size_t(i)] = i;
            std::shuffle(order.begin(), order.end(), rng);
            store.reorderRows(order);
            std::vector<std::vector<QString>> next;
            for (int i : order)
                next.push_back(table[size_t(i)]);
            table = next;
            break;
        }
        case 5: {
            // A cell copied from another cell of the same store.
            const int r1 = pick(rows), c1 = pick(cols), r2 = pick(rows), c2 = pick(cols);
            store.set(r1, c1, store.text(r2, c2));
            table[size_t(r1)][size_t(c1)] = table[size_t(r2)][size_t(c2)];
            break;
        }
        case 6:
        case 7:
        case 8: {
            // A value: column 0 writes it with its own text function, the others as CStr.
            const int r = pick(rows), c = pick(cols);
            const int v = int(rng() % 100000) - 50000;
            store.setValue(r, c, vb::Variant(v));
            table[size_t(r)][size_t(c)] = c == 0 ? QStringLiteral("#%1").arg(v) : QString::number(v);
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
        // Half the rows at a time, so that unread values live through compactions.
        if (step % 97 == 0) {
            for (int r = (step / 97) % 2; r < store.rows(); r += 2)
                for (int c = 0; c < store.cols(); ++c)
                    ASSERT_EQ(store.text(r, c), table[size_t(r)][size_t(c)]) << step << " " << r << "," << c;
        }
    }
}

}  // namespace
