// place_charts.cpp: the climograph and the series chart of the place window.
#include "windows/place/place_charts.h"

#include <algorithm>
#include <array>
#include <limits>

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QStringList>
#include <QValueAxis>

#include "engine/app_state.h"
#include "windows/place/place_names.h"

namespace {

// Maximum above, mean, minimum below: the order of the lines and of the legend.
constexpr std::array<int, engine::kind_count> drawingOrder{2, 1, 3};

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

QString celsius(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral(" °C");
}

QChart* newChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTheme(QChart::ChartThemeLight); // first: it resets pens and brushes
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

QValueAxis* temperatureAxis(double low, double high)
{
    auto* y = new QValueAxis;
    y->setTitleText(QStringLiteral("Temperatura (°C)"));
    y->setRange(low, high);
    y->applyNiceNumbers();
    return y;
}

void attach(QChart* chart, QAbstractAxis* x, QAbstractAxis* y)
{
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : chart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

} // namespace

QChart* makeClimograph(const engine::monthly_climate& climate, const engine::place_estimates* errors,
                       const QString& title)
{
    QStringList means;
    for (const int kind : drawingOrder) means << kindName(kind) + QLatin1Char(' ') + celsius(climate.annual_mean(kind));
    QChart* chart = newChart(title + QStringLiteral("<br>Médias anuais: ") + means.join(QStringLiteral(", ")));
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    std::vector<QLineSeries*> lines;
    for (const int kind : drawingOrder) {
        const auto& months = climate.value[static_cast<std::size_t>(kind)];
        auto* line = new QLineSeries;
        line->setName(kindName(kind));
        line->setPen(QPen(kindColour(kind), 2.5));
        line->setPointsVisible(true);
        auto* upper = new QLineSeries(chart); // band edges belong to the chart, never added to it
        auto* lower = new QLineSeries(chart);
        for (int month = 1; month <= engine::month_count; ++month) {
            const double t = months[static_cast<std::size_t>(month)];
            const double error =
                errors ? (*errors)[static_cast<std::size_t>(kind)][static_cast<std::size_t>(month)] : 0;
            line->append(month - 1, t);
            upper->append(month - 1, t + error);
            lower->append(month - 1, t - error);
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
            chart->legend()->markers(band).constFirst()->setVisible(false);
        }
        lines.push_back(line);
    }
    for (QLineSeries* line : lines) chart->addSeries(line);

    auto* x = new QBarCategoryAxis;
    for (int month = 1; month <= engine::month_count; ++month) x->append(shortMonthName(month));
    attach(chart, x, temperatureAxis(low - 0.5, high + 0.5));
    return chart;
}

QChart* makeSeriesChart(const std::vector<engine::series_month>& rows, const QString& title)
{
    QChart* chart = newChart(title + QStringLiteral("<br>Linhas finas: cada mês; grossas: média dos 12 meses"));
    std::vector<qint64> times;
    times.reserve(rows.size());
    for (const engine::series_month& r : rows)
        times.push_back(QDateTime(QDate(r.year, r.month, 15), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    std::vector<QLineSeries*> means;
    for (const int kind : drawingOrder) {
        QList<QPointF> monthly;
        std::vector<double> values;
        monthly.reserve(qsizetype(rows.size()));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const double t = rows[i].value[static_cast<std::size_t>(kind)];
            monthly.append(QPointF(double(times[i]), t));
            values.push_back(t);
            low = std::min(low, t);
            high = std::max(high, t);
        }
        QList<QPointF> running;
        const auto averages = engine::running_mean(values, runningMonths);
        for (std::size_t i = 0; i < averages.size(); ++i)
            running.append(QPointF((double(times[i]) + double(times[i + runningMonths - 1])) / 2, averages[i]));

        auto* thin = new QLineSeries;
        thin->setName(kindName(kind) + QStringLiteral(" mensal"));
        QColor pale = kindColour(kind);
        pale.setAlpha(90);
        thin->setPen(QPen(pale, 1));
        thin->replace(monthly);
        chart->addSeries(thin);
        chart->legend()->markers(thin).constFirst()->setVisible(false);
        auto* mean = new QLineSeries;
        mean->setName(kindName(kind));
        mean->setPen(QPen(kindColour(kind), 2.2));
        mean->replace(running);
        means.push_back(mean);
    }
    for (QLineSeries* mean : means) chart->addSeries(mean); // the means on top

    // Ticks on the decades: from the first year's decade to the one after the last year.
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("yyyy"));
    if (rows.empty()) {
        low = 0, high = 1;
    } else {
        const int first = rows.front().year / 10 * 10, last = rows.back().year / 10 * 10 + 10;
        x->setRange(QDateTime(QDate(first, 1, 1), QTime(0, 0), Qt::UTC),
                    QDateTime(QDate(last, 1, 1), QTime(0, 0), Qt::UTC));
        x->setTickCount((last - first) / 10 + 1);
    }
    attach(chart, x, temperatureAxis(low - 0.5, high + 0.5));
    return chart;
}
