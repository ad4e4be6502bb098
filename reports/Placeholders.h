#pragma once

// The placeholders of a catalogued query: "[name]" stands for a value registered under that
// name, which travels as a text parameter, never spliced into the statement.

#include "platform/vb/Variant.h"

#include <QList>
#include <QPair>
#include <QString>

namespace reports {

struct BoundStatement {
    QString text;               // the statement with "?" where the placeholders stood
    QList<vb::Variant> values;  // one text per "?", in the order of the text
};

// Every "[name]" of a registered name, matched with case, becomes "?" and its value a
// parameter. A literal that is one placeholder ('[x]') becomes the parameter itself; in a
// longer literal ('%[x]%') the pieces are joined to it with "+", in parentheses. Comments,
// names not registered and names written in another case stay as written. The first value
// of a name registered twice holds.
BoundStatement BindPlaceholders(const QString& sql, const QList<QPair<QString, QString>>& registered);

}  // namespace reports
