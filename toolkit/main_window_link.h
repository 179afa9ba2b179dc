// main_window_link.h: what the chooser, the series window and the information windows ask of the
// main window.
#pragma once

#include <QString>

class QWidget;

class MainWindowLink
{
public:
    virtual ~MainWindowLink() = default;

    /// The main window as a parent for dialogs and message boxes.
    virtual QWidget* mainWidget() = 0;

    /// Moves the main window aside (left 160, top 1860 twips) for the chooser and the series window.
    virtual void moveAside() = 0;

    /// Centres the main window: left = (screen width − width) / 2, top = (screen height − height) / 2 + 300 twips.
    virtual void centerMainWindow() = 0;

    /// Sets the "last option" field (Text4), e.g. "  Opção: Pontos específicos".
    virtual void setOptionText(const QString& text) = 0;

    /// Loads the coefficients of the area selected now. On failure shows the message (exclamation,
    /// title "Ruzerur", naming the file) and returns false; the previous table stays in place.
    virtual bool loadCoefficients() = 0;

    /// Shows "dados.txt" of report_dir in the report viewer, loading the viewer first when needed.
    /// Throws when the report cannot be read back (the viewer is on screen by then).
    virtual void showReport() = 0;

    /// Closes the report viewer and ends the program at once.
    virtual void closeViewerAndQuit() = 0;
};
