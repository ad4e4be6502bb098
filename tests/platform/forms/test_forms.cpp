/*
 * Tests the forms layer as a whole: units, control arrays, bound properties, replaceable boxes,
 * active form lookup and the error guard. Much of that layer is process-wide state (seams, error
 * handler, main window, application title), which the fixture puts back around each test. Dialogs
 * are answered through seams, so none of them waits for a person. The last group follows an
 * exception from a guarded body through Handle to the installed handler, or to a message box when
 * there is none or it fails.
 */
#include "QtApp.h"

#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using forms::ControlArray;

namespace {

// Puts the global state of the forms layer back to a known start: no seams, no error handler, no
// main window, no forced active form.
class Forms : public ::testing::Test {
protected:
    void SetUp() override {
        forms::ResetSeams();
        forms::SetErrorHandler({});
        forms::SetActiveFormForTests(nullptr);
        forms::RegisterMainWindow(nullptr);
        // AppTitle returns a reference, so the title is set by assigning to the call. The tests
        // that expect "Consola" as the default title rely on it.
        forms::AppTitle() = QStringLiteral("Consola");
    }
    // The same reset runs afterwards because the seams and handlers of a test hold references to
    // its local variables, which are gone by then. A later call through one of them would read
    // dead memory.
    void TearDown() override { SetUp(); }
};

// The object name is what ControlArray matches on; the caption only repeats it. The parent owns
// the button.
QPushButton* button(QWidget* parent, const QString& name) {
    auto* b = new QPushButton(name, parent);
    b->setObjectName(name);
    return b;
}

// ---- twips -----------------------------------------------------------------------------

TEST_F(Forms, TwipsConvertAtFifteenPerPixelRoundingHalvesAway) {
    struct Case { double twips; int pixels; };
    // Halves go away from zero and not to the even number: 697.5 / 15 is 46.5 and gives 47. 8 / 15
    // is 0.53 and gives 1, while 7 / 15 is 0.47 and gives 0.
    const Case cases[] = {{0, 0}, {7, 0}, {8, 1}, {15, 1}, {22.4, 1}, {697.5, 47},
                          {-60, -4}, {5775, 385}, {1395, 93}};
    for (const Case& c : cases) EXPECT_EQ(forms::TwipsToPixels(c.twips), c.pixels) << c.twips;
    EXPECT_EQ(forms::PixelsToTwips(385), 5775);
    EXPECT_EQ(forms::PixelsToTwips(-4), -60);
}

TEST_F(Forms, GeometryInTwipsActsOnTheMdiFrameOfAChild) {
    QWidget form;
    auto* edit = new QLineEdit(&form);
    // These values divide evenly by 15 (1620 / 15 is 108, 285 / 15 is 19), so the getters can
    // return the same twips. Others would come back rounded to a whole pixel.
    forms::Move(edit, 1620, 1290, 1275, 285);
    EXPECT_EQ(edit->geometry(), QRect(108, 86, 85, 19));
    EXPECT_EQ(forms::Left(edit), 1620);
    EXPECT_EQ(forms::Width(edit), 1275);
    forms::SetTop(edit, 150);
    forms::SetHeight(edit, 300);
    EXPECT_EQ(forms::Top(edit), 150);
    EXPECT_EQ(forms::Height(edit), 300);
    // Setting the top and height must leave the left edge where Move put it.
    EXPECT_EQ(forms::Left(edit), 1620);

    QMdiArea area;
    area.resize(800, 600);
    auto* child = new QWidget;
    QMdiSubWindow* sub = area.addSubWindow(child);
    // The caller passes the form, not its frame. The width of 6000 twips becomes 400 pixels on the
    // subwindow that addSubWindow wrapped around it.
    forms::SetLeft(child, 1500);
    forms::SetWidth(child, 6000);
    EXPECT_EQ(sub->x(), 100);
    EXPECT_EQ(sub->width(), 400);
    EXPECT_EQ(forms::Left(child), 1500);

    EXPECT_GT(forms::ScreenWidthTwips(), 0);
    // The width is converted from whole pixels, so it has to be a multiple of 15.
    EXPECT_EQ(forms::ScreenWidthTwips() % forms::TwipsPerPixel, 0);
    // A null control raises a runtime error that Handle can catch, not a crash.
    EXPECT_THROW(forms::Left(nullptr), vb::ErrObject);
}

// ---- control arrays --------------------------------------------------------------------

TEST_F(Forms, ControlArrayFindsIndexedChildrenWithHoles) {
    QWidget form;
    auto* frame = new QFrame(&form);
    QPushButton* b0 = button(&form, "CmdABM_0");
    QPushButton* b2 = button(frame, "CmdABM_2");  // nested: still an element
    QPushButton* b5 = button(&form, "CmdABM_5");
    // Three names that must not match: a suffix that is no number, a longer base name, and a
    // number too large for an index.
    button(&form, "CmdABM_x");
    button(&form, "CmdABMs_1");
    button(&form, "CmdABM_99999");
    (new QLabel(&form))->setObjectName("CmdABM_1");  // wrong type: not an element

    ControlArray<QPushButton> arr(&form, "CmdABM");
    EXPECT_EQ(arr.Count(), 3);
    EXPECT_EQ(arr.LBound(), 0);
    // UBound is the highest index, not Count - 1. With elements at 0, 2 and 5, a loop up to UBound
    // has to ask Exists before it uses an element.
    EXPECT_EQ(arr.UBound(), 5);
    EXPECT_EQ(arr.Indices(), (QList<int>{0, 2, 5}));
    EXPECT_EQ(arr(0), b0);
    EXPECT_EQ(arr(2), b2);
    EXPECT_EQ(arr.IndexOf(b5), 5);
    EXPECT_EQ(arr.IndexOf(&form), -1);
    EXPECT_FALSE(arr.Exists(1));

    // A plain try is used in place of EXPECT_THROW because the number and the text of the error
    // are checked too.
    try {
        arr(1);
        FAIL() << "no error for a hole";
    } catch (const vb::ErrObject& e) {
        EXPECT_EQ(e.Number, 340);
        EXPECT_EQ(e.Description, "Control array element '1' doesn't exist");
    }

    delete b5;  // a destroyed element is gone, not dangling
    EXPECT_FALSE(arr.Exists(5));
    EXPECT_THROW(arr(5), vb::ErrObject);
    EXPECT_EQ(arr.Elements(), (QList<QPushButton*>{b0, b2}));

    ControlArray<QPushButton> empty;
    EXPECT_EQ(empty.Count(), 0);
    // An upper bound of -1 makes a loop from 0 to UBound run zero times on an empty array.
    EXPECT_EQ(empty.UBound(), -1);
    auto* made = new QPushButton(&form);
    // An element added by code needs no object name, and its index may leave a gap before it.
    empty.Add(3, made);
    EXPECT_EQ(empty(3), made);
    EXPECT_THROW(empty.Add(-1, made), vb::ErrObject);
}

TEST_F(Forms, EnabledStringsSetByPositionAndLeaveTheRest) {
    struct Case { const char* mask; const char* before; const char* after; };
    // Ten elements; "before" and "after" give each element's Enabled as 1/0.
    const Case cases[] = {
        {"1100000010", "1111111111", "1100000010"},
        {"1111111111", "0000000000", "1111111111"},
        {"  01  ", "1111111111", "0111111111"},   // blanks trimmed
        {"1x0", "0101010101", "1101010101"},      // other characters leave the element
        {"", "1010101010", "1010101010"},
        {"000000000000000", "1111111111", "0000000000"},  // longer than the array
    };
    // One set of ten buttons serves all the cases, so the before string is applied first and no
    // case depends on the one ahead of it.
    QWidget form;
    ControlArray<QPushButton> arr;
    for (int i = 0; i < 10; ++i) arr.Add(i, new QPushButton(&form));
    for (const Case& c : cases) {
        for (int i = 0; i < 10; ++i) arr(i)->setEnabled(c.before[i] == '1');
        // Trimming comes before counting: "  01  " is read as "01", which disables index 0 and
        // enables index 1. Untrimmed, the 0 would fall on index 2. Elements past the end of the
        // string keep their state.
        forms::ApplyEnabledString(arr, QString::fromLatin1(c.mask));
        QString got;
        for (int i = 0; i < 10; ++i) got += arr(i)->isEnabled() ? u'1' : u'0';
        EXPECT_EQ(got.toStdString(), c.after) << c.mask;
    }

    // Holes: position i governs index i - 1 and a missing index is skipped.
    ControlArray<QPushButton> holes;
    holes.Add(0, new QPushButton(&form));
    holes.Add(2, new QPushButton(&form));
    // The second 0 falls on the missing index 1 and is used up there, so the third still governs
    // index 2.
    forms::ApplyEnabledString(holes, "000");
    EXPECT_FALSE(holes(0)->isEnabled());
    EXPECT_FALSE(holes(2)->isEnabled());
    forms::ApplyEnabledString(holes, "1x1");
    EXPECT_TRUE(holes(0)->isEnabled());
    EXPECT_TRUE(holes(2)->isEnabled());
    // One character reaches index 0 only, and the element at 2 stays enabled from the call before.
    forms::ApplyEnabledString(holes, "0");
    EXPECT_FALSE(holes(0)->isEnabled());
    EXPECT_TRUE(holes(2)->isEnabled());
}

TEST_F(Forms, ConnectArrayPassesTheIndex) {
    QWidget form;
    button(&form, "Cmd_0");
    button(&form, "Cmd_3");
    ControlArray<QPushButton> arr(&form, "Cmd");
    QList<int> clicked;
    // A handler may take the index alone or the index followed by the signal's own arguments, as
    // the second connection does with the bool of clicked.
    forms::ConnectArray(arr, &QPushButton::clicked, &form, [&](int index) { clicked << index; });
    QList<int> toggled;
    forms::ConnectArray(arr, &QPushButton::clicked, &form,
                        [&](int index, bool) { toggled << index; });
    // Clicking 3 before 0 shows that the index belongs to the sender and is not a running count.
    arr(3)->click();
    arr(0)->click();
    EXPECT_EQ(clicked, (QList<int>{3, 0}));
    EXPECT_EQ(toggled, (QList<int>{3, 0}));
}

// ---- bound control properties ----------------------------------------------------------

TEST_F(Forms, TagDataFieldAndTheChangedFlagFollowTheUserOnly) {
    QWidget form;
    auto* edit = new QLineEdit(&form);
    EXPECT_EQ(forms::Tag(edit), "");
    forms::SetTag(edit, "C(30)");
    forms::SetDataField(edit, "Nombre");
    // The tag lives in a Qt dynamic property called "Tag", so code that knows only QObject can
    // read it as well.
    EXPECT_EQ(edit->property("Tag").toString(), "C(30)");
    EXPECT_EQ(forms::DataField(edit), "Nombre");
    // A null widget has an empty tag and raises nothing, unlike the geometry getters.
    EXPECT_EQ(forms::Tag(nullptr), "");

    auto* check = new QCheckBox(&form);
    auto* combo = new QComboBox(&form);
    combo->addItems({"a", "b"});
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(check),
                       static_cast<QWidget*>(combo)})
        forms::TrackDataChanged(w);

    // In Qt setText emits no textEdited, setChecked no clicked and setCurrentIndex no activated. A
    // flag tied to the general change signals would already be up after these three lines.
    edit->setText("por codigo");
    check->setChecked(true);
    combo->setCurrentIndex(1);
    EXPECT_FALSE(forms::DataChanged(edit));
    EXPECT_FALSE(forms::DataChanged(check));
    EXPECT_FALSE(forms::DataChanged(combo));

    QTest::keyClicks(edit, "x");
    check->click();
    // Emitted by hand to stand for a choice from the list, as activated is the signal Qt keeps for
    // the user.
    emit combo->activated(0);
    EXPECT_TRUE(forms::DataChanged(edit));
    EXPECT_TRUE(forms::DataChanged(check));
    EXPECT_TRUE(forms::DataChanged(combo));
    // The flag stays up until code takes it down, for instance once the value has been saved.
    forms::SetDataChanged(edit, false);
    EXPECT_FALSE(forms::DataChanged(edit));
}

