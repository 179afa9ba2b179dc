// picture_frame.cpp: a bordered white picture of the main window's picture stack.
#include "windows/main/picture_frame.h"

#include <QPalette>

PictureFrame::PictureFrame(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
}
