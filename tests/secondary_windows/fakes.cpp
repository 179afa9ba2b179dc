// fakes.cpp: a main window and prompts that record calls, and a program folder with fixture data.
#include "fakes.h"

#include <QDir>
#include <QFile>

#include "engine/files/folders.h"
#include "engine/model/coefficients.h"
#include "engine/text/errors.h"

namespace {

// Every fixture path below is built relative to this directory, which comes from the TEST_DATA_DIR
// macro.
const QString dataDir = QStringLiteral(TEST_DATA_DIR);

// A fixture that cannot be read leaves nothing to test.
QByteArray readFixture(const QString& path)
{
    QFile file(path);
    // qFatal aborts the test process, so a missing fixture stops the run instead of handing a test
    // empty bytes that would fail in a confusing way.
    if (!file.open(QIODevice::ReadOnly)) qFatal("cannot read the fixture %s", qPrintable(path));
    return file.readAll();
}

} // namespace

void RecordingPrompts::message(QWidget* parent, PromptIcon icon, const QString& title, const QString& text)
{
    // Entries are appended in call order, which is the order texts() reports and the order the
    // tests compare against.
    messages.append({parent, icon, title, text});
}

bool RecordingPrompts::askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    // The question is recorded with the Question icon whatever the caller asked, and is always
    // answered No.
    messages.append({parent, PromptIcon::Question, title, text});
    return false;
}

QString RecordingPrompts::openFileName(QWidget*, const QString&, int)
{
    // An empty name is what a cancelled file dialog gives, so callers take their cancel path.
    return {};
}

QString RecordingPrompts::saveFileName(QWidget*, const QString&, int)
{
    return {};
}

QStringList RecordingPrompts::texts() const
{
    QStringList result;
    for (const RecordedMessage& m : messages) result << m.text;
    return result;
}

FakeMainWindow::FakeMainWindow(engine::app_state& state) : m_state(state), m_widget(std::make_unique<QWidget>()) {}

void FakeMainWindow::moveAside()
{
    calls << QStringLiteral("moveAside");
}

void FakeMainWindow::centerMainWindow()
{
    calls << QStringLiteral("centerMainWindow");
}

void FakeMainWindow::setOptionText(const QString& text)
{
    calls << QStringLiteral("setOptionText ") + text;
}

bool FakeMainWindow::loadCoefficients()
{
    try {
        // The coefficients are read for the state's current area_code, so a test that removes one
        // coefficient file makes this throw.
        engine::read_coefficients(m_state, m_state.area_code);
    } catch (const engine::data_error&) {
        // Only data_error becomes a recorded failure and a false return; any other exception
        // passes through to the test.
        calls << QStringLiteral("loadCoefficients failed");
        return false;
    }
    calls << QStringLiteral("loadCoefficients");
    return true;
}

void FakeMainWindow::showReport()
{
    // The call is recorded before the read, so it is listed even when reading the report back
    // throws.
    calls << QStringLiteral("showReport");
    QFile file(QString::fromStdString(engine::report_file_path(m_state).string()));
    if (!file.open(QIODevice::ReadOnly))
        throw engine::data_error(engine::data_problem::unreadable, "the report cannot be read back");
    reports << QString::fromUtf8(file.readAll());
}

void FakeMainWindow::closeViewerAndQuit()
{
    calls << QStringLiteral("closeViewerAndQuit");
}

ProgramFolder::ProgramFolder()
{
    const QDir fixtures(dataDir + QStringLiteral("/app"));
    for (const QString& name : {QStringLiteral("tsm_tropical.txt"), QStringLiteral("pontos.dat")})
        write(name, readFixture(fixtures.filePath(name)));
    // Each of the three codes gets copies of the same three mapi files, giving 9 coefficient files
    // plus the 2 files above.
    for (const char* code : {"mapi", "cernpbpe", "alseba"}) {
        for (const char* suffix : {".med", ".max", ".min"})
            write(QLatin1String(code) + QLatin1String(suffix),
                  readFixture(fixtures.filePath(QStringLiteral("mapi") + QLatin1String(suffix))));
    }
}

std::filesystem::path ProgramFolder::fsPath() const
{
    // encodeName gives the bytes of the local file-name encoding, so std::filesystem opens the
    // same file Qt would.
    return QFile::encodeName(path()).toStdString();
}

void ProgramFolder::remove(const QString& name) const
{
    // The result is ignored, so removing a name that does not exist is not treated as an error.
    QFile::remove(filePath(name));
}

void ProgramFolder::write(const QString& name, const QByteArray& bytes) const
{
    QFile file(filePath(name));
    // Truncate makes a rewrite replace the whole file, and a short write counts as a failure just
    // as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
}

QByteArray fixture(const QString& relativePath)
{
    return readFixture(dataDir + QLatin1Char('/') + relativePath);
}

QString expectedReport(const QString& name)
{
    return QString::fromUtf8(fixture(QStringLiteral("expected/") + name));
}
