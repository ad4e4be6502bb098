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

bool isWord(const Token& t, const char* word);   // any case
bool isPunct(const Token& t, char c);
inline bool isTrivia(const Token& t) { return t.kind == Token::Space || t.kind == Token::Comment; }

// Significant tokens only (no blanks or comments).
std::vector<Token> significant(const std::vector<Token>& all);

}  // namespace ado::sql
