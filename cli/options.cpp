// options.cpp: the command line of ruzerur-cli, read into one record.
#include "cli/options.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "cli/cli_errors.h"
#include "engine/text/text.h"

#ifndef RUZERUR_VERSION
// Version printed by version_text when the build does not define RUZERUR_VERSION.
#define RUZERUR_VERSION "2.0"
#endif

namespace cli {

namespace {

// The options that take a value, and which commands take them.
struct option_info
{
    // The option as typed, without any "=value".
    std::string_view name;
    // Whether the option takes a value, given as "--x=value" or as the next argument. An option
    // that takes none and is given "=" is refused by parse_options.
    bool takes_value;
    // Whether pontos, postos and serie take the option. grade has no flag here: grid_options
    // decides for it.
    bool points, stations, series;
};

// Every option the parser knows, flags included. A name missing from this table is reported as
// unknown by parse_options, whatever apply would do with it.
constexpr std::array<option_info, 25> known_options{{
    {"--area", true, true, true, true},
    {"--mes", true, true, true, false},
    {"--formato", true, true, true, true},
    {"--virgula", false, true, true, true},
    {"--ponto", false, true, true, true},
    {"--saida", true, true, true, true},
    {"--estrito", false, true, false, true},
    {"--so-estimativas", false, true, false, true},
    {"--colunas", true, true, false, true},
    {"--erro", false, true, true, false},
    {"--estimativa", true, true, true, false},
    {"--indices", false, true, false, false},
    {"--base-graus-dia", true, true, false, false},
    {"--aquecimento", true, true, true, true},
    {"--lon", true, false, false, true},
    {"--lat", true, false, false, true},
    {"--alt", true, false, false, true},
    {"--nome", true, false, false, true},
    {"--help", false, true, true, true},
    {"-h", false, true, true, true},
    {"--version", false, true, true, true},
    {"--dem", true, false, false, false},   // these four: grade's alone (grid_options), which takes
    {"--passo", true, false, false, false}, // --estimativa and --aquecimento too
    {"--tipo", true, false, false, false},
    {"--compressao", true, false, false, false},
}};

// The options grade takes.
constexpr std::array<std::string_view, 11> grid_options{
    "--dem",        "--passo", "--mes",  "--tipo", "--estimativa", "--aquecimento",
    "--compressao", "--saida", "--help", "-h",     "--version"};

// Linear scan comparing whole names, so "--are" does not match "--area". It returns a pointer into
// the static table, or nullptr.
const option_info* find_option(std::string_view name)
{
    for (const option_info& o : known_options)
        if (o.name == name) return &o;
    return nullptr;
}

// Whether command what accepts option o. For grade it looks the name up in grid_options instead of
// reading a flag.
bool taken_by(const option_info& o, command what)
{
    switch (what) {
    case command::points:
        return o.points;
    case command::stations:
        return o.stations;
    case command::series:
        return o.series;
    case command::grid:
        return std::find(grid_options.begin(), grid_options.end(), o.name) != grid_options.end();
    }
    // Reached only for a command value outside the enum.
    return false;
}

// The command's name as typed on the command line, used in messages.
std::string_view command_name(command what)
{
    switch (what) {
    case command::points:
        return "pontos";
    case command::stations:
        return "postos";
    case command::series:
        return "serie";
    case command::grid:
        return "grade";
    }
    return {};
}

// Returns value as an int when engine::parse_whole_number accepts it between min and max.
// Otherwise it throws usage_error naming the option and the range, for example "--mes: ... não é
// um número inteiro de 0 a 12".
int whole_number(std::string_view option, const std::string& value, int min, int max)
{
    if (const auto number = engine::parse_whole_number(value, min, max)) return *number;
    throw usage_error(std::string(option) + ": " + engine::quoted_for_message(value) + " não é um número inteiro de " +
                      std::to_string(min) + " a " + std::to_string(max));
}

// "lon=Longitude,lat=Latitude,alt=Cota,nome=Município": the columns of a table named by the user.
column_choice column_choice_of(const std::string& value)
{
    // Fields are left empty for the keys not named in value.
    column_choice chosen;
    std::size_t pos = 0;
    // The <= lets an empty item after a trailing comma be examined and refused. "lon=X," fails on
    // its empty second item, and an empty value fails on its only item.
    while (pos <= value.size()) {
        // For "lon=X,lat=Y", the first pass takes "lon=X" (end 5). The second finds no comma, so
        // end is the size, 11, and it takes "lat=Y".
        const std::size_t end = std::min(value.find(',', pos), value.size());
        const std::string item = value.substr(pos, end - pos);
        const std::size_t equals = item.find('=');
        // Without '=' the key is the whole item, which then fails the check below because equals
        // is npos.
        const std::string key = item.substr(0, equals);
        std::string* column = key == "lon"    ? &chosen.lon
                              : key == "lat"  ? &chosen.lat
                              : key == "alt"  ? &chosen.alt
                              : key == "nome" ? &chosen.name
                                              : nullptr;
        // Refuses an unknown key, a missing '=' or an empty column name such as "lon=".
        if (!column || equals == std::string::npos || equals + 1 == item.size())
            throw usage_error("--colunas: " + engine::quoted_for_message(item) +
                              " não é lon=COLUNA, lat=COLUNA, alt=COLUNA nem nome=COLUNA");
        // A key given twice is found by its field already being filled, since every accepted
        // column name is non-empty.
        if (!column->empty()) throw usage_error("--colunas: " + key + " aparece duas vezes");
        *column = engine::to_utf8(item.substr(equals + 1));
        // Steps past the comma. After the last item this goes past the size and ends the loop.
        pos = end + 1;
    }
    return chosen;
}

double coordinate(std::string_view option, const std::string& value)
{
    // A value engine::parse_number rejects is a usage error. When it holds a comma, such as
    // "-37,5", the message adds the hint to use a decimal point.
    const auto number = engine::parse_number(value);
    if (!number) {
        const bool comma = value.find(',') != std::string::npos;
        throw usage_error(std::string(option) + ": " + engine::quoted_for_message(value) + " não é um número" +
                          (comma ? " (use o ponto decimal: -37.5)" : ""));
    }
    return *number;
}

void apply(options& o, std::string_view name, const std::string& value)
{
    if (name == "--area") {
        // "auto" is stored as area 0, which check_command reads as no area for postos.
        o.area = value == "auto" ? 0 : whole_number(name, value, 1, engine::area_count);
    } else if (name == "--mes") {
        // Month 0 stands for every month, as it does in bands_of.
        o.month = whole_number(name, value, 0, engine::month_count);
    } else if (name == "--formato") {
        if (value == "relatorio")
            o.format = output_format::report;
        else if (value == "csv")
            o.format = output_format::csv;
        else if (value == "tsv")
            o.format = output_format::tsv;
        else if (value == "geojson")
            o.format = output_format::geojson;
        else
            throw usage_error("--formato: " + engine::quoted_for_message(value) +
                              " não é relatorio, csv, tsv nem geojson");
    } else if (name == "--virgula") {
        o.decimal_comma = true;
    } else if (name == "--ponto") {
        o.decimal_point = true;
    } else if (name == "--saida") {
        // Catches "--saida=" with nothing after the '='.
        if (value.empty()) throw usage_error("--saida: falta o nome do arquivo");
        o.output = value;
    } else if (name == "--lon") {
        // The text is kept beside the number so check_command can tell whether --lon was given: an
        // empty text means it never was.
        o.lon_text = value;
        o.lon = coordinate(name, value);
    } else if (name == "--lat") {
        o.lat_text = value;
        o.lat = coordinate(name, value);
    } else if (name == "--alt") {
        o.alt_text = value;
        o.alt = coordinate(name, value);
    } else if (name == "--nome") {
        o.name = engine::to_utf8(value); // a Latin-1 terminal gives Latin-1 bytes
        if (const std::string problem = engine::name_problem(o.name); !problem.empty())
            throw usage_error("--nome: " + problem);
    } else if (name == "--dem") {
        if (value.empty()) throw usage_error("--dem: falta o nome do arquivo");
        o.dem = value;
    } else if (name == "--passo") {
        const auto step = engine::parse_number(value);
        // Written as a negated range test so that a NaN, for which every comparison is false, is
        // refused too.
        if (!step || !(*step >= 1e-5 && *step <= 1))
            throw usage_error("--passo: " + engine::quoted_for_message(value) +
                              " não é um tamanho de célula de 0.00001 a 1 grau");
        o.step = *step;
    } else if (name == "--tipo") {
        const std::array<std::string_view, 4> kinds{"", "tmed", "tmax", "tmin"};
        // The search starts past the empty first entry, so an empty value cannot match it. tmed
        // gives 1, tmax 2 and tmin 3, the same order as band_name's table.
        const auto kind = std::find(kinds.begin() + 1, kinds.end(), value);
        if (kind == kinds.end())
            throw usage_error("--tipo: " + engine::quoted_for_message(value) + " não é tmed, tmax nem tmin");
        o.kind = static_cast<int>(kind - kinds.begin());
    } else if (name == "--compressao") {
        if (value == "zstd")
            o.compression = grid_compression::zstd;
        else if (value == "deflate")
            o.compression = grid_compression::deflate;
        else if (value == "nenhuma")
            o.compression = grid_compression::none;
        else
            throw usage_error("--compressao: " + engine::quoted_for_message(value) +
                              " não é zstd, deflate nem nenhuma");
    } else if (name == "--estrito") {
        o.strict = true;
    } else if (name == "--so-estimativas") {
        o.estimates_only = true;
    } else if (name == "--colunas") {
        o.columns = column_choice_of(value);
    } else if (name == "--erro") {
        o.errors = true;
    } else if (name == "--estimativa") {
        // Takes the spelling both without and with the accent.
        if (value == "superficie" || value == "superfície")
            o.refined = false;
        else if (value == "refinada")
            o.refined = true;
        else
            throw usage_error("--estimativa: " + engine::quoted_for_message(value) + " não é superficie nem refinada");
    } else if (name == "--indices") {
        o.indices = true;
    } else if (name == "--base-graus-dia") {
        const auto base = engine::parse_number(value);
        // The negated range test refuses NaN here too, and the bounds -50 and 50 are themselves
        // accepted.
        if (!base || !(*base >= -50 && *base <= 50))
            throw usage_error("--base-graus-dia: " + engine::quoted_for_message(value) +
                              " não é uma temperatura de -50 a 50 °C");
        o.degree_day_base = *base;
    } else if (name == "--aquecimento") {
        const engine::warming_parse parsed = engine::parse_warming(value);
        // The message text comes from engine::warming_error_text for the error parse_warming
        // found.
        if (parsed.error)
            throw usage_error("--aquecimento: " + engine::quoted_for_message(value) + " " +
                              engine::warming_error_text(*parsed.error));
        o.warming = parsed.scenario;
    } else if (name == "--help" || name == "-h") {
        o.help = true;
    } else if (name == "--version") {
        o.version = true;
    }
}

// Checks that every option given belongs to the command and that the command has what it needs.
void check_command(const options& o, const std::vector<std::string_view>& given, std::size_t positionals)
{
    // find_option cannot return nullptr here, because given holds only names taken from
    // known_options.
    for (const std::string_view name : given)
        if (!taken_by(*find_option(name), o.what))
            throw usage_error("a opção " + std::string(name) + " não vale para " + std::string(command_name(o.what)));
    // "-" in o.output stands for standard output, which grade cannot write to.
    if (o.what == command::grid && o.output == "-")
        throw usage_error("grade precisa de --saida ARQUIVO.tif (um GeoTIFF não vai para a saída padrão)");
    // Only pontos and serie read an input file. The count excludes the command name, so "pontos a
    // b" gives 2 and is refused.
    const std::size_t allowed = o.what == command::points || o.what == command::series ? 1 : 0;
    if (positionals > allowed)
        throw usage_error(allowed == 1 ? std::string(command_name(o.what)) + " lê um arquivo só"
                                       : std::string(command_name(o.what)) + " não lê arquivo");
    // Area 0 comes from "--area auto" or from no --area at all, and both are refused for postos.
    if (o.what == command::stations && o.area == 0)
        throw usage_error("postos precisa de --area 1, 2 ou 3 (a rede de postos é de uma área)");
    const auto has = [&](std::string_view option) {
        return std::find(given.begin(), given.end(), option) != given.end();
    };
    // serie with a file takes its places from the file, so single-place options and the report
    // format are refused.
    if (o.what == command::series && positionals == 1) {
        // The series of the places of a file.
        for (const std::string_view option : {"--lon", "--lat", "--alt", "--nome"})
            if (has(option))
                throw usage_error("serie lê os locais de um arquivo ou um local de --lon, --lat e --alt, não os dois");
        if (o.format == output_format::report)
            throw usage_error("serie ARQUIVO escreve uma tabela (csv ou tsv); o relatório é o de um local só");
    } else if (o.what == command::series) {
        // Without a file, all three of --lon, --lat and --alt are required. Their stored texts
        // stay empty only when the options were never given.
        for (const auto& [text, option] :
             {std::pair{&o.lon_text, "--lon"}, std::pair{&o.lat_text, "--lat"}, std::pair{&o.alt_text, "--alt"}})
            if (text->empty()) throw usage_error("serie precisa de ARQUIVO ou de " + std::string(option));
        // These three shape a table read from a file, so they are refused for a single place.
        for (const std::string_view option : {"--estrito", "--so-estimativas", "--colunas"})
            if (has(option)) throw usage_error("a opção " + std::string(option) + " vale para serie ARQUIVO");
    }
    // GeoJSON is a point per place, so it is only for pontos.
    if (o.format == output_format::geojson && o.what != command::points)
        throw usage_error("--formato geojson vale para pontos");
    // Each flag alone is fine. Together they contradict each other.
    if (o.decimal_comma && o.decimal_point) throw usage_error("--virgula e --ponto não valem juntas: escolha uma");
    // The decimal flags only change csv and tsv output, so they are refused with the two formats
    // whose decimal mark is fixed.
    for (const std::string_view option : {"--virgula", "--ponto"}) {
        if (has(option) && o.format == output_format::report)
            throw usage_error(std::string(option) +
                              " vale para os formatos csv e tsv; o relatório usa sempre o ponto decimal");
        if (has(option) && o.format == output_format::geojson)
            throw usage_error(std::string(option) +
                              " vale para os formatos csv e tsv; o GeoJSON usa sempre o ponto decimal");
    }
    // The report options are refused one by one, so the message names the option to drop.
    if (o.format == output_format::report) {
        // The report is the program's, byte for byte: its values and nothing beside them.
        for (const std::string_view option : {"--erro", "--indices", "--so-estimativas"})
            if (has(option)) throw usage_error("a opção " + std::string(option) + " não vale para o relatório");
        if (o.refined)
            throw usage_error("o relatório é o das superfícies: --estimativa refinada vale para csv, tsv e geojson");
        if (!o.warming.today())
            throw usage_error("o relatório é o do clima de hoje: --aquecimento vale para csv, tsv e geojson");
    }
    // The degree-day base only affects the indices, so it needs --indices.
    if (has("--base-graus-dia") && !o.indices) throw usage_error("--base-graus-dia vale com --indices");
}

} // namespace

// Picks the output table's style. An explicit --virgula or --ponto wins; otherwise a ';' input
// separator gives the decimal comma. A ';' input with no flag gives semicolon_csv, and a ',' input
// with --virgula also gives semicolon_csv. tsv keeps the tab in either case and carries only the
// comma choice.
engine::csv_style options::table_style(char input_separator) const
{
    const bool comma = decimal_comma || (!decimal_point && input_separator == ';');
    if (format == output_format::tsv) return {'\t', comma, false};
    return comma ? engine::semicolon_csv : engine::comma_csv;
}

// Options may come before or after the command name, since every non-option argument is collected
// in positionals in order. The first is the command and the second the input.
options parse_options(const std::vector<std::string>& args)
{
    options o;
    std::vector<std::string> positionals;
    std::vector<std::string_view> given;
    bool options_end = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // "-" (standard input), an empty argument and anything not starting with '-' are
        // positionals, and after "--" every argument is one.
        if (options_end || arg == "-" || arg.empty() || arg[0] != '-') {
            positionals.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        const auto equals = arg.find('=');
        // "--area=2" is split at the first '=': the name is "--area" and the value "2". Without
        // '=' the whole argument is the name.
        const std::string_view name = std::string_view(arg).substr(0, equals);
        const option_info* info = find_option(name);
        if (!info) throw usage_error("opção desconhecida: " + arg);
        std::string value;
        if (info->takes_value) {
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else {
                if (i + 1 == args.size()) throw usage_error(std::string(name) + ": falta o valor");
                // The next argument is taken as the value even when it starts with '-', so "--lon
                // -37.5" works.
                value = args[++i];
            }
        } else if (equals != std::string::npos) {
            throw usage_error(std::string(name) + " não leva valor");
        }
        apply(o, name, value);
        // Records the table's own name, a view into static storage, for check_command's membership
        // tests.
        given.push_back(info->name);
    }
    // --help and --version skip the command and all its checks, so "ruzerur-cli --help" needs no
    // command. Unknown options and bad values given before them have already thrown by this point.
    if (o.help || o.version) return o;

    if (positionals.empty()) throw usage_error("falta o comando: pontos, postos, serie ou grade");
    const std::string& name = positionals.front();
    if (name == "pontos")
        o.what = command::points;
    else if (name == "postos")
        o.what = command::stations;
    else if (name == "serie")
        o.what = command::series;
    else if (name == "grade")
        o.what = command::grid;
    else
        throw usage_error("comando desconhecido: " + name + " (são pontos, postos, serie e grade)");
    // A third positional is not stored but is counted, so check_command refuses it.
    if (positionals.size() > 1) o.input = positionals[1];
    o.series_file = o.what == command::series && positionals.size() > 1;
    // positionals is known non-empty here, so the subtraction cannot wrap.
    check_command(o, given, positionals.size() - 1);
    return o;
}

// The help text in UTF-8. The caller converts it with in_user_encoding before printing.
std::string help_text()
{
    return "Uso: ruzerur-cli pontos [ARQUIVO|-] [OPÇÕES]\n"
           "     ruzerur-cli postos --area N [OPÇÕES]\n"
           "     ruzerur-cli serie --lon X --lat Y --alt Z [--nome TEXTO] [OPÇÕES]\n"
           "     ruzerur-cli serie ARQUIVO|- [OPÇÕES]\n"
           "     ruzerur-cli grade [--dem ARQUIVO] [--passo GRAUS] [--mes N] [--tipo T]\n"
           "                       [--estimativa E] [--aquecimento C] [--compressao C]\n"
           "                       --saida ARQUIVO.tif\n"
           "\n"
           "Estima as temperaturas médias, máximas e mínimas mensais (°C) de locais do\n"
           "Nordeste do Brasil a partir da longitude, latitude e altitude.\n"
           "\n"
           "Comandos:\n"
           "  pontos     cada local de ARQUIVO (ou da entrada padrão, com - ou sem\n"
           "             arquivo): arquivo de pontos do programa (contagem, depois\n"
           "             longitude latitude altitude nome) ou tabela CSV/TSV de uma\n"
           "             planilha, com cabeçalho (lon/longitude/x, lat/latitude/y,\n"
           "             alt/altitude/elevacao, nome/município/cidade/local/estação, em\n"
           "             maiúsculas ou minúsculas, com ou sem acentos) ou sem cabeçalho\n"
           "             (lon, lat[, alt[, nome]]); UTF-8, Windows-1252 ou UTF-16\n"
           "  postos     os postos convencionais registrados da área, com seus códigos\n"
           "  serie      a série mensal de um local, ano a ano, com a anomalia do mar;\n"
           "             com ARQUIVO, a de cada local dele, uma linha por ano e mês\n"
           "  grade      um GeoTIFF com a estimativa de cada célula de terra dos nove\n"
           "             estados, sobre um raster de elevação\n"
           "\n"
           "Opções:\n"
           "  --area 1|2|3|auto  área das equações (padrão auto: a área dos estados que\n"
           "                     contêm o local)\n"
           "  --mes 0..12        mês (padrão 0: todos os meses)\n"
           "  --formato relatorio|csv|tsv|geojson\n"
           "                     relatorio: o relatório do programa; csv (padrão) ou tsv:\n"
           "                     uma linha por local; geojson: um ponto por local (pontos)\n"
           "  --virgula          vírgula decimal; no csv, ';' como separador e a marca\n"
           "                     UTF-8 no início (o tsv mantém a tabulação)\n"
           "  --ponto            ponto decimal; no csv, ',' como separador. Sem uma\n"
           "                     nem outra, a tabela de saída segue a de entrada: uma\n"
           "                     tabela com ';' (a das planilhas em português) sai com\n"
           "                     ';' e vírgula decimal, as demais com ',' e ponto; os\n"
           "                     números das colunas mantidas seguem a saída\n"
           "  --saida ARQUIVO    escreve em ARQUIVO, por inteiro ou nada, em vez da\n"
           "                     saída padrão\n"
           "  --estrito          para no primeiro local sem estimativa (saída 1); sem\n"
           "                     ela, o local sai com os valores vazios e o motivo na\n"
           "                     coluna aviso, e um resumo vai para a saída de erros\n"
           "  --so-estimativas   só nome, coordenadas e estimativas, sem as demais\n"
           "                     colunas da entrada (que por padrão vêm antes)\n"
           "  --colunas lon=COL,lat=COL,alt=COL,nome=COL\n"
           "                     as colunas da tabela, pelo nome do cabeçalho\n"
           "  --erro             uma coluna ± depois de cada valor\n"
           "  --estimativa superficie|refinada\n"
           "                     superficie (padrão): a das equações, a dos relatórios;\n"
           "                     refinada: corrigida pelos postos de ajuste próximos, com\n"
           "                     o erro padrão do local (pontos, postos, grade)\n"
           "  --indices          média e amplitude anuais, ETP de Thornthwaite e\n"
           "                     graus-dia, por mês e no ano (pontos)\n"
           "  --base-graus-dia T temperatura base dos graus-dia (padrão 10 °C)\n"
           "  --aquecimento C    cenário de sensibilidade: soma C °C (de -5 a +10, com\n"
           "                     ponto ou vírgula: 2.5 ou 2,5) a toda estimativa, um\n"
           "                     aquecimento uniforme, não uma projeção; a tabela ganha\n"
           "                     a coluna aquecimento e o GeoTIFF o metadado AQUECIMENTO\n"
           "                     (pontos, postos, serie, grade; não vale para o relatório)\n"
           "  --lon X            longitude em graus, negativa a oeste (serie)\n"
           "  --lat Y            latitude em graus, negativa ao sul (serie)\n"
           "  --alt Z            altitude em metros (serie)\n"
           "  --nome TEXTO       nome do local (serie)\n"
           "  --dem ARQUIVO      raster de elevação em metros, GeoTIFF ou outro formato do\n"
           "                     GDAL (grade; padrão: a grade ETOPO5 de 5' do programa)\n"
           "  --passo GRAUS      tamanho das células (grade; padrão: as do raster)\n"
           "  --tipo tmed|tmax|tmin\n"
           "                     só um tipo de temperatura (grade; padrão: os três)\n"
           "  --compressao zstd|deflate|nenhuma\n"
           "                     compressão do GeoTIFF (grade; padrão: zstd, ou deflate\n"
           "                     onde o GDAL não grava zstd; deflate para programas que\n"
           "                     não leem zstd)\n"

           "  -h, --help         mostra esta ajuda\n"
           "  --version          mostra a versão\n"
           "\n"
           "Limites: longitude de -180 a 180 e latitude de -90 a 90 graus decimais\n"
           "(negativas a oeste e ao sul; uma longitude positiva que, negativa, cairia no\n"
           "Nordeste é tomada por falta do sinal); altitude de -500 a 9000 m (vazia ou\n"
           "sem coluna: sugerida das altitudes conhecidas próximas); nome de até 1000\n"
           "caracteres, sem caracteres de controle. Com --area auto o local deve ficar nos\n"
           "nove estados das áreas (até 5 km fora do contorno, com aviso); a série segue\n"
           "os limites da janela da série de cada área.\n"
           "\n"
           "Exemplos:\n"
           "  ruzerur-cli pontos locais.csv --saida temperaturas.csv\n"
           "  ruzerur-cli pontos pontos.dat --area 1 --mes 3 --formato relatorio\n"
           "  ruzerur-cli serie --lon -37.5 --lat -6 --alt 550 --nome Patos --virgula \\\n"
           "      --saida patos.csv\n"
           "\n"
           "Saída: 0 sucesso (também com locais sem estimativa, sem --estrito), 1 entrada\n"
           "ou dados inválidos, 2 linha de comando inválida.\n";
}

// One line with the version and a final newline.
std::string version_text()
{
    return std::string("ruzerur-cli ") + RUZERUR_VERSION + "\n";
}

} // namespace cli
