/*
 * Turns the XML of a report layout into a Design, refusing whatever it does not know instead of
 * skipping it. LoadLayout reads the file and hands its bytes to ParseLayout, which runs a Reader
 * once. The Reader goes down the tree in a single forward pass, from report to page and sections
 * to controls, filling one Design as it goes. Its methods share the stream position, so each must
 * leave the stream at the end of its own element before the caller moves on. The first error
 * raises, and no partial Design is returned.
 */
#include "platform/report/LayoutReader.h"

#include "platform/vb/ErrObject.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QXmlStreamReader>

#include <cmath>
#include <functional>
#include <map>

namespace report {

namespace {

const QString kFormat = QStringLiteral("seguridad-reporte");
// The highest version accepted; readReport takes 1 up to this.
constexpr int kVersion = 1;

// Good for one read(): the stream, the design and the set of used names all carry over from
// element to element and are not reset.
class Reader {
public:
    Reader(const QByteArray& xml, QString file) : xml_(xml), file_(std::move(file)) {}

    Design read()
    {
        if (!nextElement())
            fail(QStringLiteral("el archivo no contiene un diseño de reporte"));
        if (xml_.name() != u"Report")
            fail(QStringLiteral("no es un diseño de reporte (elemento raíz \"%1\")")
                     .arg(xml_.name().toString()));
        // Returns with the root's end tag consumed, so what follows in the stream lies outside the
        // report.
        readReport();
        // Anything after the root is still checked, so a truncated file is refused.
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isStartElement())
                fail(QStringLiteral("contenido después del reporte"));
        }
        if (xml_.hasError())
            failXml();
        return design_;
    }

private:
    // The position is where the stream stands now. For a bad attribute that is its element's start
    // tag, already read in full, not the attribute itself.
    [[noreturn]] void fail(const QString& message) const
    {
        vb::Raise(ErrLayoutInvalid, QString(),
                  QStringLiteral("Diseño de reporte no válido \"%1\", línea %2, columna %3: %4")
                      .arg(file_)
                      .arg(xml_.lineNumber())
                      .arg(xml_.columnNumber())
                      .arg(message));
    }
    [[noreturn]] void failXml() const { fail(xml_.errorString()); }

    // Moves to the next start element inside the current one; false at its end.
    bool nextElement()
    {
        while (!xml_.atEnd()) {
            xml_.readNext();
            if (xml_.isStartElement())
                return true;
            if (xml_.isEndElement())
                return false;
            if (xml_.isCharacters() && !xml_.isWhitespace())
                fail(QStringLiteral("texto fuera de lugar"));
        }
        // A malformed or truncated document also makes atEnd() true, so the error is tested before
        // the end is reported.
        if (xml_.hasError())
            failXml();
        return false;
    }

    using Setter = std::function<void(const QString&)>;

    // Applies the element's attributes through the table; unknown ones are refused.
    void attributes(const std::map<QString, Setter>& table, const QStringList& required = {})
    {
        // Setters run in the order the attributes are written, so a rule that involves two
        // attributes has to wait until this method returns. A required attribute that is present
        // but empty passes here; useName refuses an empty control name later.
        QSet<QString> seen;
        for (const QXmlStreamAttribute& a : xml_.attributes()) {
            const QString name = a.name().toString();
            auto it = table.find(name);
            if (it == table.end())
                fail(QStringLiteral("atributo desconocido \"%1\" en \"%2\"")
                         .arg(name, xml_.name().toString()));
            seen.insert(name);
            it->second(a.value().toString());
        }
        for (const QString& r : required)
            if (!seen.contains(r))
                fail(QStringLiteral("falta el atributo \"%1\" en \"%2\"").arg(r, xml_.name().toString()));
    }

    // Whole numbers only, with outer spaces allowed: " 240 " gives 240, while "12.5" and an empty
    // text are refused. Negative values pass just for a control's Left and Top.
    int twips(const QString& text, bool allowNegative = false) const
    {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        if (!ok || (!allowNegative && v < 0))
            fail(QStringLiteral("\"%1\" no es una medida en twips válida").arg(text));
        return v;
    }

    // The match is exact, so "Yes" and "true" are refused.
    bool yesNo(const QString& text) const
    {
        if (text == u"yes")
            return true;
        if (text == u"no")
            return false;
        fail(QStringLiteral("\"%1\" no es \"yes\" ni \"no\"").arg(text));
    }

