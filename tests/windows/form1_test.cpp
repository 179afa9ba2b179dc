// form1_test.cpp: the main window driven by its controls and menus, on a small app_dir.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "tests/viewer/fake_prompts.h"
#include "tests/viewer/required_child.h"
#include "toolkit/twips.h"
#include "windows/main/background_window.h"
#include "windows/main/main_window.h"

namespace {

// The label Text2 shows for each area, its two leading spaces included; a report's first line is
// the same text without them, hence the mid(2) in the tests below.
const QString area1Text = QString::fromUtf8("  Área 1: Maranhão e Piauí");
const QString area2Text = QString::fromUtf8("  Área 2: Ceará, R. G. do Norte, Paraíba e Pernambuco");
const QString area3Text = QString::fromUtf8("  Área 3: Alagoas, Sergipe e Bahia");
// The message a station run shows when it cannot open one of its files.
const QString runFailureText = QStringLiteral("Erro encontrado tentando abrir arquivo!");

// QVERIFY returns from this helper only, so a failed open is recorded but the calling test goes on
// and nothing is written.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The report read as UTF-8 with CR LF turned into LF, the form the viewer's text box gives back
// from toPlainText; a file that cannot be opened gives "<missing>", which no report text equals.
QString reportAsShown(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Removes a folder on leaving the scope, whatever its names (Qt's own removal skips names that are
// not valid UTF-8).
struct RemovedOnExit
{
    std::filesystem::path folder;
    ~RemovedOnExit()
    {
        // The error_code overload keeps the destructor from throwing; a folder that was never
        // made, or cannot be removed, is simply left.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

} // namespace

class Form1Test final : public QObject
{
    Q_OBJECT

private:
    // Every control is looked up by object name each time it is needed; a missing one ends the
    // whole run through requiredChild rather than crashing later on a null pointer.
    template <class T = QWidget> T* control(const char* name) const
    {
        return requiredChild<T>(m_form.get(), name);
    }
    QAction* menuItem(const char* name) const { return control<QAction>(name); }
    QString text(const char* field) const { return control<QLabel>(field)->text(); }
    QString path(const QString& name) const { return m_dir->filePath(name); }

    // The picture in front in the areas box.
    QString frontPicture() const
    {
        // Imagem0's centre, in its parent's coordinates, is the point probed: the topmost child of
        // the frame there is the picture in front, and an empty name means nothing covers that
        // point.
        const auto* frame = control<QGroupBox>("Frame2");
        const QWidget* front = frame->childAt(control("Imagem0")->geometry().center());
        return front ? front->objectName() : QString();
    }

    // Null while no viewer window is open, as at start, after a failed run or after Finalizar.
    frmEditor* viewer() const { return m_form->viewer().window(); }
    QString viewerText() const
    {
        return viewer()->findChild<QPlainTextEdit*>(QStringLiteral("txtEdit"))->toPlainText();
    }
    // The first item of the list is not counted, so the first report is entry 1, the index
    // stationRunShowsTheReport reads.
    int recentEntries() const { return int(viewer()->recentEntries().size()) - 1; }

    void runStations() { QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton); }

    // Members are destroyed in reverse order, so a form left over goes before the prompts and the
    // folder it uses; cleanup resets them in the same order.
    std::unique_ptr<QTemporaryDir> m_dir;
    FakePrompts m_prompts;
    std::unique_ptr<Form1> m_form;

private slots:
    // Runs before every test function and every data row, so each one starts from a fresh copy of
    // the fixture folder and a new form.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const QDir fixture(QStringLiteral(FIXTURE_APP_DIR));
        for (const QString& name : fixture.entryList(QDir::Files))
            QVERIFY(QFile::copy(fixture.filePath(name), path(name)));
        // Messages recorded by the previous test are dropped, and the fakes are installed before
        // the form is built so that every prompt it shows lands in m_prompts.
        m_prompts = FakePrompts{};
        setPrompts(&m_prompts);
        m_form = std::make_unique<Form1>(m_dir->path().toStdString());
        m_form->show();
    }

    void cleanup()
    {
        // The form goes first, while the fake prompts are still installed for anything it shows on
        // closing.
        m_form.reset();
        setPrompts(nullptr);
        // The viewer changes the working directory to the report folder (see
        // reportFolderApartFromTheData); moving out keeps the temporary folder from being the
        // current directory when it is removed.
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

    void startState()
    {
        QCOMPARE(m_form->windowTitle(), QStringLiteral("Ruzerur - 2.0"));
        QCOMPARE(m_form->centralWidget()->size(), twips::size(5820, 5100));
        QCOMPARE(text("Text2"), area2Text);
        QCOMPARE(text("Text3"), QString::fromUtf8("  Mês: Todos"));
        QCOMPARE(text("Text4"), QString::fromUtf8("  Opção: Nenhuma"));
        QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("Todos"));
        QCOMPARE(control<QScrollBar>("HScroll1")->value(), 0);
        QCOMPARE(frontPicture(), QStringLiteral("Imagem2"));
        QCOMPARE(m_form->state().area, 2);
        QCOMPARE(m_form->state().area_code, std::string("cernpbpe"));
        QCOMPARE(m_form->state().month, 0);
        QCOMPARE(m_form->state().app_dir, std::filesystem::path(m_dir->path().toStdString()));

        // The background window is shown maximized but disabled, so clicks reach only the main
        // window.
        const Form2* background = m_form->backgroundWindow();
        QVERIFY(background->isVisible());
        QVERIFY(!background->isEnabled());
        QVERIFY(background->windowState() & Qt::WindowMaximized);
        QCOMPARE(background->windowTitle(),
                 QString::fromUtf8("  Estimativa da temperatura do ar - Ruzerur - versão 2.0"));
        QVERIFY(!m_form->viewer().window());
    }

    void monthSelection_data()
    {
        QTest::addColumn<QString>("menuItem"); // empty: the scroll bar is moved instead
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("shown");
        QTest::newRow("menu Março") << QStringLiteral("marco") << 3 << QString::fromUtf8("Março");
        QTest::newRow("menu Dezembro") << QStringLiteral("dezembro") << 12 << QStringLiteral("Dezembro");
        // Month 0 is already selected: the menu item must leave everything as it was.
        QTest::newRow("menu Todos, the value it has") << QStringLiteral("todos") << 0 << QStringLiteral("Todos");
        QTest::newRow("scroll bar to 12") << QString() << 12 << QStringLiteral("Dezembro");
        QTest::newRow("scroll bar to 1") << QString() << 1 << QStringLiteral("Janeiro");
    }

    void monthSelection()
    {
        QFETCH(QString, menuItem);
        QFETCH(int, month);
        QFETCH(QString, shown);
        auto* scrollBar = control<QScrollBar>("HScroll1");
        // The scroll bar path checks that moving the bar alone updates the state, the field and
        // the label, just as the menu does.
        if (menuItem.isEmpty())
            scrollBar->setValue(month);
        else
            control<QAction>(menuItem.toLatin1().constData())->trigger();
        QCOMPARE(scrollBar->value(), month);
        QCOMPARE(m_form->state().month, month);
        QCOMPARE(control<QLineEdit>("Text1")->text(), shown);
        QCOMPARE(text("Text3"), QString::fromUtf8("  Mês: ") + shown);
    }

    void draggingTheThumbWaitsForTheRelease()
    {
        auto* scrollBar = control<QScrollBar>("HScroll1");
        // With the slider held down, position changes must not reach the form; only the release
        // below commits month 12.
        scrollBar->setSliderDown(true);
        scrollBar->setSliderPosition(12);
        QCOMPARE(m_form->state().month, 0);
        QCOMPARE(control<QLineEdit>("Text1")->text(), QStringLiteral("Todos"));
        scrollBar->setSliderDown(false);
        QCOMPARE(m_form->state().month, 12);
        QCOMPARE(text("Text3"), QString::fromUtf8("  Mês: Dezembro"));
    }

    void scrollBarArrowStepsOneMonth()
    {
        auto* scrollBar = control<QScrollBar>("HScroll1");
        // Two arrow steps from month 0 give month 2, which the label shows as Fevereiro.
        scrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        scrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(m_form->state().month, 2);
        QCOMPARE(text("Text3"), QString::fromUtf8("  Mês: Fevereiro"));
    }

    void areaSelection_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("area");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        QTest::newRow("button Área 1") << QStringLiteral("Command4") << 1 << QStringLiteral("mapi") << area1Text;
        QTest::newRow("button Área 3") << QStringLiteral("Command6") << 3 << QStringLiteral("alseba") << area3Text;
        QTest::newRow("menu area1") << QStringLiteral("area1") << 1 << QStringLiteral("mapi") << area1Text;
        QTest::newRow("menu area3") << QStringLiteral("area3") << 3 << QStringLiteral("alseba") << area3Text;
        QTest::newRow("menu area2 after area 3")
            << QStringLiteral("area2") << 2 << QStringLiteral("cernpbpe") << area2Text;
    }

    void areaSelection()
    {
        QFETCH(QString, control);
        QFETCH(int, area);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        // Area 3 is chosen first in every row, so the selection that follows is a change from area
        // 3, or for the area 3 rows the same area chosen again.
        QTest::mouseClick(this->control<QPushButton>("Command6"), Qt::LeftButton);
        if (control.startsWith(QLatin1String("Command")))
            QTest::mouseClick(this->control<QPushButton>(control.toLatin1().constData()), Qt::LeftButton);
        else
            menuItem(control.toLatin1().constData())->trigger();
        QCOMPARE(m_form->state().area, area);
        QCOMPARE(m_form->state().area_code, code.toStdString());
        QCOMPARE(text("Text2"), shown);
        QCOMPARE(frontPicture(), QStringLiteral("Imagem%1").arg(area));
    }

    void marcaShowsTheEmblem()
    {
        // A run first, so that the emblem must replace both the area picture and the option the
        // run set.
        runStations();
        menuItem("principal")->trigger();
        QCOMPARE(frontPicture(), QStringLiteral("Imagem0"));
        QCOMPARE(text("Text4"), QString::fromUtf8("  Opção: Nenhuma"));
    }

    void stationRunShowsTheReport()
    {
        // March picked by menu; the report names the month by that menu item's name, "marco".
        menuItem("marco")->trigger();
        runStations();
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(text("Text4"), QString::fromUtf8("  Opção: Postos convencionais"));
        QVERIFY(viewer() && viewer()->isVisible());
        QCOMPARE(viewer()->windowTitle(), QString::fromUtf8("Ruzerur - 2.0 - Relatório: dados.txt"));
        const QString report = reportAsShown(path(QStringLiteral("dados.txt")));
        QCOMPARE(viewerText(), report);
        QVERIFY(report.startsWith(area2Text.mid(2) + QLatin1Char('\n')));
        QVERIFY(report.contains(QString::fromUtf8("Mês: marco")));
        QVERIFY(report.contains(QStringLiteral("Fortaleza")) && report.contains(QStringLiteral("Recife")));
        // One run adds one recent entry, named after the report file alone rather than its full
        // path.
        QCOMPARE(recentEntries(), 1);
        QCOMPARE(viewer()->recentEntries().at(1)->text(), QStringLiteral("dados.txt"));
    }

    void twoRunsGiveTwoEntries()
    {
        runStations();
        // A second run through the menu instead of the button adds a second entry.
        menuItem("convencional")->trigger();
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(recentEntries(), 2);
    }

    void missingStationFileShowsTheRunMessage()
    {
        // The station file's bytes are kept so the second half can write it back; an unreadable
        // file gives empty bytes.
        const QByteArray stations = [&] {
            QFile file(path(QStringLiteral("cernpbpe_postos.pst")));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        QVERIFY(QFile::remove(path(QStringLiteral("cernpbpe_postos.pst"))));
        runStations();
        // Exactly one message, and no viewer: the failed run opened nothing.
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages[0].icon, PromptIcon::Exclamation);
        QCOMPARE(m_prompts.messages[0].title, QStringLiteral("Duveve"));
        QCOMPARE(m_prompts.messages[0].text, runFailureText);
        QVERIFY(!viewer());

        // Nothing stays open or half done: the next run with the file back succeeds.
        writeFile(path(QStringLiteral("cernpbpe_postos.pst")), stations);
        runStations();
        // Still one message: the second run added none.
        QCOMPARE(m_prompts.messages.size(), 1);
        QVERIFY(viewer());
    }

    // The installed program's layout: data in one folder, the report in another that the first run
    // makes; both named in Latin-1, which is not valid UTF-8, and kept byte for byte.
    void reportFolderApartFromTheData()
    {
        // The folder names hold single Latin-1 bytes, kept as raw bytes in std::filesystem paths
        // rather than passed through QString.
        const std::filesystem::path base = m_dir->path().toStdString();
        const std::filesystem::path data = base / "dados\xE7";
        const std::filesystem::path reports = base / "relat\xF3rios" / "Ruzerur";
        // Declared before the folders are made, so they are removed even when a QVERIFY below
        // returns early; the report guard takes the parent so that the folder the run creates goes
        // too.
        const RemovedOnExit removeData{data}, removeReports{reports.parent_path()};
        std::filesystem::create_directory(data);
        for (const auto& entry : std::filesystem::directory_iterator(FIXTURE_APP_DIR))
            std::filesystem::copy_file(entry.path(), data / entry.path().filename());
        // The form init built is destroyed before the one on the two folders is made.
        m_form.reset();
        m_form = std::make_unique<Form1>(data, reports);
        m_form->show();

        runStations();
        QVERIFY(m_prompts.messages.isEmpty());
        QVERIFY(viewer() && viewer()->isVisible());
        // Read through std::ifstream with the raw path, since the folder name is not valid UTF-8.
        std::ifstream written(reports / "dados.txt", std::ios::binary);
        QVERIFY(written.is_open());
        const std::string bytes{std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>()};
        QCOMPARE(viewerText(), QString::fromStdString(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        QVERIFY(viewerText().startsWith(area2Text.mid(2) + QLatin1Char('\n')));
        // The report is written only to the report folder, never beside the data.
        QVERIFY(!std::filesystem::exists(data / "dados.txt"));

        // The viewer works in the report folder: the recent entry "dados.txt" is found there.
        QCOMPARE(std::filesystem::current_path(), reports);
        // Opening the recent entry by its bare name works only because the working directory is
        // now the report folder; the title then takes the viewer's own form, not the run's.
        viewer()->recentEntries().at(1)->trigger();
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(viewer()->windowTitle(), QStringLiteral("Ruzerur: dados.txt"));
    }

    void failedCoefficientLoadNamesTheFile_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content"); // empty: the file is removed
        QTest::addColumn<QString>("message");
        QTest::newRow("missing .max") << QStringLiteral("cernpbpe.max") << QByteArray()
                                      << QString::fromUtf8("Arquivo de coeficientes não encontrado:");
        QTest::newRow("short .min") << QStringLiteral("cernpbpe.min") << QByteArray("JAN 1 2 3 4 5 6 7 8 9 10 11\r\n")
                                    << QString::fromUtf8("Arquivo de coeficientes incompleto ou com valor inválido:");
        QTest::newRow("text in .med") << QStringLiteral("cernpbpe.med") << QByteArray("JAN 1 2 tres\r\n")
                                      << QString::fromUtf8("Arquivo de coeficientes incompleto ou com valor inválido:");
    }

    void failedCoefficientLoadNamesTheFile()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        // A run first, so a good coefficient table is loaded and copied before the file is
        // spoiled.
        runStations(); // a good table loaded first
        const engine::coef_table before = m_form->state().coefficients;
        if (content.isEmpty())
            QVERIFY(QFile::remove(path(file)));
        else
            writeFile(path(file), content);
        // The viewer is unloaded and pending events are let run, so the check for no viewer after
        // the failed run is not satisfied by the window of the first run.
        m_form->viewer().unload();
        QTest::qWait(0);

        runStations();
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages[0].icon, PromptIcon::Exclamation);
        QCOMPARE(m_prompts.messages[0].title, QStringLiteral("Ruzerur"));
        // QVERIFY2 prints the message actually shown when it does not start as expected.
        QVERIFY2(m_prompts.messages[0].text.startsWith(message), qPrintable(m_prompts.messages[0].text));
        // The message names the file with the platform's separators, for example backslashes on
        // Windows.
        QVERIFY(m_prompts.messages[0].text.contains(QDir::toNativeSeparators(path(file))));
        QVERIFY(!viewer()); // the run did not start
        // A failed load leaves the table of the earlier run in place.
        QVERIFY(m_form->state().coefficients.c == before.c);
    }