TEST_F(Forms, ColoursOfTheRuntimeAreBgr) {
    EXPECT_EQ(forms::VbColor(15855599), QColor(239, 239, 241));
    EXPECT_EQ(forms::VbColor(16777215), QColor(255, 255, 255));
    EXPECT_EQ(forms::VbColor(0xFF), QColor(255, 0, 0));
    // With the high bit set the number is no colour but an index into the system colours. 0x18,
    // the tooltip background, is looked up in the palette.
    EXPECT_EQ(forms::VbColor(long(0x80000018)),
              QApplication::palette().color(QPalette::ToolTipBase));

    QWidget form;
    auto* edit = new QLineEdit(&form);
    edit->setObjectName("TxtData_1");
    // -1 says that no back colour was ever set; 0 could not, since it is black.
    EXPECT_EQ(forms::BackColor(edit), -1);
    forms::SetBackColor(edit, 15855599);
    EXPECT_EQ(forms::BackColor(edit), 15855599);
    // The style sheet wants red first, so 0xF1EFEF in the runtime's order is written as #efeff1.
    EXPECT_TRUE(edit->styleSheet().contains("#efeff1")) << edit->styleSheet().toStdString();
    EXPECT_TRUE(edit->styleSheet().contains("#000000"));  // dark text on a light back
}

