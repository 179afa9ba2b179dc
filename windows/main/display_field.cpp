// display_field.cpp: a read-only field that drags its outline when pressed.
#include "windows/main/display_field.h"

#include <algorithm>

#include <QDrag>
#include <QFontInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "toolkit/fonts.h"

DisplayField::DisplayField(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setCursor(Qt::SizeHorCursor);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void DisplayField::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(event);
        return;
    }
    QPixmap outline(size());
    outline.fill(Qt::transparent);
    {
        QPainter painter(&outline);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(outline.rect().adjusted(0, 0, -1, -1));
    }
    // Nothing accepts this private format, so the drop changes nothing.
    auto* outlineData = new QMimeData;
    outlineData->setData(QStringLiteral("application/x-ruzerur-field-outline"), QByteArray());
    auto* drag = new QDrag(this);
    drag->setMimeData(outlineData);
    drag->setPixmap(outline);
    drag->setHotSpot(event->position().toPoint());
    drag->exec(Qt::MoveAction);
}

void DisplayField::paintEvent(QPaintEvent*)
{
    // Where the stand-in face is wider than the one designed for, the text shrinks to fit.
    if (m_fittedText != text() || m_fittedWidth != width() || m_fittedFrom != font()) {
        m_fittedText = text();
        m_fittedWidth = width();
        m_fittedFrom = font();
        // Whole pixel sizes: the smaller sizes are mostly ones the window's other text has loaded.
        const double start = QFontInfo(font()).pixelSize();
        m_fitted =
            sized(font(), fittingSize(font(), text(), width() - 2, start, std::min(start, 8.0), 1, FontUnit::Pixels),
                  FontUnit::Pixels);
    }
    QPainter painter(this);
    painter.setFont(m_fitted);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}
