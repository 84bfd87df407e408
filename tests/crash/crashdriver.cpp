// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the real main window against the emulated unit until it is killed,
// and judges the files a kill left behind.
//
//   crashdriver prepare FOLDER          the files of a later run, and folders to visit
//   crashdriver run FOLDER JOURNAL [S]  records and keeps writing until killed (or S seconds)
//   crashdriver append FOLDER JOURNAL   the recording's appends alone, back to back, until killed
//   crashdriver check FOLDER JOURNAL    what the kill interrupted, and whether every file is whole

#include "crashjournal.h"
#include "filechecks.h"
#include "recordtally.h"
#include "recordingmessenger.h"

#include "windows/main/maincontrols.h"
#include "core/files/settingsfile.h"
#include "windows/startup/startup.h"
#include "core/files/textfile.h"
#include "app/tracory.h"
#include "windows/main/tracorymain.h"
#include "core/files/capturefile.h"
#include "core/files/recordingnote.h"
#include "core/files/history.h"
#include "windows/browser/tracorydir.h"
#include "core/files/volumes.h"
#include "windows/main/capturecontrol.h"
#include "core/files/clock.h"
#include "ui/folderlist.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#ifdef __linux__
#include <csignal>
#include <sys/prctl.h>

using namespace tracory;
#endif

namespace {

constexpr int kVisitFolders = 120; // more than the history holds, so it fills up
constexpr int kSeedEntries = 3;
constexpr int kRestartMs = 1500;   // over a second: every recording gets a name of its own
constexpr int kAppendsPerFile = 256; // records of one file of the append loop, about a megabyte

QString visitsFolder(const QString &folder)
{
    return QDir(folder).absoluteFilePath(QStringLiteral("visits"));
}

QString visitFolder(const QString &folder, int n)
{
    return QDir(visitsFolder(folder)).absoluteFilePath(QStringLiteral("d%1").arg(n, 3, 10, QLatin1Char('0')));
}

// Sorted after every visited folder, so that a history cut short at a line
// end loses one of these.
QStringList seedEntries(const QString &folder)
{
    QStringList seeds;
    for (int n = 1; n <= kSeedEntries; ++n)
        seeds << QDir(visitsFolder(folder)).absoluteFilePath(QStringLiteral("zseed-%1").arg(n));
    return seeds;
}

// Every folder lies on the one default drive, so every visit counts for the
// history whatever the mounts of the machine are.
class OneDrive final : public Volumes
{
public:
    QStringList roots() const override { return {QDir::rootPath()}; }
    QString rootOf(const QString &) const override { return QDir::rootPath(); }
};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int prepare(const QString &folder)
{
    QDir dir(folder);
    for (int n = 0; n < kVisitFolders; ++n)
        dir.mkpath(visitFolder(folder, n));
    for (const QString &seed : seedEntries(folder))
        dir.mkpath(seed);
    SettingsRecord defaults;
    defaults.Text1 = text1DesignText();
    defaults.Text4 = text4DesignText();
    // The folder must hold canonical paths, as the browser would write them.
    QStringList history;
    for (const QString &seed : seedEntries(QFileInfo(folder).canonicalFilePath()))
        history << seed;
    const bool ok = writeFile(dir.filePath(kClearFileName), "Tracory first loaded 01-02-2007 03:04:05\r\n")
        && writeFile(dir.filePath(kSettingsFileName), formatSettings(defaults))
        && writeFile(dir.filePath(kHistoryFileName), historyFileBytes(history));
    if (!ok)
        std::fprintf(stderr, "crashdriver: cannot prepare %s\n", qPrintable(folder));
    return ok ? 0 : 1;
}

void count(volatile std::uint32_t &counter)
{
    counter = counter + 1;
}

// Sets the journal's activity for as long as it lives.
class Doing
{
public:
    Doing(volatile CrashJournal &journal, Activity activity) : m_journal(journal), m_previous(journal.activity)
    {
        m_journal.activity = activity;
    }
    ~Doing() { m_journal.activity = m_previous; }
    Doing(const Doing &) = delete;
    Doing &operator=(const Doing &) = delete;

private:
    volatile CrashJournal &m_journal;
    Activity m_previous;
};

// Clicks through the program as fast as the event loop allows: a settings
// save on every step, a folder visit and EXIT of the browser on every 2nd,
// a front-end change on every 25th, and a new recording every
// kRestartMs, while the capture records.
class CrashDriver : public QObject
{
public:
    CrashDriver(Tracory &app, volatile CrashJournal &journal, QString folder)
        : m_app(app), m_ui(app.main().controls()), m_journal(journal), m_folder(std::move(folder))
    {
    }