// ---- seams -----------------------------------------------------------------------------

TEST_F(Forms, MsgBoxSeamAnswersWithTheDefaultTitle) {
    QString seenPrompt, seenTitle;
    int seenButtons = -1;
    // The seam takes the place of the whole box, so no QMessageBox is made. The lambda runs inside
    // the MsgBox call, and the captured variables are filled in when it returns.
    forms::seams().msgBox = [&](const QString& p, int b, const QString& t) {
        seenPrompt = p;
        seenButtons = b;
        seenTitle = t;
        return forms::MsgBoxResult::No;
    };
    EXPECT_EQ(forms::MsgBox("Hola", 36), 7);
    EXPECT_EQ(seenPrompt, "Hola");
    EXPECT_EQ(seenButtons, 36);
    EXPECT_EQ(seenTitle, "Consola");
    forms::MsgBox("x", 0, "Otro");
    EXPECT_EQ(seenTitle, "Otro");
}

// The real box, answered through the modal seam: captions, answers, icon, escape answer.
TEST_F(Forms, RealMsgBoxHasSpanishButtonsAndStandardAnswers) {
    // One row gives a style, the captions expected, the answer for each caption at the same
    // position, and the answer when the box is closed.
    struct Case { int style; QStringList captions; QList<int> answers; int closed; };
    const QList<Case> cases = {
        {0, {"Aceptar"}, {1}, 1},
        {16, {"Aceptar"}, {1}, 1},
        {1, {"Aceptar", "Cancelar"}, {1, 2}, 2},
        {2, {"&Anular", "&Reintentar", "&Omitir"}, {3, 4, 5}, 3},
        {35, {"&Sí", "&No", "Cancelar"}, {6, 7, 2}, 2},
        {36, {"&Sí", "&No"}, {6, 7}, 7},
        {69, {"&Reintentar", "Cancelar"}, {4, 2}, 2},
        {6, {"Aceptar"}, {1}, 1},  // unknown button set: OK
    };
    for (const Case& c : cases) {
        // Each button is pressed in a box of its own, since one click settles a box. The extra
        // round at -1 presses none and reads the closing answer: 2 for a box with Cancelar, 7 for
        // Yes/No.
        for (int pick = -1; pick < c.captions.size(); ++pick) {
            QStringList seen;
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            forms::seams().showModal = [&](QDialog* d) {
                auto* box = qobject_cast<QMessageBox*>(d);
                EXPECT_NE(box, nullptr);
                if (!box) return 0;
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                seen.clear();
                QList<QAbstractButton*> buttons;
                // Searching by caption fixes the order of the list whatever order the platform
                // lays the buttons out in, so pick means the same button everywhere.
                for (const QString& caption : c.captions)
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == caption) buttons << b;
                for (QAbstractButton* b : buttons) seen << b->text();
                if (pick >= 0 && pick < buttons.size()) buttons[pick]->click();
                // 0 is returned whichever button was clicked, so the answer cannot be taken from
                // this value.
                return 0;
            };
            // The carriage return in the prompt has to reach the box as a line feed.
            const int answer = forms::MsgBox("Linea 1\rLinea 2", c.style);
            EXPECT_EQ(seen, c.captions) << c.style;
            EXPECT_EQ(answer, pick < 0 ? c.closed : c.answers[pick]) << c.style << " " << pick;
            EXPECT_EQ(title, "Consola");
            EXPECT_EQ(text, "Linea 1\nLinea 2");
            if (c.style == 16) EXPECT_EQ(icon, QMessageBox::Critical);
        }
    }
}

