// save_name.h: the name a window's "Exportar..." or "Salvar..." writes under, asked through the
// prompts.
#pragma once

#include <QString>

#include "toolkit/prompts.h"

class QWidget;

/// The file the user chose in the save dialog (filter as Prompts takes it, selectedFilter counted
/// from 1), with suffix added when the name has none; suggestedName is offered in the dialog; an empty path when the user cancels or
/// declines to replace an existing file. The filter is the one chosen in the dialog.
ChosenFile chooseSaveFile(QWidget* parent, const QString& filter, int selectedFilter, const QString& suffix,
                          const QString& suggestedName = {});

/// The name of chooseSaveFile with the first filter preselected.
QString chooseSaveName(QWidget* parent, const QString& filter, const QString& suffix,
                       const QString& suggestedName = {});
