// clsABM: the bound controls, shown from the working record and written back into it.

#include "maintenance/clsABM.h"

#include "maintenance/EditMask.h"
#include "maintenance/EditMaskBox.h"
#include "maintenance/basFunciones.h"
#include "platform/forms/BoundControls.h"
#include "platform/forms/Measures.h"
#include "platform/vb/Convert.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

#include <QDate>

#include <cstdlib>
#include <string>

namespace {

constexpr long kColorFoco = 15855599;  // &HF1EFEF
constexpr long kBlanco = 16777215;
const QString kFormatoImporte = QStringLiteral("##,###,##0.00");
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
// Shown for a Null date and for an emptied date box, since a QDateEdit always holds some date. It
// must be written in kFormatoFecha, or mostrarFecha would ignore it.
const QString kFechaNula = QStringLiteral("01/01/1900");

// The mask is the Tag of the text box. Its first letter, in either case, decides alignment and
// display here and the conversion on leaving the box.
bool esNumerica(const QString& strMascara)
{
    return vb::UCase(vb::Left(vb::Trim(strMascara), 1)) == QLatin1String("N");
}

bool esImporte(const QString& strMascara)
{
    // Only the end of the mask is tested, so a mask such as N(12,3) is money and N(12,2) is a
    // plain number. The callers test for a numeric mask first.
    return vb::Trim(strMascara).endsWith(QLatin1String(",3)"));
}

// The number the text begins with, 0 when none, held exactly: whole numbers as integers and
// up to four decimals as money, so a bigint or a money column gets every digit.
vb::Variant numeroDelTexto(const QString& strTexto)
{
    // Traced: "12.5" has its point at 2 and size 4, so 4 - 2 - 1 = 1 decimal; scaled by four
    // places it is 125000, the Currency 12.5. "7" has no point and becomes an integer.
    const std::string n = vb::detail::LeadingNumberText(strTexto);
    const auto punto = n.find('.');
    if (n.find_first_of("eE") == std::string::npos) {
        const int decimales = punto == std::string::npos ? 0 : int(n.size() - punto - 1);
        if (decimales == 0) {
            if (const auto entero = vb::detail::ScaledDecimal(n, 0))
                return vb::Variant(*entero);
        } else if (decimales <= 4) {
            if (const auto escalado = vb::detail::ScaledDecimal(n, 4))
                return vb::Variant(vb::Currency::fromScaled(*escalado));
        }
    }
    // Reached by numbers with an exponent, with more than four decimals, or that ScaledDecimal
    // does not accept; these go as floating point.
    return vb::Variant(vb::detail::ParseLeadingNumber(QString::fromStdString(n)));
}

// The column of an option button: its Tag before the first comma (no comma raises 5).
QString columnaOpcion(const QString& strTag)
{
    // For the Tag "tipo,2" InStr gives 5 and Left takes 4 characters, "tipo".
    return vb::Left(strTag, vb::InStr(strTag, QStringLiteral(",")) - 1);
}

bool valorMarcado(const vb::Variant& v)
{
    // Null and Empty count as unchecked. After that a Boolean answers for itself, and other values
    // are checked when they are a number other than 0: 1, -1 and "2" are, a text "S" is not.
    // IsNumeric stands first so that CDbl never meets such a text.
    if (v.isNull() || v.isEmpty())
        return false;
    if (v.type() == vb::VarType::Boolean)
        return v.toBool();
    return vb::IsNumeric(v) && vb::CDbl(v) != 0;
}

void mostrarFecha(QDateEdit* d, const QString& strFecha)
{
    d->setDisplayFormat(kFormatoFecha);
    // A text that is not a valid date in this format leaves the date box as it was.
    const QDate fecha = QDate::fromString(strFecha, kFormatoFecha);
    if (fecha.isValid())
        d->setDate(fecha);
}

void desmarcar(QRadioButton* o)
{
    // An exclusive button cannot be unchecked on its own.
    const bool exclusivo = o->autoExclusive();
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(exclusivo);
}

}  // namespace

