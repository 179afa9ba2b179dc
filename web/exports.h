// exports.h: the web module's functions as the page calls them (plain C, through the module's
// ccall): one place service for the whole page, each answer kept until the next call.
#pragma once

extern "C" {

/// Reads the data files of data_dir, reports going to report_dir; answers the opening JSON
/// (place_service::opening_json). Called once, before any other.
const char* ruzerur_open(const char* data_dir, const char* report_dir);

/// Seats matching query, at most max_results (JSON).
const char* ruzerur_find(const char* query, int max_results);

/// The altitude suggested at a place (JSON).
const char* ruzerur_suggest_altitude(double lon, double lat);

/// The estimate of a place given as its boxes' texts, its seat (-1: none) and name (JSON).
const char* ruzerur_estimate(const char* lon, const char* lat, const char* alt, int seat, const char* name);

/// The series of the same place (JSON).
const char* ruzerur_series(const char* lon, const char* lat, const char* alt, int seat, const char* name);

/// A download of the same place: what is "relatorio", "csv", "csv-virgula", "serie-csv" or
/// "serie-csv-virgula". The answer is the file's bytes, or, when ruzerur_answer_failed() says so,
/// the reason as JSON ({"ok": false, "why": ...}).
const char* ruzerur_download(const char* what, const char* lon, const char* lat, const char* alt, int seat,
                             const char* name, int alt_suggested);

/// Length in bytes of the last answer (a report may be read as bytes, not as a C string).
int ruzerur_answer_size();

/// 1 when the last call failed and its answer is the reason, 0 otherwise.
int ruzerur_answer_failed();
}
