#pragma once

// The fixture of the form runtime's tests: the offscreen application, seams and handlers
// reset around every test, no main window, the program's title "Consola".

#include "platform/forms/FormBase.h"
#include "platform/forms/Forms.h"
#include "tests/support/QtTestApp.h"

#include <QPushButton>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

class Forms : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }
    void SetUp() override
    {
        forms::ResetSeams();
        forms::SetErrorHandler({});
        forms::SetActiveFormForTests(nullptr);
        forms::RegisterMainWindow(nullptr);
        forms::AppTitle() = QStringLiteral("Consola");
    }
    void TearDown() override { SetUp(); }
};

inline QPushButton* button(QWidget* parent, const QString& name)
{
    auto* b = new QPushButton(name, parent);
    b->setObjectName(name);
    return b;
}
