#pragma once

// Our stand-in for the form runtime, one header per concern; this one includes them all.

#include "platform/forms/BoundControls.h"
#include "platform/forms/CommonDialog.h"
#include "platform/forms/FixedDialog.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/MainWindow.h"
#include "platform/forms/Measures.h"
#include "platform/forms/MsgBox.h"
#include "platform/forms/Seams.h"
