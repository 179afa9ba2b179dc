// place_entry.cpp: a place the window shows.
#include "windows/place/place_entry.h"

#include "windows/common/coordinate_text.h"

namespace {

QString degrees(double value)
{
    return coordinateTextWithComma(value) + QStringLiteral("°");
}

} // namespace

QString PlaceEntry::label() const
{
    // An unnamed place is known by its coordinates, longitude first.
    return name.isEmpty() ? degrees(lon) + QStringLiteral(", ") + degrees(lat) : name;
}

QString PlaceEntry::title() const
{
    return (name.isEmpty() ? QString() : name + QStringLiteral(": ")) + degrees(lon) + QStringLiteral(", ") +
           degrees(lat) + QStringLiteral(", ") + coordinateTextWithComma(alt) + QStringLiteral(" m");
}

void PlaceEntry::choose(bool refinedWanted)
{
    // Refined is shown only when asked for and made; otherwise the surface's estimate, and
    // showsRefined() is false.
    m_showsRefined = refinedWanted && refined.has_value();
    climate = m_showsRefined ? *refined : surface;
    // The refined estimate always has its standard errors; the surface's may be unknown, leaving
    // errors empty.
    errors = m_showsRefined ? std::optional(refinedError) : surfaceError;
}

void PlaceEntry::warm(engine::warming_scenario scenario)
{
    // Shifts climate as choose left it, so choose comes first; today's scenario leaves climate,
    // today and warming untouched.
    if (scenario.today()) return;
    today = climate;
    warming = scenario;
    engine::warm(climate.value, scenario);
}

bool PlaceEntry::samePlace(const PlaceEntry& other) const
{
    // Exact comparison of the doubles: both entries must carry the same values, not merely close
    // ones.
    return name == other.name && lon == other.lon && lat == other.lat && alt == other.alt;
}

// Keeps a reference to entry, which must outlive this object.
CsvIdentity::CsvIdentity(const PlaceEntry& entry)
    : m_name(entry.name.toStdString()), m_uf(entry.uf.toStdString()), m_entry(entry)
{
}

engine::csv_place_identity CsvIdentity::identity() const
{
    return {m_name, m_uf, m_entry.lon, m_entry.lat, m_entry.alt, m_entry.altitudeSuggested};
}
