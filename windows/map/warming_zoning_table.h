// warming_zoning_table.h: the zoning table of the map window under a warming scenario: for each
// state and in total, the km² that meet the query today, with the scenario, and the change, in
// km² and as a share of today's.
#pragma once

#include <optional>
#include <vector>

#include <QTableWidget>

#include "engine/geography/state_map.h"
#include "engine/grid/grid_estimates.h"

/// A row of the table: one state, or the total.
struct ZoningChange
{
    QString name;                  ///< the state's abbreviation ("BA"), or "Total"
    double today = 0;              ///< km²
    double warmer = 0;             ///< km² under the scenario
    std::optional<double> percent; ///< (warmer − today) / today · 100; none where today has no area
    QString fullName;              ///< "Bahia", for the tool tip
};

/// The rows of the states that have land on the map (stateKm2 > 0, as zoning_result::km2 by
/// state) and some of it in the zone today or with the scenario, then the total.
std::vector<ZoningChange> zoningChanges(const std::vector<engine::state_outline>& states,
                                        const std::vector<double>& stateKm2, const engine::zoning_result& today,
                                        const engine::zoning_result& warmer);

/// "+1.234", "−56", "0": a change in whole km² with its sign, in Brazilian Portuguese.
QString changeText(double km2);
/// "−37,5 %", "+4,0 %"; "nova" where today has none and the scenario some, "—" where neither has any.
QString percentText(const ZoningChange& row);

class WarmingZoningTable final : public QTableWidget
{
public:
    explicit WarmingZoningTable(QWidget* parent = nullptr);

    /// Fills the table; the header names the scenario.
    void showChanges(const std::vector<ZoningChange>& rows, engine::warming_scenario scenario);
};
