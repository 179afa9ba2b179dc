// place_chart_views.h: the charts of the place window as the window sees them. They are made by a
// module of their own (ruzerur_charts.so), loaded the first time the window opens, so the program
// does not load Qt Charts, and the OpenGL libraries Qt Charts rests on, at every start.
#pragma once

#include <vector>

#include <QColor>
#include <QString>

#include "engine/model/agro_indices.h"
#include "engine/model/fit_quality.h"
#include "engine/model/place_climate.h"

class QWidget;

/// One place of a chart that shows several side by side.
struct ChartPlace
{
    QString label; ///< how the legend names it
    QColor colour;
    engine::monthly_climate climate;
    engine::month_values etp{}; ///< Thornthwaite's monthly ETP (mm), for the bars
};

class PlaceChartViews
{
public:
    virtual ~PlaceChartViews() = default;

    /// A new chart view (a QChartView) in parent, empty.
    virtual QWidget* createView(QWidget* parent) = 0;

    /// view shows the climograph of climate with bands of ± errors (see makeClimograph in place_charts.h).
    virtual void showClimograph(QWidget* view, const engine::monthly_climate& climate,
                                const engine::place_estimates* errors, const QString& title) = 0;

    /// view shows the climograph of several places (see makeComparisonClimograph).
    virtual void showComparison(QWidget* view, const std::vector<ChartPlace>& places, const QString& title) = 0;

    /// view shows the series chart of rows (see makeSeriesChart in place_charts.h).
    virtual void showSeries(QWidget* view, const std::vector<engine::series_month>& rows, const QString& title) = 0;

    /// view shows the places' potential evapotranspiration as bars (see makeEtpChart).
    virtual void showEtp(QWidget* view, const std::vector<ChartPlace>& places, const QString& title) = 0;

    /// view shows an empty chart.
    virtual void clear(QWidget* view) = 0;
};

/// Name of the charts module, and of the function in it that gives its PlaceChartViews.
inline constexpr const char* chartModuleFile = "ruzerur_charts.so";
inline constexpr const char* chartModuleEntry = "ruzerur_place_chart_views";

/// The charts, from the module beside the program (the build tree, a portable copy) or in the
/// install's lib/ruzerur/modules/, loaded on the first call. nullptr when it cannot be loaded; why is then
/// in problem (the window shows its table without charts).
PlaceChartViews* placeChartViews(QString* problem = nullptr);

/// A chart view of the charts module in parent, or, when the module cannot be loaded, a note saying
/// so in its place: the tables and the exports work without it.
QWidget* newChartView(QWidget* parent);
