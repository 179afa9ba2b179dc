// map_scene.cpp: the cells of the map, their estimates, shading, isotherms and zoning.
#include "windows/map/map_scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/app_state.h"
#include "raster/elevation.h"
#include "raster/gdal_support.h"
#include "windows/common/qt_text.h"

namespace {

// A cell size in degrees for the user: 0.025°, 0.0083°.
QString degreesText(double degrees)
{
    return QString::number(degrees, 'g', 3) + QChar(0x00B0);
}

// The cells of the map over the raster: see MapScene::largestCell and mostCells.
engine::grid_geometry mapCells(const raster::elevation_raster& dem, const engine::geo_box& box)
{
    const engine::grid_geometry own = dem.grid_over(box, std::nullopt);
    const double width = own.east_edge() - own.west_edge(), height = own.north_edge() - own.south_edge();
    // Square cells of this size over the grid's area give exactly mostCells cells, so no smaller
    // step is allowed.
    const double fewest = std::sqrt(width * height / MapScene::mostCells); // the smallest cell mostCells allow
    // The raster's own cells are kept when both steps lie between fewest and largestCell.
    if (own.step_x <= MapScene::largestCell && own.step_y <= MapScene::largestCell && own.step_x >= fewest &&
        own.step_y >= fewest)
        return own;
    // Otherwise the step is the finer of the raster's steps, capped at largestCell, and then
    // raised to at least fewest. A raster finer than fewest is coarsened to about mostCells cells,
    // and one coarser than largestCell is interpolated.
    const double step = std::max(std::min({own.step_x, own.step_y, MapScene::largestCell}), fewest);
    return dem.grid_over(box, step);
}

} // namespace

QString layerTitle(MapLayer layer)
{
    // The kind and period index the tables directly, so they must be valid values.
    return qs(engine::temperature_kinds[std::size_t(layer.kind)].series_column) + QStringLiteral(", ") +
           qs(engine::period_display_names[std::size_t(layer.period)]);
}

QString legendTitle(const MapScene& scene)
{
    QString title = layerTitle(scene.layer()) + QStringLiteral(" (°C)");
    if (!scene.warming().today()) title += QStringLiteral(", cenário ") + qs(engine::warming_label(scene.warming()));
    return title;
}

std::string layerBandName(MapLayer layer)
{
    // Index 0 is empty, and kinds 1, 2 and 3 are tmed, tmax and tmin.
    static constexpr const char* kinds[] = {"", "tmed", "tmax", "tmin"};
    std::string name = kinds[layer.kind];
    // Months are padded to two digits, so month 7 of tmax gives "tmax_07". Any period that is not
    // a month, the year mean or the coldest month is named as the warmest month.
    if (layer.period <= engine::month_count) return name + (layer.period < 10 ? "_0" : "_") + std::to_string(layer.period);
    if (layer.period == engine::year_mean_period) return name + "_ano";
    return name + (layer.period == engine::coldest_month_period ? "_mes_mais_frio" : "_mes_mais_quente");
}

MapScene::MapScene(const MapData& data) : m_data(data)
{
    // The first scale is the default; with no scales, there is no shading until show() gives one.
    if (!data.scales().empty()) m_scale = &data.scales().front();
}

void MapScene::setElevation(const std::filesystem::path& path)
{
    const engine::state_map* map = m_data.states();
    // Every throw in this function happens before any member is changed, so a failed raster leaves
    // the scene as it was.
    if (!map || !m_data.models())
        throw raster::raster_error("sem os contornos dos estados e os coeficientes não há mapa de estimativas");
    const raster::elevation_raster dem(path);
    const engine::grid_geometry grid = mapCells(dem, engine::area_states_box(*map));
    const engine::state_rows rows(*map);
    engine::grid_cells cells = raster::read_grid_cells(dem.read_cells(grid), rows, *map, grid);
    // The raster is rejected when no cell has a nonzero area.
    if (std::none_of(cells.area.begin(), cells.area.end(), [](std::uint8_t a) { return a != 0; }))
        throw raster::raster_error(path.string() +
                                   ": nenhuma célula do raster fica em terra dos nove estados com altitude conhecida");

    m_cells = std::move(cells);
    m_elevationPath = path;
    m_elevationText = QString::fromStdString(dem.description());
    const engine::grid_geometry& own = dem.grid();
    // The description notes a resampled map only when the map's step differs from the raster's. A
    // finer step is marked as interpolated and a coarser one as averaged.
    if (std::abs(grid.step_x - own.step_x) > 1e-9 * own.step_x)
        m_elevationText += QStringLiteral("; mapa em células de ") + degreesText(grid.step_x) +
                           (grid.step_x < own.step_x ? QStringLiteral(" (interpolação bilinear)")
                                                     : QStringLiteral(" (médias)"));
    // Areas are indexed by state number, with 0 for cells outside the states. Each cell adds the
    // area of its row's latitude band, and index 0 is zeroed afterwards.
    m_stateKm2.assign(map->states().size() + 1, 0.0);
    for (int row = 0; row < grid.rows; ++row) {
        const double km2 = engine::cell_area_km2(grid.lat(row) - grid.step_y / 2, grid.lat(row) + grid.step_y / 2,
                                                 grid.step_x);
        for (int column = 0; column < grid.columns; ++column)
            m_stateKm2[m_cells.state[std::size_t(row) * std::size_t(grid.columns) + std::size_t(column)]] += km2;
    }
    m_stateKm2[0] = 0;
    // The refinement belongs to the old cells and must be rebuilt for the new ones.
    m_refinementOfCells.reset();
    // The order matters: the ranges use the refinement, the shading uses the ranges and values,
    // the isolines use the values, and the zoning uses the refinement.
    updateRefinement();
    updateRanges();
    computeValues();
    updateShading();
    updateIsolines();
    updateZoning();
}

