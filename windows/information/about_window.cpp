// about_window.cpp: the about window `Sobre`.
#include "windows/information/about_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>

#include "toolkit/twips.h"

namespace {

QFont sizedFont(const QFont& base, qreal pointSize, bool bold)
{
    // A copy of base with only the point size and weight changed, so the family and other
    // attributes of the dialog's font carry over.
    QFont font = base;
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace

QPixmap thermometerIcon(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 32 by 32 grid and scaled to the size asked for.
    painter.scale(size / 32.0, size / 32.0);

    const QColor outline(60, 60, 60);
    const QColor mercury(210, 30, 30);
    QPainterPath glass;
    glass.addRoundedRect(QRectF(12.5, 2.5, 7, 22), 3.5, 3.5);
    glass.addEllipse(QPointF(16, 25), 6, 6);
    // The winding fill rule, together with simplified(), merges the tube and the bulb into one
    // outline. Without it the pen would also draw the tube's bottom edge across the bulb.
    glass.setFillRule(Qt::WindingFill);
    painter.setPen(QPen(outline, 1.5));
    painter.setBrush(Qt::white);
    painter.drawPath(glass.simplified());

    painter.setPen(Qt::NoPen);
    painter.setBrush(mercury);
    painter.drawEllipse(QPointF(16, 25), 4.2, 4.2);
    // The column runs from y 9 to 23 and overlaps the bulb of radius 4.2, so the two join. Being 3
    // wide, it sits inside the 7-wide tube.
    painter.drawRect(QRectF(14.5, 9, 3, 14));

    painter.setPen(QPen(outline, 1));
    // Ticks fall at y 6, 9, 12, 15 and 18. Those divisible by 6 (6, 12, 18) reach x 24 and the
    // others x 22.5, so long and short ticks alternate.
    for (int y = 6; y <= 18; y += 3) painter.drawLine(QPointF(20.5, y), QPointF(y % 6 == 0 ? 24 : 22.5, y));
    return pixmap;
}

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Sobre"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ruzerur - 2.0"));
    // A fixed size, because every control is placed at an absolute position with setGeometry and
    // would not follow a resize.
    setFixedSize(twips::size(5430, 2940));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Without autoFillBackground the white Window colour set above would not be painted behind the
    // labels.
    setAutoFillBackground(true);
    createControls();
    // Centring comes after setFixedSize, because it uses the final width() and height().
    centerOnScreen();
}

void AboutWindow::createControls()
{
    const auto label = [this](const QString& name, const QString& text, const QRect& place, const QFont& font) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(place);
        l->setFont(font);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    const QFont base = font();
    Rotulo2 = label(QStringLiteral("Rotulo2"), QStringLiteral("Estimativa de Temperatura"),
                    twips::rect(480, 240, 4695, 375), sizedFont(base, 13.5, true));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twips::rect(1560, 720, 480, 480));
    // The pixmap is drawn at the pixel size of the label's 480-twip square, so the icon is not
    // scaled again.
    Image1->setPixmap(thermometerIcon(twips::toPx(480)));

    Rotulo1 = label(QStringLiteral("Rotulo1"), QStringLiteral("Ruzerur"), twips::rect(1920, 840, 1935, 375),
                    sizedFont(base, 13.5, false));
    QPalette green = Rotulo1->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    Rotulo1->setPalette(green);

    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Distribuição Gratuita"),
                   twips::rect(1800, 1320, 2415, 255), sizedFont(base, 9.75, true));
    // Replaces the centred alignment the label helper gives every label.
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label1->setPalette(red);

    Linha1 = new QFrame(this);
    Linha1->setObjectName(QStringLiteral("Linha1"));
    Linha1->setFrameShape(QFrame::HLine);
    Linha1->setFrameShadow(QFrame::Plain);
    // The line spans x 480 to 4680 twips. The extra pixel includes its right end, and the height
    // of 1 makes the plain frame a one-pixel rule.
    Linha1->setGeometry(twips::toPx(480), twips::toPx(1680), twips::toPx(4680 - 480) + 1, 1);

    // Where the makers' notice and institution would stand: where the data come from, and the
    // program's version and region.
    Rotulo4 = label(QStringLiteral("Rotulo4"), QStringLiteral("Dados: INMET, ANA (HidroWeb), NOAA e IBGE"),
                    twips::rect(240, 1800, 5055, 255), sizedFont(base, 8.25, true));
    Rotulo3 = label(QStringLiteral("Rotulo3"), QStringLiteral("Versão 2.0 - Nordeste do Brasil"),
                    twips::rect(720, 2040, 4095, 255), sizedFont(base, 8.25, true));

    Comando1 = new QPushButton(QStringLiteral("Sair"), this);
    Comando1->setObjectName(QStringLiteral("Comando1"));
    Comando1->setGeometry(twips::rect(2280, 2400, 1095, 375));
    Comando1->setFont(sizedFont(base, 8.25, true));
    // Enter presses it as the default button; Esc closes the dialog the same way.
    Comando1->setDefault(true);
    // close() ends the dialog, and WA_DeleteOnClose then deletes it.
    connect(Comando1, &QPushButton::clicked, this, &QWidget::close);
}

void AboutWindow::centerOnScreen()
{
    // The dialog opens on the parent's screen, or on the primary screen without a parent. With no
    // screen at all it stays where Qt put it.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect area = screen->geometry();
    // On a 1920 by 1080 screen at x 1920, a 400 by 200 dialog goes to x 1920 + 760 = 2680 and y
    // 440.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}
