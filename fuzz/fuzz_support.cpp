// fuzz_support.cpp: scratch files, checks and input splitting shared by the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

namespace {

// Prefers /dev/shm when it is a directory and otherwise the system temporary folder; the process
// id in the name keeps parallel fuzz processes apart, and create_directories throws if the folder
// cannot be made.
std::filesystem::path make_scratch_dir()
{
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm, ec) ? shm : std::filesystem::temp_directory_path();
    auto dir = base / ("ruzerur_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void remove_scratch_dir()
{
    // The error_code overload ignores failures, so removal at exit never throws.
    std::error_code ec;
    std::filesystem::remove_all(scratch_dir(), ec);
}

} // namespace

const std::filesystem::path& scratch_dir()
{
    // Never destroyed, so the exit handler that removes the folder can still read it.
    static const auto* const dir = new std::filesystem::path(make_scratch_dir());
    // A function-local static is set only once, so the exit handler is registered on the first
    // call alone.
    [[maybe_unused]] static const bool removed_at_exit = std::atexit(remove_scratch_dir) == 0;
    return *dir;
}

std::filesystem::path write_scratch(std::string_view name, std::string_view bytes)
{
    auto path = scratch_dir() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the check makes a failed flush count as a failed write too.
    out.close();
    require(static_cast<bool>(out), "cannot write a scratch file");
    return path;
}

std::string read_whole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void require(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    // Aborting rather than returning is what makes libFuzzer keep the input as a crash.
    std::abort();
}

void require_no_open_files()
{
    // The lowest free descriptor stays the same from one input to the next unless something kept
    // one open. libFuzzer itself may open some (pipes to the symbolizer): only descriptors on
    // this process's scratch files count as leaks.
    static int lowest_free = -1;
    // open returns the lowest free descriptor, so this probe finds it and closes it again at once.
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    require(fd >= 0, "cannot open /dev/null");
    ::close(fd);
    if (fd == lowest_free) return;
    const std::string scratch = scratch_dir().string();
    // For example, if the first call saw 3 and a leak now holds 3, the probe gets 4, and
    // descriptor 3 is checked here. A descriptor fails only when /proc shows it pointing into the
    // scratch folder.
    for (int held = lowest_free < 0 ? 0 : lowest_free; held < fd; ++held) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(held), ec).string();
        require(target.rfind(scratch, 0) != 0, "a file descriptor was left open");
    }
    lowest_free = fd;
}

std::pair<std::string_view, std::string_view> split_first_line(std::string_view input)
{
    const auto end = input.find('\n');
    if (end == std::string_view::npos) return {input, {}};
    std::string_view line = input.substr(0, end);
    // Only one trailing CR is dropped, so CR LF ends read like LF. Without any LF, the whole input
    // is the line and the rest is empty.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return {line, input.substr(end + 1)};
}

std::size_t count_crlf_lines(std::string_view text)
{
    std::size_t lines = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            require(i + 1 < text.size() && text[i + 1] == '\n', "a CR without its LF");
            ++lines;
            // Skips the LF just checked, so each pair counts once.
            ++i;
        } else {
            require(text[i] != '\n', "an LF without its CR");
        }
    }
    return lines;
}

engine::coef_table sample_coefficients()
{
    engine::coef_table table;
    for (int kind = 1; kind <= engine::kind_count; ++kind)
        for (int month = 1; month <= engine::month_count; ++month) {
            const double c[] = {25.0 + kind, 0.1, -0.2, 0.006, 1e-3, -2e-3, 1e-7, 3e-4, -1e-5, 2e-5, 99};
            // Each term is scaled by month and the first by kind too: kind 2 in month 3 gives 27 ×
            // 3 = 81.
            for (int k = 1; k <= engine::coefficient_count; ++k) table.at(kind, k, month) = c[k - 1] * month;
        }
    return table;
}

} // namespace fuzz
