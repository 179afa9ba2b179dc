// map_module.cpp: the map module (ruzerur_map.so): the map window with the rasters and GDAL under
// it. Its symbols are not hidden: where the program that loads it exports its own (the program, the
// tests of the windows), the prompts, the place window and the map window the module uses are the
// program's, one of each in the process.
#include "windows/map/map_window.h"
#include "windows/map/map_window_module.h"

extern "C" QWidget* ruzerur_open_map_window(engine::app_state& state, MainWindowLink& link)
{
    return openMapWindow(state, link);
}
