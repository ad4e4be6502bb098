#include "tests/support/QtTestApp.h"

#include "platform/forms/ComboBox.h"
#include "platform/forms/DefaultProperty.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Keys.h"
#include "platform/forms/TabOrder.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/TwipsLayout.h"
#include "platform/vb/ErrObject.h"
#include "tests/support/Errors.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using testsupport::errorNumberOf;

namespace {

class Controls : public ::testing::Test {
protected:
    // A QApplication has to exist before the first widget is built, and the widgets are created in
    // the test bodies or as fixture members used after this.
    void SetUp() override { testsupport::EnsureQtApp(); }
};

// ---- keys ------------------------------------------------------------------------------

TEST_F(Controls, KeyCodesAndCharactersAsTheRuntimeNamesThem)
{
    // The input is a Qt key event; code, shift and ascii are what KeyDown and KeyPress would
    // report for it. An ascii of 0 means that the key types no character.
    struct Case {
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        int code, shift, ascii;
    };
    // Shift is a sum of bits: 1 for Shift, 2 for Ctrl, 4 for Alt. Ctrl+V types control character
    // 22, the keypad 5 has code 101 but still types '5', and a key with no runtime code, such as
    // Ñ, keeps its Qt number.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 65, 0, 'a'},
        {Qt::Key_A, Qt::ShiftModifier, "A", 65, 1, 'A'},
        {Qt::Key_V, Qt::ControlModifier, "\x16", 86, 2, 22},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 67, 2, 3},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13, 0, 13},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0, 13},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27, 0, 27},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8, 0, 8},
        {Qt::Key_Tab, Qt::NoModifier, "\t", 9, 0, 9},
        {Qt::Key_Down, Qt::NoModifier, "", 40, 0, 0},
        {Qt::Key_Delete, Qt::NoModifier, "", 46, 0, 0},
        {Qt::Key_F2, Qt::AltModifier, "", 113, 4, 0},
        {Qt::Key_G, Qt::AltModifier, "g", 71, 4, 0},  // a mnemonic, not a character
        {Qt::Key_5, Qt::KeypadModifier, "5", 101, 0, '5'},
        {Qt::Key_Period, Qt::NoModifier, ".", 190, 0, '.'},
        {Qt::Key_Ntilde, Qt::ShiftModifier, QString::fromUtf8("Ñ"), Qt::Key_Ntilde, 1, 0xD1},
    };
    for (const Case& c : cases) {
        const QKeyEvent e(QEvent::KeyPress, c.key, c.mods, c.text);
        EXPECT_EQ(forms::VbKeyCode(&e), c.code) << c.key;
        EXPECT_EQ(forms::VbShift(e.modifiers()), c.shift) << c.key;
        EXPECT_EQ(forms::VbKeyAscii(&e), c.ascii) << c.key;
    }
}

// ---- combo box -------------------------------------------------------------------------

TEST_F(Controls, ComboBoxRaisesClickWhenCodeOrUserChoosesAndAddingSelectsNothing)
{
    forms::ComboBox cmb;
    QSignalSpy clicks(&cmb, &forms::ComboBox::Click);
    EXPECT_EQ(cmb.NewIndex(), -1);
    cmb.AddItem(QStringLiteral("UNO"));
    cmb.SetItemData(cmb.NewIndex(), 10);
    cmb.AddItem(QStringLiteral("TRES"));
    cmb.SetItemData(cmb.NewIndex(), 30);
    cmb.AddItem(QStringLiteral("DOS"), 1);
    EXPECT_EQ(cmb.NewIndex(), 1);
    cmb.SetItemData(1, 20);
    EXPECT_EQ(cmb.ListIndex(), -1) << "adding selects nothing";
    EXPECT_EQ(cmb.ListCount(), 3);
    EXPECT_EQ(cmb.ItemData(2), 30);
    EXPECT_EQ(cmb.List(1), "DOS");
    EXPECT_EQ(clicks.count(), 0);

    cmb.SetListIndex(2);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(cmb.Text(), "TRES");
    cmb.SetListIndex(2);
    EXPECT_EQ(clicks.count(), 1) << "no change, no click";
    cmb.AddItem(QStringLiteral("CERO"), 0);
    EXPECT_EQ(cmb.ListIndex(), 3) << "the chosen entry stays chosen";
    cmb.SetListIndex(-1);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(cmb.Text(), "");

    cmb.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cmb));
    cmb.setFocus();
    QTest::keyClick(&cmb, Qt::Key_Down);  // the user chooses
    EXPECT_GE(clicks.count(), 3);

    cmb.SetListIndex(1);
    cmb.RemoveItem(1);
    EXPECT_EQ(cmb.ListIndex(), -1);
    cmb.Clear();
    EXPECT_EQ(cmb.NewIndex(), -1);
    EXPECT_EQ(cmb.ListIndex(), -1);
    EXPECT_EQ(errorNumberOf([&] { cmb.SetListIndex(0); }), 380);
    EXPECT_EQ(errorNumberOf([&] { cmb.ItemData(0); }), 381);
}

