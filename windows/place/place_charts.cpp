// place_charts.cpp: the climographs, the series chart and the evapotranspiration bars of the place
// window.
#include "windows/place/place_charts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QStringList>
#include <QValueAxis>

#include "engine/core/app_state.h"
#include "windows/place/place_names.h"

namespace {

// Kind 2 (the maximum, dashed in kindPenStyle) is red and kind 3 (the minimum, dotted) blue; any
// other kind, the mean included, is orange. The same colour serves a kind's line, its error band
// and, made paler, its monthly series.
QColor kindColour(int kind)
{
    switch (kind) {
    case 2:
        return QColor(192, 40, 32);
    case 3:
        return QColor(32, 84, 192);
    default:
        return QColor(214, 128, 16);
    }
}

// How the lines of several places tell the kinds apart: maximum dashed, mean solid, minimum dotted.
Qt::PenStyle kindPenStyle(int kind)
{
    return kind == 2 ? Qt::DashLine : kind == 3 ? Qt::DotLine : Qt::SolidLine;
}

// Two decimals and the unit; the annual means under the climograph's title are written with it.
QString celsius(double value)
{
    return decimalText(value, 2) + QStringLiteral(" °C");
}

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTheme(QChart::ChartThemeLight); // first: it resets pens and brushes
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // Decimal commas on the axes, and years without a thousands separator.
    QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    chart->setLocale(locale);
    chart->setLocalizeNumbers(true);
    // The plot takes what the frame would: the window has little height to spare.
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 2, 4, 2));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    return chart;
}

// A value axis over low..high on round numbers, its labels with as many decimals as its ticks need.
QValueAxis* valueAxis(const QString& title, double low, double high)
{
    auto* y = new QValueAxis;
    y->setTitleText(title);
    y->setRange(low, high);
    y->applyNiceNumbers();
    // The distance between ticks after applyNiceNumbers has moved the range; max(1, …) keeps a
    // single tick from dividing by zero.
    const double step = (y->max() - y->min()) / std::max(1, y->tickCount() - 1);
    // Whole steps get no decimals, any other step gets one. If nice numbers give 10..30 on 5
    // ticks, the step is 5 and labels are "%.0f"; 0..2.5 on 6 ticks gives 0.5 and "%.1f". The 1e-9
    // absorbs the rounding of the subtraction and division.
    y->setLabelFormat(std::abs(step - std::round(step)) < 1e-9 ? QStringLiteral("%.0f") : QStringLiteral("%.1f"));
    return y;
}

QValueAxis* temperatureAxis(double low, double high)
{
    return valueAxis(QStringLiteral("Temperatura (°C)"), low, high);
}

QBarCategoryAxis* monthAxis()
{
    auto* x = new QBarCategoryAxis;
    // Category i stands for month i + 1, which is why the line series put month m at x = m - 1.
    for (int month = 1; month <= engine::month_count; ++month) x->append(shortMonthName(month));
    return x;
}

// Only series already in the chart get the axes, so this comes after every addSeries. The band
// edges in makeClimograph are not among them: their area series carries them.
void attach(QChart* chart, QAbstractAxis* x, QAbstractAxis* y)
{
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

void hideFromLegend(QChart* chart, QAbstractSeries* series)
{
    // Only the legend entry goes; the series is still drawn.
    for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
}

} // namespace

QChart* makeClimograph(const engine::monthly_climate& climate, const engine::place_estimates* errors,
                       const QString& title)
{
    QStringList means;
    for (const int kind : windowKindOrder)
        means << kindName(kind) + QLatin1Char(' ') + celsius(climate.annual_mean(kind));
    QChart* chart = newChart(title + QStringLiteral("<br>Médias anuais: ") + means.join(QStringLiteral(", ")));
    // Start at the extremes so the first value replaces both.
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    std::vector<QLineSeries*> lines;
    for (const int kind : windowKindOrder) {
        // The arrays are indexed by kind and by month from 1, as the loops read them.
        const auto& months = climate.value[static_cast<std::size_t>(kind)];
        auto* line = new QLineSeries;
        line->setName(kindName(kind));
        line->setPen(QPen(kindColour(kind), 2.5));
        line->setPointsVisible(true);
        auto* upper = new QLineSeries(chart); // band edges belong to the chart, never added to it
        auto* lower = new QLineSeries(chart);
        for (int month = 1; month <= engine::month_count; ++month) {
            const double t = months[static_cast<std::size_t>(month)];
            // Without errors every month's error is 0: upper and lower repeat the line, no band is
            // made and the range comes from the temperatures alone.
            const double error =
                errors ? (*errors)[static_cast<std::size_t>(kind)][static_cast<std::size_t>(month)] : 0;
            line->append(month - 1, t);
            upper->append(month - 1, t + error);
            lower->append(month - 1, t - error);
            // The range covers the band's edges, so the shaded error never runs off the axis.
            low = std::min(low, t - error);
            high = std::max(high, t + error);
        }
        if (errors) {
            auto* band = new QAreaSeries(upper, lower);
            band->setName(kindName(kind) + QStringLiteral(" ± erro"));
            QColor fill = kindColour(kind);
            fill.setAlpha(56);
            band->setPen(Qt::NoPen);
            band->setBrush(fill);
            chart->addSeries(band); // bands first, lines on top
            hideFromLegend(chart, band);
        }
        // Lines are added only after the loop, so every line, not just its own kind's, is drawn
        // over every band.
        lines.push_back(line);
    }
    for (QLineSeries* line : lines) chart->addSeries(line); // the legend in the order of the lines
    // Half a degree of room each side before nice numbers; for temperatures with errors spanning
    // 12.3..31.8 the axis is asked for 11.8..32.3.
    attach(chart, monthAxis(), temperatureAxis(low - 0.5, high + 0.5));
    return chart;
}

