/*
 * Checks that an XML layout is either read with its properties or refused with an error that tells
 * where it is wrong, and that names are looked up properly in the Design that results. Text goes
 * through ParseLayout and files through LoadLayout, while the Layout helper builds a Design from a
 * few sections for the shorter tests. Refusals and failed lookups arrive as vb::ErrObject, whose
 * number and Spanish description the tests read.
 */
#include "tests/platform/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace reporttest;

namespace {

// One layout that must be refused, with the line the error has to point at, counted from 1 at the
// root element.
struct Refusal {
    const char* name;
    const char* xml;
    const char* says;  // part of the description
    int line;
};

const Refusal kRefusals[] = {
    {"malformed XML",
     "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"twips\">\n"
     "<PageHeader Height=\"100\">\n"
     "</Detail>\n",
     "", 3},
    {"unknown attribute",
     "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"twips\">\n"
     "<Detail Height=\"100\">\n"
     "  <Field Name=\"fldA\" Colour=\"red\"/>\n"
     "</Detail>\n</Report>\n",
     "atributo desconocido \"Colour\"", 3},
    {"duplicate name, case ignored",
     "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"twips\">\n"
     "<PageHeader Height=\"100\"><Label Name=\"lblA\"/></PageHeader>\n"
     "<Detail Height=\"100\">\n"
     "  <Field Name=\"LBLA\"/>\n"
     "</Detail>\n</Report>\n",
     "\"LBLA\" está repetido", 4},
    {"control named as a section",
     "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"twips\">\n"
     "<Detail Height=\"100\"><Field Name=\"pageheader\"/></Detail>\n</Report>\n",
     "nombre de una sección", 2},
    {"another format", "<ActiveReportsLayout Version=\"3.0\">\n</ActiveReportsLayout>\n",
     "no es un diseño de reporte", 1},
    {"another format name", "<Report Format=\"otro\" Version=\"1\" Units=\"twips\"/>\n",
     "formato \"otro\" desconocido", 1},
    {"a later version", "<Report Format=\"seguridad-reporte\" Version=\"2\" Units=\"twips\"/>\n", "versión 2",
     1},
    {"other units", "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"cm\"/>\n", "unidades", 1},
    {"yes/no setting",
     "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"twips\">\n"
     "<Detail Height=\"100\" CanGrow=\"true\"/>\n</Report>\n",
     "\"true\" no es \"yes\" ni \"no\"", 2},
    {"sections out of order",
     "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"twips\">\n"
     "<Detail Height=\"100\"/>\n<PageHeader Height=\"100\"/>\n</Report>\n",
     "fuera de orden", 3},
    {"negative size",
     "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"twips\">\n"
     "<Detail Height=\"-5\"/>\n</Report>\n",
     "twips", 2},
    {"truncated file",
     "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"twips\">\n<Detail Height=\"100\">\n", "", 3},
    {"group key outside a group header",
     "<Report Format=\"seguridad-reporte\" Version=\"1\" Units=\"twips\">\n"
     "<Detail Height=\"100\" GroupKey=\"x\"/>\n</Report>\n",
     "GroupKey", 2},
};

}  // namespace

TEST(Layout, RefusesWithLineAndColumn)
{
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        try {
            // The file name is there for the message; the layout comes from the bytes, so no such
            // file has to exist.
            report::ParseLayout(QByteArray(r.xml), QStringLiteral("malo.rpx"));
            ADD_FAILURE() << "accepted";
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Number, report::ErrLayoutInvalid);
            EXPECT_TRUE(e.Description.contains(QStringLiteral("\"malo.rpx\"")))
                << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(QStringLiteral("línea %1,").arg(r.line)))
                << e.Description.toStdString();
            EXPECT_TRUE(e.Description.contains(QStringLiteral("columna ")));
            EXPECT_TRUE(e.Description.contains(QString::fromUtf8(r.says))) << e.Description.toStdString();
        }
    }
}

