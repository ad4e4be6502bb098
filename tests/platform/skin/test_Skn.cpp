/*
 * These tests load skin files, which hold a version line, a name line and a Qt style sheet, and
 * apply them to widgets. They check which files are accepted, the error number and text for each
 * refusal, and that a refusal leaves the loaded skin as it was. Further tests follow the sheet
 * from the Skn object to a window, from the window to its frame, and from the main window to a
 * dialog. Each test writes its skins to a temporary folder and starts with no main window
 * registered.
 */
#include "platform/skin/Skn.h"

#include "platform/forms/Forms.h"
#include "tests/support/QtTestApp.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// A Qt message handler is a plain function with no room for user data, so the list it fills is
// reached through this pointer. While it is null, messages are dropped.
QStringList* g_warnings = nullptr;
void collectWarnings(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (g_warnings && type >= QtWarningMsg)
        g_warnings->append(msg);
}

// The [skinned="true"] selector matches only labels with that property set, which is how the tests
// see that SkinLabel gets its color from the skin.
const QByteArray kGood = "SegSkin 1\nNombre: Prueba\nQLabel[skinned=\"true\"] { color: #123456; }\n";

class Skin : public ::testing::Test {
protected:
    static void SetUpTestSuite() { testsupport::EnsureQtApp(); }
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The registered main window is global and outlasts a test, so one left by an earlier test
        // must be cleared.
        forms::RegisterMainWindow(nullptr);
    }
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT is used because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Turns the outcome of a load into a number: 0 when it succeeds, else the number of the error
    // raised. The description is filled in only on an error, and any other type of exception
    // passes through and fails the test.
    static long numberOf(skin::Skn& s, const QString& path, QString* description = nullptr)
    {
        try {
            s.CargarSkin(path);
        } catch (const vb::ErrObject& e) {
            EXPECT_EQ(e.Source, "Skn.CargarSkin");
            if (description)
                *description = e.Description;
            return e.Number;
        }
        return 0;
    }
    QTemporaryDir dir;
};

TEST_F(Skin, LoadsAGoodFileWithBomAndCrLf)
{
    skin::Skn s;
    EXPECT_FALSE(s.Loaded());
    s.CargarSkin(write("bueno.skn", kGood));
    EXPECT_TRUE(s.Loaded());
    EXPECT_EQ(s.Nombre(), "Prueba");
    EXPECT_EQ(s.StyleSheet(), "QLabel[skinned=\"true\"] { color: #123456; }");

    // Three things must be stripped here: the UTF-8 byte order mark before the header, the
    // carriage returns, and the spaces around the name.
    QByteArray crlf = "\xEF\xBB\xBFSegSkin 1\r\nNombre:  Con BOM \r\nQWidget { color: red; }\r\n";
    s.CargarSkin(write("crlf.skn", crlf));
    EXPECT_EQ(s.Nombre(), "Con BOM");
    EXPECT_EQ(s.StyleSheet(), "QWidget { color: red; }");
}

TEST_F(Skin, TheShippedSkinsAreValid)
{
    const QDir skins(QStringLiteral(SEG_SOURCE_DIR "/skins"));
    const QStringList files = skins.entryList({"*.skn"}, QDir::Files);
    EXPECT_TRUE(files.contains("Clasico.skn"));
    EXPECT_TRUE(files.contains("Oscuro.skn"));
    for (const QString& f : files) {
        skin::Skn s;
        EXPECT_NO_THROW(s.CargarSkin(skins.filePath(f))) << f.toStdString();
        EXPECT_FALSE(s.Nombre().isEmpty());
        // A floor on the size catches a skin that has a header but hardly any rules.
        EXPECT_GT(s.StyleSheet().size(), 100);

        // Qt must take the whole sheet: a rule it cannot parse is only a warning.
        QStringList warnings;
        // The pointer is set before the handler is installed and cleared after it is removed,
        // because the list lives for just one turn of the loop.
        g_warnings = &warnings;
        QtMessageHandler old = qInstallMessageHandler(collectWarnings);
        {
            QMainWindow window;
            auto* central = new QWidget;
            // A label and a line edit are included so that the sheet is applied to more than a
            // bare window.
            new skin::SkinLabel("Orden", central);
            new QLineEdit(central);
            window.setCentralWidget(central);
            s.AplicarSkin(&window);
            window.show();
            // Handling the pending events lets the window be styled and painted while messages are
            // still being collected.
            QApplication::processEvents();
        }
        qInstallMessageHandler(old);
        g_warnings = nullptr;
        for (const QString& w : warnings)
            EXPECT_FALSE(w.contains("style", Qt::CaseInsensitive))
                << f.toStdString() << ": " << w.toStdString();
    }
}