    void begin()
    {
        m_ui.Timer1->installEventFilter(this);
        m_ui.SaveMode->click();
        startCapture();
        QObject::connect(&m_steps, &QTimer::timeout, this, [this] { step(); });
        m_steps.start(0);
        QObject::connect(&m_restarts, &QTimer::timeout, this, [this] { restart(); });
        m_restarts.start(kRestartMs);
    }

protected:
    // Each capture tick is marked while the program's own handler runs it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_ui.Timer1 || event->type() != QEvent::Timer)
            return false;
        {
            Doing doing(m_journal, m_app.state().RegChanged ? Activity::ConfigureTick : Activity::CaptureTick);
            watched->event(event);
        }
        count(m_journal.ticks);
        m_records.tickDone(m_app.capture().recording());
        m_journal.records = m_records.records();
        return true;
    }

private:
    void step()
    {
        ++m_step;
        saveSettings();
        if (m_step % 2 == 0) {
            visitNextFolder();
            exitBrowser();
        }
        if (m_step % 25 == 0)
            changeRegister();
    }

    void saveSettings()
    {
        Doing doing(m_journal, Activity::SettingsSave);
        // Widths of two and three digits, so that the file's length changes too.
        m_ui.WidthScroll->setValue(kWidthMin + m_step % (kWidthMax - kWidthMin + 1));
        m_ui.Calib->click();
        count(m_journal.settingsSaves);
    }

    // The browser is driven directly: while a capture runs its button is hidden.
    void visitNextFolder()
    {
        Doing doing(m_journal, Activity::FolderVisit);
        m_app.dir()->controls().Dir1->setPath(visitFolder(m_folder, m_visit++ % kVisitFolders));
    }

    void exitBrowser()
    {
        Doing doing(m_journal, Activity::HistoryWrite);
        m_app.dir()->controls().Quit->click();
        count(m_journal.historyWrites);
        m_journal.historyEntries = std::uint32_t(m_app.state().HistoryCount);
    }

    void changeRegister()
    {
        Doing doing(m_journal, Activity::RegisterChange);
        m_ui.AC[0]->click();
    }

    void startCapture()
    {
        m_records.captureStarted();
        m_ui.StartIt->click();
        count(m_journal.captureStarts);
    }

    void restart()
    {
        Doing doing(m_journal, Activity::Restart);
        if (m_app.capture().isCapturing())
            m_ui.StartIt->click();
        startCapture();
    }

    Tracory &m_app;
    MainControls &m_ui;
    volatile CrashJournal &m_journal;
    QString m_folder;
    QTimer m_steps;
    QTimer m_restarts;
    int m_step = 0;
    int m_visit = 0;
    RecordTally m_records;
};

int run(int argc, char *argv[], const QString &folder, const QString &journalPath, int lifetimeSeconds)
{
#ifdef __linux__
    // Dies with the script that started it, killed or not.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QFile journalFile(journalPath);
    volatile CrashJournal *journal = mapJournal(journalFile, true);
    if (!journal || !QDir::setCurrent(folder)) {
        std::fprintf(stderr, "crashdriver: cannot map %s or enter %s\n", qPrintable(journalPath), qPrintable(folder));
        return 2;
    }
    journal->magic = CrashJournal::kMagic;
    journal->activity = Activity::Loading;

    RecordingMessenger messenger;
    SystemClock clock;
    OneDrive volumes;
    Tracory tracory({messenger, clock, &volumes, nullptr, nullptr, nullptr, {}});
    if (tracory.load() == Tracory::LoadOutcome::Ended) {
        for (const auto &box : messenger.messages())
            std::fprintf(stderr, "crashdriver: start-up ended: %s\n", qPrintable(box.text));
        return 2;
    }
    tracory.main().showFillingScreen();

    CrashDriver driver(tracory, *journal, QFileInfo(folder).canonicalFilePath());
    driver.begin();
    journal->activity = Activity::Idle;
    // Never outlives a script that was itself stopped before it could kill.
    QTimer::singleShot(lifetimeSeconds * 1000, &application, &QCoreApplication::quit);
    QApplication::exec();
    std::fprintf(stderr, "crashdriver: not killed within %d s\n", lifetimeSeconds);
    return 3;
}

