/*
 * Turns T-SQL text into the form SQLite reads, by nesting its tokens into brackets and CASE blocks
 * and then writing that tree back out as text. Writing goes from the inside out: a nested part is
 * rendered first and returns to its level as one finished operand, with a flag that tells whether
 * it is a join of texts. On each level the plus chains are settled before the select-list aliases
 * are moved. Tree and pieces refer to tokens by index or pointer, and text is copied from the
 * source by token position, so the token vector and the source string must stay alive and
 * unchanged until rendering ends.
 */
#include "platform/ado/SqliteExpressions.h"

#include "platform/ado/SqlTokens.h"

#include <algorithm>
#include <vector>

namespace ado::detail {

namespace {

using sql::isPunct;
using sql::isTrivia;
using sql::isWord;
using sql::Token;

// A statement as nested parts: parenthesised groups and CASE ... END blocks hold their own
// sequence, so that every rewrite sees the operands of one level.
struct Node {
    enum Kind { Leaf, Group, Case } kind = Leaf;
    int first = -1;  // the token; for a group its "(", for a block its CASE
    int last = -1;   // ")" or END; -1 when the text ends first
    std::vector<Node> kids;
};

// The nested calls of sequence share the one cursor i_, which only moves forward, so an instance
// can parse its tokens once; a second parse() would find the cursor at the end and return nothing.
class Parser {
public:
    explicit Parser(const std::vector<Token>& toks) : t_(toks) {}

    std::vector<Node> parse() { return sequence(Node::Leaf); }

private:
    // Reads up to the closer of the enclosing part (Leaf: the whole text).
    std::vector<Node> sequence(Node::Kind inside)
    {
        std::vector<Node> out;
        while (i_ < t_.size()) {
            const Token& k = t_[i_];
            // The closer is left unread for the caller to check. On the top level a stray ")" or
            // END is no closer and becomes a plain leaf, so unbalanced text still comes out whole.
            if (isPunct(k, ')') && inside != Node::Leaf)
                return out;  // a CASE left open inside a group ends with the group
            if (isWord(k, "END") && inside == Node::Case)
                return out;
            if (isPunct(k, '(') || isWord(k, "CASE")) {
                const Node::Kind kind = isPunct(k, '(') ? Node::Group : Node::Case;
                Node n{kind, int(i_++), -1, {}};
                n.kids = sequence(kind);
                // The closer is taken only if it fits this part. In "(CASE x)" the block stops at
                // the ")", keeps last at -1 and leaves the cursor there, so that the enclosing
                // group can close with it.
                if (i_ < t_.size() && (kind == Node::Group ? isPunct(t_[i_], ')') : isWord(t_[i_], "END")))
                    n.last = int(i_++);
                out.push_back(std::move(n));
                continue;
            }
            out.push_back(Node{Node::Leaf, int(i_++), -1, {}});
        }
        return out;
    }

