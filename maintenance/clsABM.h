#pragma once

// The maintenance controller: one per maintenance window. It binds the window's control
// arrays to one data object and runs the ten buttons CmdABM(0) to CmdABM(9) as two states,
// read from the captions of buttons 0 and 1: browse ("&Agregar", "&Editar") and edit
// ("&Grabar", "&Cancelar"). It shows the working record in the bound controls
// (DisplayFields), empties them (ClearFields) and writes one control back into the record
// when it is left (DataLostFocus). It never moves the focus; it does select tabs.
//
// Every member passes its errors up with " | clsABM.<member>" added to the source (number 1
// keeps its source) and shows or logs nothing itself; the window's handler reports them.

#include "foundation/DataClass.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/TabPages.h"
#include "platform/forms/TextBox.h"
#include "platform/vb/Variant.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>

#include <memory>

namespace grid {
class FlexGrid;
}

class clsABM : public QObject {
    Q_OBJECT
public:
    // The captions that are the state, and the state texts.
    static inline const QString Agregar = QStringLiteral("&Agregar");
    static inline const QString Editar = QStringLiteral("&Editar");
    static inline const QString Grabar = QStringLiteral("&Grabar");
    static inline const QString Cancelar = QStringLiteral("&Cancelar");
    static inline const QString Consultando = QStringLiteral("Consultando...");
    static inline const QString Agregando = QStringLiteral("Agregando...");
    static inline const QString Editando = QStringLiteral("Editando...");

    // The 23 arguments of Parameters, in their order; what a window does not give stays
    // empty. A window fills it with designated initialisers, in this order.
    struct Arguments {
        QWidget* frmTemp = nullptr;                       // closed by Salir
        std::shared_ptr<DataClass> objRecurso{};          // the data object
        QString NameObjRecursos{};                        // kept, not used
        forms::ControlArray<QPushButton> CmdABM{};        // the ten buttons
        forms::ControlArray<QWidget> Fradata{};           // frame 0 the fields, frame 1 the grid
        forms::ControlArray<forms::TextBox> TxtData{};    // "txt"; element 0 the key box
        forms::ControlArray<QLabel> PicBuscar{};          // lookup pictures
        forms::ControlArray<forms::TextBox> TxtBuscar{};  // "txb": the table in LookupTable
        QLabel* lblEstado = nullptr;
        forms::ControlArray<forms::ComboBox> CmbData{};  // "cmb"
        forms::ControlArray<QRadioButton> OptData{};     // "opt": Tag "column,digit"
        forms::ControlArray<QWidget> mskData{};          // kept, not used
        forms::ControlArray<QCheckBox> ChkData{};        // "chk"
        forms::ControlArray<QPushButton> cmdBuscar{};    // kept, not used
        grid::FlexGrid* FgrData = nullptr;               // only its presence counts
        forms::TabPages* SSTData = nullptr;              // tab 1 "Selección", tab 2 "Datos"
        bool CargarIcons = false;
        bool BuscarNumero = false;
        forms::ControlArray<QDateEdit> DTPData{};  // "dtp"
        forms::ComboBox* cmbOrden = nullptr;       // taken unless ModuloName is "clsSistema"
        bool blnTxtIdDisabled = false;
        QLineEdit* TxtAux1 = nullptr;  // receive the key and the name chosen by Buscar
        QLineEdit* TxtAux2 = nullptr;
    };

    // The dynamic property of a lookup box (family "txb") that names its table.
    static constexpr char LookupTable[] = "LookupTable";

    explicit clsABM(QObject* parent = nullptr);

    // Binds a window: keeps the controls, enables the key box unless blnTxtIdDisabled,
    // disables every frame; with CargarIcons also the tool tips, "Consultando..." and the
    // frame mask "01". The bound controls raise their changed flag on the user's edits.
    void Parameters(const Arguments& args);
    // Runs button Index in the current state; after an Agregar Index reads 1. Always true.
    // The focused bound control is written back first, so an access key saves what was typed.
    bool cmdABMClick(int& Index);
    // A text box with no DataField is left to its window: never shown, written or masked.
    // Shows the working record in the bound controls (masks from the data object's
    // structure on the first call) and raises Display; on an empty table it starts an add
    // instead (from the browse state) or empties the fields (from the edit state).
    void DisplayFields();
    void ClearFields();
    // Family prefix ("txt", "txb", "cmb", "chk", "opt", "dtp", any case) and index.
    void DataGotFocus(const QString& TipoControl, int Index);
    void DataLostFocus(const QString& TipoControl, int Index);
    // The column the data object navigates by; refreshed from the order combo at every click.
    QString orden() const;
    void setOrden(const QString& vNewValue);
    // The order value kept for Cancelar, as text.
    QString ValorCampo() const;
    void setValorCampo(const QString& vNewValue);
    // Sizes the key values to the names given, all empty; element 0 goes to BORRAR.
    void setKeyFieldsName(const QStringList& ArrayKeyFieldsName);
    // Back to browsing after a save.
    void ReponerBoton();
    // The column by which Cancelar finds the record shown before the add or edit; by
    // default the key box's (TxtData(0)) column. A window whose first box is not the key
    // names the key here.
    void setReloadKey(const QString& strCampo) { mstrCampoRecarga = strCampo; }

    // The masks of the text boxes from the fields of rs that their DataField names (a box
    // with a Tag of its own keeps it), as the first display takes them from GetStructure;
    // for a data object whose structure does not describe its columns.
    void SetMasksFrom(ado::Recordset rs);

    // The edit state, as the captions say.
    bool IsEditing() const;
    DataClass* DataObject() const { return m_.objRecurso.get(); }

signals:
    // The end of a DisplayFields that showed a record.
    void Display();

private:
    void agregar(int& Index);
    void editar();
    void grabar();
    void cancelar();
    void borrar();
    void buscar();
    void salir();
    // Remembers the shown record's order value and key, for Cancelar.
    void recordarRegistro();
    // The record shown before the add or edit, by its key; else by the order; else the first.
    void recargarRegistro(bool porValor);
    bool hayRegistro();
    void cerrarVentana();
    void escribirCampoConFoco();
    void estadoEdicion(const QString& strEstado);
    void botonesConsulta();  // captions "&Agregar" / "&Editar", every button enabled
    void seleccionarTab(int tab);
    void asignarMascaras();
    void EnableFrame(bool blnValor);
    QString texto(int boton) const;

    Arguments m_;
    QString mstrOrden;
    vb::Variant mvntValorCampo;
    vb::Variant mvntClave;  // the key of the record shown before the add or edit
    QString mstrCampoClave;
    QString mstrCampoRecarga;
    QStringList mstrKeyFieldsName;
    QList<vb::Variant> mvntKeyValues;
    bool mblnPrimeraVez = false;
};
