// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

// What the driver was doing, kept in a shared mapping of a small file: the
// stores land in the page cache at once, so the file still tells after the
// process has been killed without warning.
enum class Activity : std::uint32_t {
    None = 0,
    Loading,        // building the windows and start-up
    Idle,           // waiting in the event loop, drawing
    SettingsSave,   // Calib: the settings file rewritten
    FolderVisit,    // the browser moved to another folder
    HistoryWrite,   // EXIT of the browser: the history file rewritten
    RegisterChange, // a front-end control changed (sent at the next tick)
    ConfigureTick,  // a capture tick that writes the settings and configures the unit
    CaptureTick,    // a capture tick: samples fetched, one record appended
    Restart,        // Stop and Start: the recording closed and a new one created
    RecordAppend,   // the recording's own append, called in a loop without the window
};


inline QString activityName(Activity activity)
{
    switch (activity) {
    case Activity::None: return QStringLiteral("not-started");
    case Activity::Loading: return QStringLiteral("loading");
    case Activity::Idle: return QStringLiteral("idle");
    case Activity::SettingsSave: return QStringLiteral("settings-write");
    case Activity::FolderVisit: return QStringLiteral("folder-visit");
    case Activity::HistoryWrite: return QStringLiteral("history-write");
    case Activity::RegisterChange: return QStringLiteral("register-change");
    case Activity::ConfigureTick: return QStringLiteral("configure-tick");
    case Activity::CaptureTick: return QStringLiteral("capture-tick");
    case Activity::Restart: return QStringLiteral("restart");
    case Activity::RecordAppend: return QStringLiteral("record-append");
    }
    return QStringLiteral("unknown");
}

struct CrashJournal
{
    static constexpr std::uint32_t kMagic = 0x4a435254; // "TRCJ"
    std::uint32_t magic;
    Activity activity;
    std::uint32_t settingsSaves;  // Calib saves completed
    std::uint32_t historyWrites;  // EXITs completed
    std::uint32_t historyEntries; // entries of the history file the last EXIT wrote
    std::uint32_t captureStarts;
    std::uint32_t ticks;
    std::uint64_t records;        // records appended, over every recording
};

// The journal file mapped shared; null when it cannot be.
inline volatile CrashJournal *mapJournal(QFile &file, bool fresh)
{
    if (!file.open(fresh ? QIODevice::ReadWrite | QIODevice::Truncate : QIODevice::ReadOnly))
        return nullptr;
    if (fresh && !file.resize(sizeof(CrashJournal)))
        return nullptr;
    if (file.size() < qint64(sizeof(CrashJournal)))
        return nullptr;
    uchar *bytes = file.map(0, sizeof(CrashJournal));
    return reinterpret_cast<volatile CrashJournal *>(bytes);
}