    const std::vector<Token>& t_;
    size_t i_ = 0;
};

// These words end a "+" chain, and a bracket after one of them does not make it a call, apart from
// LEFT and RIGHT, which pieces() lets through. TOP has to be here: read as a call, "TOP (10)"
// would become a single piece and aliasSelectItems would not see the TOP. CASE is missing because
// the parser has already made it a node of its own.
bool isKeyword(const Token& t)
{
    static const char* words[] = {"SELECT", "FROM",    "WHERE",  "AND",      "OR",     "NOT",     "WHEN",
                                  "THEN",   "ELSE",    "END",    "AS",       "ON",     "JOIN",    "INNER",
                                  "LEFT",   "RIGHT",   "FULL",   "OUTER",    "CROSS",  "IS",      "IN",
                                  "LIKE",   "BETWEEN", "EXISTS", "ESCAPE",   "ORDER",  "GROUP",   "BY",
                                  "HAVING", "UNION",   "ALL",    "DISTINCT", "TOP",    "PERCENT", "INTO",
                                  "VALUES", "SET",     "UPDATE", "INSERT",   "DELETE", "COLLATE", "ASC",
                                  "DESC",   "WITH",    "TIES",   "FOR",      "OPTION", "EXCEPT",  "INTERSECT",
                                  "LIMIT",  "OFFSET",  "ANY",    "SOME"};
    for (const char* w : words)
        if (isWord(t, w))
            return true;
    return false;
}

// Words after which a select list ends.
bool endsSelectList(const Token& t)
{
    for (const char* w : {"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "EXCEPT", "INTERSECT",
                          "FOR", "OPTION"})
        if (isWord(t, w))
            return true;
    return false;
}

// One significant piece of a level, or the blanks and comments between them.
struct Elem {
    enum Kind { Trivia, Operand, Dot, Product, Plus, Minus, Comma, Keyword, Other } kind;
    QString text;
    // Null for blanks, groups and calls, which lets the alias code tell a bare name or keyword
    // from text that has already been rendered.
    const Token* token = nullptr;  // single-token pieces
    bool joinsTexts = false;       // a text literal, or a bracketed join of texts
    QString prefix{}, suffix{};    // added around the piece
    bool dropped = false;
};

struct Rendered {
    QString text;
    bool joinsTexts = false;  // the whole level is one join of texts
};

class Writer {
public:
    Writer(const QString& s, const std::vector<Token>& toks) : s_(s), t_(toks) {}

    Rendered render(const std::vector<Node>& seq)
    {
        std::vector<Elem> elems = pieces(seq);
        // Must run before the aliases are moved, since both add to the suffix of the last piece.
        // "x = 'n' + a * b" first gets its brackets and then its alias: "'n' || (a * b) AS x". The
        // other way round, the bracket would close after the alias.
        const bool whole = joinTexts(elems);
        aliasSelectItems(elems);
        Rendered r;
        for (const Elem& e : elems)
            if (!e.dropped)
                r.text += e.prefix + e.text + e.suffix;
        r.joinsTexts = whole;
        return r;
    }

private:
    // A part that was never closed has last at -1 and so gets no closer in the output either.
    QString raw(int k) const { return k < 0 ? QString() : s_.mid(t_[k].start, t_[k].length); }

    QString node(const Node& n, bool* joinsTexts = nullptr)
    {
        if (n.kind == Node::Leaf)
            return raw(n.first);
        const Rendered inner = render(n.kids);
        // Only a bracketed group can pass on that it is a join of texts; a CASE block counts as an
        // ordinary operand whatever it holds.
        if (joinsTexts)
            *joinsTexts = n.kind == Node::Group && inner.joinsTexts;
        return raw(n.first) + inner.text + raw(n.last);
    }

    static size_t nextSignificant(const std::vector<Node>& seq, size_t from, const std::vector<Token>& t)
    {
        while (from < seq.size() && seq[from].kind == Node::Leaf && isTrivia(t[seq[from].first]))
            ++from;
        return from;
    }

    // The arguments of a call, split at its commas, without the blanks around each.
    std::vector<QString> arguments(const std::vector<Node>& kids)
    {
        // Starting with one part means that empty brackets give one empty argument, and otherwise
        // there is one argument more than there are commas. Commas in deeper brackets sit in the
        // kids of their own node and do not split here.
        std::vector<std::vector<Node>> parts(1);
        for (const Node& k : kids) {
            if (k.kind == Node::Leaf && isPunct(t_[k.first], ','))
                parts.emplace_back();
            else
                parts.back().push_back(k);
        }
        std::vector<QString> out;
        for (auto& p : parts) {
            auto blank = [&](const Node& k) {
                // Only blanks are trimmed. Comments stay in the argument, which is why a closing
                // line comment needs the line break added below.
                return k.kind == Node::Leaf && t_[k.first].kind == Token::Space;
            };
            while (!p.empty() && blank(p.front()))
                p.erase(p.begin());
            while (!p.empty() && blank(p.back()))
                p.pop_back();
            // Each argument is rendered as a level of its own, so the rewrites reach into it:
            // RIGHT('a' + b, 2) becomes substr('a' || b, -(2)).
            QString text = render(p).text;
            // a line comment at the end must not swallow what follows it
            if (!p.empty() && p.back().kind == Node::Leaf && t_[p.back().first].kind == Token::Comment &&
                raw(p.back().first).startsWith(QLatin1String("--")))
                text += QLatin1Char('\n');
            out.push_back(text);
        }
        return out;
    }

