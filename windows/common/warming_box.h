// warming_box.h: the "Cenário" box of the map and place windows: today's climate or a uniform
// warming of +1 to +4 °C, or any number of degrees typed (-5 to +10, decimal comma or point).
#pragma once

#include <QComboBox>

#include "engine/model/warming.h"

class WarmingBox final : public QComboBox
{
    Q_OBJECT

public:
    explicit WarmingBox(QWidget* parent = nullptr);

    engine::warming_scenario scenario() const { return m_scenario; }
    /// Shows and takes scenario (from a test or a script), telling scenarioChanged when it changes.
    void setScenario(engine::warming_scenario scenario);

    /// Why the text typed is not a scenario ("" when it is one).
    const QString& problem() const { return m_problem; }

signals:
    void scenarioChanged(engine::warming_scenario scenario);

private:
    void take(const QString& text);

    engine::warming_scenario m_scenario;
    QString m_problem;
};
