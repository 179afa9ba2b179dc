// place_input_fuzzer.cpp: the command line's reader of places over any input: the program's point
// file, CSV and TSV tables with any separator, with or without a header (its names in any case
// and accents), quotes (fields over several lines among them), empty rows, encodings (UTF-8,
// Windows-1252, UTF-16 with its mark) and decimal commas.
//
// Input: the whole of it is the file read (ruzerur-cli pontos FILE), from memory: read once in the
// blocks a file is read in, once in blocks of a few bytes (their size told by the input's length),
// so that any input is larger than every buffer of the reader but the longest line's, and both
// reads must give the same places and the same error. Every place read without a problem must be
// one the program's runs take: coordinates finite and on the Earth, an altitude in range when
// given, a name that is UTF-8 without a control character and of at most 1,000 characters. Every place, with a problem or not, holds as many UTF-8 columns as the input
// names, and its problem is one printable line; lines never go back and never pass the input's
// (counted in the input's own bytes: UTF-16 lines end where the bytes say). Only the command
// line's own error may end the read, with a message of one line that names the input, holding no
// control character of the input.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "cli/cli_errors.h"
#include "cli/line_source.h"
#include "cli/place_input.h"
#include "engine/text/text.h"
#include "engine/text/value_checks.h"
#include "fuzz/fuzz_support.h"

namespace {

using fuzz::require;

constexpr const char* input_name = "lugares.csv";

// Lines of the input as the reader counts them: CR LF, LF and CR each end one.
long long line_count(std::string_view input)
{
    long long lines = 1;
    for (std::size_t i = 0; i < input.size(); ++i)
        if (input[i] == '\n' || (input[i] == '\r' && (i + 1 == input.size() || input[i + 1] != '\n'))) ++lines;
    return lines;
}

void append_number(std::string& out, double value)
{
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.append(bytes, sizeof bytes);
}

// Everything the reader gave, places and error, as one text to compare; the checks of each place
// on the way.
std::string read_all(std::string_view input, std::size_t block)
{
    const long long lines = line_count(input);
    const bool utf16 =
        input.size() >= 2 && ((input[0] == '\xFF' && input[1] == '\xFE') || (input[0] == '\xFE' && input[1] == '\xFF'));
    std::string seen;
    try {
        cli::place_input places(std::make_unique<cli::line_source>(input, input_name, block));
        cli::input_place p;
        long long last_line = 0;
        for (const std::string& name : places.column_names()) seen += name + '\x1F';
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
            seen += '\x1E' + std::to_string(p.line) + '\x1F' + std::string(p.problem) + '\x1F' + std::string(p.name);
            for (const std::string_view column : p.columns) (seen += '\x1F') += column;
            for (const double value : {p.lon, p.lat, p.alt}) append_number(seen, value);
            seen += p.alt_given ? 'a' : '-';
            seen += p.located ? 'l' : '-';
        }
    } catch (const cli::input_error& e) {
        const std::string message = e.what();
        require(message.rfind(std::string(input_name) + ":", 0) == 0, "a message that does not name the input");
        require(engine::printable(message) == message, "a message holding a control character or a stray byte");
        seen += '\x1D' + message;
    }
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string whole = read_all(input, cli::line_source::block_size);
    require(read_all(input, 4 + size % 61) == whole, "a read in small blocks that gives other places or errors");
    return 0;
}
