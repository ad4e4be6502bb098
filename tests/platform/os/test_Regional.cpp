/*
 * Covers the regional items, such as separators and date pattern: how they are derived from a
 * QLocale, how a value set by the program overrides them, and how that value is stored for later
 * runs. SetUserLocaleForTests gives the items as a map and drops the values set in the process;
 * with an empty map the items are read from the environment and the store again. The last test
 * uses this to imitate a new run.
 */
#include "platform/os/Regional.h"
#include "platform/os/SettingsStore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using os::LocaleItem;

TEST(Regional, QtDatePatternInTheRuntimeSyntax)
{
    // Text that is not part of the pattern has to be in quotes in the result. So each of the
    // characters 年, 月 and 日 gets its own pair, the letter G is quoted as plain text, and a quote
    // left open is closed at the end.
    const QList<std::pair<QString, QString>> cases = {
        {"dd/MM/yyyy", "dd/MM/yyyy"},
        {"d/M/yy", "d/M/yy"},
        {"M/d/yy", "M/d/yy"},
        {"dd.MM.yy", "dd.MM.yy"},
        {"d MMM yyyy", "d MMM yyyy"},
        {"d 'de' MMMM 'de' yyyy", "d 'de' MMMM 'de' yyyy"},
        {"yyyy年M月d日", "yyyy'年'M'月'd'日'"},
        {"dd/MM/yyyy G", "dd/MM/yyyy 'G'"},
        {"d 'o''clock", "d 'o''clock'"},
    };
    for (const auto& [qt, runtime] : cases)
        EXPECT_EQ(os::ShortDatePatternFromQt(qt), runtime) << qt.toStdString();
}

TEST(Regional, ItemsOfALocale)
{
    const auto ar = os::LocaleItemsOf(QLocale(QLocale::Spanish, QLocale::Argentina));
    EXPECT_EQ(ar.value(LocaleItem::Decimal), ",");
    EXPECT_EQ(ar.value(LocaleItem::Thousand), ".");
    EXPECT_EQ(ar.value(LocaleItem::MonDecimal), ",");
    EXPECT_EQ(ar.value(LocaleItem::MonThousand), ".");
    // The short date pattern is compared without regard to case, against what Qt gives for the
    // same locale.
    EXPECT_EQ(ar.value(LocaleItem::ShortDate).toLower(),
              QLocale(QLocale::Spanish, QLocale::Argentina).dateFormat(QLocale::ShortFormat).toLower());

    const auto us = os::LocaleItemsOf(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(us.value(LocaleItem::ShortDate), "M/d/yy");
    EXPECT_EQ(us.value(LocaleItem::Decimal), ".");
    EXPECT_EQ(us.value(LocaleItem::Thousand), ",");
}

TEST(Regional, SetChangesOnlyThisProcessValue)
{
    // MonThousand is left out on purpose, to see first that reading it fails and later that it can
    // be set all the same.
    os::SetUserLocaleForTests({{LocaleItem::ShortDate, "d/M/yy"},
                               {LocaleItem::Decimal, ","},
                               {LocaleItem::Thousand, "."},
                               {LocaleItem::MonDecimal, ","}});
    QString v;
    ASSERT_TRUE(os::GetLocaleInfo(LocaleItem::ShortDate, &v));
    EXPECT_EQ(v, "d/M/yy");
    ASSERT_TRUE(os::GetLocaleInfo(LocaleItem::Decimal, &v));
    EXPECT_EQ(v, ",");
    EXPECT_FALSE(os::GetLocaleInfo(LocaleItem::MonThousand, &v)) << "an item the locale lacks fails to read";

    EXPECT_TRUE(os::SetLocaleInfo(LocaleItem::Decimal, "."));
    EXPECT_TRUE(os::SetLocaleInfo(LocaleItem::MonThousand, ","));
    // An empty text is refused, and the last check below finds the old "." still in place.
    EXPECT_FALSE(os::SetLocaleInfo(LocaleItem::Thousand, ""));
    ASSERT_TRUE(os::GetLocaleInfo(LocaleItem::Decimal, &v));
    EXPECT_EQ(v, ".");
    ASSERT_TRUE(os::GetLocaleInfo(LocaleItem::MonThousand, &v));
    EXPECT_EQ(v, ",");
    ASSERT_TRUE(os::GetLocaleInfo(LocaleItem::Thousand, &v));
    EXPECT_EQ(v, ".");

    // New user values start without in-process ones; an empty map reads the environment again.
    os::SetUserLocaleForTests({{LocaleItem::Decimal, ","}});
    ASSERT_TRUE(os::GetLocaleInfo(LocaleItem::Decimal, &v));
    EXPECT_EQ(v, ",");
    os::SetUserLocaleForTests({});
    ASSERT_TRUE(os::GetLocaleInfo(LocaleItem::Decimal, &v));
    EXPECT_EQ(v, QLocale::system().decimalPoint());
}

}  // namespace

// What start-up forced stays forced for the user's next run, and nowhere else.
TEST(RegionalStored, ForcedValueIsTheUsersNextReading)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    os::SettingsStore::SetRootsForTests(tmp.path() + "/user", tmp.path() + "/system");
    // The suite's regional settings are the organisation's, whose name the program sets.
    const QString organizacion = QCoreApplication::organizationName();
    QCoreApplication::setOrganizationName(QStringLiteral("Brantolesca"));
    os::SetUserLocaleForTests({});
    ASSERT_TRUE(os::SetLocaleInfo(os::LocaleItem::Decimal, QStringLiteral("#")));
    // The value is read straight from the store, to show where SetLocaleInfo keeps it: under the
    // organisation's name followed by "\Regional".
    EXPECT_EQ(os::SettingsStore::Read(QStringLiteral("Brantolesca\\Regional"),
                                      QStringLiteral("International"), QStringLiteral("sDecimal")),
              QStringLiteral("#"));
    QCoreApplication::setOrganizationName(QStringLiteral("OtraEmpresa"));
    // The in-process values are dropped on each change of organisation, so that the second one
    // starts without the "#" of the first.
    os::SetUserLocaleForTests({});
    ASSERT_TRUE(os::SetLocaleInfo(os::LocaleItem::Decimal, QStringLiteral(";")));
    EXPECT_EQ(os::SettingsStore::Read(QStringLiteral("OtraEmpresa\\Regional"),
                                      QStringLiteral("International"), QStringLiteral("sDecimal")),
              QStringLiteral(";"));
    QCoreApplication::setOrganizationName(QStringLiteral("Brantolesca"));
    // A new run (no in-process values) reads the stored one.
    os::SetUserLocaleForTests({});
    QString v;
    ASSERT_TRUE(os::GetLocaleInfo(os::LocaleItem::Decimal, &v));
    // Still "#" and not ";", so the two organisations did not overwrite each other.
    EXPECT_EQ(v, QStringLiteral("#"));
    // If the system's own separator were "#", the check above would prove nothing about the store.
    EXPECT_NE(QLocale::system().decimalPoint(), QStringLiteral("#"));
    os::SettingsStore::SetRootsForTests(QString(), QString());
    QCoreApplication::setOrganizationName(organizacion);
}
