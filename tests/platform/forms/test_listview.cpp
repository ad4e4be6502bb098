// The list view of keyed items, as a real widget offscreen.

#include "tests/support/QtAppBeforeTests.h"
#include "tests/support/Errors.h"

#include "platform/forms/ImageList.h"
#include "platform/forms/ListView.h"
#include "platform/vb/ErrObject.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using forms::ListItem;
using forms::ListView;

namespace {

using testsupport::errorNumberOf;

// Positions run from 1 to Count(), both ends included. An item without a key gives an empty
// string, so the result has one entry per item and shows order and gaps together.
QStringList Keys(const ListView& l)
{
    QStringList out;
    for (int i = 1; i <= l.ListItems().Count(); ++i)
        out << l.ListItems().Item(i)->Key();
    return out;
}

// Renders the icon at the icon size of the view now in use, so the same item can give another
// image after SetView. An item without an icon gives a null image, which callers can test with
// isNull().
QImage Shown(const ListView& l, const ListItem* item)
{
    const QIcon icon = item->icon();
    if (icon.isNull())
        return {};
    return icon.pixmap(l.CurrentView()->iconSize()).toImage();
}

// The rectangle is in the viewport coordinates of the current view. It suits clicks sent to that
// view's viewport() and must be taken again after SetView.
QRect RectOf(const ListView& l, const ListItem* item)
{
    return l.CurrentView()->visualRect(item->index());
}

// Each test gets a fresh fixture, so keys and selection never carry over. The list is handed a
// pointer to images; images is declared first and therefore destroyed last, and must stay so.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Just these four keys are known to the list, which is why the tests can use "Nada" as a
        // picture that must be refused.
        images.AddStandard({QStringLiteral("User"), QStringLiteral("UserOk"), QStringLiteral("Funcion"),
                            QStringLiteral("FuncionOk")});
        list = std::make_unique<ListView>();
        list->SetIcons(&images);
        list->SetSmallIcons(&images);
        list->resize(300, 300);
        // Shown so that the views are laid out and item rectangles and mouse clicks work as on a
        // real window.
        list->show();
    }
    forms::ImageList images;
    std::unique_ptr<ListView> list;
};