// The next start in the folder, as after the crash: it must run without a
// word and without mending the settings file, which it rewrites silently
// when it cannot read it.
Fault restartFault(const QString &folder)
{
    const QString settingsPath = QDir(folder).filePath(kSettingsFileName);
    const QByteArray before = readFile(settingsPath);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder);
    RecordingMessenger messenger;
    SystemClock clock;
    OneDrive volumes;
    Fault fault;
    {
        Tracory tracory({messenger, clock, &volumes, nullptr, nullptr, nullptr, {}});
        if (tracory.load() == Tracory::LoadOutcome::Ended)
            fault = QStringLiteral("start-up ended");
        // The torn recordings are mended from the event loop after start-up.
        QElapsedTimer mending;
        mending.start();
        while (!tracory.recordingMender().isDone() && mending.elapsed() < 10000)
            QCoreApplication::processEvents();
        if (!tracory.recordingMender().isDone())
            fault = fault.value_or(QStringLiteral("the recordings were not mended within 10 s"));
        else if (readFile(settingsPath) != before)
            fault = QStringLiteral("start-up rewrote the settings file");
        if (!messenger.messages().empty())
            fault = fault.value_or(QStringLiteral("start-up")) + QStringLiteral(" showed: ")
                + messenger.messages().back().text.left(200);
    }
    QDir::setCurrent(previous);
    return fault;
}

// The record writes of a capture without the capture around them, so that
// nearly every kill lands inside one.
int appendRecords(const QString &folder, const QString &journalPath)
{
#ifdef __linux__
    prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
    QFile journalFile(journalPath);
    volatile CrashJournal *journal = mapJournal(journalFile, true);
    if (!journal)
        return 2;
    journal->magic = CrashJournal::kMagic;
    RecordingFile recording;
    QString path;
    QElapsedTimer lifetime;
    lifetime.start();
    const QByteArray capture(kCaptureBytes, 'x');
    for (int file = 0; lifetime.elapsed() < 60000;) {
        // A new file every megabyte, so that the disk does not fill; the
        // last is removed rather than truncated, which would make the file
        // system write it out first and the kills land there instead.
        if (!recording.isOpen() || recording.recordCount() == kAppendsPerFile) {
            journal->records = 0;
            journal->activity = Activity::Restart;
            const QString last = path;
            // Named as the program names its recordings, which it mends.
            path = QDir(folder).filePath(recordingFileName(QDateTime(QDate(2007, 7, 7), QTime(14, 0)).addSecs(file++), DisplayPathKind::Scope));
            if (auto failure = recording.open(path)) {
                std::fprintf(stderr, "crashdriver: %s: %s\n", qPrintable(path), qPrintable(failure->description));
                return 2;
            }
            if (!last.isEmpty())
                QFile::remove(last);
            journal->activity = Activity::RecordAppend;
        }
        if (auto failure = recording.append(capture)) {
            std::fprintf(stderr, "crashdriver: %s: %s\n", qPrintable(path), qPrintable(failure->description));
            return 2;
        }
        journal->records = recording.recordCount();
    }
    return 3;
}

// A recording's note: its name, less the note's ending, is a recording's.
bool isRecordingNote(const QString &name)
{
    return name.endsWith(QLatin1String(kNoteSuffix))
        && captureKindOfPath(name.chopped(int(qstrlen(kNoteSuffix)))) == CaptureKind::Recording;
}

bool isExpectedEntry(const QFileInfo &entry)
{
    static const QStringList kKept = {kSettingsFileName, kHistoryFileName, kClearFileName, QStringLiteral("COM2"),
                                      QStringLiteral("visits")};
    return kKept.contains(entry.fileName()) || captureKindOfPath(entry.fileName()) == CaptureKind::Recording
        || isRecordingNote(entry.fileName());
}

// A note is written in one step: whatever the kill, it is whole and tells
// of the recording beside it (no count yet, or the count it holds).
Fault noteFault(const QString &notePath)
{
    const QString recording = notePath.chopped(int(qstrlen(kNoteSuffix)));
    const QFileInfo recorded(recording);
    const NoteReading reading = readNoteOf(recording, recorded.fileName().startsWith(QLatin1Char('D')),
                                           recorded.size() / kRecordBytes);
    if (reading.note)
        return std::nullopt;
    return reading.ignored.isEmpty() ? QStringLiteral("unread") : reading.ignored;
}

