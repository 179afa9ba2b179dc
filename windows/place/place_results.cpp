// place_results.cpp: the place window's estimates: the state and area of the place, the
// climograph and table of its twelve months (and of the places kept beside it), the warnings, its
// series and its indices.
#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include "engine/core/area_limits.h"
#include "windows/common/coordinate_text.h"
#include "windows/common/qt_text.h"
#include "windows/place/place_chart_views.h"
#include "windows/place/place_comparison.h"
#include "windows/place/place_indices.h"
#include "windows/place/place_map.h"
#include "windows/place/place_names.h"
#include "windows/place/place_search.h"
#include "windows/place/place_tables.h"
#include "windows/place/place_window.h"

namespace {

QString degrees(double value)
{
    return coordinateTextWithComma(value) + QStringLiteral("°");
}

// "longitude 48° - 41° W, latitude 8° - 1° S, altitude 0 - 200 m" from the series window's
// captions, with the degree sign this window writes everywhere else (the captions have the
// ordinal sign).
QString limitsText(int area)
{
    // Looks up the area's limits by area number in the engine's table of series limits.
    const engine::area_limits& limits = engine::series_limits.at(static_cast<std::size_t>(area));
    const auto bare = [](std::string_view caption) {
        return qs(caption).remove(QStringLiteral(" (")).remove(QLatin1Char(')')).replace(QChar(0x00BA), QChar(0x00B0));
    };
    return QStringLiteral("longitude ") + bare(limits.longitude.caption) + QStringLiteral(", latitude ") +
           bare(limits.latitude.caption) + QStringLiteral(", altitude ") + bare(limits.altitude.caption);
}

QString stationText(const engine::fit_station& s)
{
    // The station's altitude is rounded to whole metres.
    return QString::fromStdString(s.name) + QStringLiteral(", ") + QString::number(std::lround(s.alt)) +
           QStringLiteral(" m");
}

// What a chart's title adds after the place.
QString estimateName(bool refined)
{
    return refined ? QStringLiteral(" (estimativa refinada)") : QStringLiteral(" (superfície)");
}

void setPanelStyle(QLabel* label, bool warning)
{
    label->setStyleSheet(warning ? QStringLiteral("QLabel { background: #fff3cd; color: #5c3c00; }")
                                 : QStringLiteral("QLabel { background: #e2efda; color: #1e3d14; }"));
}

} // namespace

// Runs a chain of checks: coordinates, state outlines, the place's state, altitude, the altitude
// range, and the area's coefficients. The first failure ends the chain with a reason shown in
// place of the estimate. The marker is placed as soon as both coordinates read, so a pick shows
// even when no estimate follows.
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
    // When a municipality is chosen, its state abbreviation goes to place_state along with the
    // point. Otherwise an empty string is passed.
    const std::string seatUf = m_seat ? m_data.seats()->places()[std::size_t(*m_seat)].uf : std::string();
    const engine::state_outline* state = engine::place_state(*map, {*lon, *lat}, seatUf);
    if (!state) {
        // Outside the three areas, the map shows every area's stations, faint and unshaded.
        m_map->setArea(0, &m_data.fitStations());
        const engine::state_outline* other = map->state_at({*lon, *lat});
        QString why = QStringLiteral("O local (") + degrees(*lon) + QStringLiteral(", ") + degrees(*lat) +
                      QStringLiteral(") não fica em nenhum dos nove estados das três áreas: ") +
                      (other ? QStringLiteral("fica em ") + QString::fromStdString(other->name) + QStringLiteral(".")
                             : QStringLiteral("está no mar ou fora do Nordeste.")) +
                      QStringLiteral(" Não há estimativa para ele.");
        // A positive longitude or latitude often means a sign was left off. For example, typing
        // 38,5 where -38,5 was meant adds the hint about negative coordinates.
        if (*lon > 0 || *lat > 0)
            why += QStringLiteral("\nA oeste e ao sul as coordenadas são negativas: por exemplo, -38,5 e -3,7.");
        showNoEstimate(why);
        return;
    }
    m_map->setArea(state->area, &m_data.fitStations());
    m_stateLabel->setText(stateText(*state));
    const auto alt = boxNumber(m_altitudeBox->text());
    if (!alt) {
        // Passing false keeps the state label set just above, because the state is already known.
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
    estimate.uf = state->abbreviation;
    estimate.lon = *lon;
    estimate.lat = *lat;
    estimate.alt = *alt;
    estimate.climate = engine::estimate_months(*table, *lon, *lat, *alt);
    // The refined estimate starts as a copy of the surface's months and is refined in place. When
    // the area has no refined estimate, refinedProblem gets the reason, and showWarnings can quote
    // it.
    if (const engine::refined_area* refined = m_data.refined(state->area, &estimate.refinedProblem)) {
        estimate.refined = estimate.climate;
        refined->refine(estimate.refined->value, &estimate.refinedError, *lon, *lat, *alt);
    }
    estimate.checks = engine::check_place(state->area, {*lon, *lat}, *alt, m_data.fitStations());
    // m_estimate must be set before showSeries and showPlaces, because both read it.
    m_estimate = std::move(estimate);
    showSeries(*table);
    showPlaces(); // and the warnings
}