TEST_F(ListViewTest, ItemsAreKeyedAndPlacedByIndex)
{
    auto& items = list->ListItems();
    items.Add(QStringLiteral("1ID"), QStringLiteral("ANA"));
    items.Add(QStringLiteral("3ID"), QStringLiteral("CARLA"));
    items.Add(2, QStringLiteral("2ID"), QStringLiteral("BRUNO"));
    items.Add(1, QString(), QStringLiteral("sin clave"));
    items.Add(QString(), QStringLiteral("otra sin clave"));
    EXPECT_EQ(Keys(*list), (QStringList{"", "1ID", "2ID", "3ID", ""}));
    EXPECT_EQ(items.Item(QStringLiteral("2ID"))->Index(), 3);
    EXPECT_EQ(items.Item(QStringLiteral("2ID"))->Text(), QStringLiteral("BRUNO"));

    struct Refused {
        const char* what;
        std::function<void()> call;
        long number;
    } refused[] = {
        {"repeated key", [&] { items.Add(QStringLiteral("1ID"), QStringLiteral("x")); },
         forms::CollectionErr::KeyNotUnique},
        {"index 0", [&] { items.Add(0, QStringLiteral("9ID"), QStringLiteral("x")); },
         forms::CollectionErr::IndexOutOfBounds},
        {"past the end", [&] { items.Add(7, QStringLiteral("9ID"), QStringLiteral("x")); },
         forms::CollectionErr::IndexOutOfBounds},
        {"unknown picture",
         [&] { items.Add(QStringLiteral("9ID"), QStringLiteral("x"), QStringLiteral("Nada")); },
         forms::CollectionErr::ElementNotFound},
        {"unknown key", [&] { items.Item(QStringLiteral("9ID")); }, forms::CollectionErr::ElementNotFound},
        {"item 0", [&] { items.Item(0); }, forms::CollectionErr::IndexOutOfBounds},
        {"item past the end", [&] { items.Item(6); }, forms::CollectionErr::IndexOutOfBounds},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(errorNumberOf(r.call), r.number) << r.what;
    EXPECT_EQ(items.Count(), 5);
    EXPECT_FALSE(items.Exists(QStringLiteral("9ID")));

    items.Remove(QStringLiteral("1ID"));
    items.Remove(1);
    EXPECT_EQ(Keys(*list), (QStringList{"2ID", "3ID", ""}));
    EXPECT_NE(items.Add(QStringLiteral("1ID"), QStringLiteral("ANA")), nullptr);  // the key is free again
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
    EXPECT_FALSE(items.Exists(QStringLiteral("2ID")));
    EXPECT_NE(items.Add(QStringLiteral("2ID"), QStringLiteral("BRUNO")), nullptr);
}

TEST_F(ListViewTest, EachViewShowsItsOwnPicture)
{
    ListItem* a = list->ListItems().Add(QStringLiteral("1ID"), QStringLiteral("ANA"),
                                        QStringLiteral("Funcion"), QStringLiteral("User"));
    const QImage funcion = forms::StandardPicture(QStringLiteral("Funcion")).pixmap(32).toImage();
    const QImage user = forms::StandardPicture(QStringLiteral("User")).pixmap(16).toImage();
    struct Case {
        forms::ListViewView view;
        QImage expected;
        int iconSize;
    } cases[] = {
        {forms::lvwIcon, funcion, 32}, {forms::lvwSmallIcon, user, 16}, {forms::lvwList, user, 16},
        {forms::lvwReport, user, 16},  {forms::lvwIcon, funcion, 32},
    };
    for (const Case& c : cases) {
        list->SetView(c.view);
        EXPECT_EQ(list->CurrentView()->iconSize(), QSize(c.iconSize, c.iconSize)) << c.view;
        EXPECT_EQ(Shown(*list, a), c.expected) << c.view;
        EXPECT_EQ(qobject_cast<QTreeView*>(list->CurrentView()) != nullptr, c.view == forms::lvwReport)
            << c.view;
    }
    list->SetView(forms::lvwSmallIcon);
    a->SetSmallIcon(QStringLiteral("UserOk"));
    EXPECT_EQ(Shown(*list, a), forms::StandardPicture(QStringLiteral("UserOk")).pixmap(16).toImage());
    EXPECT_EQ(errorNumberOf([&] { a->SetSmallIcon(QStringLiteral("Nada")); }),
              forms::CollectionErr::ElementNotFound);
    EXPECT_EQ(a->SmallIcon(), QStringLiteral("UserOk"));
    // An item with no large picture shows none in the icon view.
    ListItem* b = list->ListItems().Add(QStringLiteral("2ID"), QStringLiteral("BRUNO"), QString(),
                                        QStringLiteral("User"));
    list->SetView(forms::lvwIcon);
    EXPECT_TRUE(Shown(*list, b).isNull());
    EXPECT_EQ(errorNumberOf([&] { list->SetView(static_cast<forms::ListViewView>(4)); }),
              vb::ErrNumber::InvalidArgument);
}

TEST_F(ListViewTest, ReportHasTheHeadersAndSubItems)
{
    list->ColumnHeaders().Add(QStringLiteral("Acción"), 1500);
    list->ColumnHeaders().Add(QStringLiteral("Control"));
    list->SetView(forms::lvwReport);
    ListItem* a = list->ListItems().Add(QStringLiteral("1ID"), QStringLiteral("Grabar"));
    auto* table = qobject_cast<QTreeView*>(list->CurrentView());
    ASSERT_NE(table, nullptr);
    EXPECT_FALSE(table->header()->isHidden());
    EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Acción"));
    EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Control"));
    EXPECT_EQ(table->columnWidth(0), 100);  // 1500 twips
    EXPECT_EQ(list->ColumnHeaders().Text(2), QStringLiteral("Control"));
    EXPECT_EQ(a->SubItems(1), QString());
    a->SetSubItems(1, QStringLiteral("cmdGrabar"));
    EXPECT_EQ(a->SubItems(1), QStringLiteral("cmdGrabar"));
    EXPECT_EQ(table->model()->index(0, 1).data().toString(), QStringLiteral("cmdGrabar"));
    EXPECT_EQ(errorNumberOf([&] { a->SubItems(2); }), forms::CollectionErr::IndexOutOfBounds);
    EXPECT_EQ(errorNumberOf([&] { a->SetSubItems(0, QStringLiteral("x")); }),
              forms::CollectionErr::IndexOutOfBounds);
    EXPECT_EQ(errorNumberOf([&] { list->ColumnHeaders().Text(3); }), forms::CollectionErr::IndexOutOfBounds);
}

TEST_F(ListViewTest, CheckBoxesReportOnlyTheUsersTicks)
{
    auto& items = list->ListItems();
    ListItem* a = items.Add(QStringLiteral("1ID"), QStringLiteral("ANA"));
    a->SetChecked(true);  // kept while there are no boxes
    // An invalid check state makes the view draw no box at all, which is different from an
    // unchecked one.
    EXPECT_FALSE(a->data(Qt::CheckStateRole).isValid());
    // The spy is connected before the boxes are turned on, so it would also catch a signal raised
    // by SetCheckboxes or by the SetChecked calls that follow.
    QSignalSpy checks(list.get(), &ListView::ItemCheck);
    list->SetCheckboxes(true);
    ListItem* b = items.Add(QStringLiteral("2ID"), QStringLiteral("BRUNO"));
    EXPECT_EQ(a->checkState(), Qt::Checked);
    EXPECT_EQ(b->checkState(), Qt::Unchecked);
    b->SetChecked(true);
    b->SetChecked(false);
    EXPECT_EQ(checks.count(), 0);

    // The user ticks BRUNO with a click on his box.
    list->SetView(forms::lvwList);
    QAbstractItemView* v = list->CurrentView();
    const QRect r = RectOf(*list, b);
    const int box = v->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // Aims at the middle of the box, not at the text: half the indicator plus the margin before
    // it. With a 13 pixel indicator and a margin of 2, x is left + 6 + 2 + 1 = left + 9.
    const QPoint boxCentre(r.left() + box / 2 + v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1,
                           r.center().y());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, boxCentre);
    // Asserted, not just expected, because the next line reads the first entry of the spy.
    ASSERT_EQ(checks.count(), 1);
    EXPECT_EQ(checks.at(0).at(0).value<ListItem*>(), b);
    EXPECT_TRUE(b->Checked());
    // A change of text is no tick.
    b->SetText(QStringLiteral("BRUNO M"));
    EXPECT_EQ(checks.count(), 1);

    // Turning the boxes off hides the state but does not lose it: BRUNO stays ticked by the user's
    // click.
    list->SetCheckboxes(false);
    EXPECT_FALSE(b->data(Qt::CheckStateRole).isValid());
    EXPECT_TRUE(b->Checked());
}

