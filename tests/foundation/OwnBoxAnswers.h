#pragma once

// The program's own message box (FrmMsg) as the window tests answer it: what it showed comes
// back to be recorded, and it answers with the next answer the test queued.

#include "foundation/FrmMsg.h"
#include "platform/skin/Skn.h"

#include <QDialog>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <optional>

namespace testfoundation {

enum class BoxText { Text, WithButtons };

// When d is the program's own box: it answers with the first of `answers`, taken off the
// queue (1, its first button, once the queue is empty), and what it showed comes back: its
// text, or with WithButtons the text and its visible buttons, "text [Sí,No]". Any other
// dialog: nothing, and d is left alone.
inline std::optional<QString> AnswerOwnBox(QDialog* d, QList<long>& answers, BoxText shown = BoxText::Text)
{
    auto* box = qobject_cast<FrmMsg*>(d);
    if (!box)
        return std::nullopt;
    QString text = box->lbl ? box->lbl->text() : QString();
    if (shown == BoxText::WithButtons) {
        QStringList buttons;
        for (QPushButton* b : box->CmdDatos.Elements())
            if (!b->isHidden())
                buttons << b->text();
        text += QStringLiteral(" [") + buttons.join(u',') + u']';
    }
    box->Respuesta = answers.isEmpty() ? 1 : answers.takeFirst();
    return text;
}

// The same for a box that always answers with its first button.
inline std::optional<QString> AnswerOwnBox(QDialog* d, BoxText shown = BoxText::Text)
{
    QList<long> none;
    return AnswerOwnBox(d, none, shown);
}

}  // namespace testfoundation
