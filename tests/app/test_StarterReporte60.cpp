// The starter database catalogues report 60, and the chart of accounts previews with it
// from the layouts as they are installed beside the program.

#include "app/StarterDatabases.h"
#include "tests/support/QtTestApp.h"
#include "foundation/basConexiones.h"
#include "foundation/clsSistema.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/os/SettingsStore.h"
#include "platform/report/Preview.h"
#include "reports/ImpresionPlanCuentas.h"
#include "reports/clsReportServer.h"
#include "reports/rptReporte.h"
#include "tests/reports/InstalledLayouts.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Runs the statements on a database file through a connection of its own.
QStringList run(const QString& file, const QStringList& statements)
{
    // A random name for each call keeps this connection apart from the others in the process,
    // because addDatabase replaces a connection that already has the same name.
    const QString name = QUuid::createUuid().toString();
    QStringList first;
    {
        // db and the queries live in an inner block, so they are gone before removeDatabase below.
        // Qt warns about a connection still in use if a copy of it survives until then.
        auto db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        for (const QString& s : statements) {
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(s)) << s.toStdString();
            // Statements without a result, such as INSERT, leave row empty, so the caller gets the
            // first row that a statement returned. NULL is written as "Null" to tell it from an
            // empty string.
            QStringList row;
            if (q.next())
                for (int i = 0; i < q.record().count(); ++i)
                    row << (q.value(i).isNull() ? QStringLiteral("Null") : q.value(i).toString());
            if (first.isEmpty())
                first = row;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return first;
}

TEST(StarterReporte60, TheChartPreviewsOnTheEmbeddedDefault)
{
    testsupport::EnsureQtApp();
    QTemporaryDir tmp;
    // The roots have to move before Create runs, so that settings and databases land in the
    // temporary folder.
    os::SettingsStore::SetRootsForTests(tmp.filePath("config"), tmp.filePath("system"));
    os::SetDataFolderForTests(tmp.filePath("data"));
    const starter::Result r = starter::Create(QStringLiteral("SEGURIDAD"), tmp.filePath("datos"));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const QString base = r.folder + QStringLiteral("/seguridad.db");
    EXPECT_EQ(run(base, {"SELECT ReporteId, Archivo, Nombre, SQL FROM Reportes"}),
              (QStringList{"60", "60", "Plan de Cuentas", "Null"}));
    // Once only: a second run leaves the existing database alone.
    ASSERT_TRUE(starter::Create(QStringLiteral("SEGURIDAD"), r.folder).ok);
    EXPECT_EQ(run(base, {"SELECT COUNT(*) FROM Reportes"}), QStringList{"1"});

    // The child account goes in before its parent, so the order checked at the end cannot come
    // from the order of insertion.
    run(base, {"INSERT INTO PlanCuentas (codigo, Nombre, Tip_Cta) VALUES ('1010000', 'Disponible', 2)",
               "INSERT INTO PlanCuentas (codigo, Nombre, Tip_Cta) VALUES ('1000000', 'Activo', 1)"});

    ASSERT_TRUE(reportstest::InstallProgramFolder(tmp.filePath("bin")));

    const QString savedCadena = basConexiones::CadenaConexion;
    basConexiones::CadenaConexion = basConexiones::ArmarCadena(r.folder, QStringLiteral("seguridad"),
                                                               QString(), QStringLiteral("seguridad"));
    // objSistema is about to point at a local object, so the old pointer must be back in place
    // before this function returns.
    clsSistema* savedSistema = objSistema;
    clsSistema sistema;
    sistema.Empresa = QStringLiteral("EMPRESA");
    objSistema = &sistema;
    forms::ResetSeams();
    QStringList lineas;
    // Stands in for the modal loop: it collects the text of every page while the preview is being
    // shown, then returns at once so nothing waits for a user.
    forms::seams().showModal = [&](QDialog* d) {
        if (qobject_cast<report::Preview*>(d)) {
            const report::Pages pages = clsReportServer::ReporteActual()->PageCollection();
            for (int i = 0; i < pages->Count(); ++i)
                for (const report::Primitive& p : pages->Item(i).Items)
                    for (const report::TextLine& l : p.Lines)
                        lineas << l.Text;
        }
        return 0;
    };
    QStringList cajas;
    forms::seams().msgBox = [&](const QString& t, int, const QString&) {
        cajas << t;
        return 1;
    };
    EXPECT_NO_THROW(reports::ImprimirPlanCuentas());
    EXPECT_TRUE(cajas.isEmpty());
    EXPECT_TRUE(lineas.contains(QStringLiteral("EMPRESA")));
    EXPECT_LT(lineas.indexOf(QStringLiteral("1000000-Activo")),
              lineas.indexOf(QStringLiteral("     1010000-Disponible")));
    // indexOf gives -1 for a missing line, which would satisfy the comparison above. This check
    // rules that out.
    EXPECT_GE(lineas.indexOf(QStringLiteral("1000000-Activo")), 0);

    // The two lambdas hold references to lineas and cajas, so they must be gone before those
    // locals are.
    forms::ResetSeams();
    objSistema = savedSistema;
    basConexiones::CadenaConexion = savedCadena;
    os::SetProgramFolderForTests(QString());
    os::SetDataFolderForTests(QString());
    os::SettingsStore::SetRootsForTests(QString(), QString());
}

}  // namespace
