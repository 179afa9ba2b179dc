// report_failure.cpp: the message for a report that could not be written.
#include "windows/common/report_failure.h"

#include <QFile>

#include "engine/files/output_file.h"
#include "toolkit/prompts.h"

std::optional<QString> reportWriteFailureText(const engine::data_error& error)
{
    if (error.problem() != engine::data_problem::write_failed) return std::nullopt;
    // The output file says why without the path; the folder and the lock name it in their message.
    const auto* output = dynamic_cast<const engine::output_error*>(&error);
    const QString why = QString::fromStdString(output ? output->reason() : std::string(error.what()));
    return QStringLiteral("Não foi possível gravar o relatório:\n") +
           QFile::decodeName(QByteArray::fromStdString(error.file().native())) + QStringLiteral("\n\n") + why;
}

void showRunFailure(QWidget* parent, const std::exception& error)
{
    const auto* data = dynamic_cast<const engine::data_error*>(&error);
    const auto written = data ? reportWriteFailureText(*data) : std::nullopt;
    prompts().message(parent, PromptIcon::Exclamation, QStringLiteral("Duveve"),
                      written.value_or(QStringLiteral("Erro encontrado tentando abrir arquivo!")));
}
