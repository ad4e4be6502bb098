/*
 * Checks how failures in event code reach one place. Handle runs a body, turns whatever it throws
 * into an ErrObject, and passes that with the origin and line to the installed handler, returning
 * false. FormBase::Guard does the same for a form's methods and puts the form's name before the
 * origin. ProgramEnded is the exception that must pass through all of this.
 */
#include "tests/platform/forms/FormsFixture.h"

#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Reported {
    vb::ErrObject err;
    QString origin;
    long line = -1;
};

// The two names differ only in case, which shows their uses apart: the first is what FormName
// returns, the second begins the origin of an error.
class SomeForm : public QWidget, public forms::FormBase {
public:
    SomeForm() : FormBase("FrmUsuarios", "frmUsuarios") {}
    void Click()
    {
        Guard("CmdABM_Click", [] { vb::Raise(1, "Nombre", "falta"); });
    }
};

TEST_F(Forms, HandleRoutesEveryFailureToTheInstalledHandler)
{
    QList<Reported> got;
    forms::SetErrorHandler([&](const vb::ErrObject& e, const QString& o, long l) { got.append({e, o, l}); });

    EXPECT_TRUE(forms::Handle("frmTablas.Form_Load", [] {}));
    EXPECT_TRUE(got.isEmpty());

    EXPECT_FALSE(
        forms::Handle("frmTablas.cmdAbm_Click", [] { throw vb::ErrObject(1, "Nombre", "Ingrese Datos"); }));
    // A body may take a line counter by reference. The value it holds at the throw is reported,
    // here 20 and not 10, and a body without the counter reports 0.
    EXPECT_FALSE(forms::Handle("frmTablas.Form_Activate", [](long& line) {
        line = 10;
        line = 20;
        throw std::runtime_error("roto");
    }));
    // Even a thrown int, which derives from no exception class, is caught and reported as a
    // general failure.
    EXPECT_FALSE(forms::Handle("x.y", [] { throw 5; }));

    ASSERT_EQ(got.size(), 3);
    EXPECT_EQ(got[0].err.Number, 1);
    EXPECT_EQ(got[0].err.Source, "Nombre");
    EXPECT_EQ(got[0].origin, "frmTablas.cmdAbm_Click");
    EXPECT_EQ(got[0].line, 0);
    EXPECT_EQ(got[1].err.Number, vb::ErrNumber::GeneralFailure);
    EXPECT_EQ(got[1].err.Description, "roto");
    EXPECT_EQ(got[1].line, 20);
    EXPECT_EQ(got[2].err.Number, vb::ErrNumber::GeneralFailure);
    EXPECT_EQ(got[2].origin, "x.y");
}

TEST_F(Forms, HandleLetsTheProgramEndAndSurvivesAFailingHandler)
{
    // The seam throws in place of ending the process, so the test can see the request. That
    // exception has to leave Handle whether it starts in the handler or in the body.
    forms::seams().endProgram = [](int code) { throw forms::ProgramEnded{code}; };
    // The handler ends the program (a critical error): that must reach the test.
    forms::SetErrorHandler([](const vb::ErrObject&, const QString&, long) { forms::EndProgram(9); });
    EXPECT_THROW(forms::Handle("a.b", [] { vb::Raise(1, "", "Error Critico"); }), forms::ProgramEnded);
    EXPECT_THROW(forms::Handle("a.b", [] { forms::EndProgram(0); }), forms::ProgramEnded);

    // A handler that fails itself: the first error is still shown, nothing escapes.
    QStringList boxes;
    forms::seams().msgBox = [&](const QString& p, int b, const QString&) {
        boxes << p;
        EXPECT_EQ(b, 16);
        return 1;
    };
    forms::SetErrorHandler([](const vb::ErrObject&, const QString&, long) {
        throw vb::ErrObject(75, "log", "no se pudo escribir");
    });
    // The box must show "primero", the error of the body, and not the one the handler raised while
    // dealing with it.
    EXPECT_NO_THROW(forms::Handle("a.b", [] { vb::Raise(5, "src", "primero"); }));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].contains("primero"));
    EXPECT_TRUE(boxes[0].contains("a.b"));

    // No handler installed: the standard box shows it.
    forms::SetErrorHandler({});
    forms::Handle("c.d", [] { vb::RaiseRuntime(13); });
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[1].contains("No coinciden los tipos"));
}

TEST_F(Forms, FormBaseGuardPrefixesTheOrigin)
{
    QString origin;
    forms::SetErrorHandler([&](const vb::ErrObject&, const QString& o, long) { origin = o; });
    SomeForm f;
    EXPECT_EQ(f.FormName(), "FrmUsuarios");
    f.Click();
    EXPECT_EQ(origin, "frmUsuarios.CmdABM_Click");
    // With a single name given, that name also begins the origin.
    EXPECT_EQ(forms::FormBase("MdiMenu").Origin("MDIForm_Load"), "MdiMenu.MDIForm_Load");
}

}  // namespace