// One line per finding; FAIL lines name the kind of file that is not whole.
int check(int argc, char *argv[], const QString &folder, const QString &journalPath)
{
    // A kill before the driver got as far as its journal leaves none.
    CrashJournal journal{};
    QFile journalFile(journalPath);
    if (const volatile CrashJournal *mapped = mapJournal(journalFile, false); mapped && mapped->magic == CrashJournal::kMagic) {
        journal.activity = mapped->activity;
        journal.settingsSaves = mapped->settingsSaves;
        journal.historyWrites = mapped->historyWrites;
        journal.historyEntries = mapped->historyEntries;
        journal.captureStarts = mapped->captureStarts;
        journal.ticks = mapped->ticks;
        journal.records = mapped->records;
    }
    std::printf("activity %s\n", qPrintable(activityName(journal.activity)));
    std::printf("settings-saves %u\nhistory-writes %u\ncaptures %u\nticks %u\n", journal.settingsSaves,
                journal.historyWrites, journal.captureStarts, journal.ticks);

    bool whole = true;
    const auto report = [&whole](const char *kind, const QString &name, const Fault &fault) {
        if (!fault)
            return;
        whole = false;
        std::printf("FAIL %s %s: %s\n", kind, qPrintable(name), qPrintable(*fault));
    };
    const QDir dir(folder);
    report("settings", kSettingsFileName,
           dir.exists(kSettingsFileName) ? settingsFault(readFile(dir.filePath(kSettingsFileName)))
                                         : Fault(QStringLiteral("missing")));
    const auto isFolder = [](const QString &path) { return QFileInfo(path).isDir(); };
    report("history", kHistoryFileName,
           dir.exists(kHistoryFileName)
               ? historyFault(readFile(dir.filePath(kHistoryFileName)), int(journal.historyEntries),
                              seedEntries(QFileInfo(folder).canonicalFilePath()), isFolder)
               : Fault(QStringLiteral("missing")));

    // A kill inside a record's write may leave the last record torn (the
    // system stops a write at a page edge); the next start cuts it off, and
    // only then must every recording be whole.
    qint64 records = 0;
    int recordings = 0;
    int torn = 0;
    QStringList recordingPaths;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (!isExpectedEntry(entry)) {
            std::printf("leftover %s\n", qPrintable(entry.fileName()));
            continue;
        }
        if (isRecordingNote(entry.fileName())) {
            report("note", entry.fileName(), noteFault(entry.filePath()));
            continue;
        }
        if (captureKindOfPath(entry.fileName()) != CaptureKind::Recording)
            continue;
        ++recordings;
        records += entry.size() / kRecordBytes;
        torn += entry.size() % kRecordBytes != 0;
        recordingPaths.append(entry.filePath());
    }
    std::printf("recordings %d\nrecords %lld\ntorn-before-restart %d\n", recordings, records, torn);
    // Every record whose write had returned is in a file.
    if (quint64(records) < journal.records)
        report("recording", QStringLiteral("*.TRX"),
               QStringLiteral("%1 records on disk, %2 were written").arg(records).arg(journal.records));
    // Only once the files are judged: a start mends what it cannot read.
    if (whole) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        report("restart", folder, restartFault(folder));
    }
    for (const QString &path : recordingPaths)
        report("recording", QFileInfo(path).fileName(), recordingFault(readFile(path)));
    return whole ? 0 : 1;
}

int usage()
{
    std::fprintf(stderr, "usage: crashdriver prepare FOLDER | run FOLDER JOURNAL [SECONDS] | append FOLDER JOURNAL"
                         " | check FOLDER JOURNAL\n");
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3)
        return usage();
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    if (mode == QLatin1String("prepare") && argc == 3)
        return prepare(folder);
    if (argc < 4)
        return usage();
    const QString journal = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    if (mode == QLatin1String("run") && argc <= 5)
        return run(argc, argv, folder, journal, argc == 5 ? std::atoi(argv[4]) : 60);
    if (mode == QLatin1String("append") && argc == 4)
        return appendRecords(folder, journal);
    if (mode == QLatin1String("check") && argc == 4)
        return check(argc, argv, folder, journal);
    return usage();
}