void PlaceWindow::showNoEstimate(const QString& why, bool clearState)
{
    // The estimate is dropped, but kept places still show: showPlaces runs at the end with only
    // the kept ones.
    m_estimate.reset();
    if (clearState) m_stateLabel->setText(QStringLiteral("Estado: —"));
    m_warnings->setText(why);
    setPanelStyle(m_warnings, true);
    if (PlaceChartViews* charts = placeChartViews()) charts->clear(m_seriesChart);
    m_seriesNote->setText(QStringLiteral("Sem local estimado."));
    m_seriesPages->setCurrentWidget(m_seriesNote);
    showPlaces();
}

std::optional<PlaceEntry> PlaceWindow::currentEntry() const
{
    // Returns nothing without an estimate. Otherwise builds the place from the estimate, the name
    // box and the refined choice.
    if (!m_estimate) return std::nullopt;
    PlaceEntry entry;
    entry.name = m_nameBox->text().trimmed();
    entry.uf = QString::fromStdString(m_estimate->uf);
    entry.lon = m_estimate->lon;
    entry.lat = m_estimate->lat;
    entry.alt = m_estimate->alt;
    entry.altitudeSuggested = m_altitudeOrigin == AltitudeOrigin::Suggested;
    entry.area = m_estimate->area;
    entry.surface = m_estimate->climate;
    if (const engine::accuracy_table* accuracy = m_data.accuracy())
        entry.surfaceError = engine::area_errors(*accuracy, m_estimate->area);
    entry.refined = m_estimate->refined;
    entry.refinedError = m_estimate->refinedError;
    entry.choose(m_refinedChoice->isChecked());
    // The first colour no kept place has.
    while (std::any_of(m_kept.begin(), m_kept.end(), [&](const PlaceEntry& k) { return k.slot == entry.slot; }))
        ++entry.slot;
    return entry;
}

bool PlaceWindow::showsRefined() const
{
    // True only when the refined choice is checked and an estimate with a refined part exists.
    // Otherwise the surface is shown.
    return m_refinedChoice->isChecked() && m_estimate && m_estimate->refined;
}

const engine::monthly_climate& PlaceWindow::shownClimate() const
{
    // Dereferences m_estimate, so callers must make sure an estimate exists.
    return showsRefined() ? *m_estimate->refined : m_estimate->climate;
}

std::optional<engine::place_estimates> PlaceWindow::shownErrors() const
{
    // Errors come from the refined estimate when it is shown. Otherwise they are the area's
    // cross-validated errors, or none when the accuracy table is missing.
    if (showsRefined()) return m_estimate->refinedError;
    if (const engine::accuracy_table* accuracy = m_data.accuracy())
        return engine::area_errors(*accuracy, m_estimate->area);
    return std::nullopt;
}

QString PlaceWindow::shownName() const
{
    return estimateName(showsRefined());
}

std::vector<PlaceEntry> PlaceWindow::shownPlaces() const
{
    // The kept places come first, in their order. The current place is appended only if no kept
    // place is the same place. Every place then gets the warming scenario.
    std::vector<PlaceEntry> places = m_kept;
    for (PlaceEntry& kept : places) kept.choose(m_refinedChoice->isChecked());
    if (const auto current = currentEntry()) {
        bool kept = false;
        for (const PlaceEntry& k : m_kept) kept = kept || k.samePlace(*current);
        if (!kept) places.push_back(*current);
    }
    for (PlaceEntry& place : places) place.warm(warming());
    return places;
}

