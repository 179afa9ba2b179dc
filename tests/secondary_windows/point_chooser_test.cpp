// point_chooser_test.cpp: the point-file chooser `Nome`, its opening, its lists and its buttons.
#include <memory>

#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "engine/core/app_state.h"
#include "fakes.h"
#include "tests/viewer/required_child.h"
#include "windows/main/secondary_windows.h"
#include "windows/points/point_chooser.h"
#include "windows/points/point_chooser_lists.h"

class PointChooserTest final : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensAsideAndSetsTheOption();
    void failedCoefficientLoadOpensNothing();
    void reopeningBringsTheOpenChooserBack();
    void fileClickInSubdirectory();
    void fileClickInRootHasOneSeparator();
    void driveChange_data();
    void driveChange();
    void lerWithThePatternShowsTheRunMessageAndCloses();
    void lerWithAPointFileShowsTheReportAndCloses();
    void aReportThatCannotBeWrittenIsNamedAsSuch();
    void cancelarClosesAndCentresTheMainWindow_data();
    void cancelarClosesAndCentresTheMainWindow();
    void ajudaShowsTheSixLines();

private:
    PointChooser* openChooser();
    template <class T> T* child(const char* name) const;
    void doubleClickDirectory(const QString& name) const;
    void clickFile(const QString& name) const;

    // A new temporary program folder for each test, deleted in cleanup() after the windows that
    // use it.
    std::unique_ptr<ProgramFolder> m_folder;
    engine::app_state m_state;
    std::unique_ptr<FakeMainWindow> m_link;
    RecordingPrompts m_prompts;
    QString m_startDir;
    // A QPointer, so it reads null once the chooser is deleted, whether that happens by its own
    // close or with the main widget.
    QPointer<PointChooser> m_chooser;
};

void PointChooserTest::init()
{
    m_folder = std::make_unique<ProgramFolder>();
    // The subdirectory holds one "*.dat" and one ".txt" file, to check that the file list keeps
    // only the pattern's matches.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("sub")));
    // A point file of one line count ("01") and one point.
    m_folder->write(QStringLiteral("sub/b.dat"), "      01\n      -44.0  -5.0  50  B\n");
    m_folder->write(QStringLiteral("sub/notes.txt"), "not a point file\n");
    m_state = engine::app_state{};
    engine::init_app_state(m_state, m_folder->fsPath());
    // Area 1 is selected before the fake is built, so the first coefficient load reads that area's
    // files.
    engine::select_area(m_state, 1);
    m_link = std::make_unique<FakeMainWindow>(m_state);
    m_prompts.messages.clear();
    // Registers the recording prompts, so every message box the chooser raises lands in m_prompts
    // instead of showing.
    setPrompts(&m_prompts);
    // The chooser starts at the working directory.
    m_startDir = QDir::currentPath();
    // The chooser starts at the working directory, so pointing it at the temporary folder makes
    // the folder its starting place.
    QDir::setCurrent(m_folder->path());
}

void PointChooserTest::cleanup()
{
    // Restored before the folder is deleted, so the process is never left in a removed directory.
    QDir::setCurrent(m_startDir);
    m_link.reset(); // its main widget takes every window the test opened with it
    // Deleting a null QPointer does nothing, so this covers a chooser the main widget already took
    // down.
    delete m_chooser;
    // Unregistered before m_prompts could be seen by any later window.
    setPrompts(nullptr);
    m_folder.reset();
}

PointChooser* PointChooserTest::openChooser()
{
    openPointChooser(m_state, *m_link);
    // Null when the opening failed, for example when the coefficients could not be loaded.
    m_chooser = openedPointChooser();
    return m_chooser;
}

template <class T> T* PointChooserTest::child(const char* name) const
{
    return requiredChild<T>(m_chooser, name);
}

