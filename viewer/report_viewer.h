// report_viewer.h: the report viewer as the rest of the program sees it: loaded by the first
// report, unloaded when the user closes it, loaded afresh by the next report.
#pragma once

#include <functional>

#include <QPointer>

#include "engine/core/app_state.h"
#include "viewer/frm_editor.h"

class ReportViewer final
{
    Q_DISABLE_COPY_MOVE(ReportViewer)

public:
    /// centerMainWindow is handed to every viewer window loaded (see frmEditor).
    ReportViewer(engine::app_state& state, std::function<void()> centerMainWindow);
    ~ReportViewer();

    /// Shows the viewer, loading it first when it is not loaded, and shows "dados.txt" of report_dir
    /// in it. The viewer is on screen before the report is read.
    /// @throws engine::data_error when the report cannot be read.
    void show_report();

    /// The loaded viewer, or nullptr.
    frmEditor* window() const;

    /// Closes the viewer when it is loaded.
    void unload();

private:
    engine::app_state& m_state;
    std::function<void()> m_centerMainWindow;
    QPointer<frmEditor> m_window;
};
