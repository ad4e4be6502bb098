#pragma once

#include "foundation/DataClass.h"
#include "platform/ado/Recordset.h"
#include "platform/forms/ControlArray.h"
#include "platform/vb/Variant.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>

// The application context: what every part of the program needs to know about the run.
// Ids are held as 32-bit integers.
//
// A second instance serves the company-parameters window as its data object over the one
// row of table Sistema (the data-object half below); objSistema never uses that half.
class clsSistema : public DataClass {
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

    // ---- Data-object half: the company parameters of table Sistema ----

    // The optional controls of Parameters, by name as the window hands them over; what this
    // object does not keep is accepted and ignored, so the window passes its arrays as it
    // passes them to the controller.
    struct WindowControls {
        forms::ControlArray<QLineEdit> TxtData{};
        forms::ControlArray<QWidget> PicBuscar{};
        forms::ControlArray<QWidget> TxtBuscar{};
        QWidget* lblEstado = nullptr;
        forms::ControlArray<QComboBox> CmbData{};
        forms::ControlArray<QAbstractButton> OptData{};
        forms::ControlArray<QWidget> mskData{};
        forms::ControlArray<QAbstractButton> ChkData{};
        forms::ControlArray<QWidget> cmdBuscar{};
        QWidget* FgrData = nullptr;
        QWidget* SSTData = nullptr;
        bool BuscarNumero = false;
    };
    // Binds a three-button window: keeps the window, its buttons, frames, text boxes, combo
    // boxes, option buttons and check boxes; disables every frame; buttons 0 to 2 get the
    // tool tips "Aceptar ", "Apliacar Cambios" and "Salir " and their pictures from
    // StrPathIconos (a missing picture leaves the caption). objRecurso and NameObjRecursos
    // are the controller's and are not kept.
    void Parameters(QWidget* frmTemp, DataClass* objRecurso, const QString& NameObjRecursos,
                    const forms::ControlArray<QAbstractButton>& CmdABM,
                    const forms::ControlArray<QWidget>& Fradata, const WindowControls& controles);
    void Parameters(QWidget* frmTemp, DataClass* objRecurso, const QString& NameObjRecursos,
                    const forms::ControlArray<QAbstractButton>& CmdABM,
                    const forms::ControlArray<QWidget>& Fradata);

    // camponombre and edicion of the sis_tablascampos rows of table "Sistema", read-only.
    ado::Recordset GetStructure() override;
    // Whether Sistema has no row; the working record is not touched.
    bool rsEOF() override;
    QString ModuloName() const override { return QStringLiteral("clsSistema"); }
    QString TablaName() const override { return QStringLiteral("Sistema"); }
    // A column of the working record; "nombre" (any case) reads upper-case.
    vb::Variant Campos(const QString& strCampoNombre) override;
    // "nombre" is stored trimmed and upper-case; any other column takes the value as it
    // comes, the empty text included. Nothing is cut or converted here.
    void setCampos(const QString& strCampoNombre, vb::Variant vntcampovalor) override;
    // An empty new row of Sistema as the working recordset.
    ado::Recordset AGREGAR() override;
    // Saves the working record when nombre is filled; shows its own failures and answers
    // false for them.
    bool Grabar() override;
    // Marks the working record deleted (borrado = 1) and saves it; Id is not used.
    void BORRAR(const vb::Variant& Id = vb::Variant()) override;
    // Every row of Sistema as the working recordset, the first one current.
    void abrirrs();
    // The window's buttons: 0 "&Aceptar" (NombreTitular required), 1 "&Aplicar" (no
    // check) write the row and read the computer's name again; any other index does
    // nothing. Every failure is shown here and none is passed on.
    void cmdBoton(std::int16_t Index);

    // The working recordset as abrirrs or AGREGAR left it (its fields give each column's
    // type and size, for the window's edit masks); a new, closed one before either ran.
    ado::Recordset WorkingRecordset() { return datos(); }
    // What Parameters kept.
    QWidget* BoundWindow() const { return frmTemp_.data(); }
    const forms::ControlArray<QAbstractButton>& Buttons() const { return CmdABM_; }
    const forms::ControlArray<QWidget>& Frames() const { return Fradata_; }
    const forms::ControlArray<QLineEdit>& TextBoxes() const { return TxtData_; }
    const forms::ControlArray<QComboBox>& ComboBoxes() const { return CmbData_; }
    const forms::ControlArray<QAbstractButton>& OptionButtons() const { return OptData_; }
    const forms::ControlArray<QAbstractButton>& CheckBoxes() const { return ChkData_; }

    // ---- end of the data-object half ----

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
    // The working recordset of the data-object half, made (new and closed) on first use.
    ado::Recordset& datos();
    // BeginT, the pending rows of the working recordset in one batch, CommitT; rolled back
    // before a failure leaves, the edits staying pending.
    void escribirFila();
    // Error 1 naming the column when its value is Null or blank.
    void exigir(const QString& strCampo);

    ado::Recordset rs_;  // working recordset of GetMenuAyuda, released after use

    ado::Recordset rsDatos_;  // the Sistema rows of abrirrs or AGREGAR
    ado::Recordset rsEof_;    // the last answer of rsEOF
    QPointer<QWidget> frmTemp_;
    forms::ControlArray<QAbstractButton> CmdABM_;
    forms::ControlArray<QWidget> Fradata_;
    forms::ControlArray<QLineEdit> TxtData_;
    forms::ControlArray<QComboBox> CmbData_;
    forms::ControlArray<QAbstractButton> OptData_;
    forms::ControlArray<QAbstractButton> ChkData_;
};

// The one context of the process: nullptr until start-up creates it with new; never deleted.
extern clsSistema* objSistema;
