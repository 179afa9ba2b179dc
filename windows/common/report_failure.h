// report_failure.h: what the monthly and series windows say when the report itself could not be
// written, told apart from a bad input by the error's own kind.
#pragma once

#include <exception>
#include <optional>

#include <QString>

#include "engine/text/errors.h"

/// "Não foi possível gravar o relatório:" with the file and why, when error is a report that could
/// not be written (its folder, its lock or the file itself); nothing for any other failure, which
/// the window words as it always has.
std::optional<QString> reportWriteFailureText(const engine::data_error& error);

class QWidget;

/// The message of a failed monthly run (the stations' or a point file's), titled "Duveve": the
/// report that could not be written named as such, any other failure as "Erro encontrado tentando
/// abrir arquivo!".
void showRunFailure(QWidget* parent, const std::exception& error);
