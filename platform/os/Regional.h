#pragma once

// The five regional items the program requires. The user's values come from the environment's
// locale (QLocale::system()); setting an item changes it inside this process only (the vb
// runtime already formats with fixed formats) and never what other programs see. After a set,
// GetLocaleInfo reads the value set.

#include <QLocale>
#include <QMap>
#include <QString>

namespace os {

enum class LocaleItem { ShortDate = 0x1F, Decimal = 0x0E, Thousand = 0x0F, MonDecimal = 0x16, MonThousand = 0x17 };

// false when the item cannot be read (the locale gives an empty value).
bool GetLocaleInfo(LocaleItem item, QString* value);
// Sets the in-process value; true (false only for an empty value).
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

} // namespace os