// Every refusal raises with a Spanish description and keeps the skin in force.
TEST_F(Skin, RefusesMissingUnreadableAndForeignFilesKeepingTheCurrentSkin)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        long number;
        // A fragment the description must contain. Nearly all cases share the number 321, so this
        // text is what tells the reasons apart.
        const char* says;
    };
    // The binary case gives its length, 22, because the text holds a zero byte: 10 + 10 for the
    // two lines and 2 more. In the Latin-1 case, E1 would open a three-byte UTF-8 sequence, but a
    // plain "s" follows. The oversized one exceeds the limit by its 20 bytes of header.
    const QList<Case> cases = {
        {"sin_cabecera.skn", "Nombre: X\nQWidget {}\n", 321, "cabecera"},
        {"otro.skn", "ActiveSkin 4\nNombre: X\n", 321, "cabecera"},
        {"version.skn", "SegSkin 2\nNombre: X\n", 321, "versión"},
        {"version_mala.skn", "SegSkin uno\nNombre: X\n", 321, "versión"},
        {"sin_nombre.skn", "SegSkin 1\nQWidget {}\n", 321, "Nombre"},
        {"nombre_vacio.skn", "SegSkin 1\nNombre:   \n", 321, "nombre"},
        {"llaves.skn", "SegSkin 1\nNombre: X\nQWidget { color: red;\n", 321, "llaves"},
        {"cierre.skn", "SegSkin 1\nNombre: X\n}\n", 321, "llave"},
        {"binario.skn", QByteArray("SegSkin 1\nNombre: X\n\0\x01", 22), 321, "texto"},
        {"latin1.skn", "SegSkin 1\nNombre: Cl\xE1sico\n", 321, "UTF-8"},
        {"vacio.skn", "", 321, "cabecera"},
        {"grande.skn", "SegSkin 1\nNombre: X\n" + QByteArray(skin::MaxFileSize, ' '), 321, "grande"},
    };
    skin::Skn s;
    s.CargarSkin(write("bueno.skn", kGood));
    for (const Case& c : cases) {
        QString why;
        EXPECT_EQ(numberOf(s, write(c.name, c.bytes), &why), c.number) << c.name;
        EXPECT_TRUE(why.contains(QString::fromUtf8(c.says))) << c.name << ": " << why.toStdString();
        // Checked after each case, so a refusal that had already changed the name would be traced
        // to its file.
        EXPECT_EQ(s.Nombre(), "Prueba") << c.name;
    }
    QString why;
    EXPECT_EQ(numberOf(s, dir.filePath("no_existe.skn"), &why), 53);
    EXPECT_TRUE(why.startsWith("No se encuentra el archivo de skin"));
    // An empty path counts as a file not found (53), while a folder exists but cannot be read as a
    // file (75).
    EXPECT_EQ(numberOf(s, ""), 53);
    EXPECT_EQ(numberOf(s, dir.path()), 75);  // a folder
    // Root can read files whatever their permissions, so the locked file would load and the check
    // would fail.
    if (geteuid() != 0) {
        const QString locked = write("cerrado.skn", kGood);
        QFile::setPermissions(locked, QFileDevice::WriteOwner);
        EXPECT_EQ(numberOf(s, locked), 75);
    }
    EXPECT_TRUE(s.Loaded());
    EXPECT_EQ(s.StyleSheet(), "QLabel[skinned=\"true\"] { color: #123456; }");
}