TEST_F(Forms, BoxesSitOverTheMainWindowOnlyOnceItIsShown) {
    QMainWindow mw;
    forms::RegisterMainWindow(&mw);
    // Set to the window first, so the null seen after the first box is a real observation and not
    // a leftover.
    QWidget* parent = &mw;
    forms::seams().showModal = [&](QDialog* d) {
        parent = d->parentWidget();
        return 0;
    };
    forms::MsgBox("Durante la carga", 16);
    EXPECT_EQ(parent, nullptr);  // centred on the screen, not at the hidden window's corner
    // Registration alone is not enough; the same call finds its parent once the window is visible.
    mw.show();
    forms::MsgBox("Con la ventana", 16);
    EXPECT_EQ(parent, &mw);
}

TEST_F(Forms, ShowModalEndProgramAndTheBoxesGoThroughTheirSeams) {
    QDialog dlg;
    QDialog* seen = nullptr;
    forms::seams().showModal = [&](QDialog* d) { seen = d; return 42; };
    EXPECT_EQ(forms::ShowModal(&dlg), 42);
    EXPECT_EQ(seen, &dlg);
    // The seam is still installed and would return 42, so the null dialog must be refused before
    // it is called.
    EXPECT_THROW(forms::ShowModal(nullptr), vb::ErrObject);

    // The replacement throws, so the test process survives and the exit code can be read from the
    // exception.
    forms::seams().endProgram = [](int code) { throw forms::ProgramEnded{code}; };
    try {
        forms::EndProgram(3);
        FAIL();
    } catch (const forms::ProgramEnded& e) {
        EXPECT_EQ(e.code, 3);
    }
    forms::seams().endProgram = [](int) {};  // a seam that returns still ends the call
    // EndProgram must not return to its caller, so it throws ProgramEnded itself when the seam
    // comes back.
    EXPECT_THROW(forms::EndProgram(0), forms::ProgramEnded);

    forms::seams().openFile = [](const QString& t, const QString& f) { return t + "|" + f; };
    forms::CommonDialog dlgCommon;
    dlgCommon.Filter = "*.skn";
    // The title was never set, so only the separator and the filter come back. ShowOpen also
    // stores its result in FileName.
    EXPECT_EQ(dlgCommon.ShowOpen(), "|*.skn");
    EXPECT_EQ(dlgCommon.FileName, "|*.skn");
    forms::seams().printerSetup = [] { return true; };
    EXPECT_TRUE(forms::PrinterSetupBox());
    forms::seams().inputBox = [](const QString& p, const QString& t, const QString& d) {
        return p + t + d;
    };
    // "P", the default title "Consola" in place of the null one, then "D".
    EXPECT_EQ(forms::InputBox("P", QString(), "D"), "PConsolaD");

    // With only the modal seam set, the real open box and input box cannot block either.
    forms::ResetSeams();
    // ResetSeams has just removed the openFile, inputBox and printerSetup seams, so these calls
    // build the real dialogs. Rejected stands for a user who cancels, which gives an empty string
    // or false.
    forms::seams().showModal = [](QDialog*) { return int(QDialog::Rejected); };
    EXPECT_EQ(forms::OpenFileBox("Abrir", "Skins|*.skn"), "");
    EXPECT_EQ(forms::InputBox("Valor"), "");
    EXPECT_FALSE(forms::PrinterSetupBox());
}

