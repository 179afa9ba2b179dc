// display_field.h: a read-only field of the main window's "Parâmetros selecionados" box. Pressing
// the mouse on it drags its outline; the drop does nothing.
#pragma once

#include <QLabel>

class DisplayField final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisplayField)

public:
    explicit DisplayField(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The font the text was last fitted with, and what it was fitted for.
    QFont m_fitted;
    QString m_fittedText;
    QFont m_fittedFrom;
    int m_fittedWidth = -1;
};
