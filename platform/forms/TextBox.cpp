/*
 * Takes the text a user brings in through KeyPress before it reaches QLineEdit. Printable keys,
 * input-method commits, pastes and drops end in typeCharacter, one 16-bit unit at a time; it
 * applies the read-only state and MaxLength and hands codes below 32 to controlCharacter.
 * PasteText and TypeText, like the key handler, keep a copy of the text from before the signals
 * and give it to noteEdit afterwards, which drops lone surrogate halves and marks the box as
 * changed if the text differs. Handlers run inside the emit and may alter the box, so text and
 * selection are read afresh after it.
 */
#include "platform/forms/TextBox.h"

#include "platform/forms/Forms.h"
#include "platform/forms/Keys.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <limits>

namespace forms {

namespace {

// Where the unit at i is half of a surrogate pair with no other half beside it.
bool loneSurrogateAt(const QString& s, qsizetype i)
{
    // A high half needs a low one right after it, and a low half needs a high one right before it;
    // at the ends of the text that neighbour is absent.
    const QChar c = s.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= s.size() || !s.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !s.at(i - 1).isHighSurrogate();
    return false;
}

void dropLoneSurrogates(QLineEdit& box)
{
    const QString now = box.text();
    const QString clean = WithoutLoneSurrogates(now);
    // Units are only ever removed, so equal sizes mean that nothing was dropped. Leaving here also
    // spares the setText below, which clears the undo history.
    if (clean.size() == now.size())
        return;
    // The caret keeps its place among the characters that stay.
    int caret = box.cursorPosition();
    // Each lone half before the caret moves it back by one: with the caret at 4 and a lone half at
    // index 1, it ends at 3.
    for (qsizetype i = 0; i < qsizetype(box.cursorPosition()) && i < now.size(); ++i)
        if (loneSurrogateAt(now, i))
            --caret;
    // setText emits textChanged but not textEdited, so the handler of DropLoneSurrogatesOnEdit
    // does not call itself again.
    box.setText(clean);
    box.setCursorPosition(caret);
}

}  // namespace

QString WithoutLoneSurrogates(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!loneSurrogateAt(text, i))
            out += text.at(i);
    return out;
}

void DropLoneSurrogatesOnEdit(QLineEdit* box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box] { dropLoneSurrogates(*box); });
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    // QLineEdit's own limit would cut long values shown by code.
    setMaxLength(std::numeric_limits<int>::max());
    // Dropped text comes in as a paste (dropEvent), so it meets the filter too.
    setAcceptDrops(true);
}

int TextBox::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::SetSelStart(int start)
{
    setCursorPosition(std::clamp(start, 0, int(text().size())));
}

void TextBox::SetSelLength(int length)
{
    const int start = SelStart();
    if (length <= 0) {
        setCursorPosition(start);
        return;
    }
    // Cut to what lies after the start: in a text of 10 with the start at 7, a length of 5 selects
    // 3.
    setSelection(start, std::min(length, int(text().size()) - start));
}

void TextBox::SetMaxLength(int length)
{
    maxLength_ = std::max(0, length);
}

int TextBox::Alignment() const
{
    const Qt::Alignment h = alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight)
        return 1;
    if (h & Qt::AlignHCenter)
        return 2;
    return 0;
}

void TextBox::SetAlignment(int alignment)
{
    const Qt::Alignment h = alignment == 1   ? Qt::AlignRight
                            : alignment == 2 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    setAlignment(h | Qt::AlignVCenter);
}

void TextBox::Paste()
{
    PasteText(QGuiApplication::clipboard()->text());
}

void TextBox::PasteText(const QString& value)
{
    const QString before = text();
    // Saved and put back at the end, because a KeyPress handler may itself call PasteText; the
    // outer paste then finds its own text in PendingPaste again.
    const bool wasPasting = pasting_;
    const QString wasText = pasteText_;
    pasting_ = true;
    pasteText_ = value;
    int key = 22;
    emit KeyPress(key);
    // A 22 left alone lets the whole text in, 0 refuses all of it, and any other code is typed
    // once in its place.
    if (key == 22)
        TypeText(value);
    else if (key != 0)
        typeCharacter(key);
    pasting_ = wasPasting;
    pasteText_ = wasText;
    noteEdit(before);
}

