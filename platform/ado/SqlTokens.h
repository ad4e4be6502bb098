#pragma once

// The tokenizer of the system's T-SQL, shared by the SQLite rewrite and by whatever must find
// its way around a statement without touching its literals or comments.

#include <QString>
#include <vector>

namespace ado::sql {

struct Token {
    enum Kind { Word, QuotedName, String, Number, Variable, Punct, Space, Comment } kind;
    int start;
    int length;
    QString text;  // Word/QuotedName/Variable/Number: the name or digits; Punct: the character
};

// Every character of the text belongs to exactly one token, in order, so the raw pieces
// joined give the text back. '...' literals ('' inside), [names] and "names" (the closing
// character doubled inside), -- and /* */ comments, @variables, numbers with an exponent.
// Every other character is a Punct of its own.
std::vector<Token> tokenize(const QString& s);

bool isWord(const Token& t, const char* word);  // any case
bool isPunct(const Token& t, char c);
inline bool isTrivia(const Token& t)
{
    return t.kind == Token::Space || t.kind == Token::Comment;
}

// Significant tokens only (no blanks or comments).
std::vector<Token> significant(const std::vector<Token>& all);

// The outer level of a query: what stands outside every parenthesis, past strings, quoted
// names and comments. Indexes are into the tokens given; -1 when there is none.
struct OuterClauses {
    int select = -1;  // the first outer SELECT
    int where = -1;   // the first outer WHERE
    // The first outer GROUP, HAVING, ORDER or OPTION: where the WHERE part ends.
    int tail = -1;
    // One past the last significant token before a closing run of ";" (and what follows it).
    int end = 0;
    bool compound = false;    // an outer UNION, EXCEPT or INTERSECT
    bool several = false;     // an outer ";" with more after it: two statements
    bool unbalanced = false;  // a ")" without its "(", or a "(" left open
};
OuterClauses outerClauses(const std::vector<Token>& all);

}  // namespace ado::sql