void PointChooserTest::doubleClickDirectory(const QString& name) const
{
    auto* dirs = child<DirectoryList>("Dir1");
    // MatchRecursive because the directory list is a tree; exactly one match is required so the
    // click hits the intended entry.
    const auto items = dirs->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(items.size(), 1);
    // A double click as the window system delivers it: a click, then the double-click event.
    const QPoint at = dirs->visualItemRect(items.first()).center();
    QTest::mouseClick(dirs->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dirs->viewport(), Qt::LeftButton, {}, at);
}

void PointChooserTest::clickFile(const QString& name) const
{
    auto* files = child<FileList>("File1");
    const auto items = files->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualItemRect(items.first()).center());
}

void PointChooserTest::opensAsideAndSetsTheOption()
{
    QVERIFY(openChooser());
    // The order matters: move aside, load, then set the option text, which begins with two spaces.
    QCOMPARE(m_link->calls,
             QStringList({"moveAside", "loadCoefficients", "setOptionText   Opção: Pontos específicos"}));
    QVERIFY(m_chooser->isVisible());
    QCOMPARE(m_chooser->windowTitle(), QStringLiteral("Ruzerur - 2.0 - Localiza arquivo"));
    QCOMPARE(child<QLineEdit>("nomearq")->text(), QStringLiteral("*.dat"));
    QCOMPARE(child<DirectoryList>("Dir1")->path(), QDir::currentPath());
    // Only pontos.dat matches "*.dat" in the folder; tsm_tropical.txt and the coefficient files do
    // not.
    QCOMPARE(child<FileList>("File1")->count(), 1); // pontos.dat; the coefficient files are not listed
}

void PointChooserTest::failedCoefficientLoadOpensNothing()
{
    // Removing mapi.max makes the coefficient load fail, as the recorded "loadCoefficients failed"
    // shows.
    m_folder->remove(QStringLiteral("mapi.max"));
    openPointChooser(m_state, *m_link);
    QVERIFY(!openedPointChooser());
    // On a failed load the main window is centred again and no chooser is opened.
    QCOMPARE(m_link->calls, QStringList({"moveAside", "loadCoefficients failed", "centerMainWindow"}));
}

void PointChooserTest::reopeningBringsTheOpenChooserBack()
{
    PointChooser* first = openChooser();
    child<QLineEdit>("nomearq")->setText(QStringLiteral("typed.dat"));
    // The area changes between openings to show that the coefficients are loaded again while the
    // open chooser keeps its typed text.
    engine::select_area(m_state, 2);
    m_link->calls.clear();

    // The same window comes back rather than a new one.
    QCOMPARE(openChooser(), first);
    QCOMPARE(child<QLineEdit>("nomearq")->text(), QStringLiteral("typed.dat"));
    QCOMPARE(m_link->calls,
             QStringList({"moveAside", "loadCoefficients", "setOptionText   Opção: Pontos específicos"}));

    // Once closed, the next opening builds a fresh chooser.
    m_chooser->close();
    // After close, opening again builds a new chooser with the default pattern.
    QVERIFY(openChooser());
    QCOMPARE(child<QLineEdit>("nomearq")->text(), QStringLiteral("*.dat"));
}

void PointChooserTest::fileClickInSubdirectory()
{
    openChooser();
    doubleClickDirectory(QStringLiteral("sub"));
    const QString sub = m_folder->filePath(QStringLiteral("sub"));
    QCOMPARE(child<DirectoryList>("Dir1")->path(), sub);
    // After moving to a directory, the name field shows that directory's path.
    QCOMPARE(child<QLineEdit>("nomearq")->text(), sub);
    QCOMPARE(child<FileList>("File1")->count(), 1); // b.dat, not notes.txt

    clickFile(QStringLiteral("b.dat"));
    QCOMPARE(child<QLineEdit>("nomearq")->text(), sub + QStringLiteral("/b.dat"));
    // A second click on the same file gives the same path instead of joining the name on again.
    clickFile(QStringLiteral("b.dat"));
    QCOMPARE(child<QLineEdit>("nomearq")->text(), sub + QStringLiteral("/b.dat"));
}

