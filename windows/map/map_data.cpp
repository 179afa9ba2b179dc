// map_data.cpp: the files the map window reads from the program's folder.
#include "windows/map/map_data.h"

#include <exception>

#include "engine/refined/residual_model.h"
#include "raster/elevation.h"
#include "windows/common/qt_text.h"

MapData::MapData(const std::filesystem::path& appDir) : m_appDir(appDir)
{
    // Runs read. Any std::exception becomes one line in m_problems, "files: without (message)",
    // and the part it was filling keeps its empty value.
    const auto attempt = [this](const QString& files, const QString& without, auto read) {
        try {
            read();
        } catch (const std::exception& error) {
            m_problems << files + QStringLiteral(": ") + without + QStringLiteral(" (") + QString::fromUtf8(error.what()) +
                              QLatin1Char(')');
        }
    };
    attempt(qs(engine::state_outline_file_name), QStringLiteral("sem os contornos dos estados não há mapa"),
            [&] { m_states = engine::read_state_map(appDir / engine::state_outline_file_name); });
    // m_outlines is never null: it holds an empty vector when the state outlines could not be
    // read. It has to follow the read that fills m_states.
    m_outlines = std::make_shared<const std::vector<StateOutline>>(m_states ? stateOutlines(m_states->states())
                                                                            : std::vector<StateOutline>{});
    attempt(QStringLiteral("Arquivos de coeficientes"), QStringLiteral("sem eles não há estimativas"),
            [&] { m_models = std::make_unique<engine::area_model_set>(engine::load_area_models(appDir)); });
    attempt(qs(engine::accuracy_file_name), QStringLiteral("sem os erros das estimativas"),
            [&] { m_accuracy = engine::read_accuracy(appDir / engine::accuracy_file_name); });
    // m_refined is set only after all areas are built, so a throw for any area leaves refined()
    // null for every area. Index 0 of both arrays is unused. The set points into m_refinedAreas,
    // which is why copying is deleted.
    attempt(qs(engine::residual_model_file_name), QStringLiteral("sem a estimativa refinada: só a da superfície"), [&] {
        const engine::residual_models models = engine::read_residual_models(appDir / engine::residual_model_file_name);
        engine::refined_area_set areas{};
        for (int area = 1; area <= engine::area_count; ++area) {
            m_refinedAreas[std::size_t(area)] = engine::refined_area(models, area);
            areas[std::size_t(area)] = &m_refinedAreas[std::size_t(area)];
        }
        m_refined = areas;
    });
    attempt(qs(engine::fit_stations_file_name), QStringLiteral("sem os postos de ajuste"),
            [&] { m_stations = engine::read_fit_stations(appDir / engine::fit_stations_file_name); });
    // Each scale is read on its own; one that fails is left out, and the others keep their order.
    for (const ColourScaleFile& scale : shippedColourScales)
        attempt(QString::fromLatin1(scale.file), QStringLiteral("sem essa escala de cores"),
                [&] { m_scales.emplace_back(QString::fromLatin1(scale.name), appDir / scale.file); });
}

std::filesystem::path MapData::shippedElevation() const
{
    // Only builds the path; it does not check that the file exists.
    return m_appDir / raster::shipped_elevation_file;
}
