// web_calls_main.cpp: ruzerur_web_calls, the web module's functions called natively from a list of
// calls, so that the answers of the module built for the browser can be held to the native
// program's byte for byte (tests/web/api_test.mjs makes the same calls in node).
//
//   ruzerur_web_calls DATA_DIR REPORT_DIR < calls.tsv
//
// Each line of the input is one call, its fields separated by tabs: "find QUERY MAX", "suggest LON
// LAT", "estimate LON LAT ALT SEAT NAME", "series ...", "download WHAT LON LAT ALT SEAT NAME
// [ALT_SUGGESTED]" (1 when the altitude is the suggested one); a
// line starting with # is a comment. Each answer is printed after "> " and the call's line; a
// download that fails after "failed: ". The opening answer comes first.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "web/exports.h"

namespace {

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out(1);
    for (const char c : line)
        if (c == '\t')
            out.emplace_back();
        else
            out.back() += c;
    out.resize(8);
    return out;
}

std::string last_answer(const char* text)
{
    return std::string(ruzerur_answer_failed() ? "failed: " : "") +
           std::string(text, static_cast<std::size_t>(ruzerur_answer_size()));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "uso: ruzerur_web_calls PASTA_DOS_DADOS PASTA_DO_RELATORIO < chamadas.tsv\n";
        return 2;
    }
    std::cout << "> open\n" << last_answer(ruzerur_open(argv[1], argv[2])) << '\n';
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto f = fields(line);
        const char* answer = nullptr;
        if (f[0] == "find")
            answer = ruzerur_find(f[1].c_str(), std::atoi(f[2].c_str()));
        else if (f[0] == "suggest")
            answer = ruzerur_suggest_altitude(std::strtod(f[1].c_str(), nullptr), std::strtod(f[2].c_str(), nullptr));
        else if (f[0] == "estimate")
            answer = ruzerur_estimate(f[1].c_str(), f[2].c_str(), f[3].c_str(), std::atoi(f[4].c_str()), f[5].c_str());
        else if (f[0] == "series")
            answer = ruzerur_series(f[1].c_str(), f[2].c_str(), f[3].c_str(), std::atoi(f[4].c_str()), f[5].c_str());
        else if (f[0] == "download")
            answer = ruzerur_download(f[1].c_str(), f[2].c_str(), f[3].c_str(), f[4].c_str(), std::atoi(f[5].c_str()),
                                      f[6].c_str(), std::atoi(f[7].c_str()));
        else {
            std::cerr << "ruzerur_web_calls: chamada desconhecida: " << line << '\n';
            return 1;
        }
        std::cout << "> " << line << '\n' << last_answer(answer) << '\n';
    }
    return 0;
}
