// place_data.h: the files the place window reads from the program's folder, each read once when
// the window opens, with what could not be read said in words.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "engine/core/app_state.h"
#include "engine/core/tables.h"
#include "engine/geography/gazetteer.h"
#include "engine/geography/state_map.h"
#include "engine/model/altitude_suggestion.h"
#include "engine/model/fit_quality.h"
#include "engine/refined/refined_estimate.h"
#include "engine/refined/residual_model.h"
#include "windows/common/state_outlines.h"

class PlaceData final
{
public:
    /// Reads the state outlines, gazetteer, fitting stations, accuracy, residual model and anomaly
    /// files and the station files of appDir. A file that cannot be read leaves its part empty and adds a line to
    /// problems(); the coefficients are read when an area is first needed.
    explicit PlaceData(const std::filesystem::path& appDir);

    /// One line per file that could not be read, naming it and what goes without it.
    const QStringList& problems() const { return m_problems; }

    const engine::state_map* states() const { return m_states ? &*m_states : nullptr; }
    std::shared_ptr<const std::vector<StateOutline>> outlines() const { return m_outlines; }
    const engine::gazetteer* seats() const { return m_seats ? &*m_seats : nullptr; }
    const std::vector<engine::fit_station>& fitStations() const { return m_stations; }
    const engine::accuracy_table* accuracy() const { return m_accuracy ? &*m_accuracy : nullptr; }
    const engine::altitude_suggester& suggester() const { return m_suggester; }
    const engine::sst_series* anomalies() const { return m_anomalies ? &*m_anomalies : nullptr; }

    /// The coefficients of area 1..3, read from their files on first use; nullptr when they cannot
    /// be read, with the reason in *error (asked again next time).
    const engine::coef_table* coefficients(int area, QString* error);

    /// The refined estimate of area 1..3, made ready on first use from the residual model file;
    /// nullptr when that file could not be read or the area's models cannot be used, with the
    /// reason in *error.
    const engine::refined_area* refined(int area, QString* error);

private:
    template <class T, class Read> std::optional<T> readPart(const QString& files, const QString& without, Read read);

    std::filesystem::path m_appDir;
    QStringList m_problems;
    std::optional<engine::state_map> m_states;
    std::shared_ptr<const std::vector<StateOutline>> m_outlines;
    std::optional<engine::gazetteer> m_seats;
    std::vector<engine::fit_station> m_stations;
    std::optional<engine::accuracy_table> m_accuracy;
    engine::altitude_suggester m_suggester;
    std::optional<engine::sst_series> m_anomalies;
    std::array<std::optional<engine::coef_table>, engine::area_count + 1> m_coefficients;
    std::optional<engine::residual_models> m_residuals;
    QString m_residualsProblem; ///< why m_residuals is empty
    std::array<std::optional<engine::refined_area>, engine::area_count + 1> m_refined;
};
