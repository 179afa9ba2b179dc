// program_module.h: the modules of the program, shared objects loaded the first time a window
// needs them (the charts of the place window, the map window), so that the libraries under them
// are not loaded at every start.
#pragma once

#include <QString>

/// A function of a module of the program, or why it could not be had.
struct ModuleEntry
{
    void* function = nullptr; ///< nullptr when the module could not be loaded
    QString problem;          ///< why not; empty when no file of that name was found
};

/// Loads the module file, beside the program (the build tree, a portable copy) or in the install's
/// lib/ruzerur/modules/, and gives its function named entry. A module loaded stays loaded for the
/// rest of the run: what it made may be on screen until the end.
ModuleEntry loadProgramModule(const char* file, const char* entry);
