#include "tests/platform/forms/FormsFixture.h"

#include "platform/forms/CommonDialog.h"
#include "platform/forms/Seams.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace {

TEST_F(Forms, ShowModalEndProgramAndTheBoxesGoThroughTheirSeams)
{
    QDialog dlg;
    QDialog* seen = nullptr;
    forms::seams().showModal = [&](QDialog* d) {
        seen = d;
        return 42;
    };
    EXPECT_EQ(forms::ShowModal(&dlg), 42);
    EXPECT_EQ(seen, &dlg);
    EXPECT_THROW(forms::ShowModal(nullptr), vb::ErrObject);

    forms::seams().endProgram = [](int code) { throw forms::ProgramEnded{code}; };
    try {
        forms::EndProgram(3);
        FAIL();
    } catch (const forms::ProgramEnded& e) {
        EXPECT_EQ(e.code, 3);
    }
    forms::seams().endProgram = [](int) {};  // a seam that returns still ends the call
    EXPECT_THROW(forms::EndProgram(0), forms::ProgramEnded);

    forms::seams().openFile = [](const QString& t, const QString& f, const QString& d) {
        return t + "|" + f + "|" + d;
    };
    forms::CommonDialog dlgCommon;
    dlgCommon.Filter = "*.skn";
    EXPECT_EQ(dlgCommon.ShowOpen(), "|*.skn|");
    EXPECT_EQ(dlgCommon.FileName, "|*.skn|");
    dlgCommon.InitDir = "/opt/skins";
    EXPECT_EQ(dlgCommon.ShowOpen(), "|*.skn|/opt/skins");
    forms::seams().printerSetup = [] { return true; };
    EXPECT_TRUE(forms::PrinterSetupBox());
    forms::seams().inputBox = [](const QString& p, const QString& t, const QString& d) { return p + t + d; };
    EXPECT_EQ(forms::InputBox("P", QString(), "D"), "PConsolaD");

    // With only the modal seam set, the real open box and input box cannot block either.
    forms::ResetSeams();
    forms::seams().showModal = [](QDialog*) { return int(QDialog::Rejected); };
    EXPECT_EQ(forms::OpenFileBox("Abrir", "Skins|*.skn"), "");
    EXPECT_EQ(forms::InputBox("Valor"), "");
    EXPECT_FALSE(forms::PrinterSetupBox());
}

}  // namespace

// What the open and save boxes list: each description with its patterns, once.
TEST(FileBoxFilter, EachDescriptionShowsItsPatternsOnce)
{
    const std::pair<const char*, const char*> casos[] = {
        {" Formato RTF (*.RTF)|*.rtf", "Formato RTF (*.RTF)"},
        {"Documento de Internet (*.htm)|*.htm", "Documento de Internet (*.htm)"},
        {"Skins|*.skn|Todos|*.*", "Skins (*.skn);;Todos (*.*)"},
        {"Imágenes (*.png)|*.png;*.jpg", "Imágenes (*.png) (*.png *.jpg)"},
        {"Textos|*.txt;*.csv", "Textos (*.txt *.csv)"},
        {"*.skn", "*.skn"},
        {"*.a;*.b", "*.a *.b"},
        {"Skins (*.skn)", "Skins (*.skn)"},
        {"", "Todos los archivos (*)"},
    };
    for (const auto& [runtime, shown] : casos)
        EXPECT_EQ(forms::QtFileFilter(QString::fromUtf8(runtime)), QString::fromUtf8(shown)) << runtime;
}
