#pragma once

// The text box of the runtime over QLineEdit. Every key first raises KeyDown with its key
// code and shift mask; a key that types something then raises KeyPress with its character.
// Handlers get both codes by reference: setting one to 0 swallows the key, and a KeyPress
// handler may put another character in its place. A paste (keyboard, context menu, middle
// button) and a drop raise KeyPress 22 first, with the text they bring in PendingPaste();
// a handler that leaves the 22 lets the text in one character at a time through KeyPress,
// at the caret as it stands. Input-method text comes one character at a time the same way,
// so a per-key filter sees every way text comes in.
//
// A filter reads what it needs from the box: Tag (the mask), Text, SelStart, SelLength,
// and may rewrite Text and the selection itself. MaxLength limits what is typed or pasted
// only; text set by code is never cut.
//
// Half of a surrogate pair never stays from an edit: a lone one that comes in is dropped
// before KeyPress, and a pair whose other half a filter or MaxLength refused goes whole.
// Such a character has no UTF-8 form, so it could not be stored or read back.

#include <QLineEdit>
#include <QString>

namespace forms {

// The text without the halves of surrogate pairs that stand alone.
QString WithoutLoneSurrogates(const QString& text);
// The same rule for a plain line edit that is no TextBox: after each edit by the user
// (typing, a paste, a drop, input-method text) a lone half is dropped, the caret kept in
// its place among what stays. Text set by code is left alone.
void DropLoneSurrogatesOnEdit(QLineEdit* box);

class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    // As the runtime's Text: the caret goes to the start, so a long value shows its beginning.
    void SetText(const QString& value)
    {
        setText(value);
        setCursorPosition(0);
    }
    // Start of the selection, or the caret when nothing is selected (from 0).
    int SelStart() const;
    void SetSelStart(int start);  // drops the selection
    int SelLength() const { return int(selectedText().size()); }
    void SetSelLength(int length);  // from SelStart
    QString SelText() const { return selectedText(); }
    int MaxLength() const { return maxLength_; }  // 0: no limit
    void SetMaxLength(int length);
    // 0 left, 1 right, 2 centre.
    int Alignment() const;
    void SetAlignment(int alignment);

    // Pastes the clipboard as the keyboard's Ctrl+V does: KeyPress 22 first, then each
    // character of the clipboard's text.
    void Paste();
    // The same with this text in place of the clipboard's (a drop, the middle button).
    void PasteText(const QString& text);
    // What the Ctrl+V being handled brings: the text of a PasteText, else the clipboard.
    QString PendingPaste() const;
    // Types the text at the caret, character by character through KeyPress, as pasted text.
    void TypeText(const QString& text);

signals:
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void GotFocus();
    void LostFocus();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void typeCharacter(int keyAscii);
    void controlCharacter(int keyAscii);
    void noteEdit(const QString& before);

    int maxLength_ = 0;
    int pasteDepth_ = 0;
    bool pasting_ = false;
    QString pasteText_;
};

}  // namespace forms