QString TextBox::PendingPaste() const
{
    return pasting_ ? pasteText_ : QGuiApplication::clipboard()->text();
}

void TextBox::TypeText(const QString& value)
{
    const QString before = text();
    // While this is above 0, controlCharacter does nothing for a 22, so a handler that turns a
    // character into 22 cannot start a paste inside the paste.
    ++pasteDepth_;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\r' || c == u'\n')
            continue;  // one line only
        if (loneSurrogateAt(value, i))
            continue;
        int key = c.unicode();
        emit KeyPress(key);
        if (key != 0)
            typeCharacter(key);
    }
    --pasteDepth_;
    // Called once the whole text is in: between its two units a valid pair stands half finished
    // and would be taken for a lone half.
    noteEdit(before);
}

void TextBox::typeCharacter(int keyAscii)
{
    if (keyAscii < 32) {
        controlCharacter(keyAscii);
        return;
    }
    if (isReadOnly())
        return;
    // The selection is about to be replaced, so it does not count: with MaxLength 5 and 2 of 5
    // characters selected, 3 remain and the character goes in.
    if (maxLength_ > 0 && text().size() - selectedText().size() >= maxLength_)
        return;
    // insert replaces the selection and keeps the undo history, which setText would not.
    insert(QString(QChar(char16_t(keyAscii))));
}

void TextBox::controlCharacter(int keyAscii)
{
    // The codes that change the text are refused in a read-only box; select all (1) and copy (3)
    // still work there.
    const bool editing = keyAscii == 8 || keyAscii == 22 || keyAscii >= 24;
    if (editing && isReadOnly())
        return;
    switch (keyAscii) {
    case 1: selectAll(); break;
    case 3: copy(); break;
    case 8: backspace(); break;
    case 22:
        if (pasteDepth_ == 0)
            TypeText(PendingPaste());
        break;
    case 24: cut(); break;
    case 25: redo(); break;
    case 26: undo(); break;
    default: break;
    }
}

void TextBox::noteEdit(const QString& before)
{
    // Done before the comparison, so a lone half that came in and was dropped again does not mark
    // the box as changed.
    dropLoneSurrogates(*this);
    // A filter may rewrite the text by code; it is still the user's edit.
    if (text() != before)
        SetDataChanged(this, true);
}

bool TextBox::event(QEvent* e)
{
    // Tab moves the focus before keyPressEvent could see it; KeyDown still comes first.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
            !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Shift+Tab arrives from Qt as Key_Backtab; the handler gets the Tab code for both and
            // tells them apart by the shift mask.
            int code = KeyCodes::Tab;
            emit KeyDown(code, VbShift(k->modifiers()));
            if (code == 0) {
                k->accept();
                return true;
            }
        }
    }
    return QLineEdit::event(e);
}

void TextBox::keyPressEvent(QKeyEvent* e)
{
    const QString before = text();
    int code = VbKeyCode(e);
    emit KeyDown(code, VbShift(e->modifiers()));
    // Only 0 has an effect here: if the handler puts in another code, the key still acts as
    // itself, since the event goes on unchanged.
    if (code == 0) {
        e->accept();
        noteEdit(before);
        return;
    }
    const QString chars = e->text();
    if (std::any_of(chars.begin(), chars.end(), [](QChar c) { return c.isSurrogate(); })) {
        // A character beyond 16 bits (or half of one): its units go through KeyPress as
        // pasted text does, and a lone half goes nowhere.
        TypeText(chars);
        e->accept();
        noteEdit(before);
        return;
    }
    int ascii = VbKeyAscii(e);
    // matches follows the platform's own bindings, so Shift+Insert, where it means paste, also
    // becomes 22 and meets the filter.
    if (e->matches(QKeySequence::Paste))
        ascii = 22;
    else if (e->matches(QKeySequence::Cut))
        ascii = 24;
    else if (e->matches(QKeySequence::Copy))
        ascii = 3;
    if (ascii == 0) {
        // Alt with a letter types nothing here (QLineEdit would insert it unfiltered).
        if (!e->text().isEmpty() && e->text().at(0).isPrint()) {
            e->ignore();
            return;
        }
        // Keys that type nothing: caret moves, Delete, function keys.
        QLineEdit::keyPressEvent(e);
        return;
    }
    const int typed = ascii;
    emit KeyPress(ascii);
    if (ascii == 0) {
        e->accept();
        noteEdit(before);
        return;
    }
    // A control code left unchanged goes to QLineEdit, except 22, whose built-in paste would
    // bypass KeyPress. A replaced code no longer fits the event, so typeCharacter acts on the code
    // instead.
    if (ascii == typed && ascii < 32 && ascii != 22) {
        // The box's own handling: Enter and Escape travel on to the window.
        QLineEdit::keyPressEvent(e);
    } else {
        typeCharacter(ascii);
        e->accept();
    }
    noteEdit(before);
}

