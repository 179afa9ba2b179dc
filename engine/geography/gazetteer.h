// gazetteer.h: the municipal seats of the nine states, found by name whatever the case and accents.
//
// The gazetteer file "ne_municipalities.txt" (in app_dir) holds the number of seats, then one line
// per seat: "IBGE-code state longitude latitude altitude name", the altitude in whole metres or "-"
// where it is not known, the name (UTF-8, with accents) running to the end of the line.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/geography/state_map.h"

namespace engine {

/// Name of the gazetteer file in app_dir.
inline constexpr std::string_view gazetteer_file_name = "ne_municipalities.txt";

/// One municipality, placed at its seat.
struct municipality
{
    int ibge_code = 0;         ///< seven digits, e.g. 2504009
    std::string name;          ///< "Campina Grande"
    std::string uf;            ///< state abbreviation, "PB"
    geo_point seat;            ///< decimal degrees, negative west and south
    std::optional<double> alt; ///< seat altitude in metres, when known
};

/// Text folded for matching: letters in lower case without accents (á, ã, â, à, ç, é, ê, í, ó, ô,
/// õ, ú, ü, ñ ... and their capitals), apostrophes dropped, every other character that is not a
/// letter or digit taken as a space, runs of spaces made one, none at either end. Bytes that are
/// not valid UTF-8 are taken as Latin-1. "São Gonçalo do Amarante" gives "sao goncalo do amarante",
/// "Olho-d'Água" gives "olho dagua".
std::string fold_name(std::string_view text);

class gazetteer
{
public:
    gazetteer() = default;
    explicit gazetteer(std::vector<municipality> places);

    const std::vector<municipality>& places() const { return m_places; }

    /// Indices into places() of the seats whose folded name starts with the folded query at the
    /// start of one of its words: first an exact name, then names that begin with the query, then
    /// names with a later word that does, each group ordered by folded name and then state. A query
    /// ending in a state's abbreviation ("natal rn", "Natal – RN", "natal/rn") also finds the
    /// names that match the rest in that state. An empty query finds nothing; at most max_results
    /// indices (0: no limit).
    std::vector<std::size_t> find(std::string_view query, std::size_t max_results = 0) const;

private:
    std::vector<municipality> m_places;
    std::vector<std::string> m_folded; ///< folded name of each place, with a space before it
};

/// The gazetteer file at path. @throws data_error when it is missing, unreadable or malformed.
gazetteer read_gazetteer(const std::filesystem::path& path);

} // namespace engine