TEST_F(Skin, AplicarSkinSetsTheSheetOnTheWindowAndReachesItsChildren)
{
    QWidget window;
    auto* label = new skin::SkinLabel("Orden", &window);
    skin::Skn s;
    s.AplicarSkin(&window);  // no skin loaded: nothing happens
    EXPECT_EQ(window.styleSheet(), "");

    window.setStyleSheet("QLineEdit { color: green; }");  // the window's own sheet
    s.CargarSkin(write("uno.skn", kGood));
    s.AplicarSkin(&window);
    // The skin comes first and the window's own rules last, so at equal specificity the window's
    // rules win.
    EXPECT_TRUE(window.styleSheet().startsWith(s.StyleSheet()));
    EXPECT_TRUE(window.styleSheet().endsWith("QLineEdit { color: green; }"));
    // The window is never shown, and Qt puts off styling a hidden widget; without this the palette
    // would still be the default one.
    label->ensurePolished();
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor("#123456"));

    // A new skin replaces the old one; the window's own sheet stays beneath it.
    s.CargarSkin(write("dos.skn", "SegSkin 1\nNombre: Dos\nQLabel { color: #654321; }\n"));
    s.AplicarSkin(&window);
    EXPECT_FALSE(window.styleSheet().contains("#123456"));
    // A single copy shows that the second skin was joined to the window's original sheet, not to
    // the sheet already joined with the first skin.
    EXPECT_EQ(window.styleSheet().count("color: green"), 1);
    EXPECT_TRUE(window.styleSheet().startsWith("QLabel { color: #654321; }"));
    // The hidden window's children follow the change (Qt would keep the old rules).
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor("#654321"));
    // A null window must be accepted without effect.
    s.AplicarSkin(nullptr);
}

// The frame a window stands in takes the skin the window took, its own sheet kept beneath;
// a later skin leaves both as they were. A window that took no skin leaves its frame alone.
TEST_F(Skin, TheFrameKeepsTheSkinItsWindowTook)
{
    QWidget marco;
    marco.setStyleSheet("QWidget { border: 1px; }");  // the frame's own
    auto* ventana = new QWidget(&marco);
    // The window has taken no skin yet, so the frame keeps just its own rule.
    skin::KeepSkinOnFrame(ventana, &marco);
    EXPECT_EQ(marco.styleSheet(), "QWidget { border: 1px; }");

    skin::Skn s;
    s.CargarSkin(write("uno.skn", kGood));
    s.AplicarSkin(ventana);
    skin::KeepSkinOnFrame(ventana, &marco);
    EXPECT_EQ(marco.styleSheet(), s.StyleSheet() + "\nQWidget { border: 1px; }");
    const QString tomado = marco.styleSheet();
    // The Skn object now holds the second skin, but the window still wears the first. The frame
    // must follow the window, and a repeated call must not add the skin twice.
    s.CargarSkin(write("dos.skn", "SegSkin 1\nNombre: Dos\nQLabel { color: #654321; }\n"));
    skin::KeepSkinOnFrame(ventana, &marco);  // shown again: the window's skin is still the first
    EXPECT_EQ(marco.styleSheet(), tomado);
    // Loaded anew under the second, the window hands that one on.
    s.AplicarSkin(ventana);
    skin::KeepSkinOnFrame(ventana, &marco);
    EXPECT_EQ(marco.styleSheet(), "QLabel { color: #654321; }\nQWidget { border: 1px; }");
    // Either argument may be null, and the call must then do nothing harmful.
    skin::KeepSkinOnFrame(nullptr, &marco);
    skin::KeepSkinOnFrame(ventana, nullptr);
}

TEST_F(Skin, TheMainWindowsSkinIsReachedOnlyWhenItExists)
{
    QWidget dialog;
    EXPECT_EQ(skin::MainSkin(), nullptr);
    skin::ApplyMainSkin(&dialog);  // before the main window: no skin, no main window made
    EXPECT_EQ(dialog.styleSheet(), "");
    EXPECT_EQ(forms::MainWindow(), nullptr);

    QMainWindow main;
    // The skin is created as a child of the main window, and MainSkin finds it once that window is
    // registered.
    auto* skn = new skin::Skn(&main);
    forms::RegisterMainWindow(&main);
    EXPECT_EQ(skin::MainSkin(), skn);
    // The test never sets this name; the object has it from its construction.
    EXPECT_EQ(skn->objectName(), "Skn");
    skn->CargarSkin(write("bueno.skn", kGood));
    skin::ApplyMainSkin(&dialog);
    EXPECT_EQ(dialog.styleSheet(), skn->StyleSheet());
    // main is destroyed when the test ends, so it is unregistered first; the global pointer would
    // otherwise refer to a dead window.
    forms::RegisterMainWindow(nullptr);
}

}  // namespace