TEST_F(ListViewTest, ClicksAndDoubleClicks)
{
    list->SetView(forms::lvwList);
    ListItem* a = list->ListItems().Add(QStringLiteral("1ID"), QStringLiteral("ANA"));
    ListItem* b = list->ListItems().Add(QStringLiteral("2ID"), QStringLiteral("BRUNO"));
    QSignalSpy clicks(list.get(), &ListView::Click);
    QSignalSpy itemClicks(list.get(), &ListView::ItemClick);
    QSignalSpy doubles(list.get(), &ListView::DblClick);
    // This viewport belongs to the list view. The clicks below all use it, so they must come
    // before the change to the report view near the end.
    QWidget* vp = list->CurrentView()->viewport();

    QTest::mouseClick(vp, Qt::LeftButton, {}, RectOf(*list, a).center());
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(itemClicks.count(), 1);
    EXPECT_EQ(itemClicks.at(0).at(0).value<ListItem*>(), a);
    EXPECT_EQ(list->SelectedItem(), a);
    EXPECT_TRUE(a->Selected());
    // HitTest takes viewport coordinates and finds b without selecting it; a is still the selected
    // item.
    EXPECT_EQ(list->HitTest(RectOf(*list, b).center()), b);

    QTest::mouseClick(vp, Qt::LeftButton, {}, RectOf(*list, b).center());
    QTest::mouseDClick(vp, Qt::LeftButton, {}, RectOf(*list, b).center());
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(list->SelectedItem(), b);
    EXPECT_EQ(list->findChild<QLineEdit*>(), nullptr);  // not edited in place

    // Beside the items: a click, no item click and no double-click.
    const QPoint empty(250, 250);
    // Makes sure the point really lies beside both items before clicking, or the counts below
    // would prove nothing.
    ASSERT_EQ(list->HitTest(empty), nullptr);
    clicks.clear();
    itemClicks.clear();
    QTest::mouseClick(vp, Qt::LeftButton, {}, empty);
    QTest::mouseDClick(vp, Qt::LeftButton, {}, empty);
    // At least one, since the double-click may add clicks of its own. The doubles spy was not
    // cleared, so its count stays at the 1 from BRUNO.
    EXPECT_GE(clicks.count(), 1);
    EXPECT_EQ(itemClicks.count(), 0);
    EXPECT_EQ(doubles.count(), 1);

    list->SetSelectedItem(a);
    EXPECT_EQ(list->SelectedItem(), a);
    list->SetSelectedItem(nullptr);
    EXPECT_EQ(list->SelectedItem(), nullptr);
    // The selection is one for every view.
    list->SetSelectedItem(b);
    list->SetView(forms::lvwReport);
    EXPECT_EQ(list->SelectedItem(), b);
    // Destroys the list while an item is selected and the spies are still connected, so a failure
    // in its destructor shows inside this test.
    list.reset();
}