// The root's path already ends in its separator; a file there, clicked once or twice, still gets
// exactly one (a second click once gave "//").
void PointChooserTest::fileClickInRootHasOneSeparator()
{
    openChooser();
    doubleClickDirectory(QStringLiteral("/"));
    QCOMPARE(child<QLineEdit>("nomearq")->text(), QStringLiteral("/"));
    // The root holds no "*.dat" file of ours, so one is put in its list.
    child<FileList>("File1")->addItem(QStringLiteral("pontos.dat"));

    clickFile(QStringLiteral("pontos.dat"));
    QCOMPARE(child<QLineEdit>("nomearq")->text(), QStringLiteral("/pontos.dat"));
    clickFile(QStringLiteral("pontos.dat"));
    QCOMPARE(child<QLineEdit>("nomearq")->text(), QStringLiteral("/pontos.dat"));
}

void PointChooserTest::driveChange_data()
{
    QTest::addColumn<QString>("volume");
    QTest::addColumn<QString>("expectedPath");
    QTest::addColumn<QStringList>("expectedMessages");
    // "sub" exists in the folder and stands for a readable volume; "empty-card-reader" does not
    // exist, so it cannot be read.
    QTest::newRow("a readable volume shows its root") << "sub"
                                                      << "sub" << QStringList();
    QTest::newRow("a volume that cannot be read returns to the root") << "empty-card-reader"
                                                                      << "/" << QStringList{"Drive sem disco"};
}

void PointChooserTest::driveChange()
{
    QFETCH(QString, volume);
    QFETCH(QString, expectedPath);
    QFETCH(QStringList, expectedMessages);
    const QString volumeRoot = m_folder->filePath(volume);
    // The root is kept as "/", while any other expected path is made absolute inside the folder.
    const QString expected = expectedPath == QLatin1String("/") ? expectedPath : m_folder->filePath(expectedPath);
    // Built directly with a drive list of the root and the volume, so the test decides which
    // drives appear.
    m_chooser = new PointChooser(m_state, *m_link, m_link->mainWidget(), {QStringLiteral("/"), volumeRoot});
    m_chooser->show();

    auto* drives = child<DriveList>("Drive1");
    // The drive entry is found by its item data, which is the volume root path.
    drives->setCurrentIndex(drives->findData(volumeRoot));

    QCOMPARE(m_prompts.texts(), expectedMessages);
    if (!expectedMessages.isEmpty()) {
        QCOMPARE(m_prompts.messages.first().title, QString()); // the application's own title
        QCOMPARE(m_prompts.messages.first().icon, PromptIcon::Exclamation);
    }
    // After the failed volume, the drive list itself goes back to "/" as well.
    QCOMPARE(drives->drive(), expectedPath == QLatin1String("/") ? expectedPath : volumeRoot);
    QCOMPARE(child<DirectoryList>("Dir1")->path(), expected);
    QCOMPARE(child<FileList>("File1")->path(), expected);
    QCOMPARE(child<QLineEdit>("nomearq")->text(), expected);
}

void PointChooserTest::lerWithThePatternShowsTheRunMessageAndCloses()
{
    openChooser();
    m_link->calls.clear();
    // Pressing "Ler" with the pattern "*.dat" still in the field makes the open fail.
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);

    QCOMPARE(m_prompts.texts(), QStringList{"Erro encontrado tentando abrir arquivo!"});
    QCOMPARE(m_prompts.messages.first().title, QStringLiteral("Duveve"));
    QCOMPARE(m_prompts.messages.first().icon, PromptIcon::Exclamation);
    QVERIFY(m_link->calls.isEmpty()); // no report, and the main window stays where it is
    // The chooser closes even after the error; its deletion may be deferred, so the check polls.
    QTRY_VERIFY(m_chooser.isNull());
}

