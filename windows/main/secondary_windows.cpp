// secondary_windows.cpp: how the main window opens the point-file chooser, the series window and
// the information windows.
#include "windows/main/secondary_windows.h"

#include <QPointer>
#include <QString>

#include "toolkit/main_window_link.h"
#include "windows/information/about_window.h"
#include "windows/information/text_window.h"
#include "windows/points/point_chooser.h"
#include "windows/series/series_window.h"

namespace {

// One instance of each modeless window while it is open; each deletes itself on closing, so the
// next opening builds it afresh.
QPointer<PointChooser> g_chooser;
QPointer<SeriesWindow> g_series;
QPointer<AboutWindow> g_about;

// A window that has closed is on its way to deletion; the next opening builds a new one.
template <class Window> void forgetIfClosed(QPointer<Window>& window)
{
    if (window && !window->isVisible()) window.clear();
}

void bringToFront(QWidget* window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

// The opening shared by the chooser and the series window. The coefficients are reloaded for the
// area selected now, also when the window is already open.
template <class Window>
void openBesideMainWindow(QPointer<Window>& window, engine::app_state& state, MainWindowLink& link,
                          const QString& optionText)
{
    forgetIfClosed(window);
    link.moveAside();
    if (!link.loadCoefficients()) {
        // Nothing opens beside the main window, so it does not stay aside.
        if (!window) link.centerMainWindow();
        return;
    }
    if (!window) window = new Window(state, link, link.mainWidget());
    bringToFront(window);
    link.setOptionText(optionText);
}

void showText(MainWindowLink& link, void (TextWindow::*fill)())
{
    auto* window = new TextWindow(link, link.mainWidget());
    (window->*fill)();
    window->exec();
}

} // namespace

void openPointChooser(engine::app_state& state, MainWindowLink& link)
{
    openBesideMainWindow(g_chooser, state, link, QStringLiteral("  Opção: Pontos específicos"));
}

void openSeriesWindow(engine::app_state& state, MainWindowLink& link)
{
    openBesideMainWindow(g_series, state, link, QStringLiteral("  Opção: Estima a série de temperatura"));
}

void showAboutWindow(MainWindowLink& link)
{
    forgetIfClosed(g_about);
    if (!g_about) g_about = new AboutWindow(link.mainWidget());
    bringToFront(g_about);
}

void showAddressWindow(MainWindowLink& link)
{
    showText(link, &TextWindow::showAddress);
}

void showHelpWindow(MainWindowLink& link)
{
    showText(link, &TextWindow::showHelp);
}

PointChooser* openedPointChooser()
{
    forgetIfClosed(g_chooser);
    return g_chooser;
}

SeriesWindow* openedSeriesWindow()
{
    forgetIfClosed(g_series);
    return g_series;
}

AboutWindow* openedAboutWindow()
{
    forgetIfClosed(g_about);
    return g_about;
}
