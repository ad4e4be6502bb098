/*
 * Turns one search comparison into a parameterised query. The caller converts the typed text by
 * the column's type, and filterQuery then builds the comparison, shapes its value and places both
 * in the base SELECT. The SQL is examined as tokens whose positions point back into the original
 * text, so the base is cut and joined without being rewritten. The functions keep no state, and a
 * field, operator or base query that does not fit is refused with an error before any SQL is
 * returned.
 */
#include "maintenance/QueryFilter.h"

#include "foundation/basError.h"
#include "platform/ado/Enums.h"
#include "platform/ado/SqlTokens.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

namespace maintenance {

namespace {

using ado::sql::Token;

[[noreturn]] void rechazar(const QString& descripcion)
{
    throw vb::ErrObject(vb::ErrNumber::InvalidArgument, QString(), descripcion);
}

// Counts tokens and not characters, so a "?" inside a quoted text is not taken for a parameter.
int preguntasAntesDe(const std::vector<Token>& tokens, int posicion)
{
    int n = 0;
    for (const Token& t : tokens)
        if (t.start < posicion && ado::sql::isPunct(t, '?'))
            ++n;
    return n;
}

// A name, or names joined by points (tabla.columna, [dbo].[Tabla].[Columna]).
bool esNombreSimple(const std::vector<Token>& sig)
{
    // Names must stand at even positions and points at odd ones, with an odd total: "dbo.T.Col"
    // has five tokens and passes, "T." has two and fails, "a b" fails at its second token. An
    // empty list fails too.
    for (size_t i = 0; i < sig.size(); ++i) {
        const bool nombre = sig[i].kind == Token::Word || sig[i].kind == Token::QuotedName;
        if (i % 2 == 0 ? !nombre : !ado::sql::isPunct(sig[i], '.'))
            return false;
    }
    return sig.size() % 2 == 1;
}

// The end of the last significant token before token `limite`.
int finAntesDe(const std::vector<Token>& tokens, int limite)
{
    // limite is an index into the tokens, while the result is a position in the text. Blanks and
    // comments are stepped over, so text inserted there cannot land inside a trailing line
    // comment.
    for (int i = limite - 1; i >= 0; --i) {
        const Token& t = tokens[size_t(i)];
        if (!ado::sql::isTrivia(t))
            return t.start + t.length;
    }
    return 0;
}

}  // namespace

bool isDateColumn(int adoType)
{
    return adoType == ado::adDate || adoType == ado::adDBDate || adoType == ado::adDBTimeStamp;
}

std::optional<vb::Variant> searchValue(int adoType, const QString& text)
{
    switch (adoType) {
    case ado::adInteger:
    case ado::adCurrency:
    case ado::adNumeric: {
        const vb::Variant typed(text);
        // The minus sign is tested apart because IsNumeric accepts it; one anywhere refuses the
        // text, so "-5" and "1E-3" both give nothing.
        if (text.contains(QLatin1Char('-')) || !vb::IsNumeric(typed))
            return std::nullopt;
        if (adoType == ado::adCurrency)
            return vb::Variant(vb::CCur(typed));
        // Integer columns take this path too, so a fraction typed for one is kept and not rounded.
        return vb::Variant(vb::CDbl(typed));
    }
    default: break;
    }
    if (isDateColumn(adoType)) {
        const vb::Variant typed(text);
        if (!vb::IsDate(typed))
            throw vb::ErrObject(vb::ErrNumber::TypeMismatch, QString(), basError::Mensajes(16) + text);
        return vb::Variant(vb::CDate(typed).date());
    }
    return vb::Variant(text);
}

QString comparisonFor(const QString& field, int op)
{
    // Indexed by FilterOperator: the two lists must keep the same order and length, and the range
    // test below must cover both.
    static const char* const operadores[] = {" LIKE ?", " > ?", " < ?", " = ?", " <> ?"};
    if (op < Como || op > DistintoDe)
        rechazar(QStringLiteral("Operador de búsqueda desconocido: %1").arg(op));
    const std::vector<Token> tokens = ado::sql::tokenize(field);
    const std::vector<Token> sig = ado::sql::significant(tokens);
    // The depth is checked at each step as well as at the end: ")a(" finishes at 0 but is refused
    // when it falls to -1. A "?" is refused because the comparison brings exactly one value, and a
    // second mark would shift the parameters.
    int profundidad = 0;
    bool valido = !sig.empty();
    for (const Token& t : tokens) {
        if (t.kind == Token::Comment || t.kind == Token::Variable || ado::sql::isPunct(t, ';') ||
            ado::sql::isPunct(t, '?'))
            valido = false;
        else if (ado::sql::isPunct(t, '('))
            ++profundidad;
        else if (ado::sql::isPunct(t, ')') && --profundidad < 0)
            valido = false;
    }
    if (!valido || profundidad != 0)
        rechazar(QStringLiteral("El campo de búsqueda \"%1\" no es un nombre ni una expresión de columna")
                     .arg(field));
    const QString campo = field.trimmed();
    // An expression is wrapped so the operator applies to all of it: "a + b" gives "(a + b) = ?",
    // while "T.Nombre" stays bare.
    return (esNombreSimple(sig) ? campo : QLatin1Char('(') + campo + QLatin1Char(')')) +
           QLatin1String(operadores[op]);
}

vb::Variant parameterFor(int op, const vb::Variant& value)
{
    if (op == Como)
        return vb::Variant(QLatin1Char('%') + vb::CStr(value) + QLatin1Char('%'));
    return value;
}

FilteredQuery addCondition(const QString& base, const QList<vb::Variant>& baseParams,
                           const QString& condition, const QList<vb::Variant>& conditionParams)
{
    const std::vector<Token> tokens = ado::sql::tokenize(base);
    const ado::sql::OuterClauses outer = ado::sql::outerClauses(tokens);
    if (outer.select < 0)
        rechazar(QStringLiteral("La consulta no es un SELECT: no admite un filtro"));
    if (outer.compound)
        rechazar(QStringLiteral("La consulta une varias consultas (UNION, EXCEPT o INTERSECT): "
                                "no admite un filtro"));
    if (outer.several)
        rechazar(QStringLiteral("El texto tiene más de una consulta: no admite un filtro"));
    if (outer.unbalanced)
        rechazar(QStringLiteral("La consulta tiene paréntesis sin pareja: no admite un filtro"));

    // fin is where the kept text ends, and punto where the condition goes: before the outer GROUP
    // BY, ORDER BY or similar clause, else the same as fin.
    const int fin = finAntesDe(tokens, outer.end);
    const int punto = outer.tail >= 0 ? finAntesDe(tokens, outer.tail) : fin;
    QString sql;
    if (outer.where >= 0) {
        const Token& where = tokens[size_t(outer.where)];
        const int despues = where.start + where.length;
        // AND binds tighter than OR, so "a = 1 OR b = 2" must be wrapped, or the new condition
        // would limit only b = 2. The condition itself goes in as given; one with an outer OR must
        // bring its own parentheses.
        sql = base.left(despues) + QStringLiteral(" (") + base.mid(despues, punto - despues).trimmed() +
              QStringLiteral(") AND ") + condition;
    } else {
        sql = base.left(punto) + QStringLiteral(" WHERE ") + condition;
    }
    sql += base.mid(punto, fin - punto);

    FilteredQuery out{sql, baseParams};
    // With "WHERE a = ? GROUP BY b HAVING COUNT(*) > ?" and values 1 and 5, one mark stands before
    // punto, so the new value goes in at index 1: 1, new, 5. The minimum keeps the insertion in
    // range when fewer values than marks were given.
    const int antes = qMin(preguntasAntesDe(tokens, punto), int(baseParams.size()));
    for (int i = 0; i < conditionParams.size(); ++i)
        out.params.insert(antes + i, conditionParams[i]);
    return out;
}

FilteredQuery filterQuery(const QString& base, const QList<vb::Variant>& baseParams, const QString& field,
                          int op, const vb::Variant& value)
{
    return addCondition(base, baseParams, comparisonFor(field, op), {parameterFor(op, value)});
}

}  // namespace maintenance
