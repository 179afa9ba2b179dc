// frm_editor_test.cpp: the report viewer driven through its menus, with a fake for its dialogs.
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "engine/core/app_state.h"
#include "engine/text/errors.h"
#include "special_files.h"

// Registering the enum as a metatype lets QTest use it as the type of a data column in
// saveThatCannotBeWrittenLeavesTheOldFile_data.
Q_DECLARE_METATYPE(special_files::standing)
#include "tests/viewer/fake_prompts.h"
#include "viewer/report_viewer.h"
#include "viewer/text_loader.h"

namespace {

// The report as it lies on disk: UTF-8 bytes with CR LF line ends. reportText below is what the
// viewer must show for it, with each CR LF turned into a single LF.
const QByteArray reportBytes = "\xC3\x81rea 1: Maranh\xC3\xA3o e Piau\xC3\xAD\r\nLinha 2\r\n";
const QString reportText = QString::fromUtf8("Área 1: Maranhão e Piauí\nLinha 2\n");

// QVERIFY in a helper that returns void only ends the helper. The failure is still recorded, but
// the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable or absent file gives the marker "<missing>" rather than empty bytes. A comparison
// with an expected empty file therefore cannot pass by accident.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Records every caption a window takes.
class TitleRecorder final : public QObject
{
public:
    // Installs itself as an event filter on the window, so it sees the window's title changes.
    explicit TitleRecorder(QWidget* window) : m_window(window) { window->installEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The caption is read when the change event arrives, so seen keeps every caption in order,
        // including short-lived ones such as the caption shown during loading. Returning false
        // lets the window handle the event as usual.
        if (watched == m_window && event->type() == QEvent::WindowTitleChange) seen.append(m_window->windowTitle());
        return false;
    }

private:
    QWidget* m_window;
};

} // namespace

// QtTest runs each private slot as a test. init runs before each one and cleanup after, so every
// test starts with a fresh folder, state, fake and viewer.
class FrmEditorTest final : public QObject
{
    Q_OBJECT

private:
    QString path(const QString& name) const { return m_dir->filePath(name); }
    // This is null once the viewer's window has closed, and action, txtEdit and menu all go
    // through it. Call them only while a window exists.
    frmEditor* window() const { return m_viewer->window(); }
    QAction* action(const QString& name) const { return window()->findChild<QAction*>(name); }
    QPlainTextEdit* txtEdit() const { return window()->findChild<QPlainTextEdit*>(QStringLiteral("txtEdit")); }
    QMenu* menu(const QString& name) const { return window()->findChild<QMenu*>(name); }

    // Caption of every recent entry, by index, separator 0 left out.
    QMap<int, QString> recentCaptions() const
    {
        // recentEntries gives index and action pairs. Index 0 is the separator, so the map holds
        // only real entries, keyed from 1.
        QMap<int, QString> captions;
        for (const auto& [index, entry] : window()->recentEntries())
            if (index > 0) captions[index] = entry->text();
        return captions;
    }

    // A new temporary folder for each test. It serves as the application folder, and dados.txt is
    // written into it as the report.
    std::unique_ptr<QTemporaryDir> m_dir;
    engine::app_state m_state;
    // The fake is installed globally through setPrompts. Tests set fileName and answer on it and
    // then read what it recorded.
    FakePrompts m_prompts;
    // Counts calls of the callback handed to ReportViewer. Tests use it to tell which commands
    // centre the main window.
    int m_centerCalls = 0;
    std::unique_ptr<ReportViewer> m_viewer;

private slots:
    void init()
    {
        // The folder must exist before init_app_state, which takes its path as the application
        // folder.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_state = engine::app_state{};
        engine::init_app_state(m_state, m_dir->path().toStdString());
        // Assigning a new fake clears everything the previous test recorded, while the same object
        // stays installed.
        m_prompts = FakePrompts{};
        setPrompts(&m_prompts);
        m_centerCalls = 0;
        // The viewer holds m_state by reference and gets a callback that only counts its calls.
        m_viewer = std::make_unique<ReportViewer>(m_state, [this] { ++m_centerCalls; });
        // dados.txt is the name show_report loads, as the first test checks against current_file.
        writeFile(path(QStringLiteral("dados.txt")), reportBytes);
    }

    void cleanup()
    {
        // The viewer is destroyed while the fake is still installed, and only then are the prompts
        // reset to null.
        m_viewer.reset();
        setPrompts(nullptr);
        // Loading a report makes the application folder the working directory. Moving the working
        // directory out of it first lets the folder be removed.
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }

