// cli_errors.cpp: messages of the command line's failures.
#include "cli/cli_errors.h"

#include <iconv.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <vector>

#include "engine/text/text.h"


namespace cli {

std::string at_line(const std::string& file, long long line, const std::string& what)
{
    return file + ":" + std::to_string(line) + ": " + what;
}

void use_user_locale()
{
    std::setlocale(LC_ALL, "");
    // Must come after the LC_ALL call, which would otherwise set numeric formatting from the
    // user's locale too.
    std::setlocale(LC_NUMERIC, "C");
}

std::string message_for_terminal(std::string_view utf8)
{
    // Control characters are escaped before conversion, so the encoding step never sees them.
    return in_user_encoding(engine::printable(utf8));
}

std::string in_user_encoding(std::string_view utf8)
{
    std::string text(utf8);
    const char* codeset = nl_langinfo(CODESET);
    // The C locale names ASCII without meaning it: bytes pass as they are, as they always did.
    if (!codeset || std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) return text;
    const iconv_t convert = iconv_open((std::string(codeset) + "//TRANSLIT").c_str(), "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1)) return text;
    // Leaves room for transliteration to grow the text; for example, a 10-byte text gets 56 bytes.
    std::vector<char> out(text.size() * 4 + 16);
    char* in = text.data();
    std::size_t in_left = text.size();
    char* to = out.data();
    std::size_t out_left = out.size();
    const bool converted = iconv(convert, &in, &in_left, &to, &out_left) != static_cast<std::size_t>(-1);
    iconv_close(convert);
    // On any iconv failure, such as an invalid sequence or a full buffer, the original UTF-8 is
    // returned whole instead of a partial conversion.
    return converted ? std::string(out.data(), out.size() - out_left) : text;
}

} // namespace cli
