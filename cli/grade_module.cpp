// grade_module.cpp: loads the grade module and runs grade through it.
#include "cli/grade_module.h"

#include <dlfcn.h>

#include <string>
#include <system_error>

#include "cli/cli_errors.h"
#include "engine/files/data_location.h"
#include "engine/text/system_text.h"

namespace cli {

// Tries each candidate path from engine::module_candidates in turn and hands the call to the first
// module that loads and exports grade_module_entry. If none does, it throws input_error with the
// last failure seen, or with both searched folders when no candidate existed.
void run_grid_module(const options& o, const std::filesystem::path& data_dir)
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        throw input_error("não foi possível saber onde está o programa: " + engine::system_error_text(ec.value()));
    const auto candidates = engine::module_candidates(exe.parent_path(), grade_module_file);
    std::string problem;
    for (const std::filesystem::path& module : candidates) {
        // A candidate that is not a regular file is skipped without setting problem, so problem
        // stays empty only when no candidate file existed at all.
        if (!std::filesystem::is_regular_file(module, ec)) continue;
        // RTLD_NOW resolves every symbol at load time, so a library missing under the module fails
        // here, with dlerror's text, rather than in the middle of grade.
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            problem = dlerror();
            continue;
        }
        using Entry = void (*)(const options&, const std::filesystem::path&);
        if (auto entry = reinterpret_cast<Entry>(dlsym(handle, grade_module_entry))) {
            entry(o, data_dir);
            return;
        }
        problem = module.string() + ": sem " + grade_module_entry;
    }
    // Only reached when no candidate ran, and the message names the first two candidates' folders.
    if (problem.empty())
        problem = std::string("o módulo de grade (") + grade_module_file + ") não está junto do programa (" +
                  candidates[0].parent_path().string() + ") nem em " + candidates[1].parent_path().string();
    throw input_error(problem);
}

} // namespace cli
