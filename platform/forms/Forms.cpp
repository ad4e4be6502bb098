/*
 * Dresses Qt widgets in a classic form runtime: geometry in twips, Tag and DataField properties,
 * control arrays, modal boxes with numbered answers, and an ordered list of a form's controls.
 * Per-control data is kept in dynamic properties on the control itself, while program-wide state
 * (seams, title, main window, test form) sits in function-local statics. A box function asks its
 * own seam first; without one it builds a Qt dialog on dialogParent() and runs it through
 * ShowModal, which has a seam of its own. RegisterMainWindow has to run before MainWindow or
 * MainMdiArea can find anything.
 */
#include "platform/forms/Forms.h"

#include "platform/skin/Skn.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBox>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace forms {

// ---- twips ---------------------------------------------------------------------------

int TwipsToPixels(double twips) {
    // Halves round away from zero: a quotient of 1.5 gives 2 and -1.5 gives -2. A size set in
    // twips therefore reads back snapped to a whole pixel.
    return int(std::lround(twips / TwipsPerPixel));
}

int PixelsToTwips(int pixels) {
    return pixels * TwipsPerPixel;
}

// A form shown in an MDI area is moved and sized through its QMdiSubWindow, so the geometry
// functions must act on that. The widget() test keeps other children of the subwindow from being
// taken for the form.
QWidget* FrameWidget(QWidget* w) {
    if (!w) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget()))
        if (sub->widget() == w) return sub;
    return w;
}

const QWidget* FrameWidget(const QWidget* w) {
    return FrameWidget(const_cast<QWidget*>(w));
}

namespace {
// Callers dereference FrameWidget's result straight after this check; that result is null just
// when w is null.
void requireWidget(const QWidget* w) {
    if (!w) vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
}
}  // namespace

int Left(const QWidget* w) {
    requireWidget(w);
    return PixelsToTwips(FrameWidget(w)->pos().x());
}
int Top(const QWidget* w) {
    requireWidget(w);
    return PixelsToTwips(FrameWidget(w)->pos().y());
}
int Width(const QWidget* w) {
    requireWidget(w);
    return PixelsToTwips(FrameWidget(w)->width());
}
int Height(const QWidget* w) {
    requireWidget(w);
    return PixelsToTwips(FrameWidget(w)->height());
}
void SetLeft(QWidget* w, int twips) {
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    // The other coordinate is passed back in pixels, so setting one edge never rounds the other
    // again.
    f->move(TwipsToPixels(twips), f->pos().y());
}
void SetTop(QWidget* w, int twips) {
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    f->move(f->pos().x(), TwipsToPixels(twips));
}
void SetWidth(QWidget* w, int twips) {
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    // A negative width becomes 0 here instead of reaching resize(); the height stays as it is.
    f->resize(std::max(0, TwipsToPixels(twips)), f->height());
}
void SetHeight(QWidget* w, int twips) {
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    f->resize(f->width(), std::max(0, TwipsToPixels(twips)));
}
void Move(QWidget* w, int left, int top) {
    requireWidget(w);
    FrameWidget(w)->move(TwipsToPixels(left), TwipsToPixels(top));
}
void Move(QWidget* w, int left, int top, int width, int height) {
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    f->move(TwipsToPixels(left), TwipsToPixels(top));
    f->resize(std::max(0, TwipsToPixels(width)), std::max(0, TwipsToPixels(height)));
}

namespace {
QSize screenPixels() {
    // This is the full geometry of the primary screen, including the parts taken by task bars. The
    // fixed size stands in when no screen is reported.
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->geometry().size();
    return QSize(1024, 768);
}
}  // namespace

int ScreenWidthTwips() { return PixelsToTwips(screenPixels().width()); }
int ScreenHeightTwips() { return PixelsToTwips(screenPixels().height()); }

// ---- properties of bound controls -----------------------------------------------------