void MapScene::show(MapLayer layer, const ColourScale* scale, double interval)
{
    // A size mismatch also counts as new values, so the values are recomputed whenever the grid no
    // longer matches them.
    const bool newValues = !(layer == m_layer) || m_values.size() != m_cells.geometry.cells();
    const bool newShading = newValues || scale != m_scale;
    const bool newIsolines = newValues || interval != m_interval;
    m_layer = layer;
    m_scale = scale;
    m_interval = interval;
    if (newValues) computeValues();
    if (newShading) updateShading();
    if (newIsolines) updateIsolines();
}

void MapScene::setRefined(bool refined)
{
    m_refinedWanted = refined;
    const engine::grid_refinement* before = m_refinement;
    updateRefinement();
    // When the refinement does not change, for example when it is wanted but there are no refined
    // models, nothing is recomputed.
    if (m_refinement == before) return;
    updateRanges();
    computeValues();
    updateShading();
    updateIsolines();
    updateZoning();
}

// The corrections of every cell are worked out once for the cells of the map, when the refined
// estimate is first shown on them; a month change then costs what it costs for the surface.
void MapScene::updateRefinement()
{
    m_refinement = nullptr;
    if (!m_refinedWanted || !m_data.refined() || !hasGrid()) return;
    // It is built once per set of cells; setElevation resets it.
    if (!m_refinementOfCells) m_refinementOfCells.emplace(m_cells, *m_data.refined());
    m_refinement = &*m_refinementOfCells;
}

void MapScene::setWarming(engine::warming_scenario scenario)
{
    if (scenario == m_warming) return;
    m_warming = scenario;
    // Today's ranges do not depend on the scenario, so only the ends are redone.
    updateEnds();
    computeValues();
    updateShading();
    updateIsolines();
    updateZoning();
}

void MapScene::setZoning(std::vector<engine::zoning_condition> conditions)
{
    m_conditions = std::move(conditions);
    updateZoning();
}

void MapScene::updateRanges()
{
    // Each kind's range covers all twelve months of today's estimates, so the colours mean the
    // same degrees when the month changes. NaN cells are ignored.
    std::vector<float> layer(m_cells.geometry.cells());
    for (int kind = 1; kind <= engine::kind_count; ++kind) {
        float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
        for (int month = 1; month <= engine::month_count; ++month) {
            engine::estimate_layer(m_cells, *m_data.models(), kind, month, layer, m_refinement);
            for (float v : layer)
                if (!std::isnan(v)) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
        }
        m_todayLow[std::size_t(kind)] = low;
        m_todayHigh[std::size_t(kind)] = high;
    }
    updateEnds();
}

// Whole degrees around today's estimates and the scenario's, which are today's shifted.
void MapScene::updateEnds()
{
    for (std::size_t kind = 1; kind <= engine::kind_count; ++kind) {
        const double low = std::min(m_todayLow[kind], engine::warm(m_todayLow[kind], m_warming));
        const double high = std::max(m_todayHigh[kind], engine::warm(m_todayHigh[kind], m_warming));
        m_low[kind] = std::floor(low);
        // The span is at least one degree: if low and high are both 20, the ends are 20 and 21.
        m_high[kind] = std::max(std::ceil(high), std::floor(low) + 1);
    }
}

void MapScene::computeValues()
{
    // The values are sized to the grid even without a grid, so show() can compare their size with
    // the cells.
    m_values.resize(m_cells.geometry.cells());
    if (hasGrid())
        engine::estimate_layer(m_cells, *m_data.models(), m_layer.kind, m_layer.period, m_values, m_refinement,
                               m_warming);
}