    void areaChangeKeepsTheReportUntilTheNextRun()
    {
        runStations();
        const QString first = viewerText();
        // Choosing area 1 alone does not run again: the viewer keeps the area 2 report until the
        // next run.
        QTest::mouseClick(control<QPushButton>("Command4"), Qt::LeftButton);
        QCOMPARE(viewerText(), first);
        runStations();
        QVERIFY(viewerText().startsWith(area1Text.mid(2) + QLatin1Char('\n')));
        QVERIFY(viewerText().contains(QString::fromUtf8("São Luís")));
    }

    void mainWindowMovesAsideAndBack()
    {
        const QRect screen = m_form->screen()->geometry();
        m_form->moveAside();
        // Moving aside puts the window at a fixed twips offset from the screen's top left corner.
        QCOMPARE(m_form->pos(), screen.topLeft() + twips::point(160, 1860));

        runStations();
        // After a run, the viewer's first File menu item brings the main window back to the
        // centre.
        viewer()->findChild<QAction*>(QStringLiteral("mnuFileItem_0"))->trigger();
        const QSize outer = m_form->frameGeometry().size();
        // Centred on the frame size, with a 300 twips drop: for a 1920 by 1080 screen and a 400 by
        // 360 frame, x is 760 and y is 360 plus 300 twips in pixels.
        const QPoint centre((screen.width() - outer.width()) / 2,
                            (screen.height() - outer.height()) / 2 + twips::toPx(300));
        QCOMPARE(m_form->pos(), screen.topLeft() + centre);
    }

    void finalizarEndsEverything_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("button") << QStringLiteral("Command7");
        QTest::newRow("menu") << QStringLiteral("finalizar");
        QTest::newRow("close of the window") << QString();
    }

    // Each of the three ways, after a run, must hide the main and background windows and leave no
    // viewer open.
    void finalizarEndsEverything()
    {
        QFETCH(QString, how);
        runStations();
        QVERIFY(viewer());
        if (how == QLatin1String("Command7"))
            QTest::mouseClick(control<QPushButton>("Command7"), Qt::LeftButton);
        else if (how == QLatin1String("finalizar"))
            menuItem("finalizar")->trigger();
        else
            m_form->close();
        QVERIFY(!m_form->isVisible());
        QVERIFY(!m_form->backgroundWindow()->isVisible());
        QVERIFY(!m_form->viewer().window());
    }
};

// QTEST_MAIN builds a QApplication, which these widget tests need.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"
