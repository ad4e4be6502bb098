#pragma once

// The error a call raises, for tests that check number, source and description.

#include "platform/vb/ErrObject.h"

#include <gtest/gtest.h>

namespace testsupport {

// The error f raised; a test failure (and an empty error) when it raised none.
template <typename F>
vb::ErrObject errorOf(F&& f)
{
    try {
        f();
    } catch (const vb::ErrObject& e) {
        return e;
    }
    ADD_FAILURE() << "no error was raised";
    return vb::ErrObject();
}

// The number of the error f raised, 0 when it raised none (for tables where some cases
// must not fail).
template <typename F>
long errorNumberOf(F&& f)
{
    try {
        f();
    } catch (const vb::ErrObject& e) {
        return e.Number;
    }
    return 0;
}

}  // namespace testsupport
