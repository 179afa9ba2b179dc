// fakes.h: a main window and prompts that record what the secondary windows ask of them, and a
// program folder filled with fixture data, for the window tests.
#pragma once

#include <filesystem>
#include <memory>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include "engine/core/app_state.h"
#include "toolkit/main_window_link.h"
#include "toolkit/prompts.h"

struct RecordedMessage
{
    QWidget* parent = nullptr;
    PromptIcon icon = PromptIcon::Exclamation;
    QString title;
    QString text;
};

/// Answers every prompt at once and records it; a Yes/No question is answered No.
class RecordingPrompts final : public Prompts
{
public:
    void message(QWidget* parent, PromptIcon icon, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const QString& filter, int selectedFilter) override;
    QString saveFileName(QWidget* parent, const QString& filter, int selectedFilter) override;

    /// The texts of the message boxes shown, in order.
    QStringList texts() const;

    QList<RecordedMessage> messages;
};

/// Stands for the main window: records each call in calls ("moveAside", "loadCoefficients",
/// "loadCoefficients failed", "centerMainWindow", "setOptionText <text>", "showReport",
/// "closeViewerAndQuit"). Coefficients are loaded for real from the state's app_dir, and a shown
/// report is read back from its "dados.txt" into reports.
class FakeMainWindow final : public MainWindowLink
{
public:
    explicit FakeMainWindow(engine::app_state& state);

    QWidget* mainWidget() override { return m_widget.get(); }
    void moveAside() override;
    void centerMainWindow() override;
    void setOptionText(const QString& text) override;
    bool loadCoefficients() override;
    void showReport() override;
    void closeViewerAndQuit() override;

    QStringList calls;
    QStringList reports;

private:
    engine::app_state& m_state;
    // Parent of every window the tests open; deleting it closes them all.
    std::unique_ptr<QWidget> m_widget;
};

/// A temporary program folder holding the committed fixture files: coefficients (the same for all
/// three areas), the anomaly file "tsm_tropical.txt" and the point file "pontos.dat".
class ProgramFolder
{
public:
    ProgramFolder();

    QString path() const { return m_dir.path(); }
    std::filesystem::path fsPath() const;
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    void remove(const QString& name) const;
    void write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

/// The bytes of a committed test file, by its path inside tests/data.
QByteArray fixture(const QString& relativePath);

/// The committed expected report of that name (tests/data/expected), as text.
QString expectedReport(const QString& name);