namespace {
constexpr char kTag[] = "Tag";
constexpr char kDataField[] = "DataField";
constexpr char kDataChanged[] = "DataChanged";
constexpr char kTracked[] = "forms_dataChangedTracked";
constexpr char kBackColor[] = "forms_backColor";
// Does double duty: on a control it holds the position in the creation order, on a form its mere
// presence tells Controls() to sort by it.
constexpr char kOrder[] = "forms_creationOrder";

// A null object and a property that was never set both read as an empty string.
QString stringProperty(const QObject* o, const char* name) {
    return o ? o->property(name).toString() : QString();
}
}  // namespace

QString Tag(const QObject* o) { return stringProperty(o, kTag); }
void SetTag(QObject* o, const QString& tag) {
    if (o) o->setProperty(kTag, tag);
}
QString DataField(const QObject* o) { return stringProperty(o, kDataField); }
void SetDataField(QObject* o, const QString& field) {
    if (o) o->setProperty(kDataField, field);
}
bool DataChanged(const QObject* o) { return o && o->property(kDataChanged).toBool(); }
void SetDataChanged(QObject* o, bool changed) {
    if (o) o->setProperty(kDataChanged, changed);
}

// Listens to signals that Qt emits for user input and not for setText, setCurrentIndex or
// setChecked, so filling a control from code leaves DataChanged alone. The kTracked mark makes a
// second call harmless, as it would otherwise connect everything twice.
void TrackDataChanged(QWidget* control) {
    if (!control || control->property(kTracked).toBool()) return;
    control->setProperty(kTracked, true);
    auto raise = [control] { SetDataChanged(control, true); };
    if (auto* e = qobject_cast<QLineEdit*>(control)) {
        QObject::connect(e, &QLineEdit::textEdited, control, raise);
    } else if (auto* c = qobject_cast<QComboBox*>(control)) {
        QObject::connect(c, &QComboBox::activated, control, raise);
        // The inner line edit exists just while the combo is editable, so make it editable before
        // tracking it.
        if (c->lineEdit()) QObject::connect(c->lineEdit(), &QLineEdit::textEdited, control, raise);
    } else if (auto* b = qobject_cast<QAbstractButton*>(control)) {
        QObject::connect(b, &QAbstractButton::clicked, control, raise);
    } else if (qobject_cast<QTextEdit*>(control) || qobject_cast<QPlainTextEdit*>(control)) {
        // Edits by code go through setPlainText/setText, which the caller follows with
        // SetDataChanged(false); the user's keys and pastes reach the document as well.
        QObject* doc = nullptr;
        if (auto* t = qobject_cast<QTextEdit*>(control)) doc = t->document();
        else doc = static_cast<QPlainTextEdit*>(control)->document();
        QObject::connect(static_cast<QTextDocument*>(doc), &QTextDocument::contentsChange,
                         control, [control](int, int removed, int added) {
                             // The document reports edits by code as well, so the focus decides: a
                             // change made while the control lacks it does not count as the
                             // user's.
                             if ((removed || added) && control->hasFocus())
                                 SetDataChanged(control, true);
                         });
    }
}

