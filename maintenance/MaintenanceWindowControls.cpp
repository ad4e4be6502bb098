// MaintenanceWindow: the controls of a window on one table, made from its description: the
// skeleton every such window has, then its fields on tab "Datos".

#include "maintenance/MaintenanceWindow.h"

#include "platform/forms/BoundControls.h"
#include "platform/forms/MainWindow.h"
#include "platform/forms/Measures.h"
#include "platform/grid/FlexGrid.h"
#include "platform/skin/Skn.h"

#include <QFrame>

#include <utility>

QFrame* MaintenanceWindow::NewFrame(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    // The name is how the control is found later: build() and buildSkeleton() gather each family
    // by its prefix, so "FraData_1" becomes FraData(1).
    f->setObjectName(name);
    f->setFrameShape(QFrame::Box);
    f->setFrameShadow(QFrame::Sunken);
    // Opaque, as the runtime's frames are: what lies beneath it stays covered.
    f->setAutoFillBackground(true);
    return f;
}

// Order matters here. The skeleton comes first because each field is a child of FraData(0), which
// exists only once the skeleton is made; the frames get their places last. It needs a description,
// since description_ is read without a test.
void MaintenanceWindow::build()
{
    const Description& d = *description_;
    // QWidget::resize takes the size without the window's border and title, while the description
    // gives the outer size, so the frame's share is taken off first.
    resize(forms::TwipsToPixels(d.width - forms::TwipsLayout::DialogFrameWidth),
           forms::TwipsToPixels(d.height - forms::TwipsLayout::DialogFrameHeight));
    fraABM = buildSkeleton(d.skeleton);
    QWidget* campos = FraData(0);
    for (const Field& f : d.fields) {
        auto* etiqueta = new skin::SkinLabel(QString::fromUtf8(f.caption), campos);
        etiqueta->setObjectName(QStringLiteral("lblData_%1").arg(f.label));
        layout_.Place(etiqueta, f.labelPlace.left(), f.labelPlace.top(), f.labelPlace.width(),
                      f.labelPlace.height());
        const QString nombre = QString::fromLatin1(f.control);
        QWidget* control = nullptr;
        // The name alone picks the kind of control, and case counts: "ChkData_3" becomes a check
        // box, and a name with another beginning becomes a text box.
        if (nombre.startsWith(QLatin1String("ChkData")))
            control = new QCheckBox(campos);
        else
            control = new forms::TextBox(campos);
        control->setObjectName(nombre);
        layout_.Place(control, f.place.left(), f.place.top(), f.place.width(), f.place.height());
        if (f.backColour != NoBackColour)
            forms::SetBackColor(control, f.backColour);
        // The column must not be null, because its first character is read; the default "" skips
        // the binding.
        if (*f.column)
            forms::SetDataField(control, QString::fromUtf8(f.column));
    }
    // Gathered after the loop, when the boxes and labels exist. lblData also takes in the
    // skeleton's "Orden" title, named lblData_2, so number 2 is already taken for a field's label.
    TxtData = forms::ControlArray<forms::TextBox>(this, QStringLiteral("TxtData"));
    ChkData = forms::ControlArray<QCheckBox>(this, QStringLiteral("ChkData"));
    lblData = forms::ControlArray<QLabel>(this, QStringLiteral("lblData"));
    fraOrden = forms::ControlArray<QFrame>(this, QStringLiteral("fraOrden"));
    placeOnPages();
    forms::RememberCreationOrder(this);
}

