// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/textfile.h"
#include "coresupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace tracory;


TEST(TextLines, SplitsAtEveryLineEnd)
{
    const struct
    {
        QByteArray bytes;
        QList<QByteArray> lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"\r\n\r\n", {"", ""}},
        {"", {}},
        {"a\n\rb", {"a", "", "b"}},
        {"tab\tand, comma\r\n", {"tab\tand, comma"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitLines(c.bytes), c.lines) << c.bytes.toStdString();
}

TEST(TextLines, ReadsLinesAcrossChunksAndStopsWhenItHasEnough)
{
    CurrentFolder folder;
    // Lines of 7 bytes plus CR LF, over several of the reader's chunks.
    QByteArray big;
    for (int i = 0; i < 50000; ++i)
        big += QByteArray::number(1000000 + i) + "\r\n";
    folder.write(QStringLiteral("big.txt"), big);

    const TextLines all = readTextLines(folder.file(QStringLiteral("big.txt")), 1000000);
    ASSERT_FALSE(all.failure);
    ASSERT_EQ(all.lines.size(), 50000);
    EXPECT_EQ(all.lines.front(), "1000000");
    EXPECT_EQ(all.lines.back(), "1049999");
    EXPECT_EQ(all.lines, splitLines(big));

    const TextLines some = readTextLines(folder.file(QStringLiteral("big.txt")), 37);
    EXPECT_EQ(some.lines.size(), 37);
    EXPECT_EQ(some.lines[36], "1000036");
}

// Line ends that fall on the edges of the pieces the reader reads in (a CR LF
// torn in two among them) split exactly as in one piece.
TEST(TextLines, LineEndsOnEveryPieceEdgeSplitAsInOnePiece)
{
    CurrentFolder folder;
    const QByteArray bytes = "a\r\nbb\rccc\n\r\n\n\rd\r\r\ne\r";
    folder.write(QStringLiteral("edge.txt"), bytes);
    for (qint64 piece = 1; piece <= bytes.size() + 1; ++piece)
        EXPECT_EQ(readTextLines(folder.file(QStringLiteral("edge.txt")), 1000, piece).lines, splitLines(bytes))
            << "pieces of " << piece;

    // And with the program's own pieces: a CR LF torn at the first edge.
    QByteArray big(kReadChunkBytes - 1, 'a');
    for (qsizetype i = 99; i < big.size(); i += 100)
        big[i] = '\n';
    big += "\r\nlast";
    folder.write(QStringLiteral("big-edge.txt"), big);
    const TextLines read = readTextLines(folder.file(QStringLiteral("big-edge.txt")), 1000000);
    EXPECT_EQ(read.lines, splitLines(big));
    EXPECT_EQ(read.lines.back(), "last");
}

// A line longer than any the program writes keeps only its first bytes, and
// the lines after it read as usual.
TEST(TextLines, AnOverlongLineIsCutAndTheNextLinesStillRead)
{
    CurrentFolder folder;
    QByteArray bytes(3 * 1024 * 1024, '7');
    bytes += "\r\nsecond\rthird";
    folder.write(QStringLiteral("long.txt"), bytes);

    const TextLines read = readTextLines(folder.file(QStringLiteral("long.txt")), 100);
    ASSERT_FALSE(read.failure);
    ASSERT_EQ(read.lines.size(), 3);
    EXPECT_EQ(read.lines[0], QByteArray(kMaxLineBytes, '7'));
    EXPECT_EQ(read.lines[1], "second");
    EXPECT_EQ(read.lines[2], "third");
}

// Opening a named pipe for reading waits for a writer that never comes; it
// must be refused before it is opened, by every way in.
TEST(TextFiles, APipeInThePlaceOfAFileIsRefusedAtOnce)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "this system has no named pipes in a folder";
#else
    CurrentFolder folder;
    const QString pipe = folder.file(QStringLiteral("pipe.txt"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    const MaybeFailure failures[] = {
        readTextLines(pipe, 37).failure,
        probeReadable(pipe),
        replaceFile(pipe, "x\r\n"),
    };
    for (const MaybeFailure &failure : failures) {
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->number, 75);
        EXPECT_TRUE(failure->description.contains(QStringLiteral("pipe"))) << failure->description.toStdString();
    }
    EXPECT_TRUE(QFileInfo(pipe).exists() && !QFileInfo(pipe).isFile()) << "the pipe itself is left alone";
#endif
}

TEST(TextFiles, FailuresCarryTheirNumbers)
{
    CurrentFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    folder.write(QStringLiteral("plain"), "x");
    const struct
    {
        QString path;
        int number;
    } cases[] = {
        {folder.file(QStringLiteral("missing.txt")), 53},
        {folder.file(QStringLiteral("nowhere/missing.txt")), 76},
        {folder.file(QStringLiteral("plain/under-a-file.txt")), 76},
        {folder.file(QStringLiteral("sub")), 75},
    };
    for (const auto &c : cases) {
        const MaybeFailure failure = probeReadable(c.path);
        ASSERT_TRUE(failure) << c.path.toStdString();
        EXPECT_EQ(failure->number, c.number) << c.path.toStdString();
        EXPECT_FALSE(failure->description.isEmpty());
    }
    EXPECT_FALSE(probeReadable(folder.file(QStringLiteral("plain"))));
}

TEST(TextFiles, ReplacingWritesEveryByte)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("f.txt"), "old contents that are longer\r\n");
    ASSERT_FALSE(replaceFile(folder.file(QStringLiteral("f.txt")), "new\r\n"));
    EXPECT_EQ(folder.read(QStringLiteral("f.txt")), "new\r\n");
    const MaybeFailure intoNowhere = replaceFile(folder.file(QStringLiteral("nowhere/f.txt")), "x");
    ASSERT_TRUE(intoNowhere);
    EXPECT_EQ(intoNowhere->number, 76);
}

