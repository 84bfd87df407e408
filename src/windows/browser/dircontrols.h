// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tracory {

class DriveList;
class FileList;
class FolderList;
class ShapeControl;
class SortedComboBox;

// The browser's controls under their design names. Only the browser's own
// folder uses them: the rest of the program goes through the window.
struct DirControls
{
    SortedComboBox *Combo1 = nullptr; // history of folders
    QLabel *Label14 = nullptr;
    QCheckBox *FilterBox = nullptr;
    QLineEdit *Text2 = nullptr;       // name filter text
    QPushButton *RefreshA = nullptr;
    QLabel *Defaultharddrive = nullptr;
    DriveList *Drive1 = nullptr;
    QPushButton *Notes = nullptr;
    FileList *File1 = nullptr;
    FolderList *Dir1 = nullptr;
    QLabel *Label19 = nullptr;
    QLabel *Label20 = nullptr;        // extension of the file pattern
    ShapeControl *Shape3 = nullptr;
    QPushButton *Quit = nullptr;
    QLineEdit *Text1 = nullptr;       // name of the selected file
    QLabel *Label2 = nullptr;         // data byte count or size warning; never shown
    QLabel *Label21 = nullptr;        // date, time and size of the file last clicked
    QLabel *Label1 = nullptr;         // source line of the file last clicked
    QLabel *Label13 = nullptr;
    QLabel *Label12 = nullptr;
    ShapeControl *Shape1 = nullptr;
};

} // namespace tracory