// Every view shows each item's whole text, one longer than the first and the last too.
TEST_F(ListViewTest, EachItemShowsItsWholeText)
{
    for (const char* nombre : {"ADMIN", "UN NOMBRE BASTANTE MAS LARGO", "OPERADOR", "TEMPORAL"})
        list->ListItems().Add(QString::fromLatin1(nombre) + QStringLiteral("ID"), QString::fromLatin1(nombre),
                              QString(), QStringLiteral("User"));
    for (forms::ListViewView vista : {forms::lvwIcon, forms::lvwSmallIcon, forms::lvwList}) {
        SCOPED_TRACE(vista);
        list->SetView(vista);
        QCoreApplication::processEvents();
        QAbstractItemView* v = list->CurrentView();
        for (int i = 1; i <= list->ListItems().Count(); ++i) {
            const ListItem* item = list->ListItems().Item(i);
            EXPECT_GE(RectOf(*list, item).width(), v->sizeHintForIndex(item->index()).width())
                << item->Text().toStdString();
        }
    }
}

// A key that types a character reaches the list's KeyPress first, at the view that has the
// focus; a handler that takes it (0) keeps it from the view.
TEST_F(ListViewTest, TypedKeysRaiseKeyPressFirst)
{
    list->SetView(forms::lvwList);
    list->SetCheckboxes(true);
    ListItem* a = list->ListItems().Add(QStringLiteral("1ID"), QStringLiteral("ANA"));
    list->SetSelectedItem(a);
    QList<int> teclas;
    bool tomar = false;
    QObject::connect(list.get(), &ListView::KeyPress, list.get(), [&](int& k) {
        teclas << k;
        if (tomar)
            k = 0;
    });
    QTest::keyClick(list->CurrentView(), Qt::Key_Space);
    EXPECT_TRUE(a->Checked()) << "passed on, the view ticks the item";
    tomar = true;
    QTest::keyClick(list->CurrentView(), Qt::Key_Space);
    EXPECT_TRUE(a->Checked()) << "taken, the view never saw it";
    QTest::keyClick(list->CurrentView(), Qt::Key_Down);  // types nothing
    EXPECT_EQ(teclas, (QList<int>{32, 32}));
}

}  // namespace
