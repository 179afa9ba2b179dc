// text_window.cpp: the text window `frmAbout`.
#include "windows/information/text_window.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include "toolkit/close_reason.h"
#include "toolkit/main_window_link.h"
#include "toolkit/twips.h"

namespace {

// The program's own facts stand where an address block would name people and places: its name,
// version and licence, its region, and the institutions its data come from.
const QStringList addressLines{
    QString(),
    QStringLiteral("Ruzerur - versão 2.0"),
    QStringLiteral("Estimativa de Temperatura do Ar"),
    QStringLiteral("Nordeste do Brasil: Áreas 1, 2 e 3"),
    QStringLiteral("Temperaturas média, máxima e mínima mensais (ºC)"),
    QStringLiteral("Do Maranhão à Bahia"),
    QStringLiteral("Distribuição Gratuita"),
    QString(),
    QStringLiteral("Fontes dos dados"),
    QString(),
    QStringLiteral("* * * * *"),
    QStringLiteral("INMET - Instituto Nacional de Meteorologia"),
    QStringLiteral("normais climatológicas"),
    QString(),
    QStringLiteral("ANA - Agência Nacional de Águas e Saneamento Básico"),
    QStringLiteral("inventário de postos pluviométricos (HidroWeb)"),
    QString(),
    QStringLiteral("NOAA - índices de temperatura da superfície do mar"),
    QStringLiteral("IBGE - contornos dos estados"),
};

// Each paragraph opens with four spaces as its indent, and showHelp separates paragraphs with a
// blank line. The text is shown as plain text, so the angle brackets stay as written.
const QStringList helpParagraphs{
    QStringLiteral("    O Ruzerur faz a estimativa das temperaturas média, máxima e mínima para três áreas: "
                   "Área1-Maranhão e Piauí; Área2-Ceará, Rio Grande do Norte, Paraíba e Pernambuco e a "
                   "Área3-Alagoas, Sergipe e Bahia."),
    QStringLiteral("    Selecione a área desejada e um mês especíco ou todos os meses se assim desejar."),
    QStringLiteral("    A opção <Postos convencionais> permite obter as temperaturas para uma rede de postos "
                   "pluviométricos já cadastrados no sistema."),
    QStringLiteral("    A opção <Postos específicos> permite ao usuário criar um cadastro de suas localidades. "
                   "Para isso crie um arquivo texto, tipo *.dat, onde na primeira linha deve conter o número de "
                   "linhas do arquivo e nas linhas seguites a longitude, latitude, altitude e nome do posto. "
                   "Observe os limites estabelecidos na janela: Estima série."),
    QStringLiteral("    A opção <Estima série> permite obter a série temporal de temperatura da localidade "
                   "escolhida, apartir de 1950. Essa estimativa usa as anomalias de TSM (Temperatura da "
                   "Superfície do Mar) do Oceano Tropical. Esse cadastro (tsm_tropical.txt) pode ser atualizado."),
};

} // namespace

// Only a reference to link is kept, so the MainWindowLink must outlive this window: closeEvent
// calls it.
TextWindow::TextWindow(MainWindowLink& link, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_link(link)
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ruzerur - 2.0"));
    // A fixed size, because the group box, label and button sit at absolute positions.
    setFixedSize(twips::size(8355, 5790));
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(grey);
    // Needed so the grey Window colour is actually painted behind the controls.
    setAutoFillBackground(true);
    createControls();
    centerOnScreen();
}

void TextWindow::createControls()
{
    // The label is a child of the group box, so its geometry below is relative to the box, not to
    // the dialog.
    fraAbout = new QGroupBox(this);
    fraAbout->setObjectName(QStringLiteral("fraAbout"));
    fraAbout->setGeometry(twips::rect(120, 120, 8055, 4695));

    lblAbout = new QLabel(fraAbout);
    lblAbout->setObjectName(QStringLiteral("lblAbout"));
    lblAbout->setGeometry(twips::rect(240, 360, 7695, 4215));
    // PlainText keeps the help's "<Postos convencionais>" and similar from being taken as
    // rich-text tags, which would hide them.
    lblAbout->setTextFormat(Qt::PlainText);
    // Word wrap lets the long help paragraphs break within the label's 7695-twip width instead of
    // running past it.
    lblAbout->setWordWrap(true);
    // Centred by default, as showAddress needs, because showAddress sets no alignment of its own.
    lblAbout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = lblAbout->font();
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    lblAbout->setFont(bold);

    cmdAbout = new QPushButton(QStringLiteral("Sair"), this);
    cmdAbout->setObjectName(QStringLiteral("cmdAbout"));
    cmdAbout->setGeometry(twips::rect(3360, 5040, 1455, 375));
    // Enter presses it as the default button; Esc closes the dialog the same way.
    cmdAbout->setDefault(true);
    // close() runs closeEvent and then deletes the dialog through WA_DeleteOnClose.
    connect(cmdAbout, &QPushButton::clicked, this, &QWidget::close);
}

void TextWindow::showAddress()
{
    // Each entry becomes one line, and the empty entries become blank lines that separate the
    // groups.
    lblAbout->setText(addressLines.join(QLatin1Char('\n')));
}

void TextWindow::showHelp()
{
    // Left alignment stays for the rest of the window's life: nothing sets centring again, so
    // showAddress afterwards would show the address left-aligned.
    lblAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblAbout->setText(helpParagraphs.join(QStringLiteral("\n\n")));
}

void TextWindow::centerOnScreen()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // On a 1920 by 1080 screen at (0, 0), a window 560 by 386 pixels goes to x 960 - 280 = 680 and
    // y 540 - 193 = 347.
    move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
}

void TextWindow::closeEvent(QCloseEvent* event)
{
    // The base handler runs first, so isAccepted reflects the dialog's own handling before the
    // program is asked to quit.
    QDialog::closeEvent(event);
    // Closed through the window system (a close key, the window manager, a task manager): the
    // program closes the viewer and ends. "Sair" and a session shutdown do neither.
    if (event->isAccepted() && closeReason(event) == CloseReason::WindowSystem) m_link.closeViewerAndQuit();
}
