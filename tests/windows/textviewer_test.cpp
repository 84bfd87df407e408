// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/textviewer.h"
#include "windowsupport.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// A stand-in for the desktop's opener: records its arguments, then exits
// with the given status (3 is xdg-open's "no program for this file").
QString writeOpener(const CurrentFolder &folder, int exitStatus)
{
    const QString script = folder.file(QStringLiteral("opener.sh"));
    folder.write(QStringLiteral("opener.sh"),
                 "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/opener-args\"\nexit "
                     + QByteArray::number(exitStatus) + "\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

const QByteArray kNotes = "First line\r\nsecond; $(not a command)\r\n";

} // namespace

TEST(TextFileViewer, WithoutAnOpenerTheTextShowsInAWindowOfOurOwn)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("notes.txt"), kNotes);
    TextFileViewer viewer;
    viewer.setOpener({});
    ASSERT_FALSE(viewer.show(folder.file(QStringLiteral("notes.txt"))));
    QPlainTextEdit *window = viewer.ownWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isReadOnly());
    EXPECT_EQ(window->toPlainText(), QStringLiteral("First line\nsecond; $(not a command)\n"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("notes.txt"));

    const MaybeFailure gone = viewer.show(folder.file(QStringLiteral("gone.txt")));
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->number, 53);
}

// The opener gets the path as its one argument, and the window of ours
// takes over only when the opener found nothing to show the file with.
TEST(TextFileViewer, TheOpenerGetsThePathAndAFailedOpenerFallsBack)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "the stand-in opener is a shell script; Windows opens the notes with Notepad";
#endif
    for (const int exitStatus : {0, 3}) {
        SCOPED_TRACE(exitStatus);
        CurrentFolder folder;
        folder.write(QStringLiteral("my notes.txt"), kNotes);
        TextFileViewer viewer;
        viewer.setOpener(writeOpener(folder, exitStatus));
        QSignalSpy fellBack(&viewer, &TextFileViewer::shownInOwnWindow);
        ASSERT_FALSE(viewer.show(folder.file(QStringLiteral("my notes.txt"))));

        // The opener's process is gone once its end has been handled.
        QTRY_VERIFY_WITH_TIMEOUT(viewer.findChildren<QProcess *>().isEmpty(), 10000);
        EXPECT_EQ(folder.read(QStringLiteral("opener-args")), "1\n" + folder.file(QStringLiteral("my notes.txt")).toUtf8() + "\n");
        EXPECT_EQ(fellBack.count(), exitStatus == 0 ? 0 : 1);
        EXPECT_EQ(viewer.ownWindow() != nullptr, exitStatus != 0);
    }
}

TEST(TextFileViewer, TextIsUtf8WhenValidElseLatin1)
{
    EXPECT_EQ(textForShowing("Pr\xc3\xbc" "fung\r"), QStringLiteral("Prüfung\n"));
    EXPECT_EQ(textForShowing("Pr\xfc" "fung\r\n"), QStringLiteral("Prüfung\n"));
    EXPECT_EQ(textForShowing("end \xc3"), QStringLiteral("end Ã"));
}
