#pragma once

// The per-user application settings store: one INI file per application name, every value a
// text. The application name "HKLM\SOFTWARE\Brantolesca\SEGURIDAD" becomes
// <user config>/Brantolesca/SEGURIDAD.ini; a leading registry root ("HKLM\SOFTWARE",
// "HKCU\Software", ...) is dropped and the rest are folders. The file holds a password, so it
// is created readable and writable by its user only (0600, folders 0700).
//
// Values read exactly as typed and a write changes only its own line (the rule is in
// IniText.h). Writes replace the file atomically, one writer at a time.

#include <QString>

namespace os {

class SettingsStore {
public:
    // A missing key, file or section reads "" with *ok true. *ok is false when the name is not
    // usable (empty, "." or ".." components, a section or key with "/" or "\") or the file
    // exists but cannot be read (ReadProblem says why).
    static QString Read(const QString& application, const QString& section, const QString& key,
                        bool* ok = nullptr);
    // false when the write failed: unusable name or value, read-only file or folder, a file
    // that cannot be read or understood (left as it is), full disk. *reason says why, in Spanish.
    // A file without its owner's write permission counts as read-only, also for root.
    static bool Write(const QString& application, const QString& section, const QString& key,
                      const QString& value, QString* reason = nullptr);
    // The system-wide scope that a user cannot edit (/etc/xdg/Brantolesca/SEGURIDAD.ini):
    // settings that grant rights are read only from here. Its place is fixed, never taken
    // from the environment (XDG_CONFIG_DIRS is the user's to set). Missing reads "".
    static QString ReadSystemWide(const QString& application, const QString& section, const QString& key,
                                  bool* ok = nullptr);
    // Why the file of that scope cannot be read, in Spanish; "" when it reads or is missing.
    static QString ReadProblem(const QString& application, bool systemWide = false);

    // What CloseToOthers found.
    enum class Exposure { Private, Closed, NotOwner, CannotClose };
    // A user's file that its group or others may read is set to 0600 when this user owns it.
    // Missing files count as private.
    static Exposure CloseToOthers(const QString& application);

    // "" when the application name is not usable.
    static QString UserFilePath(const QString& application);
    static QString SystemFilePath(const QString& application);
    // Tests point both scopes at temporary folders; empty texts restore the real places.
    static void SetRootsForTests(const QString& userConfigDir, const QString& systemConfigDir);
};

}  // namespace os
