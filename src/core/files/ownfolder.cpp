// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/ownfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tracory {

namespace {

const QString kOwnFolderName = QStringLiteral("Tracory");

QString notesProblem(const QString &folder, const QString &notesSource)
{
    if (notesSource.isEmpty())
        return QStringLiteral("the browser's notes (%1) were not found in the installation; "
                              "its NOTES button will report them missing")
            .arg(kNotesFileName);
    // Both values go in through one call, so a "%2" inside the source path is not taken for the
    // second placeholder.
    return QStringLiteral("the browser's notes could not be copied from '%1' into '%2'").arg(notesSource, folder);
}

} // namespace

QString ownFolderIn(const QString &home)
{
    return QDir::cleanPath(QDir(home).absoluteFilePath(kOwnFolderName));
}

QString homeFolderOfEnvironment()
{
    const QString home = qEnvironmentVariable("HOME");
    // An unset, empty or relative HOME gives an empty string, so the result never depends on the
    // current folder.
    return QDir::isAbsolutePath(home) ? QDir::cleanPath(home) : QString();
}

QString ownFolderParent()
{
#ifdef Q_OS_WIN
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty())
        return documents;
#endif
    // On Windows this is reached only when the system names no documents folder.
    return homeFolderOfEnvironment();
}

// The steps run from the folder to its notes. A folder that is blocked, cannot be made or cannot
// be written to sets problem and ends the work; missing notes set only warning, as the folder
// itself is usable by then.
OwnFolderPreparation prepareOwnFolder(const QString &folder, const QString &notesSource)
{
    OwnFolderPreparation preparation;
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir()) {
        preparation.problem = QStringLiteral("'%1' is in the way of the folder Tracory works in: it is not a folder")
                                  .arg(folder);
        return preparation;
    }
    if (!QDir().mkpath(folder)) {
        preparation.problem = QStringLiteral("the folder '%1' cannot be made").arg(folder);
        return preparation;
    }
    // Asks through a new QFileInfo, because info may still hold what it cached before mkpath made
    // the folder.
    if (!QFileInfo(folder).isWritable()) {
        preparation.problem = QStringLiteral("the folder '%1' cannot be written to").arg(folder);
        return preparation;
    }
    const QString notes = QDir(folder).filePath(kNotesFileName);
    // Notes already there are left as they are, so the user's edits survive later starts.
    if (QFileInfo::exists(notes))
        return preparation;
    if (notesSource.isEmpty() || !QFile::copy(notesSource, notes)) {
        preparation.warning = notesProblem(folder, notesSource);
        return preparation;
    }
    // A copy keeps the installed file's read-only mode; the user's own copy is theirs to edit.
    QFile::setPermissions(notes, QFile::permissions(notes) | QFileDevice::WriteOwner);
    return preparation;
}

QString findInstalledNotes(const QString &programFolder, const QString &dataFromBin)
{
    // dataFromBin is taken relative to the program's folder; an absolute one is used as it stands.
    const QString beside = QDir(QDir(programFolder).filePath(dataFromBin)).filePath(kNotesFileName);
    if (QFileInfo(beside).isFile())
        return QDir::cleanPath(beside);
    // Searched only when no regular file lies at the first place. An empty result means not found,
    // which prepareOwnFolder turns into its warning.
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("tracory/") + kNotesFileName);
}

} // namespace tracory
