#pragma once

// The five regional items the program requires. The user's values are the suite's own
// regional settings of the user (<organisation>/Regional.ini in the user's config folder), else
// the environment's locale (QLocale::system()). Setting an item stores it there and in this
// process (the vb runtime already formats with fixed formats); what other programs see never
// changes. After a set, GetLocaleInfo reads the value set.

#include <QLocale>
#include <QMap>
#include <QString>

namespace os {

enum class LocaleItem {
    ShortDate = 0x1F,
    Decimal = 0x0E,
    Thousand = 0x0F,
    MonDecimal = 0x16,
    MonThousand = 0x17
};

// false when the item cannot be read (the locale gives an empty value).
bool GetLocaleInfo(LocaleItem item, QString* value);
// Stores the value for the user and this process; false for an empty value or a failed write.
bool SetLocaleInfo(LocaleItem item, const QString& value);

// The five items of a locale. The short date is in the runtime's pattern syntax. QLocale keeps
// no separate money separators: the money items are the number's.
QMap<LocaleItem, QString> LocaleItemsOf(const QLocale& locale);
// Qt's date pattern in the runtime's syntax: d, M and y keep their meaning, quoted literals
// stay quoted, any other letter is quoted so that it stays a literal.
QString ShortDatePatternFromQt(const QString& qtPattern);

// Tests provide their own user values; they also clear the in-process values.
// An empty map restores the real reading.
void SetUserLocaleForTests(const QMap<LocaleItem, QString>& values);

}  // namespace os
