#pragma once

// One offscreen QApplication for a whole test executable, made by whichever test needs it
// first and kept to the end of the process.

#include <QApplication>

namespace testsupport {

QApplication& EnsureQtApp();

}  // namespace testsupport
