// secondary_windows.h: how the main window opens the point-file chooser, the series window and the
// information windows. Each function is the whole of one main-window command.
#pragma once

namespace engine {
struct app_state;
}
class MainWindowLink;
class AboutWindow;
class PointChooser;
class SeriesWindow;

/// "Pontos específicos": moves the main window aside and loads the selected area's coefficients;
/// then shows the chooser (modeless; brought to the front as it was when already open) and sets
/// the option text. When the load fails (the link has shown its message) nothing opens, the option
/// text stays, and the main window goes back to the centre unless the chooser is already open.
void openPointChooser(engine::app_state& state, MainWindowLink& link);

/// "Estima série": the same steps for the series window, with its option text.
void openSeriesWindow(engine::app_state& state, MainWindowLink& link);

/// "Sobre": shows the about window, modeless, or brings the open one to the front.
void showAboutWindow(MainWindowLink& link);

/// "Endereço": shows the text window with the address block, modal; returns when it has closed.
void showAddressWindow(MainWindowLink& link);

/// "Ajuda": shows the text window with the help text, modal; returns when it has closed.
void showHelpWindow(MainWindowLink& link);

/// The open chooser, series window and about window, or nullptr when closed.
PointChooser* openedPointChooser();
SeriesWindow* openedSeriesWindow();
AboutWindow* openedAboutWindow();
