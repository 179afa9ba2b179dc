// about_window.h: the about window `Sobre`, with the program's name, icon, licence and data sources.
#pragma once

#include <QDialog>
#include <QPixmap>

QT_BEGIN_NAMESPACE
class QFrame;
class QLabel;
class QPushButton;
QT_END_NAMESPACE

/// The program's icon: a thermometer with its red column, drawn at size by size pixels.
QPixmap thermometerIcon(int size);

class AboutWindow final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AboutWindow)

public:
    /// A modeless about window, centred on the screen. It deletes itself when it closes.
    explicit AboutWindow(QWidget* parent = nullptr);

private:
    void createControls();
    void centerOnScreen();

    QLabel* Rotulo2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Rotulo1 = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Linha1 = nullptr;
    QLabel* Rotulo4 = nullptr;
    QLabel* Rotulo3 = nullptr;
    QPushButton* Comando1 = nullptr;
};
