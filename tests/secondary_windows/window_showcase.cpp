// window_showcase.cpp: shows one of the secondary windows on its own, with fixture data, and prints
// its X window id, so that take_screenshots.sh can photograph it. Not a test.
//
//   window_showcase chooser|series|about|address|help
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "engine/core/app_state.h"
#include "fakes.h"
#include "windows/information/about_window.h"
#include "windows/main/secondary_windows.h"
#include "windows/points/point_chooser.h"
#include "windows/series/series_window.h"

namespace {

void printWindowId(const QWidget* window)
{
    std::printf("%llu\n", static_cast<unsigned long long>(window->winId()));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ruzerur"));
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();

    ProgramFolder folder;
    engine::app_state state;
    engine::init_app_state(state, folder.fsPath());
    FakeMainWindow link(state);

    // A folder of point files for the chooser to start in.
    QDir(folder.path()).mkdir(QStringLiteral("pontos"));
    for (const char* name : {"cariri.dat", "litoral.dat", "sertao.dat", "serra.dat"})
        folder.write(QStringLiteral("pontos/") + QLatin1String(name), fixture(QStringLiteral("app/pontos.dat")));
    QDir(folder.path()).mkdir(QStringLiteral("pontos/antigos"));
    QDir::setCurrent(folder.filePath(QStringLiteral("pontos")));

    if (which == QLatin1String("chooser")) {
        openPointChooser(state, link);
        printWindowId(openedPointChooser());
    } else if (which == QLatin1String("series")) {
        openSeriesWindow(state, link);
        printWindowId(openedSeriesWindow());
    } else if (which == QLatin1String("about")) {
        showAboutWindow(link);
        printWindowId(openedAboutWindow());
    } else if (which == QLatin1String("address") || which == QLatin1String("help")) {
        QTimer::singleShot(0, [] { printWindowId(QApplication::activeModalWidget()); });
        which == QLatin1String("help") ? showHelpWindow(link) : showAddressWindow(link);
        return 0;
    } else {
        std::fprintf(stderr, "usage: window_showcase chooser|series|about|address|help\n");
        return 2;
    }
    return QApplication::exec();
}