    std::vector<Elem> pieces(const std::vector<Node>& seq)
    {
        std::vector<Elem> out;
        for (size_t k = 0; k < seq.size(); ++k) {
            const Node& n = seq[k];
            if (n.kind != Node::Leaf) {
                Elem e{Elem::Operand, QString()};
                e.text = node(n, &e.joinsTexts);
                out.push_back(std::move(e));
                continue;
            }
            const Token& tk = t_[n.first];
            if (isTrivia(tk)) {
                out.push_back({Elem::Trivia, raw(n.first)});
                continue;
            }
            if (tk.kind == Token::Word) {
                // The bracket of a call may stand apart from its name, with blanks or comments
                // between; g is seq.size() when nothing significant follows.
                const size_t g = nextSignificant(seq, k + 1, t_);
                const bool call = g < seq.size() && seq[g].kind == Node::Group;
                // RIGHT without a bracket, as in a join, stays a keyword. With an unclosed bracket
                // or a number of arguments other than two, it is copied below like any other call.
                if (call && isWord(tk, "RIGHT") && seq[g].last >= 0) {
                    const std::vector<QString> args = arguments(seq[g].kids);
                    if (args.size() == 2) {
                        // A negative start makes SQLite's substr count from the end of the text.
                        // The brackets make the minus cover the whole count: RIGHT(x, n + 1)
                        // becomes substr(x, -(n + 1)).
                        out.push_back({Elem::Operand, QStringLiteral("substr(") + args[0] +
                                                          QStringLiteral(", -(") + args[1] +
                                                          QStringLiteral("))")});
                        // The group is already part of the operand, so the loop must go on behind
                        // it or it would be written twice.
                        k = g;
                        continue;
                    }
                }
                // A call becomes one operand together with its brackets. A keyword such as IN or
                // VALUES stays a piece of its own, and the group after it is then read as a
                // separate operand.
                if (call && (!isKeyword(tk) || isWord(tk, "LEFT") || isWord(tk, "RIGHT"))) {
                    QString text;
                    for (size_t j = k; j < g; ++j)
                        text += raw(seq[j].first);
                    out.push_back({Elem::Operand, text + node(seq[g])});
                    k = g;
                    continue;
                }
                out.push_back({isKeyword(tk) ? Elem::Keyword : Elem::Operand, raw(n.first), &tk});
                continue;
            }
            // Literals and other tokens that are neither words nor punctuation keep this default
            // and count as operands, as does the "?" placeholder.
            Elem::Kind kind = Elem::Operand;
            if (tk.kind == Token::Punct) {
                switch (tk.text[0].unicode()) {
                case '?': kind = Elem::Operand; break;
                case '.': kind = Elem::Dot; break;
                case '*':
                case '/':
                case '%': kind = Elem::Product; break;
                case '+': kind = Elem::Plus; break;
                case '-': kind = Elem::Minus; break;
                case ',': kind = Elem::Comma; break;
                default: kind = Elem::Other; break;
                }
            }
            Elem e{kind, raw(n.first), &tk};
            e.joinsTexts = tk.kind == Token::String;
            out.push_back(std::move(e));
        }
        return out;
    }

