// program_module.cpp: finds a module of the program and loads it.
#include "windows/common/program_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include <QFile>

#include "engine/files/data_location.h"

ModuleEntry loadProgramModule(const char* file, const char* entry)
{
    std::error_code ec;
    // The program's folder comes from the Linux link /proc/self/exe, so the search does not depend
    // on the working directory.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {nullptr, QStringLiteral("a pasta do programa não foi encontrada")};
    QString tried;
    // Candidates are tried in the order engine::module_candidates gives them, and the first one
    // whose entry resolves wins. When none does, the result holds only the last failure seen, or
    // an empty problem when no candidate existed as a regular file.
    for (const std::filesystem::path& module : engine::module_candidates(exe.parent_path(), file)) {
        if (!std::filesystem::is_regular_file(module, ec)) continue;
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            tried = QString::fromLocal8Bit(dlerror());
            continue;
        }
        if (void* function = dlsym(handle, entry)) return {function, {}};
        tried = QFile::decodeName(module.c_str()) + QStringLiteral(": sem ") + QLatin1String(entry);
    }
    return {nullptr, tried};
}
