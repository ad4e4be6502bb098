#include "shell/frmAbout.h"

#include "app/ProgramNames.h"
#include "foundation/basGeneral.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/os/SettingsStore.h"
#include "platform/skin/Skn.h"
#include "tests/support/SeamsFixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString kNoDisponible = QString::fromUtf8(
    "La información del sistema no está disponible en este momento");

class AboutTest : public testsupport::SeamsFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, and the current title and version
        // are saved before a test overwrites them, so later tests in the same process find them
        // unchanged.
        SeamsFixture::SetUp();
        version_ = QCoreApplication::applicationVersion();
        titulo_ = forms::AppTitle();
        forms::AppTitle() = QStringLiteral("Revizod er Uvozadoza");
    }
    void TearDown() override
    {
        QCoreApplication::setApplicationVersion(version_);
        forms::AppTitle() = titulo_;
        SeamsFixture::TearDown();
    }

    void herramienta(const QString& ruta)
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test is still
        // marked as failed.
        ASSERT_TRUE(os::SettingsStore::Write(basGeneral::RaizConfiguracion, QStringLiteral("Rutas"),
                                             QStringLiteral("ProgramaInfoSistema"), ruta));
    }

private:
    QString version_;
    QString titulo_;
};

TEST_F(AboutTest, LoadShowsTheTitleAndTheBuildVersion)
{
    const struct {
        const char* version;
        const char* texto;
    } casos[] = {{"2.5.17", "Versión 2.5.17"},
                 {"4.1", "Versión 4.1.0"},
                 {"", "Versión 0.0.0"},
                 {"3.0.12.9", "Versión 3.0.12"}};
    for (const auto& c : casos) {
        QCoreApplication::setApplicationVersion(QString::fromLatin1(c.version));
        frmAbout d;
        d.Form_Load();
        EXPECT_EQ(d.lblVersion->text(), QString::fromUtf8(c.texto)) << c.version;
        EXPECT_EQ(d.windowTitle(), "Acerca de Revizod er Uvozadoza");
        EXPECT_EQ(d.lblTitle->text(), "Revizod er Uvozadoza");
        EXPECT_EQ(d.lblDescription->text(), "");
        EXPECT_EQ(d.lblDisclaimer->text(), "");
        EXPECT_EQ(d.cmdOK->text(), "Aceptar");
        EXPECT_EQ(d.cmdSysInfo->text(), "&Info. del sistema...");
        const Qt::WindowFlags f = d.windowFlags();
        EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    }
    // The program itself carries the version of its build.
    app::SetProgramNames();
    frmAbout d;
    d.Form_Load();
    EXPECT_TRUE(QRegularExpression(QString::fromUtf8("^Versión \\d+\\.\\d+\\.\\d+$"))
                    .match(d.lblVersion->text())
                    .hasMatch())
        << d.lblVersion->text().toStdString();
    EXPECT_NE(d.lblVersion->text(), QString::fromUtf8("Versión 0.0.0"));
}

TEST_F(AboutTest, SystemInformationStartsTheConfiguredToolOrSaysItIsNotAvailable)
{
    const QString datos = os::UserDataFolder();
    // The case without a setting must stay first, because a stored path remains for the cases
    // after it. A drive path is looked up under the data folder with its backslashes turned, while
    // a path from the root is used as it stands. In the last case the start is tried and fails.
    const struct {
        const char* setting;  // nullptr: never set
        bool arranca;
        const char* iniciado;  // nullptr: nothing started; "~" stands for the data folder
    } casos[] = {
        {nullptr, true, nullptr},
        {"c:\\..\\etc\\info", true, nullptr},  // leaves its root: no program at all
        {"/usr/bin/info-sistema", true, "/usr/bin/info-sistema"},
        {"c:\\Herramientas\\msinfo.sh", true, "~/Herramientas/msinfo.sh"},
        {"/usr/bin/info-sistema", false, "/usr/bin/info-sistema"},
    };
    for (const auto& c : casos) {
        cajas.clear();
        inicios.clear();
        programaArranca = c.arranca;
        if (c.setting)
            herramienta(QString::fromLatin1(c.setting));
        frmAbout d;
        d.Form_Load();
        d.cmdSysInfo->click();
        const std::string what = c.setting ? c.setting : "(none)";
        if (c.iniciado) {
            ASSERT_EQ(inicios.size(), 1) << what;
            EXPECT_EQ(inicios[0].programa, QString::fromLatin1(c.iniciado).replace(u'~', datos));
            EXPECT_TRUE(inicios[0].argumentos.isEmpty());
            EXPECT_EQ(inicios[0].estilo, os::WindowStyle::NormalFocus);
        } else {
            EXPECT_TRUE(inicios.isEmpty()) << what;
        }
        // The box is due whenever no program ran, whether none was tried or the start failed. The
        // last case therefore leaves one entry in each list.
        if (c.iniciado && c.arranca) {
            EXPECT_TRUE(cajas.isEmpty()) << what;
        } else {
            ASSERT_EQ(cajas.size(), 1) << what;
            EXPECT_EQ(cajas[0].texto, kNoDisponible);
            EXPECT_EQ(cajas[0].estilo, forms::MsgBoxStyle::OKOnly);
            EXPECT_FALSE(cajas[0].propia) << "the plain box, not the program's own";
        }
    }
}

TEST_F(AboutTest, EnterAndEscapePressAceptarWhereverTheFocusIs)
{
    for (Qt::Key tecla : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        inicios.clear();
        frmAbout d;
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        // With the focus on the other button, a plain Qt dialog would let Enter press that one.
        d.cmdSysInfo->setFocus();
        QTest::keyClick(d.cmdSysInfo, tecla);
        EXPECT_FALSE(d.isVisible()) << tecla;
        // Escape ends as Accepted too, where a plain QDialog would reject, because the key presses
        // Aceptar.
        EXPECT_EQ(d.result(), QDialog::Accepted) << tecla;
        EXPECT_TRUE(inicios.isEmpty()) << "Enter on the other button does not press it";
        EXPECT_TRUE(cajas.isEmpty());
    }
}

TEST_F(AboutTest, GetKeyValueReadsOneSetting)
{
    // The button turns a drive path into a local one before use; the reader must hand back the
    // stored text untouched.
    herramienta(QStringLiteral("C:\\Archivos\\msinfo32.exe"));
    QString valor = QStringLiteral("antes");
    EXPECT_TRUE(frmAbout::GetKeyValue(basGeneral::RaizConfiguracion, QStringLiteral("Rutas"),
                                      QStringLiteral("ProgramaInfoSistema"), valor));
    EXPECT_EQ(valor, "C:\\Archivos\\msinfo32.exe") << "read exactly as stored";
    // A missing key, a missing section, an empty root and a key with path parts in it give the
    // same answer: false and an empty value.
    const struct {
        QString raiz, seccion, clave;
    } ausentes[] = {{basGeneral::RaizConfiguracion, "Rutas", "NoExiste"},
                    {basGeneral::RaizConfiguracion, "Otra", "ProgramaInfoSistema"},
                    {QString(), "Rutas", "ProgramaInfoSistema"},
                    {basGeneral::RaizConfiguracion, "Rutas", "a/../b"}};
    for (const auto& a : ausentes) {
        // The old text is put back each time, so the empty result shows that a failed read clears
        // the variable.
        valor = QStringLiteral("antes");
        EXPECT_FALSE(frmAbout::GetKeyValue(a.raiz, a.seccion, a.clave, valor)) << a.clave.toStdString();
        EXPECT_EQ(valor, "");
    }
}

}  // namespace
