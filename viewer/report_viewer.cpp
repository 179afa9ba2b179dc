// report_viewer.cpp: the report viewer as the rest of the program sees it.
#include "viewer/report_viewer.h"

ReportViewer::ReportViewer(engine::app_state& state, std::function<void()> centerMainWindow)
    : m_state(state), m_centerMainWindow(std::move(centerMainWindow))
{
}

ReportViewer::~ReportViewer()
{
    delete m_window.data();
}

frmEditor* ReportViewer::window() const
{
    // A closed viewer whose deletion is still pending counts as unloaded.
    return m_window && m_window->isVisible() ? m_window.data() : nullptr;
}

void ReportViewer::show_report()
{
    if (!window()) {
        delete m_window.data();
        m_window = new frmEditor(m_state, m_centerMainWindow);
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        m_window->show();
    } else {
        m_window->raise();
        m_window->activateWindow();
    }
    m_window->loadReport();
}

void ReportViewer::unload()
{
    if (window()) m_window->close();
}
