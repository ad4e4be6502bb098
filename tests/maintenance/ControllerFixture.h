/*
 * Lets tests drive clsABM without a database or a user. FakeDatos answers from plain public
 * members and logs calls as text, Ventana builds the widgets and packs them into the controller's
 * argument structure, and ControllerTest answers the dialogs and collects reported errors. A test
 * sets the data object's answers, passes it to argumentos, runs the controller, and then reads
 * llamadas, cajas and reportados. The data object is shared through a shared_ptr, so the test can
 * keep its own handle to change answers and read the log while the controller uses it.
 */
#pragma once

// The maintenance controller on a window of real widgets and a data object of the test's
// own: the data object keeps one record in memory, answers what the test sets, and writes
// down every call that reads or changes records. The program's message box is answered
// from a queue and recorded as "text [buttons]".

#include "foundation/DataClass.h"
#include "foundation/FrmMsg.h"
#include "maintenance/clsABM.h"
#include "platform/forms/Forms.h"
#include "platform/forms/FormBase.h"
#include "platform/grid/FlexGrid.h"
#include "platform/skin/Skn.h"
#include "platform/vb/ErrObject.h"
#include "platform/vb/Runtime.h"
#include "tests/foundation/OwnBoxAnswers.h"
#include "tests/support/QtTestApp.h"

#include <QFrame>
#include <QMap>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace abmtest {

// The public members are the test's controls and may be changed between calls. Moving, searching,
// saving and deleting only leave a line in llamadas: registro keeps its values, so a test that
// wants another record after a move must set it itself.
class FakeDatos : public DataClass {
public:
    QString modulo = QStringLiteral("clsTablas");
    bool vacia = false;       // rsEOF
    bool grabado = true;      // what Grabar returns
    bool hallado = true;      // what GetByKey returns
    bool conRegistro = true;  // the working record exists (GetStructure)
    QMap<QString, vb::Variant> registro{{QStringLiteral("Id"), vb::Variant(5)},
                                        {QStringLiteral("Nombre"), vb::Variant("ANA")}};
    // Types and sizes of the structure's fields, by column.
    QList<std::tuple<QString, ado::DataTypeEnum, long>> estructura{{QStringLiteral("Id"), ado::adInteger, 4},
                                                                   {QStringLiteral("Nombre"), ado::adVarChar,
                                                                    50}};
    QStringList llamadas;
    // It receives the bare member name before the member does its work, and throws to simulate a
    // failure. Campos stands for both reading and writing a field, so a function that raises on
    // that name stops both.
    std::function<void(const QString&)> falla;  // raises from the named member

