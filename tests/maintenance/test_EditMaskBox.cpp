// The edit masks on a real text box offscreen: keys, pastes (keyboard, menu), drops and
// input-method text reach the filter through the box's KeyPress and KeyDown, as a window's
// key handlers pass them on.

#include "maintenance/EditMaskBox.h"

#include "platform/forms/BoundControls.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/ErrObject.h"
#include "tests/support/QtTestApp.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The ways of changing the text that enviar can play. A failure message prints the position in
// this list, so 3 there means a drop.
enum class Via { Teclado, CtrlV, Menu, Soltar, Metodo, Suprimir, Retroceso };

// One starting text, one input and the text expected at the end. The caret is placed before the
// input is sent.
struct Caso {
    const char* mask;
    const char* text;
    int caret;
    Via via;
    // Empty for Suprimir and Retroceso, where the key itself is the input.
    const char* input;  // typed, pasted, dropped or committed
    bool ansi;
    const char* after;
};

// The same text can end differently by route. Under C(5) with "ab" in the box, a paste replaces
// everything ("XYZ12"), while an input-method commit adds to it and leaves the old letters alone
// ("abAÑO"). Under F() a drop is simply inserted, so "12/" becomes "12/03/2024".
const Caso kCasos[] = {
    {"C(5)", "ab", 2, Via::CtrlV, "xyz123", false, "XYZ12"},
    {"C(5)", "ab", 1, Via::Menu, "hola mundo", false, "HOLA "},
    {"C(5)", "ab", 0, Via::Soltar, "hola mundo", false, "HOLA "},
    {"C(5)", "ab", 2, Via::Metodo, "añoz!", false, "abAÑO"},
    {"C(10)", "", 0, Via::Metodo, "a\u03A9b", true, "AB"},
    {"C(10)", "", 0, Via::CtrlV, "x\u03A9y", true, "XY"},
    {"C(10)", "", 0, Via::Soltar, "x\u03A9y", true, "XY"},
    {"", "", 0, Via::Teclado, "abc", false, "ABC"},
    {"N(7,2)", "", 0, Via::CtrlV, "1234.5678", false, "1234.57"},
    {"N(7,2)", "5", 1, Via::Menu, "no es", false, "0.00"},
    {"N(5,2)", "", 0, Via::Soltar, "-12.5", false, "-12.50"},
    {"N(1,0)", "", 0, Via::CtrlV, "1234.5678", false, "1235"},
    {"N(4,0)", "", 0, Via::Metodo, "12a.3x45", false, "1234"},
    {"N(4,0)", "", 0, Via::Teclado, "12a.3x45", false, "1234"},
    {"N(4,2)", "12.34", 2, Via::Suprimir, "", false, "1234"},
    {"N(4,2)", "123.45", 4, Via::Retroceso, "", false, "1234"},
    {"F()", "12/", 3, Via::Soltar, "03/2024", false, "12/03/2024"},
    {"F()", "", 0, Via::Metodo, "x\u03A9", false, "x\u03A9"},
};

// Sends the input as real Qt events or calls, never by touching the filter directly, so the wiring
// between box and filter is under test too.
void enviar(forms::TextBox& box, const Caso& c)
{
    const QString input = QString::fromUtf8(c.input);
    switch (c.via) {
    case Via::Teclado: QTest::keyClicks(&box, input); break;
    case Via::CtrlV:
        // The clipboard has to be filled first: the key carries no text of its own, only the
        // request to paste.
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Via::Menu:
        QGuiApplication::clipboard()->setText(input);
        box.Paste();  // what the context menu's "&Pegar" runs
        break;
    case Via::Soltar: {
        // The drag events keep a plain pointer and do not own the data, so it must live until both
        // have been delivered.
        auto datos = std::make_unique<QMimeData>();
        datos->setText(input);
        // At the end of the text: where a drop lands is where the text goes in.
        const QPoint donde(box.width() - 4, box.height() / 2);
        // A drop is only valid after the widget accepted the drag, so both events are sent in that
        // order. In a box 300 wide the point is at x = 296, to the right of the short texts used
        // here.
        QDragEnterEvent entra(donde, Qt::CopyAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &entra);
        EXPECT_TRUE(entra.isAccepted());
        QDropEvent suelta(QPointF(donde), Qt::CopyAction, datos.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &suelta);
        // The action must remain a copy, since a move would tell the source to remove its own
        // text.
        EXPECT_EQ(suelta.dropAction(), Qt::CopyAction);
        break;
    }
    case Via::Metodo: {
        QInputMethodEvent ime;
        // A commit string without any preedit text is what an input method sends once a
        // composition is finished.
        ime.setCommitString(input);
        QCoreApplication::sendEvent(&box, &ime);
        break;
    }
    case Via::Suprimir: QTest::keyClick(&box, Qt::Key_Delete); break;
    case Via::Retroceso: QTest::keyClick(&box, Qt::Key_Backspace); break;
    }
}

}  // namespace

