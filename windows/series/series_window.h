// series_window.h: the series location window `serie`, where the user sets a place within the
// selected area's limits and starts its temperature series.
#pragma once

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
QT_END_NAMESPACE

namespace engine {
struct app_state;
}
class MainWindowLink;

class SeriesWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SeriesWindow)

public:
    /// A window set up for the area selected now. It deletes itself when it closes.
    SeriesWindow(engine::app_state& state, MainWindowLink& link, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // One of the three coordinates: its group box, bar and box, and the bar units per box unit.
    struct Coordinate
    {
        QGroupBox* frame = nullptr;
        QScrollBar* bar = nullptr;
        QLineEdit* box = nullptr;
        int unitsPerValue = 1;
    };
    enum class Check { Accepted, OutOfRange, NotANumber };

    void createControls();
    void loadLimits();
    void connectSignals();
    Coordinate createCoordinate(const QString& frameName, const QString& barName, const QString& boxName, int top,
                                int unitsPerValue);
    void writeBox(const Coordinate& c);
    Check check(const Coordinate& c, int minimum, int maximum) const;

    void titulo_Click();
    void Command1_Click();
    void Command2_Click();

    QLabel* titulo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QScrollBar* longitude = nullptr;
    QLineEdit* texta = nullptr;
    QGroupBox* Frame2 = nullptr;
    QScrollBar* latitude = nullptr;
    QLineEdit* textb = nullptr;
    QGroupBox* Frame3 = nullptr;
    QScrollBar* altitude = nullptr;
    QLineEdit* textc = nullptr;
    QGroupBox* Frame4 = nullptr;
    QLineEdit* nome = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    Coordinate m_longitude;
    Coordinate m_latitude;
    Coordinate m_altitude;

    engine::app_state& m_state;
    MainWindowLink& m_link;
};
