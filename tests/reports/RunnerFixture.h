#pragma once

// The runner's tests: a real main database built from db/ (embedded, or through unixODBC),
// a program folder whose RPT/ holds the fixture layout 7 and the shipped layout 60, and the
// preview, the printer and the boxes answered by seams.

#include "tests/reports/ReportsFixture.h"
#include "tests/support/DatabaseFolder.h"
#include "tests/support/Errors.h"

#include "db/Schema.h"
#include "foundation/basConexiones.h"
#include "platform/report/Preview.h"
#include "reports/ReportProgress.h"
#include "reports/clsReportServer.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <memory>

namespace reportstest {

inline const QString kPrincipal = QStringLiteral("Principal");

class RunnerFixture : public ReportsFixture {
protected:
    explicit RunnerFixture(testsupport::Backend backend = testsupport::Backend::Embedded) : backend_(backend)
    {
    }

    void SetUp() override
    {
        ReportsFixture::SetUp();
        db_ = std::make_unique<testsupport::DatabaseFolder>(backend_);
        EXPECT_TRUE(db_->createSchema(kPrincipal, db::Database::Main));
        savedCadena_ = basConexiones::CadenaConexion;
        basConexiones::CadenaConexion = db_->connectionString(kPrincipal);
        programa_ = TmpPath(QStringLiteral("programa"));
        QDir().mkpath(programa_ + QStringLiteral("/RPT"));
        ASSERT_TRUE(QFile::copy(Fixture("7.rpx"), programa_ + QStringLiteral("/RPT/7.rpx")));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SEG_SOURCE_DIR "/rpt/60.rpx"),
                                programa_ + QStringLiteral("/RPT/60.rpx")));
        os::SetProgramFolderForTests(programa_);
        ReportProgress::DelayMs() = 1000000;  // no count unless a test asks for it
        // The preview closes at once unless a test looks inside it.
        forms::seams().showModal = [this](QDialog* d) {
            if (auto* p = qobject_cast<report::Preview*>(d)) {
                ++previews;
                if (enPreview)
                    enPreview(*p, *clsReportServer::ReporteActual());
            } else {
                ++otrosDialogos;
                if (enDialogo)
                    enDialogo(d);
            }
            return 0;
        };
        forms::seams().msgBox = [this](const QString& text, int style, const QString& title) {
            cajas << text;
            estilos << style;
            titulos << title;
            return forms::MsgBoxResult::OK;
        };
    }

    void TearDown() override
    {
        basConexiones::CadenaConexion = savedCadena_;
        os::SetProgramFolderForTests(QString());
        ReportProgress::DelayMs() = 700;
        db_.reset();
        ReportsFixture::TearDown();
    }

    // A row of the catalogue; a null pointer stores Null.
    void Catalogo(int id, const char* nombre, const char* archivo, const char* sql = nullptr)
    {
        db_->withRaw(kPrincipal, [&](QSqlDatabase& raw) {
            QSqlQuery q(raw);
            q.prepare(
                QStringLiteral("INSERT INTO Reportes (ReporteId, Nombre, Archivo, SQL) VALUES (?, ?, ?, ?)"));
            q.addBindValue(id);
            for (const char* v : {nombre, archivo, sql})
                q.addBindValue(v ? QVariant(QString::fromUtf8(v)) : QVariant(QMetaType(QMetaType::QString)));
            EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        });
    }

    // Accounts as (codigo, Nombre, Tip_Cta); a Tip_Cta of 0 stores Null.
    void Cuentas(const std::vector<std::tuple<const char*, const char*, int>>& filas)
    {
        db_->withRaw(kPrincipal, [&](QSqlDatabase& raw) {
            QSqlQuery q(raw);
            for (const auto& [codigo, nombre, tipo] : filas) {
                q.prepare(
                    QStringLiteral("INSERT INTO PlanCuentas (codigo, Nombre, Imputa, TrabajaCon, Colectiva, "
                                   "Tip_Cta, Cosecha) VALUES (?, ?, 1, 'Pesos', 0, ?, 1)"));
                q.addBindValue(QString::fromUtf8(codigo));
                q.addBindValue(QString::fromUtf8(nombre));
                q.addBindValue(tipo ? QVariant(tipo) : QVariant(QMetaType(QMetaType::Int)));
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
        });
    }

    // Prints go to a PDF file of the test.
    QString ImprimirAPdf()
    {
        const QString out = TmpPath(QStringLiteral("impreso-%1.pdf").arg(++impresos_));
        report::printSeams().printer = [out] {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            p->setOutputFileName(out);
            return p;
        };
        report::printSeams().printDialog = [this](QPrinter&) {
            ++dialogosImpresora;
            return false;
        };
        return out;
    }

    // Every text of every page of the report being previewed.
    static QStringList Textos()
    {
        QStringList out;
        const report::Pages pages = clsReportServer::ReporteActual()->PageCollection();
        for (int i = 0; i < pages->Count(); ++i)
            out += PageWords(pages->Item(i));
        return out;
    }

    // Runs f and gives back the error it raised (a failure when it raised none).
    template <class F>
    vb::ErrObject Error(F&& f)
    {
        return testsupport::errorOf(std::forward<F>(f));
    }

    testsupport::Backend backend_;
    std::unique_ptr<testsupport::DatabaseFolder> db_;
    QString programa_;
    int previews = 0;
    int otrosDialogos = 0;
    int dialogosImpresora = 0;
    std::function<void(report::Preview&, rptReporte&)> enPreview;
    std::function<void(QDialog*)> enDialogo;
    QList<int> estilos;
    QStringList titulos;

private:
    QString savedCadena_;
    int impresos_ = 0;
};

}  // namespace reportstest
