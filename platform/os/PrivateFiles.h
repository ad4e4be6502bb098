#pragma once

// Folders and files that only their user may read: settings with a password, the data folder.

#include <QString>

namespace os::detail {

// Creates the missing folders of `path`, each 0700; folders that exist keep their mode.
// false when the path cannot be made a folder.
bool MakePrivateDir(const QString& path);

// Creates an empty file 0600 when it is missing; false when it neither exists nor can be made.
bool CreatePrivateFile(const QString& path);

// Honours a missing owner's write bit also for root, as the read-only attribute is honoured
// on Windows.
bool IsWritableByOwner(const QString& path);

}  // namespace os::detail