void MapScene::updateShading()
{
    const engine::grid_geometry& g = m_cells.geometry;
    if (!hasGrid() || !m_scale) {
        m_shading = QImage();
        return;
    }
    // The image is reused while the grid's size is unchanged.
    if (m_shading.size() != QSize(g.columns, g.rows))
        m_shading = QImage(g.columns, g.rows, QImage::Format_ARGB32_Premultiplied);
    const double lowEnd = low(), highEnd = high();
    for (int row = 0; row < g.rows; ++row) {
        auto* line = reinterpret_cast<QRgb*>(m_shading.scanLine(row));
        const float* values = m_values.data() + std::size_t(row) * std::size_t(g.columns);
        for (int column = 0; column < g.columns; ++column)
            line[column] = std::isnan(values[column]) ? 0u : m_scale->colour(values[column], lowEnd, highEnd);
    }
}

void MapScene::updateIsolines()
{
    m_isolines.clear();
    // An interval of zero or less means no isotherms.
    if (!hasGrid() || m_interval <= 0) return;
    m_isolines = raster::trace_isolines(m_cells.geometry, m_values, m_interval);
}

void MapScene::updateZoning()
{
    m_zoning.reset();
    m_zoningToday.reset();
    m_veil = QImage();
    m_zoneEdges.clear();
    if (!hasGrid() || m_conditions.empty()) return;
    const std::size_t n = m_cells.geometry.cells();
    std::vector<std::vector<float>> layers(m_conditions.size(), std::vector<float>(n));
    std::vector<std::span<const float>> views;
    for (std::size_t k = 0; k < m_conditions.size(); ++k) {
        // The conditions' layers are today's estimates, with no scenario; engine::zone receives
        // the scenario.
        engine::estimate_layer(m_cells, *m_data.models(), m_conditions[k].kind, m_conditions[k].period, layers[k],
                               m_refinement);
        views.emplace_back(layers[k]);
    }
    // Today's layers: under a scenario, its zone is today's query with the limits lowered.
    m_zoning = engine::zone(m_cells, m_conditions, views, m_data.states()->states().size(), m_warming);
    // A second, today's, zoning is kept only while a scenario is shown.
    if (!m_warming.today())
        m_zoningToday = engine::zone(m_cells, m_conditions, views, m_data.states()->states().size());

    const engine::grid_geometry& g = m_cells.geometry;
    m_veil = QImage(g.columns, g.rows, QImage::Format_ARGB32_Premultiplied);
    std::vector<float> meets(n, std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = 0; i < n; ++i) {
        const bool land = m_cells.state[i] != 0;
        // Cells on land are 1 or 0 by the zoning, and NaN outside, so the edges traced from this
        // field follow only the zone's border on land.
        if (land) meets[i] = m_zoning->meets[i] ? 1.0f : 0.0f;
        // Land that fails the query gets a translucent grey; every other cell stays clear.
        reinterpret_cast<QRgb*>(m_veil.bits())[i] = land && !m_zoning->meets[i] ? qRgba(170, 170, 170, 170) : 0u;
    }
    m_zoneEdges = raster::trace_isolines(g, meets, 1, 0.5);
}

MapScene::Probe MapScene::probe(double lon, double lat) const
{
    Probe p;
    if (!hasGrid()) return p;
    const auto cell = m_cells.geometry.cell_at(lon, lat);
    if (!cell) return p;
    // inGrid is set for any cell of the grid, sea included, and the altitude is reported there
    // too.
    p.inGrid = true;
    const std::size_t i = std::size_t(cell->second) * std::size_t(m_cells.geometry.columns) + std::size_t(cell->first);
    p.alt = m_cells.alt[i];
    // Outside the states, or before the values fit the grid, only inGrid and the altitude are
    // filled in.
    if (m_cells.state[i] == 0 || i >= m_values.size()) return p;
    p.state = m_cells.state[i];
    p.area = m_cells.area[i];
    p.value = m_values[i];
    const double centreLon = m_cells.geometry.lon(cell->first), centreLat = m_cells.geometry.lat(cell->second);
    if (m_refinement) {
        // The place's own standard error, at the cell's centre and altitude as its estimate.
        p.error =
            engine::refined_period((*m_data.models())[std::size_t(p.area)], *(*m_data.refined())[std::size_t(p.area)],
                                   m_layer.kind, m_layer.period, centreLon, centreLat, p.alt)
                .error;
        p.errorKnown = true;
    } else if (const engine::accuracy_table* accuracy = m_data.accuracy()) {
        int month = 0;
        if (m_layer.period == engine::coldest_month_period || m_layer.period == engine::warmest_month_period)
            month = engine::extreme_month((*m_data.models())[std::size_t(p.area)], m_layer.kind,
                                          m_layer.period == engine::coldest_month_period, centreLon, centreLat, p.alt);
        p.error = engine::surface_error(*accuracy, p.area, m_layer.kind, m_layer.period, month);
        p.errorKnown = true;
    }
    return p;
}
