#include "maintenance/basFunciones.h"

#include "maintenance/GridFill.h"
#include "platform/grid/FlexGrid.h"
#include "platform/vb/Runtime.h"

#include <QFontInfo>

#include <cmath>

namespace basFunciones {

namespace {

const QString kOrigenCombo = QStringLiteral("basFunciones.Sn_CargarCombo");

// QFontInfo gives the size of the font really used, which can differ from the one requested. At 9
// points the unit is 135.
int unidadDeAncho(const QWidget* w)
{
    // Fifteen times the font's size in points.
    return int(std::lround(15.0 * QFontInfo(w->font()).pointSizeF()));
}

int anchoPorTipo(ado::Field& f, int unidad)
{
    switch (f.Type()) {
    case ado::adBoolean: return 6 * unidad;
    case ado::adChar:
    case ado::adVarWChar: {
        const long largo = f.DefinedSize();
        if (largo == 1)
            return 2 * unidad;
        if (largo > 30)
            return 30 * unidad;
        return int(largo) * unidad;
    }
    default: return 10 * unidad;
    }
}

// After a reload: the row of the kept key, else the last row scrolled into view.
void elegirFila(grid::FlexGrid* g, bool conClave, int intColClave, const QString& clave,
                bool blnSinPosicionar)
{
    const int filas = g->Rows();
    if (conClave) {
        for (int r = 1; r < filas; ++r) {
            if (g->TextMatrix(r, intColClave) == clave) {
                g->SetTopRow(r);
                g->SetRow(r);
                return;
            }
        }
        return;
    }
    if (blnSinPosicionar)
        return;
    g->SetRow(filas - 1);
    const int alto = g->RowHeight(1);
    if (alto <= 0)
        return;
    const int caben = forms::Height(g) / alto - 2;
    g->SetTopRow(caben > filas - 2 ? 1 : filas - caben);
}

}  // namespace

void Sn_CargarCombo(forms::ComboBox* cmbCombo, ado::Recordset rsItems, QString& strCampoValor,
                    QString& strCampoTexto, bool blnTodos, int& intLongitud)
{
    try {
        if (!cmbCombo)
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        cmbCombo->Clear();
        if (blnTodos) {
            cmbCombo->AddItem(TextoTodos);
            cmbCombo->SetItemData(cmbCombo->NewIndex(), 0);
        }
        if (rsItems.RecordCount() <= 0)
            return;
        rsItems.MoveFirst();
        if (strCampoTexto.isEmpty()) {
            strCampoTexto = vb::Trim(rsItems.Fields(1).Name());
            strCampoValor = rsItems.Fields(0).Name();
        }
        ado::Field& texto = rsItems.Fields(strCampoTexto);
        ado::Field* valor = strCampoValor.isEmpty() ? nullptr : &rsItems.Fields(strCampoValor);
        while (!rsItems.EOF()) {
            const vb::Variant t = texto.Value();
            cmbCombo->AddItem(vb::Trim(t.isNull() ? QString() : t.toString()));
            intLongitud = int(texto.DefinedSize());
            if (valor)
                cmbCombo->SetItemData(cmbCombo->NewIndex(), vb::CLng(valor->Value()));
            rsItems.MoveNext();
        }
        cmbCombo->SetListIndex(0);
    }
    VB_RERAISE(kOrigenCombo)
}

void Sn_CargarCombo(forms::ComboBox* cmbCombo, ado::Recordset rsItems, const QString& strCampoValor,
                    const QString& strCampoTexto, bool blnTodos)
{
    QString valor = strCampoValor, texto = strCampoTexto;
    int longitud = 0;
    Sn_CargarCombo(cmbCombo, rsItems, valor, texto, blnTodos, longitud);
}

void Sn_PosicionarCombo(forms::ComboBox* cmbCombo, vb::Variant& vntValor)
{
    try {
        if (!cmbCombo)
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        if (vntValor.isNull())
            vntValor = vb::Variant(std::int16_t(0));
        const bool porTexto = vntValor.isString();
        const QString buscado = porTexto ? vb::UCase(vb::Trim(vntValor.toString())) : QString();
        int elegido = -1;
        for (int i = 0; i < cmbCombo->ListCount() && elegido < 0; ++i) {
            if (porTexto ? vb::UCase(vb::Trim(cmbCombo->List(i))) == buscado
                         : vb::Variant(cmbCombo->ItemData(i)).equals(vntValor))
                elegido = i;
        }
        cmbCombo->SetListIndex(elegido);
    }
    VB_RERAISE(QStringLiteral("basFunciones.Sn_PosicionarCombo"))
}

void Sn_PosicionarCombo(forms::ComboBox* cmbCombo, const vb::Variant& vntValor)
{
    vb::Variant valor = vntValor;
    Sn_PosicionarCombo(cmbCombo, valor);
}

void Sn_CargarGrilla(grid::FlexGrid* fgrLista, ado::Recordset rsLista, const QString& strColOcultas,
                     const QString& strColExcluidas, int intColClave, bool blnSinPosicionar, bool blnAnchos)
{
    try {
        if (!fgrLista)
            vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
        const int unidad = unidadDeAncho(fgrLista);
        const bool conClave = intColClave != 0 && fgrLista->Row() > 0;
        const QString clave = conClave ? fgrLista->TextMatrix(fgrLista->Row(), intColClave) : QString();
        const bool teniaFoco = fgrLista->hasFocus();
        const int campos = int(rsLista.Fields().Count());
        gridfill::Rebuild(fgrLista, campos, [&] {
            std::vector<gridfill::Column> columnas;
            const QStringList dinero{QStringLiteral("monto"), QStringLiteral("total")};
            for (int i = 0; i < campos; ++i) {
                ado::Field& f = rsLista.Fields(i);
                if (gridfill::InCommaList(strColExcluidas, f.Name()))
                    continue;
                const int c = int(columnas.size());
                if (gridfill::InCommaList(strColOcultas, f.Name())) {
                    fgrLista->SetColWidth(c, 0);
                } else {
                    if (blnAnchos)
                        fgrLista->SetColWidth(c, anchoPorTipo(f, unidad));
                    if (f.Type() == ado::adBoolean)
                        fgrLista->SetColDataType(c, grid::flexDTBoolean);
                }
                fgrLista->SetTextMatrix(0, c, f.Name());
                columnas.push_back({i, gridfill::KindOf(f, dinero)});
            }
            fgrLista->SetCols(int(columnas.size()));
            if (rsLista.RecordCount() > 0)
                gridfill::AddRecordRows(fgrLista, rsLista, columnas);
        });
        if (teniaFoco)
            fgrLista->setFocus();
        if (fgrLista->Rows() > 1)
            elegirFila(fgrLista, conClave, intColClave, clave, blnSinPosicionar);
    }
    VB_RERAISE(QStringLiteral("basFunciones.Sn_CargarGrilla"))
}

vb::Variant ValorNoNulo(const vb::Variant& vntValor, const QString& strDefecto)
{
    try {
        if (!vntValor.isNull())
            return vntValor;
        if (strDefecto == QLatin1String("0"))
            return vb::Variant(std::int16_t(0));
        return vb::Variant(strDefecto);
    }
    VB_RERAISE(QStringLiteral("basFunciones.ValorNoNulo"))
}

vb::Variant ValorNoNulo(const ado::Field& vntValor, const QString&)
{
    try {
        const vb::Variant v = vntValor.Value();
        if (!v.isNull())
            return v;
        switch (vntValor.Type()) {
        case ado::adChar:
        case ado::adWChar:
        case ado::adVarChar:
        case ado::adLongVarChar:
        case ado::adVarWChar:
        case ado::adLongVarWChar:
        case ado::adVariant: return vb::Variant(QString());
        default: return vb::Variant(std::int16_t(0));
        }
    }
    VB_RERAISE(QStringLiteral("basFunciones.ValorNoNulo"))
}

}  // namespace basFunciones
