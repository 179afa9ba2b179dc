// place_input_fuzzer.cpp: the command line's reader of places over any input: the program's point
// file, CSV and TSV tables with any separator, with or without a header (its names in any case
// and accents), quotes (fields over several lines among them), empty rows, encodings (UTF-8,
// Windows-1252, UTF-16 with its mark) and decimal commas.
//
// Input: the whole of it is the file read (ruzerur-cli pontos FILE). Every place read without a
// problem must be one the program's runs take: coordinates finite and on the Earth, an altitude
// in range when given, a name that is UTF-8 without a control character and of at most 1,000
// characters. Every place, with a problem or not, holds as many UTF-8 columns as the input names,
// and its problem is one printable line; lines never go back and never pass the input's (counted
// in the input's own bytes: UTF-16 lines end where the bytes say). Only the command line's own
// error may end the read, with a message of one line that names the input, holding no control
// character of the input; no file stays open.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/cli_errors.h"
#include "cli/place_input.h"
#include "engine/text/text.h"
#include "engine/text/value_checks.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzz::require;

// Lines of the input as the reader counts them: CR LF, LF and CR each end one.
long long line_count(std::string_view input)
{
    long long lines = 1;
    for (std::size_t i = 0; i < input.size(); ++i)
        if (input[i] == '\n' || (input[i] == '\r' && (i + 1 == input.size() || input[i + 1] != '\n'))) ++lines;
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto path = fuzz::write_scratch("lugares.csv", input);
    const long long lines = line_count(input);
    try {
        cli::place_input places(path.string());
        cli::input_place p;
        long long last_line = 0;
        const bool utf16 = input.size() >= 2 && ((input[0] == '\xFF' && input[1] == '\xFE') ||
                                                 (input[0] == '\xFE' && input[1] == '\xFF'));
        while (places.next(p)) {
            require(p.columns.size() == places.column_names().size(), "a row of another width than the input's");
            for (const std::string_view column : p.columns) require(engine::is_valid_utf8(column), "a column not UTF-8");
            require(engine::printable(p.problem) == p.problem, "a problem that is not one printable line");
            if (p.problem.empty()) {
                require(std::isfinite(p.lon) && std::isfinite(p.lat) && std::isfinite(p.alt), "a coordinate not finite");
                require(engine::is_plausible_place(p.lon, p.lat, p.alt_given ? p.alt : 0), "a place on no map of the Earth");
                require(engine::is_valid_utf8(p.name), "a name that is not UTF-8");
                require(engine::name_problem(p.name).empty(), "a name no run takes");
            }
            require(p.line >= last_line && p.line >= 1 && (utf16 || p.line <= lines), "a place on a line out of order");
            last_line = p.line;
        }
    } catch (const cli::input_error& e) {
        const std::string message = e.what();
        require(message.rfind(path.string() + ":", 0) == 0, "a message that does not name the input");
        require(engine::printable(message) == message, "a message holding a control character or a stray byte");
    }
    fuzz::require_no_open_files();
    return 0;
}
