// warming_zoning_table.cpp: the zoning table under a warming scenario.
#include "windows/map/warming_zoning_table.h"

#include <cmath>

#include <QHeaderView>
#include <QLocale>

#include "windows/common/qt_text.h"

namespace {

// The Brazilian locale uses a comma for decimals and a dot for thousands, so 1234.5 with one
// decimal reads "1.234,5".
const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);

// U+2212, the typographic minus sign, is used in place of the hyphen.
const QChar minus(0x2212);

QString signedNumber(double value, int decimals)
{
    // A value that rounds to zero at the given decimals is shown as an unsigned 0. With decimals 1
    // the threshold is 0.05, so −0.04 gives "0,0" and not "−0,0".
    const double shown = std::abs(value) < 0.5 * std::pow(10.0, -decimals) ? 0.0 : value; // no "−0"
    // The digits come from the absolute value, and the sign is put in front below.
    const QString digits = brazil.toString(std::abs(shown), 'f', decimals);
    if (shown > 0) return QStringLiteral("+") + digits;
    if (shown < 0) return QString(minus) + digits;
    return digits;
}

} // namespace

// Index s of the km² vectors is the state at states[s − 1], and index 0 is not read. The loop is
// bounded only by today.km2 and stateKm2, so warmer.km2 and states must be at least as long.
std::vector<ZoningChange> zoningChanges(const std::vector<engine::state_outline>& states,
                                        const std::vector<double>& stateKm2, const engine::zoning_result& today,
                                        const engine::zoning_result& warmer)
{
    std::vector<ZoningChange> rows;
    // There is no percentage when the base is zero or negative. For example, 200 to 150 km² gives
    // (150 − 200) / 200 · 100 = −25.
    const auto percent = [](double before, double after) -> std::optional<double> {
        if (before <= 0) return std::nullopt;
        return (after - before) / before * 100;
    };
    for (std::size_t s = 1; s < today.km2.size() && s < stateKm2.size(); ++s) {
        // This skips states with no land on the map, and states with no area in the zone either
        // today or under the scenario.
        if (stateKm2[s] <= 0 || (today.km2[s] <= 0 && warmer.km2[s] <= 0)) continue; // in the zone neither time
        rows.push_back({QString::fromStdString(states[s - 1].abbreviation), today.km2[s], warmer.km2[s],
                        percent(today.km2[s], warmer.km2[s]), QString::fromStdString(states[s - 1].name)});
    }
    // The total row is always added and always comes last, even with no state rows, and
    // showChanges relies on that to make it bold.
    rows.push_back({QStringLiteral("Total"), today.total_km2, warmer.total_km2,
                    percent(today.total_km2, warmer.total_km2), QStringLiteral("Os nove estados")});
    return rows;
}

QString changeText(double km2)
{
    return signedNumber(km2, 0);
}

QString percentText(const ZoningChange& row)
{
    if (row.percent) return signedNumber(*row.percent, 1) + QStringLiteral(" %");
    // Without a percentage, "nova" means the area is new under the scenario. "—" can only appear
    // on the total row, because states with no area at either time were dropped.
    return row.warmer > 0 ? QStringLiteral("nova") : QStringLiteral("—");
}

// The table starts with no rows and five columns: state, today, scenario, change in km² and change
// in %.
WarmingZoningTable::WarmingZoningTable(QWidget* parent) : QTableWidget(0, 5, parent)
{
    setObjectName(QStringLiteral("warmingZoningTable"));
    setAccessibleName(QStringLiteral("Área que atende ao zoneamento por estado, hoje e no cenário"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The state and percentage columns fit their text, and the three km² columns share the rest of
    // the width.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(4, QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows are one line of the font tall, plus 4 px.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void WarmingZoningTable::showChanges(const std::vector<ZoningChange>& rows, engine::warming_scenario scenario)
{
    // The headers are set again on each call because the third one carries the scenario's label.
    const QString label = qs(engine::warming_label(scenario));
    // Short headers, so that the five columns fit the panel; the tool tips say them in full.
    setHorizontalHeaderLabels({QStringLiteral("UF"), QStringLiteral("km²\nhoje"), QStringLiteral("km²\n") + label,
                               QStringLiteral("Δ\nkm²"), QStringLiteral("Δ\n%")});
    const QString tips[] = {QStringLiteral("Estado"), QStringLiteral("Área que atende ao zoneamento hoje"),
                            QStringLiteral("Área que atende ao zoneamento no cenário ") + label,
                            QStringLiteral("Variação da área, em km²"),
                            QStringLiteral("Variação da área, em % da área de hoje")};
    // The header items exist here because setHorizontalHeaderLabels has just made all five.
    for (int c = 0; c < 5; ++c) horizontalHeaderItem(c)->setToolTip(tips[c]);
    // This clears the rows of the previous call before refilling.
    setRowCount(0);
    QFont bold = font();
    bold.setBold(true);
    for (const ZoningChange& r : rows) {
        const int at = rowCount();
        insertRow(at);
        // The change is taken from the unrounded km², not from the rounded text. For example,
        // 1200.4 to 1000.6 gives "1.200", "1.001" and "−200", from −199.8.
        const QString texts[] = {r.name, brazil.toString(r.today, 'f', 0), brazil.toString(r.warmer, 'f', 0),
                                 changeText(r.warmer - r.today), percentText(r)};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 0) item->setToolTip(r.fullName);
            // Rows are compared by address, so only the last row, the total, is bold.
            if (&r == &rows.back()) item->setFont(bold);
            setItem(at, c, item);
        }
    }
}
