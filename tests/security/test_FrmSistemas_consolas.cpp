// The systems window among the console's other windows and beside a second console: a system
// added here reaches the profile editor and the function browser, and an edit or a delete
// of a system someone else changed meanwhile is refused without overwriting anything.

#include "tests/security/FrmSistemasFixture.h"

#include "foundation/clsSistema.h"
#include "platform/forms/TreeView.h"
#include "security/FrmFunciones.h"
#include "security/FrmPermisos.h"
#include "shell/GetDatosMenu.h"

using testsecurity::FrmSistemasTest;

namespace {

QStringList Sistemas(forms::ComboBox* c)
{
    QStringList out;
    for (int i = 0; i < c->ListCount(); ++i)
        out << c->List(i) + u'=' + QString::number(c->ItemData(i));
    return out;
}

template <class T>
T* Hijo(MDIMenu& m, const char* nombre)
{
    return qobject_cast<T*>(m.OpenChild(QString::fromUtf8(nombre)));
}

void CerrarHijo(QWidget* w)
{
    forms::FrameWidget(w)->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

// Added in the systems window, harvested as a program of the suite does on its first run with
// "Menu": the profile editor and the function browser offer it when they are next opened, and
// the browser shows its menu.
TEST_F(FrmSistemasTest, ASystemAddedHereReachesTheProfileEditorAndTheBrowser)
{
    MDIMenu& m = Principal();
    m.mnuPermisos_Click();
    ASSERT_TRUE(Hijo<FrmPermisos>(m, "FrmPermisos"));
    EXPECT_EQ(Sistemas(Hijo<FrmPermisos>(m, "FrmPermisos")->CmbData(0)),
              (QStringList{"OTRO=2", "SEGURIDAD=1", "VENTAS=5"}));
    CerrarHijo(m.OpenChild(QStringLiteral("FrmPermisos")));

    FrmSistemas* w = Abrir();
    Boton(w, 0);
    Escribir(w->TxtData(0), QStringLiteral("7"));
    Escribir(w->TxtData(1), QStringLiteral("compras"));
    Escribir(w->TxtData(2), QStringLiteral("compras"));
    QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
    ASSERT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
    EXPECT_TRUE(Cerrar(w));

    const QString propio = objSistema->StrSistema;
    objSistema->StrSistema = QStringLiteral("COMPRAS");
    basUsuarios::GetDatosMenu();
    objSistema->StrSistema = propio;
    QStringList principales;
    QSqlQuery q(Db());
    ASSERT_TRUE(q.exec(
        QStringLiteral("SELECT NombreReal FROM Menu WHERE SistemaId = 7 AND Padre = '' ORDER BY Nro")));
    while (q.next())
        principales << q.value(0).toString();
    ASSERT_FALSE(principales.isEmpty());

    m.mnuPermisos_Click();
    auto* permisos = Hijo<FrmPermisos>(m, "FrmPermisos");
    ASSERT_TRUE(permisos);
    EXPECT_EQ(Sistemas(permisos->CmbData(0)),
              (QStringList{"COMPRAS=7", "OTRO=2", "SEGURIDAD=1", "VENTAS=5"}));

    m.mnuFunciones_Click();
    auto* funciones = Hijo<FrmFunciones>(m, "FrmFunciones");
    ASSERT_TRUE(funciones);
    ASSERT_EQ(funciones->CmbData(0)->List(0), "COMPRAS");
    EXPECT_EQ(funciones->CmbData(0)->ItemData(0), 7);
    funciones->CmbData(0)->SetListIndex(0);
    forms::TreeNode* raiz = funciones->Tree->Nodes().Find(QStringLiteral("Todos"));
    ASSERT_TRUE(raiz);
    QStringList hijos;
    for (forms::TreeNode* n = raiz->Child(); n; n = n->Next())
        hijos << n->Text();
    EXPECT_EQ(hijos, principales);
    EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
}

// Two consoles show system 2; the first one's change is stored, the second one's save or
// delete is refused by the data layer because the row changed under it, in whichever column
// (the case of a text included) or by a delete: the first one's values stay, and the second
// window keeps its state and what was typed.
TEST_F(FrmSistemasTest, ASecondConsolesChangeIsNeverOverwritten)
{
    struct Caso {
        const char* caso;
        std::function<void(FrmSistemas*)> primera;
        std::function<void(FrmSistemas*)> segunda;
        const char* fila;    // system 2 as stored at the end
        const char* estado;  // the second window after its try
        const char* campos;
    } casos[] = {
        {"dos ediciones del nombre", [](FrmSistemas* w) { Editar(w, 1, QStringLiteral("primero")); },
         [](FrmSistemas* w) { Editar(w, 1, QStringLiteral("x'); drop table Sistemas; --")); },
         "2|PRIMERO|NULL|0", "&Grabar/&Cancelar/Editando.../2", "2|X'); DROP TABLE SISTEMAS; --|"},
        {"dos borrados", [this](FrmSistemas* w) { Borrar(w); }, [this](FrmSistemas* w) { Borrar(w); },
         "2|OTRO|NULL|1", "&Agregar/&Editar/Consultando.../1", "2|OTRO|"},
        {"borrado y edición", [this](FrmSistemas* w) { Borrar(w); },
         [](FrmSistemas* w) { Editar(w, 2, QStringLiteral("base")); }, "2|OTRO|NULL|1",
         "&Grabar/&Cancelar/Editando.../2", "2|OTRO|BASE"},
        {"edición y borrado", [](FrmSistemas* w) { Editar(w, 1, QStringLiteral("primero")); },
         [this](FrmSistemas* w) { Borrar(w); }, "2|PRIMERO|NULL|0", "&Agregar/&Editar/Consultando.../1",
         "2|OTRO|"},
        {"otro programa cambia solo mayúsculas, y edición",
         [this](FrmSistemas*) { Exec("UPDATE Sistemas SET Nombre = 'Otro' WHERE SistemaId = 2"); },
         [](FrmSistemas* w) { Editar(w, 2, QStringLiteral("base")); }, "2|Otro|NULL|0",
         "&Grabar/&Cancelar/Editando.../2", "2|OTRO|BASE"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        Exec("UPDATE Sistemas SET Nombre = 'OTRO', BaseDatos = NULL, Borrado = 0 WHERE SistemaId = 2");
        errores.clear();
        FrmSistemas* a = AbrirOtra();
        FrmSistemas* b = AbrirOtra();
        ASSERT_EQ(Campos(a), "2|OTRO|");
        ASSERT_EQ(Campos(b), "2|OTRO|");
        Activar(a);
        c.primera(a);
        ASSERT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
        Activar(b);
        c.segunda(b);
        ASSERT_EQ(Origenes(), QStringList{"frmSistemas.cmdAbm_Click"});
        EXPECT_EQ(errores[0].numero, vb::ErrNumber::ConcurrencyViolation);
        EXPECT_EQ(Filas().value(1), c.fila);
        EXPECT_EQ(Estado(b), c.estado);
        EXPECT_EQ(Campos(b), c.campos);
        EXPECT_EQ(Filas().size(), 3);
        // The refused window, asked again, is refused again; once it shows the row anew it can
        // go on.
        errores.clear();
        if (b->CmdABM(0)->text() == QLatin1String("&Grabar"))
            Boton(b, 0);
        else
            Borrar(b);
        EXPECT_EQ(errores.size(), 1);
        EXPECT_EQ(Filas().value(1), c.fila);
        respuestas = {forms::MsgBoxResult::Yes};
        if (b->CmdABM(1)->text() == QLatin1String("&Cancelar"))
            Boton(b, 1);
        b->FgrData(0)->SetRow(2);
        b->fgrData_DblClick();
        EXPECT_EQ(Campos(b).section(u'|', 0, 1), QString::fromUtf8(c.fila).section(u'|', 0, 1).toUpper());
        EXPECT_TRUE(Cerrar(a));
        EXPECT_TRUE(Cerrar(b));
    }
}