// Takes either a plain colour with red in the lowest byte (0x0000FF is pure red) or, with the top
// bit set, a system colour number in the low byte: 0x8000000F gives 15, the Button role.
QColor VbColor(long colour) {
    // The constant may arrive as a negative long, such as -2147483633 for 0x8000000F, and long can
    // be 64 bits wide; the mask brings both forms to the same 32 bits.
    const unsigned long v = static_cast<unsigned long>(colour) & 0xFFFFFFFFul;
    if (v & 0x80000000ul) {
        const QPalette pal = QApplication::palette();
        switch (v & 0xFFul) {
        case 5: return pal.color(QPalette::Base);          // window background
        case 8: return pal.color(QPalette::Text);          // window text
        case 12: return pal.color(QPalette::Dark);         // application workspace
        case 13: return pal.color(QPalette::Highlight);
        case 14: return pal.color(QPalette::HighlightedText);
        case 15: return pal.color(QPalette::Button);       // button face
        case 18: return pal.color(QPalette::ButtonText);
        case 23: return pal.color(QPalette::ToolTipText);
        case 24: return pal.color(QPalette::ToolTipBase);  // tool-tip background
        // A system colour number without a case of its own falls back to the window colour.
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

// Paints through a style sheet and picks black or white text by the lightness of the background.
// 0xC0C0C0 has a lightness of about 0.75 and gets black text; 0x800000, a dark blue, has about
// 0.25 and gets white. A system colour is resolved now, so a later palette change needs another
// call.
void SetBackColor(QWidget* w, long colour) {
    requireWidget(w);
    const QColor back = VbColor(colour);
    const QColor text = back.lightnessF() > 0.55 ? QColor(Qt::black) : QColor(Qt::white);
    // The number is kept as passed, so BackColor() returns a system colour as such and not its
    // resolved RGB value.
    w->setProperty(kBackColor, qlonglong(colour));
    w->ensurePolished();  // else a later change of sheet may not reach a hidden control
    // A selector on the object keeps the rule off the control's own children.
    const QString name = w->objectName();
    const QString rule = QStringLiteral("background-color: %1; color: %2;")
                             .arg(back.name(), text.name());
    // Without an object name the bare rule also reaches the children. With one, the selector is
    // fixed here, so renaming the control afterwards detaches it from its colour.
    if (name.isEmpty())
        w->setStyleSheet(rule);
    else
        w->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(name, rule));
}

// Answers -1 for a null widget and for one that SetBackColor never touched; it does not look at
// the palette.
long BackColor(const QWidget* w) {
    if (!w) return -1;
    const QVariant v = w->property(kBackColor);
    return v.isValid() ? long(v.toLongLong()) : -1;
}

// ---- control arrays -------------------------------------------------------------------

namespace detail {

void RaiseMissingElement(int index) {
    vb::Raise(340, QString(),
              QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

// Maps index to control for names like base_0 or base_12, searching the whole tree below the form,
// widgets or not. QMap yields the elements in ascending index order however they were created. The
// base name is escaped so that its characters are matched literally.
QMap<int, QObject*> FindElements(QWidget* form, const QString& baseName) {
    QMap<int, QObject*> out;
    if (!form || baseName.isEmpty()) return out;
    const QRegularExpression re(
        QStringLiteral("^%1_(\\d{1,5})$").arg(QRegularExpression::escape(baseName)));
    for (QObject* o : form->findChildren<QObject*>()) {
        const auto m = re.match(o->objectName());
        if (!m.hasMatch()) continue;
        const int index = m.captured(1).toInt();
        // Five digits still allow 99999, so base_40000 matches the pattern and is dropped here.
        if (index > 32767) continue;
        // Leading zeros do not count: base_1 and base_01 are both index 1, and the one
        // findChildren lists first wins.
        if (out.contains(index)) {
            qWarning("forms: two controls named %s; the first is kept",
                     qPrintable(o->objectName()));
            continue;
        }
        out.insert(index, o);
    }
    return out;
}

}  // namespace detail

// ---- seams ----------------------------------------------------------------------------

Seams& seams() {
    static Seams s;
    return s;
}

// Assigns over the one shared object, so references obtained from seams() stay valid and see the
// defaults.
void ResetSeams() { seams() = Seams{}; }

// Hands out the stored string itself for the program to assign; the boxes use it when they are
// called with an empty title.
QString& AppTitle() {
    static QString title;
    return title;
}

namespace {

QWidget* dialogParent() {
    QWidget* w = ActiveForm();
    // A form inside an MDI area is not a window of its own, so the box is given the top-level
    // window around it.
    w = w ? w->window() : MainWindow();
    // A box over a window not yet shown (the main window during its load) would open at
    // that window's unmapped corner instead of the middle of the screen.
    return w && w->isVisible() ? w : nullptr;
}

// Ties a Qt button to the caption shown, stored as UTF-8 because of the accented letter, and to
// the number MsgBox returns for it.
struct BoxButton {
    QMessageBox::StandardButton button;
    const char* caption;
    int answer;
};

// The order within a set matters: MsgBox picks the default button by its position in this list.
QList<BoxButton> buttonSet(int set) {
    const BoxButton ok{QMessageBox::Ok, "Aceptar", 1};
    const BoxButton cancel{QMessageBox::Cancel, "Cancelar", 2};
    const BoxButton abort{QMessageBox::Abort, "&Anular", 3};
    const BoxButton retry{QMessageBox::Retry, "&Reintentar", 4};
    const BoxButton ignore{QMessageBox::Ignore, "&Omitir", 5};
    const BoxButton yes{QMessageBox::Yes, "&Sí", 6};
    const BoxButton no{QMessageBox::No, "&No", 7};
    switch (set) {
    case MsgBoxStyle::OKCancel: return {ok, cancel};
    case MsgBoxStyle::AbortRetryIgnore: return {abort, retry, ignore};
    case MsgBoxStyle::YesNoCancel: return {yes, no, cancel};
    case MsgBoxStyle::YesNo: return {yes, no};
    case MsgBoxStyle::RetryCancel: return {retry, cancel};
    default: return {ok};
    }
}

// The answer for Esc or the close box. It has to belong to a button of the same set, since MsgBox
// finds its escape button by comparing answers.
int escapeAnswer(int set) {
    switch (set) {
    case MsgBoxStyle::OKCancel:
    case MsgBoxStyle::YesNoCancel:
    case MsgBoxStyle::RetryCancel: return MsgBoxResult::Cancel;
    case MsgBoxStyle::AbortRetryIgnore: return MsgBoxResult::Abort;
    case MsgBoxStyle::YesNo: return MsgBoxResult::No;
    default: return MsgBoxResult::OK;
    }
}

}  // namespace

// The argument packs three choices: the low three bits select the button set, 0x70 the icon and
// 0x300 the default button. YesNo with Question and DefaultButton2 shows Sí and No with No
// preselected, and Esc answers No.
int MsgBox(const QString& prompt, int buttons, const QString& title) {
    const QString caption = title.isEmpty() ? AppTitle() : title;
    if (seams().msgBox) return seams().msgBox(prompt, buttons, caption);

    int set = buttons & 0x7;
    // The mask admits numbers up to 7; those past the last known set become a lone OK.
    if (set > MsgBoxStyle::RetryCancel) set = MsgBoxStyle::OKOnly;
    QMessageBox box(dialogParent());
    box.setWindowTitle(caption);
    // The runtime breaks lines at a carriage return alone.
    QString shown = prompt;
    // The pair has to be replaced first: taken singly, the \r in "a\r\nb" would become a second
    // line break.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    // Keeps Qt from reading a prompt that contains tags as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
    switch (buttons & 0x70) {
    case MsgBoxStyle::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgBoxStyle::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBoxStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxStyle::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QMap<QAbstractButton*, int> answers;
    // The box may arrange its buttons by platform custom, so the set's own sequence is kept here
    // for choosing the default.
    QList<QPushButton*> order;
    QPushButton* escape = nullptr;
    const int escapeValue = escapeAnswer(set);
    for (const BoxButton& b : buttonSet(set)) {
        QPushButton* pb = box.addButton(b.button);
        pb->setText(QString::fromUtf8(b.caption));
        answers.insert(pb, b.answer);
        order.append(pb);
        if (b.answer == escapeValue) escape = pb;
    }
    // Named outright instead of left to Qt's own detection, so that Esc agrees with
    // escapeAnswer().
    box.setEscapeButton(escape);
    int def = 0;
    if ((buttons & 0x300) == MsgBoxStyle::DefaultButton2) def = 1;
    if ((buttons & 0x300) == MsgBoxStyle::DefaultButton3) def = 2;
    // A default beyond the set falls back to the first button: DefaultButton3 on a Yes/No box asks
    // for index 2 of two buttons and gets Sí.
    box.setDefaultButton(order.value(def, order.first()));

    ShowModal(&box);
    QAbstractButton* clicked = box.clickedButton();
    // When a showModal seam returns without a click, clickedButton() is null and the escape answer
    // is returned.
    return answers.value(clicked, escapeValue);
}

// Cancel gives an empty string, which isEmpty() cannot tell from OK pressed on an empty field.
QString InputBox(const QString& prompt, const QString& title, const QString& def) {
    const QString caption = title.isEmpty() ? AppTitle() : title;
    if (seams().inputBox) return seams().inputBox(prompt, caption, def);
    QInputDialog dlg(dialogParent());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(def);
    dlg.setOkButtonText(QStringLiteral("Aceptar"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    if (ShowModal(&dlg) != QDialog::Accepted) return QString();
    return dlg.textValue();
}

// The common door for the modal boxes here. The null check comes before the seam, so a seam is
// never handed a null dialog, and its result is returned as it is.
int ShowModal(QDialog* dialog) {
    if (!dialog) vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    if (seams().showModal) return seams().showModal(dialog);
    return dialog->exec();
}

// Control does not come back to the caller: a seam that returns leads to a ProgramEnded exception,
// and otherwise the process stops here.
void EndProgram(int code) {
    if (seams().endProgram) {
        seams().endProgram(code);
        throw ProgramEnded{code};  // a seam that returns still ends what it was asked to end
    }
    // _Exit runs no destructors or atexit handlers and need not flush stdio, so buffered output is
    // written out first. Whatever else must be saved has to be saved before the call.
    std::fflush(nullptr);
    std::_Exit(code);
}

namespace {
// "Desc|*.a;*.b|Desc2|*.c" or "*.skn" into Qt's "Desc (*.a *.b);;Desc2 (*.c)".
QString qtFilter(const QString& filter) {
    const QString f = filter.trimmed();
    if (f.isEmpty()) return QStringLiteral("Todos los archivos (*)");
    if (f.contains(u'|')) {
        const QStringList parts = f.split(u'|');
        QStringList out;
        // Walks description and pattern in pairs. "A|*.a;*.b|B|*.c" gives "A (*.a *.b);;B (*.c)",
        // while in "A|*.a|B" the last description has no pattern and is left out.
        for (int i = 0; i + 1 < parts.size(); i += 2) {
            QString pat = parts[i + 1];
            pat.replace(u';', u' ');
            out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), pat.simplified());
        }
        if (out.isEmpty()) out << QStringLiteral("%1 (%1)").arg(parts.first().trimmed());
        return out.join(QStringLiteral(";;"));
    }
    // A parenthesis marks a filter already in Qt's form, which passes through as it is.
    if (f.contains(u'(')) return f;
    QString pat = f;
    pat.replace(u';', u' ');
    pat = pat.simplified();
    // A bare pattern serves as its own description: "*.a;*.b" becomes "*.a *.b (*.a *.b)".
    return QStringLiteral("%1 (%1)").arg(pat);
}
}  // namespace

// Returns an empty string on cancel. The seam receives title and filter as the caller gave them,
// before the default title and the conversion to Qt's filter form.
QString OpenFileBox(const QString& title, const QString& filter) {
    if (seams().openFile) return seams().openFile(title, filter);
    QFileDialog dlg(dialogParent(), title.isEmpty() ? QStringLiteral("Abrir") : title);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilter(qtFilter(filter));
    if (ShowModal(&dlg) != QDialog::Accepted) return QString();
    const QStringList files = dlg.selectedFiles();
    // Checked again after acceptance, because a showModal seam can accept the dialog without a
    // file having been chosen.
    if (files.isEmpty() || !QFileInfo(files.first()).isFile()) return QString();
    return files.first();
}

bool PrinterSetupBox() {
    if (seams().printerSetup) return seams().printerSetup();
    // Declared ahead of the dialog, which keeps a pointer to it and so must be destroyed first.
    QPrinter printer;
    QPrintDialog dlg(&printer, dialogParent());
    dlg.setWindowTitle(QStringLiteral("Configurar impresión"));
    return ShowModal(&dlg) == QDialog::Accepted;
}

// FileName is overwritten even on cancel, so an earlier choice does not survive an abandoned
// dialog.
QString CommonDialog::ShowOpen() {
    FileName = OpenFileBox(DialogTitle, Filter);
    return FileName;
}

bool CommonDialog::ShowPrinter() { return PrinterSetupBox(); }

// ---- main window, active form, controls -----------------------------------------------

namespace {
// The QPointer turns null when the window is destroyed, so MainWindow() never returns a dangling
// pointer.
QPointer<QMainWindow>& mainWindowRef() {
    static QPointer<QMainWindow> w;
    return w;
}
QPointer<QWidget>& testActiveRef() {
    static QPointer<QWidget> w;
    return w;
}
// Kept apart from the pointer so that a test form destroyed meanwhile makes ActiveForm() return
// null rather than fall back to the real active window.
bool& testActiveSet() {
    static bool set = false;
    return set;
}
}  // namespace

void RegisterMainWindow(QMainWindow* w) {
    mainWindowRef() = w;
    skin::SetMainSkinOwner(w);  // the program's skin is the main window's Skn
}
QMainWindow* MainWindow() { return mainWindowRef().data(); }

// Prefers the central widget; failing that, takes the first MDI area found anywhere below the main
// window.
QMdiArea* MainMdiArea() {
    QMainWindow* mw = MainWindow();
    if (!mw) return nullptr;
    if (auto* area = qobject_cast<QMdiArea*>(mw->centralWidget())) return area;
    return mw->findChild<QMdiArea*>();
}

// The test form wins if set. Otherwise a separate active window is returned as it is; when the
// main window is active, or no window of the program is, the form in the current MDI subwindow
// stands in for it.
QWidget* ActiveForm() {
    if (testActiveSet()) return testActiveRef().data();
    QWidget* active = QApplication::activeWindow();
    QMainWindow* mw = MainWindow();
    if (mw && (!active || active == mw)) {
        if (QMdiArea* area = MainMdiArea())
            if (QMdiSubWindow* sub = area->currentSubWindow())
                if (sub->widget()) return sub->widget();
    }
    return active;
}

// Passing null removes the override and brings back the real lookup.
void SetActiveFormForTests(QWidget* w) {
    testActiveRef() = w;
    testActiveSet() = (w != nullptr);
}

namespace {

// Qt gives helper widgets such as viewports names that start with "qt_". A control of the program
// named that way would be left out of Controls() too.
bool isQtPart(const QObject* o) {
    return o->objectName().startsWith(QLatin1String("qt_"));
}

// Containers whose children are controls; anything else is a leaf.
bool isContainer(const QWidget* w) {
    // The class is compared exactly, since a cast to QWidget would accept every widget and a cast
    // to QFrame would accept labels. A subclass without Q_OBJECT shares its base's meta-object and
    // counts as plain.
    const QMetaObject* mo = w->metaObject();
    if (mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject) return true;
    if (qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStackedWidget*>(w) ||
        qobject_cast<const QTabWidget*>(w) || qobject_cast<const QSplitter*>(w) ||
        qobject_cast<const QToolBox*>(w) || qobject_cast<const QScrollArea*>(w))
        return true;
    // A form class deriving straight from QWidget/QFrame/QDialog keeps its children too.
    if (qobject_cast<const QDialog*>(w)) return true;
    // Other classes opt in through this property; without it a nested widget is listed but its
    // children are not.
    return w->property("forms_container").toBool();
}

void collectChildren(QWidget* parent, QList<QWidget*>& out);

// Pages of tab, stack and tool boxes, and the content of a scroll area, are not listed.
void collectInner(QWidget* w, QList<QWidget*>& out) {
    // Asking for the pages by index skips the tab bar and the inner stack, and yields the controls
    // in tab order.
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (QWidget* page = tabs->widget(i)) collectChildren(page, out);
        return;
    }
    if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        for (int i = 0; i < stack->count(); ++i)
            if (QWidget* page = stack->widget(i)) collectChildren(page, out);
        return;
    }
    if (auto* box = qobject_cast<QToolBox*>(w)) {
        for (int i = 0; i < box->count(); ++i)
            if (QWidget* page = box->widget(i)) collectChildren(page, out);
        return;
    }
    if (auto* area = qobject_cast<QScrollArea*>(w)) {
        if (QWidget* content = area->widget()) collectChildren(content, out);
        return;
    }
    collectChildren(w, out);
}

// Depth first: a container comes right before its own controls. Child windows and Qt's helper
// parts are skipped together with everything below them.
void collectChildren(QWidget* parent, QList<QWidget*>& out) {
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || isQtPart(w)) continue;
        out.append(w);
        if (isContainer(w)) collectInner(w, out);
    }
}

}  // namespace

// Starts inside the form, so the form itself is not listed and need not pass isContainer().
// Without a stamp on the form the result is plain tree order.
QList<QWidget*> Controls(QWidget* form) {
    QList<QWidget*> out;
    if (!form) return out;
    collectInner(form, out);
    if (!form->property(kOrder).isValid()) return out;
    // Stamped controls in the remembered order, newer ones after them in tree order.
    QList<QWidget*> stamped, fresh;
    for (QWidget* w : out) (w->property(kOrder).isValid() ? stamped : fresh).append(w);
    // Tree order 0, 2, 1 plus a new control comes out as 0, 1, 2, new; equal stamps keep their
    // tree order.
    std::stable_sort(stamped.begin(), stamped.end(), [](QWidget* a, QWidget* b) {
        return a->property(kOrder).toInt() < b->property(kOrder).toInt();
    });
    return stamped + fresh;
}

// Qt reorders a parent's children when one is raised or lowered, so the order is stamped on the
// controls. Call it once the form is built and before anything is restacked.
void RememberCreationOrder(QWidget* form) {
    if (!form) return;
    // Removes the form's stamp first, or Controls() would sort by the previous stamps instead of
    // reading the tree.
    form->setProperty(kOrder, QVariant());
    const QList<QWidget*> list = Controls(form);
    for (int i = 0; i < list.size(); ++i) list[i]->setProperty(kOrder, i);
    form->setProperty(kOrder, 0);
}

// Sends Tab to the focus widget, or to the window itself when the focus is missing or lies outside
// it. With neither, nothing is sent.
void SendTab(QWidget* window) {
    QWidget* target = QApplication::focusWidget();
    if (!target || (window && !window->isAncestorOf(target) && target != window)) {
        target = window;
    }
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    // sendEvent delivers at once and leaves ownership here, which is why the events can live on
    // the stack. Application event filters, key preview among them, see this key too.
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    QCoreApplication::sendEvent(target, &release);
}

// Override cursors form a stack, so it is emptied completely rather than popped once.
void SetDefaultMousePointer() {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void SetHourglassMousePointer() {
    // Replaces the top entry instead of pushing another, so repeated calls do not deepen the
    // stack.
    if (QApplication::overrideCursor())
        QApplication::changeOverrideCursor(Qt::WaitCursor);
    else
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

void SetWindowStateNormal(QWidget* w) {
    requireWidget(w);
    QWidget* f = FrameWidget(w);
    const Qt::WindowStates s = f->windowState();
    // Clears just these three bits, so others, such as the active flag, survive.
    if (s & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        f->setWindowState(s & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

}  // namespace forms
