// map_scene.h: what the map window shows, worked out from the data files and the user's choices:
// the cells of the map over an elevation raster, the estimates of the layer chosen, their shading,
// isotherms and the zoning query. MapPainter draws it; the window only sets the choices.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include <QImage>
#include <QString>

#include "engine/grid/grid_estimates.h"
#include "raster/isolines.h"
#include "windows/map/map_data.h"

/// The estimate shown: kind 1..3 over period 1..15 (engine/grid/grid_estimates.h).
struct MapLayer
{
    int kind = 1;
    int period = engine::year_mean_period;

    bool operator==(const MapLayer&) const = default;
};

/// "T-Med, Março" and the like.
QString layerTitle(MapLayer layer);

/// The band name of a layer in a GeoTIFF: "tmed_03", "tmed_ano", "tmin_mes_mais_frio".
std::string layerBandName(MapLayer layer);

class MapScene;

/// The legend's title: "T-Med, Março (°C)", and the scenario after it: "T-Med, Março (°C), +2 °C".
QString legendTitle(const MapScene& scene);

class MapScene final
{
public:
    /// Cells no larger than this (degrees) on a coarse raster, resampled bilinearly so that the
    /// shading is smooth.
    static constexpr double largestCell = 0.025;
    /// Cells no more than this many: on a fine raster, the map takes larger cells (averages).
    static constexpr double mostCells = 2.5e6;

    explicit MapScene(const MapData& data);

    /// Reads the elevation raster at path and lays the map's cells over it (see largestCell and
    /// mostCells); everything shown is worked out anew.
    /// @throws raster::raster_error; the scene then stays as it was.
    void setElevation(const std::filesystem::path& path);
    bool hasGrid() const { return m_cells.geometry.cells() != 0; }
    const std::filesystem::path& elevationPath() const { return m_elevationPath; }
    /// What the raster is and what the map made of it, for the user.
    const QString& elevationText() const { return m_elevationText; }
    const engine::grid_cells& cells() const { return m_cells; }

    /// Shows layer in the colours of scale with isotherms every interval degrees (0: none),
    /// working out again only what these change.
    void show(MapLayer layer, const ColourScale* scale, double interval);
    MapLayer layer() const { return m_layer; }
    const ColourScale* scale() const { return m_scale; }
    double isolineInterval() const { return m_interval; }

    /// The refined estimate (true; only when MapData::refined() has it) or the surface's, for the
    /// layer, the colour scale's ends, the zoning and the probe; everything shown follows.
    void setRefined(bool refined);
    bool refined() const { return m_refinement != nullptr; }

    /// A uniform warming scenario: the layer, the probe, the zoning and the exports are today's
    /// estimates + its degrees; the colour scale's ends span today's and the scenario's, so both
    /// maps read on one scale.
    void setWarming(engine::warming_scenario scenario);
    engine::warming_scenario warming() const { return m_warming; }

    /// One or two conditions (none: no zoning).
    void setZoning(std::vector<engine::zoning_condition> conditions);
    const std::vector<engine::zoning_condition>& zoningConditions() const { return m_conditions; }
    const engine::zoning_result* zoning() const { return m_zoning ? &*m_zoning : nullptr; }
    /// The same query on today's climate: zoning() itself without a scenario.
    const engine::zoning_result* zoningToday() const { return m_zoningToday ? &*m_zoningToday : zoning(); }

    /// The ends of the colour scale of the kind shown: whole degrees around the estimates of every
    /// month of that kind over the map, so that months and figures of the year compare.
    double low() const { return m_low[std::size_t(m_layer.kind)]; }
    double high() const { return m_high[std::size_t(m_layer.kind)]; }

    /// The layer's estimate of every cell (NaN where none).
    const std::vector<float>& values() const { return m_values; }
    /// One pixel per cell, transparent where there is no estimate.
    const QImage& shading() const { return m_shading; }
    /// One pixel per cell: a white veil over the land that fails the zoning; null without zoning.
    const QImage& zoningVeil() const { return m_veil; }
    const std::vector<raster::isoline>& isolines() const { return m_isolines; }
    /// The edges of the zone that meets the conditions.
    const std::vector<raster::isoline>& zoneEdges() const { return m_zoneEdges; }
    /// km² of each state's cells on the map, as zoning_result::km2.
    const std::vector<double>& stateKm2() const { return m_stateKm2; }

    /// What the map says of a place.
    struct Probe
    {
        bool inGrid = false;
        int state = 0;           ///< 1 + index in the state map; 0: no estimate there
        int area = 0;
        float alt = 0;           ///< metres, the cell's
        float value = 0;         ///< °C
        double error = 0;        ///< °C: the place's standard error for the refined estimate, else
                                 ///< the cross-validated error of the area, kind and period
        bool errorKnown = false;
    };
    Probe probe(double lon, double lat) const;

private:
    void updateRanges();
    void updateEnds();
    void computeValues();
    void updateShading();
    void updateIsolines();
    void updateZoning();
    void updateRefinement();

    const MapData& m_data;
    std::filesystem::path m_elevationPath;
    QString m_elevationText;
    engine::grid_cells m_cells;
    std::vector<double> m_stateKm2;
    bool m_refinedWanted = false;
    std::optional<engine::grid_refinement> m_refinementOfCells; ///< made when first wanted for these cells
    const engine::grid_refinement* m_refinement = nullptr;      ///< the one in use; nullptr: the surface
    MapLayer m_layer;
    const ColourScale* m_scale = nullptr;
    double m_interval = 1;
    engine::warming_scenario m_warming;
    std::array<double, engine::kind_count + 1> m_todayLow{}, m_todayHigh{}; ///< today's extremes, °C
    std::array<double, engine::kind_count + 1> m_low{}, m_high{};
    std::vector<float> m_values;
    QImage m_shading;
    std::vector<raster::isoline> m_isolines;
    std::vector<engine::zoning_condition> m_conditions;
    std::optional<engine::zoning_result> m_zoning;
    std::optional<engine::zoning_result> m_zoningToday; ///< under a scenario only
    QImage m_veil;
    std::vector<raster::isoline> m_zoneEdges;
};
