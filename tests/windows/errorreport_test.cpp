// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/model/appstate.h"
#include "core/model/tracorymodel.h"
#include "core/failures/failure.h"
#include "core/files/openfiles.h"
#include "windows/main/tracoryshowerror.h"
#include "windowsupport.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace tracory;

namespace {
// Checks how WaitResponse reports a failure: it moves the context and advice texts from the model
// into the labels of the error window, beeps, and closes the tracked files except a running
// recording. The texts are used up by the report, so a caller sets them again before the next one.
// The window is reused from one report to the next.
const QString kGeneric = StartupText::kGenericAdvice;
const QString kDrive = QStringLiteral("Drive not ready or your disk is corrupted");
} // namespace

class MessageWindow : public ::testing::Test
{
protected:
    TracoryModel model;
    // Declared before the window, which is constructed from it.
    SharedZoom zoom;
    TracoryShowError window{zoom};
    OpenFiles files;
    RecordingMessenger messenger;
};

TEST_F(MessageWindow, FillsItsLabelsAndEmptiesTheTexts)
{
    model.setErrorContext(QStringLiteral("Problem Trying to Change Directory Path"));
    // Generic advice is set, yet failure 53 has advice of its own, which takes its place in
    // Label1. The generic text is emptied all the same.
    model.setErrText(kGeneric);
    WaitResponse(failureOf(53), model, window, files, messenger);
    EXPECT_EQ(window.Label2->text(), failureOf(53).description);
    EXPECT_EQ(window.Label3->text(), QStringLiteral("Error number 53"));
    EXPECT_EQ(window.Label7->text(), QStringLiteral("Problem Trying to Change Directory Path"));
    EXPECT_EQ(window.Label1->text(), kDrive);
    EXPECT_TRUE(model.state().ErrorContext.isEmpty());
    EXPECT_TRUE(model.state().ErrText.isEmpty());
    EXPECT_EQ(messenger.beeps(), 1);
    EXPECT_TRUE(messenger.messages().empty()); // nothing modal
}

TEST_F(MessageWindow, GenericAdviceIsShownOnceARun)
{
    model.setErrText(kGeneric);
    model.setErrorContext(QStringLiteral("C:\\DATA\\S07.TRX"));
    WaitResponse(failureOf(999), model, window, files, messenger);
    EXPECT_EQ(window.Label1->text(), kGeneric);
    model.setErrorContext(QStringLiteral("C:\\DATA\\S08.TRX"));
    // Only the context was set again. The first report emptied ErrText and 999 brings no advice of
    // its own, so Label1 ends up empty.
    WaitResponse(failureOf(999), model, window, files, messenger);
    EXPECT_EQ(window.Label1->text(), QString());
    EXPECT_EQ(window.Label7->text(), QStringLiteral("C:\\DATA\\S08.TRX"));
}

TEST_F(MessageWindow, OkHidesTheWindowWithoutDestroyingIt)
{
    window.present();
    ASSERT_TRUE(window.isVisible());
    // The fixture holds the window by value, so OK may only hide it; present() then brings back
    // the same object.
    window.Exit->click();
    EXPECT_FALSE(window.isVisible());
    window.present();
    EXPECT_TRUE(window.isVisible());
}

TEST_F(MessageWindow, AReportClosesEveryFileButTheRunningRecording)
{
    CurrentFolder folder;
    QFile recording(folder.file(QStringLiteral("S0701141.TRX")));
    QFile history(folder.file(QStringLiteral("TracoryHistory.txt")));
    QFile capture(folder.file(QStringLiteral("A.TRX")));
    for (QFile *f : {&recording, &history, &capture}) {
        ASSERT_TRUE(f->open(QIODevice::WriteOnly));
        // The list keeps plain pointers to these local files, while the fixture's OpenFiles
        // outlives them. The second report leaves it empty before they go.
        files.track(f);
    }
    files.setRunningRecording(&recording);
    WaitResponse(failureOf(53), model, window, files, messenger);
    EXPECT_TRUE(recording.isOpen());
    EXPECT_FALSE(history.isOpen());
    EXPECT_FALSE(capture.isOpen());
    // Closed files also leave the list; the exempted recording stays tracked, so a later report
    // can still close it.
    EXPECT_EQ(files.openFiles(), std::vector<QFileDevice *>{&recording});

    // Once the capture has stopped, the recording file is no exception.
    files.setRunningRecording(nullptr);
    WaitResponse(failureOf(53), model, window, files, messenger);
    EXPECT_FALSE(recording.isOpen());
    EXPECT_TRUE(files.openFiles().empty());
}
