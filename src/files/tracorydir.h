#pragma once

#include "files/browserservices.h"

#include <QWidget>

class DesignSurface;
class DriveList;
class FolderList;
class SharedZoom;
class SortedComboBox;
class Volumes;
struct AppState;

// The file browser window: drives, folders, capture files and the history of
// folders. Created hidden at start-up and shown without blocking the main
// window.
class TracoryDir : public QWidget
{
    Q_OBJECT
public:
    TracoryDir(AppState &state, const Volumes &volumes, SharedZoom &zoom, BrowserServices services,
               QWidget *parent = nullptr);

    SortedComboBox *Combo1 = nullptr; // history of folders
    DriveList *Drive1 = nullptr;
    FolderList *Dir1 = nullptr;

private:
    AppState &m_state;
    BrowserServices m_services;
    DesignSurface *m_surface = nullptr;
};
