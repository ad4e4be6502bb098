/*
 * Turns criteria text such as "price > 5 AND name LIKE 'a*'" into a tree of conditions and tests
 * rows against it, and also reads sort lists and orders two values. parseCriteria() looks up
 * column names while parsing, so a tree holds column indexes and must be used with a store of the
 * same column layout. matches() then walks the tree for one row. Bad text raises an error while
 * parsing, whereas a value that cannot be compared during matching just counts as no match.
 * parseSort() and compareValues() do not use the tree.
 */
#include "platform/ado/Criteria.h"

#include "platform/vb/Convert.h"

#include <cmath>

namespace ado::detail {

namespace {


[[noreturn]] void badCriteria()
{
    raise(ErrorText::BadArguments, kRecordsetSource);
}

// Recursive descent over one cursor, i_, which every method moves forward past what it has read.
// orExpr() calls andExpr(), which calls factor(), so AND binds tighter: "a=1 OR b=2 AND c=3" means
// a=1 OR (b=2 AND c=3). Text and store are held by reference and must outlive the parser.
class Parser {
public:
    Parser(const QString& text, const RowStore& store) : s_(text), store_(store) {}

    std::unique_ptr<CriteriaNode> parseAll(bool single)
    {
        // A single condition bypasses factor(), so neither parentheses nor AND and OR are
        // accepted. With "a=1 AND b=2" the parser stops after 1, and the text left over raises the
        // error below.
        auto node = single ? condition() : orExpr();
        skipBlanks();
        if (i_ < s_.size())
            badCriteria();
        return node;
    }

private:
    const QString& s_;
    const RowStore& store_;
    int i_ = 0;

    void skipBlanks()
    {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
    }

    // Takes the word only if it ends there, so "ORDER" is not read as OR. On failure the cursor
    // has moved past blanks at most, which lets callers try one word after another.
    bool keyword(const char* word)
    {
        skipBlanks();
        const int n = int(qstrlen(word));
        if (i_ + n > s_.size())
            return false;
        if (QStringView(s_).mid(i_, n).compare(QLatin1String(word), Qt::CaseInsensitive) != 0)
            return false;
        if (i_ + n < s_.size() && (s_[i_ + n].isLetterOrNumber() || s_[i_ + n] == QLatin1Char('_')))
            return false;
        i_ += n;
        return true;
    }

