// command_line.cpp: the program's command line, in Portuguese like the rest of the program.
#include "app/command_line.h"

#include <cstdio>

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "engine/text/text.h"

namespace {

// Registering both names lets "-h", "--help" and, in single-dash word mode, "-help" set this
// option, and its description also fills the %1 of the help text.
const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                    QStringLiteral("mostra esta ajuda e termina"));
const QCommandLineOption versionOption({QStringLiteral("v"), QStringLiteral("version")},
                                       QStringLiteral("mostra a versão do programa e termina"));

// The option lines take their words from the two options' descriptions through %1 and %2, so
// changing a description changes the help text too; RUZERUR_VERSION is joined to the literal, so
// it must be a string literal.
QString helpText()
{
    return QStringLiteral("Uso: ruzerur [opções]\n"
                          "\n"
                          "Ruzerur " RUZERUR_VERSION " - Estimativa de Temperatura.\n"
                          "Estima as temperaturas média, máxima e mínima do ar, mês a mês, para três áreas\n"
                          "do Nordeste do Brasil a partir da longitude, da latitude e da altitude de um local.\n"
                          "Sem opções, abre a janela principal do programa.\n"
                          "\n"
                          "Opções:\n"
                          "  -h, --help     %1\n"
                          "  -v, --version  %2\n"
                          "\n"
                          "Arquivos:\n"
                          "  Os arquivos de dados (coeficientes, postos, anomalias de TSM, contornos dos\n"
                          "  estados) são lidos da pasta do programa ou, no programa instalado, de\n"
                          "  <prefixo>/share/ruzerur.\n"
                          "  O relatório dados.txt é gravado na pasta do programa quando os dados estão\n"
                          "  nela e ela pode ser gravada; senão, na pasta de dados do usuário\n"
                          "  (~/.local/share/Ruzerur).\n")
        .arg(helpOption.description(), versionOption.description());
}

QString versionText()
{
    return QStringLiteral("ruzerur " RUZERUR_VERSION "\n"
                          "Ruzerur - Estimativa de Temperatura, versão " RUZERUR_VERSION "\n"
                          "Distribuição gratuita, licença MIT.\n");
}

// The options every Qt program takes (QGuiApplication, QApplication, the X11 platform), known here
// so that they are told from mistakes before the application exists: with a value, then without.
const QStringList qtValueOptions{
    QStringLiteral("platform"),    QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),      QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"), QStringLiteral("session"),            QStringLiteral("style"),
    QStringLiteral("stylesheet"),  QStringLiteral("qmljsdebugger"),      QStringLiteral("display"),
    QStringLiteral("geometry"),    QStringLiteral("title"),              QStringLiteral("icon"),
    QStringLiteral("name"),        QStringLiteral("visual"),             QStringLiteral("dialogs"),
    QStringLiteral("fontengine"),
};
// These take no value: once registered, "-reverse" is a known option, so answerCommandLine returns
// nothing and the application is left to act on it.
const QStringList qtFlagOptions{QStringLiteral("reverse"), QStringLiteral("widgetcount"),
                                QStringLiteral("testability"), QStringLiteral("nograb"), QStringLiteral("dograb"),
                                QStringLiteral("sync")};

// Single-dash words are long options ("-reverse" is not "-r -e -v ..."), as Qt's own options are.
void addOptions(QCommandLineParser& parser)
{
    // Without this mode "-reverse" would be split into -r -e -v ..., and its "-v" would print the
    // version instead of starting the program.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(helpOption);
    parser.addOption(versionOption);
    for (const QString& name : qtValueOptions) {
        // Naming a value makes the parser take the next argument with the option, so "-style
        // Fusion" does not leave "Fusion" as an unexpected argument.
        QCommandLineOption option(name, QString(), QStringLiteral("valor"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : qtFlagOptions) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// An argument as a message shows it: a control character in it cannot steer the terminal.
QString shown(const QString& argument)
{
    return QString::fromStdString(engine::printable(argument.toStdString()));
}

// Exit code 2, no standard output, and the text on standard error: misuse("opção mal formada")
// prints "ruzerur: opção mal formada" and then the line that points to --help.
CommandLineReply misuse(const QString& what)
{
    return {2, {}, QStringLiteral("ruzerur: %1\nUse \"ruzerur --help\" para ver as opções.\n").arg(what)};
}

} // namespace

std::optional<CommandLineReply> answerCommandLine(const QStringList& arguments)
{
    // parse() is used rather than process(), so the parser itself never prints or exits: every
    // answer comes back as a reply for main to print.
    QCommandLineParser parser;
    addOptions(parser);
    // The result is kept but looked at only after the two answering options, so "ruzerur --bogus
    // --help" still prints the help and ends with 0.
    const bool parsed = parser.parse(arguments);
    // "--help" and "--version" are answered whatever else is there, as before the window system.
    if (parser.isSet(helpOption)) return CommandLineReply{0, helpText(), {}};
    if (parser.isSet(versionOption)) return CommandLineReply{0, versionText(), {}};
    if (!parsed) {
        // Only the first unknown option is named, without its dashes as the parser stores it.
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            const QString& name = unknown.constFirst();
            // The dashes are put back from the length: "-x" is shown as "-x", while "-foo", read
            // as a long option, is shown as "--foo".
            return misuse(QStringLiteral("opção desconhecida: %1%2")
                              .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), shown(name)));
        }
        // The parse failed with no unknown option, as when "-style" is the last argument and has
        // no value.
        return misuse(QStringLiteral("opção mal formada"));
    }
    // Any positional argument is refused, and only the first one is named.
    if (!parser.positionalArguments().isEmpty())
        return misuse(QStringLiteral("argumento inesperado: %1").arg(shown(parser.positionalArguments().constFirst())));
    return std::nullopt;
}

// Both texts are written as UTF-8 bytes whatever the locale, and an empty text writes nothing;
// stdout is flushed so its text is out before the caller returns the code.
int printReply(const CommandLineReply& reply)
{
    const QByteArray output = reply.output.toUtf8();
    const QByteArray error = reply.error.toUtf8();
    std::fwrite(output.constData(), 1, std::size_t(output.size()), stdout);
    std::fwrite(error.constData(), 1, std::size_t(error.size()), stderr);
    std::fflush(stdout);
    return reply.exitCode;
}