void clsABM::asignarMascaras()
{
    // From the structure's fields even when it has no row, so a window opened on an empty
    // table gets its masks.
    ado::Recordset rs = m_.objRecurso->GetStructure();
    if (m_.TxtData.IsEmpty() || rs.isNothing() || rs.State() != ado::adStateOpen)
        return;
    // An open recordset without rows has no first record to move to, but its fields can still be
    // read.
    if (!rs.EOF())
        rs.MoveFirst();
    SetMasksFrom(rs);
}

void clsABM::SetMasksFrom(ado::Recordset rs)
{
    try {
        if (rs.isNothing() || rs.State() != ado::adStateOpen)
            return;
        // A box whose column is not among the fields keeps its Tag.
        ado::Fields& campos = rs.Fields();
        for (forms::TextBox* t : m_.TxtData.Elements()) {
            const int i = campos.indexOf(forms::DataField(t));
            if (i < 0)
                continue;
            ado::Field& f = campos.Item(i);
            // Applies even to a box with a Tag of its own, because the limit on characters comes
            // from the column type and not from the mask.
            basFunciones::SetAnsiOnly(t, basFunciones::isAnsiColumn(f.Type()));
            // As a Tag that is not blank is kept, the first mask given wins: a window may call
            // SetMasksFrom before the first display, and asignarMascaras will not replace its
            // masks.
            if (vb::Trim(forms::Tag(t)).isEmpty())
                forms::SetTag(t, basFunciones::GetDataType(QString::number(int(f.Type())),
                                                           std::int32_t(f.DefinedSize())));
        }
    }
    VB_RERAISE(QStringLiteral("clsABM.SetMasksFrom"))
}

void clsABM::DisplayFields()
{
    try {
        if (!mblnPrimeraVez) {
            // Raised before the work, so the set-up is tried once per controller, even if it
            // fails.
            mblnPrimeraVez = true;
            asignarMascaras();
            for (QDateEdit* d : m_.DTPData.Elements())
                mostrarFecha(d, QDate::currentDate().toString(kFormatoFecha));
        }
        DataClass& datos = *m_.objRecurso;
        if (datos.rsEOF()) {
            // From inside an edit, "&Grabar" must not be pressed by the display itself.
            if (IsEditing()) {
                ClearFields();
                return;
            }
            // A variable rather than a plain 0, because cmdABMClick takes Index by reference and
            // agregar sets it to 1.
            int intAgregar = 0;
            cmdABMClick(intAgregar);
            // A started add has already changed the caption to "&Grabar" and chosen its tab, so
            // this applies only when the add did not take place.
            if (m_.SSTData && texto(0) == Agregar)
                m_.SSTData->SetTab(1);
            return;
        }
        for (forms::TextBox* t : m_.TxtData.Elements()) {
            // A box bound to no column (a password typed anew) is the window's own.
            if (forms::DataField(t).isEmpty())
                continue;
            const vb::Variant valor = datos.Campos(forms::DataField(t));
            // A Null is shown as an empty box, and blanks at both ends, such as the padding of a
            // fixed-length column, are not shown.
            const QString v = valor.isNull() ? QString() : vb::Trim(vb::CStr(valor));
            const QString mascara = forms::Tag(t);
            if (esNumerica(mascara)) {
                t->SetAlignment(1);
                // A money mask turns 1234.5 into "1,234.50"; other numbers appear as their plain
                // text.
                t->SetText(esImporte(mascara) ? vb::Format(vb::Variant(v), kFormatoImporte) : v);
            } else {
                t->SetText(v);
            }
            // The text was trimmed or formatted for display. With the flag cleared, leaving the
            // box untouched does not write that altered text back into the record.
            forms::SetDataChanged(t, false);
        }
        for (forms::TextBox* t : m_.TxtBuscar.Elements()) {
            const QString campo = forms::DataField(t);
            // The 0 is put into the working record itself, so the key read below and PosicionarTxt
            // both work with 0 instead of Null.
            if (datos.Campos(campo).isNull())
                datos.setCampos(campo, vb::Variant(0));
            const QString clave = vb::CStr(datos.Campos(campo));
            if (clave.isEmpty()) {
                t->SetText(QString());
            } else {
                // The box's tool tip, when it has one, is added to the table name after a blank:
                // "Clientes" and "activo" are passed as "Clientes activo". A tool tip on such a
                // box is therefore part of the lookup, not just help.
                QString tabla = t->property(LookupTable).toString();
                if (!t->toolTip().isEmpty())
                    tabla += QLatin1Char(' ') + t->toolTip();
                t->SetText(vb::UCase(datos.PosicionarTxt(tabla, campo)));
                // The box shows the text found, so its key is kept in the Tag. DataLostFocus
                // writes the Tag, not the text.
                forms::SetTag(t, clave);
            }
            forms::SetDataChanged(t, false);
        }
        for (forms::ComboBox* c : m_.CmbData.Elements()) {
            basFunciones::Sn_PosicionarCombo(c, datos.Campos(forms::DataField(c)));
            forms::SetDataChanged(c, false);
        }
        for (QRadioButton* o : m_.OptData.Elements()) {
            const QString tag = forms::Tag(o);
            const QString columna = columnaOpcion(tag);
            // The sign is dropped so that a True, which is -1 as an integer, matches a Tag ending
            // in ",1". For column "tipo" and value 2 the text compared is "tipo,2"; case does not
            // matter, but a blank after the comma would prevent the match.
            const int valor = std::abs(int(vb::CInt(datos.Campos(columna))));
            if (vb::LCase(columna + QLatin1Char(',') + QString::number(valor)) == vb::LCase(tag))
                o->setChecked(true);
        }
        for (QCheckBox* c : m_.ChkData.Elements()) {
            c->setCheckState(valorMarcado(datos.Campos(forms::DataField(c))) ? Qt::Checked : Qt::Unchecked);
            forms::SetDataChanged(c, false);
        }
        for (QDateEdit* d : m_.DTPData.Elements()) {
            const vb::Variant valor = datos.Campos(forms::DataField(d));
            mostrarFecha(d, valor.isNull() ? kFechaNula : vb::Format(valor, kFormatoFecha));
        }
        // Raised last, so a window that adds its own display finds the bound controls already
        // filled. The paths for an empty table return earlier and do not raise it.
        emit Display();
    }
    VB_RERAISE(QStringLiteral("clsABM.DisplayFields"))
}

