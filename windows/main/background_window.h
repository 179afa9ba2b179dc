// background_window.h: Form2, the maximised background window behind the main window, with the
// program's banner and a status bar naming the project and its data sources.
#pragma once

#include <QMainWindow>

class BannerPicture;
class QLabel;
class QStatusBar;

class Form2 final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form2)

public:
    explicit Form2(QWidget* parent = nullptr);

    /// The text of the status bar's one panel.
    static QString statusText();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();

    BannerPicture* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* m_panel = nullptr;
};
