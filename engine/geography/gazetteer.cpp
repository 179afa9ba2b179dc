// gazetteer.cpp: the municipal seats of the nine states, found by name whatever the case and accents.
#include "engine/geography/gazetteer.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>

#include "engine/files/line_file.h"
#include "engine/text/text.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 9> northeast_ufs{"ma", "pi", "ce", "rn", "pb", "pe", "al", "se", "ba"};

// The code point of the size-byte character of valid UTF-8 at text[pos]; characters of four
// bytes, which hold no letter a name needs, give the replacement character.
char32_t code_point(std::string_view text, std::size_t pos, std::size_t size)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
    switch (size) {
    case 1:
        return byte(0);
    case 2:
        return static_cast<char32_t>(((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F));
    case 3:
        return static_cast<char32_t>(((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F));
    default:
        return 0xFFFD;
    }
}

// The base letter of a Latin letter with or without accent, in lower case; 0 for anything else.
char base_letter(char32_t c)
{
    if (c >= 'a' && c <= 'z') return static_cast<char>(c);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    if (c >= '0' && c <= '9') return static_cast<char>(c);
    // Latin-1 letters U+00C0..U+00FF, capitals and small ones share their base.
    static constexpr std::string_view latin1 = "aaaaaaaceeeeiiiidnooooo*ouuuuyts"  // U+00C0..U+00DF
                                               "aaaaaaaceeeeiiiidnooooo/ouuuuyty"; // U+00E0..U+00FF
    if (c >= 0xC0 && c <= 0xFF) {
        const char base = latin1[c - 0xC0];
        return base == '*' || base == '/' ? 0 : base;
    }
    // Latin Extended-A (U+0100..U+017F) pairs capital and small: the base of each pair.
    static constexpr std::string_view extended_a =
        "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkklllllllllln"
        "nnnnnnnnoooooooorrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
    if (c >= 0x100 && c < 0x100 + extended_a.size()) return extended_a[c - 0x100];
    return 0;
}

bool is_apostrophe(char32_t c)
{
    return c == '\'' || c == '`' || c == 0xB4 || c == 0x2018 || c == 0x2019;
}

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string fold_name(std::string_view text)
{
    const std::string utf8 = to_utf8(text);
    const std::string_view in(utf8);
    std::string out;
    out.reserve(in.size());
    bool space = false;
    for (std::size_t pos = 0; pos < in.size();) {
        const std::size_t size = utf8_char_size(in, pos);
        const char32_t c = code_point(in, pos, size);
        pos += size;
        if (is_apostrophe(c)) continue;
        const char base = base_letter(c);
        if (base == 0) {
            space = true;
            continue;
        }
        if (space && !out.empty()) out += ' ';
        space = false;
        out += base;
    }
    return out;
}

gazetteer::gazetteer(std::vector<municipality> places) : m_places(std::move(places))
{
    m_folded.reserve(m_places.size());
    for (const municipality& m : m_places) m_folded.push_back(' ' + fold_name(m.name));
}

std::vector<std::size_t> gazetteer::find(std::string_view query, std::size_t max_results) const
{
    const std::string folded = fold_name(query);
    if (folded.empty()) return {};

    // A last word that is a state's abbreviation may name the state instead of a word of the name.
    std::string rest, uf;
    const std::size_t last_space = folded.rfind(' ');
    if (last_space != std::string::npos) {
        const std::string_view last = std::string_view(folded).substr(last_space + 1);
        if (std::find(northeast_ufs.begin(), northeast_ufs.end(), last) != northeast_ufs.end()) {
            rest = folded.substr(0, last_space);
            uf = std::string(last);
        }
    }

    using ranked = std::tuple<int, std::string_view, std::string_view, std::size_t>; // rank, name, uf, index
    std::vector<ranked> found;
    const auto rank_of = [](std::string_view name, std::string_view q) {
        if (name.substr(1) == q) return 0;
        if (starts_with(name.substr(1), q)) return 1;
        return name.find(' ' + std::string(q)) != std::string_view::npos ? 2 : -1;
    };
    for (std::size_t i = 0; i < m_places.size(); ++i) {
        const std::string_view name = m_folded[i];
        int rank = rank_of(name, folded);
        if (rank < 0 && !uf.empty() && fold_name(m_places[i].uf) == uf) rank = rank_of(name, rest);
        if (rank >= 0) found.emplace_back(rank, std::string_view(name).substr(1), m_places[i].uf, i);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::size_t> indices;
    for (const auto& f : found) {
        if (max_results > 0 && indices.size() == max_results) break;
        indices.push_back(std::get<3>(f));
    }
    return indices;
}

gazetteer read_gazetteer(const std::filesystem::path& path)
{
    line_file in(path);
    std::string_view head = in.line();
    const int count = in.integer(head, 0, 100000);
    std::vector<municipality> places(static_cast<std::size_t>(count));
    for (municipality& m : places) {
        std::string_view line = in.line();
        m.ibge_code = in.integer(line, 0, std::numeric_limits<int>::max());
        m.uf = std::string(in.field(line));
        m.seat.lon = in.number(line);
        m.seat.lat = in.number(line);
        std::string_view alt = line;
        if (in.field(alt) == "-") {
            line = alt;
        } else {
            m.alt = in.number(line);
        }
        m.name = line_file::rest(line);
        if (m.name.empty()) in.fail("sem nome");
    }
    return gazetteer(std::move(places));
}

} // namespace engine
