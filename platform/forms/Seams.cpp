#include "platform/forms/Seams.h"

#include "platform/vb/ErrObject.h"

#include <QDialog>

#include <cstdio>
#include <cstdlib>

namespace forms {

Seams& seams()
{
    static Seams s;
    return s;
}

void ResetSeams()
{
    seams() = Seams{};
}

int ShowModal(QDialog* dialog)
{
    if (!dialog)
        vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    if (seams().showModal)
        return seams().showModal(dialog);
    return dialog->exec();
}

void EndProgram(int code)
{
    if (seams().endProgram) {
        seams().endProgram(code);
        throw ProgramEnded{code};  // a seam that returns still ends what it was asked to end
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace forms
