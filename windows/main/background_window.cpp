// background_window.cpp: Form2, the maximised background window behind the main window.
#include "windows/main/background_window.h"

#include <QCloseEvent>
#include <QLabel>
#include <QStatusBar>

#include "toolkit/close_reason.h"
#include "toolkit/twips.h"
#include "windows/main/banner_picture.h"

namespace {

// The window takes no input, yet it should look like an enabled one.
void paintDisabledAsActive(QWidget* widget)
{
    QPalette palette = widget->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        palette.setColor(QPalette::Disabled, r, palette.color(QPalette::Active, r));
    }
    widget->setPalette(palette);
}

} // namespace

Form2::Form2(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form2"));
    // A caption, but no buttons and no window menu; kept below the program's other windows.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnBottomHint);
    setWindowTitle(QStringLiteral("  Estimativa da temperatura do ar - Ruzerur - versão 2.0"));
    setWindowState(Qt::WindowMaximized);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 192));
    setPalette(palette);
    createControls();
    paintDisabledAsActive(this);
    setEnabled(false);
}

QString Form2::statusText()
{
    // The project and where its data come from: normals for the coefficients, the rain-gauge
    // inventory for the stations, the ocean indices for the anomalies, the census office's mesh
    // for the maps.
    return QStringLiteral("  Ruzerur 2.0 - temperatura do ar no Nordeste do Brasil.   Dados: INMET, ANA, NOAA.   "
                          "Mapas: IBGE (malha municipal), via tbrugz/geodata-br (CC0 1.0).");
}

void Form2::createControls()
{
    auto* client = new QWidget(this);
    client->setAutoFillBackground(false);
    setCentralWidget(client);

    Image1 = new BannerPicture(client);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips::rect(0, 0, 4170, 1650));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setFixedHeight(twips::toPx(420));
    m_panel = new QLabel(statusText(), StatusBar1);
    m_panel->setObjectName(QStringLiteral("StatusBar1Panel"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar1->addWidget(m_panel, 1);
    setStatusBar(StatusBar1);
}

void Form2::closeEvent(QCloseEvent* event)
{
    // The background stays for the whole run: only the program closes it.
    if (closeReason(event) == CloseReason::WindowSystem) {
        event->ignore();
        return;
    }
    event->accept();
}