    // One show_report opens the window, shows the decoded text, names the report in the caption,
    // and adds a single recent entry, numbered 1.
    void reportShowsTextCaptionAndOneEntry()
    {
        m_viewer->show_report();
        QVERIFY(window() && window()->isVisible());
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur - 2.0 - Relatório: dados.txt"));
        QCOMPARE(txtEdit()->toPlainText(), reportText);
        QVERIFY(!txtEdit()->toPlainText().contains(QLatin1Char('\r')));
        QCOMPARE(m_state.viewer.current_file, std::string("dados.txt"));
        QCOMPARE(recentCaptions(), (QMap<int, QString>{{1, QStringLiteral("dados.txt")}}));
        QVERIFY(action(QStringLiteral("mnuFileArray_0"))->isVisible());
        // Loading made app_dir the working directory and did not move the main window.
        QCOMPARE(QDir::current(), QDir(m_dir->path()));
        QCOMPARE(m_centerCalls, 0);
    }

    void twoReportsLeaveTwoEntriesInTheSameWindow()
    {
        // A second show_report reuses the open window. It adds a second entry with the same name
        // rather than merging the two, and recent_count becomes 2.
        m_viewer->show_report();
        frmEditor* first = window();
        writeFile(path(QStringLiteral("dados.txt")), "second\r\n");
        m_viewer->show_report();
        QCOMPARE(window(), first);
        QCOMPARE(txtEdit()->toPlainText(), QStringLiteral("second\n"));
        QCOMPARE(recentCaptions(),
                 (QMap<int, QString>{{1, QStringLiteral("dados.txt")}, {2, QStringLiteral("dados.txt")}}));
        QCOMPARE(m_state.viewer.recent_count, std::int16_t(2));
    }

