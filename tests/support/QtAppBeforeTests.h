#pragma once

// The offscreen application made before the first test of an executable whose sources include
// this, for tests that make widgets before any fixture of theirs could make it.

#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

namespace testsupport {

class QtAppEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureQtApp(); }
};

// Once per executable, whichever source includes this first.
inline const bool qtAppRegistered = (::testing::AddGlobalTestEnvironment(new QtAppEnvironment), true);

}  // namespace testsupport
