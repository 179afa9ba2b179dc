// residual_model_fuzzer.cpp: the refined estimate's data file from any bytes, and the refined
// estimate of places with what it holds.
//
// Input: the file "residual_model.txt" (format in engine/refined/residual_model.h). A file the reader
// refuses must leave no file open; one it reads must give, in every area whose models the engine
// can use, standard errors that are finite and not negative at places near its stations, far from
// every one and at sea, and the surface's own far from every station.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/refined/refined_estimate.h"
#include "engine/refined/residual_model.h"
#include "engine/text/errors.h"
#include "fuzz/fuzz_support.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto path = fuzz::write_scratch("residual_model.txt", input);
    engine::residual_models models;
    try {
        models = engine::read_residual_models(path);
    } catch (const engine::data_error&) {
        fuzz::require_no_open_files();
        return 0;
    }
    fuzz::require_no_open_files();

    for (int area = 1; area <= engine::area_count; ++area) {
        engine::refined_area refined;
        try {
            refined = engine::refined_area(models, area);
        } catch (const engine::data_error&) {
            continue; // a model the engine cannot use is refused whole
        }
        const engine::residual_kind_model& any = models.at(area, 1);
        const engine::geo_point near =
            any.stations.empty() ? engine::geo_point{-38.5, -6.2} : any.stations.front().place;
        for (const engine::geo_point place :
             {near, engine::geo_point{-38.4, -6.1}, engine::geo_point{-30.0, -4.0}, engine::geo_point{120.0, 60.0}}) {
            engine::place_estimates values{}, errors{};
            refined.refine(values, &errors, place.lon, place.lat, 350);
            for (int kind = 1; kind <= engine::kind_count; ++kind)
                for (int month = 1; month <= engine::month_count; ++month) {
                    const double e = errors[static_cast<std::size_t>(kind)][static_cast<std::size_t>(month)];
                    require(std::isfinite(e) && e >= 0, "a standard error that is not a finite, positive number");
                }
        }
        // Far from every station (no station lies near 120° E, 60° N) the error is the surface's own.
        engine::place_estimates values{}, errors{};
        refined.refine(values, &errors, 120.0, 60.0, 0);
        for (int kind = 1; kind <= engine::kind_count; ++kind)
            for (int month = 1; month <= engine::month_count; ++month) {
                const auto k = static_cast<std::size_t>(kind), m = static_cast<std::size_t>(month);
                const engine::residual_kind_model& model = models.at(area, kind);
                if (model.stations.empty() || model.covariance.taper_km > 3000) continue;
                require(values[k][m] == 0, "a correction far from every station");
                require(errors[k][m] == model.surface_error[m], "an error far from every station not the surface's");
            }
    }
    return 0;
}
