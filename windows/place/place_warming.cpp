// place_warming.cpp: the place window under a warming scenario: the box that chooses it, and the
// climograph of today and the scenario together.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>

#include "windows/common/qt_text.h"
#include "windows/common/warming_box.h"
#include "windows/place/place_chart_views.h"
#include "windows/place/place_names.h"
#include "windows/place/place_window.h"

QWidget* PlaceWindow::createWarmingRow(QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_warmingBox = named(new WarmingBox(row), "warmingBox");
    auto* label = new QLabel(QStringLiteral("Cenário (a&quecimento):"), row);
    label->setBuddy(m_warmingBox);
    m_todayCheck = named(new QCheckBox(QStringLiteral("Ho&je junto no climograma"), row), "todayCheck",
                         QStringLiteral("Mostrar o clima de hoje junto ao cenário no climograma"));
    m_todayCheck->setChecked(true);
    m_todayCheck->setEnabled(false);
    m_todayCheck->setToolTip(QStringLiteral("Com um local, o climograma mostra hoje (cinza) e o cenário juntos"));
    connect(m_warmingBox, &WarmingBox::scenarioChanged, m_todayCheck,
            [this](engine::warming_scenario scenario) { m_todayCheck->setEnabled(!scenario.today()); });
    layout->addWidget(label);
    layout->addWidget(m_warmingBox);
    layout->addWidget(m_todayCheck);
    layout->addStretch(1);
    return row;
}

engine::warming_scenario PlaceWindow::warming() const
{
    return m_warmingBox ? m_warmingBox->scenario() : engine::warming_scenario{};
}

QString PlaceWindow::warmingText() const
{
    if (warming().today()) return {};
    return QStringLiteral(", cenário ") + qs(engine::warming_label(warming()));
}

// One place under a scenario, with "Hoje junto": its months today in grey and with the scenario in
// its colour, on one scale. False when the climograph is another.
bool PlaceWindow::showWarmingClimograph(const std::vector<PlaceEntry>& places)
{
    PlaceChartViews* charts = placeChartViews();
    if (!charts || places.size() != 1 || !places.front().today || !m_todayCheck->isChecked()) return false;
    const PlaceEntry& place = places.front();
    const std::vector<ChartPlace> lines{
        {QStringLiteral("hoje"), QColor(120, 120, 120), *place.today},
        {qs(engine::warming_label(place.warming)), placeColour(place.slot), place.climate}};
    charts->showComparison(
        m_climograph, lines,
        place.title() + QStringLiteral(" (") +
            (place.showsRefined() ? QStringLiteral("estimativa refinada") : QStringLiteral("superfície")) +
            QStringLiteral("): hoje e cenário ") + qs(engine::warming_label(place.warming)));
    return true;
}