// ---- controls, active form, window helpers ---------------------------------------------

TEST_F(Forms, ControlsWalkDepthFirstInCreationOrderSkippingInnerParts) {
    QDialog form;
    // Names a widget and hands it back so that it can be created in place. The result is a plain
    // QWidget*, hence the casts below where the real type is needed.
    auto named = [](QWidget* w, const char* name) { w->setObjectName(name); return w; };
    named(new QLineEdit(&form), "a");
    QWidget* frame = named(new QFrame(&form), "frame");
    named(new QLineEdit(frame), "b");
    auto* combo = static_cast<QComboBox*>(named(new QComboBox(frame), "combo"));
    combo->setEditable(true);  // its line edit is part of the combo
    auto* tabs = static_cast<QTabWidget*>(named(new QTabWidget(&form), "tabs"));
    // Neither the tab page nor the scroll content is given a name. If the walk returned such an
    // inner part, the joined list would show an empty entry between two commas.
    auto* page = new QWidget;
    named(new QCheckBox(page), "c");
    tabs->addTab(page, "Datos");
    auto* group = static_cast<QGroupBox*>(named(new QGroupBox(&form), "group"));
    named(new QLabel(group), "d");
    auto* scroll = static_cast<QScrollArea*>(named(new QScrollArea(&form), "scroll"));
    auto* content = new QWidget;
    named(new QPushButton(content), "e");
    scroll->setWidget(content);
    new QDialog(&form);  // a window: not a control

    auto names = [&] {
        QStringList out;
        for (QWidget* w : forms::Controls(&form)) out << w->objectName();
        return out.join(",");
    };
    // A container comes before its contents, and the walk passes through the tab page and the
    // scroll area to reach c and e.
    EXPECT_EQ(names(), "a,frame,b,combo,tabs,c,group,d,scroll,e");

    // Qt's child list follows the stacking order, so the creation order has to be noted before
    // lower() or raise() disturbs it.
    forms::RememberCreationOrder(&form);
    frame->lower();  // z-order moves the frame first in Qt's list
    EXPECT_EQ(names(), "a,frame,b,combo,tabs,c,group,d,scroll,e");
    // A control created after the order was noted goes to the end.
    named(new QLineEdit(&form), "late");
    EXPECT_EQ(names(), "a,frame,b,combo,tabs,c,group,d,scroll,e,late");
    EXPECT_TRUE(forms::Controls(nullptr).isEmpty());
}

