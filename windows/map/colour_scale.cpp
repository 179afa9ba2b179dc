// colour_scale.cpp: the map's colour scales.
#include "windows/map/colour_scale.h"

#include <algorithm>
#include <cmath>

#include "engine/files/line_file.h"

// Reads a count line and then one line of three numbers per colour; each channel from 0 to 1 is
// rounded to 0..255 (0.5 gives lround(127.5) = 128).
ColourScale::ColourScale(QString name, const std::filesystem::path& file) : m_name(std::move(name))
{
    engine::line_file in(file);
    std::string_view head = in.line();
    // The count must be exactly 256, the number of entries in m_colours.
    if (in.integer(head, size, size) != size) in.fail("should count 256 colours");
    for (QRgb& colour : m_colours) {
        std::string_view line = in.line();
        int channel[3];
        for (int& c : channel) {
            const double v = in.number(line);
            if (v < 0 || v > 1) in.fail("has a colour outside 0..1");
            c = int(std::lround(v * 255));
        }
        colour = qRgb(channel[0], channel[1], channel[2]);
    }
}

int ColourScale::index(double value, double low, double high)
{
    // Written as !(high > low) so that an empty or reversed range, and a NaN bound, all give entry
    // 0.
    if (!(high > low)) return 0;
    // For example, value 25 on 0..100 gives round(0.25 · 255) = round(63.75) = 64.
    const double at = std::round((value - low) / (high - low) * (size - 1));
    // A NaN value gives entry 0; values beyond the range are clamped to entries 0 or 255.
    if (std::isnan(at)) return 0;
    return int(std::clamp(at, 0.0, double(size - 1)));
}
