// The menu tree loader on a real tree view offscreen and an in-memory recordset: the nodes of
// each window's style, the level of a name with a quote, items of one name, and the filter
// cleared on every way out, a failing row included.

#include "security/MenuTree.h"

#include "platform/ado/Recordset.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/TreeView.h"
#include "tests/security/TreeText.h"
#include "tests/support/Errors.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Rows described by Fila become an in-memory recordset through Menu(), and menutree::LoadLevel
// turns one level of it at a time into nodes of a real tree view. The fixture gives each test a
// fresh view holding just the root node. Tests then flatten the tree to text lines and compare
// them, and check with Unfiltered that the recordset came back showing its whole set of rows. A
// level is chosen by the parent's name, which loaded nodes carry in their Tag, so a parent must be
// loaded before its children can be asked for. The last test calls the small value readers
// directly, with no view.
struct Fila {
    int menuid;
    const char* nombre;      // nullptr for Null
    const char* nombrereal;  // nullptr for Null
    const char* padre;
    const char* seleccion;  // nullptr for Null; "x" cannot be read as a flag
};

// Rows as the queries give them, in Nro order rather than by id.
const Fila kFilas[] = {
    {7, "mnuVentas", " Ventas ", "", "-1"},    {3, "mnuArchivo", "Archivo", "", "0"},
    {9, "mnuSin", nullptr, "", nullptr},       {4, "mnuAlta", "Alta", "mnuArchivo", "1"},
    {5, "mnuO'Brien", "O'Brien", "", "0"},     {6, "mnuHijo", "Hijo", "mnuO'Brien", "0"},
    {8, "mnuOtro", "Otro", "mnuArchivo", "0"},
};

// Keeps Null apart from empty text: nullptr becomes Null, while "" stays a string. The top-level
// rows depend on this, since their padre is "" and not Null.
vb::Variant Texto(const char* s)
{
    return s ? vb::Variant(QString::fromUtf8(s)) : vb::Variant::Null();
}

// The fields must be appended before Open, and rows can be added only after it. With conPadre
// false the padre column does not exist at all, which makes filtering on it fail.
ado::Recordset Menu(std::initializer_list<Fila> filas, bool conPadre = true)
{
    ado::Recordset rs = ado::Recordset::New();
    rs.Fields().Append(QStringLiteral("menuid"), ado::adInteger);
    rs.Fields().Append(QStringLiteral("nombre"), ado::adVarChar, 100);
    rs.Fields().Append(QStringLiteral("nombrereal"), ado::adVarChar, 100);
    if (conPadre)
        rs.Fields().Append(QStringLiteral("padre"), ado::adVarChar, 100);
    rs.Fields().Append(QStringLiteral("Seleccion"), ado::adVarChar, 10);
    rs.Open();
    for (const Fila& f : filas) {
        rs.AddNew();
        rs("menuid").setValue(f.menuid);
        rs("nombre").setValue(Texto(f.nombre));
        rs("nombrereal").setValue(Texto(f.nombrereal));
        if (conPadre)
            rs("padre").setValue(Texto(f.padre));
        rs("Seleccion").setValue(Texto(f.seleccion));
        rs.Update();
    }
    return rs;
}

ado::Recordset Menu()
{
    return Menu({kFilas[0], kFilas[1], kFilas[2], kFilas[3], kFilas[4], kFilas[5], kFilas[6]});
}

// SetUp runs before each test, so nodes and filters never carry over from one test to the next.
class MenuTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        images.AddStandard(forms::StandardPictureNames());
        // Built here and not as a plain member because a widget needs the application object that
        // EnsureQtApp provides.
        view = std::make_unique<forms::TreeView>();
        view->SetImageList(&images);
        root = menutree::AddRoot(tree());
    }
    forms::TreeView& tree() { return *view; }
    QStringList Lines() const { return testsecurity::TreeLines(view.get()); }
    // Both halves matter: the filter must be reset, and the count must again cover the whole
    // recordset. For example, a top-level filter left on the seven standard rows would show 4.
    static bool Unfiltered(ado::Recordset& rs, long rows)
    {
        return rs.Filter().toLong() == ado::adFilterNone && rs.RecordCount() == rows;
    }

    // Declared before the view, which is given its address, so that it is destroyed after the
    // view.
    forms::ImageList images;
    std::unique_ptr<forms::TreeView> view;
    forms::TreeNode* root = nullptr;
};

