// map_window_module.h: the map window as the main window sees it. It is made by a module of its own
// (ruzerur_map.so) with the rasters and GDAL under it, loaded the first time the window opens, so
// the program does not load GDAL and the hundred libraries under it at every start.
#pragma once

namespace engine {
struct app_state;
}
class MainWindowLink;
class QWidget;

/// Name of the map module, and of the function in it that opens the map window
/// (QWidget* (engine::app_state&, MainWindowLink&), see openMapWindow in map_window.h).
inline constexpr const char* mapModuleFile = "ruzerur_map.so";
inline constexpr const char* mapModuleEntry = "ruzerur_open_map_window";

/// "Mapa (zoneamento)": shows the map window of the module beside the program or in the install's
/// lib/ruzerur/modules/, loaded on the first call (or brings the open one to the front). When the
/// module cannot be loaded, says why in a message and returns nullptr.
QWidget* showMapWindow(engine::app_state& state, MainWindowLink& link);
