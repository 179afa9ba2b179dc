// place_export.cpp: what the place window writes: the report of the place in "dados.txt", shown in
// the viewer, the table or the series as CSV, and the chart in view as a PNG picture.
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QStackedWidget>
#include <QTabWidget>

#include "engine/place_csv.h"
#include "engine/report_file.h"
#include "toolkit/main_window_link.h"
#include "toolkit/prompts.h"
#include "windows/place/place_window.h"

namespace {

const QString messageTitle = QStringLiteral("Ruzerur");

// The name to save under, with suffix added when the name has none; empty when the user cancels
// or declines to replace an existing file.
QString chooseSaveName(QWidget* parent, const QString& filter, const QString& suffix)
{
    QString name = prompts().saveFileName(parent, filter, 1);
    if (name.isEmpty()) return {};
    if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + suffix;
    if (QFileInfo::exists(name) &&
        !prompts().askYesNo(parent, messageTitle,
                            QStringLiteral("O arquivo\n") + name + QStringLiteral("\njá existe. Substituí-lo?")))
        return {};
    return name;
}

// Writes through a file beside the target that takes its place only once whole, so a failure never
// leaves a half-written file; shows the reason when it fails.
template <class Write> bool saveWhole(QWidget* parent, const QString& name, Write write)
{
    QSaveFile file(name);
    const bool written = file.open(QIODevice::WriteOnly) && write(file) && file.commit();
    if (!written)
        prompts().message(parent, PromptIcon::Exclamation, messageTitle,
                          QStringLiteral("Não foi possível gravar o arquivo\n") + name + QStringLiteral("\n\n") +
                              file.errorString());
    return written;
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
    if (!m_estimate) return;
    const bool series = m_tabs->currentWidget() == m_seriesPages;
    if (series && m_estimate->series.empty()) {
        prompts().message(this, PromptIcon::Exclamation, messageTitle,
                          QStringLiteral("Este local não tem série para exportar; a aba \"Série\" diz por quê."));
        return;
    }
    const QString name = chooseSaveName(this, QStringLiteral("Arquivos CSV (*.csv)|*.csv|Todos os arquivos (*.*)|*.*"),
                                        QStringLiteral("csv"));
    if (name.isEmpty()) return;
    const auto errors = shownErrors();
    const std::string text = series ? engine::series_csv(m_estimate->series)
                                    : engine::climate_csv(shownClimate(), errors ? &*errors : nullptr);
    saveWhole(this, name,
              [&](QSaveFile& file) { return file.write(text.data(), qint64(text.size())) == qint64(text.size()); });
}

void PlaceWindow::imageButton_Click()
{
    if (!m_estimate) return;
    QWidget* view = m_tabs->currentWidget() == m_seriesPages ? m_seriesChart : m_climograph;
    if (view == m_seriesChart && m_estimate->series.empty()) {
        prompts().message(this, PromptIcon::Exclamation, messageTitle,
                          QStringLiteral("Este local não tem série para salvar; a aba \"Série\" diz por quê."));
        return;
    }
    const QString name = chooseSaveName(this, QStringLiteral("Imagens PNG (*.png)|*.png|Todos os arquivos (*.*)|*.*"),
                                        QStringLiteral("png"));
    if (name.isEmpty()) return;
    const QPixmap picture = view->grab();
    saveWhole(this, name, [&](QSaveFile& file) { return picture.save(&file, "PNG"); });
}
