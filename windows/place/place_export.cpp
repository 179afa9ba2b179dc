// place_export.cpp: what the place window writes: the report of the place in "dados.txt", shown in
// the viewer, the table of the tab in view as CSV (the climate or the indices of every place side
// by side, or the series of the place in view), and the chart in view as a PNG picture.
#include <functional>

#include <QIODevice>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>

#include "engine/files/report_file.h"
#include "engine/reports/place_csv.h"
#include "engine/reports/place_report.h"
#include "toolkit/main_window_link.h"
#include "toolkit/prompts.h"
#include "toolkit/saved_file.h"
#include "viewer/csv_export.h"
#include "windows/common/save_name.h"
#include "windows/place/place_indices.h"
#include "windows/place/place_window.h"

namespace {

const QString messageTitle = QStringLiteral("Ruzerur");

// Writes through the program's one way to write a file (whole or not at all, never in place of a
// device or a pipe); shows the reason when it fails.
void saveWhole(QWidget* parent, const QString& name, const std::function<bool(QIODevice&)>& write)
{
    const QString problem = saveChosenFile(name, write);
    if (!problem.isEmpty())
        prompts().message(parent, PromptIcon::Exclamation, messageTitle,
                          QStringLiteral("Não foi possível gravar o arquivo\n") + name + QStringLiteral("\n\n") +
                              problem);
}

} // namespace

void PlaceWindow::reportButton_Click()
{
    if (!m_estimate) return;
    QString error;
    const engine::coef_table* table = m_data.coefficients(m_estimate->area, &error);
    try {
        if (!table) throw std::runtime_error(error.toStdString());
        // Under the report folder's lock, as the estimation runs, so another copy of the program
        // cannot put its report between the writing and the showing.
        engine::write_and_show_report(
            m_state,
            [&] {
                engine::write_place_report(m_state, m_estimate->area, *table, m_estimate->lon, m_estimate->lat,
                                           m_estimate->alt, m_nameBox->text().toStdString());
            },
            [&] { m_link.showReport(); });
    } catch (const std::exception& e) {
        prompts().message(this, PromptIcon::Exclamation, messageTitle,
                          QStringLiteral("Não foi possível gravar ou mostrar o relatório do local:\n") +
                              QString::fromUtf8(e.what()));
    }
}

void PlaceWindow::exportButton_Click()
{
    const std::vector<PlaceEntry> places = shownPlaces();
    if (places.empty()) return;
    const bool series = m_tabs->currentWidget() == m_seriesPages;
    if (series && (!m_estimate || m_estimate->series.empty())) {
        prompts().message(this, PromptIcon::Exclamation, messageTitle,
                          QStringLiteral("Este local não tem série para exportar; a aba \"Série\" diz por quê."));
        return;
    }
    // The two forms of the viewer's export: commas and a decimal point, or semicolons and a
    // decimal comma (preselected: what a spreadsheet in Portuguese opens directly).
    const ChosenFile chosen = chooseSaveFile(this, csvExportFilter, csvExportPreselected, QStringLiteral("csv"));
    const QString& name = chosen.path;
    if (name.isEmpty()) return;
    const engine::csv_style style = chosen.filter == 2 ? engine::semicolon_csv : engine::comma_csv;

    std::vector<CsvIdentity> identities(places.begin(), places.end());
    std::string text;
    if (series) {
        text = engine::place_series_csv(CsvIdentity(*currentEntry()).identity(), m_estimate->series, style);
    } else if (m_tabs->currentWidget() == m_indices) {
        std::vector<engine::indices_csv_place> rows;
        for (std::size_t i = 0; i < places.size(); ++i)
            rows.push_back({identities[i].identity(), &places[i].climate, &m_indices->indices().at(i)});
        text = engine::place_indices_csv(rows, m_indices->settings(), style);
    } else {
        std::vector<engine::climate_csv_place> rows;
        for (std::size_t i = 0; i < places.size(); ++i)
            rows.push_back({identities[i].identity(), &places[i].climate, nullptr, places[i].area,
                            places[i].errors ? &*places[i].errors : nullptr});
        text = engine::place_climate_csv(rows, style);
    }
    saveWhole(this, name,
              [&](QIODevice& file) { return file.write(text.data(), qint64(text.size())) == qint64(text.size()); });
}

void PlaceWindow::imageButton_Click()
{
    if (shownPlaces().empty()) return;
    QWidget* view = m_tabs->currentWidget() == m_seriesPages ? m_seriesChart
                    : m_tabs->currentWidget() == m_indices   ? m_indices->chart()
                                                             : m_climograph;
    if (view == m_seriesChart && (!m_estimate || m_estimate->series.empty())) {
        prompts().message(this, PromptIcon::Exclamation, messageTitle,
                          QStringLiteral("Este local não tem série para salvar; a aba \"Série\" diz por quê."));
        return;
    }
    const QString name = chooseSaveName(this, QStringLiteral("Imagens PNG (*.png)|*.png|Todos os arquivos (*.*)|*.*"),
                                        QStringLiteral("png"));
    if (name.isEmpty()) return;
    const QPixmap picture = view->grab();
    saveWhole(this, name, [&](QIODevice& file) { return picture.save(&file, "PNG"); });
}
