// place_window.h: the window "Estimativa para um local": one place, found by name or on the map,
// with its twelve months as a climograph and a table, its series as a chart, and how far to trust
// each number.
#pragma once

#include <optional>
#include <vector>

#include <QPointF>
#include <QWidget>

#include "engine/place_climate.h"
#include "windows/place/place_data.h"

QT_BEGIN_NAMESPACE
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QTabWidget;
QT_END_NAMESPACE

namespace engine {
struct app_state;
}
class MainWindowLink;
class PlaceMap;
class PlaceSearch;

class PlaceWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaceWindow)

public:
    /// Reads its data files from the state's app_dir; the report goes where the state says. It
    /// deletes itself when it closes.
    PlaceWindow(engine::app_state& state, MainWindowLink& link, QWidget* parent = nullptr);
    ~PlaceWindow() override;

    /// The place at a longitude and latitude picked on a map (decimal degrees), its altitude
    /// suggested from the altitudes known nearby.
    void pickPlace(double lon, double lat);

    /// The municipal seat at this index of the gazetteer, with its own altitude and state.
    void pickSeat(int index);

    /// Shows one message naming the data files that could not be read, if any.
    void reportProblems();

    /// The place estimated now: area 1..3, coordinates, and its months; empty when there is none.
    struct Estimate
    {
        int area = 0;
        double lon = 0, lat = 0, alt = 0;
        engine::monthly_climate climate;                ///< the surface's
        std::optional<engine::monthly_climate> refined; ///< the refined estimate, when its data could be read
        engine::place_estimates refinedError{};         ///< its standard errors
        QString refinedProblem;                         ///< why there is no refined estimate
        engine::place_checks checks;
        std::vector<engine::series_month> series; ///< as shown; empty when the series is not shown
    };
    const std::optional<Estimate>& estimate() const { return m_estimate; }

    /// True when the window shows the refined estimate (the default), false for the surface's own.
    bool showsRefined() const;

    /// The months shown: the refined estimate's or the surface's.
    const engine::monthly_climate& shownClimate() const;

    /// The errors shown beside them (the place's standard errors, or the area's cross-validated
    /// errors for the surface); empty when they are not known.
    std::optional<engine::place_estimates> shownErrors() const;

private:
    enum class AltitudeOrigin { None, Typed, Seat, Suggested };

    void createControls();
    QWidget* createPlacePanel();
    QWidget* createResultsPanel();
    void connectSignals();

    void coordinates_Finished();
    void altitudeBox_Edited();
    void altitudeBox_Finished();
    void reportButton_Click();
    void exportButton_Click();
    void imageButton_Click();

    void leaveSeat();
    void suggestAltitude(double lon, double lat);
    void setAltitudeNote();
    void updateEstimate();
    void showNoEstimate(const QString& why, bool clearState = true);
    void showClimate();
    void showTable();
    void showWarnings();
    void showSeries(const engine::coef_table& table);
    void showEstimate(const engine::coef_table& table);
    void clearCharts();
    QString placeTitle() const;
    QString shownName() const; ///< " (estimativa refinada)" or " (superfície)", for the charts' titles
    QString boxesKey() const;

    engine::app_state& m_state;
    MainWindowLink& m_link;
    PlaceData m_data;
    std::optional<Estimate> m_estimate;
    AltitudeOrigin m_altitudeOrigin = AltitudeOrigin::None;
    std::optional<int> m_seat;   ///< the seat the coordinates are those of
    bool m_nameFromSeat = false; ///< the name box holds the seat's name, not the user's
    QString m_estimatedKey;      ///< the boxes' texts last estimated

    QLineEdit* m_searchBox = nullptr;
    PlaceSearch* m_search = nullptr;
    QLineEdit* m_longitudeBox = nullptr;
    QLineEdit* m_latitudeBox = nullptr;
    QLineEdit* m_altitudeBox = nullptr;
    QLabel* m_altitudeNote = nullptr;
    QLineEdit* m_nameBox = nullptr;
    QLabel* m_stateLabel = nullptr;
    PlaceMap* m_map = nullptr;
    QLabel* m_warnings = nullptr;
    QRadioButton* m_refinedChoice = nullptr;
    QRadioButton* m_surfaceChoice = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_climograph = nullptr; ///< a chart view of the charts module, or a note when it is missing
    QTableWidget* m_table = nullptr;
    QStackedWidget* m_seriesPages = nullptr;
    QLabel* m_seriesNote = nullptr;
    QWidget* m_seriesChart = nullptr;
    QPushButton* m_reportButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_imageButton = nullptr;
    QPushButton* m_closeButton = nullptr;
};

/// A number typed in a box, with a decimal point or comma; empty when the text is not one.
std::optional<double> boxNumber(const QString& text);

/// "Um local (climograma)" and a click on a main-window map: shows the place window, modeless (or
/// brings the open one to the front), and puts the clicked place in it when one is given.
PlaceWindow* openPlaceWindow(engine::app_state& state, MainWindowLink& link, std::optional<QPointF> place = {});

/// The open place window, or nullptr.
PlaceWindow* openedPlaceWindow();