TEST(EditMaskBox, EveryWayTextComesInMeetsTheMask)
{
    // Qt needs its application object before the first widget is built.
    testsupport::EnsureQtApp();
    for (const Caso& c : kCasos) {
        const std::string what = std::string(c.mask) + " \"" + c.text + "\" + \"" + c.input + "\" via " +
                                 std::to_string(int(c.via));
        forms::TextBox box;
        box.resize(300, 24);
        forms::SetTag(&box, QString::fromUtf8(c.mask));
        basFunciones::SetAnsiOnly(&box, c.ansi);
        // The key is passed by reference, so what the filter writes into k goes back to the box,
        // and 0 cancels the character. The zero code beside it marks the call as a key press.
        QObject::connect(&box, &forms::TextBox::KeyPress, &box, [&box](int& k) {
            int codigo = 0;
            basFunciones::Sn_EdicionTxt(&box, k, codigo);
        });
        // The mirror of the handler above: here the character is 0 and the key code is the live
        // value. Without this connection Delete would never meet the mask.
        QObject::connect(&box, &forms::TextBox::KeyDown, &box, [&box](int& k, int) {
            int caracter = 0;
            basFunciones::Sn_EdicionTxt(&box, caracter, k);
        });
        box.SetText(QString::fromUtf8(c.text));
        // Follows SetText, because a caret position only makes sense once the text is there.
        box.SetSelStart(c.caret);
        // Cleared last, so that the check after the input sees only changes made by the input and
        // not by the setup.
        forms::SetDataChanged(&box, false);
        enviar(box, c);
        EXPECT_EQ(box.Text().toStdString(), std::string(c.after)) << what;
        EXPECT_EQ(forms::DataChanged(&box), box.Text() != QString::fromUtf8(c.text)) << what;
        if (!*c.mask) {
            EXPECT_EQ(forms::Tag(&box), "C(30)") << "an empty mask is written back";
        }
        // Delete reaches the filter through KeyDown alone and leaves the alignment at 0; the other
        // routes go through KeyPress, which sets it to 1.
        if (c.mask[0] == 'N') {
            EXPECT_EQ(box.Alignment(), c.via == Via::Suprimir ? 0 : 1) << what;
        }
    }
}

TEST(EditMaskBox, AStoredValueLongerThanTheMaskShowsWholeAndTakesNoMore)
{
    testsupport::EnsureQtApp();
    forms::TextBox box;
    forms::SetTag(&box, QStringLiteral("C(3)"));
    QObject::connect(&box, &forms::TextBox::KeyPress, &box, [&box](int& k) {
        int codigo = 0;
        basFunciones::Sn_EdicionTxt(&box, k, codigo);
    });
    box.SetText(QStringLiteral("ABCDEF"));
    EXPECT_EQ(box.Text(), "ABCDEF");
    box.SetSelStart(6);
    // This key makes the filter read a length of 3 while six characters are in the box. The letter
    // is refused, and the stored text must not be cut down to the limit either.
    QTest::keyClicks(&box, QStringLiteral("g"));
    EXPECT_EQ(box.Text(), "ABCDEF");
    // Shortening stays possible although the five characters left are still more than the mask
    // allows; otherwise such a value could never be corrected.
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "ABCDE");
}

// A read-only box (a stored key while editing) takes no paste or key through the filter
// (a drop it refuses at once).
TEST(EditMaskBox, AReadOnlyBoxTakesNothing)
{
    testsupport::EnsureQtApp();
    // Soltar is left out because enviar expects the drag to be accepted, which a read-only box
    // does not do.
    for (Via via : {Via::CtrlV, Via::Menu, Via::Metodo, Via::Teclado}) {
        forms::TextBox box;
        box.resize(300, 24);
        forms::SetTag(&box, QStringLiteral("N(4,0)"));
        QObject::connect(&box, &forms::TextBox::KeyPress, &box, [&box](int& k) {
            int codigo = 0;
            basFunciones::Sn_EdicionTxt(&box, k, codigo);
        });
        box.SetText(QStringLiteral("12"));
        box.setReadOnly(true);
        forms::SetDataChanged(&box, false);
        // Only via and input are used by enviar. Both digits of "45" would fit N(4,0), so it is
        // the read-only state that keeps them out.
        enviar(box, Caso{"N(4,0)", "12", 2, via, "45", false, "12"});
        EXPECT_EQ(box.Text(), "12") << int(via);
        EXPECT_FALSE(forms::DataChanged(&box)) << int(via);
    }
}

TEST(EditMaskBox, AMaskThatDoesNotReadFailsWithItsTrail)
{
    testsupport::EnsureQtApp();
    forms::TextBox box;
    forms::SetTag(&box, QStringLiteral("N(x,2)"));
    // Named variables are needed because the filter takes both by reference. It is called
    // directly, not through a key event, since Qt does not support exceptions that leave an event
    // handler.
    int k = '1', codigo = 0;
    try {
        basFunciones::Sn_EdicionTxt(&box, k, codigo);
        ADD_FAILURE() << "no error";
    } catch (const vb::ErrObject& e) {
        EXPECT_TRUE(e.Source.endsWith(" | basFunciones.Sn_EdicionTxt")) << e.Source.toStdString();
    }
}