// Everything that shows the places side by side: the strip naming them, the climograph, the table,
// the indices, and the buttons that need a place.
void PlaceWindow::showPlaces()
{
    const std::vector<PlaceEntry> places = shownPlaces();
    const std::optional<PlaceEntry> current = currentEntry();
    // True only when the current place was appended: it is last, and there are more places than
    // kept ones.
    const bool currentShown = current && !places.empty() && places.back().samePlace(*current) &&
                              places.size() > m_kept.size();
    m_comparison->showPlaces(m_kept, currentShown ? &*current : nullptr);
    if (m_estimate) showWarnings(); // what they say of the errors shown follows the places shown
    showClimate(places);
    showTable(places);
    m_indices->showPlaces(places);
    // Comparing is allowed while the kept places plus one stay under maxComparedPlaces: with 2
    // kept, 3 < 4 enables it; with 3 kept, it is off.
    m_compareButton->setEnabled(currentShown && int(m_kept.size()) + 1 < maxComparedPlaces);
    m_reportButton->setEnabled(m_estimate.has_value());
    for (QPushButton* button : {m_exportButton, m_imageButton}) button->setEnabled(!places.empty());
    updateTabOrder();
}

void PlaceWindow::compareButton_Click()
{
    const std::optional<PlaceEntry> current = currentEntry();
    // The same limits as the button's enabled state, checked again here because the slot can be
    // reached some other way.
    if (!current || int(m_kept.size()) + 1 >= maxComparedPlaces) return;
    for (const PlaceEntry& kept : m_kept)
        if (kept.samePlace(*current)) return;
    m_kept.push_back(*current);
    m_nameKept = !m_nameFromSeat;
    showPlaces();
    // On to the next place: its name, typed over the one kept.
    m_searchBox->setFocus(Qt::ShortcutFocusReason);
    m_searchBox->selectAll();
}

void PlaceWindow::removeCompared(int index)
{
    if (index < 0 || index >= int(m_kept.size())) return;
    m_kept.erase(m_kept.begin() + index);
    showPlaces();
    // The focus goes on to the next place's button, or to "Comparar".
    const auto& buttons = m_comparison->removeButtons();
    // The focus lands on the button at the same index, or on the last one. For example, removing
    // index 2 of three leaves two buttons, so index min(2, 1) = 1 gets the focus.
    if (!buttons.empty())
        buttons[std::size_t(std::min(index, int(buttons.size()) - 1))]->setFocus(Qt::TabFocusReason);
    else
        m_compareButton->setFocus(Qt::TabFocusReason);
}

void PlaceWindow::showClimate(const std::vector<PlaceEntry>& places)
{
    PlaceChartViews* charts = placeChartViews();
    if (!charts) return;
    // No place clears the chart. A warming view of one place draws itself. One place draws with
    // its error bands. Several places draw one coloured line each.
    if (places.empty()) {
        charts->clear(m_climograph);
    } else if (showWarmingClimograph(places)) {
        // one place, today and the scenario together
    } else if (places.size() == 1) {
        const PlaceEntry& place = places.front();
        charts->showClimograph(m_climograph, place.climate, place.errors ? &*place.errors : nullptr,
                               place.title() + estimateName(place.showsRefined()) + warmingText());
    } else {
        std::vector<ChartPlace> lines;
        for (const PlaceEntry& place : places) lines.push_back({place.label(), placeColour(place.slot), place.climate});
        // The comparison's title says "refined" when any one place shows its refined estimate.
        const bool refined =
            std::any_of(places.begin(), places.end(), [](const PlaceEntry& p) { return p.showsRefined(); });
        charts->showComparison(m_climograph, lines,
                               QStringLiteral("Comparação de %1 locais").arg(places.size()) + estimateName(refined) +
                                   warmingText());
    }
}

// One place: its three kinds, each with its error beside it (the place's standard error for the
// refined estimate, the area's cross-validated error for the surface). Several: each kind of every
// place side by side, the places in the order and colours of the strip that names them.
void PlaceWindow::showTable(const std::vector<PlaceEntry>& places)
{
    const int count = int(places.size());
    const bool several = count > 1;
    m_table->clearContents();
    // Several places use count × 3 columns, grouped by kind, at column k·count + p. One place uses
    // six columns: a value at 2k and its error at 2k+1. For example, with two places and the kind
    // order max, mean, min, the second place's mean lands in column 1·2 + 1 = 3.
    m_table->setColumnCount(several ? count * engine::kind_count : 2 * engine::kind_count);
    if (!several) {
        // Headers of their own: those of places side by side (their colour, name and tip) go.
        int column = 0;
        for (const int kind : windowKindOrder)
            for (const QString& header : {kindName(kind) + QStringLiteral(" (°C)"), QStringLiteral("± erro")})
                m_table->setHorizontalHeaderItem(column++, new QTableWidgetItem(header));
    }
    for (int p = 0; p < count; ++p) {
        const PlaceEntry& place = places[std::size_t(p)];
        for (int k = 0; k < engine::kind_count; ++k) {
            const int kind = windowKindOrder[std::size_t(k)];
            const int column = several ? k * count + p : 2 * k;
            if (several) m_table->setHorizontalHeaderItem(column, placeHeader(place, kindName(kind)));
            const auto& values = place.climate.value[std::size_t(kind)];
            for (int month = 1; month <= engine::month_count; ++month) {
                m_table->setItem(month - 1, column, numberCell(decimalText(values[std::size_t(month)], 2)));
                if (!several)
                    m_table->setItem(
                        month - 1, column + 1,
                        numberCell(place.errors ? decimalText((*place.errors)[std::size_t(kind)][std::size_t(month)], 2)
                                                : QStringLiteral("—")));
            }
            // The yearly row holds each kind's annual mean, with no error beside it.
            m_table->setItem(engine::month_count, column, numberCell(decimalText(place.climate.annual_mean(kind), 2)));
        }
    }
    fitTableHeight(m_table);
}

