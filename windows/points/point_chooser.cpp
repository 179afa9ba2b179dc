// point_chooser.cpp: the point-file chooser `Nome`.
#include "windows/points/point_chooser.h"

#include <exception>
#include <filesystem>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "engine/reports/runs.h"
#include "toolkit/close_reason.h"
#include "toolkit/main_window_link.h"
#include "toolkit/prompts.h"
#include "toolkit/twips.h"
#include "windows/common/report_failure.h"

namespace {

const QString filePattern = QStringLiteral("*.dat");
const QString rootDirectory = QStringLiteral("/");

const QString helpText = QStringLiteral("O arquivo deve ser do tipo texto (*.dat) com as informações:\n"
                                        "número de linhas, longitude, latitude, altitude e nome do posto\n"
                                        "Exemplo:\n"
                                        "      02\n"
                                        "      -45.2   -7.2    120  Nome do posto1\n"
                                        "      -35.8 -10.7  1200  Nome do posto2");

} // namespace

PointChooser::PointChooser(engine::app_state& state, MainWindowLink& link, QWidget* parent,
                           const QStringList& volumeRoots)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_state(state), m_link(link)
{
    setObjectName(QStringLiteral("Nome"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ruzerur - 2.0 - Localiza arquivo"));
    setFixedSize(twips::size(5625, 4035));
    move(twips::point(6165, 1860));
    createControls(volumeRoots);
    startAtWorkingDirectory();
    connectSignals();
}

void PointChooser::createControls(const QStringList& volumeRoots)
{
    nomearq = new QLineEdit(filePattern, this);
    nomearq->setObjectName(QStringLiteral("nomearq"));
    nomearq->setGeometry(twips::rect(240, 240, 5055, 375));

    File1 = new FileList(filePattern, this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twips::rect(240, 840, 2175, 2010));

    Dir1 = new DirectoryList(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twips::rect(2880, 960, 2415, 1380));

    Drive1 = new DriveList(volumeRoots, this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twips::rect(2880, 2520, 2415, 315));

    const auto button = [this](const QString& name, const QString& caption, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setGeometry(twips::rect(left, 3240, 1335, 375));
        return b;
    };
    Command1 = button(QStringLiteral("Command1"), QStringLiteral("Ler"), 600);
    Command3 = button(QStringLiteral("Command3"), QStringLiteral("Ajuda"), 2160);
    Command2 = button(QStringLiteral("Command2"), QStringLiteral("Cancelar"), 3720);
}

// The lists start where the program stands: its working directory and the volume holding it. This
// raises no change, so nomearq keeps "*.dat".
void PointChooser::startAtWorkingDirectory()
{
    if (!Dir1->setPath(QDir::currentPath())) Dir1->setPath(rootDirectory);
    File1->setPath(Dir1->path());
    Drive1->selectDriveOf(Dir1->path());
}

void PointChooser::connectSignals()
{
    connect(Drive1, &QComboBox::currentIndexChanged, this, &PointChooser::Drive1_Change);
    connect(Dir1, &DirectoryList::pathChanged, this, &PointChooser::Dir1_Change);
    // A click, and a selection moved with the keyboard, both count as a click on the file.
    connect(File1, &QListWidget::itemClicked, this, &PointChooser::File1_Click);
    connect(File1, &QListWidget::itemSelectionChanged, this, &PointChooser::File1_Click);
    connect(Command1, &QPushButton::clicked, this, &PointChooser::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &PointChooser::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &PointChooser::Command3_Click);
}

void PointChooser::Drive1_Change()
{
    if (!Dir1->setPath(Drive1->drive())) {
        // A volume that cannot be read (an empty card reader, a lost network share): back to the
        // root of the file system, and the lists go there.
        Drive1->selectDriveOf(rootDirectory);
        prompts().message(this, PromptIcon::Exclamation, QString(), QStringLiteral("Drive sem disco"));
        if (!Dir1->setPath(rootDirectory)) Drive1->selectDriveOf(Dir1->path());
    }
    nomearq->setText(Dir1->path());
}

void PointChooser::Dir1_Change()
{
    File1->setPath(Dir1->path());
    // The drive list follows when the user walks up out of a volume or down into another.
    Drive1->selectDriveOf(Dir1->path());
    // No file is selected right after the change, so the box holds the directory.
    nomearq->setText(Dir1->path());
}

void PointChooser::File1_Click()
{
    const QString name = File1->fileName();
    if (!name.isEmpty()) nomearq->setText(filePathIn(Dir1->path(), name));
}

void PointChooser::Command1_Click()
{
    const std::filesystem::path path = QFile::encodeName(nomearq->text()).toStdString();
    try {
        engine::run_point_estimate(m_state, path, [this] { m_link.showReport(); });
    } catch (const std::exception& error) {
        showRunFailure(this, error);
    }
    close();
}

void PointChooser::Command2_Click()
{
    close();
    m_link.centerMainWindow();
}

void PointChooser::Command3_Click()
{
    prompts().message(this, PromptIcon::Exclamation, QStringLiteral("Ruzerur"), helpText);
}

void PointChooser::closeEvent(QCloseEvent* event)
{
    // The window offers no close box; a close forced through the window system (a close key, the
    // window manager) is taken as "Cancelar", so the main window does not stay aside.
    if (closeReason(event) == CloseReason::WindowSystem) m_link.centerMainWindow();
    QWidget::closeEvent(event);
}
