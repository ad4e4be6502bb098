#pragma once

// The picture of a picture button, from a file named the way the system names its icons
// (a Windows path such as StrPathIconos + "\ACEPTAR1.ico", mapped to ours).

#include <QString>

class QAbstractButton;

// Loads the picture into the button beside its caption. A missing or unreadable file, or an
// empty path, leaves the button as it is (its caption alone) and answers false.
bool LoadButtonPicture(QAbstractButton* button, const QString& path);
