// map_warming.cpp: the map window under a warming scenario: the zoning table today and with the
// scenario, and the words that name the scenario on the picture and in the GeoTIFF.
#include <QLabel>
#include <QTableWidget>

#include "windows/common/qt_text.h"
#include "windows/map/map_window.h"
#include "windows/map/warming_zoning_table.h"

void MapWindow::showWarmingZoning()
{
    const engine::zoning_result* warmer = m_scene.zoning();
    const bool shown = warmer && !m_scene.warming().today();
    m_zoningTable->setVisible(!shown);
    m_warmingTable->setVisible(shown);
    if (!shown) return;
    m_warmingTable->showChanges(
        zoningChanges(m_data.states()->states(), m_scene.stateKm2(), *m_scene.zoningToday(), *warmer),
        m_scene.warming());
    m_zoningNote->setText(QString::number(m_scene.zoningToday()->cells) + QStringLiteral(" células atendem hoje, ") +
                          QString::number(warmer->cells) + QStringLiteral(" no cenário ") +
                          qs(engine::warming_label(m_scene.warming())) +
                          QStringLiteral(" (aquecimento uniforme, análise de sensibilidade); áreas no elipsoide "
                                         "WGS 84, das células inteiras."));
}

QString MapWindow::warmingTitle() const
{
    if (m_scene.warming().today()) return {};
    return QStringLiteral(" — cenário ") + qs(engine::warming_label(m_scene.warming()));
}
