// emblem_picture.h: the program's emblem: a thermometer beside the program's name, the words
// "Estimativa de Temperatura" and the version.
#pragma once

#include <QFrame>

class EmblemPicture final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EmblemPicture)

public:
    explicit EmblemPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