QChart* makeComparisonClimograph(const std::vector<ChartPlace>& places, const QString& title)
{
    QChart* chart = newChart(title + QStringLiteral("<br>Linha cheia: T-Med; tracejada: T-Max; pontilhada: T-Min"));
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    for (const ChartPlace& place : places) {
        for (const int kind : windowKindOrder) {
            auto* line = new QLineSeries;
            // Only the mean (kind 1) keeps the bare label and stays in the legend; the maximum and
            // minimum lines are hidden from it.
            line->setName(kind == 1 ? place.label : place.label + QStringLiteral(" – ") + kindName(kind));
            QPen pen(place.colour, kind == 1 ? 2.5 : 2);
            pen.setStyle(kindPenStyle(kind));
            line->setPen(pen);
            line->setPointsVisible(true);
            for (int month = 1; month <= engine::month_count; ++month) {
                const double t = place.climate.value[static_cast<std::size_t>(kind)][static_cast<std::size_t>(month)];
                line->append(month - 1, t);
                low = std::min(low, t);
                high = std::max(high, t);
            }
            chart->addSeries(line);
            if (kind != 1) hideFromLegend(chart, line);
        }
    }
    // With no places low and high would still be their starting extremes, an inverted range; 0..1
    // gives an empty chart a usable axis.
    if (places.empty()) low = 0, high = 1;
    attach(chart, monthAxis(), temperatureAxis(low - 0.5, high + 0.5));
    return chart;
}

QChart* makeSeriesChart(const std::vector<engine::series_month>& rows, const QString& title)
{
    QChart* chart = newChart(title + QStringLiteral("<br>Linhas finas: cada mês; grossas: média dos 12 meses"));
    // Each month at its middle, in decimal years.
    std::vector<double> times;
    times.reserve(rows.size());
    // With twelve months, January 1990 sits at 1990 + 0.5/12 ≈ 1990.04 and December at 1990 +
    // 11.5/12 ≈ 1990.96.
    for (const engine::series_month& r : rows) times.push_back(r.year + (r.month - 0.5) / engine::month_count);
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    std::vector<QLineSeries*> means;
    for (const int kind : windowKindOrder) {
        QList<QPointF> monthly;
        std::vector<double> values;
        monthly.reserve(qsizetype(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double t = rows[i].value[static_cast<std::size_t>(kind)];
            monthly.append(QPointF(times[i], t));
            values.push_back(t);
            low = std::min(low, t);
            high = std::max(high, t);
        }
        QList<QPointF> running;
        const auto averages = engine::running_mean(values, runningMonths);
        for (std::size_t i = 0; i < averages.size(); ++i)
            running.append(QPointF((times[i] + times[i + runningMonths - 1]) / 2, averages[i]));

        auto* thin = new QLineSeries;
        thin->setName(kindName(kind) + QStringLiteral(" mensal"));
        QColor pale = kindColour(kind);
        pale.setAlpha(90);
        thin->setPen(QPen(pale, 1));
        thin->replace(monthly);
        // The thin lines go in now, the means only after all kinds, so every mean is drawn above
        // every monthly line.
        chart->addSeries(thin);
        hideFromLegend(chart, thin);
        auto* mean = new QLineSeries;
        mean->setName(kindName(kind));
        mean->setPen(QPen(kindColour(kind), 2.2));
        mean->replace(running);
        means.push_back(mean);
    }
    for (QLineSeries* mean : means) chart->addSeries(mean); // the means on top

    // From the start of the first month to the end of the last, ticked on the decades.
    auto* x = new QValueAxis;
    x->setLabelFormat(QStringLiteral("%.0f"));
    if (rows.empty()) {
        // Without rows the x axis keeps its default range; only the temperature range needs
        // resetting.
        low = 0, high = 1;
    } else {
        // The start of the first month and the end of the last: from March 1961 to December 2020
        // the axis runs from 1961 + 2/12 to 2021.
        const double first = rows.front().year + (rows.front().month - 1.0) / engine::month_count;
        const double last = rows.back().year + double(rows.back().month) / engine::month_count;
        x->setRange(first, last);
        x->setTickType(QValueAxis::TicksDynamic);
        // The first decade at or after the start: 1961.17 gives ceil(196.117) * 10 = 1970; one
        // minor tick splits each decade at its fifth year.
        x->setTickAnchor(std::ceil(first / 10) * 10);
        x->setTickInterval(10);
        x->setMinorTickCount(1);
    }
    attach(chart, x, temperatureAxis(low - 0.5, high + 0.5));
    return chart;
}

QChart* makeEtpChart(const std::vector<ChartPlace>& places, const QString& title)
{
    QChart* chart = newChart(title);
    auto* bars = new QBarSeries;
    // Bars start at 0, so the top is the largest value, never below 0.
    double high = 0;
    for (const ChartPlace& place : places) {
        auto* set = new QBarSet(place.label);
        set->setColor(place.colour);
        set->setBorderColor(place.colour.darker(130));
        for (int month = 1; month <= engine::month_count; ++month) {
            // Indexed by month from 1, as in the climographs.
            const double mm = place.etp[static_cast<std::size_t>(month)];
            set->append(mm);
            high = std::max(high, mm);
        }
        bars->append(set);
    }
    chart->addSeries(bars);
    if (places.size() < 2) chart->legend()->hide(); // the title names the one place
    // 5% headroom over the tallest bar (150 mm asks for 0..157.5 before nice numbers); at least 1
    // so no places, or all zeros, still give a non-empty range.
    attach(chart, monthAxis(), valueAxis(QStringLiteral("ETP (mm)"), 0, std::max(1.0, high * 1.05)));
    return chart;
}
