#pragma once

// The application of the form tests, made before the first test (the shared test support's
// offscreen QApplication).

#include "tests/support/Printers.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

namespace testqt {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { testsupport::EnsureQtApp(); }
};

inline const bool registered = (::testing::AddGlobalTestEnvironment(new QtEnvironment), true);

}  // namespace testqt
