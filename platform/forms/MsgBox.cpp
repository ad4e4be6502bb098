/*
 * Shows message and input boxes with Spanish captions and returns the runtime's numeric answers.
 * MsgBox splits its buttons argument into bit fields for button set, icon and default button,
 * builds a QMessageBox from them and maps the clicked button back to a number. InputBox does the
 * same job for a line of text. Both fall back on AppTitle for an empty title, and both hand over
 * to a function in seams() when one is set, in which case no window is made.
 */
#include "platform/forms/MsgBox.h"

#include "platform/forms/FixedDialog.h"

#include "platform/forms/MainWindow.h"
#include "platform/forms/Seams.h"
#include "platform/forms/TextBox.h"

#include <QAbstractButton>
#include <QInputDialog>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>

namespace forms {

// Returns a reference to the stored title, so callers set it by assigning to the result; it is
// empty until then.
QString& AppTitle()
{
    static QString title;
    return title;
}

namespace {

// Ties together a Qt button, its caption and the number MsgBox returns for it. The numbers must
// agree with MsgBoxResult, since MsgBox compares them with escapeAnswer to find the escape button.
struct BoxButton {
    QMessageBox::StandardButton button;
    const char* caption;
    int answer;
};

// The order in each list is the order that the default-button choice counts in, so rearranging a
// list changes which button Enter presses.
QList<BoxButton> buttonSet(int set)
{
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

// Each value returned here must belong to a button in the same case of buttonSet, or MsgBox finds
// no escape button.
int escapeAnswer(int set)
{
    switch (set) {
    case MsgBoxStyle::OKCancel:
    case MsgBoxStyle::YesNoCancel:
    case MsgBoxStyle::RetryCancel: return MsgBoxResult::Cancel;
    case MsgBoxStyle::AbortRetryIgnore: return MsgBoxResult::Abort;
    case MsgBoxStyle::YesNo: return MsgBoxResult::No;
    default: return MsgBoxResult::OK;
    }
}

constexpr int kLongPrompt = 1024, kLongPromptLines = 20;

}  // namespace

int MsgBox(const QString& prompt, int buttons, const QString& title)
{
    const QString caption = title.isEmpty() ? AppTitle() : title;
    // The replacement gets the prompt and the flags untouched, but the caption already resolved.
    if (seams().msgBox)
        return seams().msgBox(prompt, buttons, caption);

    // The fields do not overlap: 0x124 splits into set 0x4, icon 0x20 and default button 0x100.
    // Three bits reach 7, so values above RetryCancel are turned into a plain OK box.
    int set = buttons & 0x7;
    if (set > MsgBoxStyle::RetryCancel)
        set = MsgBoxStyle::OKOnly;
    QMessageBox box(DialogParent());
    SetFixedDialogFrame(&box, CloseBox::Shown);
    box.setWindowTitle(caption);
    // The runtime breaks lines at a carriage return alone.
    QString shown = prompt;
    // The pair goes first; otherwise "\r\n" would end up as two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    box.setTextFormat(Qt::PlainText);
    // A long text (a driver's message, say) would push the box past the screen: its head
    // is shown and the whole of it sits under the details, which scroll.
    const QStringList lines = shown.split(u'\n');
    if (shown.size() > kLongPrompt || lines.size() > kLongPromptLines) {
        // Both limits apply: 30 short lines are cut to 20, and a single line of 5000 characters to
        // 1024.
        QString head = lines.mid(0, kLongPromptLines).join(u'\n').left(kLongPrompt);
        box.setText(head + QStringLiteral("…"));
        box.setDetailedText(shown);
    } else {
        box.setText(shown);
    }
    switch (buttons & 0x70) {
    case MsgBoxStyle::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgBoxStyle::Question: box.setIcon(QMessageBox::Question); break;
    case MsgBoxStyle::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgBoxStyle::Information: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QMap<QAbstractButton*, int> answers;
    QList<QPushButton*> order;
    QPushButton* escape = nullptr;
    const int escapeValue = escapeAnswer(set);
    for (const BoxButton& b : buttonSet(set)) {
        QPushButton* pb = box.addButton(b.button);
        // The captions are UTF-8 bytes, and the accented one would be garbled by a Latin-1
        // conversion.
        pb->setText(QString::fromUtf8(b.caption));
        answers.insert(pb, b.answer);
        order.append(pb);
        if (b.answer == escapeValue)
            escape = pb;
    }
    box.setEscapeButton(escape);
    int def = 0;
    if ((buttons & 0x300) == MsgBoxStyle::DefaultButton2)
        def = 1;
    if ((buttons & 0x300) == MsgBoxStyle::DefaultButton3)
        def = 2;
    // A default button beyond the set, such as the third of two, falls back to the first.
    box.setDefaultButton(order.value(def, order.first()));

    ShowModal(&box);
    QAbstractButton* clicked = box.clickedButton();
    // If the box closes with no button of the set recorded as clicked, the answer is the same as
    // for Escape.
    return answers.value(clicked, escapeValue);
}

QString InputBox(const QString& prompt, const QString& title, const QString& def)
{
    const QString caption = title.isEmpty() ? AppTitle() : title;
    // As a text box does, the answer keeps no half of a surrogate pair.
    if (seams().inputBox)
        return WithoutLoneSurrogates(seams().inputBox(prompt, caption, def));
    QInputDialog dlg(DialogParent());
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(def);
    dlg.setOkButtonText(QStringLiteral("Aceptar"));
    dlg.setCancelButtonText(QStringLiteral("Cancelar"));
    // Anything but acceptance, Escape included, gives a null string and drops what was typed.
    if (ShowModal(&dlg) != QDialog::Accepted)
        return QString();
    return WithoutLoneSurrogates(dlg.textValue());
}

}  // namespace forms
