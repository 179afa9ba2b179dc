// program_folders.h: where the running program finds its data files and writes its report.
#pragma once

#include <filesystem>
#include <optional>

#include <QString>

/// The folders the main window is given.
struct ProgramFolders
{
    std::filesystem::path data;   ///< the data files (beside the program, or the install's share/ruzerur)
    std::filesystem::path report; ///< where "dados.txt" goes, the viewer's working folder
};

/// The folder of the running executable, byte for byte as the system names it, so a name that is
/// not valid UTF-8 is kept. Empty when the system cannot tell (never the working folder).
std::filesystem::path executableFolder();

/// The user's data folder for the program (Qt's application data location, ~/.local/share/Ruzerur
/// on Linux). It is not made here: the first report written there makes it.
std::filesystem::path userDataFolder();

/// Finds the folders for a program whose executable lies in exeDir, the user folder being
/// userDir. When the data files are nowhere or no folder can take the report, returns the text
/// of the message that says so instead.
std::optional<ProgramFolders> findProgramFolders(const std::filesystem::path& exeDir,
                                                 const std::filesystem::path& userDir, QString& problem);