    std::unique_ptr<CriteriaNode> orExpr()
    {
        auto left = andExpr();
        // Each round makes the tree so far the left child, so "A OR B OR C" becomes (A OR B) OR C.
        // andExpr() works the same way.
        while (keyword("OR")) {
            auto node = std::make_unique<CriteriaNode>();
            node->kind = CriteriaNode::Or;
            node->left = std::move(left);
            node->right = andExpr();
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<CriteriaNode> andExpr()
    {
        auto left = factor();
        while (keyword("AND")) {
            auto node = std::make_unique<CriteriaNode>();
            node->kind = CriteriaNode::And;
            node->left = std::move(left);
            node->right = factor();
            left = std::move(node);
        }
        return left;
    }

    std::unique_ptr<CriteriaNode> factor()
    {
        skipBlanks();
        if (i_ < s_.size() && s_[i_] == QLatin1Char('(')) {
            ++i_;
            // Parentheses start again at the lowest precedence, so they can hold any expression,
            // nested ones included.
            auto node = orExpr();
            skipBlanks();
            if (i_ >= s_.size() || s_[i_] != QLatin1Char(')'))
                badCriteria();
            ++i_;
            return node;
        }
        return condition();
    }

    // A bare name ends at the first character other than a letter, digit, "_" or ".", so a name
    // with a blank needs brackets. Bracketed text is taken exactly as written up to the first "]".
    QString fieldName()
    {
        skipBlanks();
        if (i_ >= s_.size())
            badCriteria();
        if (s_[i_] == QLatin1Char('[')) {
            const int end = s_.indexOf(QLatin1Char(']'), i_ + 1);
            if (end < 0)
                badCriteria();
            const QString name = s_.mid(i_ + 1, end - i_ - 1);
            i_ = end + 1;
            return name;
        }
        const int start = i_;
        while (i_ < s_.size() &&
               (s_[i_].isLetterOrNumber() || s_[i_] == QLatin1Char('_') || s_[i_] == QLatin1Char('.')))
            ++i_;
        if (i_ == start)
            badCriteria();
        return s_.mid(start, i_ - start);
    }

    CriteriaNode::Op op()
    {
        skipBlanks();
        auto take = [&](const char* t) {
            const int n = int(qstrlen(t));
            if (QStringView(s_).mid(i_, n) == QLatin1String(t)) {
                i_ += n;
                return true;
            }
            return false;
        };
        // Two-character operators are tried before their one-character beginnings. Otherwise "<=5"
        // would be read as "<" and leave "=5" for literal().
        if (take("<>") || take("!="))
            return CriteriaNode::Ne;
        if (take("<="))
            return CriteriaNode::Le;
        if (take(">="))
            return CriteriaNode::Ge;
        if (take("="))
            return CriteriaNode::Eq;
        if (take("<"))
            return CriteriaNode::Lt;
        if (take(">"))
            return CriteriaNode::Gt;
        if (keyword("LIKE"))
            return CriteriaNode::Like;
        // NOT is accepted only in front of LIKE; with anything else after it, control falls
        // through to the error.
        if (keyword("NOT")) {
            if (keyword("LIKE"))
                return CriteriaNode::NotLike;
        }
        badCriteria();
    }

    // 'text' (quotes doubled inside), #date#, a number, Null, True or False.
    vb::Variant literal(bool& isDate)
    {
        skipBlanks();
        isDate = false;
        if (i_ >= s_.size())
            badCriteria();
        const QChar c = s_[i_];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString v;
            ++i_;
            while (true) {
                if (i_ >= s_.size())
                    badCriteria();
                if (s_[i_] == c) {
                    // A doubled quote of the kind that opened the text stands for one: 'it''s'
                    // gives it's. The other kind of quote needs no doubling.
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == c) {
                        v += c;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                v += s_[i_++];
            }
            return vb::Variant(v);
        }
        if (c == QLatin1Char('#')) {
            const int end = s_.indexOf(QLatin1Char('#'), i_ + 1);
            if (end < 0)
                badCriteria();
            const QString text = s_.mid(i_ + 1, end - i_ - 1).trimmed();
            i_ = end + 1;
            isDate = true;
            // The ISO form, else month first as the provider reads date literals.
            if (auto serial = vb::detail::ParseDateSerial(text)) {
                if (text.size() >= 4 && text[4] == QLatin1Char('-'))
                    return vb::Variant::DateSerial(*serial);
            }
            // Day and month change places before the text is parsed again, and whatever follows
            // the first blank is kept: "3/5/2024 10:30" is handed on as "5/3/2024 10:30".
            const QStringList parts = text.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('/'));
            if (parts.size() == 3) {
                const QString swapped = parts[1] + QLatin1Char('/') + parts[0] + QLatin1Char('/') + parts[2] +
                                        text.mid(text.section(QLatin1Char(' '), 0, 0).size());
                if (auto serial = vb::detail::ParseDateSerial(swapped))
                    return vb::Variant::DateSerial(*serial);
            }
            badCriteria();
        }
        if (keyword("NULL"))
            return vb::Variant::Null();
        if (keyword("TRUE"))
            return vb::Variant(true);
        if (keyword("FALSE"))
            return vb::Variant(false);
        const int start = i_;
        // Stopping at ")" leaves it for factor(), so "(a=1)" works without a blank before the
        // parenthesis.
        while (i_ < s_.size() && !s_[i_].isSpace() && s_[i_] != QLatin1Char(')'))
            ++i_;
        const QString text = s_.mid(start, i_ - start);
        if (auto d = vb::detail::ParseNumber(text)) {
            // Whole numbers become integers, so 5.0 is stored as 5. The bound stays below the long
            // long maximum of about 9.22e18, beyond which the cast would be undefined; larger
            // values stay doubles.
            if (*d == std::floor(*d) && std::fabs(*d) < 9e18)
                return vb::Variant(static_cast<long long>(*d));
            return vb::Variant(*d);
        }
        badCriteria();
    }

    std::unique_ptr<CriteriaNode> condition()
    {
        auto node = std::make_unique<CriteriaNode>();
        const QString name = fieldName();
        node->column = store_.indexOf(name);
        // An unknown column is an error here, so evaluation never meets a negative index.
        if (node->column < 0)
            badCriteria();
        node->op = op();
        node->literal = literal(node->literalIsDate);
        if (node->op == CriteriaNode::Like || node->op == CriteriaNode::NotLike) {
            if (node->literal.isNull())
                badCriteria();
            // The pattern is upper-cased once here and the row's value in evalCondition(), which
            // makes LIKE ignore case.
            node->pattern = node->literal.toString().toUpper();
        } else if (node->literal.isNull() && node->op != CriteriaNode::Eq && node->op != CriteriaNode::Ne) {
            // Null has no order, so only = and <> accept it.
            badCriteria();
        }
        return node;
    }
};

// "*" and "%" stand for any run of characters; the comparison ignores case.
bool likeMatch(QStringView text, QStringView pattern)
{
    // starP is the last wildcard seen and starT the text position where its run currently ends. On
    // a mismatch the run grows by one character and matching resumes after the wildcard. With
    // "*XC" on "AXBXC", the X at 1 matches but B is not C, so the run grows until the X at 3 fits.
    // Going back to the last wildcard is enough, since earlier ones have already found their
    // match.
    int t = 0, p = 0, starP = -1, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == QLatin1Char('*') || pattern[p] == QLatin1Char('%'))) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP >= 0) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Wildcards left at the end may stand for nothing, so "AB*" matches "AB". An empty pattern
    // matches only an empty text.
    while (p < pattern.size() && (pattern[p] == QLatin1Char('*') || pattern[p] == QLatin1Char('%')))
        ++p;
    return p == pattern.size();
}

