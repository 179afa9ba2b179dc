// gdal_support.h: what the program's use of GDAL shares: its start, its messages, and the one
// error type of the rasters.
#pragma once

#include <stdexcept>
#include <string>

namespace raster {

/// A raster that cannot be read, or a grid that cannot be written. The message is the user's, in
/// Portuguese, naming the file.
struct raster_error : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

/// Registers GDAL's drivers, once per process, and caps the memory of its block cache, so that a
/// large raster read or written a window at a time takes bounded memory.
void start_gdal();

/// Catches the messages GDAL gives on this thread while alive, instead of letting them go to the
/// standard error: a failure is kept to be told in the program's own words.
class gdal_messages
{
public:
    gdal_messages();
    ~gdal_messages();
    gdal_messages(const gdal_messages&) = delete;
    gdal_messages& operator=(const gdal_messages&) = delete;

    /// True when GDAL reported a failure since this object was made.
    bool failed() const { return !m_failure.empty(); }

    /// GDAL's words of the first failure, marked as GDAL's (they are in English) for a message in
    /// the program's words: mensagem do GDAL: "..."; empty when there was none.
    std::string failure() const;

    /// The same in parentheses after a message: " (mensagem do GDAL: "...")"; empty when none.
    std::string told() const;

    /// GDAL's number of the first failure (CPLE_OpenFailed for a file no driver takes), 0 when
    /// there was none.
    int failure_number() const { return m_number; }

    /// Records a failure (the handler's part).
    void record(int number, const char* message);

private:
    std::string m_failure;
    int m_number = 0;
};

} // namespace raster
