// basFunciones.SetTabIndex: the tab order of a window's data controls and the window's
// size from its frames.

#include "maintenance/basFunciones.h"

#include "platform/forms/Measures.h"
#include "platform/forms/TabOrder.h"
#include "platform/forms/TwipsLayout.h"
#include "platform/grid/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>

#include <algorithm>
#include <vector>

namespace basFunciones {

namespace {

// TextBox, CheckBox, DTPicker, CommandButton, ComboBox, VSFlexGrid.
bool esControlDeDatos(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const QDateTimeEdit*>(w) || qobject_cast<const QPushButton*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const grid::FlexGrid*>(w);
}

bool esMarco(const QWidget* w)
{
    return w->metaObject() == &QFrame::staticMetaObject || qobject_cast<const QGroupBox*>(w);
}

// The index of a FraData frame (FraData_N, any case; a lone FraData counts as 0), or -1
// for any other container.
int indiceFraData(const QWidget* contenedor)
{
    static const QRegularExpression nombre(QStringLiteral("^fradata(?:_(\\d{1,5}))?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (!contenedor || !esMarco(contenedor))
        return -1;
    const auto m = nombre.match(contenedor->objectName());
    if (!m.hasMatch())
        return -1;
    return m.captured(1).isEmpty() ? 0 : m.captured(1).toInt();
}

struct Entrada {
    int rango;
    int top;
    int left;
    QWidget* control;
};

}  // namespace

void SetTabIndex(QWidget* frmDatos, int intFraData1, int intFraData2, int intFraData3, int intFraData4,
                 int intFraData5)
{
    try {
        if (!frmDatos)
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        const int orden[5] = {intFraData1, intFraData2, intFraData3, intFraData4, intFraData5};
        std::vector<Entrada> lista;
        long fondo = 0, derecha = 0;
        for (QWidget* w : forms::Controls(frmDatos)) {
            if (esMarco(w)) {
                fondo = std::max<long>(fondo, forms::Top(w) + forms::Height(w));
                derecha = std::max<long>(derecha, forms::Left(w) + forms::Width(w));
                continue;
            }
            const int marco = indiceFraData(w->parentWidget());
            if (marco < 0 || !esControlDeDatos(w))
                continue;
            int rango = 6;
            for (int i = 0; i < 5 && rango == 6; ++i)
                if (orden[i] == marco)
                    rango = i + 1;
            lista.push_back({rango, forms::Top(w), forms::Left(w), w});
        }
        // Ties keep the order of the window's controls.
        std::stable_sort(lista.begin(), lista.end(), [](const Entrada& a, const Entrada& b) {
            if (a.rango != b.rango)
                return a.rango < b.rango;
            if (a.top != b.top)
                return a.top < b.top;
            return a.left < b.left;
        });
        QList<QWidget*> primeros;
        for (const Entrada& e : lista)
            primeros.append(e.control);
        forms::SetTabOrderFirst(frmDatos, primeros);
        // The size is the window's outer one. A window loaded before its sub-window exists
        // takes it as a client size, so its frame comes off.
        const bool sinMarco = forms::FrameWidget(frmDatos) == frmDatos && frmDatos->isWindow();
        const double marcoAlto = sinMarco ? forms::TwipsLayout::DialogFrameHeight : 0;
        const double marcoAncho = sinMarco ? forms::TwipsLayout::DialogFrameWidth : 0;
        forms::SetHeight(frmDatos, int(fondo + 750 - marcoAlto));
        forms::SetWidth(frmDatos, int(derecha + 200 - marcoAncho));
    }
    VB_RERAISE(QStringLiteral("basFunciones.SetTabIndex"))
}

}  // namespace basFunciones
