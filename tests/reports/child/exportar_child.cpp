// The chart of accounts (the shipped layout 60, 188 accounts, four pages) exported through the
// export dialog in a process of its own, as a user exports it, for the tests that kill it.
//
//   exportar_child html|xlsx ARCHIVO DESDE [stop K] [seguir]
//
// ARCHIVO is the name the save box answers; an existing file is replaced. Export N, from
// DESDE on, carries "Generacion N" as the company on every page and as the title. Each export
// is announced "exportando N" and, once done, "exportado N". "stop K" ends the process (exit
// 77) at the K-th step the set of files takes ("staged", "journal", "moved" ...); "seguir"
// exports again and again until killed. Failures end in "error TEXT" (exit 1). The error
// log goes to "datos" beside the folder of ARCHIVO.

#include "foundation/basError.h"
#include "foundation/clsSistema.h"
#include "platform/ado/Recordset.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"
#include "platform/report/StagedSet.h"
#include "reports/frmReportesExportar.h"
#include "reports/rptReporte.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

namespace {

int pasos = 0;
int pararEn = -1;

void alPaso(const char*)
{
    if (++pasos == pararEn)
        ::_exit(77);
}

// Two titles of three chapters of three headings of nine accounts.
ado::Recordset Plan()
{
    ado::Recordset rs = ado::Recordset::New();
    for (const char* c : {"codigo", "Cod", "Tipo", "TrabajaCon"})
        rs.Fields().Append(QLatin1String(c), ado::adVarChar, 100);
    for (const char* c : {"Imputa", "Colectiva", "Cosecha"})
        rs.Fields().Append(QLatin1String(c), ado::adInteger);
    rs.Open();
    int n = 0;
    auto add = [&](int a, int b, int c, int d) {
        const QString codigo = QStringLiteral("%1%2%3%4")
                                   .arg(a)
                                   .arg(b, 2, 10, QChar(u'0'))
                                   .arg(c, 2, 10, QChar(u'0'))
                                   .arg(d, 2, 10, QChar(u'0'));
        const int nivel = b == 0 ? 0 : c == 0 ? 1 : d == 0 ? 2 : 3;
        rs.AddNew();
        rs("codigo").setValue(vb::Variant(codigo));
        rs("Cod").setValue(vb::Variant(QString(nivel * 5, u' ') + codigo + QStringLiteral("-Cuenta")));
        rs("Tipo").setValue(vb::Variant(QStringList{"TITULO", "CAPITULO", "RUBRO", "CUENTA"}[nivel]));
        rs("TrabajaCon").setValue(vb::Variant(n++ % 2 ? QStringLiteral("Pesos") : QString()));
        rs("Imputa").setValue(vb::Variant(1));
        rs("Colectiva").setValue(vb::Variant(0));
        rs("Cosecha").setValue(vb::Variant(1));
        rs.Update();
    };
    for (int a = 1; a <= 2; ++a) {
        add(a, 0, 0, 0);
        for (int b = 1; b <= 3; ++b) {
            add(a, b, 0, 0);
            for (int c = 1; c <= 3; ++c) {
                add(a, b, c, 0);
                for (int d = 1; d <= 9; ++d)
                    add(a, b, c, d);
            }
        }
    }
    return rs;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 4 || (a[1] != QLatin1String("html") && a[1] != QLatin1String("xlsx"))) {
        std::fprintf(stderr, "usage: exportar_child html|xlsx ARCHIVO DESDE [stop K] [seguir]\n");
        return 2;
    }
    const int formato = a[1] == QLatin1String("html") ? 2 : 3;
    const QString archivo = a[2];
    int generacion = a[3].toInt();
    bool seguir = false;
    for (int i = 4; i < a.size(); ++i) {
        if (a[i] == QLatin1String("stop") && i + 1 < a.size())
            pararEn = a[++i].toInt();
        else if (a[i] == QLatin1String("seguir"))
            seguir = true;
    }
    report::StagedSet::StepHook = alPaso;
    os::SetDataFolderForTests(QFileInfo(archivo).absoluteDir().absoluteFilePath(QStringLiteral("../datos")));
    objSistema = new clsSistema;
    basError::InstallErrorHandler();
    QString fallo;
    forms::seams().msgBox = [&](const QString& text, int, const QString&) {
        if (text.contains(QStringLiteral("ya exist")))
            return forms::MsgBoxResult::Yes;
        fallo = text;
        return forms::MsgBoxResult::OK;
    };
    forms::seams().saveFile = [&](const QString&, const QString&, const QString&) { return archivo; };
    forms::seams().showModal = [&](QDialog* d) {
        auto* f = qobject_cast<frmReportesExportar*>(d);
        if (!f)
            return 0;
        f->cboExportFormat->setCurrentIndex(formato);
        f->btnBrowse(formato)->click();
        f->btnOk->click();
        return f->result();
    };
    rptReporte rpt;
    rpt.LoadLayout(QStringLiteral(SEG_SOURCE_DIR "/rpt/60.rpx"));
    rpt.CodigoDiseno = QStringLiteral("60");
    rpt.DC.Recordset = Plan();
    do {
        const QString nombre = QStringLiteral("Generacion %1").arg(generacion);
        objSistema->Empresa = nombre;
        rpt.TituloReporte = nombre;
        std::printf("exportando %d\n", generacion);
        std::fflush(stdout);
        frmReportesExportar dlg;
        dlg.ExportReport(rpt);
        if (!fallo.isEmpty() || dlg.result() != QDialog::Accepted) {
            std::printf("error %s\n", qPrintable(fallo));
            return 1;
        }
        std::printf("exportado %d\n", generacion);
        std::fflush(stdout);
        ++generacion;
    } while (seguir);
    return 0;
}