    // Turns each "+" chain that joins texts into "||". True when the level is exactly one
    // such chain.
    static bool joinTexts(std::vector<Elem>& elems)
    {
        // What stands between two pluses: operands linked by dots, products or signs. A dotted
        // name such as t.a has two operands but no operators, so it needs no brackets when joined.
        struct Term {
            size_t first = 0, last = 0;
            int operands = 0;
            bool operators = false;
        };
        std::vector<Term> chain;
        std::vector<size_t> pluses;
        Term cur;
        bool inTerm = false, endsWithOperand = false;
        int joined = 0;
        bool wholeLevel = false;
        // The first and last pieces that are not blanks or comments; a chain that reaches from one
        // to the other fills the whole level.
        size_t firstSig = elems.size(), lastSig = 0;
        for (size_t i = 0; i < elems.size(); ++i)
            if (elems[i].kind != Elem::Trivia) {
                firstSig = std::min(firstSig, i);
                lastSig = i;
            }

        // Ends the current chain, rewrites it if it qualifies, and resets the state for the next
        // one. The argument tells whether the open term ended on an operand; a chain broken off
        // inside a term stays as written.
        auto close = [&](bool termComplete) {
            if (inTerm && termComplete)
                chain.push_back(cur);
            const bool complete = termComplete || !inTerm;
            bool texts = false;
            // Only a text standing alone as a term makes the chain a join: "'a' + b" qualifies,
            // "'a' * 2 + b" does not.
            for (const Term& t : chain)
                texts = texts || (t.operands == 1 && !t.operators && elems[t.first].joinsTexts);
            // One text is enough to turn every plus of the chain, so "a + b + 'x'" becomes "a || b
            // || 'x'". A dangling plus, as in "'a' + b +", leaves as many pluses as terms, and the
            // chain is not touched.
            if (complete && chain.size() >= 2 && pluses.size() == chain.size() - 1 && texts) {
                for (size_t p : pluses)
                    elems[p].text = QStringLiteral("||");
                // "'n' + a * 2" becomes "'n' || (a * 2)", and a signed operand is bracketed too:
                // "'n' + -a" becomes "'n' || (-a)".
                for (const Term& t : chain)
                    if (t.operators) {
                        elems[t.first].prefix.prepend(QLatin1Char('('));
                        elems[t.last].suffix += QLatin1Char(')');
                    }
                ++joined;
                // This result travels up through the enclosing brackets: in "('a' + b) + c" the
                // group counts as a text, so the outer plus becomes "||" as well.
                wholeLevel = chain.front().first == firstSig && chain.back().last == lastSig;
            }
            chain.clear();
            pluses.clear();
            inTerm = false;
            endsWithOperand = false;
        };
        auto startTerm = [&](size_t i) {
            cur = Term{i, i, 0, false};
            inTerm = true;
        };

        for (size_t i = 0; i < elems.size(); ++i) {
            const Elem& e = elems[i];
            switch (e.kind) {
            case Elem::Trivia: break;
            case Elem::Operand:
                if (inTerm && endsWithOperand)
                    close(true);  // two operands side by side: not an expression of ours
                if (!inTerm)
                    startTerm(i);
                cur.last = i;
                ++cur.operands;
                endsWithOperand = true;
                break;
            case Elem::Dot:
            case Elem::Product:
                // Without an operand on its left, the "*" is no product, as in "SELECT *", and
                // there is no chain to continue.
                if (inTerm && endsWithOperand) {
                    cur.last = i;
                    cur.operators = cur.operators || e.kind == Elem::Product;
                    endsWithOperand = false;
                } else {
                    close(false);
                }
                break;
            case Elem::Plus:
            case Elem::Minus:
                if (inTerm && endsWithOperand) {
                    if (e.kind == Elem::Minus) {
                        close(true);  // a difference ends the chain
                    } else {
                        chain.push_back(cur);
                        pluses.push_back(i);
                        inTerm = false;
                        endsWithOperand = false;
                    }
                } else {
                    // a sign in front of an operand
                    if (!inTerm)
                        startTerm(i);
                    // After a product the term is still open and the sign joins it, so "a * -b"
                    // stays one term.
                    cur.last = i;
                    cur.operators = true;
                    endsWithOperand = false;
                }
                break;
            // Commas, keywords and the remaining punctuation, comparisons among them, separate
            // expressions, so each select item or condition has its own chain.
            default: close(endsWithOperand); break;
            }
        }
        close(endsWithOperand);
        return joined == 1 && wholeLevel;
    }

