// The regional items start-up requires: what matches, what is changed and reported, and an
// item that cannot be read.

#include "foundation/basGeneral.h"
#include "platform/forms/Forms.h"
#include "platform/os/Regional.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

namespace {

using os::LocaleItem;

// The same five values are passed one by one to SetConfigReg further down, so a change here has to
// be made there too.
const QMap<LocaleItem, QString> kRequired = {{LocaleItem::ShortDate, "dd/MM/yyyy"},
                                             {LocaleItem::Decimal, "."},
                                             {LocaleItem::Thousand, ","},
                                             {LocaleItem::MonDecimal, "."},
                                             {LocaleItem::MonThousand, ","}};

// Only the opening of the report. Each changed item adds its own line, ended by a carriage return,
// and the short date comes after the separators.
const QString kChanged = QString::fromUtf8(
    "La Configuración Regional de su sistema NO correspondía con la requerida para ejecutar las Aplicaciones "
    "correspondientes.\rFueron realizados los siguientes cambios: \r");

TEST(SetConfigReg, MatchesChangesAndFailures)
{
    testsupport::EnsureQtApp();
    // The program's title appears in the text expected when an item cannot be read.
    forms::AppTitle() = QStringLiteral("Seguridad");
    struct Case {
        const char* what;
        QMap<LocaleItem, QString> user;  // the user's items before
        // 1 both when nothing had to change and when changes were made, so only the box tells
        // those apart; -1 when an item could not be read.
        int result;
        QString box;                      // "" : no box
        QMap<LocaleItem, QString> after;  // the items read afterwards
    };
    // Starts from the required values and replaces those given, so a case names only what differs.
    auto with = [](std::initializer_list<std::pair<const LocaleItem, QString>> changes) {
        QMap<LocaleItem, QString> m = kRequired;
        for (const auto& [k, v] : changes)
            m[k] = v;
        return m;
    };
    // The decimal is wrong here and the money decimal is missing. The expected result is -1 with
    // the decimal already corrected from "," to ".", so a failure does not undo earlier changes.
    QMap<LocaleItem, QString> unreadable = with({{LocaleItem::Decimal, ","}});
    unreadable.remove(LocaleItem::MonDecimal);
    // The row in capitals expects the date to be still in capitals afterwards: letter case is
    // ignored when comparing, and a match is not rewritten.
    const Case cases[] = {
        {"all as required", kRequired, 1, QString(), kRequired},
        {"short date in capitals counts as matching", with({{LocaleItem::ShortDate, "DD/MM/YYYY"}}), 1,
         QString(), with({{LocaleItem::ShortDate, "DD/MM/YYYY"}})},
        {"only the money decimal differs", with({{LocaleItem::MonDecimal, ","}}), 1,
         kChanged + QString::fromUtf8("Moneda Símbolo Decimal: .\r"), kRequired},
        {"several differ, the short date listed last",
         with({{LocaleItem::ShortDate, "d/M/yy"}, {LocaleItem::Decimal, ","}, {LocaleItem::Thousand, "."}}),
         1,
         kChanged + QString::fromUtf8("Número Símbolo Decimal: .\rNúmero Símbolo de separación de Miles: ,\r"
                                      "Formato de Fecha Corta: dd/MM/yyyy\r"),
         kRequired},
        {"an item that cannot be read", unreadable, -1,
         QString::fromUtf8(
             "La configuración regional de su sistema No corresponde con la requerida para ejecutar "
             "Seguridad.\r Deberá modificarla a la siguiente: \r\r  Número \r      Símbolo Decimal: .\r"
             "      Símbolo de separación de miles: ,\r\r  Moneda\r        Símbolo Decimal: .\r"
             "        Símbolo de separación de miles: ,\r\r  Fecha\r        Formato de Fecha Corta:"
             "dd/MM/yyyy"),
         [&] {
             QMap<LocaleItem, QString> m = kRequired;  // what was written before the failure stays
             // The final loop reads just the items listed in `after`, so the unreadable one is
             // left out.
             m.remove(LocaleItem::MonDecimal);
             m[LocaleItem::MonThousand] = ",";
             return m;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the items for each case, because the call under test writes to them and its
        // changes would carry over.
        os::SetUserLocaleForTests(c.user);
        QStringList boxes;
        forms::ResetSeams();
        forms::seams().msgBox = [&](const QString& text, int style, const QString&) {
            boxes << text;
            EXPECT_EQ(style, 64);
            return 1;
        };
        EXPECT_EQ(basGeneral::SetConfigReg("dd/MM/yyyy", ".", ",", ".", ","), c.result);
        // Comparing whole lists checks the number of boxes as well as the text: a case without a
        // box fails if one appears.
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
        for (auto it = c.after.constBegin(); it != c.after.constEnd(); ++it) {
            QString v;
            EXPECT_TRUE(os::GetLocaleInfo(it.key(), &v));
            EXPECT_EQ(v, it.value()) << int(it.key());
        }
    }
    // The loop checks with EXPECT, which does not leave the test, so this cleanup is reached even
    // after a failed case.
    os::SetUserLocaleForTests({});
    forms::ResetSeams();
}

}  // namespace
