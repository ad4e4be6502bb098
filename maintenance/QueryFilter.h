#pragma once

// The filter row of a lookup as pure functions: the value typed for a column of a given
// type, one comparison of a search field with it, and the query with that comparison put in
// at its outer level. The value always travels as a parameter, never inside the text.

#include "platform/vb/Variant.h"

#include <QList>
#include <QString>

#include <optional>

namespace maintenance {

// Positions of the operators in the filter row's list.
enum FilterOperator : int { Como = 0, MayorQue = 1, MenorQue = 2, IgualA = 3, DistintoDe = 4 };

struct FilteredQuery {
    QString sql;
    QList<vb::Variant> params;
};

// Whether a column of this ADO type holds dates (the search and the copy treat it as one).
bool isDateColumn(int adoType);

// The value typed for a column of this ADO type. Integer, money and numeric columns take a
// number without "-" (else nothing: the caller empties the box); date columns a text that
// reads as a date, as that day (else error 13, "Fecha Incorrecta :" and the text); every
// other column the text as typed.
std::optional<vb::Variant> searchValue(int adoType, const QString& text);

// "field op ?": LIKE, >, <, = or <> by the operator's position. A field that is not a plain
// name (a column expression) stands in parentheses. The field comes from the caller's code:
// an empty one, or one that holds ";", "?", a comment, a variable or unpaired parentheses,
// raises error 5.
QString comparisonFor(const QString& field, int op);
// What the "?" of the comparison receives: for "como" the pattern "%" + value + "%", the
// value as text; otherwise the value.
vb::Variant parameterFor(int op, const vb::Variant& value);

// The base query with the condition at its outer level: the base's own outer WHERE
// condition in parentheses, joined with AND; else a new WHERE. It goes before the outer
// GROUP BY, HAVING, ORDER BY or OPTION, else at the end; a closing ";" is dropped. The
// condition's parameters go in among the base's, where their "?" stands. A base it cannot
// place the condition in (no SELECT, UNION / EXCEPT / INTERSECT, two statements, unpaired
// parentheses) raises error 5 with a Spanish description.
FilteredQuery addCondition(const QString& base, const QList<vb::Variant>& baseParams,
                           const QString& condition, const QList<vb::Variant>& conditionParams);

// All of it: the base filtered on field by the operator and the value.
FilteredQuery filterQuery(const QString& base, const QList<vb::Variant>& baseParams, const QString& field,
                          int op, const vb::Variant& value);

}  // namespace maintenance