// Works on the controls alone; the working record keeps its values. The flags are cleared as well,
// so an emptied control does not count as an edit.
void clsABM::ClearFields()
{
    try {
        for (forms::TextBox* t : m_.TxtData.Elements() + m_.TxtBuscar.Elements()) {
            t->SetText(QString());
            forms::SetDataChanged(t, false);
        }
        for (forms::ComboBox* c : m_.CmbData.Elements()) {
            // -1 means no item chosen, which DataLostFocus does not write.
            c->SetListIndex(-1);
            forms::SetDataChanged(c, false);
        }
        for (QRadioButton* o : m_.OptData.Elements())
            desmarcar(o);
        for (QCheckBox* c : m_.ChkData.Elements()) {
            c->setCheckState(Qt::Unchecked);
            forms::SetDataChanged(c, false);
        }
        for (QDateEdit* d : m_.DTPData.Elements())
            mostrarFecha(d, kFechaNula);
    }
    VB_RERAISE(QStringLiteral("clsABM.ClearFields"))
}

void clsABM::DataGotFocus(const QString& TipoControl, int Index)
{
    try {
        // Only text boxes of the family "txt" are highlighted; the other prefixes are accepted and
        // ignored, so a window can send every focus event here.
        if (vb::LCase(TipoControl) != QLatin1String("txt"))
            return;
        forms::TextBox* t = m_.TxtData(Index);
        // A single character is not worth a highlight.
        if (t->Text().size() > 1) {
            t->SetSelStart(0);
            t->SetSelLength(100);
            forms::SetBackColor(t, kColorFoco);
        }
    }
    VB_RERAISE(QStringLiteral("clsABM.DataGotFocus"))
}

