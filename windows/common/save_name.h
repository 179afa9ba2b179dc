// save_name.h: the name a window's "Exportar..." or "Salvar..." writes under, asked through the
// prompts.
#pragma once

#include <QString>

class QWidget;

/// The name the user chose in the save dialog (filter as Prompts takes it), with suffix added when
/// the name has none; empty when the user cancels or declines to replace an existing file.
QString chooseSaveName(QWidget* parent, const QString& filter, const QString& suffix);