// ---- tab strip -------------------------------------------------------------------------

TEST_F(Controls, TabStripCountsFromOneAndClicksOnEveryChange)
{
    forms::TabStrip tabs;
    QSignalSpy clicks(&tabs, &forms::TabStrip::Click);
    EXPECT_EQ(tabs.Tab(), 0);
    EXPECT_EQ(tabs.AddTab(QString::fromUtf8("Selección")), 1);
    EXPECT_EQ(tabs.AddTab(QStringLiteral("Datos")), 2);
    EXPECT_EQ(tabs.Tab(), 1);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(tabs.TabCaption(2), "Datos");
    tabs.SetTab(2);
    EXPECT_EQ(clicks.count(), 1);
    tabs.SetTab(2);
    EXPECT_EQ(clicks.count(), 1);
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.tabRect(0).center());
    EXPECT_EQ(tabs.Tab(), 1);
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(errorNumberOf([&] { tabs.SetTab(3); }), 380);
}

// ---- text box --------------------------------------------------------------------------

class TextBoxTest : public Controls {
protected:
    void SetUp() override
    {
        Controls::SetUp();
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        QObject::connect(&box, &forms::TextBox::KeyDown, &box, [this](int& code, int shift) {
            downs << code;
            if (onDown)
                onDown(code, shift);
        });
        QObject::connect(&box, &forms::TextBox::KeyPress, &box, [this](int& ascii) {
            presses << ascii;
            if (onPress)
                onPress(ascii);
        });
    }
    forms::TextBox box;
    QList<int> downs, presses;
    std::function<void(int&, int)> onDown;
    std::function<void(int&)> onPress;
};

TEST_F(TextBoxTest, FiltersMayAcceptReplaceOrSwallowAKey)
{
    // Upper-case letters, refuse digits, and swallow F5 before it could do anything.
    onPress = [](int& k) {
        if (k >= 'a' && k <= 'z')
            k -= 32;
        if (k >= '0' && k <= '9')
            k = 0;
    };
    onDown = [](int& code, int) {
        if (code == 116)
            code = 0;
    };
    QTest::keyClicks(&box, QStringLiteral("ab1c"));
    QTest::keyClick(&box, Qt::Key_F5);
    QTest::keyClick(&box, Qt::Key_G, Qt::AltModifier);  // a mnemonic types nothing
    EXPECT_EQ(box.Text(), "ABC");
    EXPECT_EQ(presses, (QList<int>{'a', 'b', '1', 'c'}));
    EXPECT_EQ(downs, (QList<int>{65, 66, 49, 67, 116, 18, 71}));  // Alt itself comes down first
    EXPECT_TRUE(forms::DataChanged(&box));

    // Keys that type nothing reach the box unfiltered; Backspace goes through KeyPress.
    QTest::keyClick(&box, Qt::Key_Left);
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "AC");
    EXPECT_EQ(presses.last(), 8);

    // A filter that rewrites the text by code still counts as the user's edit.
    forms::SetDataChanged(&box, false);
    onPress = [this](int& k) {
        box.SetText(QStringLiteral("0."));
        box.SetSelStart(2);
        k = 0;
    };
    QTest::keyClick(&box, Qt::Key_Period);
    EXPECT_EQ(box.Text(), "0.");
    EXPECT_TRUE(forms::DataChanged(&box));
}