TEST_F(Forms, ActiveFormIsTheCurrentMdiChildUnderTheMainWindow) {
    EXPECT_EQ(forms::MainWindow(), nullptr);
    // Held in a unique_ptr so that the window can be destroyed in the middle of the test.
    auto main = std::make_unique<QMainWindow>();
    auto* area = new QMdiArea;
    main->setCentralWidget(area);
    forms::RegisterMainWindow(main.get());
    EXPECT_EQ(forms::MainWindow(), main.get());
    EXPECT_EQ(forms::MainMdiArea(), area);

    auto* child = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(child);
    main->show();
    sub->show();
    // ActiveForm depends on both levels: the subwindow current in the area and the main window
    // active in the application.
    area->setActiveSubWindow(sub);
    QApplication::setActiveWindow(main.get());
    // The answer is the form itself, not the QMdiSubWindow around it.
    EXPECT_EQ(forms::ActiveForm(), child);

    // A dialog over the main window is the active form while it has the activation.
    auto* dialog = new QDialog(main.get());
    dialog->show();
    QApplication::setActiveWindow(dialog);
    // Without the activation the next check would say nothing about ActiveForm, so the test stops
    // here if it was not granted.
    ASSERT_EQ(QApplication::activeWindow(), dialog);
    EXPECT_EQ(forms::ActiveForm(), dialog);
    dialog->hide();

    QWidget other;
    // The forced form wins over the real activation until it is set back to null.
    forms::SetActiveFormForTests(&other);
    EXPECT_EQ(forms::ActiveForm(), &other);
    forms::SetActiveFormForTests(nullptr);

    // Takes the area, the child and the dialog with it. The registration has to notice, or
    // MainWindow would return a dangling pointer.
    main.reset();
    EXPECT_EQ(forms::MainWindow(), nullptr);  // gone with the window
}

TEST_F(Forms, WindowStateCursorAndTab) {
    QWidget w;
    w.showMaximized();
    forms::SetWindowStateNormal(&w);
    EXPECT_FALSE(w.windowState() & Qt::WindowMaximized);

    // Qt keeps override cursors on a stack and restoreOverrideCursor removes one at a time. A
    // single call for the default pointer has to empty it, including the cursor that was set
    // directly.
    forms::SetHourglassMousePointer();
    forms::SetHourglassMousePointer();
    QApplication::setOverrideCursor(Qt::IBeamCursor);
    forms::SetDefaultMousePointer();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QWidget window;
    auto* first = new QLineEdit(&window);
    auto* second = new QLineEdit(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    first->setFocus();
    // The starting point has to be certain, or the move to the second field would prove nothing.
    ASSERT_EQ(QApplication::focusWidget(), first);
    forms::SendTab(&window);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

// ---- the handler guard -----------------------------------------------------------------

struct Reported {
    vb::ErrObject err;
    QString origin;
    long line = -1;
};

TEST_F(Forms, HandleRoutesEveryFailureToTheInstalledHandler) {
    QList<Reported> got;
    // Copies each report into the list, since the test reads them after the three failures are
    // over.
    forms::SetErrorHandler([&](const vb::ErrObject& e, const QString& o, long l) {
        got.append({e, o, l});
    });

    // Success returns true and leaves the handler alone, so a caller can go by the result.
    EXPECT_TRUE(forms::Handle("frmTablas.Form_Load", [] {}));
    EXPECT_TRUE(got.isEmpty());

    EXPECT_FALSE(forms::Handle("frmTablas.cmdAbm_Click",
                               [] { throw vb::ErrObject(1, "Nombre", "Ingrese Datos"); }));
    // A body that takes a long& keeps its own position in it. Handle reports the last value
    // written before the throw, here 20 and not 10.
    EXPECT_FALSE(forms::Handle("frmTablas.Form_Activate", [](long& line) {
        line = 10;
        line = 20;
        throw std::runtime_error("roto");
    }));
    // An int is no std::exception and has no text, yet it must not get past the guard. It is
    // reported as a general failure.
    EXPECT_FALSE(forms::Handle("x.y", [] { throw 5; }));

    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].err.Number, 1);
    EXPECT_EQ(got[0].err.Source, "Nombre");
    EXPECT_EQ(got[0].origin, "frmTablas.cmdAbm_Click");
    // The body took no line argument, so the line reported is 0.
    EXPECT_EQ(got[0].line, 0);
    EXPECT_EQ(got[1].err.Number, vb::ErrNumber::GeneralFailure);
    EXPECT_EQ(got[1].err.Description, "roto");
    EXPECT_EQ(got[1].line, 20);
    EXPECT_EQ(got[2].err.Number, vb::ErrNumber::GeneralFailure);
    EXPECT_EQ(got[2].origin, "x.y");
}

