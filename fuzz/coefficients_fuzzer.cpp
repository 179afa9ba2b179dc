// coefficients_fuzzer.cpp: loading an area's three coefficient files from any bytes.
//
// Input: the ".med", ".max" and ".min" files one after the other, separated by lines that read
// "#FILE#"; files left out repeat the last one given, so a single good file loads all three
// kinds. A failed load must leave the table as it was; a good one fills every entry with a
// finite number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app_state.h"
#include "engine/model/coefficients.h"
#include "engine/text/errors.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzz::require;

constexpr std::string_view separator = "\n#FILE#\n";

std::vector<std::string_view> split_files(std::string_view input)
{
    std::vector<std::string_view> files;
    while (files.size() < 2) {
        const auto at = input.find(separator);
        if (at == std::string_view::npos) break;
        files.push_back(input.substr(0, at + 1)); // the file keeps its last line end
        input.remove_prefix(at + separator.size());
    }
    files.push_back(input);
    while (files.size() < 3) files.push_back(files.back());
    return files;
}

// A table no file can produce by accident: every entry distinct.
engine::coef_table marked_table()
{
    engine::coef_table table;
    for (int kind = 1; kind <= engine::kind_count; ++kind)
        for (int k = 1; k <= engine::coefficient_count; ++k)
            for (int month = 1; month <= engine::month_count; ++month)
                table.at(kind, k, month) = -1e6 - kind * 10000 - k * 100 - month - 0.125;
    return table;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto files = split_files(input);
    for (int kind = 1; kind <= engine::kind_count; ++kind) {
        const auto suffix = engine::temperature_kinds[static_cast<std::size_t>(kind)].file_suffix;
        fuzz::write_scratch("fz" + std::string(suffix), files[static_cast<std::size_t>(kind - 1)]);
    }

    static const engine::coef_table before = marked_table();
    // One state for all inputs: building its tables anew each time would cost more than the load.
    static engine::app_state state;
    state.app_dir = fuzz::scratch_dir();
    state.coefficients = before;
    try {
        engine::read_coefficients(state, "fz");
    } catch (const engine::data_error&) {
        require(state.coefficients.c == before.c, "a failed load changed the table");
        fuzz::require_no_open_files();
        return 0;
    }
    fuzz::require_no_open_files();

    const engine::coef_table& table = state.coefficients;
    for (int kind = 0; kind <= engine::kind_count; ++kind)
        for (int k = 0; k <= engine::coefficient_count; ++k)
            for (int month = 0; month <= engine::month_count; ++month) {
                const double value = table.at(kind, k, month);
                if (kind == 0 || k == 0 || month == 0)
                    require(value == 0, "an unused entry was filled");
                else
                    require(std::isfinite(value), "a coefficient that is not finite");
            }
    // The model over every kind and month at a place of the region and far outside it.
    for (int kind = 1; kind <= engine::kind_count; ++kind)
        for (int month = 1; month <= engine::month_count; ++month) {
            (void)engine::evaluate_model(table, kind, month, -40.5, -7.25, 350);
            (void)engine::evaluate_series_model(table, kind, month, -1e6, 1e6, 1e9, -0.5);
        }
    return 0;
}
