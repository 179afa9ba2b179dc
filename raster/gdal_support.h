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

    /// GDAL's words of the first failure, empty when there was none.
    const std::string& failure() const { return m_failure; }

    /// Records a failure (the handler's part).
    void record(const char* message);

private:
    std::string m_failure;
};

} // namespace raster