TEST_F(Forms, HandleLetsTheProgramEndAndSurvivesAFailingHandler) {
    // ProgramEnded is the one exception that Handle lets through; swallowed there, the program
    // would carry on after being told to end.
    forms::seams().endProgram = [](int code) { throw forms::ProgramEnded{code}; };
    // The handler ends the program (a critical error): that must reach the test.
    forms::SetErrorHandler([](const vb::ErrObject&, const QString&, long) { forms::EndProgram(9); });
    EXPECT_THROW(forms::Handle("a.b", [] { vb::Raise(1, "", "Error Critico"); }),
                 forms::ProgramEnded);
    // Here the body ends the program itself, which is not reported as an error either.
    EXPECT_THROW(forms::Handle("a.b", [] { forms::EndProgram(0); }), forms::ProgramEnded);

    // A handler that fails itself: the first error is still shown, nothing escapes.
    QStringList boxes;
    forms::seams().msgBox = [&](const QString& p, int b, const QString&) {
        boxes << p;
        EXPECT_EQ(b, 16);
        return 1;
    };
    // The handler throws while it is reporting. The box must show the first error, "primero", and
    // not the handler's own, or the cause would be lost.
    forms::SetErrorHandler([](const vb::ErrObject&, const QString&, long) {
        throw vb::ErrObject(75, "log", "no se pudo escribir");
    });
    EXPECT_NO_THROW(forms::Handle("a.b", [] { vb::Raise(5, "src", "primero"); }));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("primero"));
    EXPECT_TRUE(boxes[0].contains("a.b"));

    // No handler installed: the standard box shows it.
    forms::SetErrorHandler({});
    // The box count goes from 1 to 2, so an error with no handler is still shown once.
    forms::Handle("c.d", [] { vb::Raise(13, "", "Type mismatch"); });
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].contains("Type mismatch"));
}

// A minimal form built the way the real ones are: a widget that also inherits FormBase and wraps
// its event body in Guard. The error raised in Click is meant to end up in the handler and not in
// the caller.
class SomeForm : public QWidget, public forms::FormBase {
public:
    // The first name is what FormName returns, the second the prefix used for error origins. They
    // differ only in the case of the first letter, so a mix-up shows in the two checks below.
    SomeForm() : FormBase("FrmUsuarios", "frmUsuarios") {}
    void Click() {
        Guard("CmdABM_Click", [] { vb::Raise(1, "Nombre", "falta"); });
    }
};

TEST_F(Forms, FormBaseGuardPrefixesTheOrigin) {
    QString origin;
    forms::SetErrorHandler([&](const vb::ErrObject&, const QString& o, long) { origin = o; });
    SomeForm f;
    EXPECT_EQ(f.FormName(), "FrmUsuarios");
    f.Click();
    EXPECT_EQ(origin, "frmUsuarios.CmdABM_Click");
    // Given a single name, FormBase uses it for the origin as well.
    EXPECT_EQ(forms::FormBase("MdiMenu").Origin("MDIForm_Load"), "MdiMenu.MDIForm_Load");
}

}  // namespace