void PointChooserTest::lerWithAPointFileShowsTheReportAndCloses()
{
    openChooser();
    m_link->calls.clear();
    clickFile(QStringLiteral("pontos.dat"));
    // Clicking a file puts its full path in the name field.
    QCOMPARE(child<QLineEdit>("nomearq")->text(), m_folder->filePath(QStringLiteral("pontos.dat")));
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);

    QCOMPARE(m_prompts.texts(), QStringList());
    // The only main-window call is to show the report, which the fake reads back into reports.
    QCOMPARE(m_link->calls, QStringList{"showReport"});
    QCOMPARE(m_link->reports.size(), 1);
    // The report starts with the area-1 header line, ending in CRLF.
    QVERIFY(m_link->reports.first().startsWith(QStringLiteral("Área 1: Maranhão e Piauí\r\n")));
    QVERIFY(m_link->reports.first().contains(QStringLiteral("Nome do posto2")));
    QTRY_VERIFY(m_chooser.isNull());
}

void PointChooserTest::aReportThatCannotBeWrittenIsNamedAsSuch()
{
    // A folder where the report goes: the point file is good, the report is what fails.
    QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("dados.txt")));
    openChooser();
    m_link->calls.clear();
    clickFile(QStringLiteral("pontos.dat"));
    QTest::mouseClick(child<QPushButton>("Command1"), Qt::LeftButton);

    // The message names the report path and the reason, separated by a blank line.
    QCOMPARE(m_prompts.texts(),
             QStringList{QStringLiteral("Não foi possível gravar o relatório:\n") +
                         m_folder->filePath(QStringLiteral("dados.txt")) + QStringLiteral("\n\né uma pasta")});
    QCOMPARE(m_prompts.messages.first().title, QStringLiteral("Duveve"));
    // The report is never shown, and the main window is not centred either.
    QVERIFY(m_link->calls.isEmpty());
}

void PointChooserTest::cancelarClosesAndCentresTheMainWindow_data()
{
    QTest::addColumn<bool>("byWindowSystem");
    QTest::newRow("Cancelar") << false;
    // The window shows no close box, but a window manager may offer one or a close key.
    QTest::newRow("a close through the window system") << true;
}

void PointChooserTest::cancelarClosesAndCentresTheMainWindow()
{
    QFETCH(bool, byWindowSystem);
    openChooser();
    m_link->calls.clear();
    if (byWindowSystem) {
        QCloseEvent close;
        // The close event goes to the window handle, which follows a close offered by the window
        // manager.
        QCoreApplication::sendEvent(m_chooser->windowHandle(), &close);
    } else {
        QTest::mouseClick(child<QPushButton>("Command2"), Qt::LeftButton);
    }
    // Both ways of closing centre the main window and show no message.
    QCOMPARE(m_link->calls, QStringList{"centerMainWindow"});
    QVERIFY(m_prompts.messages.isEmpty());
    QTRY_VERIFY(m_chooser.isNull());
}

void PointChooserTest::ajudaShowsTheSixLines()
{
    openChooser();
    // Command3 is "Ajuda"; its help comes as a single message box.
    QTest::mouseClick(child<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(m_prompts.messages.size(), 1);
    const RecordedMessage& help = m_prompts.messages.first();
    QCOMPARE(help.title, QStringLiteral("Ruzerur"));
    QCOMPARE(help.icon, PromptIcon::Exclamation);
    QCOMPARE(help.text.split(QLatin1Char('\n')),
             QStringList({"O arquivo deve ser do tipo texto (*.dat) com as informações:",
                          "número de linhas, longitude, latitude, altitude e nome do posto", "Exemplo:", "      02",
                          "      -45.2   -7.2    120  Nome do posto1", "      -35.8 -10.7  1200  Nome do posto2"}));
    // The chooser stays open after the help message.
    QVERIFY(m_chooser->isVisible());
}

QTEST_MAIN(PointChooserTest)
#include "point_chooser_test.moc"