QFrame* MaintenanceWindow::buildSkeleton(const Skeleton& s)
{
    auto lugar = [this](QWidget* w, const QRectF& r) {
        layout_.Place(w, r.left(), r.top(), r.width(), r.height());
    };
    // Listed in the order they are made, not by index. Places in the bar count from the bar, the
    // last two from the window. With the default places, "&Borrar" at 3405 is 3390 within the bar
    // (which starts at 15) and ends at 4440, between "B&uscar", ending at 3315, and the arrows,
    // starting at 4515.
    const Button plantilla[] = {
        {0, "&Agregar", 90, 135, 1050, 555, true},
        {1, "&Editar", 1173, 135, 1050, 555, true},
        {3, "B&uscar", 2265, 135, 1050, 555, true},
        {8, "&Salir", s.exitLeft, 135, 1050, 555, true},
        {4, "|<", 4515, 420, 390, 300, true},
        {5, "<", 4515, 120, 390, 300, true},
        {6, ">", 4905, 120, 390, 300, true},
        {7, ">|", 4905, 420, 390, 300, true},
        {2, "&Borrar", s.remove.left(), s.remove.top(), s.remove.width(), s.remove.height(), false},
        {9, "&Consultar", s.consult.left(), s.consult.top(), s.consult.width(), s.consult.height(), false},
    };
    QFrame* barra = nullptr;
    // Runs once, before or after the other controls. Qt stacks siblings in the order they are
    // made, so the moment of the call decides what covers what.
    auto botonera = [&] {
        barra = NewFrame(this, QStringLiteral("fraABM"));
        lugar(barra, s.bar);
        for (const Button& b : s.buttons.empty() ? std::span<const Button>(plantilla) : s.buttons) {
            auto* boton = new QPushButton(QString::fromUtf8(b.caption),
                                          b.inBar ? static_cast<QWidget*>(barra) : this);
            boton->setObjectName(QStringLiteral("CmdABM_%1").arg(b.index));
            // Enter on a focused button presses it, as the runtime's buttons do.
            boton->setAutoDefault(true);
            layout_.Place(boton, b.left, b.top, b.width, b.height);
        }
    };
    if (s.buttonsFirst)
        botonera();

    TxtAux1 = new forms::TextBox(this);
    TxtAux1->setObjectName(QStringLiteral("TxtAux1"));
    TxtAux2 = new forms::TextBox(this);
    TxtAux2->setObjectName(QStringLiteral("TxtAux2"));
    lugar(TxtAux1, s.aux1);
    lugar(TxtAux2, s.aux2);
    // An explicit hide is needed: Qt shows the other children together with their window.
    TxtAux1->hide();
    TxtAux2->hide();

    QFrame* orden = NewFrame(this, QStringLiteral("fraOrden_2"));
    lugar(orden, s.order);
    auto* titulo = new skin::SkinLabel(QStringLiteral("Orden"), orden);
    titulo->setObjectName(QStringLiteral("lblData_2"));
    layout_.Place(titulo, 105, 210, 705, 225);
    cmbOrden = new forms::ComboBox(orden);
    cmbOrden->setObjectName(QStringLiteral("cmbOrden"));
    cmbOrden->setToolTip(QStringLiteral("Seleccione Tipo de Orden de Navegación"));
    layout_.Place(cmbOrden, 720, 150, 2145, 315);
    lblEstado = new skin::SkinLabel(clsABM::Consultando, orden);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    lugar(lblEstado, s.state);

    SSTData = new forms::TabPages(this);
    SSTData->setObjectName(QStringLiteral("SSTData"));
    SSTData->AddTab(QStringLiteral("Selección"));
    SSTData->AddTab(QStringLiteral("Datos"));
    lugar(SSTData, s.pages);
    // Tab 1 shows the grid, tab 2 the fields.
    auto* fgr = new grid::FlexGrid(NewFrame(SSTData->Page(1), QStringLiteral("FraData_1")));
    fgr->setObjectName(QStringLiteral("FgrData_0"));
    // This place counts from FraData_1, the grid's parent, not from the window.
    lugar(fgr, s.grid);
    NewFrame(SSTData->Page(2), QStringLiteral("FraData_0"));

    if (!s.buttonsFirst)
        botonera();
    // Gathered here and not in build(), which asks for FraData(0) as soon as this returns.
    CmdABM = forms::ControlArray<QPushButton>(this, QStringLiteral("CmdABM"));
    FraData = forms::ControlArray<QWidget>(this, QStringLiteral("FraData"));
    FgrData = forms::ControlArray<grid::FlexGrid>(this, QStringLiteral("FgrData"));
    return barra;
}

// Turns window places into page places by taking off the page's corner, measured on the live tab
// control, so SSTData must already be placed. A frame meant for 960 twips down the window, on a
// page that starts at 900, goes to 60 within its page.
void MaintenanceWindow::placeOnPages()
{
    // The frames' places are the window's; the pages begin inside the tab strip.
    const QPoint origen = SSTData->pos() + SSTData->PageArea().topLeft();
    const double x = forms::PixelsToTwips(origen.x());
    const double y = forms::PixelsToTwips(origen.y());
    const Skeleton& s = description_->skeleton;
    const std::pair<int, QRectF> marcos[] = {{0, s.fieldsFrame}, {1, s.gridFrame}};
    for (const auto& [i, r] : marcos)
        layout_.Place(FraData(i), r.left() - x, r.top() - y, r.width(), r.height());
}
