/*
 * Parses skin text files, puts their style sheets on Qt widgets and finds the one skin the program
 * shares. CargarSkin reads a file through ReadSkinFile, which hands the decoded text to ParseSkin,
 * and stores the result; AplicarSkin then puts it on a window through applySheet. applySheet keeps
 * its bookkeeping on the widget itself, in dynamic properties that KeepSkinOnFrame reads later to
 * give a frame the same skin. MainSkin searches under a registered owner, so ApplyMainSkin does
 * nothing until SetMainSkinOwner has run.
 */
#include "platform/skin/Skn.h"

#include "platform/vb/ErrObject.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringDecoder>
#include <QWidget>

namespace skin {

namespace {

const QString kSource = QStringLiteral("Skn.CargarSkin");
// Names of dynamic properties set on each skinned widget. The record dies with its widget, so
// there is no table of windows to clean up.
constexpr char kBaseSheet[] = "skin_baseStyleSheet";
constexpr char kAppliedSheet[] = "skin_appliedStyleSheet";
constexpr char kSkinSheet[] = "skin_skinStyleSheet";  // the skin's part of the applied sheet

// The skin's sheet over the widget's own: the widget's rules last, so they win; a later
// skin replaces the earlier one instead of piling up.
void applySheet(QWidget* widget, const QString& skinSheet)
{
    // The widget's own sheet is what it had before any skin, or what code set since.
    const QString current = widget->styleSheet();
    QString base = widget->property(kBaseSheet).toString();
    // A sheet that differs from the one applied last was set by other code since, so it becomes
    // the new base. If it is unchanged, the stored base stays; taking the current sheet then would
    // fold the old skin into the base.
    if (!widget->property(kAppliedSheet).isValid() || current != widget->property(kAppliedSheet).toString())
        base = current;
    QString sheet = skinSheet;
    if (!base.isEmpty())
        sheet += QStringLiteral("\n") + base;
    widget->setProperty(kBaseSheet, base);
    widget->setProperty(kAppliedSheet, sheet);
    widget->setProperty(kSkinSheet, skinSheet);
    // Qt repolishes the children on a change of sheet only when the widget itself is
    // polished; a hidden window in its load would keep its children on the old rules.
    widget->ensurePolished();
    widget->setStyleSheet(sheet);
}

// Braces must balance outside comments and quoted strings, or Qt would drop the sheet.
bool bracesBalance(const QString& css, QString* error)
{
    int depth = 0;
    int line = 1;
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css.at(i);
        if (c == u'\n')
            ++line;
        if (c == u'/' && i + 1 < css.size() && css.at(i + 1) == u'*') {
            const qsizetype end = css.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) {
                *error = QStringLiteral("comentario sin cerrar (línea %1)").arg(line);
                return false;
            }
            line += css.mid(i, end - i).count(u'\n');
            i = end + 1;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            const qsizetype end = css.indexOf(c, i + 1);
            if (end < 0) {
                *error = QStringLiteral("texto entre comillas sin cerrar (línea %1)").arg(line);
                return false;
            }
            line += css.mid(i, end - i).count(u'\n');
            i = end;
            continue;
        }
        if (c == u'{')
            ++depth;
        // The depth drops only when the character is a closing brace, thanks to the short circuit.
        // Failing below zero at once catches "} {", whose total would come out even.
        if (c == u'}' && --depth < 0) {
            *error = QStringLiteral("llave de cierre sin abrir (línea %1)").arg(line);
            return false;
        }
    }
    if (depth != 0) {
        *error = QStringLiteral("faltan llaves de cierre en la hoja de estilos");
        return false;
    }
    return true;
}

}  // namespace

bool ParseSkin(const QString& text, SkinFile* out, QString* error)
{
    QString dummy;
    if (!error)
        error = &dummy;
    QString t = text;
    // A byte order mark left in place would stick to the first header word and make its comparison
    // fail.
    if (t.startsWith(QChar(0xFEFF)))
        t.remove(0, 1);
    if (t.contains(QChar(0))) {
        *error = QStringLiteral("no es un archivo de texto");
        return false;
    }
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    const qsizetype eol1 = t.indexOf(u'\n');
    const QString header = (eol1 < 0 ? t : t.left(eol1)).trimmed();
    const QStringList words = header.split(u' ', Qt::SkipEmptyParts);
    // Exactly two words are accepted, as in "SegSkin 1"; a further word on the line fails like a
    // missing header.
    if (words.size() != 2 || words[0] != QLatin1String(FormatName)) {
        *error = QStringLiteral("falta la cabecera \"%1 <versión>\"").arg(QLatin1String(FormatName));
        return false;
    }
    bool ok = false;
    const int version = words[1].toInt(&ok);
    if (!ok || version < 1) {
        *error = QStringLiteral("versión de formato inválida \"%1\"").arg(words[1]);
        return false;
    }
    if (version > FormatVersion) {
        *error = QStringLiteral("versión de formato %1 no soportada (se lee hasta la %2)")
                     .arg(version)
                     .arg(FormatVersion);
        return false;
    }
    if (eol1 < 0) {
        *error = QStringLiteral("falta la línea \"Nombre:\"");
        return false;
    }
    const qsizetype eol2 = t.indexOf(u'\n', eol1 + 1);
    const QString nameLine = (eol2 < 0 ? t.mid(eol1 + 1) : t.mid(eol1 + 1, eol2 - eol1 - 1)).trimmed();
    if (!nameLine.startsWith(QLatin1String("Nombre:"))) {
        *error = QStringLiteral("falta la línea \"Nombre:\"");
        return false;
    }
    // 7 is the length of "Nombre:".
    const QString nombre = nameLine.mid(7).trimmed();
    if (nombre.isEmpty()) {
        *error = QStringLiteral("el skin no tiene nombre");
        return false;
    }
    // A file that ends after its name line is valid and has an empty sheet.
    const QString css = eol2 < 0 ? QString() : t.mid(eol2 + 1);
    if (!bracesBalance(css, error))
        return false;

    // Written only after all checks have passed, so a failed parse leaves the caller's SkinFile as
    // it was. A null out just validates.
    if (out) {
        out->nombre = nombre;
        out->styleSheet = css.trimmed();
        out->version = version;
    }
    return true;
}

