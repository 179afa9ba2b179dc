// save_name.cpp: the name a window's export writes under.
#include "windows/common/save_name.h"

#include <QFileInfo>

ChosenFile chooseSaveFile(QWidget* parent, const QString& filter, int selectedFilter, const QString& suffix,
                          const QString& suggestedName)
{
    ChosenFile chosen = prompts().saveFileWithFilter(parent, filter, selectedFilter, suggestedName);
    if (chosen.path.isEmpty()) return {};
    // A name typed without an extension gets suffix, so "dados" with suffix "csv" becomes
    // "dados.csv". The replace question below then checks the name that will actually be written.
    if (QFileInfo(chosen.path).suffix().isEmpty()) chosen.path += QLatin1Char('.') + suffix;
    if (QFileInfo::exists(chosen.path) &&
        !prompts().askYesNo(parent, QStringLiteral("Ruzerur"),
                            QStringLiteral("O arquivo\n") + chosen.path + QStringLiteral("\njá existe. Substituí-lo?")))
        return {};
    return chosen;
}

QString chooseSaveName(QWidget* parent, const QString& filter, const QString& suffix, const QString& suggestedName)
{
    // selectedFilter 1 preselects the first filter. Only the path is kept, so which filter the
    // user ended on is dropped.
    return chooseSaveFile(parent, filter, 1, suffix, suggestedName).path;
}
