// cli_errors.cpp: messages of the command line's failures.
#include "cli/cli_errors.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace cli {

std::string at_line(const std::string& file, long long line, const std::string& what)
{
    return file + ":" + std::to_string(line) + ": " + what;
}

std::string system_reason(int code)
{
    switch (code) {
    case ENOENT:
        return "arquivo ou pasta inexistente";
    case EACCES:
    case EPERM:
        return "permissão negada";
    case EISDIR:
        return "é uma pasta";
    case ENOTDIR:
        return "parte do caminho não é uma pasta";
    case ENOSPC:
        return "sem espaço no dispositivo";
    case EROFS:
        return "sistema de arquivos somente leitura";
    case EIO:
        return "erro de entrada e saída";
    default:
        return std::strerror(code);
    }
}

std::string data_error_text(const std::string& engine_message)
{
    // The engine's data-file messages end in one of these (see list_reader and the readers on it).
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> known{{
        {": cannot open", ": não foi possível abrir"},
        {": is a directory", ": é uma pasta"},
        {": is not a regular file", ": não é um arquivo comum"},
        {": input past end of file", ": o arquivo termina antes do esperado"},
        {": cannot read", ": não foi possível ler"},
        {": cannot create", ": não foi possível criar"},
        {": cannot write", ": não foi possível escrever"},
        {": ends early", ": o arquivo termina antes do esperado"},
    }};
    for (const auto& [english, portuguese] : known)
        if (engine_message.size() >= english.size() &&
            engine_message.compare(engine_message.size() - english.size(), english.size(), english) == 0)
            return engine_message.substr(0, engine_message.size() - english.size()) + std::string(portuguese);
    return "dados inválidos: " + engine_message;
}

} // namespace cli
