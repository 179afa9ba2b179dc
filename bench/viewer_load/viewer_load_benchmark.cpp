// viewer_load_benchmark.cpp: how long the report viewer takes to open and save a large text file,
// and how much memory it takes, beside the floor: QPlainTextEdit::setPlainText of the same text
// in the same window, already in memory.
//
//   viewer_load_benchmark [LINES...]     (default: 100000 1000000)
//
// For each size it writes a file of report lines (224 bytes each, UTF-8, CR LF) in a temporary
// folder, then measures, each in a fresh process so that peak memory is its own: the floor, the
// viewer's "A&brir" path (open_in_viewer), and the viewer's save of the text shown
// (save_viewer_text). Memory is the peak resident size less that of the same window holding no
// text. Run it on a quiet machine and offscreen (QT_QPA_PLATFORM=offscreen).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "engine/core/app_state.h"
#include "viewer/frm_editor.h"
#include "viewer/text_files.h"

namespace {

enum class Step { Idle, Floor, Open, Save };

struct Result
{
    double seconds = 0;
    long peakKb = 0;
};

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

long peakKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One line of an all-months report: coordinates, twelve temperatures and a name.
QByteArray reportLine(long i)
{
    QByteArray line = "-44.10        -02.50       0024.00 ";
    for (int m = 1; m <= 12; ++m) line += "         " + QByteArray::number(20 + (i + m) % 10) + ".25";
    line += "          Posto n\xC2\xBA " + QByteArray::number(i) + " S\xC3\xA3o Lu\xC3\xADs";
    line.resize(222, ' ');
    return line + "\r\n";
}

void writeFile(const QString& path, long lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) std::exit(2);
    QByteArray block;
    for (long i = 0; i < lines; ++i) {
        block += reportLine(i);
        if (block.size() > (1 << 20)) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
}

// Runs one step in this process (a child) and returns what it measured.
Result runStep(Step step, const QString& dir, const QString& file)
{
    int argc = 1;
    char name[] = "viewer_load_benchmark";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    engine::app_state state;
    engine::init_app_state(state, dir.toStdString());
    frmEditor viewer(state, {});
    viewer.show();
    QApplication::processEvents();
    auto* edit = viewer.findChild<QPlainTextEdit*>(QStringLiteral("txtEdit"));

    Result result;
    switch (step) {
    case Step::Idle:
        break;
    case Step::Floor: {
        QString text = readViewerText(file)->text;
        const auto start = std::chrono::steady_clock::now();
        edit->setPlainText(text);
        QApplication::processEvents();
        result.seconds = secondsSince(start);
        break;
    }
    case Step::Open: {
        const auto start = std::chrono::steady_clock::now();
        viewer.open_in_viewer(file);
        QApplication::processEvents();
        result.seconds = secondsSince(start);
        break;
    }
    case Step::Save: {
        viewer.open_in_viewer(file);
        const QString copy = QDir(dir).filePath(QStringLiteral("copia.txt"));
        QFile::remove(copy);
        const auto start = std::chrono::steady_clock::now();
        viewer.save_viewer_text(copy);
        result.seconds = secondsSince(start);
        if (QFileInfo(copy).size() != QFileInfo(file).size() + 2) std::fprintf(stderr, "the copy has a wrong size\n");
        break;
    }
    }
    result.peakKb = peakKb();
    return result;
}

// Runs step in a child process, so that its peak memory is its own.
Result measure(Step step, const QString& dir, const QString& file)
{
    int channel[2];
    if (pipe(channel) != 0) std::exit(2);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Result result = runStep(step, dir, file);
        if (write(channel[1], &result, sizeof result) != sizeof result) _exit(3);
        _exit(0);
    }
    close(channel[1]);
    Result result;
    const bool got = read(channel[0], &result, sizeof result) == sizeof result;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a measurement failed\n");
        std::exit(1);
    }
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atol(argv[i]));
    if (sizes.empty()) sizes = {100000, 1000000};

    QTemporaryDir dir;
    if (!dir.isValid()) return 2;
    std::printf("%9s %9s %9s %9s %7s %10s %10s %8s %9s\n", "lines", "file MB", "open s", "floor s", "ratio", "open MB",
                "floor MB", "open/file", "save s");
    for (const long lines : sizes) {
        const QString file = dir.filePath(QStringLiteral("grande.txt"));
        writeFile(file, lines);
        const double fileMb = double(QFileInfo(file).size()) / (1 << 20);
        const Result idle = measure(Step::Idle, dir.path(), file);
        // Floor and open alternate, so that a change in the machine's load touches both alike.
        const Result floor = measure(Step::Floor, dir.path(), file);
        const Result open = measure(Step::Open, dir.path(), file);
        const Result save = measure(Step::Save, dir.path(), file);
        const double openMb = double(open.peakKb - idle.peakKb) / 1024;
        const double floorMb = double(floor.peakKb - idle.peakKb) / 1024;
        std::printf("%9ld %9.1f %9.3f %9.3f %7.2f %10.1f %10.1f %8.2f %9.3f\n", lines, fileMb, open.seconds,
                    floor.seconds, open.seconds / floor.seconds, openMb, floorMb, openMb / fileMb, save.seconds);
        std::fflush(stdout);
        QFile::remove(file);
    }
    return 0;
}