    void readReport()
    {
        // The three values are collected first and judged afterwards, whatever their order in the
        // tag.
        QString format, version, units;
        attributes({{QStringLiteral("Format"), [&](const QString& v) { format = v; }},
                    {QStringLiteral("Version"), [&](const QString& v) { version = v; }},
                    {QStringLiteral("Units"), [&](const QString& v) { units = v; }}},
                   {QStringLiteral("Format"), QStringLiteral("Version"), QStringLiteral("Units")});
        if (format != kFormat)
            fail(QStringLiteral("formato \"%1\" desconocido").arg(format));
        bool ok = false;
        const int v = version.toInt(&ok);
        if (!ok || v < 1 || v > kVersion)
            fail(QStringLiteral("versión %1 no admitida").arg(version));
        if (units != u"twips")
            fail(QStringLiteral("unidades \"%1\" no admitidas").arg(units));

        bool pageSeen = false;
        // The type of the last section read; -1 lets any section come first.
        int lastSection = -1;
        while (nextElement()) {
            // A copy is kept because the stream's name changes as soon as reading moves on.
            const QString name = xml_.name().toString();
            SectionType type;
            if (name == u"Page") {
                if (pageSeen || lastSection >= 0)
                    fail(QStringLiteral("\"Page\" va una vez, antes de las secciones"));
                pageSeen = true;
                readPage();
            } else if (SectionTypeFromName(name, &type) && name == SectionTypeName(type)) {
                // Types must strictly rise, which refuses a repeated section and a misplaced one
                // with one test. Sections may be left out.
                if (int(type) <= lastSection)
                    fail(QStringLiteral("la sección \"%1\" está repetida o fuera de orden").arg(name));
                lastSection = int(type);
                readSection(type);
            } else {
                fail(QStringLiteral("elemento desconocido \"%1\"").arg(name));
            }
        }
        // Tested after the loop so that it also covers a design without a Page element, which
        // keeps the PageSetup defaults. With a width of 11906, side margins of 6000 and 5906 are
        // refused, and 6000 and 5905 leave one twip.
        const PageSetup& p = design_.Page;
        if (p.LeftMargin + p.RightMargin >= p.PaperWidth || p.TopMargin + p.BottomMargin >= p.PaperHeight)
            fail(QStringLiteral("los márgenes no dejan lugar en la página"));
    }

    void readPage()
    {
        PageSetup& p = design_.Page;
        // An attribute left out keeps the value the design already has.
        attributes({{QStringLiteral("PaperWidth"), [&](const QString& v) { p.PaperWidth = twips(v); }},
                    {QStringLiteral("PaperHeight"), [&](const QString& v) { p.PaperHeight = twips(v); }},
                    {QStringLiteral("LeftMargin"), [&](const QString& v) { p.LeftMargin = twips(v); }},
                    {QStringLiteral("RightMargin"), [&](const QString& v) { p.RightMargin = twips(v); }},
                    {QStringLiteral("TopMargin"), [&](const QString& v) { p.TopMargin = twips(v); }},
                    {QStringLiteral("BottomMargin"), [&](const QString& v) { p.BottomMargin = twips(v); }}});
        // 1440 twips make an inch.
        if (p.PaperWidth < 1440 || p.PaperHeight < 1440)
            fail(QStringLiteral("el papel mide menos de una pulgada"));
        if (nextElement())
            fail(QStringLiteral("\"Page\" no lleva elementos"));
    }

    // Sections and controls share one set of names, compared without regard to case: after
    // "Total", a control "TOTAL" anywhere in the report is refused.
    void useName(const QString& name)
    {
        if (name.isEmpty())
            fail(QStringLiteral("nombre vacío"));
        const QString key = name.toLower();
        if (names_.contains(key))
            fail(QStringLiteral("el nombre \"%1\" está repetido").arg(name));
        names_.insert(key);
    }

    void readSection(SectionType type)
    {
        useName(SectionTypeName(type));
        // The setters write straight into the design's section through this reference, which is
        // used only until this method returns, before another section is added.
        Section& s = design_.AddSection(type);
        const bool group = type == SectionType::GroupHeader1 || type == SectionType::GroupHeader2;
        std::map<QString, Setter> table = {
            {QStringLiteral("Height"), [&](const QString& v) { s.Height = twips(v); }},
            {QStringLiteral("Visible"), [&](const QString& v) { s.Visible = yesNo(v); }},
            {QStringLiteral("CanGrow"), [&](const QString& v) { s.CanGrow = yesNo(v); }},
        };
        // GroupKey and Repeat enter the table for the two group headers alone, so on another
        // section they fail as unknown attributes.
        if (group) {
            table[QStringLiteral("GroupKey")] = [&](const QString& v) { s.GroupKey = v; };
            table[QStringLiteral("Repeat")] = [&](const QString& v) { s.Repeat = yesNo(v); };
        }
        attributes(table, {QStringLiteral("Height")});
        while (nextElement())
            readControl(s);
    }

