// program_folders.cpp: where the running program finds its data files and writes its report.
#include "app/program_folders.h"

#include <system_error>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "engine/files/data_location.h"

namespace {

std::filesystem::path fromQt(const QString& path)
{
    // encodeName gives the file name's bytes in the local 8-bit encoding, so the path keeps the
    // bytes the system uses.
    return QFile::encodeName(path).toStdString();
}

QString shown(const std::filesystem::path& path)
{
    // The reverse of fromQt, used only to put a path into a message.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

} // namespace

std::filesystem::path executableFolder()
{
    std::error_code ec;
    // The error_code form means a system without /proc gives an error here rather than an
    // exception.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // A failed or relative result falls through to Qt's answer.
    if (!ec && exe.is_absolute()) return exe.parent_path();
    // Without /proc Qt finds the program from its name and the search path; a program it cannot
    // find stays unknown rather than being looked for in the working folder.
    const QString file = QCoreApplication::applicationFilePath();
    // An empty path stands for an unknown folder, which findProgramFolders checks before it
    // searches.
    if (file.isEmpty()) return {};
    return fromQt(QFileInfo(file).absolutePath());
}

std::filesystem::path userDataFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? std::filesystem::path() : fromQt(folder);
}

std::optional<ProgramFolders> findProgramFolders(const std::filesystem::path& exeDir,
                                                 const std::filesystem::path& userDir, QString& problem)
{
    // An unknown program folder skips the search, and an empty result means no data folder was
    // found.
    const std::filesystem::path data = exeDir.empty() ? std::filesystem::path() : engine::find_data_dir(exeDir);
    if (data.empty()) {
        // The second message lists both places searched: exeDir itself and its parent joined with
        // installed_data_subdir, so a program in /usr/bin names /usr/bin and /usr/ followed by
        // that subfolder.
        problem = exeDir.empty()
                      ? QStringLiteral("Não foi possível saber em que pasta está o programa, e por isso os arquivos "
                                       "de dados (coeficientes, postos e anomalias) não foram encontrados.")
                      : QStringLiteral("Os arquivos de dados do programa (coeficientes, postos e anomalias) não "
                                       "foram encontrados. Foram procurados em:\n\n%1\n%2\n\nReinstale o programa.")
                            .arg(shown(exeDir), shown(exeDir.parent_path() / engine::installed_data_subdir));
        return std::nullopt;
    }
    // An empty result means neither the program folder nor the user folder can take the report.
    const std::filesystem::path report = engine::choose_report_dir(exeDir, data, userDir);
    if (report.empty()) {
        problem = QStringLiteral("Não há pasta onde gravar o relatório dados.txt: a pasta do programa não pode "
                                 "ser gravada e a pasta de dados do usuário é desconhecida.");
        return std::nullopt;
    }
    return ProgramFolders{data, report};
}