    QString ModuloName() const override { return modulo; }
    QString TablaName() const override { return QStringLiteral("Rubros"); }
    vb::Variant Campos(const QString& c) override
    {
        // A read can be made to fail but is not logged, which keeps llamadas free of the many
        // reads made while filling the window. Column names must match exactly, case included, or
        // ItemNotFound is raised.
        probar(QStringLiteral("Campos"));
        if (!registro.contains(c))
            vb::RaiseRuntime(vb::ErrNumber::ItemNotFound);
        return registro.value(c);
    }
    void setCampos(const QString& c, vb::Variant v) override
    {
        // Writing 5 to Id is logged as "Campos(Id)=" followed by the value's debug text. If falla
        // throws here, registro is left unchanged. An unknown column is added instead of refused,
        // unlike in the reading member.
        anotar(QStringLiteral("Campos(%1)=%2").arg(c, v.debugText()));
        registro[c] = v;
    }
    ado::Recordset AGREGAR() override
    {
        anotar(QStringLiteral("AGREGAR"));
        // The columns stay and their values become Null, so later reads see a blank new record and
        // not a missing column. The returned recordset is a default one and carries no data.
        for (auto it = registro.begin(); it != registro.end(); ++it)
            it.value() = vb::Variant::Null();
        return ado::Recordset();
    }
    bool Grabar() override
    {
        anotar(QStringLiteral("Grabar"));
        return grabado;
    }
    void BORRAR(const vb::Variant& Id) override { anotar(QStringLiteral("BORRAR(%1)").arg(Id.debugText())); }
    void MoveFirst(const QString& o) override { anotar(QStringLiteral("MoveFirst(%1)").arg(o)); }
    void MoveLast(const QString& o) override { anotar(QStringLiteral("MoveLast(%1)").arg(o)); }
    void MoveNext(const QString& o) override { anotar(QStringLiteral("MoveNext(%1)").arg(o)); }
    void MovePrevious(const QString& o) override { anotar(QStringLiteral("MovePrevious(%1)").arg(o)); }
    void Move(const vb::Variant& o, const vb::Variant& v) override
    {
        anotar(QStringLiteral("Move(%1,%2)").arg(vb::CStr(o), v.debugText()));
    }
    bool GetByKey(std::int32_t id, const QString& texto, const QString& campo) override
    {
        anotar(QStringLiteral("GetByKey(%1,%2,%3)").arg(id).arg(texto, campo));
        return hallado;
    }
    void Find(QLineEdit*, QLineEdit*, const QString&) override { anotar(QStringLiteral("Find")); }
    ado::Recordset GetStructure() override
    {
        probar(QStringLiteral("GetStructure"));
        ado::Recordset rs = ado::Recordset::New();
        // The fields have to be appended before Open, as ADO requires for a recordset built in
        // memory. With conRegistro false the result is open and has its columns but no row.
        for (const auto& [nombre, tipo, largo] : estructura)
            rs.Fields().Append(nombre, tipo, largo);
        rs.Open();
        if (conRegistro) {
            rs.AddNew();
            rs.Update();
        }
        return rs;
    }
    bool rsEOF() override
    {
        probar(QStringLiteral("rsEOF"));
        return vacia;
    }
    QString PosicionarTxt(const QString& t, const QString& c) override
    {
        anotar(QStringLiteral("PosicionarTxt(%1,%2)").arg(t, c));
        // The result depends on the stored value and not on the text passed in: with Id holding 5,
        // a call for column "Id" returns "Nombre de 5".
        return QStringLiteral("Nombre de %1").arg(vb::CStr(registro.value(c)));
    }

private:
    void probar(const QString& miembro)
    {
        if (falla)
            falla(miembro);
    }
    void anotar(const QString& llamada)
    {
        // The name is cut at the first parenthesis, so "Move(Nombre,5)" is offered to falla as
        // "Move" and "Grabar" as it is. The check comes before the append, so a call that throws
        // does not appear in llamadas.
        probar(llamada.section(QLatin1Char('('), 0, 0));
        llamadas << llamada;
    }
};

// A window of the template's families: ten buttons, two frames (fields, grid), text boxes
// bound to Id and Nombre, the state label, a grid, the two tabs, the order combo and the
// two hidden boxes.
class Ventana : public QWidget {
public:
    explicit Ventana(bool conGrilla)
    {
        for (int i = 0; i < 10; ++i) {
            auto* b = new QPushButton(this);
            b->setObjectName(QStringLiteral("CmdABM_%1").arg(i));
        }
        SSTData = new forms::TabPages(this);
        SSTData->AddTab(QStringLiteral("Selección"));
        SSTData->AddTab(QStringLiteral("Datos"));
        // Pages are numbered from 1. Frame 0, with the fields, sits on the second tab, and frame
        // 1, with the grid, on the first, so frame and page numbers run in opposite order.
        auto* campos = new QFrame(SSTData->Page(2));
        campos->setObjectName(QStringLiteral("FraData_0"));
        auto* lista = new QFrame(SSTData->Page(1));
        lista->setObjectName(QStringLiteral("FraData_1"));
        for (int i = 0; i < 2; ++i) {
            auto* t = new forms::TextBox(campos);
            t->setObjectName(QStringLiteral("TxtData_%1").arg(i));
            forms::SetDataField(t, i == 0 ? QStringLiteral("Id") : QStringLiteral("Nombre"));
        }
        // Without a grid the pointer stays null and goes to the controller that way, which lets
        // tests cover windows that have no list.
        if (conGrilla)
            grilla = new grid::FlexGrid(lista);
        lblEstado = new QLabel(this);
        cmbOrden = new forms::ComboBox(this);
        cmbOrden->AddItem(QStringLiteral("Nombre"));
        cmbOrden->AddItem(QStringLiteral("Id"));
        cmbOrden->SetListIndex(0);
        TxtAux1 = new forms::TextBox(this);
        TxtAux2 = new forms::TextBox(this);
        // The arrays collect controls by object name, so they are filled after all the controls
        // have been created and named.
        CmdABM = forms::ControlArray<QPushButton>(this, QStringLiteral("CmdABM"));
        FraData = forms::ControlArray<QWidget>(this, QStringLiteral("FraData"));
        TxtData = forms::ControlArray<forms::TextBox>(this, QStringLiteral("TxtData"));
        CmdABM(0)->setText(clsABM::Agregar);
        CmdABM(1)->setText(clsABM::Editar);
    }

