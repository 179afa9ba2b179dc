// frm_editor.h: the report viewer, a small text editor that shows reports and other text files.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>

#include <QMainWindow>

#include "engine/core/app_state.h"
#include "engine/reports/estimate_csv.h"
#include "viewer/text_files.h"

class QAction;
class QMenu;
class QPlainTextEdit;

class frmEditor final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmEditor)

public:
    /// centerMainWindow puts the main window back in the middle of the screen; the File menu's
    /// fixed commands and "&Sair" call it.
    frmEditor(engine::app_state& state, std::function<void()> centerMainWindow, QWidget* parent = nullptr);

    /// Reads report_dir / "dados.txt" into the text box, adds its recent entry and names it in the
    /// caption. current_file reads "dados.txt" even when the read fails.
    /// @throws engine::data_error when the report cannot be read; text and caption then stay.
    void loadReport();

    /// Opens name (relative names from the working directory) unless the caption already names
    /// it; on failure shows "Erro tentando abrir arquivo".
    void open_in_viewer(const QString& name);

    /// Saves the text as name, asking first when the file exists; on failure shows
    /// "Erro tentando fechar arquivo, tente novamente.".
    void save_viewer_text(const QString& name);

    /// Adds a recent entry captioned name at the end of the File menu.
    void add_recent_entry(const QString& name);

    /// The recent entries of this load, by their index.
    const std::map<int, QAction*>& recentEntries() const { return mnuFileArray; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void createMenus();
    void connectSignals();
    void Form_Load();
    void centerOnScreen();
    void setTextSize(int points);
    void setTextColor(int role, int index);
    bool readIntoTextBox(const QString& path, const QString& name);
    void setFormat(const TextFormat& format, QByteArray asRead);

    void mnuFileItem_Click(int index);
    void mnuFileArray_Click(int index);
    void mnuExportCsv_Click();
    void setExportable(std::optional<engine::monthly_run_estimates> run);
    void mnuEdit_Click();
    void mnuEditItem_Click(int index);
    void mnuBackColorItem_Click(int index);
    void mnuForeColorItem_Click(int index);
    void mnuFontSizesItem_Click(int index);
    void sair_Click();

    engine::app_state& m_state;
    std::function<void()> m_centerMainWindow;
    TextFormat m_textFormat; ///< how the text shown was read, and so how it is saved
    QByteArray m_asRead;     ///< the bytes of a file that is not text, saved as they were read

    QPlainTextEdit* txtEdit = nullptr;
    QMenu* mnuFile = nullptr;
    std::array<QAction*, 5> mnuFileItem{};
    std::map<int, QAction*> mnuFileArray; ///< 0 is the separator above the recent entries
    QAction* mnuExportCsv = nullptr;      ///< "Exportar CSV...", enabled while a monthly run is shown
    /// The estimates of the monthly run whose report the text box shows, taken when it was shown.
    std::optional<engine::monthly_run_estimates> m_exportable;
    QMenu* mnuEdit = nullptr;
    std::array<QAction*, 3> mnuEditItem{};
    QMenu* mnuSettings = nullptr;
    std::array<QMenu*, 2> mnuSettingsItem{};
    std::array<QMenu*, 2> mnuColorsItem{};
    std::array<QAction*, 5> mnuBackColorItem{};
    std::array<QAction*, 5> mnuForeColorItem{};
    std::array<QAction*, 3> mnuFontSizesItem{};
    QAction* sair = nullptr;
};
