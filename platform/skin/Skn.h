#pragma once

// The skin component of the main window: loads a skin file (*.skn, see README.md) and
// applies it to a window and its children as a Qt style sheet.

#include <QLabel>
#include <QObject>
#include <QString>

class QWidget;

namespace skin {

// Header line of a skin file: the format name and the highest version we read.
inline constexpr char FormatName[] = "SegSkin";
constexpr int FormatVersion = 1;
constexpr qint64 MaxFileSize = 1024 * 1024;

// A skin read from a file: its name and its style sheet.
struct SkinFile {
    QString nombre;
    QString styleSheet;
    int version = 0;
};
// Reads and checks a skin file; raises vb::ErrObject (53 missing, 75 unreadable,
// 321 foreign or malformed) with a Spanish description and source "Skn.CargarSkin".
SkinFile ReadSkinFile(const QString& path);
// Parses the text of a skin file; a description of the fault in *error when it is foreign.
bool ParseSkin(const QString& text, SkinFile* out, QString* error);

class Skn : public QObject {
    Q_OBJECT
public:
    explicit Skn(QObject* parent = nullptr);

    // Loads the skin file; on any failure raises vb::ErrObject and keeps the current skin.
    void CargarSkin(const QString& path);
    // Applies the loaded skin to the window and its children; nothing without a skin.
    // The window's own style sheet is kept beneath the skin's and survives a change of skin.
    void AplicarSkin(QWidget* window) const;

    bool Loaded() const { return loaded_; }
    QString Nombre() const { return skin_.nombre; }
    QString StyleSheet() const { return skin_.styleSheet; }
    QString Path() const { return path_; }

signals:
    void skinLoaded(const QString& nombre);

private:
    bool loaded_ = false;
    SkinFile skin_;
    QString path_;
};

// The window whose Skn child is the program's skin: the main window, which the form layer
// registers here (forms::RegisterMainWindow); null when it goes.
void SetMainSkinOwner(QObject* mainWindow);
// The Skn of the main window, or null; never creates the main window.
Skn* MainSkin();
// AplicarSkin through the main window's Skn, when there is one.
void ApplyMainSkin(QWidget* window);
// The frame a window stands in (its sub-window of the main window's area, which the main
// window's sheet would reach) takes the skin the window took at its load, so that a skin
// changed later leaves the window and its frame one skin whole. Nothing for a window that
// took no skin.
void KeepSkinOnFrame(QWidget* window, QWidget* frame);

// The skinned label control: a QLabel that skins address as QLabel[skinned="true"].
class SkinLabel : public QLabel {
    Q_OBJECT
public:
    explicit SkinLabel(QWidget* parent = nullptr);
    explicit SkinLabel(const QString& text, QWidget* parent = nullptr);
};

}  // namespace skin
