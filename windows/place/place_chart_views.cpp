// place_chart_views.cpp: loads the charts module of the place window on first use.
#include "windows/place/place_chart_views.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include <QFile>
#include <QLabel>

namespace {

struct LoadedCharts
{
    PlaceChartViews* views = nullptr;
    QString problem;
};

LoadedCharts load()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {nullptr, QStringLiteral("a pasta do programa não foi encontrada")};
    const std::filesystem::path folder = exe.parent_path();
    QString tried;
    for (const std::filesystem::path& module :
         {folder / chartModuleFile, folder.parent_path() / "lib" / "ruzerur" / "modules" / chartModuleFile}) {
        if (!std::filesystem::is_regular_file(module, ec)) continue;
        // Kept loaded for the rest of the run: its charts may be on screen until the end.
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            tried = QString::fromLocal8Bit(dlerror());
            continue;
        }
        using Entry = PlaceChartViews* (*)();
        if (auto entry = reinterpret_cast<Entry>(dlsym(handle, chartModuleEntry))) return {entry(), {}};
        tried = QFile::decodeName(module.c_str()) + QStringLiteral(": sem ") + QLatin1String(chartModuleEntry);
    }
    return {nullptr, tried.isEmpty() ? QStringLiteral("o módulo dos gráficos (") + QLatin1String(chartModuleFile) +
                                           QStringLiteral(") não foi encontrado")
                                     : tried};
}

} // namespace

PlaceChartViews* placeChartViews(QString* problem)
{
    static const LoadedCharts loaded = load();
    if (problem) *problem = loaded.problem;
    return loaded.views;
}

QWidget* newChartView(QWidget* parent)
{
    QString problem;
    if (PlaceChartViews* charts = placeChartViews(&problem)) return charts->createView(parent);
    auto* note = new QLabel(QStringLiteral("Gráficos indisponíveis: ") + problem, parent);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignCenter);
    return note;
}
