// state_outline_file.cpp: the state outlines the program reads, made from the GeoJSON outlines.
#include "tools/state_outline_file.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/json_value.h"
#include "tools/number_text.h"
#include "tools/tool_error.h"

namespace data_tools {

namespace {

// A vertex of a GeoJSON ring in decimal degrees, longitude first as GeoJSON orders its positions.
struct ring_point
{
    double lon, lat;
};

// Positions with fewer than two numbers are skipped, and any third value such as an altitude is
// dropped.
std::vector<ring_point> ring_of(const json_value& positions)
{
    std::vector<ring_point> ring;
    for (const json_value& position : positions.elements())
        if (position.elements().size() >= 2)
            ring.push_back({position.elements()[0].number(), position.elements()[1].number()});
    return ring;
}

// Signed area and centroid of a closed ring (shoelace formula).
struct ring_centroid
{
    double area = 0;
    ring_point centroid{};
};

ring_centroid centroid_of(const std::vector<ring_point>& ring)
{
    double twice_area = 0, cx = 0, cy = 0;
    // GeoJSON rings repeat their first point as their last, so the edges are the consecutive pairs
    // and no edge is added from the last point back to the first.
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
        const ring_point a = ring[i], b = ring[i + 1];
        // The sum of these cross products is twice the signed area, positive for a
        // counter-clockwise ring.
        const double cross = a.lon * b.lat - b.lon * a.lat;
        twice_area += cross;
        // Worked example: the unit square (0,0),(1,0),(1,1),(0,1),(0,0) gives twice_area 2 and
        // sums cx = cy = 3, so the centroid is 3/(3·2) = 0.5 on each axis.
        cx += (a.lon + b.lon) * cross;
        cy += (a.lat + b.lat) * cross;
    }
    // A ring of zero area, or one too short to have an edge, gets area 0 and its first point as
    // its centroid, or the origin when it is empty.
    if (twice_area == 0) return {0, ring.empty() ? ring_point{} : ring.front()};
    return {twice_area / 2, {cx / (3 * twice_area), cy / (3 * twice_area)}};
}

// The polygons of a geometry, each a list of rings (outer ring first).
json_array polygons_of(const json_value& geometry)
{
    // A Polygon's coordinates are a single polygon, so they are wrapped in a one-element list. A
    // MultiPolygon's coordinates are already a list of polygons. Any other type gives no polygons,
    // and the feature is then skipped for having no rings.
    const std::string type = geometry["type"].text();
    if (type == "Polygon") return {geometry["coordinates"]};
    if (type == "MultiPolygon") return geometry["coordinates"].elements();
    return {};
}

std::string read_whole(const std::filesystem::path& path)
{
    // Binary mode hands the bytes to the parser exactly as stored, line endings included.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw tool_error(path.string() + ": cannot open");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

std::string state_outline_file_text(const std::filesystem::path& geojson)
{
    const json_value collection = parse_json(read_whole(geojson), geojson.string());
    if (collection["type"].text() != "FeatureCollection")
        throw tool_error(geojson.string() + ": not a GeoJSON feature collection");

    std::string states;
    int count = 0;
    for (const json_value& feature : collection["features"].elements()) {
        const json_value& properties = feature["properties"];
        const std::string abbreviation = properties["sigla"].text();
        // Features without an abbreviation are skipped and not counted.
        if (abbreviation.empty()) continue;

        std::vector<std::vector<ring_point>> rings;
        // Starting below zero lets even a zero-area outer ring set the label, so the first polygon
        // always gives one.
        double largest = -1;
        ring_point label{};
        // Every ring of three or more points is written, holes included; only outer rings take
        // part in choosing the label.
        for (const json_value& polygon : polygons_of(feature["geometry"])) {
            for (const json_value& ring : polygon.elements()) {
                std::vector<ring_point> points = ring_of(ring);
                if (points.size() >= 3) rings.push_back(std::move(points));
            }
            if (polygon.elements().empty()) continue;
            const ring_centroid outer = centroid_of(ring_of(polygon.elements().front()));
            // Absolute areas are compared because the sign only reflects the ring's orientation.
            // On a tie the earlier polygon keeps the label.
            if (std::abs(outer.area) > largest) {
                largest = std::abs(outer.area);
                label = outer.centroid;
            }
        }
        if (rings.empty()) continue;

        ++count;
        // Each state's line holds its abbreviation, IBGE code, area, label longitude and latitude
        // to four decimals, its ring count and its name last. The ring count tells the reader how
        // many ring blocks follow.
        states += abbreviation + " " + shortest_text(properties["codigo_ibge"].number()) + " " +
                  shortest_text(properties["area"].number()) + " " + fixed_text(label.lon, 4) + " " +
                  fixed_text(label.lat, 4) + " " + std::to_string(rings.size()) + " " + properties["nome"].text() +
                  "\r\n";
        for (const auto& ring : rings) {
            states += std::to_string(ring.size()) + "\r\n";
            for (const ring_point& p : ring)
                states +=
                    std::to_string(std::lround(p.lon * 1e4)) + " " + std::to_string(std::lround(p.lat * 1e4)) + "\r\n";
        }
    }
    if (count == 0) throw tool_error(geojson.string() + ": no state outlines");
    // The state count has to open the text, so the states are built first and the count is put in
    // front of them.
    return std::to_string(count) + "\r\n" + states;
}

} // namespace data_tools
