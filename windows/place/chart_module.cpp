// chart_module.cpp: the charts module of the place window (ruzerur_charts.so): its charts in Qt
// Charts' views, behind the interface the window uses.
#include <QChart>
#include <QChartView>

#include "windows/place/place_chart_views.h"
#include "windows/place/place_charts.h"

namespace {

// This implements PlaceChartViews with Qt Charts: each show* builds a QChart with the place_charts
// functions and hands it to replace.
class ChartViews final : public PlaceChartViews
{
public:
    QWidget* createView(QWidget* parent) override
    {
        auto* view = new QChartView(parent);
        view->setRenderHint(QPainter::Antialiasing);
        return view;
    }

    void showClimograph(QWidget* view, const engine::monthly_climate& climate, const engine::place_estimates* errors,
                        const QString& title) override
    {
        replace(view, makeClimograph(climate, errors, title));
    }

    void showComparison(QWidget* view, const std::vector<ChartPlace>& places, const QString& title) override
    {
        replace(view, makeComparisonClimograph(places, title));
    }

    void showSeries(QWidget* view, const std::vector<engine::series_month>& rows, const QString& title) override
    {
        replace(view, makeSeriesChart(rows, title));
    }

    void showEtp(QWidget* view, const std::vector<ChartPlace>& places, const QString& title) override
    {
        replace(view, makeEtpChart(places, title));
    }

    // Clearing puts a new empty QChart in the view.
    void clear(QWidget* view) override { replace(view, new QChart); }

private:
    // replace takes ownership of chart: it is deleted when view is not a QChartView, and otherwise
    // the view holds it.
    static void replace(QWidget* view, QChart* chart)
    {
        auto* chartView = qobject_cast<QChartView*>(view);
        if (!chartView) {
            delete chart;
            return;
        }
        QChart* old = chartView->chart();
        chartView->setChart(chart); // the view releases the old chart without deleting it
        // The old chart is deleted only after setChart, so the view never points at a freed chart.
        delete old;
    }
};

} // namespace

// extern "C" and default visibility export this name unmangled, matching chartModuleEntry for the
// loader.
extern "C" __attribute__((visibility("default"))) PlaceChartViews* ruzerur_place_chart_views()
{
    // A single static instance serves every caller, and it is never deleted by them.
    static ChartViews views;
    return &views;
}
