// place_results.cpp: the place window's estimates: the state and area of the place, the
// climograph and table of its twelve months, the warnings, and its series.
#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

#include "engine/area_limits.h"
#include "windows/common/coordinate_text.h"
#include "windows/place/place_chart_views.h"
#include "windows/place/place_map.h"
#include "windows/place/place_names.h"
#include "windows/place/place_search.h"
#include "windows/place/place_window.h"

namespace {

constexpr std::array<int, engine::kind_count> tableKinds{1, 2, 3}; // mean, maximum, minimum, as the reports

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString degrees(double value)
{
    return coordinateText(value) + QStringLiteral("°");
}

// "longitude 48º - 41º W, latitude 8º - 1º S, altitude 0 - 200 m" from the series window's captions.
QString limitsText(int area)
{
    const engine::area_limits& limits = engine::series_limits.at(static_cast<std::size_t>(area));
    const auto bare = [](std::string_view caption) {
        return qs(caption).remove(QStringLiteral(" (")).remove(QLatin1Char(')'));
    };
    return QStringLiteral("longitude ") + bare(limits.longitude.caption) + QStringLiteral(", latitude ") +
           bare(limits.latitude.caption) + QStringLiteral(", altitude ") + bare(limits.altitude.caption);
}

QString stationText(const engine::fit_station& s)
{
    return QString::fromStdString(s.name) + QStringLiteral(", ") + QString::number(std::lround(s.alt)) +
           QStringLiteral(" m");
}

void setPanelStyle(QLabel* label, bool warning)
{
    label->setStyleSheet(warning ? QStringLiteral("QLabel { background: #fff3cd; color: #5c3c00; }")
                                 : QStringLiteral("QLabel { background: #e2efda; color: #1e3d14; }"));
}

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

void PlaceWindow::updateEstimate()
{
    m_estimatedKey = boxesKey();
    const auto lon = boxNumber(m_longitudeBox->text());
    const auto lat = boxNumber(m_latitudeBox->text());
    if (!lon || !lat) {
        m_map->setMarker(std::nullopt);
        showNoEstimate(QStringLiteral("Digite a longitude e a latitude do local em graus decimais, com ponto ou "
                                      "vírgula (oeste e sul negativos), ou escolha um município ou um ponto no mapa."));
        return;
    }
    m_map->setMarker(QPointF(*lon, *lat));
    const engine::state_map* map = m_data.states();
    if (!map) {
        showNoEstimate(QStringLiteral("Sem os contornos dos estados (") + qs(engine::state_outline_file_name) +
                       QStringLiteral(") não se sabe a área do local: não há estimativa."));
        return;
    }
    const std::string seatUf = m_seat ? m_data.seats()->places()[std::size_t(*m_seat)].uf : std::string();
    const engine::state_outline* state = engine::place_state(*map, {*lon, *lat}, seatUf);
    if (!state) {
        m_map->setArea(0, &m_data.fitStations());
        const engine::state_outline* other = map->state_at({*lon, *lat});
        QString why = QStringLiteral("O local (") + degrees(*lon) + QStringLiteral(", ") + degrees(*lat) +
                      QStringLiteral(") não fica em nenhum dos nove estados das três áreas: ") +
                      (other ? QStringLiteral("fica em ") + QString::fromStdString(other->name) + QStringLiteral(".")
                             : QStringLiteral("está no mar ou fora do Nordeste.")) +
                      QStringLiteral(" Não há estimativa para ele.");
        if (*lon > 0 || *lat > 0)
            why += QStringLiteral("\nA oeste e ao sul as coordenadas são negativas: por exemplo, -38,5 e -3,7.");
        showNoEstimate(why);
        return;
    }
    m_map->setArea(state->area, &m_data.fitStations());
    m_stateLabel->setText(QStringLiteral("Estado: ") + QString::fromStdString(state->name) + QStringLiteral(" (") +
                          QString::fromStdString(state->abbreviation) + QStringLiteral(")\n") +
                          qs(engine::area_table.at(std::size_t(state->area)).display_name));
    const auto alt = boxNumber(m_altitudeBox->text());
    if (!alt) {
        showNoEstimate(QStringLiteral("Digite a altitude do local, em metros."), false);
        return;
    }
    if (*alt < engine::lowest_place_altitude || *alt > engine::highest_place_altitude) {
        showNoEstimate(QStringLiteral("A altitude deve ficar entre %1 e %2 m.")
                           .arg(engine::lowest_place_altitude)
                           .arg(engine::highest_place_altitude),
                       false);
        return;
    }
    QString error;
    const engine::coef_table* table = m_data.coefficients(state->area, &error);
    if (!table) {
        showNoEstimate(error, false);
        return;
    }
    Estimate estimate;
    estimate.area = state->area;
    estimate.lon = *lon;
    estimate.lat = *lat;
    estimate.alt = *alt;
    estimate.climate = engine::estimate_months(*table, *lon, *lat, *alt);
    if (const engine::refined_area* refined = m_data.refined(state->area, &estimate.refinedProblem)) {
        estimate.refined = estimate.climate;
        refined->refine(estimate.refined->value, &estimate.refinedError, *lon, *lat, *alt);
    }
    estimate.checks = engine::check_place(state->area, {*lon, *lat}, *alt, m_data.fitStations());
    m_estimate = std::move(estimate);
    showClimate();
    showTable();
    showWarnings();
    showSeries(*table);
    for (QPushButton* button : {m_reportButton, m_exportButton, m_imageButton}) button->setEnabled(true);
}

bool PlaceWindow::showsRefined() const
{
    return m_refinedChoice->isChecked() && m_estimate && m_estimate->refined;
}

const engine::monthly_climate& PlaceWindow::shownClimate() const
{
    return showsRefined() ? *m_estimate->refined : m_estimate->climate;
}

QString PlaceWindow::shownName() const
{
    return showsRefined() ? QStringLiteral(" (estimativa refinada)") : QStringLiteral(" (superfície)");
}

std::optional<engine::place_estimates> PlaceWindow::shownErrors() const
{
    if (showsRefined()) return m_estimate->refinedError;
    if (const engine::accuracy_table* accuracy = m_data.accuracy())
        return engine::area_errors(*accuracy, m_estimate->area);
    return std::nullopt;
}

void PlaceWindow::showNoEstimate(const QString& why, bool clearState)
{
    m_estimate.reset();
    if (clearState) m_stateLabel->setText(QStringLiteral("Estado: —"));
    m_warnings->setText(why);
    setPanelStyle(m_warnings, true);
    clearCharts();
    m_table->clearContents();
    m_seriesNote->setText(QStringLiteral("Sem local estimado."));
    m_seriesPages->setCurrentWidget(m_seriesNote);
    for (QPushButton* button : {m_reportButton, m_exportButton, m_imageButton}) button->setEnabled(false);
}

void PlaceWindow::clearCharts()
{
    if (PlaceChartViews* charts = placeChartViews()) {
        charts->clear(m_climograph);
        charts->clear(m_seriesChart);
    }
}

QString PlaceWindow::placeTitle() const
{
    if (!m_estimate) return {};
    const QString name = m_nameBox->text().trimmed();
    return (name.isEmpty() ? QString() : name + QStringLiteral(": ")) + degrees(m_estimate->lon) +
           QStringLiteral(", ") + degrees(m_estimate->lat) + QStringLiteral(", ") + coordinateText(m_estimate->alt) +
           QStringLiteral(" m");
}

void PlaceWindow::showClimate()
{
    const auto errors = shownErrors();
    if (PlaceChartViews* charts = placeChartViews())
        charts->showClimograph(m_climograph, shownClimate(), errors ? &*errors : nullptr, placeTitle() + shownName());
}

void PlaceWindow::showTable()
{
    QStringList headers;
    for (const int kind : tableKinds) headers << kindName(kind) + QStringLiteral(" (°C)") << QStringLiteral("± erro");
    m_table->setHorizontalHeaderLabels(headers);
    QStringList months;
    for (int month = 1; month <= engine::month_count; ++month)
        months << qs(engine::month_display_names[std::size_t(month)]);
    months << QStringLiteral("Ano");
    m_table->setVerticalHeaderLabels(months);
    const engine::monthly_climate& climate = shownClimate();
    const auto errors = shownErrors();
    for (int column = 0; column < int(tableKinds.size()); ++column) {
        const int kind = tableKinds[std::size_t(column)];
        const auto& values = climate.value[std::size_t(kind)];
        for (int month = 1; month <= engine::month_count; ++month) {
            m_table->setItem(month - 1, 2 * column, cell(QString::number(values[std::size_t(month)], 'f', 2)));
            m_table->setItem(month - 1, 2 * column + 1,
                             cell(errors ? QString::number((*errors)[std::size_t(kind)][std::size_t(month)], 'f', 2)
                                         : QStringLiteral("—")));
        }
        m_table->setItem(engine::month_count, 2 * column, cell(QString::number(climate.annual_mean(kind), 'f', 2)));
        m_table->setItem(engine::month_count, 2 * column + 1, cell(QString()));
    }
}

void PlaceWindow::showWarnings()
{
    const engine::place_checks& c = m_estimate->checks;
    QStringList lines;
    if (c.above_all)
        lines << QStringLiteral("Mais alto que todos os postos de ajuste da área (o mais alto: ") +
                     stationText(*c.highest) + QStringLiteral("): a estimativa extrapola em altitude.");
    if (c.below_all)
        lines << QStringLiteral("Mais baixo que todos os postos de ajuste da área (o mais baixo: ") +
                     stationText(*c.lowest) + QStringLiteral("): a estimativa extrapola em altitude.");
    if (c.far)
        lines << QStringLiteral("A ") + QString::number(std::lround(c.nearest_km)) +
                     QStringLiteral(" km do posto de ajuste mais próximo (") + QString::fromStdString(c.nearest->name) +
                     QStringLiteral("): as superfícies conhecem pouco esta região.");
    if (c.outside_limits)
        lines << QStringLiteral("Fora dos limites de coordenadas da área (") + limitsText(m_estimate->area) +
                     QStringLiteral("): a estimativa extrapola e a série não é calculada.");
    if (!c.nearest) lines << QStringLiteral("Sem a lista dos postos de ajuste não se sabe se a estimativa extrapola.");
    if (m_refinedChoice->isChecked() && !m_estimate->refined)
        lines << QStringLiteral("Só a superfície: ") + m_estimate->refinedProblem + QLatin1Char('.');
    if (m_estimate->refined) {
        // Where the refined estimate and the surface part by more than the error of either: there
        // the stations nearby say the surface misses by more than it usually does.
        const engine::accuracy_table* accuracy = m_data.accuracy();
        double apart = 0;
        int worstKind = 0, worstMonth = 0;
        for (int kind = 1; kind <= engine::kind_count; ++kind)
            for (int month = 1; month <= engine::month_count; ++month) {
                const auto k = std::size_t(kind), m = std::size_t(month);
                const double gap = std::abs(m_estimate->refined->value[k][m] - m_estimate->climate.value[k][m]);
                const double error = std::max(m_estimate->refinedError[k][m],
                                              accuracy ? accuracy->at(m_estimate->area, kind, month).rmse : 0.0);
                if (gap > error && gap > apart) {
                    apart = gap;
                    worstKind = kind;
                    worstMonth = month;
                }
            }
        if (worstKind > 0)
            lines << QStringLiteral("A estimativa refinada e a superfície diferem mais que o erro de ambas: até ") +
                         QString::number(apart, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) +
                         QStringLiteral(" °C (") + kindName(worstKind) + QStringLiteral(", ") +
                         qs(engine::month_display_names[std::size_t(worstMonth)]).toLower() +
                         QStringLiteral("). Os postos de ajuste próximos indicam que aqui a superfície erra mais "
                                        "que de costume.");
    }
    QString text;
    for (const QString& line : lines)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("⚠ ") + line;
    if (lines.isEmpty())
        text = QStringLiteral("Dentro dos limites da área, entre as altitudes dos postos de ajuste e a ") +
               QString::number(std::lround(c.nearest_km)) + QStringLiteral(" km do mais próximo (") +
               QString::fromStdString(c.nearest->name) +
               QStringLiteral("). ") +
               (showsRefined() ? QStringLiteral("Faixas no gráfico e coluna ±: o erro padrão da estimativa refinada "
                                                "neste local.")
                               : QStringLiteral("Faixas no gráfico: ± o erro da validação cruzada da área em cada mês."));
    m_warnings->setText(text);
    setPanelStyle(m_warnings, !lines.isEmpty());
}

void PlaceWindow::showSeries(const engine::coef_table& table)
{
    const engine::sst_series* anomalies = m_data.anomalies();
    if (m_estimate->checks.outside_limits || !anomalies) {
        m_seriesNote->setText(
            anomalies ? QStringLiteral("A série mensal é estimada só dentro dos limites de coordenadas da área, os "
                                       "mesmos da janela \"Estima série\" (") +
                            limitsText(m_estimate->area) + QStringLiteral("), e este local está fora deles.")
                      : QStringLiteral("O arquivo de anomalias (") + qs(engine::anomaly_file_name) +
                            QStringLiteral(") não pôde ser lido: sem ele não há série."));
        m_seriesPages->setCurrentWidget(m_seriesNote);
        if (PlaceChartViews* charts = placeChartViews()) charts->clear(m_seriesChart);
        return;
    }
    m_estimate->series =
        engine::estimate_place_series(table, *anomalies, m_estimate->lon, m_estimate->lat, m_estimate->alt);
    if (showsRefined()) // each month moved as the refined estimate moves the surface's
        for (engine::series_month& row : m_estimate->series)
            for (int kind = 1; kind <= engine::kind_count; ++kind) {
                const auto k = std::size_t(kind), m = std::size_t(row.month);
                row.value[k] += m_estimate->refined->value[k][m] - m_estimate->climate.value[k][m];
            }
    if (PlaceChartViews* charts = placeChartViews())
        charts->showSeries(m_seriesChart, m_estimate->series,
                           QStringLiteral("Série mensal – ") + placeTitle() + shownName());
    m_seriesPages->setCurrentWidget(m_seriesChart);
}
