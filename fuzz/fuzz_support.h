// fuzz_support.h: scratch files, checks and input splitting shared by the fuzz targets.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/tables.h"

namespace fuzz {

/// A folder of this process's own for the files a target writes, on tmpfs when the machine has
/// one; removed when the process exits normally.
const std::filesystem::path& scratch_dir();

/// Writes bytes to scratch_dir() / name, replacing it, and returns its path.
std::filesystem::path write_scratch(std::string_view name, std::string_view bytes);

/// The whole file as bytes.
std::string read_whole(const std::filesystem::path& path);

/// Ends the process with what when ok is false; libFuzzer keeps the input as a crash.
void require(bool ok, const char* what);

/// Ends the process when a file descriptor stayed open since the first call: the lowest free
/// descriptor must be the same after every input.
void require_no_open_files();

/// The input's first line, without its line end, and everything after it.
std::pair<std::string_view, std::string_view> split_first_line(std::string_view input);

/// Number of CR LF pairs in text; fails when a CR or LF stands alone.
std::size_t count_crlf_lines(std::string_view text);

/// Coefficients for every kind and month, each term non-zero and varying with kind and month, so
/// every product of the model is exercised.
engine::coef_table sample_coefficients();

} // namespace fuzz
