// emblem_picture.h: the program's emblem: a thermometer beside the program's name, the words
// "Estimativa de Temperatura" and the version.
#pragma once

#include "windows/main/picture_frame.h"

class EmblemPicture final : public PictureFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmblemPicture)

public:
    explicit EmblemPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
