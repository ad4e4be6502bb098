#include "tests/platform/forms/FormsFixture.h"

#include "platform/forms/MsgBox.h"

#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace {

TEST_F(Forms, MsgBoxSeamAnswersWithTheDefaultTitle)
{
    QString seenPrompt, seenTitle;
    int seenButtons = -1;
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
TEST_F(Forms, RealMsgBoxHasSpanishButtonsAndStandardAnswers)
{
    struct Case {
        int style;
        QStringList captions;
        QList<int> answers;
        int closed;
    };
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
        for (int pick = -1; pick < c.captions.size(); ++pick) {
            QStringList seen;
            QString title, text;
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            forms::seams().showModal = [&](QDialog* d) {
                auto* box = qobject_cast<QMessageBox*>(d);
                EXPECT_NE(box, nullptr);
                if (!box)
                    return 0;
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
                seen.clear();
                QList<QAbstractButton*> buttons;
                for (const QString& caption : c.captions)
                    for (QAbstractButton* b : box->buttons())
                        if (b->text() == caption)
                            buttons << b;
                for (QAbstractButton* b : buttons)
                    seen << b->text();
                if (pick >= 0 && pick < buttons.size())
                    buttons[pick]->click();
                return 0;
            };
            const int answer = forms::MsgBox("Linea 1\rLinea 2", c.style);
            EXPECT_EQ(seen, c.captions) << c.style;
            EXPECT_EQ(answer, pick < 0 ? c.closed : c.answers[pick]) << c.style << " " << pick;
            EXPECT_EQ(title, "Consola");
            EXPECT_EQ(text, "Linea 1\nLinea 2");
            if (c.style == 16) {
                EXPECT_EQ(icon, QMessageBox::Critical);
            }
        }
    }
}

// A long text keeps the box on the screen: its head shows, the whole text is under details.
TEST_F(Forms, LongMsgBoxTextShowsItsHeadAndKeepsTheWholeInTheDetails)
{
    struct Case {
        QString prompt;
        bool cut;
    };
    const QString manyLines = QStringList(40, QStringLiteral("renglón")).join(u'\r');
    const QList<Case> cases = {
        {QString(1024, u'x'), false},
        {QString(5000, u'x'), true},
        {QStringList(20, QStringLiteral("a")).join(u'\r'), false},
        {manyLines, true},
    };
    for (const Case& c : cases) {
        QString text, details;
        forms::seams().showModal = [&](QDialog* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            if (box) {
                text = box->text();
                details = box->detailedText();
            }
            return 0;
        };
        forms::MsgBox(c.prompt, 16);
        QString whole = c.prompt;
        whole.replace(u'\r', u'\n');
        if (c.cut) {
            EXPECT_LE(text.size(), 1025);
            EXPECT_LE(text.count(u'\n'), 19);
            EXPECT_TRUE(whole.startsWith(text.chopped(1)));
            EXPECT_EQ(details, whole);
        } else {
            EXPECT_EQ(text, whole);
            EXPECT_TRUE(details.isEmpty());
        }
    }
}

TEST_F(Forms, BoxesSitOverTheMainWindowOnlyOnceItIsShown)
{
    QMainWindow mw;
    forms::RegisterMainWindow(&mw);
    QWidget* parent = &mw;
    forms::seams().showModal = [&](QDialog* d) {
        parent = d->parentWidget();
        return 0;
    };
    forms::MsgBox("Durante la carga", 16);
    EXPECT_EQ(parent, nullptr);  // centred on the screen, not at the hidden window's corner
    mw.show();
    forms::MsgBox("Con la ventana", 16);
    EXPECT_EQ(parent, &mw);
}

}  // namespace
