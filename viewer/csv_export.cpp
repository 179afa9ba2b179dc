// csv_export.cpp: "Exportar CSV...": a station or point run's estimates saved as a table.
#include "viewer/csv_export.h"

#include <optional>

#include <QFileInfo>

#include "engine/geography/state_map.h"
#include "toolkit/prompts.h"
#include "toolkit/saved_file.h"

// Caption and pattern pairs separated by "|". The second pair is number 2, the one exportRunCsv
// treats as the semicolon form.
const QString csvExportFilter = QStringLiteral(
    "CSV com vírgulas e ponto decimal (*.csv)|*.csv|CSV com ponto e vírgula e vírgula decimal (*.csv)|*.csv");

namespace {

const QString overwriteQuestion = QStringLiteral("Sobrepões arquivo?");
const QString writeFailure = QStringLiteral("Erro tentando exportar arquivo, tente novamente.");

std::optional<engine::state_map> readOutlines(const std::filesystem::path& appDir)
{
    try {
        // Any failure to read the outlines is swallowed here, so the export still proceeds.
        return engine::read_state_map(appDir / engine::state_outline_file_name);
    } catch (const std::exception&) {
        return std::nullopt; // the table is written without states
    }
}

} // namespace

void exportRunCsv(QWidget* parent, const engine::monthly_run_estimates& run, const std::filesystem::path& appDir)
{
    const ChosenFile chosen = prompts().saveFileWithFilter(parent, csvExportFilter, csvExportPreselected);
    if (chosen.path.isEmpty()) return; // cancelled
    // Overwriting is confirmed before anything is built or written; declining ends the export.
    if (QFileInfo::exists(chosen.path) && !prompts().askYesNo(parent, QString(), overwriteQuestion)) return;

    const std::optional<engine::state_map> outlines = readOutlines(appDir);
    // Any filter number other than 2 writes the comma form.
    const engine::csv_style style = chosen.filter == 2 ? engine::semicolon_csv : engine::comma_csv;
    // A null map means the table carries no states.
    const std::string table = engine::monthly_run_csv(run, outlines ? &*outlines : nullptr, style);

    // A non-empty result from saveChosenFile means the file was not written.
    if (!saveChosenFile(chosen.path, QByteArrayView(table.data(), qsizetype(table.size()))).isEmpty())
        prompts().message(parent, PromptIcon::Exclamation, QString(), writeFailure);
}