// A full disk, played by a file size limit: the old file must survive whole
// and no temporary file may be left behind.
TEST(TextFiles, AFullDiskLeavesTheOldFileAsItWas)
{
    if (const auto reason = fileSizeLimitSkip())
        GTEST_SKIP() << *reason;
    CurrentFolder folder;
    const QByteArray old = "the settings as they were\r\n";
    folder.write(QStringLiteral("settings.txt"), old);

    MaybeFailure failure;
    {
        const FileSizeLimit fullDisk(64);
        ASSERT_TRUE(fullDisk.active());
        failure = replaceFile(folder.file(QStringLiteral("settings.txt")), QByteArray(4096, 'x'));
    }

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number, 61);
    EXPECT_EQ(folder.read(QStringLiteral("settings.txt")), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.txt")});
}

#ifdef Q_OS_WIN
// Windows' own ways for a file to be out of reach, where a full disk, a FIFO
// and a folder's permission bits have no form: a read-only file, a file that
// another program holds open without sharing, and a drive letter that names
// no drive. The old contents are kept in each case.
TEST(TextFiles, WindowsFormsOfAFileOutOfReach)
{
    CurrentFolder folder;
    folder.write(QStringLiteral("READONLY.TXT"), "kept\r\n");
    ASSERT_TRUE(QFile::setPermissions(folder.file(QStringLiteral("READONLY.TXT")), QFileDevice::ReadOwner));
    folder.write(QStringLiteral("LOCKED.TXT"), "kept\r\n");
    const std::wstring locked = QDir::toNativeSeparators(folder.file(QStringLiteral("LOCKED.TXT"))).toStdWString();
    // As another program holds it: open, and shared with nobody.
    const HANDLE holder = ::CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    QString missingDrive;
    for (char letter = 'Q'; letter <= 'Y' && missingDrive.isEmpty(); ++letter) {
        if (!QDir(QStringLiteral("%1:/").arg(QLatin1Char(letter))).exists())
            missingDrive = QStringLiteral("%1:/NOTES.TXT").arg(QLatin1Char(letter));
    }
    ASSERT_FALSE(missingDrive.isEmpty());

    const struct
    {
        const char *what;
        MaybeFailure failure;
        int number;
    } cases[] = {
        {"a read-only file replaced", replaceFile(folder.file(QStringLiteral("READONLY.TXT")), "new\r\n"), 70},
        {"a file held open, read", probeReadable(folder.file(QStringLiteral("LOCKED.TXT"))), 70},
        {"a file held open, replaced", replaceFile(folder.file(QStringLiteral("LOCKED.TXT")), "new\r\n"), 70},
        {"a missing drive, read", readTextLines(missingDrive, 10).failure, 68},
        {"a missing drive, written", replaceFile(missingDrive, "new\r\n"), 68},
    };
    ::CloseHandle(holder);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.failure);
        EXPECT_EQ(c.failure->number, c.number) << c.failure->description.toStdString();
    }
    EXPECT_EQ(folder.read(QStringLiteral("READONLY.TXT")), "kept\r\n");
    EXPECT_EQ(folder.read(QStringLiteral("LOCKED.TXT")), "kept\r\n");
    QFile::setPermissions(folder.file(QStringLiteral("READONLY.TXT")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
#endif
