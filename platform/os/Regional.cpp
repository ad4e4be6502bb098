/*
 * Looks up and changes the user's date and number formats through layers. GetLocaleInfo takes a
 * value set in this process first, then the test values if they are on, else the settings store
 * and finally the system locale as LocaleItemsOf describes it. SetLocaleInfo writes the store and
 * then the in-process map, so a change is seen at once and by later runs. The maps are shared
 * without a lock, so calls belong on one thread.
 */
#include "platform/os/Regional.h"

#include "platform/os/Paths.h"
#include "platform/os/SettingsStore.h"

namespace os {

namespace {

// The suite's own regional settings of the user, under the organisation's name: what the
// programs forced stays forced for the next run, as the user's locale would on the desktop
// the suite comes from, while every other program keeps the machine's locale.
QString regionalApp()
{
    return OrganizationName() + QStringLiteral("\\Regional");
}
const QString kRegionalSection = QStringLiteral("International");

// These names are the keys in the store; renaming one would orphan the values already saved under
// it.
QString StoredKey(LocaleItem item)
{
    switch (item) {
    case LocaleItem::ShortDate: return QStringLiteral("sShortDate");
    case LocaleItem::Decimal: return QStringLiteral("sDecimal");
    case LocaleItem::Thousand: return QStringLiteral("sThousand");
    case LocaleItem::MonDecimal: return QStringLiteral("sMonDecimalSep");
    case LocaleItem::MonThousand: return QStringLiteral("sMonThousandSep");
    }
    return QString();
}

bool g_userLocaleForTests = false;
QMap<LocaleItem, QString> g_userValuesForTests;
QMap<LocaleItem, QString> g_inProcess;

bool IsDatePatternLetter(QChar c)
{
    return c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y');
}

}  // namespace

// Copies d, M and y and puts quotes around runs of other letters, so that they read as literal
// text: "yyyy年M月d日" becomes "yyyy'年'M'月'd'日'". Separators and digits pass unquoted.
QString ShortDatePatternFromQt(const QString& qtPattern)
{
    QString out;
    const qsizetype n = qtPattern.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = qtPattern.at(i);
        if (c == QLatin1Char('\'')) {
            // A quoted literal ('' inside is a quote) passes as it is.
            qsizetype j = i + 1;
            while (j < n) {
                if (qtPattern.at(j) == QLatin1Char('\'')) {
                    // A doubled quote is part of the literal, so both are stepped over:
                    // "'o''clock'" comes out whole.
                    if (j + 1 < n && qtPattern.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // The closing quote is added here rather than copied, so an unclosed literal gets one
            // too: "d 'de" gives "d 'de'".
            out += qtPattern.mid(i, j - i);
            out += QLatin1Char('\'');
            i = j + 1;
        } else if (IsDatePatternLetter(c)) {
            out += c;
            ++i;
        } else if (c.isLetter()) {
            qsizetype j = i;
            while (j < n && qtPattern.at(j).isLetter() && !IsDatePatternLetter(qtPattern.at(j)))
                ++j;
            out += QLatin1Char('\'') + qtPattern.mid(i, j - i) + QLatin1Char('\'');
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QMap<LocaleItem, QString> LocaleItemsOf(const QLocale& locale)
{
    QMap<LocaleItem, QString> items;
    items.insert(LocaleItem::ShortDate, ShortDatePatternFromQt(locale.dateFormat(QLocale::ShortFormat)));
    items.insert(LocaleItem::Decimal, locale.decimalPoint());
    items.insert(LocaleItem::Thousand, locale.groupSeparator());
    // QLocale has no money separators of its own.
    items.insert(LocaleItem::MonDecimal, locale.decimalPoint());
    items.insert(LocaleItem::MonThousand, locale.groupSeparator());
    return items;
}

bool GetLocaleInfo(LocaleItem item, QString* value)
{
    QString v;
    // A value set in this process hides even the test values. An item missing from the test values
    // stays empty and does not fall back to the system locale.
    const auto set = g_inProcess.constFind(item);
    if (set != g_inProcess.constEnd())
        v = *set;
    else if (g_userLocaleForTests)
        v = g_userValuesForTests.value(item);
    else {
        v = SettingsStore::Read(regionalApp(), kRegionalSection, StoredKey(item));
        // An empty stored text counts as not set.
        if (v.isEmpty())
            v = LocaleItemsOf(QLocale::system()).value(item);
    }
    // On failure *value is left untouched; a null pointer only asks whether there is a value.
    if (v.isEmpty())
        return false;
    if (value)
        *value = v;
    return true;
}

bool SetLocaleInfo(LocaleItem item, const QString& value)
{
    // A number cast to LocaleItem from outside the list is refused here, before StoredKey could
    // return an empty key for it.
    switch (item) {
    case LocaleItem::ShortDate:
    case LocaleItem::Decimal:
    case LocaleItem::Thousand:
    case LocaleItem::MonDecimal:
    case LocaleItem::MonThousand: break;
    default: return false;
    }
    if (value.isEmpty())
        return false;
    // The store is written first, so after a failed write the old value stays in force in this
    // process too. With test values on, the store is not touched.
    if (!g_userLocaleForTests &&
        !SettingsStore::Write(regionalApp(), kRegionalSection, StoredKey(item), value))
        return false;
    g_inProcess.insert(item, value);
    return true;
}

void SetUserLocaleForTests(const QMap<LocaleItem, QString>& values)
{
    // An empty map turns test mode off. Values set earlier in the process are cleared as well,
    // since they would hide the new ones.
    g_userLocaleForTests = !values.isEmpty();
    g_userValuesForTests = values;
    g_inProcess.clear();
}

}  // namespace os
