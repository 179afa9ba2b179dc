// place_window.h: the window "Estimativa para um local": one place, found by name or on the map,
// with its twelve months as a climograph and a table, its series as a chart, its agronomic indices,
// how far to trust each number, and up to three other places kept beside it for comparison.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QPointF>
#include <QWidget>

#include "engine/model/place_climate.h"
#include "windows/place/place_data.h"
#include "windows/place/place_entry.h"

QT_BEGIN_NAMESPACE
class QCheckBox;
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
class ComparisonBar;
class MainWindowLink;
class PlaceIndicesPage;
class PlaceMap;
class PlaceSearch;
class WarmingBox;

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
        std::string uf; ///< the abbreviation of its state
        double lon = 0, lat = 0, alt = 0;
        engine::monthly_climate climate;                ///< the surface's
        std::optional<engine::monthly_climate> refined; ///< the refined estimate, when its data could be read
        engine::place_estimates refinedError{};         ///< its standard errors
        QString refinedProblem;                         ///< why there is no refined estimate
        engine::place_checks checks;
        std::vector<engine::series_month> series; ///< as shown; empty when the series is not shown
    };
    const std::optional<Estimate>& estimate() const { return m_estimate; }

    /// True when the window shows the refined estimate of the place in view (the default), false
    /// for the surface's own (chosen, or no refined estimate could be made).
    bool showsRefined() const;

    /// The months of the place in view as shown: the refined estimate's or the surface's.
    const engine::monthly_climate& shownClimate() const;

    /// The errors shown beside them (the place's standard errors, or the area's cross-validated
    /// errors for the surface); empty when they are not known.
    std::optional<engine::place_estimates> shownErrors() const;

    /// The warming scenario of the box "Cenário": every place's months shown, its indices and
    /// exports are today's + its degrees. shownClimate() and estimate() stay today's.
    engine::warming_scenario warming() const;
    WarmingBox* warmingBox() const { return m_warmingBox; }

    /// The places kept for comparison ("Comparar"), in the order they were kept.
    const std::vector<PlaceEntry>& comparedPlaces() const { return m_kept; }

    /// The places the climograph, the table and the indices show: the kept ones, then the place in
    /// view unless it is one of them.
    std::vector<PlaceEntry> shownPlaces() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    void compareButton_Click();
    void removeCompared(int index);

    void leaveSeat();
    void suggestAltitude(double lon, double lat);
    void setAltitudeNote();
    QString altitudeNoteText(AltitudeOrigin origin, bool seat) const;
    static QString stateText(const engine::state_outline& state);
    void updateEstimate();
    void showNoEstimate(const QString& why, bool clearState = true);
    void showPlaces();
    void showClimate(const std::vector<PlaceEntry>& places);
    void showTable(const std::vector<PlaceEntry>& places);
    void showWarnings();
    void showSeries(const engine::coef_table& table);
    std::optional<PlaceEntry> currentEntry() const;
    QString shownName() const; ///< " (estimativa refinada)" or " (superfície)", for the series' title
    QWidget* createWarmingRow(QWidget* parent);
    QString warmingText() const;                                       ///< ", cenário +2 °C" for the titles; "" today
    bool showWarmingClimograph(const std::vector<PlaceEntry>& places); ///< today and the scenario together
    void reserveTextRoom();
    void updateTabOrder();
    QString boxesKey() const;

    engine::app_state& m_state;
    MainWindowLink& m_link;
    PlaceData m_data;
    std::optional<Estimate> m_estimate;
    AltitudeOrigin m_altitudeOrigin = AltitudeOrigin::None;
    std::optional<int> m_seat;   ///< the seat the coordinates are those of
    bool m_nameFromSeat = false; ///< the name box holds the seat's name, not the user's
    bool m_nameKept = false;     ///< the name box holds the name the user typed for a kept place
    QString m_estimatedKey;      ///< the boxes' texts last estimated
    std::vector<PlaceEntry> m_kept; ///< the places kept for comparison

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
    ComparisonBar* m_comparison = nullptr;
    QRadioButton* m_refinedChoice = nullptr;
    QRadioButton* m_surfaceChoice = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget* m_climograph = nullptr; ///< a chart view of the charts module, or a note when it is missing
    QTableWidget* m_table = nullptr;
    QStackedWidget* m_seriesPages = nullptr;
    QLabel* m_seriesNote = nullptr;
    QWidget* m_seriesChart = nullptr;
    PlaceIndicesPage* m_indices = nullptr;
    QPushButton* m_compareButton = nullptr;
    QPushButton* m_reportButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QPushButton* m_imageButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    WarmingBox* m_warmingBox = nullptr;
    QCheckBox* m_todayCheck = nullptr; ///< the climograph shows today's beside the scenario
};

/// A number typed in a box, with a decimal point or comma; empty when the text is not one.
std::optional<double> boxNumber(const QString& text);

/// "Um local (climograma)" and a click on a main-window map: shows the place window, modeless (or
/// brings the open one to the front), and puts the clicked place in it when one is given.
PlaceWindow* openPlaceWindow(engine::app_state& state, MainWindowLink& link, std::optional<QPointF> place = {});

/// The open place window, or nullptr.
PlaceWindow* openedPlaceWindow();
