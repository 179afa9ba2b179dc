// prompts.cpp: the real message boxes and file dialogs.
#include "toolkit/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QMessageBox>
#include <QStringList>

namespace {

Prompts* g_override = nullptr;

QString titleOrApplication(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// "All Files (*.*)|*.*|Text Files (*.txt)|*.txt" as Qt's filter list. "*.*" is widened to "*" so
// that files without a dot in their name are listed too.
QStringList qtFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1String("*.*"), QLatin1String("*"));
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i];
        const auto paren = description.indexOf(QLatin1Char('('));
        if (paren >= 0) description.truncate(paren);
        filters << description.trimmed() + QLatin1String(" (") + pattern + QLatin1Char(')');
    }
    return filters;
}

// The dialog's chosen file, or empty when cancelled; chosenFilter (when given) gets the 1-based
// filter the user left chosen.
QString runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter, int selectedFilter,
                      int* chosenFilter = nullptr, const QString& suggestedName = {})
{
    // A file saved goes, to begin with, where the last one went, or among the user's documents
    // (not in the folder the program happens to run in).
    static QString lastSaveFolder;
    QFileDialog dialog(parent);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setDirectory(lastSaveFolder.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                : lastSaveFolder);
        if (!suggestedName.isEmpty()) dialog.selectFile(suggestedName);
    }
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The overwrite question is the program's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = qtFilters(filter);
    dialog.setNameFilters(filters);
    if (selectedFilter >= 1 && selectedFilter <= filters.size()) dialog.selectNameFilter(filters[selectedFilter - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    if (chosenFilter) *chosenFilter = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (mode == QFileDialog::AcceptSave) lastSaveFolder = QFileInfo(dialog.selectedFiles().constFirst()).absolutePath();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void QtPrompts::message(QWidget* parent, PromptIcon icon, const QString& title, const QString& text)
{
    QMessageBox box(icon == PromptIcon::Exclamation ? QMessageBox::Warning : QMessageBox::Question,
                    titleOrApplication(title), text, QMessageBox::Ok, parent);
    box.exec();
}

bool QtPrompts::askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, titleOrApplication(title), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString QtPrompts::openFileName(QWidget* parent, const QString& filter, int selectedFilter)
{
    return runFileDialog(parent, QFileDialog::AcceptOpen, filter, selectedFilter);
}

QString QtPrompts::saveFileName(QWidget* parent, const QString& filter, int selectedFilter)
{
    return runFileDialog(parent, QFileDialog::AcceptSave, filter, selectedFilter);
}

ChosenFile QtPrompts::saveFileWithFilter(QWidget* parent, const QString& filter, int selectedFilter,
                                         const QString& suggestedName)
{
    ChosenFile chosen{{}, selectedFilter};
    chosen.path = runFileDialog(parent, QFileDialog::AcceptSave, filter, selectedFilter, &chosen.filter, suggestedName);
    return chosen;
}

ChosenFile Prompts::saveFileWithFilter(QWidget* parent, const QString& filter, int selectedFilter, const QString&)
{
    return {saveFileName(parent, filter, selectedFilter), selectedFilter};
}

Prompts& prompts()
{
    static QtPrompts real;
    return g_override ? *g_override : real;
}

void setPrompts(Prompts* p)
{
    g_override = p;
}
