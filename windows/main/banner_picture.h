// banner_picture.h: the banner of the background window: the program's name and the words
// "Estimativa de Temperatura" in embossed letters.
#pragma once

#include <QWidget>

class BannerPicture final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BannerPicture)

public:
    explicit BannerPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
