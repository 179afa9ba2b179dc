// prompts.h: every message box and file dialog of the program goes through here, so tests can
// answer them.
#pragma once

#include <QString>

class QWidget;

/// A file chosen in a save dialog and the filter (1-based) the user left chosen in it.
struct ChosenFile
{
    QString path; ///< empty when the dialog was cancelled
    int filter = 0;
};

/// Icon of a message box.
enum class PromptIcon { Exclamation, Question };

class Prompts
{
public:
    virtual ~Prompts() = default;

    /// A message box with an OK button. An empty title shows the application's own title.
    virtual void message(QWidget* parent, PromptIcon icon, const QString& title, const QString& text) = 0;

    /// A Yes/No question with No as the default button; true for Yes.
    virtual bool askYesNo(QWidget* parent, const QString& title, const QString& text) = 0;

    /// The system's file dialog. filter is "|"-separated pairs of description and pattern
    /// ("Text Files (*.txt)|*.txt"), selectedFilter the 1-based pair preselected. Returns the
    /// chosen path, or an empty text when the dialog was cancelled.
    virtual QString openFileName(QWidget* parent, const QString& filter, int selectedFilter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& filter, int selectedFilter) = 0;

    /// The save dialog, as saveFileName, also telling which filter the user left chosen, for a save
    /// whose format the filter picks; suggestedName (a file name, no folder) is offered in it. By
    /// default saveFileName with the preselected filter.
    virtual ChosenFile saveFileWithFilter(QWidget* parent, const QString& filter, int selectedFilter,
                                          const QString& suggestedName = {});
};

/// The real message boxes and file dialogs.
class QtPrompts final : public Prompts
{
public:
    void message(QWidget* parent, PromptIcon icon, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& filter, int selectedFilter) override;
    QString saveFileName(QWidget* parent, const QString& filter, int selectedFilter) override;
    /// Opens in the folder of the last file saved, or else the user's documents folder.
    ChosenFile saveFileWithFilter(QWidget* parent, const QString& filter, int selectedFilter,
                                  const QString& suggestedName = {}) override;
};

/// The prompts the program uses: the real ones unless a test has put its own in.
Prompts& prompts();

/// Puts p in place of the real prompts (tests); nullptr puts the real ones back.
void setPrompts(Prompts* p);
