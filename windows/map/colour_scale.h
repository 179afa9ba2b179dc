// colour_scale.h: the map's colour scales, 256 colours from the lowest value to the highest, read
// from the tables shipped beside the program (viridis, cividis: perceptually uniform and readable
// with the common colour-vision deficiencies).
#pragma once

#include <array>
#include <filesystem>
#include <optional>

#include <QColor>
#include <QString>

class ColourScale
{
public:
    static constexpr int size = 256;

    /// The table of file (the count 256, then a line "red green blue" from 0 to 1 per colour).
    /// @throws engine::data_error when it is missing, unreadable or malformed.
    ColourScale(QString name, const std::filesystem::path& file);

    const QString& name() const { return m_name; }

    /// The colour of entry 0..255.
    QRgb entry(int index) const { return m_colours[std::size_t(index)]; }

    /// The entry of value on a scale from low to high: round((value − low) / (high − low) · 255),
    /// kept within 0..255.
    static int index(double value, double low, double high);

    /// The colour of value on a scale from low to high.
    QRgb colour(double value, double low, double high) const { return entry(index(value, low, high)); }

private:
    QString m_name;
    std::array<QRgb, size> m_colours{};
};

/// The scales shipped with the program, by the names the window shows, in the program's data folder.
struct ColourScaleFile
{
    const char* name;
    const char* file;
};
inline constexpr std::array<ColourScaleFile, 2> shippedColourScales{{{"viridis", "viridis.txt"}, {"cividis", "cividis.txt"}}};