    clsABM::Arguments argumentos(std::shared_ptr<DataClass> datos)
    {
        // Designated initializers must follow the order in which clsABM::Arguments declares its
        // members, so a new one has to go in its declared place and not at the end by habit.
        return {.frmTemp = this,
                .objRecurso = std::move(datos),
                .NameObjRecursos = QStringLiteral("Tablas"),
                .CmdABM = CmdABM,
                .Fradata = FraData,
                .TxtData = TxtData,
                .lblEstado = lblEstado,
                .FgrData = grilla,
                .SSTData = SSTData,
                .CargarIcons = true,
                .BuscarNumero = false,
                .cmbOrden = cmbOrden,
                .blnTxtIdDisabled = false,
                .TxtAux1 = TxtAux1,
                .TxtAux2 = TxtAux2};
    }

    // "1" for each enabled element, in index order.
    template <class T>
    static QString habilitados(const forms::ControlArray<T>& a)
    {
        // With ten buttons of which the first two are enabled the result is "1100000000".
        // isEnabled also answers false for a control inside a disabled parent, so text boxes show
        // as 0 when their frame is off.
        QString s;
        for (T* w : a.Elements())
            s += w->isEnabled() ? u'1' : u'0';
        return s;
    }

    forms::ControlArray<QPushButton> CmdABM;
    forms::ControlArray<QWidget> FraData;
    forms::ControlArray<forms::TextBox> TxtData;
    grid::FlexGrid* grilla = nullptr;
    forms::TabPages* SSTData = nullptr;
    QLabel* lblEstado = nullptr;
    forms::ComboBox* cmbOrden = nullptr;
    forms::TextBox* TxtAux1 = nullptr;
    forms::TextBox* TxtAux2 = nullptr;
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::EnsureQtApp();
        // Seams and the error handler are global to the process, so each test starts from the
        // defaults before installing its own.
        forms::ResetSeams();
        forms::RegisterMainWindow(nullptr);
        forms::SetErrorHandler([this](const vb::ErrObject& e, const QString& origen, long) {
            reportados << origen + QStringLiteral(": ") + e.Description;
        });
        forms::seams().showModal = [this](QDialog* d) -> int {
            // Answers are taken from respuestas, which a test fills before the action that opens
            // the boxes. The text of each box goes to cajas in the order shown.
            const auto caja = testfoundation::AnswerOwnBox(d, respuestas,
                                                           testfoundation::BoxText::WithButtons);
            if (!caja) {
                ADD_FAILURE() << "unexpected dialog " << d->metaObject()->className();
                return 0;
            }
            cajas << *caja;
            return 1;
        };
    }
    void TearDown() override
    {
        // Both handlers capture this fixture, so they are removed before it is destroyed; a later
        // dialog or error would otherwise call into a dead object.
        forms::ResetSeams();
        forms::SetErrorHandler({});
    }

    QStringList cajas;
    QList<long> respuestas;
    QStringList reportados;
};

}  // namespace abmtest
