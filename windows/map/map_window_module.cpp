// map_window_module.cpp: loads the map module on first use.
#include "windows/map/map_window_module.h"

#include "toolkit/main_window_link.h"
#include "toolkit/prompts.h"
#include "windows/common/program_module.h"

namespace {

using Entry = QWidget* (*)(engine::app_state&, MainWindowLink&);

} // namespace

QWidget* showMapWindow(engine::app_state& state, MainWindowLink& link)
{
    // The static local loads the module only on the first call and keeps its result, entry or
    // problem, for every later call, so a failed load is not tried again until the program
    // restarts.
    static const ModuleEntry loaded = loadProgramModule(mapModuleFile, mapModuleEntry);
    if (loaded.function) return reinterpret_cast<Entry>(loaded.function)(state, link);
    // An empty problem means the loader gave no reason, and the message then names the module file
    // itself.
    const QString why = loaded.problem.isEmpty() ? QStringLiteral("o módulo do mapa (") + QLatin1String(mapModuleFile) +
                                                       QStringLiteral(") não foi encontrado")
                                                 : loaded.problem;
    prompts().message(link.mainWidget(), PromptIcon::Exclamation, QStringLiteral("Ruzerur"),
                      QStringLiteral("O mapa de temperatura não pôde ser aberto: ") + why);
    return nullptr;
}
