// text_window.h: the text window `frmAbout`, which shows the program's address block or its help.
#pragma once

#include <QDialog>
#include <QString>

QT_BEGIN_NAMESPACE
class QGroupBox;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

class MainWindowLink;

class TextWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextWindow)

public:
    /// An empty text window, centred on the screen, its text centred. It deletes itself when it closes.
    explicit TextWindow(MainWindowLink& link, QWidget* parent = nullptr);

    /// Fills the label with the address block, centred ("Endereço").
    void showAddress();
    /// Fills the label with the help text, left-aligned ("Ajuda").
    void showHelp();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void centerOnScreen();

    QGroupBox* fraAbout = nullptr;
    QLabel* lblAbout = nullptr;
    QPushButton* cmdAbout = nullptr;

    MainWindowLink& m_link;
};
