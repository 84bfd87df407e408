// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace tracory {

// The browser's notes, which the installation ships and the program shows
// from its working folder.
inline const QString kNotesFileName = QStringLiteral("TracoryNotesDIR.TXT");

// The folder the program keeps its files in when the desktop's menu starts
// it: one of its own in the home folder, never the home folder itself.
QString ownFolderIn(const QString &home);

// The home folder as the environment names it ($HOME), for the own folder.
// Empty when HOME is unset, empty or no absolute path: Qt takes the root
// folder for a home it cannot find, and the own folder would be made there.
QString homeFolderOfEnvironment();

// The user's folder that the own folder is made in: on Windows the user's
// Documents, where a Windows user looks for their files (the home folder
// there holds the system's own folders); elsewhere the home folder as the
// environment names it. Empty when none is known.
QString ownFolderParent();

// What making the own folder came to.
struct OwnFolderPreparation
{
    std::optional<QString> problem; // why the folder cannot be worked in; the program cannot start
    std::optional<QString> warning; // what is missing but not needed to start (the notes)
};

// Makes the folder when it is missing and copies the notes in when the folder
// has none; a copy the user already has is never replaced. notesSource is the
// installed notes file, or empty when none was found.
OwnFolderPreparation prepareOwnFolder(const QString &folder, const QString &notesSource);

// The installed notes file: in the data folder that lies at dataFromBin
// beside the program's own folder (an installation under any prefix), else in
// the desktop's data folders; empty when there is none.
QString findInstalledNotes(const QString &programFolder, const QString &dataFromBin);

} // namespace tracory