TEST_F(TextBoxTest, PasteAndInputMethodTextGoThroughTheFilterOneCharacterAtATime)
{
    onPress = [](int& k) {
        if (k >= 'a' && k <= 'z')
            k -= 32;
        if (k == '-')
            k = 0;
    };
    box.SetMaxLength(5);
    box.SetText(QStringLiteral("xz"));
    box.SetSelStart(1);  // between x and z
    QGuiApplication::clipboard()->setText(QStringLiteral("a-b\ncdef"));
    QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(presses, (QList<int>{22, 'a', '-', 'b', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(box.Text(), "xABCz") << "filtered at the caret, cut at MaxLength";

    // The filter may take the paste itself.
    presses.clear();
    onPress = [](int& k) {
        if (k == 22)
            k = 0;
    };
    box.SetText(QString());
    box.Paste();
    EXPECT_EQ(box.Text(), "");
    EXPECT_EQ(presses, (QList<int>{22}));

    presses.clear();
    onPress = [](int& k) {
        if (k == 'q')
            k = 0;
    };
    QInputMethodEvent ime;
    ime.setCommitString(QStringLiteral("aqb"));
    QCoreApplication::sendEvent(&box, &ime);
    EXPECT_EQ(box.Text(), "ab");
    EXPECT_EQ(presses, (QList<int>{'a', 'q', 'b'}));

    // MaxLength limits typing, never what code sets.
    box.SetMaxLength(3);
    box.SetText(QStringLiteral("12345678"));
    EXPECT_EQ(box.Text(), "12345678");
    box.SetText(QString(40000, QLatin1Char('x')));
    EXPECT_EQ(box.Text().size(), 40000);
}

// Half of a surrogate pair has no UTF-8 form: however it comes in, it never stays in the
// box, while a whole pair (a character beyond 16 bits) goes through the filter and stays.
TEST_F(TextBoxTest, LoneHalvesOfSurrogatePairsNeverStay)
{
    const QChar alto(char16_t(0xD83D)), bajo(char16_t(0xDE00));
    const QString par = QString(alto) + bajo;  // U+1F600
    enum class Via { Paste, Key, InputMethod };
    struct Case {
        const char* what;
        Via via;
        QString in;
        QString out;
    };
    const Case cases[] = {
        {"a high half pasted at the end", Via::Paste, QStringLiteral("Ana") + alto, QStringLiteral("Ana")},
        {"a low half pasted at the start", Via::Paste, QString(bajo) + QStringLiteral("x"),
         QStringLiteral("x")},
        {"two highs, the second paired", Via::Paste, QStringLiteral("a") + alto + par,
         QStringLiteral("a") + par},
        {"a whole pair pasted", Via::Paste, QStringLiteral("a") + par + QStringLiteral("b"),
         QStringLiteral("a") + par + QStringLiteral("b")},
        {"a key that brings a lone half", Via::Key, QString(alto), QString()},
        {"a key that brings a whole pair", Via::Key, par, par},
        {"input-method text with a lone half", Via::InputMethod, QStringLiteral("x") + bajo,
         QStringLiteral("x")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box.SetText(QString());
        presses.clear();
        if (c.via == Via::Paste) {
            QGuiApplication::clipboard()->setText(c.in);
            ASSERT_EQ(QGuiApplication::clipboard()->text(), c.in);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        } else if (c.via == Via::Key) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c.in);
            QCoreApplication::sendEvent(&box, &press);
        } else {
            QInputMethodEvent ime;
            ime.setCommitString(c.in);
            QCoreApplication::sendEvent(&box, &ime);
        }
        EXPECT_EQ(box.Text(), c.out);
        // A pair went through KeyPress as its two halves; a lone half never reached it.
        for (const QChar half : {alto, bajo})
            EXPECT_EQ(presses.contains(half.unicode()), c.out.contains(half)) << int(half.unicode());
    }

    // A pair one of whose halves the filter or MaxLength refuses goes whole, and the caret
    // keeps its place among what stays.
    onPress = [](int& k) {
        if (k >= 0xDC00 && k <= 0xDFFF)
            k = 0;
    };
    box.SetText(QStringLiteral("xz"));
    box.SetSelStart(1);
    box.PasteText(par);
    EXPECT_EQ(box.Text(), "xz");
    QTest::keyClick(&box, Qt::Key_Y);
    EXPECT_EQ(box.Text(), "xyz");
    onPress = nullptr;
    box.SetMaxLength(4);
    box.SetSelStart(3);
    box.PasteText(par);
    EXPECT_EQ(box.Text(), "xyz") << "one unit of room is not room for a pair";
    box.SetMaxLength(5);
    box.PasteText(par);
    EXPECT_EQ(box.Text(), QStringLiteral("xyz") + par);
}

TEST_F(TextBoxTest, TabReachesKeyDownAndCanBeKeptInTheBox)
{
    QDialog dlg;
    auto* a = new forms::TextBox(&dlg);
    auto* b = new QPushButton(&dlg);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    a->setFocus();
    int seen = 0;
    bool keep = true;
    QObject::connect(a, &forms::TextBox::KeyDown, a, [&](int& code, int) {
        seen = code;
        if (keep)
            code = 0;
    });
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_EQ(seen, 9);
    EXPECT_TRUE(a->hasFocus());
    keep = false;
    QTest::keyClick(a, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());

    QSignalSpy lost(a, &forms::TextBox::LostFocus);
    QSignalSpy got(a, &forms::TextBox::GotFocus);
    a->setFocus();
    b->setFocus();
    EXPECT_EQ(got.count(), 1);
    EXPECT_EQ(lost.count(), 1);
}

TEST_F(TextBoxTest, SelectionAndAlignmentAsTheRuntimeCountsThem)
{
    box.SetText(QStringLiteral("abcdef"));
    box.SetSelStart(2);
    box.SetSelLength(3);
    EXPECT_EQ(box.SelText(), "cde");
    EXPECT_EQ(box.SelStart(), 2);
    EXPECT_EQ(box.SelLength(), 3);
    // Only four characters follow position 2, so a length of 99 is cut to "cdef".
    box.SetSelLength(99);
    EXPECT_EQ(box.SelText(), "cdef");
    // A start past the end stops at the text's length, 6, and moving the start also drops the
    // selection.
    box.SetSelStart(10);
    EXPECT_EQ(box.SelStart(), 6);
    EXPECT_EQ(box.SelLength(), 0);
    for (int a : {1, 2, 0}) {
        box.SetAlignment(a);
        EXPECT_EQ(box.Alignment(), a);
    }
}

TEST_F(Controls, ChangedFlagFollowsTheUsersEditsOnlyOnTheWrappers)
{
    QWidget form;
    auto* box = new forms::TextBox(&form);
    auto* cmb = new forms::ComboBox(&form);
    cmb->AddItem(QStringLiteral("UNO"));
    cmb->AddItem(QStringLiteral("DOS"));
    // Tracking starts before the changes made by code, so the false flags below show that those
    // were seen and ignored.
    forms::TrackDataChanged(box);
    forms::TrackDataChanged(cmb);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    box->SetText(QStringLiteral("por código"));
    cmb->SetListIndex(1);
    EXPECT_FALSE(forms::DataChanged(box));
    EXPECT_FALSE(forms::DataChanged(cmb));

    box->setFocus();
    QTest::keyClick(box, Qt::Key_X);
    cmb->setFocus();
    // Up moves from entry 1 to entry 0. At entry 0 the key would have changed nothing.
    QTest::keyClick(cmb, Qt::Key_Up);
    EXPECT_TRUE(forms::DataChanged(box));
    EXPECT_TRUE(forms::DataChanged(cmb));
    EXPECT_EQ(cmb->ListIndex(), 0);
}

// ---- default property, tab order, twips ------------------------------------------------

TEST_F(Controls, DefaultPropertyIsWhatAssigningAControlWrites)
{
    QWidget form;
    auto* text = new forms::TextBox(&form);
    auto* label = new QLabel(&form);
    auto* editable = new QComboBox(&form);
    editable->setEditable(true);
    auto* list = new forms::ComboBox(&form);
    list->AddItem(QStringLiteral("UNO"));
    list->AddItem(QStringLiteral("DOS"));
    QSignalSpy clicks(list, &forms::ComboBox::Click);
    auto* check = new QCheckBox(&form);

    const struct {
        QWidget* w;
        const char* value;
    } cases[] = {{text, "15"}, {label, "Nombre"}, {editable, "libre"}, {list, "dos"}, {check, "Activo"}};
    for (const auto& c : cases) {
        forms::SetDefaultText(c.w, QString::fromUtf8(c.value));
        EXPECT_EQ(forms::DefaultText(c.w).toUpper(), QString::fromUtf8(c.value).toUpper())
            << c.w->metaObject()->className();
    }
    EXPECT_EQ(list->ListIndex(), 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(errorNumberOf([&] { forms::SetDefaultText(list, QStringLiteral("TRES")); }), 383);
    EXPECT_EQ(errorNumberOf([&] { forms::SetDefaultText(nullptr, QStringLiteral("x")); }), 91);
    QWidget plain(&form);
    EXPECT_EQ(errorNumberOf([&] { forms::SetDefaultText(&plain, QStringLiteral("x")); }), 438);
}

TEST_F(Controls, TabOrderPutsTheGivenControlsFirst)
{
    QWidget form;
    auto* a = new QPushButton(&form);
    auto* b = new QPushButton(&form);
    auto* c = new QPushButton(&form);
    auto* d = new QPushButton(&form);
    new QLabel(&form);  // takes no focus
    EXPECT_EQ(forms::TabOrder(&form), (QList<QWidget*>{a, b, c, d}));
    forms::SetTabOrderFirst(&form, {d, b});
    // The controls not named keep their old order behind the named ones.
    EXPECT_EQ(forms::TabOrder(&form), (QList<QWidget*>{d, b, a, c}));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    d->setFocus();
    QTest::keyClick(d, Qt::Key_Tab);
    EXPECT_TRUE(b->hasFocus());
}

TEST_F(Controls, TwipsLayoutReadsBackWhatWasSet)
{
    QDialog dlg;
    auto* grid = new QWidget(&dlg);
    forms::TwipsLayout layout(&dlg);
    layout.Place(&dlg, 0, 0, 5865, 3780);
    layout.Place(grid, 30, 180, 5535, 2925);
    layout.SetWidth(grid, 5865 - 200);
    // The layout keeps the twips it was given. 5665 / 15 is 377.67, so the widget is 378 pixels
    // wide, and reading that back would give 5670.
    EXPECT_EQ(layout.Width(grid), 5665);
    EXPECT_EQ(grid->width(), 378);  // the nearest pixels
    // A dialog's twips include its frame while Qt's width() does not, so DialogFrameWidth is taken
    // off before the conversion. Width(&dlg) still answers the outer 5865.
    EXPECT_EQ(dlg.width(), forms::TwipsToPixels(5865 - forms::TwipsLayout::DialogFrameWidth));
    EXPECT_EQ(layout.Width(&dlg), 5865);
    QLabel never(&dlg);
    // A widget that was never placed has no stored twips, so they are worked out from its pixels:
    // 2, 3, 10, 20 times 15.
    never.setGeometry(2, 3, 10, 20);
    EXPECT_EQ(layout.Geometry(&never), QRectF(30, 45, 150, 300));
}

}  // namespace
