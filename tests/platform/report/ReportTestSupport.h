#pragma once

// Helpers of the report tests: in-memory data, layouts written inline, a report that records
// its events and lets a test act inside them, the text a page carries, and outside tools run
// on exported files.

#include "tests/support/QtTestApp.h"
#include "platform/ado/Recordset.h"
#include "platform/report/Design.h"
#include "platform/report/LayoutReader.h"
#include "platform/report/Pages.h"
#include "platform/report/Print.h"
#include "platform/report/Report.h"
#include "platform/vb/ErrObject.h"

#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <ostream>
#include <initializer_list>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}
QT_END_NAMESPACE

namespace reporttest {

// A disconnected recordset of text columns (names as given) with the rows.
inline ado::Recordset Rows(const QStringList& columns, const std::vector<QStringList>& rows)
{
    ado::Recordset rs = ado::Recordset::New();
    for (const QString& c : columns)
        rs.Fields().Append(c, ado::adVarChar, 200);
    rs.Open();
    for (const QStringList& r : rows) {
        rs.AddNew();
        for (int i = 0; i < columns.size(); ++i)
            rs.Fields(i).setValue(vb::Variant(r.value(i)));
        rs.Update();
    }
    if (!rows.empty())
        rs.MoveFirst();
    return rs;
}

// A disconnected recordset of one column of the type, a row per value.
inline ado::Recordset Column(const QString& name, ado::DataTypeEnum type,
                             const std::vector<vb::Variant>& values)
{
    ado::Recordset rs = ado::Recordset::New();
    rs.Fields().Append(name, type);
    rs.Open();
    for (const vb::Variant& v : values) {
        rs.AddNew();
        rs.Fields(0).setValue(v);
        rs.Update();
    }
    return rs;
}

// Printing goes to a PDF file instead of a printer.
inline void PrintToPdf(const QString& file)
{
    report::printSeams().printer = [file] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(file);
        return p;
    };
}

// A layout from its sections' XML, on a small page: 8000 x 6000 twips, margins 500.
inline report::Design Layout(const QString& sections, const QString& page = QString())
{
    const QString p = page.isEmpty()
                          ? QStringLiteral(
                                "<Page PaperWidth=\"8000\" PaperHeight=\"6000\" LeftMargin=\"500\" "
                                "RightMargin=\"500\" TopMargin=\"500\" BottomMargin=\"500\"/>")
                          : page;
    const QString xml = QStringLiteral(
                            "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"twips\">\n") +
                        p + u'\n' + sections + QStringLiteral("\n</Report>\n");
    return report::ParseLayout(xml.toUtf8(), QStringLiteral("prueba.rpx"));
}

// A report whose events are recorded as "Section.Event pN" (with the value of the watched
// field of the section, if any) and handed to a test function.
class RecordingReport : public report::Report {
public:
    QStringList log;
    QStringList watch;  // controls whose value an entry shows: the first the section has
    std::function<void(report::Section&, report::SectionEvent)> onEvent;
    std::function<void()> onDataInitialize;
    int starts = 0;

protected:
    void ReportStart() override { ++starts; }
    void DataInitialize() override
    {
        log << QStringLiteral("DataInitialize");
        if (onDataInitialize)
            onDataInitialize();
    }
    void OnSectionEvent(report::Section& s, report::SectionEvent e) override
    {
        static const char* names[] = {"Format", "BeforePrint", "AfterPrint"};
        QString entry = s.Name() + u'.' + QLatin1String(names[int(e)]) +
                        QStringLiteral(" p%1").arg(PageNumber());
        for (const QString& w : watch) {
            if (const report::Control* c = s.Controls().Find(w)) {
                entry += u' ' + c->Value();
                break;
            }
        }
        log << entry;
        if (onEvent)
            onEvent(s, e);
    }
};

// The text lines of a page, top to bottom, each "text@top" in twips from the page's top.
inline QStringList PageTexts(const report::Page& page)
{
    QStringList out;
    for (const report::Primitive& p : page.Items)
        if (p.Kind == report::Primitive::TextBox)
            for (const report::TextLine& l : p.Lines)
                out << QStringLiteral("%1@%2").arg(l.Text).arg(p.Rect.top());
    return out;
}

inline QStringList PageWords(const report::Page& page)
{
    QStringList out;
    for (const report::Primitive& p : page.Items)
        if (p.Kind == report::Primitive::TextBox)
            for (const report::TextLine& l : p.Lines)
                out << l.Text;
    return out;
}

struct ToolRun {
    int exitCode = -1;
    QString out;
};

// Runs an outside program to its end; a missing program gives exit code -1.
inline ToolRun RunTool(const QString& program, const QStringList& args, int timeoutMs = 60000)
{
    QProcess p;
    p.start(program, args);
    ToolRun r;
    if (!p.waitForStarted(10000))
        return r;
    p.waitForFinished(timeoutMs);
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    return r;
}

// Runs a Python script (python3 of Debian, where openpyxl is) on the arguments.
inline ToolRun RunPython(const QString& script, const QStringList& args)
{
    return RunTool(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args);
}

}  // namespace reporttest
