// point_chooser.h: the point-file chooser `Nome`, where the user picks a "*.dat" point file and
// starts its estimation.
#pragma once

#include <QStringList>
#include <QWidget>

#include "windows/points/point_chooser_lists.h"

QT_BEGIN_NAMESPACE
class QLineEdit;
class QPushButton;
QT_END_NAMESPACE

namespace engine {
struct app_state;
}
class MainWindowLink;

class PointChooser final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PointChooser)

public:
    /// A chooser whose lists start at the working directory; volumeRoots fill the drive list.
    /// The window deletes itself when it closes.
    PointChooser(engine::app_state& state, MainWindowLink& link, QWidget* parent = nullptr,
                 const QStringList& volumeRoots = mountedVolumeRoots());

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls(const QStringList& volumeRoots);
    void connectSignals();
    void startAtWorkingDirectory();

    void Drive1_Change();
    void Dir1_Change();
    void File1_Click();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    QLineEdit* nomearq = nullptr;
    FileList* File1 = nullptr;
    DirectoryList* Dir1 = nullptr;
    DriveList* Drive1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;

    engine::app_state& m_state;
    MainWindowLink& m_link;
};
