/*
 * Gives report tests a fixture that resets shared state around each test, and a report family that
 * records the hooks called on it. SetUp points data and settings at a temporary folder, fills the
 * global objSistema, resets the form, print and export seams, and then puts in a message box that
 * answers OK and keeps its text in cajas. A test loads a report through Preparar, or on its own
 * with Fixture and TmpPath. Derived fixtures call this SetUp before adding their own seams and
 * families, since it resets both.
 */
#pragma once

// The report object's tests: the company in objSistema, the central error handler behind the
// guards with its boxes recorded, settings and logs in a temporary folder, the families by
// code answered by recorders, and the fixture layout with rows enough for three pages.

#include "tests/platform/report/ReportTestSupport.h"
#include "foundation/basError.h"
#include "foundation/clsSistema.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/os/SettingsStore.h"
#include "platform/report/Export.h"
#include "platform/report/Print.h"
#include "reports/ReportFamily.h"
#include "reports/rptReporte.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace reportstest {

using reporttest::PageWords;
using reporttest::Rows;

// Writes "F<code>.<hook>" for each hook it is called on, and can fail in one of them.
class FamiliaGrabadora : public ReportFamily {
public:
    FamiliaGrabadora(QString nombre, QStringList* log) : nombre_(std::move(nombre)), log_(log) {}
    // Compared with the bare hook name, as in "Detail_Format", without the family's name; left
    // unset, no hook raises.
    QString fallaEn;  // the hook that raises
    long numero = 5;
    // Runs inside every hook with the report at hand, so a test can look at or change it midway.
    std::function<void(rptReporte&, const QString& hook)> accion;

    // Each override passes its own name to paso; the log and fallaEn both depend on that exact
    // spelling.
    void ActiveReport_DataInitialize(rptReporte& r) override { paso(r, "ActiveReport_DataInitialize"); }
    void PageHeader_BeforePrint(rptReporte& r) override { paso(r, "PageHeader_BeforePrint"); }
    void GroupHeader1_Format(rptReporte& r) override { paso(r, "GroupHeader1_Format"); }
    void GroupHeader1_BeforePrint(rptReporte& r) override { paso(r, "GroupHeader1_BeforePrint"); }
    void Detail_Format(rptReporte& r) override { paso(r, "Detail_Format"); }
    void Detail_BeforePrint(rptReporte& r) override { paso(r, "Detail_BeforePrint"); }
    void GroupFooter1_Format(rptReporte& r) override { paso(r, "GroupFooter1_Format"); }
    void GroupFooter1_BeforePrint(rptReporte& r) override { paso(r, "GroupFooter1_BeforePrint"); }
    void GroupFooter1_AfterPrint(rptReporte& r) override { paso(r, "GroupFooter1_AfterPrint"); }
    void PageFooter_BeforePrint(rptReporte& r) override { paso(r, "PageFooter_BeforePrint"); }
    void ReportFooter_Format(rptReporte& r) override { paso(r, "ReportFooter_Format"); }

    using ReportFamily::Estado;

private:
    // The order matters: the hook is logged first, then accion runs, and the error comes last, so
    // a failing hook still leaves its entry and its action's effects.
    void paso(rptReporte& r, const char* hook)
    {
        const QString h = QString::fromLatin1(hook);
        if (log_)
            *log_ << nombre_ + u'.' + h;
        if (accion)
            accion(r, h);
        if (h == fallaEn)
            vb::Raise(numero, QStringLiteral("F"), QStringLiteral("falla de la familia"));
    }
    QString nombre_;
    // Not owned: the list must outlive the family. Null turns the log off.
    QStringList* log_;
};

class ReportsFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }

    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        os::SetDataFolderForTests(tmp_.filePath(QStringLiteral("datos")));
        os::SettingsStore::SetRootsForTests(tmp_.filePath(QStringLiteral("usuario")),
                                            tmp_.filePath(QStringLiteral("sistema")));
        // The object is global and TearDown leaves it in place, so later tests find it again; the
        // fields below are set anew each time because a test may have changed them.
        if (!objSistema)
            objSistema = new clsSistema;
        objSistema->Empresa = QStringLiteral("Distribuidora Núñez S.A.");
        objSistema->cuit = QStringLiteral("30-12345678-9");
        objSistema->IngBrutos = QStringLiteral("IB 901-123456");
        objSistema->Direccion = QStringLiteral("Av. Córdoba 1234");
        objSistema->Actividad = QStringLiteral("Mayorista");
        forms::ResetSeams();
        report::ResetPrintSeams();
        report::exportSeams() = report::ExportSeams{};
        RemoveFamilies();
        basError::InstallErrorHandler();
        // Set after ResetSeams, which would otherwise undo it.
        forms::seams().msgBox = [this](const QString& text, int, const QString&) {
            cajas << text;
            return forms::MsgBoxResult::OK;
        };
    }

    void TearDown() override
    {
        // The seams are global and their lambdas may capture this fixture, so they have to go
        // before it is destroyed.
        forms::ResetSeams();
        report::ResetPrintSeams();
        report::exportSeams() = report::ExportSeams{};
        RemoveFamilies();
        os::SetDataFolderForTests(QString());
    }

    static QString Fixture(const char* name)
    {
        return QStringLiteral(SEG_SOURCE_DIR "/tests/fixtures/report/") + QLatin1String(name);
    }

    // The listing of 7.rpx over 120 rows in two zones: three pages.
    static ado::Recordset Listado()
    {
        std::vector<QStringList> rows;
        // The zones are contiguous, so Zona changes once, between rows 70 and 71. Importe is text
        // with two decimals: row 3 holds "31.50".
        for (int i = 1; i <= 120; ++i)
            rows.push_back({i <= 70 ? QStringLiteral("Norte") : QStringLiteral("Sur"),
                            QStringLiteral("Cliente %1").arg(i), QString::number(i * 10.5, 'f', 2)});
        return Rows({"Zona", "Nombre", "Importe"}, rows);
    }

    // The code is independent of the layout: 7.rpx is loaded whatever codigo says, so one layout
    // can be run under different codes.
    void Preparar(rptReporte& rpt, const QString& codigo)
    {
        rpt.LoadLayout(Fixture("7.rpx"));
        rpt.TituloReporte = QStringLiteral("Saldos de clientes");
        rpt.CodigoDiseno = codigo;
        rpt.DC.Recordset = Listado();
    }

    QString TmpPath(const QString& name) const { return tmp_.filePath(name); }

    QStringList cajas;
    // Removed with the fixture, after TearDown; each test gets a fresh folder.
    QTemporaryDir tmp_;
};

}  // namespace reportstest
