#include "shell/clsUsuarios.h"

#include "foundation/basConexiones.h"
#include "maintenance/basFunciones.h"
#include "maintenance/basUsuarios.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"

#include <QLineEdit>

namespace {

const QString kTabla = QStringLiteral("Usuarios");
const QString kClave = QStringLiteral("UsuarioId");

// An empty text is stored as such, a number always as parsed, and a row must be current.
constexpr maintenance::FieldRules kReglas{.emptyKeepsValue = false,
                                          .quietWithoutRow = true,
                                          .skipServerAssigned = false,
                                          .nullNumberFails = true,
                                          .trimText = false};

}  // namespace

clsUsuarios::clsUsuarios() : clsTablas(QStringLiteral("clsUsuarios | .Grabar"), kReglas)
{
    clsTablas::Parametro(kTabla, kClave);
    RefuseRepeatedLiveName();
}

void clsUsuarios::Parametro(const QString& strNombreTabla, const QString& strNombreId, const vb::Variant&)
{
    mstrTablaGrilla = strNombreTabla;
    mstrIdGrilla = strNombreId;
}

bool clsUsuarios::GetByKey(std::int32_t lngId, const QString&, const QString&)
{
    // The old working record is replaced even when no row matches, so after a false result datos()
    // stands at EOF.
    datos() = Navegador().rowsWhere(kClave, vb::Variant(lngId));
    return !datos().EOF();
}

void clsUsuarios::Move(const vb::Variant& strorden, const vb::Variant& vntcampovalor)
{
    datos() = Navegador().move(vb::CStr(strorden), vntcampovalor, datos(),
                               maintenance::TableNavigator::WhenMissing::FirstRow);
}

void clsUsuarios::buscar(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto)
{
    if (txt3)
        recibir({txt1, txt2, txt3});
    else
        recibir({txt1, txt2});
    basUsuarios::PG_Ayudas(QStringLiteral("Select UsuarioId,Nombre from Usuarios order by 2"), TablaName(),
                           QStringLiteral("ID,Usuario"), QStringLiteral("UsuarioId,Nombre"), false, strTexto);
    // Only the text of txt1 is tested, so a key that was there before the lookup also causes a
    // move. With "12" in it the call is Move("UsuarioId", "12"); if no row has that key, the first
    // row becomes current.
    if (txt1 && abierto() && !txt1->text().isEmpty())
        Move(vb::Variant(kClave), vb::Variant(txt1->text()));
}

void clsUsuarios::Find(QLineEdit* txt1, QLineEdit* txt2, const QString&)
{
    buscar(txt1, txt2, nullptr, QString());
}

void clsUsuarios::FindCod(QLineEdit* txt1, QLineEdit* txt2, QLineEdit* txt3, const QString& strTexto,
                          const QString&)
{
    buscar(txt1, txt2, txt3, strTexto);
}

void clsUsuarios::FindNom(QLineEdit*, QLineEdit*, QLineEdit*, const QString&, const QString&)
{
    NotOffered("FindNom");
}

ado::Recordset clsUsuarios::GetAllDatos()
{
    // No value is returned here, so NotOffered must leave by raising.
    NotOffered("GetAllDatos");
}

QString clsUsuarios::PosicionarTxt(const QString& strTabla, const QString& strID)
{
    if (datos().Fields(strID).Value().isNull())
        return QString();
    return clsTablas::PosicionarTxt(strTabla, strID);
}

void clsUsuarios::Cargar_Grilla(grid::FlexGrid* fgrGrilla)
{
    // The name comes from the program, never from a user; before it there is no table.
    if (mstrTablaGrilla.isEmpty())
        vb::RaiseRuntime(vb::ErrNumber::ObjectNotSet);
    ado::Recordset rs =
        basConexiones::GetRs(QStringLiteral("SELECT * FROM ") + maintenance::sqlName(mstrTablaGrilla), false);
    basFunciones::Sn_CargarGrilla(fgrGrilla, rs, QString(), QString(), 0, true, false);
}
