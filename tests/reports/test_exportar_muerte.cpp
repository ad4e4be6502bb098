// The chart of accounts exported through the dialog by a process of its own that is killed
// part-way: ended at every step of the replacement in turn, and killed at random moments.
// Once the next export of the name has cleaned up (its first act, also Recover), the folder
// holds the old pages or the new ones, whole, and nothing else; the temporary folder never
// holds anything.

#include "platform/report/StagedSet.h"
#include "tests/platform/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>

namespace {

struct Formato {
    const char* nombre;    // the child's argument
    const char* archivo;   // the name chosen in the save box
    QStringList conjunto;  // the files of a whole set, four pages
    int pasos;             // the steps of a replacement: staged, journal, one move per file
};

void PrintTo(const Formato& f, std::ostream* os)
{
    *os << f.nombre;
}

const Formato kHtml{"html",
                    "informe.htm",
                    {"informe-2.htm", "informe-3.htm", "informe-4.htm", "informe.htm"},
                    6};
const Formato kXlsx{"xlsx", "libro.xlsx", {"libro.xlsx"}, 3};

class ExportarMuerteTest : public ::testing::TestWithParam<Formato> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp_.isValid());
        salida_ = tmp_.filePath(QStringLiteral("salida"));
        temporal_ = tmp_.filePath(QStringLiteral("tmp"));
        for (const QString& d : {salida_, temporal_, tmp_.filePath(QStringLiteral("run"))})
            ASSERT_TRUE(QDir().mkpath(d));
        QFile::setPermissions(tmp_.filePath(QStringLiteral("run")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const Formato& F() const { return GetParam(); }
    QString Archivo() const { return QDir(salida_).filePath(QLatin1String(F().archivo)); }

    void Start(QProcess& p, int desde, const QStringList& mas)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temporal_);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp_.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(SEG_EXPORTAR_CHILD),
                QStringList{QLatin1String(F().nombre), Archivo(), QString::number(desde)} + mas);
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    // Runs an export to its end (or to its step K): the exit code.
    int Exportar(int generacion, int stop = -1)
    {
        QProcess p;
        Start(p, generacion,
              stop > 0 ? QStringList{QStringLiteral("stop"), QString::number(stop)} : QStringList{});
        EXPECT_TRUE(p.waitForFinished(60000));
        const int rc = p.exitCode();
        EXPECT_TRUE(rc == 0 || rc == 77)
            << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
        return rc;
    }

    // The export every file of the set comes from, -1 when the files are not one whole set.
    int Generacion() const
    {
        QStringList ficheros = QDir(salida_).entryList(QDir::Files);
        if (ficheros != F().conjunto)
            return -1;
        QList<int> gens;
        if (F().conjunto.size() == 1) {
            // The workbook, as a spreadsheet program reads it: the company on each sheet.
            const QString script = QStringLiteral(
                "import sys, openpyxl\n"
                "wb = openpyxl.load_workbook(sys.argv[1])\n"
                "for ws in wb.worksheets:\n"
                "    print([c.value for r in ws.iter_rows() for c in r if str(c.value).startswith('Generacion')])\n");
            const reporttest::ToolRun r = reporttest::RunPython(script, {Archivo()});
            EXPECT_EQ(r.exitCode, 0) << "python3-openpyxl is needed";
            for (const QString& hoja : r.out.split(u'\n', Qt::SkipEmptyParts))
                gens << QRegularExpression(QStringLiteral("Generacion (\\d+)"))
                            .match(hoja)
                            .captured(1)
                            .toInt();
            if (gens.size() != 4)
                return -1;
        } else {
            for (const QString& f : ficheros) {
                QFile file(QDir(salida_).filePath(f));
                if (!file.open(QIODevice::ReadOnly))
                    return -1;
                const QString html = QString::fromUtf8(file.readAll());
                const QString titulo = QRegularExpression(QStringLiteral("<title>Generacion (\\d+)</title>"))
                                           .match(html)
                                           .captured(1);
                // A page whole: its end, and the company in its header.
                if (!html.endsWith(QStringLiteral("</html>\n")) ||
                    !html.contains(QStringLiteral(">Generacion %1<").arg(titulo)))
                    return -1;
                gens << titulo.toInt();
            }
        }
        return std::all_of(gens.begin(), gens.end(), [&](int g) { return g == gens.first(); }) ? gens.first()
                                                                                               : -1;
    }

    // What is left beside the set, hidden files included, and anything in the temporary folder.
    QStringList Sobrantes() const
    {
        QStringList out;
        const auto todo = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        for (const QString& e : QDir(salida_).entryList(todo))
            if (!F().conjunto.contains(e))
                out << e;
        for (const QString& e : QDir(temporal_).entryList(todo))
            out << QStringLiteral("tmp/") + e;
        return out;
    }

    void Recuperar() const { report::StagedSet::Recover(salida_, QLatin1String(F().archivo)); }

    void Vaciar()
    {
        QDir(salida_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(salida_));
    }

    QTemporaryDir tmp_;
    QString salida_;
    QString temporal_;
};