SkinFile ReadSkinFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        vb::Raise(53, kSource, QStringLiteral("No se indicó el archivo de skin"));
    const QFileInfo info(path);
    if (!info.exists())
        vb::Raise(53, kSource, QStringLiteral("No se encuentra el archivo de skin \"%1\"").arg(path));
    if (!info.isFile())
        vb::Raise(75, kSource, QStringLiteral("\"%1\" no es un archivo de skin").arg(path));
    if (info.size() > MaxFileSize)
        vb::Raise(321, kSource,
                  QStringLiteral("El archivo \"%1\" es demasiado grande para ser un skin").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        vb::Raise(
            75, kSource,
            QStringLiteral("No se puede leer el archivo de skin \"%1\": %2").arg(path, file.errorString()));
    // The bound holds even if the file has grown since its size was checked.
    const QByteArray bytes = file.read(MaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        vb::Raise(
            75, kSource,
            QStringLiteral("No se puede leer el archivo de skin \"%1\": %2").arg(path, file.errorString()));
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    SkinFile skin;
    QString why;
    // Tested before parsing, so a bad encoding is reported as such and not as some header fault it
    // caused. ParseSkin is skipped once a reason is set.
    if (decoder.hasError())
        why = QStringLiteral("no está en UTF-8");
    if (why.isEmpty() && !ParseSkin(text, &skin, &why) && why.isEmpty())
        why = QStringLiteral("formato desconocido");
    if (!why.isEmpty())
        vb::Raise(321, kSource, QStringLiteral("El archivo \"%1\" no es un skin válido: %2").arg(path, why));
    return skin;
}

Skn::Skn(QObject* parent) : QObject(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("Skn"));
}

void Skn::CargarSkin(const QString& path)
{
    SkinFile skin = ReadSkinFile(path);  // raises before anything changes
    skin_ = std::move(skin);
    // Made absolute so that the stored path still names the same file after a change of working
    // directory.
    path_ = QFileInfo(path).absoluteFilePath();
    loaded_ = true;
    // Emitted last, so a slot that reads the Skn or calls AplicarSkin gets the new skin. Loading
    // restyles no window by itself.
    emit skinLoaded(skin_.nombre);
}

void Skn::AplicarSkin(QWidget* window) const
{
    // The test is on loaded_, not on the sheet's text: a loaded skin with an empty sheet still
    // goes through and takes an earlier skin off the window.
    if (!window || !loaded_)
        return;
    applySheet(window, skin_.styleSheet);
}

void KeepSkinOnFrame(QWidget* window, QWidget* frame)
{
    // Validity, not emptiness, tells a window that never took a skin from one that took an empty
    // one.
    if (!window || !frame || !window->property(kSkinSheet).isValid())
        return;
    const QString skinSheet = window->property(kSkinSheet).toString();
    // Shown again (restored, say), the frame has it already.
    if (frame->property(kSkinSheet).toString() == skinSheet &&
        frame->styleSheet() == frame->property(kAppliedSheet).toString())
        return;
    applySheet(frame, skinSheet);
}

namespace {
QPointer<QObject>& mainSkinOwner()
{
    // QPointer resets itself when the owner is destroyed, so MainSkin returns null afterwards
    // instead of following a dangling pointer.
    static QPointer<QObject> owner;
    return owner;
}
}  // namespace

void SetMainSkinOwner(QObject* mainWindow)
{
    mainSkinOwner() = mainWindow;
}

Skn* MainSkin()
{
    QObject* owner = mainSkinOwner().data();
    // Looked up on each call, at any depth below the owner, so an Skn created or deleted later is
    // taken into account.
    return owner ? owner->findChild<Skn*>() : nullptr;
}

void ApplyMainSkin(QWidget* window)
{
    if (Skn* s = MainSkin())
        s->AplicarSkin(window);
}

SkinLabel::SkinLabel(QWidget* parent) : QLabel(parent)
{
    // Set during construction, before the label is first polished: Qt does not re-evaluate
    // property selectors by itself when a property changes later.
    setProperty("skinned", true);
}

SkinLabel::SkinLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setProperty("skinned", true);
}

}  // namespace skin
