// The profile editor's inputs and what it says back: the new profile's name typed into the
// real input box, a name the table cannot hold, half of a surrogate pair, and a profile list
// that could not be read.

#include "tests/security/FrmPermisosFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QTest>

namespace {

using namespace testsecurity;

class FrmPermisosEntradaTest : public FrmPermisosFixture {
protected:
    void SetUp() override
    {
        FrmPermisosFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The real input box, shown offscreen: the name typed into it key by key, or pasted.
        forms::Seams& s = forms::seams();
        s.inputBox = nullptr;
        auto anterior = s.showModal;
        s.showModal = [this, anterior](QDialog* d) -> int {
            auto* caja = qobject_cast<QInputDialog*>(d);
            if (!caja)
                return anterior(d);
            ++cajasDeNombre;
            caja->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(caja));
            auto* linea = caja->findChild<QLineEdit*>();
            EXPECT_NE(linea, nullptr);
            if (!linea)
                return QDialog::Rejected;
            linea->setFocus();
            if (pegar) {
                QGuiApplication::clipboard()->setText(nombreTecleado);
                QTest::keyClick(linea, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClicks(linea, nombreTecleado);
            }
            QTest::keyClick(linea, Qt::Key_Return);
            return caja->result();
        };
    }

    FrmPermisos& Mostrar()
    {
        FrmPermisos& w = Abrir();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    static void Clic(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    QString nombreTecleado;
    bool pegar = false;
    int cajasDeNombre = 0;
};

// A name longer than Perfiles.Nombre: the save is refused with the data layer's own text, in
// Spanish, and the box says line 0.
TEST_F(FrmPermisosEntradaTest, ANameTooLongIsRefusedInSpanish)
{
    FrmPermisos& w = Mostrar();
    Sistema(kSis);
    const Snapshot antes = Snap();
    nombreTecleado = QString(51, QLatin1Char('N'));
    Clic(w.CmdABM(0));
    ASSERT_TRUE(EnEdicion());
    EXPECT_EQ(w.CmbData(1)->Text(), nombreTecleado);
    Clic(w.CmdABM(0));
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].startsWith(QString::fromUtf8(
        " Error: La operación de varios pasos generó errores. Compruebe los valores de estado.\r")))
        << cajas[0].toStdString();
    EXPECT_TRUE(cajas[0].endsWith(QStringLiteral("/ FrmPermisos.cmdABM_Click\rLinea: 0")))
        << cajas[0].toStdString();
    EXPECT_TRUE(EnEdicion());
    EXPECT_EQ(Snap(), antes);
}

// The input box keeps no half of a surrogate pair, typed or pasted: the stored name is valid
// UTF-8 and the profile saves again.
TEST_F(FrmPermisosEntradaTest, ANewNameKeepsNoHalfOfASurrogatePair)
{
    const QChar alto(char16_t(0xD83D)), bajo(char16_t(0xDE00));
    struct Caso {
        const char* caso;
        bool pegado;
        QString tecleado;
        QString guardado;
    };
    const Caso casos[] = {
        {"pasted, a lone high half", true, QStringLiteral("Jefes") + alto + QString::fromUtf8(" Área"),
         QString::fromUtf8("Jefes Área")},
        {"pasted, a whole pair", true, QStringLiteral("Jefes ") + alto + bajo,
         QStringLiteral("Jefes ") + alto + bajo},
        {"pasted, nothing but a low half", true, QString(bajo), QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        mensajes.clear();
        FrmPermisos& w = Mostrar();
        Sistema(kSis);
        pegar = c.pegado;
        nombreTecleado = c.tecleado;
        Clic(w.CmdABM(0));
        if (c.guardado.isEmpty()) {
            EXPECT_EQ(mensajes, QStringList{"Debe ingresar un Nombre para el nuevo Perfil"});
            EXPECT_FALSE(EnEdicion());
            continue;
        }
        ASSERT_TRUE(EnEdicion());
        DobleClic(ClaveMenu("mnuAyuda"));
        Clic(w.CmdABM(0));
        ASSERT_TRUE(reportes.isEmpty()) << Origenes().join(u',').toStdString();
        const int id = int(w.CmbData(1)->ItemData(w.CmbData(1)->ListIndex()));
        EXPECT_EQ(Scalar("SELECT hex(Nombre) FROM Perfiles WHERE PerfilId = ?", {id}).toByteArray(),
                  c.guardado.toUtf8().toHex().toUpper());
        // Saved again with a change: no conflict with what was stored.
        Clic(w.CmdABM(1));
        DobleClicUsuario("BRUNO");
        Clic(w.CmdABM(0));
        EXPECT_TRUE(reportes.isEmpty()) << Origenes().join(u',').toStdString();
        EXPECT_EQ(Members(id), QStringList{"BRUNO"});
    }
}

// A profile list that cannot be read leaves nothing of the last system's to edit or save:
// the list is empty, "&Agregar" and "&Editar" do nothing, until a list is read again.
TEST_F(FrmPermisosEntradaTest, AProfileListThatFailedToLoadOffersNothingToSave)
{
    FrmPermisos& w = Mostrar();
    Sistema(kSis);
    ASSERT_EQ(w.CmbData(1)->ListCount(), 2);
    ASSERT_FALSE(Arbol().isEmpty());
    const Snapshot antes = Snap();

    Exec("ALTER TABLE Perfiles RENAME TO PerfilesAparte");
    Sistema(kOtro);
    EXPECT_EQ(Origenes(), QStringList{"FrmPermisos.cmbData_Click"});
    ASSERT_EQ(cajas.size(), 1);
    EXPECT_TRUE(cajas[0].endsWith(QStringLiteral("\rLinea: 0"))) << cajas[0].toStdString();
    EXPECT_EQ(w.CmbData(1)->ListCount(), 0);
    EXPECT_EQ(w.CmbData(1)->Text(), QString());
    EXPECT_TRUE(Arbol().isEmpty());
    EXPECT_TRUE(Usuarios().isEmpty());
    EXPECT_FALSE(w.CmdABM(0)->isEnabled());
    EXPECT_FALSE(w.CmdABM(1)->isEnabled());
    // The systems combo still lets the administrator try again.
    EXPECT_TRUE(w.CmbData(0)->isEnabled());
    nombreTecleado = QStringLiteral("NUEVO");
    Clic(w.CmdABM(0));
    Clic(w.CmdABM(1));
    EXPECT_FALSE(EnEdicion());
    EXPECT_EQ(cajasDeNombre, 0);
    Exec("ALTER TABLE PerfilesAparte RENAME TO Perfiles");
    EXPECT_EQ(Snap(), antes);

    // A list read again offers its profiles, and a save lands on the system chosen.
    Sistema(kSis);
    EXPECT_TRUE(w.CmdABM(0)->isEnabled());
    EXPECT_TRUE(w.CmdABM(1)->isEnabled());
    ASSERT_EQ(w.CmbData(1)->ListCount(), 2);
    Clic(w.CmdABM(1));
    ASSERT_TRUE(EnEdicion());
    DobleClic(ClaveMenu("mnuAyuda"));
    Clic(w.CmdABM(0));
    EXPECT_FALSE(EnEdicion());
    EXPECT_EQ(Origenes(), QStringList{"FrmPermisos.cmbData_Click"});
    const int perfil = int(w.CmbData(1)->ItemData(0));
    EXPECT_EQ(Scalar("SELECT SistemaId FROM Perfiles WHERE PerfilId = ?", {perfil}).toInt(), kSis);
    EXPECT_TRUE(Grants(perfil).contains(QStringLiteral("mnuAyuda")));
}

}  // namespace
