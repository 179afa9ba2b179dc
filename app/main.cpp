// main.cpp: starts the program with its main window.
#include <QApplication>
#include <QIcon>

#include "app/command_line.h"
#include "app/first_paint_exit.h"
#include "app/program_folders.h"
#include "app/qt_translation.h"
#include "app/scripted_run.h"
#include "toolkit/prompts.h"
#include "windows/main/main_window.h"

namespace {

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// The title bars and the window switcher show the 48-pixel icon; the desktop's menus take theirs
// from the installed icon theme. A larger picture here would only be decoded, and handed to the
// window system for both windows, at every start.
QIcon programIcon()
{
    return QIcon(QStringLiteral(":/icons/48/org.ruzerur.Ruzerur.png"));
}

} // namespace

int main(int argc, char* argv[])
{
    // The whole command line is read before any window system is touched: "--help", "--version"
    // and a wrong argument are answered also where no display can be opened.
    if (const auto reply = answerCommandLine(argumentsOf(argc, argv))) return printReply(*reply);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ruzerur"));
    QApplication::setApplicationVersion(QStringLiteral(RUZERUR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.ruzerur.Ruzerur"));
    installQtTranslation();
    QApplication::setWindowIcon(programIcon());
    scriptedStationRunAsked(); // for the install tests: messages printed, not shown

    QString problem;
    const auto folders = findProgramFolders(executableFolder(), userDataFolder(), problem);
    if (!folders) {
        prompts().message(nullptr, PromptIcon::Exclamation, QStringLiteral("Ruzerur"), problem);
        return 1;
    }
    Form1 window(folders->data, folders->report);
    exitAfterFirstPaintIfAsked(window);
    startScriptedStationRunIfAsked(window);
    window.show();
    return app.exec();
}
