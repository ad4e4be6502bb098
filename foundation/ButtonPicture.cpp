/*
 * Maps the path, loads the file and touches the button only after every check has passed.
 */
#include "foundation/ButtonPicture.h"

#include "platform/os/Paths.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QIcon>
#include <QPixmap>

bool LoadButtonPicture(QAbstractButton* button, const QString& path)
{
    if (!button || path.isEmpty())
        return false;
    const QString file = os::MapWindowsPath(path);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    const QPixmap picture(file);
    if (picture.isNull())
        return false;
    button->setIcon(QIcon(picture));
    // Otherwise the style's default icon size would shrink a larger picture.
    button->setIconSize(picture.size());
    return true;
}
