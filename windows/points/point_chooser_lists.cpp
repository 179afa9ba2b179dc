// point_chooser_lists.cpp: the drive, directory and file lists of the point-file chooser.
#include "windows/points/point_chooser_lists.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QStyle>

namespace {

// Each item keeps its full path under this role, because its shown text is either the
// native-separator form or only the directory's name.
constexpr int pathRole = Qt::UserRole;
const QString fileSystemRoot = QStringLiteral("/");

// True when path is root itself or lies inside it.
bool isUnder(const QString& path, const QString& root)
{
    // Every absolute path lies under "/", and appending a slash here would test for "//" and match
    // nothing.
    if (root == fileSystemRoot) return path.startsWith(fileSystemRoot);
    return path == root || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

QStringList mountedVolumeRoots()
{
    // "/" is always offered even when no mounted volume reports it, and a root reported twice
    // appears once.
    QStringList roots{fileSystemRoot};
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // A single file mounted over another (as containers do with /etc/hosts) is no volume to browse.
        const QFileInfo root(volume.rootPath());
        if (volume.isValid() && (!root.exists() || root.isDir()) && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    // Sorting puts a root before the roots nested below it, e.g. "/" before "/mnt/usb".
    std::sort(roots.begin(), roots.end());
    return roots;
}

QString filePathIn(const QString& dir, const QString& name)
{
    // Avoids a doubled slash at the root: "/" and "a.dat" give "/a.dat", while "/home" gives
    // "/home/a.dat".
    if (dir.endsWith(QLatin1Char('/'))) return dir + name;
    return dir + QLatin1Char('/') + name;
}

DriveList::DriveList(const QStringList& roots, QWidget* parent) : QComboBox(parent)
{
    for (const QString& root : roots) addItem(QDir::toNativeSeparators(root), root);
}

QString DriveList::drive() const
{
    return currentData(pathRole).toString();
}

void DriveList::selectDriveOf(const QString& path)
{
    // The longest root containing the path wins: "/mnt/usb/x" lies under both "/" and "/mnt/usb",
    // so "/mnt/usb" is chosen; if no root matches, best stays -1 and no drive is shown.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = itemData(i, pathRole).toString();
        if (isUnder(path, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    // The signal blocker keeps this change from raising currentIndexChanged, so only a choice made
    // by the user reaches the drive's listeners.
    const QSignalBlocker quiet(this);
    setCurrentIndex(best);
}

DirectoryList::DirectoryList(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setIndentation(8);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemActivated, this, &DirectoryList::item_Activated);
}

bool DirectoryList::setPath(const QString& dir)
{
    const QFileInfo info(dir);
    // An empty, missing or unreadable directory is refused, leaving the path, the tree and the
    // signal untouched.
    if (dir.isEmpty() || !info.isDir() || !QDir(dir).isReadable()) return false;
    m_path = QDir::cleanPath(info.absoluteFilePath());
    fill();
    emit pathChanged(m_path);
    return true;
}

void DirectoryList::fill()
{
    clear();
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the current directory, each entry inside the one above it.
    QStringList chain;
    // Climbs until the root or a failed cdUp, prepending each level, so "/home/u" gives "/",
    // "/home", "/home/u".
    for (QDir up(m_path);;) {
        chain.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp()) break;
    }
    QTreeWidgetItem* current = nullptr;
    for (const QString& dirPath : chain) {
        // The root's file name is empty, so the root shows its own path.
        const QString name = QDir(dirPath).isRoot() ? dirPath : QFileInfo(dirPath).fileName();
        auto* item = current ? new QTreeWidgetItem(current) : new QTreeWidgetItem(this);
        item->setText(0, name);
        item->setIcon(0, openIcon);
        item->setData(0, pathRole, dirPath);
        current = item;
    }
    const QDir here(m_path);
    for (const QString& name : here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QTreeWidgetItem(current);
        item->setText(0, name);
        item->setIcon(0, closedIcon);
        item->setData(0, pathRole, here.filePath(name));
    }
    // Items cannot be expanded by the user, so the whole chain and the subdirectories are opened
    // here.
    expandAll();
    setCurrentItem(current);
    scrollToItem(current);
}

void DirectoryList::item_Activated(QTreeWidgetItem* item)
{
    if (item) setPath(item->data(0, pathRole).toString());
}

FileList::FileList(const QString& pattern, QWidget* parent) : QListWidget(parent), m_pattern(pattern) {}

void FileList::setPath(const QString& dir)
{
    m_path = dir;
    clear();
    // Without QDir::CaseSensitive the pattern ignores letter case, so "PONTOS.DAT" is listed too.
    addItems(QDir(dir).entryList({m_pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // With no row current, fileName() returns empty until the user picks a file.
    setCurrentRow(-1);
}

QString FileList::fileName() const
{
    const QListWidgetItem* item = currentItem();
    // The current item may be unselected, so only a selected one counts.
    return item && item->isSelected() ? item->text() : QString();
}