// Writes into the working record in memory; nothing is saved until Grabar. The prefix picks the
// family, and an unknown prefix does nothing.
void clsABM::DataLostFocus(const QString& TipoControl, int Index)
{
    try {
        const QString tipo = vb::LCase(TipoControl);
        DataClass& datos = *m_.objRecurso;
        if (tipo == QLatin1String("txt")) {
            forms::TextBox* t = m_.TxtData(Index);
            const QString campo = forms::DataField(t);
            if (campo.isEmpty()) {
                forms::SetBackColor(t, kBlanco);
                return;
            }
            // How a user empties a column: the text "Null", exactly.
            if (t->Text() == QLatin1String("Null")) {
                datos.setCampos(campo, vb::Variant::Null());
                return;
            }
            if (forms::DataChanged(t)) {
                const QString mascara = forms::Tag(t);
                if (vb::UCase(vb::Left(mascara, 1)) == QLatin1String("N")) {
                    // The commas are the grouping that the money format puts in. For "1,234.5" the
                    // text becomes "1234.5", the record gets the money value 1234.5, and the box
                    // then shows "1,234.50".
                    const QString sinComas = QString(t->Text()).remove(QLatin1Char(','));
                    t->SetText(sinComas);
                    datos.setCampos(campo, numeroDelTexto(sinComas));
                    if (esImporte(mascara))
                        t->SetText(vb::Format(vb::Variant(sinComas), kFormatoImporte));
                } else {
                    datos.setCampos(campo, vb::Variant(t->Text()));
                }
            }
            forms::SetBackColor(t, kBlanco);
        } else if (tipo == QLatin1String("cmb")) {
            forms::ComboBox* c = m_.CmbData(Index);
            // The column gets the number stored with the item, not the text shown. An untouched
            // combo writes nothing, so a value that is not in its list survives an edit.
            if (c->ListIndex() >= 0 && forms::DataChanged(c))
                datos.setCampos(forms::DataField(c), vb::Variant(c->ItemData(c->ListIndex())));
            forms::SetBackColor(c, kBlanco);
        } else if (tipo == QLatin1String("txb")) {
            forms::TextBox* t = m_.TxtBuscar(Index);
            // What is written is the key in the Tag, so whoever changes the text of such a box
            // must set its Tag too.
            if (!t->Text().isEmpty() && forms::DataChanged(t))
                datos.setCampos(forms::DataField(t), vb::Variant(forms::Tag(t)));
            forms::SetBackColor(t, kBlanco);
        } else if (tipo == QLatin1String("opt")) {
            QRadioButton* o = m_.OptData(Index);
            const QString tag = forms::Tag(o);
            const QString columna = columnaOpcion(tag);
            if (o->isChecked())
                datos.setCampos(columna, vb::Variant(vb::Right(tag, 1)));
            else
                datos.setCampos(columna, vb::Variant(0));
        } else if (tipo == QLatin1String("chk")) {
            QCheckBox* c = m_.ChkData(Index);
            // An untouched box keeps the column as it was: a stored -1 is shown as checked and
            // remains -1 until the user changes the box.
            if (forms::DataChanged(c)) {
                if (c->checkState() == Qt::Unchecked) {
                    datos.setCampos(forms::DataField(c), vb::Variant(0));
                } else {
                    // A grey box becomes checked; the column gets 1, never -1.
                    c->setCheckState(Qt::Checked);
                    datos.setCampos(forms::DataField(c), vb::Variant(1));
                }
            }
        } else if (tipo == QLatin1String("dtp")) {
            QDateEdit* d = m_.DTPData(Index);
            // No changed flag is consulted for dates: each time the box is left, the date it shows
            // is written, as text in kFormatoFecha.
            datos.setCampos(forms::DataField(d), vb::Variant(d->date().toString(kFormatoFecha)));
        }
    }
    VB_RERAISE(QStringLiteral("clsABM.DataLostFocus"))
}

// Gives every frame the same state. Callers that need frames to differ apply a mask with
// Sn_CtrlEnabled afterwards, so this call must come first.
void clsABM::EnableFrame(bool blnValor)
{
    try {
        for (QWidget* f : m_.Fradata.Elements())
            f->setEnabled(blnValor);
    }
    VB_RERAISE(QStringLiteral("clsABM.EnableFrame"))
}