TEST_P(ExportarMuerteTest, EndedAtEveryStepTheOldSetOrTheNewOneWhole)
{
    int terminados = 0;
    for (int k = 1;; ++k) {
        SCOPED_TRACE(k);
        Vaciar();
        ASSERT_EQ(Exportar(1), 0);
        ASSERT_EQ(Generacion(), 1);
        const int rc = Exportar(2, k);
        if (rc == 0) {
            EXPECT_EQ(Generacion(), 2);
            break;
        }
        ++terminados;
        EXPECT_EQ(QDir(temporal_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
        // Before every new file was written and journalled, the old set stands as it was.
        if (k == 1) {
            EXPECT_EQ(Generacion(), 1);
        }
        Recuperar();
        EXPECT_EQ(Generacion(), k == 1 ? 1 : 2);
        EXPECT_EQ(Sobrantes(), QStringList());
        // The next export writes its own set, whole.
        ASSERT_EQ(Exportar(3), 0);
        EXPECT_EQ(Generacion(), 3);
        EXPECT_EQ(Sobrantes(), QStringList());
    }
    EXPECT_EQ(terminados, F().pasos);
}

TEST_P(ExportarMuerteTest, KilledAtRandomMomentsTheOldSetOrTheNewOneWhole)
{
    QRandomGenerator azar(25);
    ASSERT_EQ(Exportar(1), 0);
    int generacion = 2, aMedias = 0;
    const QRegularExpression exportando(QStringLiteral("exportando (\\d+)"));
    for (int ronda = 0; ronda < 32; ++ronda) {
        SCOPED_TRACE(ronda);
        QProcess p;
        Start(p, generacion, {QStringLiteral("seguir")});
        QByteArray visto;
        while (!visto.contains("exportado") && p.waitForReadyRead(20000))
            visto += p.readAllStandardOutput();
        ASSERT_TRUE(visto.contains("exportado"))
            << visto.toStdString() << p.readAllStandardError().toStdString();
        QThread::usleep(azar.bounded(0, 20000));
        p.kill();
        p.waitForFinished(10000);
        visto += p.readAllStandardOutput();
        int ultima = -1;
        for (auto it = exportando.globalMatch(QString::fromLatin1(visto)); it.hasNext();)
            ultima = it.next().captured(1).toInt();
        ASSERT_GE(ultima, generacion);

        EXPECT_EQ(QDir(temporal_).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
        if (!Sobrantes().isEmpty())
            ++aMedias;
        Recuperar();
        const int g = Generacion();
        EXPECT_TRUE(g == ultima || g == ultima - 1)
            << "export " << ultima << " killed, the folder holds " << g;
        EXPECT_EQ(Sobrantes(), QStringList());
        generacion = ultima + 1;
    }
    // Most kills land inside an export, with its new files half written or half moved.
    EXPECT_GT(aMedias, 8);
    ASSERT_EQ(Exportar(generacion), 0);
    EXPECT_EQ(Generacion(), generacion);
    EXPECT_EQ(Sobrantes(), QStringList());
}

TEST_P(ExportarMuerteTest, TwoConsolesExportingOneNameTakeTurns)
{
    QProcess a, b;
    Start(a, 1000, {QStringLiteral("seguir")});
    Start(b, 2000, {QStringLiteral("seguir")});
    QByteArray vistoA, vistoB;
    while ((vistoA.count("exportado") < 5 || vistoB.count("exportado") < 5) &&
           a.state() == QProcess::Running && b.state() == QProcess::Running) {
        a.waitForReadyRead(100);
        b.waitForReadyRead(100);
        vistoA += a.readAllStandardOutput();
        vistoB += b.readAllStandardOutput();
    }
    a.kill();
    b.kill();
    a.waitForFinished(10000);
    b.waitForFinished(10000);
    EXPECT_GE(vistoA.count("exportado"), 5) << vistoA.toStdString() << a.readAllStandardError().toStdString();
    EXPECT_GE(vistoB.count("exportado"), 5) << vistoB.toStdString() << b.readAllStandardError().toStdString();
    EXPECT_FALSE(vistoA.contains("error") || vistoB.contains("error"));
    Recuperar();
    const int g = Generacion();
    EXPECT_TRUE((g >= 1000 && g < 1100) || (g >= 2000 && g < 2100)) << g;
    EXPECT_EQ(Sobrantes(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Formatos, ExportarMuerteTest, ::testing::Values(kHtml, kXlsx),
                         [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace
