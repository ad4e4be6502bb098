// What the user pastes into the systems window, and what the error boxes of the systems,
// menus and profiles windows say: half of a surrogate pair never reaches the table and the
// row saves again; every box of these windows says line 0.

#include "tests/security/FrmSistemasFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QRegularExpression>

using testsecurity::FrmSistemasTest;

namespace {

// The stored bytes of a column, as the database holds them.
QByteArray hexOf(QSqlDatabase db, const char* sql)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.exec(QString::fromUtf8(sql)) && q.next()) << sql;
    return q.value(0).toByteArray();
}

}  // namespace

TEST_F(FrmSistemasTest, PastedHalvesOfSurrogatePairsNeverReachTheTable)
{
    const QChar alto(char16_t(0xD83D)), bajo(char16_t(0xDE00));
    struct Caso {
        const char* caso;
        QString pegado;
        QString guardado;
    };
    const Caso casos[] = {
        {"a lone high half", QStringLiteral("Prueba") + alto + QString::fromUtf8(" Ñandú"),
         QString::fromUtf8("PRUEBA ÑANDÚ")},
        {"a lone low half", QString(bajo) + QStringLiteral("Sol"), QStringLiteral("SOL")},
        {"a high and a low half the wrong way round", QStringLiteral("Luna") + bajo + alto,
         QStringLiteral("LUNA")},
    };
    FrmSistemas* w = Abrir();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        errores.clear();
        Boton(w, 1);
        forms::TextBox* nombre = w->TxtData(1);
        forms::SetFocus(nombre);
        nombre->selectAll();
        QApplication::clipboard()->setText(c.pegado);
        QTest::keyClick(nombre, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(nombre->Text(), c.guardado);
        QTest::mouseClick(w->CmdABM(0), Qt::LeftButton);
        ASSERT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
        // Valid UTF-8 in the file, which reads back as what was shown.
        EXPECT_EQ(hexOf(Db(), "SELECT hex(Nombre) FROM Sistemas WHERE SistemaId = 2"),
                  c.guardado.toUtf8().toHex().toUpper());
        // The row saves again: what was read back is what is stored.
        const QString base = QStringLiteral("BASE_") + QString::number(qsizetype(&c - casos));
        Editar(w, 2, base);
        EXPECT_TRUE(errores.isEmpty()) << Origenes().join(u',').toStdString();
        EXPECT_EQ(Filas().value(1), QStringLiteral("2|") + c.guardado + u'|' + base + QStringLiteral("|0"));
    }
}

// The statements of these windows carry no line numbers: each of their boxes says line 0,
// the activation's and the load's included.
TEST_F(FrmSistemasTest, ErrorBoxesOfTheSystemsMenusAndProfilesWindowsSayLine0)
{
    struct Caso {
        const char* ventana;
        void (MDIMenu::*menu)();
        const char* tabla;  // taken away while the window opens
    };
    const Caso casos[] = {
        {"FrmSistemas", &MDIMenu::mnuSistemas_Click, "Sistemas"},
        {"FrmPlanCuentas", &MDIMenu::mnuArbol_Click, nullptr},  // this database has no Menu1
        {"FrmPermisos", &MDIMenu::mnuPermisos_Click, "Sistemas"},
        {"FrmFunciones", &MDIMenu::mnuFunciones_Click, "Sistemas"},
    };
    MDIMenu& m = Principal();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        cajas.clear();
        if (c.tabla)
            Exec(QByteArray("ALTER TABLE ") + c.tabla + " RENAME TO Aparte");
        (m.*c.menu)();
        QCoreApplication::processEvents();
        if (c.tabla)
            Exec(QByteArray("ALTER TABLE Aparte RENAME TO ") + c.tabla);
        ASSERT_FALSE(cajas.isEmpty());
        for (const testsupport::Caja& k : cajas) {
            EXPECT_TRUE(k.texto.endsWith(QStringLiteral("\rLinea: 0"))) << k.texto.toStdString();
            EXPECT_FALSE(k.texto.contains(QRegularExpression(QStringLiteral("Linea: [1-9]"))));
        }
        if (QWidget* w = m.OpenChild(QString::fromUtf8(c.ventana)))
            forms::FrameWidget(w)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