void TextBox::inputMethodEvent(QInputMethodEvent* e)
{
    const QString commit = e->commitString();
    if (commit.isEmpty()) {
        QLineEdit::inputMethodEvent(e);
        return;
    }
    // The base class gets the event without its commit string, which it would insert unfiltered.
    // It still updates the text being composed, and TypeText then brings in the commit.
    QInputMethodEvent composing(e->preeditString(), e->attributes());
    QLineEdit::inputMethodEvent(&composing);
    TypeText(commit);
    e->accept();
}

void TextBox::contextMenuEvent(QContextMenuEvent* e)
{
    // Our own menu, so that its paste is the filtered one.
    auto* menu = new QMenu(this);
    // popup returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    menu->addAction(QStringLiteral("&Deshacer"), this, &QLineEdit::undo)
        ->setEnabled(editable && isUndoAvailable());
    menu->addAction(QStringLiteral("&Rehacer"), this, &QLineEdit::redo)
        ->setEnabled(editable && isRedoAvailable());
    menu->addSeparator();
    // Cut and copy are offered only in the normal echo mode, so a masked text cannot be taken out
    // through the menu.
    menu->addAction(QStringLiteral("Cor&tar"), this, &QLineEdit::cut)
        ->setEnabled(editable && selected && echoMode() == Normal);
    menu->addAction(QStringLiteral("&Copiar"), this, &QLineEdit::copy)
        ->setEnabled(selected && echoMode() == Normal);
    menu->addAction(QStringLiteral("&Pegar"), this, &TextBox::Paste)
        ->setEnabled(editable && !QGuiApplication::clipboard()->text().isEmpty());
    menu->addAction(QStringLiteral("&Eliminar"), this, [this] { del(); })->setEnabled(editable && selected);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Seleccionar todo"), this, &QLineEdit::selectAll)
        ->setEnabled(!text().isEmpty());
    menu->popup(e->globalPos());
    e->accept();
}

void TextBox::mouseReleaseEvent(QMouseEvent* e)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (e->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        // The text goes in where the button was released. Moving the caret also drops any
        // selection, which the paste would otherwise replace.
        setCursorPosition(cursorPositionAt(e->position().toPoint()));
        PasteText(clipboard->text(QClipboard::Selection));
        e->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(e);
}

void TextBox::dragEnterEvent(QDragEnterEvent* e)
{
    if (!isReadOnly() && e->mimeData()->hasText())
        e->acceptProposedAction();
    else
        e->ignore();
}

void TextBox::dragMoveEvent(QDragMoveEvent* e)
{
    if (!isReadOnly() && e->mimeData()->hasText()) {
        // The caret follows the pointer to show where the drop would land.
        setCursorPosition(cursorPositionAt(e->position().toPoint()));
        e->acceptProposedAction();
    } else {
        e->ignore();
    }
}

void TextBox::dropEvent(QDropEvent* e)
{
    if (isReadOnly() || !e->mimeData()->hasText()) {
        e->ignore();
        return;
    }
    // A copy, never a move: the source keeps its text whatever the filter lets in.
    setCursorPosition(cursorPositionAt(e->position().toPoint()));
    PasteText(e->mimeData()->text());
    e->setDropAction(Qt::CopyAction);
    e->accept();
}

void TextBox::focusInEvent(QFocusEvent* e)
{
    // The base class goes first: it may select the whole text when focus comes by Tab, and a
    // GotFocus handler that sets its own selection has to come after that.
    QLineEdit::focusInEvent(e);
    emit GotFocus();
}

void TextBox::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    emit LostFocus();
}

}  // namespace forms