    // One row per decoding case. Bytes that are not valid UTF-8, such as 0xC1 on its own, are
    // shown as Latin-1. CR LF and lone CR both become LF: "a\rb\r" shows as "a\nb\n". An empty
    // file shows as empty text.
    void readsEncodingsAndLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("UTF-8 with CR LF") << reportBytes << reportText;
        QTest::newRow("Latin-1") << QByteArray("\xC1rea M\xEAs\r\n") << QString::fromUtf8("Área Mês\n");
        QTest::newRow("LF only") << QByteArray("a\nb") << QStringLiteral("a\nb");
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringLiteral("a\nb\n");
        QTest::newRow("empty file") << QByteArray() << QString();
    }

    // A file opened in the viewer gets the caption "Ruzerur: " followed by its full path, unlike
    // the caption that names a report.
    void readsEncodingsAndLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        m_viewer->show_report();
        writeFile(path(QStringLiteral("other.txt")), bytes);
        window()->open_in_viewer(path(QStringLiteral("other.txt")));
        QCOMPARE(txtEdit()->toPlainText(), shown);
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur: ") + path(QStringLiteral("other.txt")));
    }

    // Entry 1 reopens dados.txt and adds entry 2. Entry 2 then names the file already in the
    // caption, so triggering it does nothing: the edited text stays, the disk contents are not
    // read, no entry is added and no message appears.
    void recentEntryReopensOnceThenDoesNothing()
    {
        m_viewer->show_report();
        action(QStringLiteral("mnuFileArray_1"))->trigger();
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur: dados.txt"));
        QCOMPARE(recentCaptions().size(), 2);

        txtEdit()->setPlainText(QStringLiteral("edited"));
        writeFile(path(QStringLiteral("dados.txt")), "changed on disk\r\n");
        action(QStringLiteral("mnuFileArray_2"))->trigger();
        QCOMPARE(txtEdit()->toPlainText(), QStringLiteral("edited"));
        QCOMPARE(recentCaptions().size(), 2);
        QCOMPARE(m_centerCalls, 0); // a recent entry leaves the main window where it is
        QVERIFY(m_prompts.messages.isEmpty());
    }

    // Each row names a path that cannot be read as a file: one that does not exist, a folder, and
    // a FIFO with no writer.
    void failedOpenKeepsTextAndCaption_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << QStringLiteral("missing.txt");
        QTest::newRow("folder") << QStringLiteral("pasta");
        // Regression: a pipe nobody writes blocked the open for ever.
        QTest::newRow("pipe nobody writes") << QStringLiteral("fila");
    }

    // The folder and the FIFO are made for every row, so each row runs with the same folder
    // contents. Only the name that is opened differs.
    void failedOpenKeepsTextAndCaption()
    {
        QFETCH(QString, name);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("pasta")));
        // mkfifo returns 0 on success. Opening a FIFO with no writer must fail at once and show
        // the usual error, not wait.
        QCOMPARE(::mkfifo(path(QStringLiteral("fila")).toLocal8Bit().constData(), 0600), 0);
        m_viewer->show_report();
        window()->open_in_viewer(path(name));
        // A failed open shows exactly one warning and changes nothing: text, caption and recent
        // entries all stay as the report left them.
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages[0].icon, PromptIcon::Exclamation);
        QCOMPARE(m_prompts.messages[0].title, QStringLiteral("Ruzerur"));
        QCOMPARE(m_prompts.messages[0].text, QStringLiteral("Erro tentando abrir arquivo"));
        QCOMPARE(txtEdit()->toPlainText(), reportText);
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur - 2.0 - Relatório: dados.txt"));
        QCOMPARE(recentCaptions().size(), 1);
    }

    // mnuFileItem_1 is the open command. Its dialog is given one filter string of name and pattern
    // pairs separated by '|', with preselected index 2. The file chosen has no extension and still
    // opens.
    void openDialogOpensTheChosenFile()
    {
        m_viewer->show_report();
        writeFile(path(QStringLiteral("notes")), "no dot in the name\n");
        m_prompts.fileName = path(QStringLiteral("notes"));
        action(QStringLiteral("mnuFileItem_1"))->trigger();
        // In Portuguese, as the dialog around them: once "All Files" and "Text Files".
        QCOMPARE(m_prompts.filters, QStringList{QStringLiteral("Todos os arquivos (*.*)|*.*|Arquivos de texto "
                                                               "(*.txt)|*.txt|Arquivos de lote (*.bat)|*.bat")});
        QCOMPARE(m_prompts.selectedFilters, QList<int>{2});
        QCOMPARE(txtEdit()->toPlainText(), QStringLiteral("no dot in the name\n"));
        // current_file holds the full path of a file opened this way, and the new recent entry
        // shows that same path.
        QCOMPARE(m_state.viewer.current_file, path(QStringLiteral("notes")).toStdString());
        QCOMPARE(recentCaptions().last(), path(QStringLiteral("notes")));
    }

    // An empty fileName stands for a cancelled dialog. Both the open and the save command must
    // then leave the caption, current_file and the folder as they were; the folder still holds
    // only dados.txt.
    void cancelledDialogsDoNothing()
    {
        m_viewer->show_report();
        m_prompts.fileName.clear();
        action(QStringLiteral("mnuFileItem_1"))->trigger();
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur - 2.0 - Relatório: dados.txt"));
        QCOMPARE(m_state.viewer.current_file, std::string("dados.txt"));
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), QStringList{QStringLiteral("dados.txt")});
    }

    // With the answer set to No, saving over an existing file asks one question and writes
    // nothing. The old bytes "old" stay.
    void overwriteNoLeavesTheFileUntouched()
    {
        m_viewer->show_report();
        writeFile(path(QStringLiteral("keep.txt")), "old");
        m_prompts.answer = false;
        m_prompts.fileName = path(QStringLiteral("keep.txt"));
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        QCOMPARE(m_prompts.questions.size(), 1);
        QCOMPARE(m_prompts.questions[0].title, QString()); // the application's own title
        QCOMPARE(m_prompts.questions[0].text, QStringLiteral("Sobrepões arquivo?"));
        QCOMPARE(readFile(path(QStringLiteral("keep.txt"))), QByteArray("old"));
    }

    // mnuFileItem_0 is New. It empties the text and sets both the caption and current_file to "Sem
    // Nome".
    void newThenSaveKeepsSemNomeAndAddsNoEntry()
    {
        m_viewer->show_report();
        action(QStringLiteral("mnuFileItem_0"))->trigger();
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur: Sem Nome"));
        QCOMPARE(m_state.viewer.current_file, std::string("Sem Nome"));
        QCOMPARE(txtEdit()->toPlainText(), QString());

        // Saving a new text writes UTF-8 with CR LF and ends with a line end of its own:
        // "Mês\nnovo" becomes "M\xC3\xAAs\r\nnovo\r\n". The caption still says Sem Nome, and no
        // recent entry is added.
        txtEdit()->setPlainText(QString::fromUtf8("Mês\nnovo"));
        m_prompts.fileName = path(QStringLiteral("novo.txt"));
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        QCOMPARE(readFile(path(QStringLiteral("novo.txt"))), QByteArray("M\xC3\xAAs\r\nnovo\r\n"));
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur: Sem Nome"));
        QCOMPARE(recentCaptions().size(), 1);
        QVERIFY(m_prompts.questions.isEmpty()); // a new file needs no question
    }

    // The shown text ends with "\n" from the report's last CR LF, and each save adds one more line
    // end. The first copy is therefore reportBytes plus "\r\n". Reopening that copy and saving it
    // over itself adds another, giving reportBytes plus "\r\n\r\n".
    void eachSaveAddsOneLineEnd()
    {
        m_viewer->show_report();
        const QString copy = path(QStringLiteral("copy.txt"));
        m_prompts.fileName = copy;
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        QCOMPARE(readFile(copy), reportBytes + "\r\n");
        window()->open_in_viewer(copy);
        action(QStringLiteral("mnuFileItem_2"))->trigger(); // over itself: the question is answered Yes
        QCOMPARE(readFile(copy), reportBytes + "\r\n\r\n");
        QCOMPARE(m_prompts.questions.size(), 1); // asked only when the file existed
    }

    // What stands where the save would write: refused, and left as it was. Once a symbolic link to
    // a device made the save replace the device node with a regular file.
    void failedSaveShowsItsMessage_data()
    {
        // target is the path handed to the save. kept is the node whose identity must survive,
        // which for a link is the node the link points to.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("kept");
        QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("folder");
        QTest::newRow("pipe") << QStringLiteral("fila") << QStringLiteral("fila");
        QTest::newRow("link to a pipe") << QStringLiteral("para_fila") << QStringLiteral("fila");
        QTest::newRow("device node") << QStringLiteral("nulo") << QStringLiteral("nulo");
        QTest::newRow("link to a device node") << QStringLiteral("para_nulo") << QStringLiteral("nulo");
    }

    void failedSaveShowsItsMessage()
    {
        QFETCH(QString, target);
        QFETCH(QString, kept);
        // Every row builds the whole set of folder, FIFO and links, so the names that rows refer
        // to always exist.
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        QCOMPARE(::mkfifo(path(QStringLiteral("fila")).toLocal8Bit().constData(), 0600), 0);
        QVERIFY(QFile::link(path(QStringLiteral("fila")), path(QStringLiteral("para_fila"))));
        // A node of the null device, which only root may make, in the test's own folder.
        const bool device =
            ::mknod(path(QStringLiteral("nulo")).toLocal8Bit().constData(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
        QVERIFY(QFile::link(path(QStringLiteral("nulo")), path(QStringLiteral("para_nulo"))));
        // Only the rows that check nulo need the device node. Every other row runs without it.
        if (kept == QStringLiteral("nulo") && !device) QSKIP("only root may make a device node");
        struct stat before = {};
        // stat follows links, and kept is never a link itself. The lstat after the save therefore
        // describes the same node, and equal mode and inode mean the node was not replaced.
        QCOMPARE(::stat(path(kept).toLocal8Bit().constData(), &before), 0);

        m_viewer->show_report();
        m_prompts.fileName = path(target);
        // mnuFileItem_2 is Save As. For each of these targets it must show one warning with an
        // empty title.
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages[0].icon, PromptIcon::Exclamation);
        QCOMPARE(m_prompts.messages[0].title, QString());
        QCOMPARE(m_prompts.messages[0].text, QStringLiteral("Erro tentando fechar arquivo, tente novamente."));
        struct stat after = {};
        QCOMPARE(::lstat(path(kept).toLocal8Bit().constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_ino, before.st_ino);
        // A link named as the target must still be a link after the save; every other target must
        // still not be one.
        QCOMPARE(QFileInfo(path(target)).isSymLink(), target.startsWith(QStringLiteral("para_")));
    }

    // A save that cannot be written whole leaves the old file as it was and nothing else: a folder
    // that cannot be written, a disk too full for the text.
    void saveThatCannotBeWrittenLeavesTheOldFile_data()
    {
        QTest::addColumn<special_files::standing>("what");
        QTest::newRow("read-only folder") << special_files::standing::read_only_folder;
        QTest::newRow("full disk") << special_files::standing::full_disk;
    }

    // writer_target builds the situation named by the row inside pasta, with velho.txt holding
    // "velho". A non-empty skipped() gives the reason the row cannot run here.
    void saveThatCannotBeWrittenLeavesTheOldFile()
    {
        QFETCH(special_files::standing, what);
        const QString folder = path(QStringLiteral("pasta"));
        special_files::writer_target made(what, folder.toStdString(), "velho.txt", "velho");
        if (!made.skipped().empty()) QSKIP(made.skipped().c_str());
        const QByteArray old = readFile(folder + QStringLiteral("/velho.txt"));

        m_viewer->show_report();
        m_prompts.fileName = folder + QStringLiteral("/velho.txt");
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        // release is called right after the save and before any check reads the folder.
        made.release();
        QCOMPARE(m_prompts.messages.size(), 1);
        QCOMPARE(m_prompts.messages[0].text, QStringLiteral("Erro tentando fechar arquivo, tente novamente."));
        QVERIFY(readFile(folder + QStringLiteral("/velho.txt")) == old);
        // Listing hidden and system entries too means that any file the save left behind in the
        // folder would make the list longer than just velho.txt.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("velho.txt")});
    }

    // A file that is not text is shown, read-only, with a word in the caption, and saved byte for
    // byte as it was read: once its lone LFs were saved as CR LF, so a binary file read as
    // Latin-1 did not keep its size, and its NUL bytes were not kept at all.
    void fileThatIsNotTextIsSavedAsRead_data()
    {
        // One row per kind of non-text content, each holding line ends and bytes that a text round
        // trip would change.
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("PNG signature: CR LF and a lone LF")
            << QByteArray("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10", 20);
        QTest::newRow("UTF-8 with NUL bytes") << QByteArray("um\0dois\r\ntr\xC3\xAAs\n\0", 16);
        QTest::newRow("Latin-1 with control characters") << QByteArray("Cear\xE1\x01\x02\n\r\nfim\x7F");
        QByteArray large;
        // The loop stops once the size passes largeTextFileSize + 1000. Each step appends a
        // number, then a line end, then a control byte. The line end is "\r\n" when i % 3 is 0 and
        // "\n" otherwise, and the control byte is i % 32. For example, i = 0 adds "0\r\n" and a
        // NUL, and i = 1 adds "7919\n" and byte 1.
        for (int i = 0; large.size() < largeTextFileSize + 1000; ++i)
            large += QByteArray::number(qint64(i) * 7919) + (i % 3 ? "\n" : "\r\n") + char(i % 32);
        QTest::newRow("several megabytes") << large;
    }

    // The file is opened, shown read-only with the caption's extra words, and then saved to copia.
    // The saved bytes must equal the bytes read, with no line end added, unlike a text file.
    void fileThatIsNotTextIsSavedAsRead()
    {
        QFETCH(QByteArray, bytes);
        writeFile(path(QStringLiteral("binario")), bytes);
        m_viewer->show_report();
        window()->open_in_viewer(path(QStringLiteral("binario")));
        QVERIFY(m_prompts.messages.isEmpty());
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur: ") + path(QStringLiteral("binario")) +
                                              QStringLiteral(" (não é texto: somente leitura, salvo como foi lido)"));
        QVERIFY(txtEdit()->isReadOnly());
        // Opening it again does nothing, as for any file the caption names.
        window()->open_in_viewer(path(QStringLiteral("binario")));
        // The second open found the file already in the caption and did nothing, so the entries
        // are still the report's 1 and this file's 2.
        QCOMPARE(recentCaptions().size(), 2);

        // Neither cut nor pasted into.
        emit menu(QStringLiteral("mnuEdit"))->aboutToShow();
        QVERIFY(!action(QStringLiteral("mnuEditItem_0"))->isEnabled());
        QVERIFY(!action(QStringLiteral("mnuEditItem_2"))->isEnabled());
        txtEdit()->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("colado"));
        action(QStringLiteral("mnuEditItem_2"))->trigger();
        action(QStringLiteral("mnuEditItem_0"))->trigger();

        m_prompts.fileName = path(QStringLiteral("copia"));
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        QVERIFY(m_prompts.messages.isEmpty());
        QVERIFY(readFile(path(QStringLiteral("copia"))) == bytes);

        // A report shown after it can be edited again.
        m_viewer->show_report();
        QVERIFY(!txtEdit()->isReadOnly());
    }

    // A line separator (U+2028) of the file's own is a character, kept as it is: once saved as a
    // line end. The lines of a large text are kept in paragraphs with line separators of the
    // viewer's own, which are line ends; a file holding its own is not put in paragraphs so.
    void lineSeparatorOfTheFileIsKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The UTF-8 bytes of U+2028. The rows place it in a small file, after manyLines + 5 lines,
        // and at either end of a file larger than largeTextFileSize.
        const QByteArray separator = "\xE2\x80\xA8";
        QTest::newRow("small") << "um" + separator + "dois\ntr\xC3\xAAs" + separator + "\n";
        QByteArray many, large;
        for (int i = 0; i < manyLines + 5; ++i) many += "linha " + QByteArray::number(i) + "\n";
        for (int i = 0; large.size() < largeTextFileSize + 1000; ++i)
            large += "linha " + QByteArray::number(i) + QByteArray(100, '.') + "\n";
        QTest::newRow("many lines") << many + separator + "fim\n";
        QTest::newRow("several megabytes, the separator at the end") << large + "fim" + separator + "\n";
        QTest::newRow("several megabytes, the separator at the start") << separator + large;
    }

    void lineSeparatorOfTheFileIsKept()
    {
        QFETCH(QByteArray, bytes);
        writeFile(path(QStringLiteral("separador.txt")), bytes);
        m_viewer->show_report();
        window()->open_in_viewer(path(QStringLiteral("separador.txt")));
        QVERIFY(m_prompts.messages.isEmpty());
        // Each '\n' starts a new block and the file's own separator must not. The small row has
        // two '\n' and so must show three blocks.
        QCOMPARE(txtEdit()->document()->blockCount(), bytes.count('\n') + 1);
        m_prompts.fileName = path(QStringLiteral("copia.txt"));
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        // The copy keeps the LF line ends and the separator bytes, plus the one line end that
        // every text save adds.
        QVERIFY(readFile(path(QStringLiteral("copia.txt"))) == bytes + "\n");
    }

    // An opened file is saved in its own encoding and line ends, not in those of reports.
    void openedFileIsSavedInItsOwnFormat()
    {
        // Latin-1 bytes with LF line ends. The copy must be those same bytes plus "\n", not UTF-8
        // with CR LF.
        const QByteArray latin1 = "Cear\xE1\nPiau\xED";
        writeFile(path(QStringLiteral("latin1.txt")), latin1);
        m_viewer->show_report();
        window()->open_in_viewer(path(QStringLiteral("latin1.txt")));
        m_prompts.fileName = path(QStringLiteral("copia.txt"));
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        QCOMPARE(readFile(path(QStringLiteral("copia.txt"))), latin1 + "\n");
        // A new text is UTF-8 with CR LF again.
        action(QStringLiteral("mnuFileItem_0"))->trigger();
        txtEdit()->setPlainText(QString::fromUtf8("Cear\xC3\xA1\nfim"));
        m_prompts.fileName = path(QStringLiteral("novo.txt"));
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        QCOMPARE(readFile(path(QStringLiteral("novo.txt"))), QByteArray("Cear\xC3\xA1\r\nfim\r\n"));
    }

    // A file of several megabytes is read in pieces, and a text of many lines goes into the text box
    // in paragraphs of several lines: its text, its format and the edit commands must be as for any
    // other. The one byte beyond ASCII near the end makes each file Latin-1 only there.
    void largeFileIsShownWholeAndSavedBack_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // loadingShown says whether a loading caption must appear. It is true only for the row
        // built above largeTextFileSize; the row of manyLines + 5 short lines loads without one.
        QTest::addColumn<bool>("loadingShown");
        QByteArray large, shortLines;
        for (int i = 0; large.size() < largeTextFileSize + 100000; ++i)
            large += "linha " + QByteArray::number(i) + QByteArray(200, '.') + "\n";
        for (int i = 0; i < manyLines + 5; ++i) shortLines += "linha " + QByteArray::number(i) + "\n";
        QTest::newRow("several megabytes") << large + "fim: Cear\xE1" << true;
        QTest::newRow("many short lines") << shortLines + "fim: Cear\xE1" << false;
    }

    void largeFileIsShownWholeAndSavedBack()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loadingShown);
        writeFile(path(QStringLiteral("grande.txt")), bytes);
        m_viewer->show_report();
        // The recorder starts after show_report, so it sees only the captions set while the file
        // opens.
        TitleRecorder titles(window());
        window()->open_in_viewer(path(QStringLiteral("grande.txt")));
        QVERIFY(m_prompts.messages.isEmpty());
        // While a large file loads, the caption says so.
        QCOMPARE(titles.seen.first().startsWith(QStringLiteral("Ruzerur: carregando ")), loadingShown);
        QCOMPARE(titles.seen.last(), QStringLiteral("Ruzerur: ") + path(QStringLiteral("grande.txt")));
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur: ") + path(QStringLiteral("grande.txt")));
        // Since every other byte is ASCII, decoding the whole file as Latin-1 yields exactly the
        // text expected.
        QCOMPARE(txtEdit()->toPlainText(), QString::fromLatin1(bytes));
        QVERIFY(!QGuiApplication::overrideCursor()); // the wait cursor is gone
        // The text put in by loading must not leave an undo step, and the cursor must start at
        // position 0.
        QVERIFY(!txtEdit()->document()->isUndoAvailable());
        QCOMPARE(txtEdit()->textCursor().position(), 0);

        // Three lines copied are three lines on the clipboard.
        QTextCursor cursor = txtEdit()->textCursor();
        cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
        cursor.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        txtEdit()->setTextCursor(cursor);
        action(QStringLiteral("mnuEditItem_1"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(bytes.left(bytes.indexOf("linha 3") - 1)));

        m_prompts.fileName = path(QStringLiteral("copia.txt"));
        action(QStringLiteral("mnuFileItem_2"))->trigger();
        // The saved copy keeps the Latin-1 encoding and LF line ends, plus one added "\n".
        QVERIFY(readFile(path(QStringLiteral("copia.txt"))) == bytes + "\n");
    }

    void sizeMenu_data()
    {
        // choices lists the size items triggered in order. Item i sets 8 + 2*i points, so 0 gives
        // 8, 1 gives 10 and 2 gives 12. caption is the size menu's title afterwards.
        QTest::addColumn<QList<int>>("choices");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("points");
        // With no choice made, the title stays the design's "&Tamanho da fonte" and the size is 10
        // points.
        QTest::newRow("none") << QList<int>{} << QStringLiteral("&Tamanho da fonte") << 10;
        QTest::newRow("08") << QList<int>{0} << QStringLiteral("&Tamanho d 08") << 8;
        QTest::newRow("12") << QList<int>{2} << QStringLiteral("&Tamanho d 12") << 12;
        QTest::newRow("12 then 08") << QList<int>{2, 0} << QStringLiteral("&Tamanho d 08") << 8;
        QTest::newRow("10 again") << QList<int>{1, 1} << QStringLiteral("&Tamanho d 10") << 10;
    }

    void sizeMenu()
    {
        QFETCH(QList<int>, choices);
        QFETCH(QString, caption);
        QFETCH(int, points);
        m_viewer->show_report();
        for (int choice : choices) action(QStringLiteral("mnuFontSizesItem_%1").arg(choice))->trigger();
        QCOMPARE(menu(QStringLiteral("mnuSettingsItem_1"))->title(), caption);
        QCOMPARE(txtEdit()->font().pointSize(), points);
        // Exactly the item whose size equals the current points must be checked. With no choice
        // made, that is item 1.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(action(QStringLiteral("mnuFontSizesItem_%1").arg(i))->isChecked(), (8 + 2 * i) == points);
    }

    void colors()
    {
        m_viewer->show_report();
        // Back colour item 2 must give a pure blue base, and fore colour item 0 a pure red text.
        action(QStringLiteral("mnuBackColorItem_2"))->trigger();
        action(QStringLiteral("mnuForeColorItem_0"))->trigger();
        QCOMPARE(txtEdit()->palette().color(QPalette::Base), QColor(0, 0, 255));
        QCOMPARE(txtEdit()->palette().color(QPalette::Text), QColor(255, 0, 0));
    }

    void editMenu()
    {
        m_viewer->show_report();
        QMenu* edit = menu(QStringLiteral("mnuEdit"));
        QAction* cut = action(QStringLiteral("mnuEditItem_0"));
        QAction* copy = action(QStringLiteral("mnuEditItem_1"));
        QAction* paste = action(QStringLiteral("mnuEditItem_2"));
        // Before the edit menu first opens, nothing has updated the items, so cut and copy keep
        // the enabled state they were built with.
        QVERIFY(cut->isEnabled() && copy->isEnabled()); // until the menu is first opened

        emit edit->aboutToShow();
        // With no selection, opening the menu disables cut and copy, while paste stays enabled.
        QVERIFY(!cut->isEnabled() && !copy->isEnabled() && paste->isEnabled());

        txtEdit()->setPlainText(QStringLiteral("abc def"));
        QTextCursor cursor = txtEdit()->textCursor();
        // Positions 4 to 7 of "abc def" select "def".
        cursor.setPosition(4);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        txtEdit()->setTextCursor(cursor);
        emit edit->aboutToShow();
        QVERIFY(cut->isEnabled() && copy->isEnabled());

        copy->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("def"));
        cut->trigger();
        QCOMPARE(txtEdit()->toPlainText(), QStringLiteral("abc "));
        cursor = txtEdit()->textCursor();
        cursor.setPosition(0);
        txtEdit()->setTextCursor(cursor);
        paste->trigger();
        // Paste at position 0 puts the cut "def" in front of "abc ".
        QCOMPARE(txtEdit()->toPlainText(), QStringLiteral("defabc "));

        // "Colar" with no text on the clipboard deletes the selection.
        QGuiApplication::clipboard()->clear();
        txtEdit()->selectAll();
        paste->trigger();
        QCOMPARE(txtEdit()->toPlainText(), QString());
    }

    void whichCommandsMoveTheMainWindow_data()
    {
        // For each command: how many times the main window must be centred, and whether the
        // viewer's window must be gone afterwards. An empty command stands for the window's close
        // box.
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("centerCalls");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Novo") << QStringLiteral("mnuFileItem_0") << 1 << false;
        QTest::newRow("Abrir") << QStringLiteral("mnuFileItem_1") << 1 << false;
        QTest::newRow("Salvar como") << QStringLiteral("mnuFileItem_2") << 1 << false;
        QTest::newRow("Sair item") << QStringLiteral("mnuFileItem_4") << 1 << true;
        QTest::newRow("Sair on the menu bar") << QStringLiteral("sair") << 1 << true;
        QTest::newRow("recent entry") << QStringLiteral("mnuFileArray_1") << 0 << false;
        QTest::newRow("close box") << QString() << 0 << true;
    }

    void whichCommandsMoveTheMainWindow()
    {
        QFETCH(QString, command);
        QFETCH(int, centerCalls);
        QFETCH(bool, closes);
        m_viewer->show_report();
        if (command.isEmpty())
            window()->close();
        else
            action(command)->trigger();
        QCOMPARE(m_centerCalls, centerCalls);
        // window() is null exactly when the viewer has closed its window.
        QCOMPARE(m_viewer->window() == nullptr, closes);
    }

    void reloadStartsFromTheDesignButKeepsCounting()
    {
        m_viewer->show_report();
        action(QStringLiteral("mnuFontSizesItem_2"))->trigger();
        action(QStringLiteral("mnuBackColorItem_3"))->trigger();
        // sair closes the window after the font size and back colour were changed, so the next
        // show_report builds a new window.
        action(QStringLiteral("sair"))->trigger();
        QVERIFY(!m_viewer->window());

        // Moving the working directory away shows that show_report sets it back to the application
        // folder.
        QDir::setCurrent(QDir::tempPath());
        m_viewer->show_report();
        QCOMPARE(QDir::current(), QDir(m_dir->path()));
        // The new window starts with no entries, but the count goes on from the state, so the
        // report becomes entry 2 rather than 1.
        QCOMPARE(recentCaptions(), (QMap<int, QString>{{2, QStringLiteral("dados.txt")}}));
        // The font size and colours return to the design: the default menu title, item 1 checked,
        // 10 points and a base that is not black.
        QCOMPARE(menu(QStringLiteral("mnuSettingsItem_1"))->title(), QStringLiteral("&Tamanho da fonte"));
        QVERIFY(action(QStringLiteral("mnuFontSizesItem_1"))->isChecked());
        QCOMPARE(txtEdit()->font().pointSize(), 10);
        QVERIFY(txtEdit()->palette().color(QPalette::Base) != QColor(0, 0, 0));
    }

    void unreadableReportLeavesAFreshViewerEmpty()
    {
        QVERIFY(QFile::remove(path(QStringLiteral("dados.txt"))));
        // show_report throws data_error when dados.txt is gone. By then it has already opened a
        // visible window and set current_file.
        QVERIFY_THROWS_EXCEPTION(engine::data_error, m_viewer->show_report());
        QVERIFY(window() && window()->isVisible());
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur"));
        QCOMPARE(txtEdit()->toPlainText(), QString());
        QCOMPARE(m_state.viewer.current_file, std::string("dados.txt"));
        QVERIFY(recentCaptions().isEmpty());
        // The window has only the bare caption, empty text and no entries, and even the separator
        // entry 0 is hidden.
        QVERIFY(!action(QStringLiteral("mnuFileArray_0"))->isVisible());
    }

    void unreadableReportLeavesAnOpenViewerAsItWas()
    {
        m_viewer->show_report();
        QVERIFY(QFile::remove(path(QStringLiteral("dados.txt"))));
        // When a window is already open, a failed report leaves its caption, text and single entry
        // exactly as they were.
        QVERIFY_THROWS_EXCEPTION(engine::data_error, m_viewer->show_report());
        QCOMPARE(window()->windowTitle(), QStringLiteral("Ruzerur - 2.0 - Relatório: dados.txt"));
        QCOMPARE(txtEdit()->toPlainText(), reportText);
        QCOMPARE(recentCaptions().size(), 1);
    }
};

// QTEST_MAIN supplies main with an application object. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(FrmEditorTest)
#include "frm_editor_test.moc"
