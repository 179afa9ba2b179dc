// scripted_run.cpp: the conventional-station run without a person, for the install tests.
#include "app/scripted_run.h"

#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include "engine/core/app_state.h"
#include "engine/files/folders.h"
#include "toolkit/prompts.h"
#include "windows/main/main_window.h"

namespace {

// Prints each message on standard error and answers every question with No.
class PrintedPrompts final : public Prompts
{
public:
    void message(QWidget*, PromptIcon, const QString& title, const QString& text) override
    {
        // The scripted run counts every message as a failure, so each one is counted here.
        ++messages;
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(title), qUtf8Printable(text));
    }
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override
    {
        // A question is printed and counted like any message and answered with No.
        message(parent, PromptIcon::Question, title, text);
        return false;
    }
    // The file dialogs answer with an empty name, so their callers act as if they were cancelled.
    QString openFileName(QWidget*, const QString&, int) override { return {}; }
    QString saveFileName(QWidget*, const QString&, int) override { return {}; }

    int messages = 0;
};

PrintedPrompts* printedPrompts()
{
    // Made once for the whole run, so the object handed to setPrompts stays alive and its count
    // gathers every message.
    static PrintedPrompts prompts;
    return &prompts;
}

} // namespace

bool scriptedStationRunAsked()
{
    // main calls this before the folders are found, so a folder problem is also printed; a later
    // call sets the same object again.
    if (qEnvironmentVariableIsEmpty("RUZERUR_TEST_STATION_RUN")) return false;
    setPrompts(printedPrompts());
    return true;
}

void startScriptedStationRunIfAsked(Form1& window)
{
    if (!scriptedStationRunAsked()) return;
    // With the window as the context and a zero delay, the run starts only after the event loop is
    // running, and it is dropped if the window is gone by then.
    QTimer::singleShot(0, &window, [&window] {
        auto* button = window.findChild<QPushButton*>(QStringLiteral("Command1"));
        if (button) button->click();
        const frmEditor* viewer = window.viewer().window();
        // Success needs all of these: the button was found, no message came up, and a visible
        // viewer has a title that starts with the report prefix.
        const bool shown = button && printedPrompts()->messages == 0 && viewer && viewer->isVisible() &&
                           viewer->windowTitle().startsWith(QStringLiteral("Ruzerur - 2.0 - Relatório: "));
        // The report's path is printed whether the run passed or failed.
        const std::string report = engine::report_file_path(window.state()).native();
        std::printf("%s: %s\n", shown ? "relatório" : "falhou", report.c_str());
        std::fflush(stdout);
        QCoreApplication::exit(shown ? 0 : 1);
    });
}
