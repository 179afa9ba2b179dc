// picture_frame.h: a bordered white picture of the main window's picture stack.
#pragma once

#include <QFrame>

class PictureFrame : public QFrame
{
public:
    explicit PictureFrame(QWidget* parent = nullptr);
};
