#pragma once

// The layout families over their fixture layouts: typed data, the report previewed and saved
// from the preview's "Guardar" as text and as PDF, and what the pages and the files hold.

#include "tests/reports/ReportsFixture.h"
#include "platform/report/Preview.h"
#include "reports/Familias.h"
#include "reports/frmReportesExportar.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <initializer_list>
#include <vector>

namespace reportstest {

using reporttest::RunTool;
using reporttest::ToolRun;

struct Columna {
    const char* nombre;
    ado::DataTypeEnum tipo;
};

// A recordset of typed columns; each row gives its values in the columns' order.
inline ado::Recordset Tabla(std::initializer_list<Columna> columnas,
                            const std::vector<std::vector<vb::Variant>>& filas)
{
    ado::Recordset rs = ado::Recordset::New();
    for (const Columna& c : columnas)
        rs.Fields().Append(QString::fromLatin1(c.nombre), c.tipo, c.tipo == ado::adVarChar ? 200 : 0);
    rs.Open();
    for (const auto& fila : filas) {
        rs.AddNew();
        for (size_t i = 0; i < fila.size(); ++i)
            rs.Fields(int(i)).setValue(fila[i]);
        rs.Update();
    }
    if (!filas.empty())
        rs.MoveFirst();
    return rs;
}

// A text box or a frame of a page, in twips from the page's corner.
struct Caja {
    QStringList lineas;  // a text box's lines; empty for a frame
    QRect rect;
    bool marco = false;
};

inline std::vector<Caja> Cajas(const report::Page& page)
{
    std::vector<Caja> out;
    for (const report::Primitive& p : page.Items) {
        Caja c;
        c.rect = p.Rect;
        c.marco = p.Kind != report::Primitive::TextBox;
        for (const report::TextLine& l : p.Lines)
            c.lineas << l.Text;
        out.push_back(c);
    }
    return out;
}

// The text boxes whose first line is the text, top to bottom.
inline std::vector<Caja> Con(const report::Page& page, const QString& texto)
{
    std::vector<Caja> out;
    for (const Caja& c : Cajas(page))
        if (!c.marco && c.lineas.value(0) == texto)
            out.push_back(c);
    return out;
}

// The box's lines are the text broken at blanks, with nothing lost or added.
inline bool Partido(const QStringList& lineas, const QString& texto)
{
    int pos = 0;
    for (const QString& l : lineas) {
        if (texto.mid(pos, l.size()) != l)
            return false;
        pos += int(l.size());
        while (pos < texto.size() && texto.at(pos) == u' ')
            ++pos;
    }
    return pos == texto.size();
}

// One line of a delimited text export, split into its cells.
inline QStringList Celdas(const QString& linea)
{
    QStringList out;
    QString cell;
    bool quoted = false;
    for (int i = 0; i < linea.size(); ++i) {
        const QChar c = linea.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < linea.size() && linea.at(i + 1) == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            out << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    out << cell;
    return out;
}

// What a report showed and what "Guardar" wrote of it.
struct Guardado {
    report::Pages vista;                          // the preview's pages
    report::Pages exportadas;                     // the pages of the export's own run
    std::vector<std::vector<QStringList>> texto;  // text export: per page its rows of values
    QStringList pdf;                              // pdftotext -layout, per page

    // The text rows of a page that hold the cell.
    std::vector<QStringList> Filas(int pagina, const QString& celda) const
    {
        std::vector<QStringList> out;
        for (const QStringList& f : texto.at(size_t(pagina)))
            if (f.contains(celda))
                out.push_back(f);
        return out;
    }
};

class LayoutsFixture : public ReportsFixture {
protected:
    void SetUp() override
    {
        ReportsFixture::SetUp();
        reports::RegistrarFamilias();
    }

    // The fixture layout of a code, its code as the catalogue stores it, and its data.
    void Cargar(rptReporte& rpt, const char* archivo, const QString& codigo, ado::Recordset datos)
    {
        rpt.LoadLayout(Fixture(archivo));
        rpt.TituloReporte = QStringLiteral("Prueba de diseño");
        rpt.CodigoDiseno = codigo;
        rpt.DC.Recordset = std::move(datos);
    }

    // Previews the report and saves it from the preview's "Guardar", as text and then as PDF.
    Guardado Guardar(rptReporte& rpt)
    {
        Guardado g;
        ++guardados_;
        const QString txt = TmpPath(QStringLiteral("reporte%1.txt").arg(guardados_));
        const QString pdf = TmpPath(QStringLiteral("reporte%1.pdf").arg(guardados_));
        QStringList nombres{txt, pdf};
        forms::seams().saveFile = [&](const QString&, const QString&, const QString&) {
            return nombres.isEmpty() ? QString() : nombres.takeFirst();
        };
        int formato = 0;
        forms::seams().showModal = [&](QDialog* d) -> int {
            if (auto* exp = qobject_cast<frmReportesExportar*>(d)) {
                exp->cboExportFormat->setCurrentIndex(formato);
                exp->btnBrowse(formato)->click();
                exp->btnOk->click();
                return exp->result();
            }
            auto* p = qobject_cast<report::Preview*>(d);
            if (!p) {
                ADD_FAILURE() << "not the preview";
                return 0;
            }
            g.vista = rpt.PageCollection();
            formato = int(report::ExportFormat::Text);
            p->ClickTool(23);
            formato = int(report::ExportFormat::Pdf);
            p->ClickTool(23);
            p->ClickTool(24);
            return 0;
        };
        rpt.Show();
        g.exportadas = rpt.PageCollection();
        EXPECT_TRUE(cajas.isEmpty()) << cajas.join(u'\n').toStdString();

        QFile f(txt);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << txt.toStdString();
        // Windows-1252; the company's and the captions' letters are Latin-1's too.
        const QStringList lineas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        for (const QString& l : lineas) {
            // The values of the row in order: the columns other rows fill are left out.
            QStringList celdas = Celdas(l);
            celdas.removeAll(QString());
            if (celdas.value(0) == objSistema->Empresa)
                g.texto.emplace_back();
            if (!g.texto.empty() && !l.isEmpty())
                g.texto.back().push_back(celdas);
        }
        const ToolRun r = RunTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_EQ(r.exitCode, 0) << "pdftotext (poppler-utils) is needed";
        g.pdf = r.out.split(u'\f');
        if (!g.pdf.isEmpty() && g.pdf.last().trimmed().isEmpty())
            g.pdf.removeLast();
        if (g.vista) {
            EXPECT_EQ(int(g.texto.size()), g.vista->Count());
            EXPECT_EQ(g.pdf.size(), g.vista->Count());
            // The export shows what the preview showed.
            EXPECT_EQ(g.exportadas->Count(), g.vista->Count());
            for (int i = 0; i < std::min(g.vista->Count(), g.exportadas->Count()); ++i)
                EXPECT_EQ(reporttest::PageTexts(g.vista->Item(i)),
                          reporttest::PageTexts(g.exportadas->Item(i)))
                    << "page " << i + 1;
        }
        return g;
    }

    // Shows a report that must fail before any preview opens; the error it raised.
    vb::ErrObject FallaAlMostrar(rptReporte& rpt)
    {
        bool mostrado = false;
        forms::seams().showModal = [&](QDialog*) {
            mostrado = true;
            return 0;
        };
        vb::ErrObject error;
        try {
            rpt.Show();
            ADD_FAILURE() << "the report was shown";
        } catch (const vb::ErrObject& e) {
            error = e;
        }
        EXPECT_FALSE(mostrado);
        return error;
    }

    // The page number that a page of the text export shows beside the company.
    static QString NumeroDePagina(const Guardado& g, int pagina)
    {
        const QStringList& cabecera = g.texto.at(size_t(pagina)).front();
        const int i = int(cabecera.indexOf(QString::fromUtf8("Página")));
        return i < 0 ? QString() : cabecera.value(i + 1);
    }

private:
    int guardados_ = 0;
};

}  // namespace reportstest
