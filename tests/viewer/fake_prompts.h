// fake_prompts.h: answers the program's message boxes and file dialogs in window tests and
// records every one of them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "toolkit/prompts.h"

class FakePrompts final : public Prompts
{
public:
    struct Shown
    {
        PromptIcon icon;
        QString title;
        QString text;
    };

    QList<Shown> messages;  ///< message boxes, in order
    QList<Shown> questions; ///< Yes/No questions, in order
    bool answer = true;     ///< the answer to every question
    QString fileName;       ///< what the open and save dialogs return; empty means cancelled
    QStringList filters;    ///< the filter each dialog was given
    QList<int> selectedFilters;
    int chosenFilter = 0; ///< the filter a save dialog with a choice of filters answers; 0: the preselected one
    QStringList suggestedNames; ///< the name each save dialog with a choice of filters offered

    void message(QWidget*, PromptIcon icon, const QString& title, const QString& text) override
    {
        messages.append({icon, title, text});
    }
    bool askYesNo(QWidget*, const QString& title, const QString& text) override
    {
        questions.append({PromptIcon::Question, title, text});
        return answer;
    }
    QString openFileName(QWidget*, const QString& filter, int selectedFilter) override
    {
        return dialog(filter, selectedFilter);
    }
    QString saveFileName(QWidget*, const QString& filter, int selectedFilter) override
    {
        return dialog(filter, selectedFilter);
    }
    ChosenFile saveFileWithFilter(QWidget*, const QString& filter, int selectedFilter,
                                  const QString& suggestedName = {}) override
    {
        suggestedNames.append(suggestedName);
        return {dialog(filter, selectedFilter), chosenFilter == 0 ? selectedFilter : chosenFilter};
    }

private:
    QString dialog(const QString& filter, int selectedFilter)
    {
        filters.append(filter);
        selectedFilters.append(selectedFilter);
        return fileName;
    }
};
