/*
 * Cuts SQL text into tokens and finds the outer clauses of a statement from them. tokenize keeps
 * blanks and comments, so a token's index and offset lead back to the exact text; significant
 * drops them for callers that only read the meaning. outerClauses works on the full list and skips
 * such trivia itself, which keeps its indexes valid for that list.
 */
#include "platform/ado/SqlTokens.h"

namespace ado::sql {

namespace {

bool isWordChar(QChar c)
{
    // With # and $ included, a name like #temp is one word.
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#') || c == QLatin1Char('$');
}

}  // namespace

// The order of the tests matters: comments are tried before single characters, and numbers before
// words, since a digit is also a word character. Each branch moves i forward by at least one, so
// the loop ends. A literal, quoted name or block comment left open runs to the end of the text.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    const int n = s.size();
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        const int start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace())
                ++i;
            out.push_back({Token::Space, start, i - start, QString()});
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
            out.push_back({Token::Comment, start, i - start, QString()});
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const int end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            out.push_back({Token::Comment, start, i - start, QString()});
        } else if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (s[i] == QLatin1Char('\'')) {
                    // 'it''s' is one token of length 7: the pair in the middle is stepped over and
                    // only the last quote ends it. The text stays empty, so the literal has to be
                    // read through start and length.
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({Token::String, start, i - start, QString()});
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            // [name] or "name"; the closing character doubled stands for itself.
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            QString name;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        // [a]]b] gives the name a]b, while the length still covers all 6
                        // characters.
                        name += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += s[i++];
            }
            out.push_back({Token::QuotedName, start, i - start, name});
        } else if (c == QLatin1Char('@')) {
            ++i;
            // Further @ signs are taken in as well, so @@ROWCOUNT is a single token.
            while (i < n && (isWordChar(s[i]) || s[i] == QLatin1Char('@')))
                ++i;
            out.push_back({Token::Variable, start, i - start, s.mid(start, i - start)});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.')))
                ++i;
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                // Looks ahead before taking the exponent: 1.5e-3 is one number, but 2e is the
                // number 2 followed by the word e.
                int j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
                    ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit())
                        ++i;
                }
            }
            out.push_back({Token::Number, start, i - start, s.mid(start, i - start)});
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            out.push_back({Token::Word, start, i - start, s.mid(start, i - start)});
        } else {
            ++i;
            out.push_back({Token::Punct, start, 1, QString(c)});
        }
    }
    return out;
}

// Only a bare word matches, so a column written as [select] is not taken for the keyword.
bool isWord(const Token& t, const char* word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isPunct(const Token& t, char c)
{
    return t.kind == Token::Punct && t.text.size() == 1 && t.text[0] == QLatin1Char(c);
}

std::vector<Token> significant(const std::vector<Token>& all)
{
    std::vector<Token> out;
    out.reserve(all.size());
    // The copies keep their start and length, which still refer to the original text.
    for (const Token& t : all)
        if (t.kind != Token::Space && t.kind != Token::Comment)
            out.push_back(t);
    return out;
}

// One pass that tracks the depth of parentheses and looks at keywords only at depth 0, so a WHERE
// inside a subquery is passed over. For SELECT a FROM t WHERE a = 1 ORDER BY a; the blanks count
// as tokens, which gives select 0, where 8, tail 16 and end 21, the index of the semicolon.
OuterClauses outerClauses(const std::vector<Token>& all)
{
    OuterClauses out;
    int last = -1;  // the last significant token that is not ";"
    int depth = 0;
    bool closing = false;  // a ";" stood at the outer level since `last`
    for (int i = 0; i < int(all.size()); ++i) {
        const Token& t = all[size_t(i)];
        if (isTrivia(t))
            continue;
        if (depth == 0 && isPunct(t, ';')) {
            closing = true;
            continue;
        }
        // A semicolon alone does not make two statements; something significant has to follow it,
        // so a closing run of them leaves this false.
        if (closing)
            out.several = true;
        last = i;
        if (isPunct(t, '(')) {
            ++depth;
        } else if (isPunct(t, ')')) {
            if (--depth < 0) {
                out.unbalanced = true;
                // Back to 0 so that the clauses after a stray parenthesis are still seen as outer
                // ones.
                depth = 0;
            }
        } else if (depth == 0 && t.kind == Token::Word) {
            if (isWord(t, "SELECT") && out.select < 0)
                out.select = i;
            else if (isWord(t, "WHERE") && out.where < 0 && out.tail < 0)
                out.where = i;
            else if ((isWord(t, "GROUP") || isWord(t, "HAVING") || isWord(t, "ORDER") ||
                      isWord(t, "OPTION")) &&
                     out.tail < 0)
                out.tail = i;
            else if (isWord(t, "UNION") || isWord(t, "EXCEPT") || isWord(t, "INTERSECT"))
                out.compound = true;
        }
    }
    if (depth != 0)
        out.unbalanced = true;
    // With nothing significant in the text, last is still -1 and end becomes 0.
    out.end = last + 1;
    return out;
}

}  // namespace ado::sql
