// csv_export_test.cpp: "Exportar CSV..." of the report viewer after real runs, with a fake for its
// dialogs.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/model/coefficients.h"
#include "engine/model/locations.h"
#include "engine/model/series.h"
#include "engine/reports/runs.h"
#include "special_files.h"

// Registers the enum so QFETCH can carry it in a data column.
Q_DECLARE_METATYPE(special_files::standing)
#include "tests/viewer/fake_prompts.h"
#include "viewer/csv_export.h"
#include "viewer/report_viewer.h"

namespace {

// A missing file gives "<missing>" rather than an empty array, so a failure shows up clearly and
// cannot match an empty expected value.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The cell of a table in the column named column, on the row whose first cell is row.
QByteArray cell(const QByteArray& table, char separator, const QByteArray& row, const QByteArray& column)
{
    // The header is trimmed of its CR and stripped of a UTF-8 byte-order mark so its first name
    // matches. The row is found by the prefix "row + separator" and its cell by the column's
    // header index; an unknown column gives an empty value, and a missing row gives "<no row>".
    const QList<QByteArray> lines = table.split('\n');
    QByteArray header = lines.value(0).trimmed();
    if (header.startsWith("\xEF\xBB\xBF")) header.remove(0, 3);
    const qsizetype at = header.split(separator).indexOf(column);
    for (const QByteArray& line : lines)
        if (line.startsWith(row + separator)) return line.trimmed().split(separator).value(at);
    return "<no row>";
}

} // namespace

class CsvExportTest final : public QObject
{
    Q_OBJECT

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    QAction* exportAction() const
    {
        // Before a report is shown there may be no window, and then there is no action.
        return m_viewer->window() ? m_viewer->window()->findChild<QAction*>(QStringLiteral("mnuExportCsv")) : nullptr;
    }
    void show() { m_viewer->show_report(); }
    void stationRun()
    {
        // Runs the station estimate on the fixture list, and its callback shows the report in the
        // viewer.
        engine::run_station_estimate(m_state, "mapi_postos.pst", [this] { show(); });
    }
    // Exports through the menu item to name, answering the dialog with filter (0: the preselected one).
    QByteArray exportTo(const QString& name, int filter)
    {
        // The fake answers the save dialog with this path and filter; the export is run through
        // the menu item and the result read back from disk.
        m_prompts.fileName = path(name);
        m_prompts.chosenFilter = filter;
        exportAction()->trigger();
        return readFile(path(name));
    }

    // m_viewer is declared last so it is destroyed first; cleanup also resets it explicitly before
    // the prompts are uninstalled.
    std::unique_ptr<QTemporaryDir> m_dir;
    engine::app_state m_state;
    FakePrompts m_prompts;
    std::unique_ptr<ReportViewer> m_viewer;

private slots:
    void init()
    {
        // Each test gets a fresh folder holding the app fixture plus the shipped state list, a
        // state set up on it for area 1 with the "mapi" coefficients, and a new viewer.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const std::filesystem::path dir = m_dir->path().toStdString();
        std::filesystem::copy(std::filesystem::path(TEST_DATA_DIR) / "app", dir);
        std::filesystem::copy_file(std::filesystem::path(SHIPPED_DATA_DIR) / "ne_states.txt", dir / "ne_states.txt");
        m_state = engine::app_state{};
        engine::init_app_state(m_state, dir);
        engine::select_area(m_state, 1);
        engine::read_coefficients(m_state, "mapi");
        m_prompts = FakePrompts{};
        // The fake is installed before the viewer is built, and cleanup removes it only after the
        // viewer is gone.
        setPrompts(&m_prompts);
        m_viewer = std::make_unique<ReportViewer>(m_state, [] {});
    }

