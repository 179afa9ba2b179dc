// save_name.cpp: the name a window's export writes under.
#include "windows/common/save_name.h"

#include <QFileInfo>

#include "toolkit/prompts.h"

QString chooseSaveName(QWidget* parent, const QString& filter, const QString& suffix)
{
    QString name = prompts().saveFileName(parent, filter, 1);
    if (name.isEmpty()) return {};
    if (QFileInfo(name).suffix().isEmpty()) name += QLatin1Char('.') + suffix;
    if (QFileInfo::exists(name) &&
        !prompts().askYesNo(parent, QStringLiteral("Ruzerur"),
                            QStringLiteral("O arquivo\n") + name + QStringLiteral("\njá existe. Substituí-lo?")))
        return {};
    return name;
}
