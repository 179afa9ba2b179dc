// map_data.h: the files the map window reads from the program's folder, each once when the window
// opens, with what could not be read said in words.
#pragma once

#include <filesystem>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QStringList>

#include "engine/geography/state_map.h"
#include "engine/grid/grid_estimates.h"
#include "engine/model/fit_quality.h"
#include "windows/common/state_outlines.h"
#include "windows/map/colour_scale.h"

class MapData final
{
public:
    /// Reads the state outlines, the coefficients of the three areas, the accuracy, the residual
    /// models of the refined estimate and fitting stations, and the colour scales of appDir. A file that cannot be read
    /// leaves its part empty and adds a line to problems().
    explicit MapData(const std::filesystem::path& appDir);
    MapData(const MapData&) = delete; // refined() points into it
    MapData& operator=(const MapData&) = delete;

    const std::filesystem::path& appDir() const { return m_appDir; }
    const QStringList& problems() const { return m_problems; }

    /// nullptr when the outline file cannot be read: then there is no map of estimates.
    const engine::state_map* states() const { return m_states ? &*m_states : nullptr; }
    std::shared_ptr<const std::vector<StateOutline>> outlines() const { return m_outlines; }
    /// nullptr when a coefficient file cannot be read: then there is no estimate.
    const engine::area_model_set* models() const { return m_models ? m_models.get() : nullptr; }
    const engine::accuracy_table* accuracy() const { return m_accuracy ? &*m_accuracy : nullptr; }
    /// The refined estimate of each area 1..3; nullptr (every area) when its data file could not be
    /// read or an area's models cannot be used: then the map shows the surface alone.
    const engine::refined_area_set* refined() const { return m_refined ? &*m_refined : nullptr; }
    const std::vector<engine::fit_station>& fitStations() const { return m_stations; }
    /// The colour scales that could be read, viridis first.
    const std::vector<ColourScale>& scales() const { return m_scales; }

    /// The elevation grid shipped with the program.
    std::filesystem::path shippedElevation() const;

private:
    std::filesystem::path m_appDir;
    QStringList m_problems;
    std::optional<engine::state_map> m_states;
    std::shared_ptr<const std::vector<StateOutline>> m_outlines;
    std::unique_ptr<engine::area_model_set> m_models;
    std::optional<engine::accuracy_table> m_accuracy;
    std::array<engine::refined_area, engine::area_count + 1> m_refinedAreas;
    std::optional<engine::refined_area_set> m_refined;
    std::vector<engine::fit_station> m_stations;
    std::vector<ColourScale> m_scales;
};
