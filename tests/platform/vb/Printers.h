#pragma once

// Moved to the shared test support; this name stays for the tests that include it.

#include "tests/support/Errors.h"
#include "tests/support/Printers.h"

// Runs f and gives the error number it raised, 0 when it raised none.
template <class F>
long ErrNumberOf(F&& f)
{
    return testsupport::errorNumberOf(std::forward<F>(f));
}
