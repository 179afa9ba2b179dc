// place_entry.h: a place the window shows: the one in view, or one kept beside it for comparison.
#pragma once

#include <optional>
#include <string>

#include <QString>

#include "engine/model/place_climate.h"
#include "engine/model/warming.h"
#include "engine/reports/place_csv.h"

struct PlaceEntry
{
    QString name; ///< as the user named it; may be empty
    QString uf;   ///< its state's abbreviation
    double lon = 0, lat = 0, alt = 0;
    bool altitudeSuggested = false;
    int area = 0; ///< 1..3
    engine::monthly_climate climate;               ///< the estimate shown (see choose)
    std::optional<engine::place_estimates> errors; ///< the errors shown beside it; empty when unknown
    int slot = 0; ///< its colour, placeColour(slot)

    engine::monthly_climate surface;                     ///< the surface's estimate
    std::optional<engine::place_estimates> surfaceError; ///< the area's cross-validated errors, when known
    std::optional<engine::monthly_climate> refined;      ///< the refined estimate, when it could be made
    engine::place_estimates refinedError{};              ///< its standard errors

    /// climate and errors become the refined estimate's, when asked for and there is one, else the
    /// surface's.
    void choose(bool refinedWanted);

    /// Under a warming scenario: climate + its degrees in every kind and month, today's kept in
    /// today (the errors stay: the scenario adds no error of its own). Nothing for today's.
    void warm(engine::warming_scenario scenario);
    std::optional<engine::monthly_climate> today; ///< the climate of today, under a scenario
    engine::warming_scenario warming;             ///< the scenario climate holds

    /// True when climate holds the refined estimate.
    bool showsRefined() const { return m_showsRefined; }

    /// The name, or the coordinates when it has none ("-44,5°, -7,5°").
    QString label() const;

    /// "Name: -35,88°, -7,23°, 551 m", the title of its charts.
    QString title() const;

    /// The same place: same name, coordinates and altitude.
    bool samePlace(const PlaceEntry& other) const;

private:
    bool m_showsRefined = false;
};

/// What the CSV tables say of a place. Keeps its texts in UTF-8, for as long as the table is made.
class CsvIdentity
{
public:
    explicit CsvIdentity(const PlaceEntry& entry);
    engine::csv_place_identity identity() const;

private:
    std::string m_name, m_uf;
    const PlaceEntry& m_entry;
};
