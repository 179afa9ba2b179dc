// place_chart_views.cpp: loads the charts module of the place window on first use.
#include "windows/place/place_chart_views.h"

#include <QLabel>

#include "windows/common/program_module.h"

namespace {

struct LoadedCharts
{
    PlaceChartViews* views = nullptr;
    QString problem;
};

LoadedCharts load()
{
    const ModuleEntry loaded = loadProgramModule(chartModuleFile, chartModuleEntry);
    using Entry = PlaceChartViews* (*)();
    // The entry function is called once, and the pointer it returns is kept.
    if (loaded.function) return {reinterpret_cast<Entry>(loaded.function)(), {}};
    return {nullptr, loaded.problem.isEmpty() ? QStringLiteral("o módulo dos gráficos (") +
                                                    QLatin1String(chartModuleFile) +
                                                    QStringLiteral(") não foi encontrado")
                                              : loaded.problem};
}

} // namespace

PlaceChartViews* placeChartViews(QString* problem)
{
    // The module loads on the first call only, and a failure is kept for all later calls without a
    // retry.
    static const LoadedCharts loaded = load();
    // problem is set even on success, where it is empty.
    if (problem) *problem = loaded.problem;
    return loaded.views;
}

QWidget* newChartView(QWidget* parent)
{
    QString problem;
    if (PlaceChartViews* charts = placeChartViews(&problem)) return charts->createView(parent);
    // The label takes the chart view's place in the layout, saying why the charts are missing.
    auto* note = new QLabel(QStringLiteral("Gráficos indisponíveis: ") + problem, parent);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    return note;
}