    // "alias = expr" in a select list becomes "expr AS alias".
    static void aliasSelectItems(std::vector<Elem>& elems)
    {
        // Positions of the pieces that are not blanks or comments, so that the steps below can
        // count pieces without tripping over what lies between them.
        std::vector<size_t> sig;
        for (size_t i = 0; i < elems.size(); ++i)
            if (elems[i].kind != Elem::Trivia)
                sig.push_back(i);
        auto keywordAt = [&](size_t s, const char* w) {
            return s < sig.size() && elems[sig[s]].token && isWord(*elems[sig[s]].token, w);
        };
        for (size_t s = 0; s < sig.size(); ++s) {
            if (!keywordAt(s, "SELECT"))
                continue;
            ++s;
            if (keywordAt(s, "DISTINCT") || keywordAt(s, "ALL"))
                ++s;
            if (keywordAt(s, "TOP")) {
                // Skips TOP and its count, which is one piece whether it is a number or a
                // bracketed expression. The first item would otherwise start at the count and its
                // alias would be missed.
                s += 2;
                if (keywordAt(s, "PERCENT"))
                    ++s;
                if (keywordAt(s, "WITH") && keywordAt(s + 1, "TIES"))
                    s += 2;
            }
            size_t itemStart = s;
            // The extra turn with s equal to sig.size() closes the last item of a list that runs
            // to the end of the level; end is tested first, so nothing is read past the end. After
            // the break the outer loop searches on, which finds the SELECT behind a UNION.
            for (; s <= sig.size(); ++s) {
                const bool end = s == sig.size() ||
                                 (elems[sig[s]].token && endsSelectList(*elems[sig[s]].token)) ||
                                 (elems[sig[s]].kind == Elem::Other &&
                                  elems[sig[s]].text == QLatin1String(";"));
                if (end || elems[sig[s]].kind == Elem::Comma) {
                    aliasItem(elems, sig, itemStart, s);
                    itemStart = s + 1;
                }
                if (end)
                    break;
            }
        }
    }

    // The significant pieces sig[from..to) of one select-list item.
    static void aliasItem(std::vector<Elem>& elems, const std::vector<size_t>& sig, size_t from, size_t to)
    {
        // An alias, the "=" and at least one piece of expression are needed; this also keeps the
        // three reads below within the item.
        if (to < from + 3)
            return;
        const Elem& alias = elems[sig[from]];
        const Elem& eq = elems[sig[from + 1]];
        const Elem& expr = elems[sig[from + 2]];
        const bool name = alias.kind == Elem::Operand && alias.token &&
                          (alias.token->kind == Token::Word || alias.token->kind == Token::QuotedName ||
                           alias.token->kind == Token::String);
        if (!name || eq.kind != Elem::Other || eq.text != QLatin1String("=") ||
            !(expr.kind == Elem::Operand || expr.kind == Elem::Plus || expr.kind == Elem::Minus))
            return;
        // Drops the alias and the "=" along with the blanks and comments around them, so the item
        // starts directly with its expression.
        for (size_t i = sig[from]; i < sig[from + 2]; ++i)
            elems[i].dropped = true;
        // The alias goes behind the last significant piece, ahead of any trailing blanks or
        // comments, so it cannot end up inside a line comment.
        elems[sig[to - 1]].suffix += QStringLiteral(" AS ") + alias.prefix + alias.text + alias.suffix;
    }

    const QString& s_;
    const std::vector<Token>& t_;
};

}  // namespace

QString sqliteExpressions(const QString& tsql)
{
    const std::vector<Token> toks = sql::tokenize(tsql);
    const std::vector<Node> tree = Parser(toks).parse();
    return Writer(tsql, toks).render(tree).text;
}

}  // namespace ado::detail
