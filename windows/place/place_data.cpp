// place_data.cpp: the files the place window reads from the program's folder.
#include "windows/place/place_data.h"

#include <exception>

#include "engine/core/app_state.h"
#include "engine/model/coefficients.h"
#include "engine/model/place_climate.h"
#include "windows/common/qt_text.h"

// Runs read and returns its value; any std::exception becomes a line "files: without (reason)" in
// m_problems and an empty result, so the constructor goes on to the next file.
template <class T, class Read>
std::optional<T> PlaceData::readPart(const QString& files, const QString& without, Read read)
{
    try {
        return read();
    } catch (const std::exception& error) {
        m_problems << files + QStringLiteral(": ") + without + QStringLiteral(" (") + qs(error.what()) +
                          QLatin1Char(')');
        return std::nullopt;
    }
}

// The order matters: the gazetteer and fitting stations must be read before the known altitudes,
// which are built from both.
PlaceData::PlaceData(const std::filesystem::path& appDir) : m_appDir(appDir)
{
    const auto path = [&](std::string_view file) { return appDir / file; };
    m_states = readPart<engine::state_map>(
        qs(engine::state_outline_file_name), QStringLiteral("sem os contornos dos estados não há estimativa"),
        [&] { return engine::read_state_map(path(engine::state_outline_file_name)); });
    // When the state map could not be read the outlines are an empty vector, never a null pointer.
    m_outlines = std::make_shared<const std::vector<StateOutline>>(m_states ? stateOutlines(m_states->states())
                                                                            : std::vector<StateOutline>{});
    m_seats = readPart<engine::gazetteer>(qs(engine::gazetteer_file_name),
                                          QStringLiteral("a busca por município não está disponível"),
                                          [&] { return engine::read_gazetteer(path(engine::gazetteer_file_name)); });
    // A failed read leaves an empty list rather than an empty optional, so fitStations() always
    // has something to return.
    m_stations =
        readPart<std::vector<engine::fit_station>>(
            qs(engine::fit_stations_file_name), QStringLiteral("sem os postos de ajuste e os avisos sobre eles"),
            [&] { return engine::read_fit_stations(path(engine::fit_stations_file_name)); })
            .value_or(std::vector<engine::fit_station>{});
    m_accuracy =
        readPart<engine::accuracy_table>(qs(engine::accuracy_file_name), QStringLiteral("sem as faixas de erro"),
                                         [&] { return engine::read_accuracy(path(engine::accuracy_file_name)); });
    const QString refinedFile = qs(engine::residual_model_file_name);
    const QString withoutRefined = QStringLiteral("sem a estimativa refinada: só a da superfície");
    m_residuals = readPart<engine::residual_models>(refinedFile, withoutRefined, [&] {
        return engine::read_residual_models(path(engine::residual_model_file_name));
    });
    // The last problem is the one readPart has just added for the residual model; this must stay
    // right after that read. refined() hands it out later.
    if (!m_residuals) m_residualsProblem = m_problems.constLast();
    m_anomalies = readPart<engine::sst_series>(qs(engine::anomaly_file_name), QStringLiteral("sem a série mensal"),
                                               [&] { return engine::read_anomalies(appDir); });
    const auto known = readPart<std::vector<engine::known_altitude>>(
        QStringLiteral("Arquivos de postos"), QStringLiteral("sem sugestão de altitude"),
        [&] { return engine::known_altitudes(m_seats ? *m_seats : engine::gazetteer{}, appDir, m_stations); });
    m_suggester = engine::altitude_suggester(known.value_or(std::vector<engine::known_altitude>{}));
}

// at() throws std::out_of_range for an area beyond the array; index 0 is unused by areas 1..3.
const engine::coef_table* PlaceData::coefficients(int area, QString* error)
{
    auto& table = m_coefficients.at(static_cast<std::size_t>(area));
    // A success is kept for every later call; a failure leaves the slot empty, so the next call
    // reads the files again.
    if (!table) {
        const std::string_view code = engine::area_table.at(static_cast<std::size_t>(area)).code;
        try {
            table = engine::load_coefficients(m_appDir, code);
        } catch (const std::exception& e) {
            if (error)
                *error = QStringLiteral("Não foi possível ler os coeficientes da ") +
                         qs(engine::area_table.at(static_cast<std::size_t>(area)).display_name) + QStringLiteral(" (") +
                         qs(code) + QStringLiteral(".med, .max, .min):\n") + qs(e.what());
            return nullptr;
        }
    }
    // Points into the member array, so it stays valid as long as this PlaceData does.
    return &*table;
}

const engine::refined_area* PlaceData::refined(int area, QString* error)
{
    // No area can be refined without the residual model; the reason is the one saved when it was
    // read.
    if (!m_residuals) {
        if (error) *error = m_residualsProblem;
        return nullptr;
    }
    auto& ready = m_refined.at(static_cast<std::size_t>(area));
    if (!ready) {
        try {
            // If making the area throws, ready stays empty and the next call tries again.
            ready.emplace(*m_residuals, area);
        } catch (const std::exception& e) {
            if (error)
                *error = qs(engine::residual_model_file_name) + QStringLiteral(": sem a estimativa refinada da ") +
                         qs(engine::area_table.at(static_cast<std::size_t>(area)).display_name) + QStringLiteral(" (") +
                         qs(e.what()) + QLatin1Char(')');
            return nullptr;
        }
    }
    return &*ready;
}