    void readControl(Section& s)
    {
        // Kept for the last check, where the stream may already stand on a child with another
        // name.
        const QString element = xml_.name().toString();
        Control c;
        if (element == u"Label")
            c.Kind = ControlKind::Label;
        else if (element == u"Field")
            c.Kind = ControlKind::Field;
        else if (element == u"Shape")
            c.Kind = ControlKind::Shape;
        else
            fail(QStringLiteral("elemento desconocido \"%1\"").arg(element));

        // The table starts with what the three kinds share and grows by kind, so an attribute of
        // the wrong kind, such as Caption on a Field, is refused as unknown. The setters fill the
        // local control, which joins the section once its attributes and name have passed.
        std::map<QString, Setter> table = {
            {QStringLiteral("Name"), [&](const QString& v) { c.Name = v; }},
            {QStringLiteral("Left"), [&](const QString& v) { c.Left = twips(v, true); }},
            {QStringLiteral("Top"), [&](const QString& v) { c.Top = twips(v, true); }},
            {QStringLiteral("Width"), [&](const QString& v) { c.Width = twips(v); }},
            {QStringLiteral("Height"), [&](const QString& v) { c.Height = twips(v); }},
            {QStringLiteral("Visible"), [&](const QString& v) { c.Visible = yesNo(v); }},
        };
        if (c.Kind == ControlKind::Shape) {
            table[QStringLiteral("LineWidth")] = [&](const QString& v) { c.LineWidth = twips(v); };
        } else {
            if (c.Kind == ControlKind::Label)
                table[QStringLiteral("Caption")] = [&](const QString& v) { c.Caption = v; };
            else {
                table[QStringLiteral("Text")] = [&](const QString& v) { c.Text = v; };
                table[QStringLiteral("DataField")] = [&](const QString& v) { c.DataField = v; };
                table[QStringLiteral("OutputFormat")] = [&](const QString& v) { c.OutputFormat = v; };
            }
            table[QStringLiteral("Alignment")] = [&](const QString& v) {
                if (v == u"left")
                    c.Alignment = AlignLeft;
                else if (v == u"right")
                    c.Alignment = AlignRight;
                else if (v == u"center")
                    c.Alignment = AlignCenter;
                else
                    fail(QStringLiteral("alineación \"%1\" desconocida").arg(v));
            };
            table[QStringLiteral("MultiLine")] = [&](const QString& v) { c.MultiLine = yesNo(v); };
            table[QStringLiteral("WordWrap")] = [&](const QString& v) { c.WordWrap = yesNo(v); };
            table[QStringLiteral("CanGrow")] = [&](const QString& v) { c.CanGrow = yesNo(v); };
            table[QStringLiteral("CanShrink")] = [&](const QString& v) { c.CanShrink = yesNo(v); };
            table[QStringLiteral("FontName")] = [&](const QString& v) {
                // A name of spaces counts as empty, but a valid one is stored as written, outer
                // spaces included.
                if (v.trimmed().isEmpty())
                    fail(QStringLiteral("nombre de fuente vacío"));
                c.Font.Name = v;
            };
            table[QStringLiteral("FontSize")] = [&](const QString& v) {
                bool ok = false;
                const double size = v.toDouble(&ok);
                if (!ok || !std::isfinite(size) || size <= 0 || size > 400)
                    fail(QStringLiteral("tamaño de fuente \"%1\" no válido").arg(v));
                c.Font.Size = size;
            };
            table[QStringLiteral("Bold")] = [&](const QString& v) { c.Font.Bold = yesNo(v); };
            table[QStringLiteral("Italic")] = [&](const QString& v) { c.Font.Italic = yesNo(v); };
        }
        attributes(table, {QStringLiteral("Name")});
        // useName knows just the sections read so far; this also refuses the name of a section
        // that comes later or is absent.
        if (SectionTypeFromName(c.Name, nullptr))
            fail(QStringLiteral("el control \"%1\" lleva el nombre de una sección").arg(c.Name));
        useName(c.Name);
        s.Controls().Append(c);
        if (nextElement())
            fail(QStringLiteral("\"%1\" no lleva elementos").arg(element));
    }

    QXmlStreamReader xml_;
    QString file_;
    Design design_;
    QSet<QString> names_;
};

}  // namespace

// fileName serves the error messages; nothing is opened here.
Design ParseLayout(const QByteArray& xml, const QString& fileName)
{
    return Reader(xml, fileName).read();
}

Design LoadLayout(const QString& path)
{
    QFile f(path);
    // The isFile test turns away folders as well as missing paths. Both raise ErrLayoutNotFound,
    // while bad content raises ErrLayoutInvalid from the Reader.
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly))
        vb::Raise(ErrLayoutNotFound, QString(),
                  QStringLiteral("No se puede leer el diseño de reporte \"%1\"").arg(path));
    // Parse errors show the bare file name, without its folder.
    return ParseLayout(f.readAll(), QFileInfo(path).fileName());
}

}  // namespace report