    void cleanup()
    {
        m_viewer.reset();
        setPrompts(nullptr);
        // The current directory is moved to the system temp folder before the test folder is
        // deleted, so the process is not left inside a removed folder.
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

    void stationRunExportsTheReportedValuesInBothForms_data()
    {
        // Filter 1 writes commas, a decimal point and no byte-order mark; filter 2 writes
        // semicolons, a decimal comma and a UTF-8 byte-order mark.
        QTest::addColumn<int>("filter");
        QTest::addColumn<char>("separator");
        QTest::addColumn<QByteArray>("march");
        QTest::addColumn<bool>("byteOrderMark");
        QTest::newRow("commas and a decimal point") << 1 << ',' << QByteArray("27.82") << false;
        QTest::newRow("semicolons and a decimal comma") << 2 << ';' << QByteArray("27,82") << true;
    }

    void stationRunExportsTheReportedValuesInBothForms()
    {
        QFETCH(int, filter);
        QFETCH(char, separator);
        QFETCH(QByteArray, march);
        QFETCH(bool, byteOrderMark);
        stationRun();
        QVERIFY(exportAction()->isEnabled());
        const QByteArray table = exportTo(QStringLiteral("postos.csv"), filter);
        // The dialog was offered the export filter list with the preselected filter.
        QCOMPARE(m_prompts.filters.constLast(), csvExportFilter);
        QCOMPARE(m_prompts.selectedFilters.constLast(), csvExportPreselected);
        QCOMPARE(table.startsWith("\xEF\xBB\xBF"), byteOrderMark);
        QCOMPARE(table.count("\r\n"), 4); // the header and the three stations of the fixture
        // The values the report shows for March (tests/data/expected/monthly_march.txt).
        QCOMPARE(cell(table, separator, "São Luís", "tmed_03"), march);
        // Balsas' March minimum uses the decimal mark of the chosen filter.
        QCOMPARE(cell(table, separator, "Balsas", "tmin_03"), filter == 1 ? QByteArray("21.65") : "21,65");
        QCOMPARE(cell(table, separator, "São Luís", "uf"), QByteArray("MA"));
        QCOMPARE(cell(table, separator, "Teresina (Aeroporto)", "uf"), QByteArray("PI"));
        QCOMPARE(cell(table, separator, "São Luís", "area"), QByteArray("1"));
        // A station inside the area has an empty warning.
        QCOMPARE(cell(table, separator, "São Luís", "aviso"), QByteArray());
        QVERIFY(m_prompts.messages.isEmpty());
    }

    // The estimates are those of the run shown, whatever is chosen or read afterwards.
    void exportKeepsTheRunShownAfterTheStateChanges()
    {
        // The run covers March only; afterwards the area, month, point list and coefficients all
        // change, but the export must still match the report shown.
        engine::select_month(m_state, 3);
        stationRun();
        engine::select_area(m_state, 3);
        engine::select_month(m_state, 0);
        engine::read_point_list(m_state, path(QStringLiteral("pontos.dat")).toStdString());
        m_state.coefficients = engine::coef_table{};
        const QByteArray table = exportTo(QStringLiteral("marco.csv"), 1);
        // Only the March columns appear, because the run shown covered a single month.
        QVERIFY(table.contains(",tmed_03,tmax_03,tmin_03,aviso\r\n"));
        QVERIFY(!table.contains("tmed_01"));
        QCOMPARE(cell(table, ',', "São Luís", "tmax_03"), QByteArray("33.44"));
        QCOMPARE(cell(table, ',', "São Luís", "area"), QByteArray("1"));
        // Points read after the run must not appear in the table.
        QVERIFY(!table.contains("Nome do posto1"));
    }

    void onlyAMonthlyRunShownCanBeExported()
    {
        QVERIFY(!exportAction()); // no viewer yet
        stationRun();
        QVERIFY(exportAction()->isEnabled());
        // A series run, opening a file in the viewer and "&Novo" each disable the export; a
        // station or point run enables it again.
        engine::run_series_estimate(m_state, "-44.5", "-4.5", "100", "Lugar", [this] { show(); });
        QVERIFY(!exportAction()->isEnabled());
        stationRun();
        QVERIFY(exportAction()->isEnabled());
        m_viewer->window()->open_in_viewer(path(QStringLiteral("pontos.dat")));
        QVERIFY(!exportAction()->isEnabled());
        engine::run_point_estimate(m_state, path(QStringLiteral("pontos.dat")).toStdString(), [this] { show(); });
        QVERIFY(exportAction()->isEnabled());
        m_viewer->window()->findChild<QAction*>(QStringLiteral("mnuFileItem_0"))->trigger(); // "&Novo"
        QVERIFY(!exportAction()->isEnabled());
    }

    // A point outside the area: its warning, and a state that is not the area's.
    void pointsOutsideTheAreaAreWarnedAbout()
    {
        // The first point lies inside the area and has no warning; the second is outside both the
        // coordinate limits and the area's states.
        engine::run_point_estimate(m_state, path(QStringLiteral("pontos.dat")).toStdString(), [this] { show(); });
        const QByteArray table = exportTo(QStringLiteral("pontos.csv"), 1);
        QCOMPARE(cell(table, ',', "Nome do posto1", "uf"), QByteArray("MA"));
        QCOMPARE(cell(table, ',', "Nome do posto1", "aviso"), QByteArray());
        QCOMPARE(cell(table, ',', "Nome do posto2", "aviso"),
                 QByteArray("fora dos limites de coordenadas e dos estados da área"));
    }

    void cancelOverwriteNoAndFailure()
    {
        stationRun();
        // An empty file name acts as a cancelled dialog.
        m_prompts.fileName.clear();
        exportAction()->trigger(); // cancelled: nothing asked, nothing written
        QVERIFY(m_prompts.questions.isEmpty() && m_prompts.messages.isEmpty());

        // An existing 5-byte file to test the overwrite question.
        QFile old(path(QStringLiteral("velho.csv")));
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("velho") == 5);
        old.close();
        // Answering No to the overwrite question leaves the old content in place.
        m_prompts.answer = false;
        QCOMPARE(exportTo(QStringLiteral("velho.csv"), 1), QByteArray("velho"));
        QCOMPARE(m_prompts.questions.constLast().text, QStringLiteral("Sobrepões arquivo?"));

        // A folder as target: after Yes the write fails, one error message is shown, and the
        // folder is left a folder.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("pasta")));
        m_prompts.answer = true;
        exportTo(QStringLiteral("pasta"), 1);
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages.constLast().text,
                 QStringLiteral("Erro tentando exportar arquivo, tente novamente."));
        QVERIFY(QFileInfo(path(QStringLiteral("pasta"))).isDir());
    }

    // What is not a regular file is refused with the export's message after "Sim", and left as it
    // was: once a device node, a pipe or a link to either was replaced by the table, without a word.
    void specialTargetIsRefusedAndLeftAlone_data()
    {
        QTest::addColumn<special_files::standing>("what");
        QTest::newRow("pipe") << special_files::standing::pipe;
        QTest::newRow("link to a pipe") << special_files::standing::link_to_pipe;
        QTest::newRow("device node") << special_files::standing::device;
        QTest::newRow("link to a device node") << special_files::standing::link_to_device;
        QTest::newRow("read-only folder") << special_files::standing::read_only_folder;
        QTest::newRow("full disk") << special_files::standing::full_disk;
    }

    void specialTargetIsRefusedAndLeftAlone()
    {
        QFETCH(special_files::standing, what);
        const QString folder = path(QStringLiteral("alvo"));
        // Builds the case inside "alvo", next to an existing velho.csv; a non-empty skipped()
        // reason means the case cannot be built here and the test is skipped.
        special_files::writer_target made(what, folder.toStdString(), "velho.csv", "velho");
        if (!made.skipped().empty()) QSKIP(made.skipped().c_str());
        const QString target = QString::fromStdString(made.path().string());
        // The identity of what stands there is recorded first, to show afterwards that it was not
        // replaced.
        const special_files::file_id before = special_files::id_of(made.named());

        stationRun();
        m_prompts.answer = true;
        m_prompts.fileName = target;
        m_prompts.chosenFilter = 1;
        ::alarm(60); // a pipe opened by mistake would block for ever
        exportAction()->trigger();
        ::alarm(0);
        // Exactly one message: the export's own error.
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages.constLast().text,
                 QStringLiteral("Erro tentando exportar arquivo, tente novamente."));
        made.release();
        QVERIFY2(special_files::id_of(made.named()) == before, "what stood there is as it was");
        // A link stays a link only where the case made one.
        QCOMPARE(QFileInfo(target).isSymLink(), made.linked());
        // Hidden and system entries are listed too, so no temporary or partial file may be left
        // beside velho.csv.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("velho.csv")});
    }
};

// QTEST_MAIN creates the application and runs each slot, with init before and cleanup after every
// test.
QTEST_MAIN(CsvExportTest)
#include "csv_export_test.moc"
