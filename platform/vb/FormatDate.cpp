/*
 * Turns a date serial into text by a date pattern. FormatDate rounds the date to whole seconds,
 * has TokenizeDate cut the pattern into tokens, and appends the text of each token in order. The
 * pattern is tokenized completely before any output, because some tokens depend on others: an m
 * may mean month or minute, and an AM/PM mark anywhere puts every hour on the 12-hour clock.
 * IsDateLetter decides which letters form tokens.
 */
#include "platform/vb/Convert.h"

#include <vector>

// Date patterns of Format: the tokens of a pattern and the text of a date through them.

namespace vb::detail {

namespace {

const char16_t* const MonthShort[] = {u"ene", u"feb", u"mar", u"abr", u"may", u"jun",
                                      u"jul", u"ago", u"sep", u"oct", u"nov", u"dic"};
const char16_t* const MonthLong[] = {u"enero",      u"febrero", u"marzo",     u"abril",
                                     u"mayo",       u"junio",   u"julio",     u"agosto",
                                     u"septiembre", u"octubre", u"noviembre", u"diciembre"};
// Sunday comes first: Qt numbers Monday 1 to Sunday 7, so dayOfWeek() % 7 is 0 for Sunday and 6
// for Saturday.
const char16_t* const DayShort[] = {u"dom", u"lun", u"mar", u"mié", u"jue", u"vie", u"sáb"};
const char16_t* const DayLong[] = {u"domingo", u"lunes",   u"martes", u"miércoles",
                                   u"jueves",  u"viernes", u"sábado"};

struct DateToken {
    enum Kind { Literal, Day, Month, Minute, Year, Hour, Second, AmPm, Weekday, Quarter, DayOfYear } kind;
    int width = 0;  // letters
    QString text;   // literal text or the AM/PM pattern
};

// Each run of one date letter, in either case, becomes a token whose width is the length of the
// run; quoted, escaped and other characters become literals. A second pass then settles which
// months are really minutes.
std::vector<DateToken> TokenizeDate(const QString& f)
{
    std::vector<DateToken> t;
    // Joins neighbouring literals, so a stretch of plain characters makes one token.
    auto literal = [&](const QString& s) {
        if (!t.empty() && t.back().kind == DateToken::Literal)
            t.back().text += s;
        else
            t.push_back({DateToken::Literal, 0, s});
    };
    qsizetype i = 0;
    while (i < f.size()) {
        QChar c = f[i];
        if (c == u'"') {
            qsizetype e = f.indexOf(u'"', i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text.
            if (e < 0)
                e = f.size();
            literal(f.mid(i + 1, e - i - 1));
            i = e + 1;
            continue;
        }
        if (c == u'\\') {
            if (i + 1 < f.size())
                literal(f.mid(i + 1, 1));
            i += 2;
            continue;
        }
        // Has to be tried before the date letters, or the M of "AM/PM" would be read as a month.
        // The token keeps the pattern's own spelling, so "am/pm" later prints in lower case.
        for (const char16_t* ap : {u"AM/PM", u"am/pm", u"A/P", u"a/p"}) {
            QStringView pat(ap);
            if (QStringView(f).mid(i).startsWith(pat, Qt::CaseInsensitive)) {
                t.push_back({DateToken::AmPm, 0, f.mid(i, pat.size())});
                i += pat.size();
                goto next;
            }
        }
        if (IsDateLetter(c)) {
            QChar l = c.toLower();
            qsizetype j = i;
            while (j < f.size() && f[j].toLower() == l)
                ++j;
            int w = static_cast<int>(j - i);
            DateToken::Kind k = DateToken::Literal;
            switch (l.unicode()) {
            case u'd': k = DateToken::Day; break;
            case u'm': k = DateToken::Month; break;
            // A single y is the day of the year; only two or more give the year.
            case u'y': k = w == 1 ? DateToken::DayOfYear : DateToken::Year; break;
            case u'h': k = DateToken::Hour; break;
            case u'n': k = DateToken::Minute; break;
            case u's': k = DateToken::Second; break;
            case u'w': k = DateToken::Weekday; break;
            case u'q': k = DateToken::Quarter; break;
            }
            t.push_back({k, w, QString()});
            i = j;
            continue;
        }
        literal(QString(c));
        ++i;
    next:;
    }
    // m / mm after an hour or before a second are minutes.
    for (std::size_t k = 0; k < t.size(); ++k) {
        // Three or more letters ask for a month name and can never be minutes.
        if (t[k].kind != DateToken::Month || t[k].width > 2)
            continue;
        bool minute = false;
        // Only the nearest token that is not a literal counts, on either side. In "dd/mm/yyyy
        // hh:mm" the first mm stands between day and year and stays a month; the second follows an
        // hour and becomes minutes.
        for (std::size_t p = k; p-- > 0;) {
            if (t[p].kind == DateToken::Literal)
                continue;
            minute = t[p].kind == DateToken::Hour;
            break;
        }
        if (!minute)
            for (std::size_t n = k + 1; n < t.size(); ++n) {
                if (t[n].kind == DateToken::Literal)
                    continue;
                minute = t[n].kind == DateToken::Second;
                break;
            }
        if (minute)
            t[k].kind = DateToken::Minute;
    }
    return t;
}

}  // namespace

bool IsDateLetter(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'd':
    case u'm':
    case u'y':
    case u'h':
    case u'n':
    case u's':
    case u'w':
    case u'q': return true;
    default: return false;
    }
}

// Splits a format at ";" outside quotes and escapes.

QString FormatDate(double serial, const QString& f)
{
    // Round to the second, as the general date text does.
    QDateTime dt = detail::DateTimeFromSerial(serial);
    QTime tm = dt.time();
    // Rounding goes through the whole date and time, so it can carry: 23:59:59.600 becomes
    // 00:00:00 of the next day. The date is therefore taken only afterwards.
    if (tm.msec() >= 500)
        dt = dt.addSecs(1);
    tm = dt.time();
    dt = QDateTime(dt.date(), QTime(tm.hour(), tm.minute(), tm.second()));
    const QDate d = dt.date();
    const QTime t = dt.time();

    auto tokens = TokenizeDate(f);
    // Looked up before the output loop, since the mark usually follows the hour it affects.
    bool twelve = false;
    for (const auto& k : tokens)
        if (k.kind == DateToken::AmPm)
            twelve = true;

    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString out;
    for (const auto& k : tokens) {
        switch (k.kind) {
        case DateToken::Literal: out += k.text; break;
        case DateToken::Day:
            if (k.width == 1)
                out += QString::number(d.day());
            else if (k.width == 2)
                out += two(d.day());
            else if (k.width == 3)
                out += QString::fromUtf16(DayShort[d.dayOfWeek() % 7]);
            else if (k.width == 4)
                out += QString::fromUtf16(DayLong[d.dayOfWeek() % 7]);
            else
                out += d.toString(QStringLiteral("dd/MM/yyyy"));
            break;
        case DateToken::Month:
            if (k.width == 1)
                out += QString::number(d.month());
            else if (k.width == 2)
                out += two(d.month());
            else if (k.width == 3)
                out += QString::fromUtf16(MonthShort[d.month() - 1]);
            else
                out += QString::fromUtf16(MonthLong[d.month() - 1]);
            break;
        case DateToken::Minute: out += k.width == 1 ? QString::number(t.minute()) : two(t.minute()); break;
        case DateToken::Second: out += k.width == 1 ? QString::number(t.second()) : two(t.second()); break;
        case DateToken::Year:
            // Three letters count as two: 2024 gives "24" for both yy and yyy, and "2024" from
            // four letters on.
            if (k.width <= 2 || k.width == 3)
                out += two(d.year() % 100);
            else
                out += QString::number(d.year());
            break;
        case DateToken::DayOfYear: out += QString::number(d.dayOfYear()); break;
        // Numbers the week from Sunday as 1 to Saturday as 7.
        case DateToken::Weekday: out += QString::number(d.dayOfWeek() % 7 + 1); break;
        // Integer division groups the months by three: May gives (5 - 1) / 3 + 1 = 2.
        case DateToken::Quarter: out += QString::number((d.month() - 1) / 3 + 1); break;
        case DateToken::Hour: {
            int h = t.hour();
            if (twelve) {
                // Midnight and noon both leave 0 here and are shown as 12; 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            out += k.width == 1 ? QString::number(h) : two(h);
            break;
        }
        case DateToken::AmPm: {
            bool pm = t.hour() >= 12;
            QString p = k.text;
            // Five characters are the AM/PM form, split into positions 0-1 and 3-4; otherwise it
            // is A/P, with its letters at 0 and 2.
            if (p.size() == 5)
                out += pm ? p.mid(3, 2) : p.left(2);
            else
                out += pm ? p.mid(2, 1) : p.left(1);
            break;
        }
        }
    }
    return out;
}

}  // namespace vb::detail