TEST(Layout, ReadsTheFixtureWithEveryProperty)
{
    // The path is joined to the source directory at compile time, so the fixture is found whatever
    // the working directory.
    const report::Design d = report::LoadLayout(
        QStringLiteral(SEG_SOURCE_DIR "/tests/fixtures/report/7.rpx"));
    ASSERT_EQ(d.Count(), 6);
    EXPECT_EQ(d.Page.PaperWidth, 11906);
    EXPECT_EQ(d.Page.TopMargin, 900);
    // Find returns a pointer to test, whereas Item raises an error when the section is not there.
    const report::Section* gh = d.Find(report::SectionType::GroupHeader1);
    ASSERT_TRUE(gh);
    EXPECT_EQ(gh->GroupKey, QStringLiteral("Zona"));
    EXPECT_TRUE(gh->Repeat);
    EXPECT_EQ(gh->Height, 330);

    // The lookups by name go to a copy, which also shows that copying a Design carries its
    // sections, controls and fonts along.
    report::Design copy = d;
    report::Section& detail = copy.Item(QStringLiteral("detail"));  // case ignored
    const report::Control& imp = detail.Controls(QStringLiteral("FLDIMPORTE"));
    EXPECT_EQ(imp.Kind, report::ControlKind::Field);
    EXPECT_EQ(imp.DataField, QStringLiteral("Importe"));
    EXPECT_EQ(imp.OutputFormat, QStringLiteral("##,###,##0.00"));
    EXPECT_EQ(imp.Alignment, report::AlignRight);
    EXPECT_EQ(imp.Left, 7200);
    EXPECT_EQ(imp.Width, 2500);
    EXPECT_DOUBLE_EQ(imp.Font.Size, 9);
    const report::Control& empresa =
        copy.Item(QStringLiteral("PageHeader")).Controls(QStringLiteral("lblEmpresa"));
    EXPECT_EQ(empresa.Kind, report::ControlKind::Label);
    EXPECT_TRUE(empresa.Font.Bold);
    const report::Control& linea =
        copy.Item(QStringLiteral("PageHeader")).Controls(QStringLiteral("lnEncabezado"));
    EXPECT_EQ(linea.Kind, report::ControlKind::Shape);
    // A line is a Shape with no height: zero is a valid size, unlike the negative one refused
    // above.
    EXPECT_EQ(linea.Height, 0);
    EXPECT_TRUE(copy.Item(QStringLiteral("PageFooter")).Controls(QStringLiteral("lblPie")).Font.Italic);
}

TEST(Layout, MissingFileAndUnknownNames)
{
    // A file that cannot be found has an error number of its own, apart from that of a layout that
    // is found but invalid.
    try {
        report::LoadLayout(QStringLiteral("/no/existe/7.rpx"));
        ADD_FAILURE();
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, report::ErrLayoutNotFound);
        EXPECT_TRUE(e.Description.contains(QStringLiteral("/no/existe/7.rpx")));
    }
    report::Design d = Layout(QStringLiteral("<Detail Height=\"100\"><Field Name=\"fldA\"/></Detail>"));
    try {
        d.Item(QStringLiteral("Detail")).Controls(QStringLiteral("fldB"));
        ADD_FAILURE();
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, 9);
        // The description names both the section searched and the control asked for.
        EXPECT_TRUE(e.Description.contains(QStringLiteral("\"Detail\"")));
        EXPECT_TRUE(e.Description.contains(QStringLiteral("\"fldB\"")));
    }
    EXPECT_THROW(d.Item(QStringLiteral("GroupFooter1")), vb::ErrObject);
    // Removing a name that is not in the list is an error too, not a silent no-op.
    EXPECT_THROW(d.Item(QStringLiteral("Detail")).Controls().Remove(QStringLiteral("fldB")), vb::ErrObject);
}

TEST(Layout, AddedFieldsTakeTheFirstFreeNumber)
{
    report::Design d = Layout(
        QStringLiteral("<PageHeader Height=\"100\"><Field Name=\"Field1\"/></PageHeader>"
                       "<Detail Height=\"100\"><Field Name=\"field3\"/></Detail>"));
    // Names are unique over the whole design, ignoring case: Field1 in the page header and field3
    // here are taken, so the first two additions get 2 and 4.
    report::ControlList& list = d.Item(QStringLiteral("Detail")).Controls();
    EXPECT_EQ(list.Add().Name, QStringLiteral("Field2"));
    EXPECT_EQ(list.Add().Name, QStringLiteral("Field4"));
    list.Remove(QStringLiteral("FIELD2"));
    // The freed 2 is used before 5, and a Label gets the same "Field" stem. The list ends with
    // field3, Field4 and Field2.
    EXPECT_EQ(list.Add(report::ControlKind::Label).Name, QStringLiteral("Field2"));
    EXPECT_EQ(list.Count(), 3);
}
