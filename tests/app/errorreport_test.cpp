/*
 * Checks the path from a failure to what the user reads. Platform error codes become numbered
 * failures, chooseAdvice picks the advice from the number, the context and the text in force, and
 * WaitResponse puts the result into the message window's labels. The window tests share one
 * fixture holding the state, the window, the tracked files and a recording messenger. They set
 * ErrorContext and ErrText before a report because WaitResponse reads both, empties them and
 * closes tracked files.
 */
#include "app/erroradvice.h"
#include "app/failure.h"
#include "app/openfiles.h"
#include "app/tracoryshowerror.h"
#include "testsupport.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cerrno>

namespace {
const QString kGeneric = StartupText::kGenericAdvice;
const QString kDrive = QStringLiteral("Drive not ready or your disk is corrupted");
const QString kPath = QStringLiteral("File Path not found. If you are in Directory and the filter is On, click it Off");
} // namespace

// A context that begins with "Problem", in either case, decides the advice before the number does:
// 53 normally gives "File not found", but with "Problem Trying to Change Directory Path" it gives
// kDrive. "Proble" and "Trouble" do not match, and 999 has no advice of its own, so those rows get
// the current text back unchanged, even when it is empty.
TEST(ErrorAdvice, ChosenByNumberThenByAProblemContext)
{
    const struct
    {
        int number;
        const char *context;
        QString current;
        QString advice;
    } cases[] = {
        {6, "", kGeneric, QStringLiteral("You appear to have found an excessively large number")},
        {68, "x", kGeneric, QStringLiteral("Drive not ready")},
        {71, "x", kGeneric, QStringLiteral("Drive not ready")},
        {53, "C:\\X.TRX", kGeneric, QStringLiteral("File not found at stated location")},
        {57, "x", kGeneric, QStringLiteral("There may be something wrong with your disk")},
        {70, "x", kGeneric, QStringLiteral("Are you trying to write to a Read-Only disk?")},
        {75, "x", kGeneric, QStringLiteral("Are you trying to write to a Read-Only disk?")},
        {76, "TracoryNotesDIR.TXT", kGeneric, kPath},
        {53, "Problem Trying to Change Directory Path", kGeneric, kDrive},
        {76, "problem trying to change drive", kGeneric, kDrive},
        {999, "PrObLeM", QString(), kDrive},
        {61, "Problems", kGeneric, kDrive},
        {999, "Trouble", kGeneric, kGeneric},
        {999, "Trouble", QString(), QString()},
        {999, "Proble", QStringLiteral("kept"), QStringLiteral("kept")},
        {8020, "Capturing from the unit on Com2 has stopped", kGeneric,
         QStringLiteral("Check the cable, and the USB adapter if there is one, between the PC and the unit, "
                        "and that the unit is switched on; then press Start again")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(chooseAdvice(c.number, QString::fromLatin1(c.context), c.current), c.advice)
            << c.number << " " << c.context;
    }
}

// Several platform codes share one number, so the advice depends on the number and not on the
// code: EACCES and EPERM both give 70, EROFS and EISDIR both give 75. The description must not be
// empty because the message window shows it in Label2.
TEST(ErrorAdvice, PlatformFailuresMapOntoTheTable)
{
    const int cases[][2] = {{ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 70}, {EPERM, 70}, {EROFS, 75}, {EISDIR, 75},
                            {ENOSPC, 61}, {EDQUOT, 61}, {EIO, 57},   {ENXIO, 68}, {ENOMEDIUM, 68}, {EMFILE, 67}};
    for (const auto &c : cases) {
        const Failure f = failureFromErrno(c[0]);
        EXPECT_EQ(f.number, c[1]) << c[0];
        EXPECT_FALSE(f.description.isEmpty());
    }
}

class MessageWindow : public ::testing::Test
{
protected:
    AppState state;
    SharedZoom zoom;
    // Built from zoom, so zoom has to be declared above it: members are constructed in the order
    // of their declaration.
    TracoryShowError window{zoom};
    OpenFiles files;
    RecordingMessenger messenger;
};

TEST_F(MessageWindow, FillsItsLabelsAndEmptiesTheTexts)
{
    // The context outranks number 53 here, so Label1 is expected to show kDrive and not the
    // file-not-found advice.
    state.ErrorContext = QStringLiteral("Problem Trying to Change Directory Path");
    state.ErrText = kGeneric;
    WaitResponse(failureOf(53), state, window, files, messenger);
    EXPECT_EQ(window.Label2->text(), failureOf(53).description);
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Error number 53"));
    EXPECT_EQ(window.Label7->text(), QStringLiteral("Problem Trying to Change Directory Path"));
    EXPECT_EQ(window.Label1->text(), kDrive);
    // Both texts are used up by the report; a stale context or advice would otherwise turn up in
    // the next one.
    EXPECT_TRUE(state.ErrorContext.isEmpty());
    EXPECT_TRUE(state.ErrText.isEmpty());
    EXPECT_EQ(messenger.beeps(), 1);
    EXPECT_TRUE(messenger.messages().empty()); // nothing modal
}

TEST_F(MessageWindow, GenericAdviceIsShownOnceARun)
{
    state.ErrText = kGeneric;
    state.ErrorContext = QStringLiteral("C:\\DATA\\S07.TRX");
    WaitResponse(failureOf(999), state, window, files, messenger);
    EXPECT_EQ(window.Label1->text(), kGeneric);
    // Only the context is set again. ErrText was emptied by the first report and 999 brings no
    // advice, so Label1 must end up empty instead of keeping the first report's text.
    state.ErrorContext = QStringLiteral("C:\\DATA\\S08.TRX");
    WaitResponse(failureOf(999), state, window, files, messenger);
    EXPECT_EQ(window.Label1->text(), QString());
    EXPECT_EQ(window.Label7->text(), QStringLiteral("C:\\DATA\\S08.TRX"));
}

TEST_F(MessageWindow, OkHidesTheWindowWithoutDestroyingIt)
{
    // The window is a plain member of the fixture, so it must only hide on OK: the second
    // present() needs the same object, and the fixture destroys it at the end.
    window.present();
    ASSERT_TRUE(window.isVisible());
    window.Exit->click();
    EXPECT_FALSE(window.isVisible());
    window.present();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MessageWindow, AReportClosesEveryFileButTheRunningRecording)
{
    // Declared before the files, so it is destroyed after them.
    CurrentFolder folder;
    QFile recording(folder.file(QStringLiteral("S0701141.TRX")));
    QFile history(folder.file(QStringLiteral("TracoryHistory.txt")));
    QFile capture(folder.file(QStringLiteral("A.TRX")));
    for (QFile *f : {&recording, &history, &capture}) {
        ASSERT_TRUE(f->open(QIODevice::WriteOnly));
        files.track(f);
    }
    files.setRunningRecording(&recording);
    WaitResponse(failureOf(53), state, window, files, messenger);
    EXPECT_TRUE(recording.isOpen());
    EXPECT_FALSE(history.isOpen());
    EXPECT_FALSE(capture.isOpen());
    // Files closed by the report also leave the tracking list; only the recording is still
    // tracked.
    EXPECT_EQ(files.openFiles(), std::vector<QFileDevice *>{&recording});

    // Once the capture has stopped, the recording file is no exception.
    files.setRunningRecording(nullptr);
    // With no recording named, the same report closes the last file. The list is then empty, so
    // the fixture's OpenFiles, which outlives these local files, keeps no pointer to them.
    WaitResponse(failureOf(53), state, window, files, messenger);
    EXPECT_FALSE(recording.isOpen());
    EXPECT_TRUE(files.openFiles().empty());
}
