// exports.cpp: the web module's functions as the page calls them.
#include "web/exports.h"

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "web/json_writer.h"
#include "web/place_service.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// EMSCRIPTEN_KEEPALIVE keeps each exported function from being dropped as unreferenced, so the
// page can still reach it by name. Outside Emscripten the macro is empty and the functions are
// plain C.
#define RUZERUR_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define RUZERUR_EXPORT
#endif

namespace {

// Set by ruzerur_open. Every other call goes through guarded, which answers with a failure while
// this is still null.
std::unique_ptr<web::place_service> g_service;
// The last answer. The pointer each call returns points into this string, so it holds only until
// the next call replaces it. ruzerur_answer_size reports its length.
std::string g_answer;
bool g_failed = false;

// Stores the text and the failure flag together, so that ruzerur_answer_size and
// ruzerur_answer_failed describe the same answer whose pointer is returned.
const char* answer(std::string text, bool failed = false)
{
    g_answer = std::move(text);
    g_failed = failed;
    return g_answer.c_str();
}

// The reason a call failed, as JSON: {"ok": false, "why": ...}.
const char* failure(std::string_view why)
{
    // For why "sem dados" this writes {"ok":false,"why":"sem dados"}, escaped by json_writer.
    web::json_writer json;
    json.begin_object().member("ok", false).member("why", why).end_object();
    return answer(json.text(), true);
}

// A call before ruzerur_open, or one that throws, answers with the reason instead of ending the
// module.
template <class Call> const char* guarded(Call call)
{
    try {
        // Thrown inside the try so that a missing service gets the same failure JSON as any other
        // exception.
        if (!g_service) throw std::runtime_error("ruzerur_open ainda não foi chamada");
        return call();
    } catch (const std::exception& e) {
        return failure(e.what());
    }
}

web::place_request request(const char* lon, const char* lat, const char* alt, int seat, const char* name,
                           bool alt_suggested = false)
{
    // Null pointers from the page become empty strings, so no std::string is ever built from a
    // null pointer.
    return {lon ? lon : "", lat ? lat : "", alt ? alt : "", seat, name ? name : "", alt_suggested};
}

} // namespace

extern "C" {

RUZERUR_EXPORT const char* ruzerur_open(const char* data_dir, const char* report_dir)
{
    // The service is built before guarded runs, so guarded's check finds it set. A second
    // ruzerur_open replaces the first service.
    g_service = std::make_unique<web::place_service>(data_dir, report_dir);
    return guarded([] { return answer(g_service->opening_json()); });
}

RUZERUR_EXPORT const char* ruzerur_find(const char* query, int max_results)
{
    // A null query is searched as the empty string.
    return guarded([&] { return answer(g_service->find_json(query ? query : "", max_results)); });
}

RUZERUR_EXPORT const char* ruzerur_suggest_altitude(double lon, double lat)
{
    return guarded([&] { return answer(g_service->suggestion_json(lon, lat)); });
}

RUZERUR_EXPORT const char* ruzerur_estimate(const char* lon, const char* lat, const char* alt, int seat,
                                            const char* name)
{
    return guarded([&] { return answer(g_service->estimate_json(request(lon, lat, alt, seat, name))); });
}

RUZERUR_EXPORT const char* ruzerur_series(const char* lon, const char* lat, const char* alt, int seat, const char* name)
{
    return guarded([&] { return answer(g_service->series_json(request(lon, lat, alt, seat, name))); });
}

RUZERUR_EXPORT const char* ruzerur_download(const char* what, const char* lon, const char* lat, const char* alt,
                                            int seat, const char* name, int alt_suggested)
{
    return guarded([&] {
        using download = web::place_service::download;
        // A null what becomes "", which matches no name and so takes the throw below, answering
        // "arquivo desconhecido: ".
        const std::string kind = what ? what : "";
        download d = download::report;
        if (kind == "csv")
            d = download::climate_csv;
        else if (kind == "csv-virgula")
            d = download::climate_csv_comma;
        else if (kind == "serie-csv")
            d = download::series_csv;
        else if (kind == "serie-csv-virgula")
            d = download::series_csv_comma;
        else if (kind != "relatorio")
            throw std::runtime_error("arquivo desconhecido: " + kind);
        std::string why;
        // Any nonzero alt_suggested counts as true.
        auto bytes = g_service->download_bytes(request(lon, lat, alt, seat, name, alt_suggested != 0), d, why);
        // On an empty result, why holds the reason given by download_bytes, and the answer is
        // marked failed.
        return bytes ? answer(std::move(*bytes)) : failure(why);
    });
}

RUZERUR_EXPORT int ruzerur_answer_size()
{
    // The length is needed because a report's bytes may contain NUL characters and cannot be
    // measured as a C string.
    return static_cast<int>(g_answer.size());
}

RUZERUR_EXPORT int ruzerur_answer_failed()
{
    return g_failed ? 1 : 0;
}
}
