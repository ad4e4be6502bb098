#pragma once

// Criteria of Find and Filter, and sort keys. Not part of the public interface.

#include "platform/ado/Internal.h"

#include <memory>

namespace ado::detail {

struct CriteriaNode {
    enum Kind { Condition, And, Or } kind = Condition;
    // Condition
    int column = -1;
    enum Op { Eq, Ne, Lt, Gt, Le, Ge, Like, NotLike } op = Eq;
    vb::Variant literal;  // Null for "= Null" / "<> Null"
    QString pattern;      // LIKE pattern, upper-cased, "*" and "%" as wildcards
    bool literalIsDate = false;
    // And / Or
    std::unique_ptr<CriteriaNode> left, right;
};

// Parses a criteria text over the store's fields. singleCondition: Find's form (one condition).
// Raises with ADO's description on a syntax error or an unknown field.
std::unique_ptr<CriteriaNode> parseCriteria(const QString& text, const RowStore& store, bool singleCondition);
bool matches(const CriteriaNode& node, const Row& row, const RowStore& store);

std::vector<RecordsetData::SortKey> parseSort(const QString& text, const RowStore& store);

// Order of two values for Sort: Null first, numbers as numbers, texts without regard to case,
// dates in time order.
int compareValues(const vb::Variant& a, const vb::Variant& b);

}  // namespace ado::detail