void PlaceWindow::showWarnings()
{
    // Each check that holds adds a line. When no line is added, the panel instead describes the
    // estimate and takes the non-warning style.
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
        // Over three kinds and twelve months, keeps the largest gap between the refined estimate
        // and the surface that exceeds both the refined error and the area's RMSE. For example, a
        // gap of 1.2 °C against errors of 0.5 and 0.9 counts.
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
        // worstKind stays 0 when no month's gap beats its error, and then no line is added.
        if (worstKind > 0)
            lines << QStringLiteral("A estimativa refinada e a superfície diferem mais que o erro de ambas: até ") +
                         decimalText(apart, 1) + QStringLiteral(" °C (") + kindName(worstKind) + QStringLiteral(", ") +
                         qs(engine::month_display_names[std::size_t(worstMonth)]).toLower() +
                         QStringLiteral("). Os postos de ajuste próximos indicam que aqui a superfície erra mais "
                                        "que de costume.");
    }
    QString text;
    for (const QString& line : lines)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QStringLiteral("⚠ ") + line;
    if (lines.isEmpty())
        text =
            QStringLiteral("Dentro dos limites da área, entre as altitudes dos postos de ajuste e a ") +
            QString::number(std::lround(c.nearest_km)) + QStringLiteral(" km do mais próximo (") +
            QString::fromStdString(c.nearest->name) + QStringLiteral("). ") +
            (shownPlaces().size() > 1
                 ? QStringLiteral("Na comparação o gráfico e a tabela mostram só as estimativas; o erro de cada "
                                  "local aparece quando ele está sozinho em vista.")
             : showsRefined() ? QStringLiteral("Faixas no gráfico e coluna ±: o erro padrão da estimativa refinada "
                                             "neste local.")
                            : QStringLiteral("Faixas no gráfico: ± o erro da validação cruzada da área em cada mês."));
    // Any scenario other than today's adds its note, with or without warnings.
    if (!warming().today())
        text += QStringLiteral("\nCenário ") + qs(engine::warming_label(warming())) +
                QStringLiteral(": toda temperatura estimada somada desses graus (aquecimento uniforme, análise de "
                               "sensibilidade, não uma projeção); o relatório é o de hoje.");
    m_warnings->setText(text);
    setPanelStyle(m_warnings, !lines.isEmpty());
}

void PlaceWindow::showSeries(const engine::coef_table& table)
{
    const engine::sst_series* anomalies = m_data.anomalies();
    // The series needs the place inside the area's coordinate limits and the anomaly file. Missing
    // either shows a note and clears the series chart.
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
    // The series is estimated from the surface's coefficients at the estimate's point.
    m_estimate->series =
        engine::estimate_place_series(table, *anomalies, m_estimate->lon, m_estimate->lat, m_estimate->alt);
    // Each row's kinds are shifted by how far the refined estimate sits from the surface in that
    // row's calendar month.
    if (showsRefined()) // each month moved as the refined estimate moves the surface's
        for (engine::series_month& row : m_estimate->series)
            for (int kind = 1; kind <= engine::kind_count; ++kind) {
                const auto k = std::size_t(kind), m = std::size_t(row.month);
                row.value[k] += m_estimate->refined->value[k][m] - m_estimate->climate.value[k][m];
            }
    // Warming is applied after the refined shift, to every kind of every row.
    for (engine::series_month& row : m_estimate->series)
        for (int kind = 1; kind <= engine::kind_count; ++kind)
            row.value[std::size_t(kind)] = engine::warm(row.value[std::size_t(kind)], warming());
    if (PlaceChartViews* charts = placeChartViews())
        charts->showSeries(m_seriesChart, m_estimate->series,
                           QStringLiteral("Série mensal – ") + currentEntry()->title() + shownName() + warmingText());
    m_seriesPages->setCurrentWidget(m_seriesChart);
}
