// point_chooser_lists.h: the drive, directory and file lists of the point-file chooser.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

/// Root paths of the volumes mounted on this system, sorted, with the file system's root "/" always
/// among them.
QStringList mountedVolumeRoots();

/// The path of the file name inside dir, joined by exactly one separator ("/" and "a.dat" give
/// "/a.dat").
QString filePathIn(const QString& dir, const QString& name);

/// The drive list: one entry per volume root.
class DriveList final : public QComboBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DriveList)

public:
    explicit DriveList(const QStringList& roots, QWidget* parent = nullptr);

    /// Root path of the selected volume.
    QString drive() const;

    /// Selects the volume that holds path (the longest root it lies under) without a change signal.
    void selectDriveOf(const QString& path);
};

/// The directory list: the chain of directories from "/" down to the current one, then the current
/// directory's subdirectories. A double click (or Enter) on an entry makes it the current directory.
class DirectoryList final : public QTreeWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DirectoryList)

public:
    explicit DirectoryList(QWidget* parent = nullptr);

    /// The current directory, without a trailing separator except for "/".
    QString path() const { return m_path; }

    /// Makes dir the current directory and emits pathChanged. Returns false, changing nothing, when
    /// dir does not exist or cannot be read.
    bool setPath(const QString& dir);

signals:
    void pathChanged(const QString& path);

protected:
    // Entries are always open, so no expand arrows are drawn.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    void fill();
    void item_Activated(QTreeWidgetItem* item);

    QString m_path;
};

/// The file list: the files of one directory whose names match a pattern (letter case ignored).
class FileList final : public QListWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileList)

public:
    FileList(const QString& pattern, QWidget* parent = nullptr);

    /// Lists the matching files of dir, none selected.
    void setPath(const QString& dir);
    QString path() const { return m_path; }

    /// Name of the selected file; empty when none is selected.
    QString fileName() const;

private:
    QString m_pattern;
    QString m_path;
};
