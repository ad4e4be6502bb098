/*
 * Collects the pending rows of a recordset, writes each as an INSERT, UPDATE or DELETE, and keeps
 * per row a SentState of what the database was last told. That record links the parts: UpdateBatch
 * creates it, then acceptSentRows turns it into the row's new baseline, or revertSentRows drops it
 * and makes the row pending again. Outside a transaction acceptance follows at once; inside one,
 * the store is listed on the connection and the row states stay as they were. A row edited again
 * before the commit is compared with its sent values, not with those first fetched.
 */
#include "platform/ado/Recordset.h"

#include "platform/ado/Identity.h"
#include "platform/ado/Internal.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

// UpdateBatch: the pending rows as parameterised statements by key, and what a commit or a
// rollback of the transaction then does with them.

namespace ado {

using namespace detail;

namespace {


// For SQLite the name goes in double quotes with inner quotes doubled, so a"b becomes "a""b";
// other dialects go through quoteIdentifier.
QString quoteName(const QString& name, Dialect dialect)
{
    if (dialect == Dialect::Sqlite) {
        QString v = name;
        v.replace(QLatin1Char('"'), QLatin1String("\"\""));
        return QLatin1Char('"') + v + QLatin1Char('"');
    }
    return quoteIdentifier(name);
}

// The changes of a recordset built in memory become its rows as read.
void acceptInMemory(RowStore& store, const std::vector<Row*>& rows)
{
    // Deleted rows are flagged, not erased, so Row pointers stay valid. The epoch moves once per
    // call however many rows went, and not at all if none did.
    bool removed = false;
    for (Row* r : rows) {
        if (r->state == RowState::Deleted) {
            r->removed = true;
            removed = true;
        } else {
            r->state = RowState::Unmodified;
            r->original.clear();
            r->dirty.clear();
        }
        r->conflict = false;
    }
    if (removed)
        ++store.epoch;
}

}  // namespace

namespace detail {

// Makes the sent state the baseline of each row that has one; rows without a SentState are left
// alone, so conflicting or unsent rows stay pending.
void acceptSentRows(RowStore& store)
{
    bool removed = false;
    for (auto& up : store.rows) {
        Row& r = *up;
        if (!r.sent)
            continue;
        SentState& s = *r.sent;
        // Equal versions mean no edit since the send, so the row can be settled completely.
        // Otherwise the later edit must stay pending.
        if (r.version == s.version) {
            if (!s.exists) {
                r.removed = true;
                removed = true;
            } else {
                r.state = RowState::Unmodified;
                r.original.clear();
                r.dirty.clear();
            }
        } else {
            // Changed again after it was sent: the database now holds the sent state.
            r.original = s.values;
            // The insert has already happened: a New row sent at version 5 and edited to 6 must go
            // out next as an UPDATE, not as a second INSERT.
            if (s.exists && r.state == RowState::New)
                r.state = RowState::Modified;
        }
        r.conflict = false;
        r.sent.reset();
    }
    if (removed)
        ++store.epoch;
}

// Makes sent rows pending again. State and original values need no repair, because sending leaves
// both untouched; just the dirty flags and the identity value have to be put back.
void revertSentRows(RowStore& store)
{
    for (auto& up : store.rows) {
        Row& r = *up;
        if (!r.sent)
            continue;
        SentState& s = *r.sent;
        if (!s.dirty.empty()) {
            // Sending empties the dirty flags, so a row not edited since has none to merge into.
            // Sent flags 1,0,1 merged with a later edit 0,1,0 give 1,1,1, and the next batch
            // writes all three columns.
            if (r.dirty.empty())
                r.dirty.assign(s.dirty.size(), false);
            for (size_t i = 0; i < s.dirty.size() && i < r.dirty.size(); ++i)
                r.dirty[i] = r.dirty[i] || s.dirty[i];
        }
        if (s.identityColumn >= 0)
            r.values[s.identityColumn] = s.identityBefore;
        r.sent.reset();
    }
}

}  // namespace detail

void Recordset::UpdateBatch(AffectEnum affect)
{
    RecordsetData& d = data();
    d.requireOpen();
    RowStore& store = *d.store;
    if (store.lockType == adLockReadOnly)
        raiseNotUpdatable();
    d.sync();
    d.finishEdit();
    std::shared_ptr<ConnectionData> cn = store.connection;
    // Without a connection, an empty source tells a recordset built in memory from a detached one;
    // the detached one has a source and raises an error instead of accepting its changes locally.
    const bool inMemory = !cn && store.source.isEmpty();
    if (!inMemory && (!cn || !cn->open || cn->catalogueOnly))
        raiseInvalidConnection();

    std::vector<Row*> rows;
    if (affect == adAffectCurrent) {
        if (Row* r = d.current())
            rows.push_back(r);
    } else if (affect == adAffectGroup) {
        rows = d.view;
    } else {
        // Goes through the whole store rather than the view, so pending rows hidden by a filter
        // are sent too.
        for (auto& up : store.rows)
            rows.push_back(up.get());
    }
    std::vector<Row*> todo;
    // A row already sent at its present version is skipped, so a second UpdateBatch in the same
    // transaction does not repeat its statement.
    for (Row* r : rows)
        if (!r->removed && r->pending() && (!r->sent || r->sent->version != r->version))
            todo.push_back(r);
    if (todo.empty())
        return;
    if (inMemory) {
        acceptInMemory(store, todo);
        return;
    }

    if (store.baseTable.isEmpty())
        raise(ErrorText::NoBaseTable, kRecordsetSource);
    const TableInfo* ti = cn->tableInfo(store.baseTable);
    std::vector<int> keys;
    if (store.tableHasKey && ti) {
        int tableKeys = 0;
        for (const ColumnInfo& c : ti->columns)
            if (c.key)
                ++tableKeys;
        // Every key column of the table must have been fetched. With a two-column key and just one
        // of them read, 1 < 2 raises, since a condition on half a key could match several rows.
        keys = store.keyColumns;
        if (int(keys.size()) < tableKeys)
            raise(ErrorText::NoKeyColumns, kRecordsetSource);
    } else {
        // With no usable key, all table columns except long ones identify the row. Two identical
        // rows then both match, and the affected count of 2 raises TooManyRowsChanged.
        for (size_t i = 0; i < store.meta.size(); ++i) {
            const FieldMeta& m = store.meta[i];
            if (!m.baseColumn.isEmpty() && !(m.attributes & adFldLong))
                keys.push_back(int(i));
        }
    }
    int identityColumn = -1;
    for (size_t i = 0; i < store.meta.size(); ++i)
        if (store.meta[i].autoIncrement)
            identityColumn = int(i);

    const Dialect dialect = cn->dialect;
    const QString table = quoteName(store.baseTable, dialect);
    auto col = [&](int i) { return quoteName(store.meta[i].baseColumn, dialect); };
    // Statements are prepared once per shape (kind, columns written, Nulls in the condition)
    // and reused for every row of that shape.
    struct Prepared {
        QString sql;
        std::shared_ptr<QSqlQuery> query;
    };
    QHash<QByteArray, Prepared> prepared;
    std::vector<const vb::Variant*> params;
    // Runs the statement for a shape with the current params, calling build just the first time.
    // The returned query is owned through a shared_ptr, so the reference stays good when another
    // shape is added to the hash.
    auto run = [&](const QByteArray& shape, const auto& build) -> QSqlQuery& {
        Prepared& p = prepared[shape];
        if (!p.query) {
            p.sql = build();
            p.query = std::make_shared<QSqlQuery>(cn->db);
            p.query->setForwardOnly(true);
            cn->prepare(*p.query, p.sql);
        }
        runPrepared(*cn, *p.query, p.sql, params);
        return *p.query;
    };
    // Condition columns: the key, then the written columns (or, by the update criteria, every
    // column read from the table) that the key does not hold.
    std::vector<char> isKey(store.meta.size(), 0);
    for (int k : keys)
        isKey[k] = 1;
    std::vector<int> readCols;
    for (size_t i = 0; i < store.meta.size(); ++i)
        if (!store.meta[i].baseColumn.isEmpty())
            readCols.push_back(int(i));
    const bool allCols = d.updateCriteria == adCriteriaAllCols;
    std::vector<int> whereCols;
    // Fills whereCols for conditionText and appends the condition's values to params, so the SET
    // values must already be there: placeholders bind in order. Null belongs to the shape because
    // IS NULL takes no placeholder. Column numbers take two bytes: 300 becomes 44 and 2. An update
    // of column 2, formerly Null, with key column 0 binds the new value, then the key.
    auto conditionOf = [&](const std::vector<vb::Variant>& baseline, const std::vector<int>& written,
                           QByteArray& shape) {
        whereCols = keys;
        for (int c : allCols ? readCols : written)
            if (!isKey[c] && !(store.meta[c].attributes & adFldLong))
                whereCols.push_back(c);
        shape += '|';
        for (int c : whereCols) {
            const bool null = baseline[c].isNull() || baseline[c].isEmpty();
            shape += char(c & 0x7f);
            shape += char(c >> 7);
            shape += null ? 'n' : 'v';
            if (!null)
                params.push_back(&baseline[c]);
        }
    };
    // Relies on whereCols as conditionOf has just left it, and must make the same Null test, or
    // the placeholders and params would no longer match in number.
    auto conditionText = [&](const std::vector<vb::Variant>& baseline) {
        QStringList conds;
        for (int c : whereCols)
            conds << (baseline[c].isNull() || baseline[c].isEmpty()
                          ? col(c) + QStringLiteral(" IS NULL")
                          : exactlyEquals(col(c), isTextType(store.meta[c].type), dialect));
        return conds.join(QStringLiteral(" AND "));
    };
    // Finds the row by its current key values, so a new identity value must be stored before the
    // call. Columns just written keep their values; the others and the identity column are
    // overwritten. If no row comes back, nothing changes.
    auto readBack = [&](Row& r, const std::vector<int>& written) {
        QStringList cols, conds;
        for (int c : readCols)
            cols << col(c);
        params.clear();
        for (int k : keys) {
            conds << col(k) + QStringLiteral(" = ?");
            params.push_back(&r.values[k]);
        }
        QSqlQuery& q = run(QByteArray("R"), [&] {
            return QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                .arg(cols.join(QLatin1Char(',')), table, conds.join(QStringLiteral(" AND ")));
        });
        if (q.next())
            for (size_t i = 0; i < readCols.size(); ++i) {
                const int c = readCols[i];
                if (std::find(written.begin(), written.end(), c) == written.end() && c != identityColumn)
                    r.values[c] = fromDb(q.value(int(i)), store.meta[c]);
            }
        q.finish();
    };

    int conflicts = 0;
    // Inside a transaction the store is registered once, however many batches are sent, and held
    // weakly, so the list does not keep a closed recordset's rows alive.
    auto finish = [&]() {
        if (!cn->inTransaction) {
            acceptSentRows(store);
        } else {
            bool known = false;
            for (auto& w : cn->sentStores)
                if (w.lock().get() == &store)
                    known = true;
            if (!known)
                cn->sentStores.push_back(d.store);
        }
    };
    try {
        std::vector<int> dirty;
        for (Row* r : todo) {
            const bool sentBefore = bool(r->sent);
            // The baseline is what the database should hold now: the values of the last send if
            // there was one, otherwise the originals. Using it for the key too lets a row whose
            // key was edited still be found.
            const std::vector<vb::Variant>& baseline = sentBefore ? r->sent->values : r->originalValues();
            const bool baselineExists = sentBefore ? r->sent->exists : r->state != RowState::New;
            dirty.clear();
            for (size_t i = 0; i < r->dirty.size(); ++i)
                if (r->dirty[i] && !store.meta[i].baseColumn.isEmpty() && !store.meta[i].autoIncrement)
                    dirty.push_back(int(i));
            bool nowExists = baselineExists;
            bool conflict = false;
            vb::Variant identityBefore;
            bool identityFilled = false;
            params.clear();
            QByteArray shape;
            if (r->state == RowState::Deleted) {
                if (baselineExists) {
                    shape += 'D';
                    conditionOf(baseline, {}, shape);
                    QSqlQuery& q = run(shape, [&] {
                        return withRowCount(
                            QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, conditionText(baseline)),
                            dialect);
                    });
                    const int n = q.numRowsAffected();
                    if (n == 0)
                        conflict = true;
                    else if (n > 1)
                        raise(ErrorText::TooManyRowsChanged, kRecordsetSource);
                }
                // A row added and deleted before it was ever sent needs no statement; it is
                // recorded as not existing, and acceptance then removes it.
                nowExists = false;
            } else if (!baselineExists) {
                shape += 'I';
                for (int c : dirty) {
                    shape += char(c & 0x7f);
                    shape += char(c >> 7);
                    params.push_back(&r->values[c]);
                }
                QSqlQuery& q = run(shape, [&] {
                    if (dirty.empty())
                        return withIdentityRead(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table),
                                                dialect, identityColumn >= 0);
                    QStringList cols, marks;
                    for (int c : dirty) {
                        cols << col(c);
                        marks << QStringLiteral("?");
                    }
                    return withIdentityRead(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(table, cols.join(QLatin1Char(',')),
                                                     marks.join(QLatin1Char(','))),
                                            dialect, identityColumn >= 0);
                });
                const vb::Variant id = cn->readIdentity(q);
                if (identityColumn >= 0 && !id.isNull()) {
                    identityBefore = r->values[identityColumn];
                    r->values[identityColumn] = id;
                    identityFilled = true;
                }
                // Compared whole later, the row must hold what the server filled in (its
                // defaults) for the columns the insert did not write.
                if (allCols && store.tableHasKey) {
                    q.finish();  // a server connection runs one statement's results at a time
                    readBack(*r, dirty);
                }
                nowExists = true;
            } else if (!dirty.empty()) {
                shape += 'U';
                for (int c : dirty) {
                    shape += char(c & 0x7f);
                    shape += char(c >> 7);
                    params.push_back(&r->values[c]);
                }
                conditionOf(baseline, dirty, shape);
                QSqlQuery& q = run(shape, [&] {
                    QStringList sets;
                    for (int c : dirty)
                        sets << col(c) + QStringLiteral(" = ?");
                    return withRowCount(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                            .arg(table, sets.join(QStringLiteral(", ")),
                                                 conditionText(baseline)),
                                        dialect);
                });
                const int n = q.numRowsAffected();
                if (n == 0)
                    conflict = true;
                else if (n > 1)
                    raise(ErrorText::TooManyRowsChanged, kRecordsetSource);
            }
            if (conflict) {
                // Skipping the bookkeeping below keeps the row pending. The loop goes on: with one
                // conflict among five rows the other four are still sent, and the error is raised
                // after finish.
                r->conflict = true;
                ++conflicts;
                continue;
            }
            r->conflict = false;
            if (!r->sent) {
                r->sent = std::make_unique<SentState>();
                r->sent->dirty = r->dirty;
            } else {
                // For a row sent before in this transaction the flags accumulate, so a rollback
                // restores the columns of every send, not just the last.
                if (r->sent->dirty.size() < r->dirty.size())
                    r->sent->dirty.resize(r->dirty.size(), false);
                for (size_t i = 0; i < r->dirty.size(); ++i)
                    if (r->dirty[i])
                        r->sent->dirty[i] = true;
            }
            // The first saved value is kept, so a rollback returns to the identity the row had
            // before any send.
            if (identityFilled && r->sent->identityColumn < 0) {
                r->sent->identityColumn = identityColumn;
                r->sent->identityBefore = identityBefore;
            }
            // Taken after the identity and read-back values are in place, so the next condition
            // compares with what the server stored.
            r->sent->values = r->values;
            r->sent->exists = nowExists;
            r->sent->version = r->version;
            r->dirty.clear();
        }
    } catch (...) {
        // Rows sent before the failure still need accepting or registering. If the third of three
        // rows fails outside a transaction, the first two are settled and the third stays pending.
        finish();
        throw;
    }
    finish();
    if (conflicts > 0)
        raise(ErrorText::RowChanged, kRecordsetSource);
}

UpdateCriteriaEnum Recordset::UpdateCriteria() const
{
    return data().updateCriteria;
}

void Recordset::setUpdateCriteria(UpdateCriteriaEnum criteria)
{
    // Any value other than adCriteriaAllCols falls back to the default.
    data().updateCriteria = criteria == adCriteriaAllCols ? adCriteriaAllCols : adCriteriaUpdCols;
}

}  // namespace ado
