// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "core/files/capturefile.h"
#include "windows/browser/captureloading.h"
#include "windows/browser/dircontrols.h"

#include <QWidget>

#include <optional>

namespace tracory {

class DesignSurface;
class Messenger;
class SharedZoom;
class TextFileShower;
class TracoryModel;
class Volumes;
struct AppState;

// The file browser window: drives, folders, capture files and the history of
// folders. Created hidden at start-up and shown without blocking the main
// window by DirRoute_Click; a double-click on a file loads it and closes the
// browser, EXIT closes it without loading.
//
// The handlers of the lists run whenever a list's value really changes,
// from code as from the user, so start-up moves the browser with
// goToDrive(), goToFolder() and listHistoryEntry() alone.
//
// The browser changes the program only through the model: the loader fills
// the channel buffers and names the file there, and EXIT offers the refresh
// and asks for the picture again. What it needs of the other windows it
// says in its signals.
//
// Its controls are its own: the window's code uses them by their design
// names, and the rest of the program reaches the window through what it
// offers here.
class TracoryDir : public QWidget, private DirControls
{
    Q_OBJECT
public:
    // textFiles shows the notes file.
    TracoryDir(TracoryModel &model, const Volumes &volumes, SharedZoom &zoom, Messenger &messenger,
               TextFileShower &textFiles, QWidget *parent = nullptr);

    // The main window's DIR button.
    void DirRoute_Click();

    // Refreshes the labels and the file list.
    void dirshow();

    void Drive1_Change();
    void Dir1_Change();
    void Combo1_Click(const QString &chosen);
    void File1_Click(const QString &name);
    void File1_dblClick(const QString &name);
    void Text1_DblClick();
    void Notes_Click();
    void Quit_Click();

    const LoadedFileSlots &loadedFile() const { return m_slots; }
    QString fileFilter() const { return FileFilter; }
    QString selectedPath() const { return SelectedPath; }

    // The window's controls, for tests that drive it; nothing else in the
    // program reaches them.
    DirControls &controls() { return *this; }
    const DirControls &controls() const { return *this; }

    // Start-up's moves of the browser: to the default drive, to the folder
    // to browse, and each entry of the history file into the history list.
    // Each runs the list's own handler, as a change of the list does.
    MaybeFailure goToDrive(const QString &drive);
    MaybeFailure goToFolder(const QString &path);
    void listHistoryEntry(const QString &entry);

    DesignSurface &surface() { return *m_surface; }

Q_SIGNALS:
    // A failure for the message window, ErrorContext set while it is told.
    void failed(const Failure &failure);
    // DIR is opening the browser: the main window's trace picture is
    // repainted first.
    void opening();
    // EXIT has hidden the browser: the main window is repainted and brought
    // to the front, before the refresh is offered and the picture drawn.
    void exited();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindControls();
    void wire();
    // dirshow's steps; a failure stops them where it happens.
    MaybeFailure showDirectory();
    // The path of a listed file: the list's folder and the name, in the
    // platform's path form.
    QString listedPath(const QString &name) const;
    bool onDefaultDrive(const QString &path) const;
    // The history add rule for a folder, shown in Combo1.
    void addToHistory(const QString &folder);
    // EXIT's history step: sorted, de-duplicated, written and shown again.
    void writeHistory();
    void report(const Failure &failure);
    // A capture file measured, its path the context of a failure, which is
    // reported: then nothing.
    std::optional<FileMeasure> measureReporting(const QString &path);

    TracoryModel &m_model;
    const AppState &m_state;
    const Volumes &m_volumes;
    Messenger &m_messenger;
    TextFileShower &m_textFiles;
    DesignSurface *m_surface = nullptr;
    LoadedFileSlots m_slots;
    QString FileFilter;
    QString SelectedPath;
};

} // namespace tracory
