// csv_export.h: "Exportar CSV...": the estimates of a station or point run saved as a table that a
// spreadsheet opens.
#pragma once

#include <filesystem>

#include <QString>

#include "engine/reports/estimate_csv.h"

class QWidget;

/// The save dialog's filters: point-decimal CSV with commas, decimal-comma CSV with semicolons.
extern const QString csvExportFilter;
/// Filter preselected: the decimal-comma table, what a spreadsheet in Portuguese opens directly.
constexpr int csvExportPreselected = 2;

/// Asks through prompts() where to save the run's table and in which of the two forms, asks before
/// overwriting a file, then writes it whole or not at all (saveChosenFile: never in place of a
/// device or a pipe). The states of the places
/// come from the state outlines in appDir; without them the table has no states and warns only
/// about the area's coordinate limits. Shows a message when the file cannot be written.
void exportRunCsv(QWidget* parent, const engine::monthly_run_estimates& run, const std::filesystem::path& appDir);
