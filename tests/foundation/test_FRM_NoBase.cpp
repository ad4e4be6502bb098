/*
 * Drives a real FRM_NoBase and checks its layout, its input limit, the answer each way out leaves
 * behind and where it is placed. The answer is not a return value: it is read from the form's tag
 * and the text of TXT_Path once forms::ShowModal has returned. In that test the showModal seam
 * takes the place of the modal loop, showing the dialog, acting on it and returning. The fixture
 * sets the seams and the data folder before a test and puts them back after it, because both
 * outlive the test.
 */
#include "tests/support/QtTestApp.h"
#include "foundation/FRM_NoBase.h"
#include "platform/forms/Forms.h"
#include "platform/os/Paths.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

class FrmNoBaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }
    void SetUp() override
    {
        // A failed ASSERT here makes gtest skip the test body, so no test runs without its folder.
        ASSERT_TRUE(tmp_.isValid());
        os::SetDataFolderForTests(tmp_.path());  // where a stray error would be logged
        forms::ResetSeams();
        // Set after ResetSeams, which would drop it. It answers 1 at once, so a message box cannot
        // hold up the run waiting for a click.
        forms::seams().msgBox = [](const QString&, int, const QString&) { return 1; };
    }
    void TearDown() override
    {
        forms::ResetSeams();
        os::SetDataFolderForTests(QString());
    }
    QTemporaryDir tmp_;
};

TEST_F(FrmNoBaseTest, ControlesYMedidas)
{
    FRM_NoBase frm;
    EXPECT_EQ(frm.windowTitle(), QString::fromUtf8("Ubicación de Base de Datos"));
    EXPECT_EQ(frm.size(), QSize(330, 167));  // 4950 by 2505 twips
    EXPECT_FALSE(frm.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(frm.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(frm.windowFlags() & Qt::WindowCloseButtonHint);
    // A tool window: off the task bar.
    EXPECT_EQ(frm.windowType(), Qt::Tool);
    // Measures are in twips, 15 to a pixel: CMD_Aceptar at (105, 1830) sized 1335 by 435 must come
    // out at (7, 122) sized 89 by 29. A null caption marks a widget that is not a push button, and
    // it keeps that row away from the cast below.
    const struct {
        QWidget* w;
        const char* caption;
        QRect twips;
    } controles[] = {
        {frm.LBL_Msg, nullptr, QRect(150, 180, 4320, 1050)},
        {frm.TXT_Path, nullptr, QRect(120, 1320, 4335, 315)},
        {frm.CMD_Aceptar, "&Aceptar", QRect(105, 1830, 1335, 435)},
        {frm.CMD_Cancelar, "&Cancelar", QRect(1845, 1845, 1335, 435)},
        {frm.CMD_Ignorar, "&Ignorar", QRect(3510, 1830, 1335, 435)},
        {frm.CMD_Buscar, "...", QRect(4545, 1350, 315, 315)},
    };
    for (const auto& c : controles) {
        SCOPED_TRACE(c.w->objectName().toStdString());
        const QRect px(forms::TwipsToPixels(c.twips.x()), forms::TwipsToPixels(c.twips.y()),
                       forms::TwipsToPixels(c.twips.width()), forms::TwipsToPixels(c.twips.height()));
        EXPECT_EQ(c.w->geometry(), px);
        if (c.caption) {
            EXPECT_EQ(static_cast<QPushButton*>(c.w)->text(), QString::fromUtf8(c.caption));
        }
    }
    EXPECT_TRUE(frm.CMD_Buscar->isHidden());
    EXPECT_TRUE(frm.LBL_Msg->isReadOnly());
}

TEST_F(FrmNoBaseTest, RespuestaNoPuedePasarDe128Caracteres)
{
    FRM_NoBase frm;
    frm.show();
    // Two keys more than the limit: of the 130 typed, the last two must be dropped.
    QTest::keyClicks(frm.TXT_Path, QString(130, QLatin1Char('a')));
    EXPECT_EQ(frm.TXT_Path->text().size(), 128);
}

TEST_F(FrmNoBaseTest, RespuestasEnElTag)
{
    // An accepted empty path comes back as "0", while cancelling, closing and Escape leave both
    // tag and text empty.
    const struct {
        const char* nombre;
        const char* escrito;
        std::function<void(FRM_NoBase*)> accion;
        const char* tag;
        const char* texto;
    } casos[] = {
        {"Aceptar", "srv", [](FRM_NoBase* f) { QTest::mouseClick(f->CMD_Aceptar, Qt::LeftButton); }, "1",
         "srv"},
        {"Aceptar vacio", "", [](FRM_NoBase* f) { QTest::mouseClick(f->CMD_Aceptar, Qt::LeftButton); }, "1",
         "0"},
        {"Cancelar", "srv", [](FRM_NoBase* f) { QTest::mouseClick(f->CMD_Cancelar, Qt::LeftButton); }, "",
         ""},
        {"Ignorar", "srv", [](FRM_NoBase* f) { QTest::mouseClick(f->CMD_Ignorar, Qt::LeftButton); }, "2", ""},
        {"cierre", "srv", [](FRM_NoBase* f) { f->close(); }, "", ""},
        {"Escape", "srv", [](FRM_NoBase* f) { QTest::keyClick(f->TXT_Path, Qt::Key_Escape); }, "", ""},
        {"teclado en Aceptar", "srv",
         [](FRM_NoBase* f) {
             f->CMD_Aceptar->setFocus();
             QTest::keyClick(f->CMD_Aceptar, Qt::Key_Space);
         },
         "1", "srv"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        FRM_NoBase frm;
        // Starts with a tag that no row expects, so an empty tag afterwards proves that the form
        // cleared it.
        forms::SetTag(&frm, QStringLiteral("SQL"));
        bool mostrado = false;
        forms::seams().showModal = [&](QDialog* d) {
            EXPECT_EQ(d, &frm);
            d->show();
            mostrado = true;
            frm.TXT_Path->setText(QString::fromUtf8(c.escrito));
            c.accion(&frm);
            return 0;
        };
        forms::ShowModal(&frm);
        EXPECT_TRUE(mostrado);
        // The seam never hides the form, so each way out has to do it itself.
        EXPECT_TRUE(frm.isHidden());
        EXPECT_EQ(forms::Tag(&frm), QString::fromUtf8(c.tag));
        EXPECT_EQ(frm.TXT_Path->text(), QString::fromUtf8(c.texto));
    }
}

TEST_F(FrmNoBaseTest, AlActivarseSeCentra)
{
    FRM_NoBase frm;
    frm.move(0, 0);
    frm.show();
    // Converted to pixels and back by 15, because a window can only stand on a whole pixel.
    EXPECT_EQ(forms::Left(&frm),
              forms::TwipsToPixels((forms::ScreenWidthTwips() - forms::Width(&frm)) / 2) * 15);
    EXPECT_EQ(forms::Top(&frm),
              forms::TwipsToPixels((forms::ScreenHeightTwips() - forms::Height(&frm)) / 2) * 15);
}

}  // namespace