TEST_F(MenuTreeTest, EachWindowsStyleMakesItsNodes)
{
    // The first two styles differ only in the case of the column name and expect the same nodes,
    // so the lookup must ignore case. The third names no grant column and trims: row 7 then reads
    // "Ventas" with the plain Carpeta image, although its Seleccion is "-1".
    const menutree::NodeStyle profile{QStringLiteral("Seleccion")};
    const menutree::NodeStyle browser{QStringLiteral("seleccion")};
    const menutree::NodeStyle editor{QString(), true};
    struct Caso {
        const menutree::NodeStyle& style;
        QStringList level;
    } casos[] = {
        {profile,
         {"  7ID| Ventas |mnuVentas|CarpetaOk", "  3ID|Archivo|mnuArchivo|Carpeta", "  9ID||mnuSin|Carpeta",
          "  5ID|O'Brien|mnuO'Brien|Carpeta"}},
        {browser,
         {"  7ID| Ventas |mnuVentas|CarpetaOk", "  3ID|Archivo|mnuArchivo|Carpeta", "  9ID||mnuSin|Carpeta",
          "  5ID|O'Brien|mnuO'Brien|Carpeta"}},
        {editor,
         {"  7ID|Ventas|mnuVentas|Carpeta", "  3ID|Archivo|mnuArchivo|Carpeta", "  9ID||mnuSin|Carpeta",
          "  5ID|O'Brien|mnuO'Brien|Carpeta"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.style.grantColumn.toStdString() + (c.style.trimText ? " trimmed" : ""));
        tree().Nodes().Clear();
        // Clear removes the node that root pointed to, so root must be taken again before it is
        // used as a parent.
        root = menutree::AddRoot(tree());
        ado::Recordset rs = Menu();
        menutree::LoadLevel(tree(), rs, QString(), root, c.style);
        // A line reads key, text, tag and image, indented by two spaces per level. Rows 4, 6 and 8
        // are absent because their padre is not empty, and the rest keep the recordset's order, 7,
        // 3, 9, 5, not that of their ids.
        EXPECT_EQ(Lines(), QStringList{"Todos|Menu|Todos|Carpeta"} + c.level);
        EXPECT_TRUE(root->Expanded());
        EXPECT_TRUE(Unfiltered(rs, 7));
    }
}

TEST_F(MenuTreeTest, ALevelUnderANameWithAQuoteAndItemsOfOneName)
{
    ado::Recordset rs = Menu();
    const menutree::NodeStyle style{QStringLiteral("Seleccion")};
    menutree::LoadLevel(tree(), rs, QString(), root, style);
    forms::TreeNode* obrien = tree().Nodes().Item(QStringLiteral("5ID"));
    // The name to filter on and the node to hang the rows from are separate arguments. The tag
    // here is "mnuO'Brien", whose quote has to survive being placed in the filter text.
    menutree::LoadLevel(tree(), rs, obrien->Tag(), obrien, style);
    ASSERT_EQ(obrien->Children(), 1);
    EXPECT_EQ(obrien->Child()->Key(), QStringLiteral("6ID"));
    EXPECT_TRUE(Unfiltered(rs, 7));

    // A second item named as the first finds the first one's children already in the tree.
    forms::TreeNode* archivo = tree().Nodes().Item(QStringLiteral("3ID"));
    forms::TreeNode* ventas = tree().Nodes().Item(QStringLiteral("7ID"));
    menutree::LoadLevel(tree(), rs, archivo->Tag(), archivo, style);
    // Asks for the children of mnuArchivo again, but under another node. Keys 4ID and 8ID are
    // already taken, so nothing is added under ventas and no error is raised.
    menutree::LoadLevel(tree(), rs, archivo->Tag(), ventas, style);
    EXPECT_EQ(archivo->Children(), 2);
    EXPECT_EQ(archivo->Child()->Image(), QStringLiteral("CarpetaOk"));
    EXPECT_EQ(ventas->Children(), 0);
    // The root, four top-level nodes, one child of O'Brien and two of Archivo make 8.
    EXPECT_EQ(tree().Nodes().Count(), 8);
}

// A failing level leaves its recordset unfiltered and says where it failed; the rows read
// before a failing row stand in the tree.
TEST_F(MenuTreeTest, AFailingLevelClearsItsFilter)
{
    struct Caso {
        const char* que;
        ado::Recordset rs;
        long filas;
        menutree::NodeStyle style;
        // The step reported by LoadLevel: 1 when the filter itself fails, 2 when reading a row
        // fails.
        long linea;
        QStringList level;
    } casos[] = {
        {"no padre to filter on",
         Menu({kFilas[0], kFilas[1]}, false),
         2,
         {QStringLiteral("Seleccion")},
         1,
         {}},
        {"no grant column", Menu(), 7, {QStringLiteral("Concedido")}, 2, {}},
        {"a flag that is not a number",
         Menu({kFilas[0], kFilas[1], {2, "mnuMal", "Mal", "", "x"}, kFilas[2]}),
         4,
         {QStringLiteral("Seleccion")},
         2,
         {"  7ID| Ventas |mnuVentas|CarpetaOk", "  3ID|Archivo|mnuArchivo|Carpeta"}},
    };
    // Taken by non-const reference because loading sets and clears the filter on the case's own
    // recordset.
    for (Caso& c : casos) {
        SCOPED_TRACE(c.que);
        tree().Nodes().Clear();
        root = menutree::AddRoot(tree());
        // Reset for each case, so a value left by the previous one cannot pass as this one's.
        long linea = 0;
        const vb::ErrObject e = testsupport::errorOf(
            [&] { menutree::LoadLevel(tree(), c.rs, QString(), root, c.style, &linea); });
        EXPECT_NE(e.Number, 0);
        EXPECT_EQ(linea, c.linea);
        // In the last case rows 7 and 3 come before the bad flag and stay, while row 9 comes after
        // it and is never reached. With the grant column missing, the very first row fails before
        // its node is added.
        EXPECT_EQ(Lines(), QStringList{"Todos|Menu|Todos|Carpeta"} + c.level);
        EXPECT_TRUE(Unfiltered(c.rs, c.filas));
    }
}

TEST(MenuTreeReadings, GrantsTextsAndQuotes)
{
    EXPECT_FALSE(menutree::IsGranted(vb::Variant::Null()));
    EXPECT_FALSE(menutree::IsGranted(vb::Variant()));
    EXPECT_FALSE(menutree::IsGranted(vb::Variant(0)));
    EXPECT_FALSE(menutree::IsGranted(vb::Variant(false)));
    EXPECT_TRUE(menutree::IsGranted(vb::Variant(-1)));
    EXPECT_TRUE(menutree::IsGranted(vb::Variant(true)));
    // A fraction counts as granted, so the value must be compared with zero and not first cut to
    // an integer, which would give 0.
    EXPECT_TRUE(menutree::IsGranted(vb::Variant(0.5)));
    // Each quote is doubled, the form a quoted text needs inside a filter.
    EXPECT_EQ(menutree::Quoted(QStringLiteral("O'Brien's")), QStringLiteral("O''Brien''s"));
    EXPECT_EQ(menutree::Quoted(QString()), QString());

    // Null as "" in a text column, as 0 in a number column.
    ado::Recordset rs = ado::Recordset::New();
    rs.Fields().Append(QStringLiteral("texto"), ado::adVarChar, 10);
    rs.Fields().Append(QStringLiteral("numero"), ado::adInteger);
    rs.Open();
    // The row is stored without setting either field, which leaves both Null for the two checks
    // that follow.
    rs.AddNew();
    rs.Update();
    EXPECT_EQ(menutree::FieldText(rs(QStringLiteral("texto"))), QString());
    EXPECT_EQ(menutree::FieldText(rs(QStringLiteral("numero"))), QStringLiteral("0"));
    rs(QStringLiteral("texto")).setValue(vb::Variant(QStringLiteral(" a ")));
    rs(QStringLiteral("numero")).setValue(vb::Variant(12));
    // The spaces stay: reading a field does not trim, which is left to a style's trimText.
    EXPECT_EQ(menutree::FieldText(rs(QStringLiteral("texto"))), QStringLiteral(" a "));
    EXPECT_EQ(menutree::FieldText(rs(QStringLiteral("numero"))), QStringLiteral("12"));
}

}  // namespace
