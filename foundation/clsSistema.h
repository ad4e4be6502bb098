#pragma once

#include "platform/ado/Recordset.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

// The application context: what every part of the program needs to know about the run.
// Ids are held as 32-bit integers.
class clsSistema {
public:
    // Public fields, in declaration order.
    bool Depurar = false;
    QString Terminal;
    std::int32_t UsuarioId = 0;
    QString Usuario;
    std::int32_t intSistemaId = 0;
    QString Empresa;
    QString Direccion;
    QString Telefono;
    QString cuit;
    QString IngBrutos;
    QString Actividad;
    QString localidad;
    QString provincia;
    QString codpostal;
    QString NroAgenteIBrutos;
    std::int32_t EmpresaId = 0;
    std::int32_t CajaId = 0;
    QString StrPathBase;
    QString StrPathIconos;
    QString StrPathPublicidad;
    QString StrPathPaquetes;
    QString StrPathSistema;
    QString StrSistema;
    QString StrServer;
    QString StrUser;
    QString strBase;
    QString strBaseContabilidad;
    QString strBaseCtaCte;
    QString strBaseSistema;
    QString ImpresoraListados;
    QString ImpresoraFactura;

    // ---- Data-object members of the company-parameters window go here ----
    // (Parameters, GetStructure, rsEOF, ModuloName, TablaName, Campos, AGREGAR, Grabar,
    //  BORRAR, abrirrs, cmdBoton and their private state.)
    // ---- end of the data-object members ----

    // Terminal takes the computer's name; when it cannot be read Terminal keeps its value.
    void Initialize();
    // 3: the access is not assigned to this terminal; 1: the user is assigned to it;
    // 4: not assigned and the access is interactive; 2: not assigned, not interactive.
    // intUsuarioId 0 means UsuarioId.
    std::int16_t TieneAcceso(const QString& strAcceso, std::int32_t intUsuarioId = 0);
    // Editable, disconnected recordset of the menuayuda rows of a window, ordered by orden.
    ado::Recordset GetMenuAyuda(const QString& strFormulario);
    // Returns Empty.
    vb::Variant GetCajaId();

private:
    ado::Recordset rs_;  // working recordset of GetMenuAyuda, released after use
};

// The one context of the process: nullptr until start-up creates it with new; never deleted.
extern clsSistema* objSistema;