bool evalCondition(const CriteriaNode& c, const vb::Variant& v, const FieldMeta& meta)
{
    // Must come before the test for a Null value below, which would otherwise make "= Null" false
    // for exactly the rows it looks for.
    if (c.literal.isNull()) {
        if (c.op == CriteriaNode::Eq)
            return v.isNull();
        return !v.isNull();  // <> Null
    }
    // A missing value fails every other test, the negative ones too: "a <> 5" and "a NOT LIKE
    // 'x*'" both leave out rows where a is Null.
    if (v.isNull() || v.isEmpty())
        return false;
    if (c.op == CriteriaNode::Like || c.op == CriteriaNode::NotLike) {
        const bool m = likeMatch(v.toString().toUpper(), c.pattern);
        return c.op == CriteriaNode::Like ? m : !m;
    }
    int cmp;
    try {
        vb::Variant lit = c.literal;
        // The literal takes the field's type, as the provider compares them.
        if (isNumericType(meta.type) || meta.type == adBoolean) {
            // The text '12' is compared with a numeric field as the number 12. Text that is no
            // number matches nothing, not even with <>.
            if (lit.isString()) {
                auto d = vb::detail::ParseNumber(lit.toString());
                if (!d)
                    return false;
                lit = vb::Variant(*d);
            }
        } else if (isDateType(meta.type)) {
            if (!lit.isDate())
                lit = vb::Variant(lit.toDate());
        } else if (isTextType(meta.type)) {
            // A number literal becomes text here, so code = 5 compares a text field with "5".
            lit = vb::Variant(lit.toString());
        }
        cmp = v.compare(lit, true);
    } catch (const vb::ErrObject&) {
        // A failed conversion or comparison makes the row a non-match, so one odd value does not
        // stop the pass over the others.
        return false;
    }
    switch (c.op) {
    case CriteriaNode::Eq: return cmp == 0;
    case CriteriaNode::Ne: return cmp != 0;
    case CriteriaNode::Lt: return cmp < 0;
    case CriteriaNode::Gt: return cmp > 0;
    case CriteriaNode::Le: return cmp <= 0;
    case CriteriaNode::Ge: return cmp >= 0;
    default: return false;
    }
}

}  // namespace

std::unique_ptr<CriteriaNode> parseCriteria(const QString& text, const RowStore& store, bool singleCondition)
{
    Parser p(text, store);
    return p.parseAll(singleCondition);
}

// Evaluates left to right and stops as soon as the result is known, so the right side of an AND is
// not looked at when the left is false.
bool matches(const CriteriaNode& node, const Row& row, const RowStore& store)
{
    switch (node.kind) {
    case CriteriaNode::And: return matches(*node.left, row, store) && matches(*node.right, row, store);
    case CriteriaNode::Or: return matches(*node.left, row, store) || matches(*node.right, row, store);
    default: return evalCondition(node, store.valueOf(row, node.column), store.meta[node.column]);
    }
}

// Returns the keys in the order written: "[Order Date] DESC, id" gives Order Date descending, then
// id ascending. Empty text gives no keys, and an unknown column raises an error.
std::vector<RecordsetData::SortKey> parseSort(const QString& text, const RowStore& store)
{
    std::vector<RecordsetData::SortKey> keys;
    const QStringList parts = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString part : parts) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        bool desc = false;
        // The last word counts as a direction only if it is ASC or DESC; otherwise it stays part
        // of the name, so "Order Date" works without brackets. A column named Desc, standing
        // alone, has no blank before it and is read as a name.
        const int sp = part.lastIndexOf(QLatin1Char(' '));
        if (sp > 0) {
            const QString dir = part.mid(sp + 1).trimmed();
            if (dir.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) {
                desc = true;
                part = part.left(sp).trimmed();
            } else if (dir.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0) {
                part = part.left(sp).trimmed();
            }
        }
        // Brackets come off after the direction, because in "[a] DESC" the part does not yet end
        // with "]".
        if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')))
            part = part.mid(1, part.size() - 2);
        const int col = store.indexOf(part);
        if (col < 0)
            badCriteria();
        keys.push_back({col, desc});
    }
    return keys;
}

// Returns a negative, zero or positive number. Null and Empty count as equal to each other and
// come before every other value. Two texts are compared ignoring case, by character code and not
// by the rules of a language.
int compareValues(const vb::Variant& a, const vb::Variant& b)
{
    const bool an = a.isNull() || a.isEmpty();
    const bool bn = b.isNull() || b.isEmpty();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    if (a.isString() && b.isString())
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    try {
        return a.compare(b, true);
    } catch (const vb::ErrObject&) {
        // Values that cannot be compared directly are ordered by their text, so a sort gets an
        // answer instead of an error.
        return QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    }
}

}  // namespace ado::detail
