// cli_errors.cpp: messages of the command line's failures.
#include "cli/cli_errors.h"

#include <array>
#include <string_view>
#include <utility>

#include "raster/gdal_support.h"

namespace cli {

std::string at_line(const std::string& file, long long line, const std::string& what)
{
    return file + ":" + std::to_string(line) + ": " + what;
}

std::string system_reason(int code)
{
    return raster::system_reason(code);
}

std::string data_error_text(const std::string& engine_message)
{
    // The phrases of the engine's messages about its data files (the list reader, the station,
    // anomaly and outline readers); the quoted items and numbers between them stay as they are.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> phrases{{
        {": cannot open", ": não foi possível abrir"},
        {": is a directory", ": é uma pasta"},
        {": is not a regular file", ": não é um arquivo comum"},
        {": input past end of file", ": o arquivo termina antes do esperado"},
        {": cannot read", ": não foi possível ler"},
        {"not a number: ", "não é um número: "},
        {"a number was expected, found ", "esperava um número, encontrado "},
        {"a whole number from ", "esperava um número inteiro de "},
        {" was expected, found ", ", encontrado "},
        {" locations", " locais"},
        {" rows", " linhas"},
        {"more than ", "mais de "},
        {": month ", ": mês "},
        {" in row ", " na linha "},
        {": line ", ": linha "},
        {" ends early", " termina antes do esperado"},
        {" has too few fields", " tem campos de menos"},
        {" has a bad number ", " tem um número inválido: "},
        {" has a bad state count", " tem uma contagem de estados inválida"},
        {" has an area outside 0..3", " tem uma área fora de 0 a 3"},
        {" has a bad ring count", " tem uma contagem de anéis inválida"},
        {" has a bad point count", " tem uma contagem de pontos inválida"},
    }};
    std::string text = engine_message;
    for (const auto& [english, portuguese] : phrases)
        for (std::size_t at = 0; (at = text.find(english, at)) != std::string::npos; at += portuguese.size())
            text.replace(at, english.size(), portuguese);
    // "from 0 to 2147483647" in the whole-number message.
    if (const auto from = text.find("esperava um número inteiro de "); from != std::string::npos)
        if (const auto to = text.find(" to ", from); to != std::string::npos) text.replace(to, 4, " a ");
    return text;
}

} // namespace cli
