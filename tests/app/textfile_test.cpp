/*
 * Checks the file helpers: splitting bytes into lines, reading a limited number of lines from disk
 * in chunks, probing whether a path can be read, and replacing a file's contents. Problems come
 * back as a numbered failure, and an empty result means success. The replacement tests also look
 * at the folder afterwards, since a failed write must not harm the old file.
 */
#include "app/textfile.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>


TEST(TextLines, SplitsAtEveryLineEnd)
{
    // CR LF counts as one line end, but LF CR counts as two, which puts an empty line between "a"
    // and "b". A line end at the very end adds no empty line, and empty input has no lines.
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
    // Lines of 7 bytes plus CR LF: CR LF pairs fall across the 16 KiB chunk edges.
    QByteArray big;
    // Each line takes 9 bytes, 45000 in all. The chunk edge at byte 32768 is 8 bytes into a line,
    // exactly between CR and LF; a reader that took the two halves as separate ends would return
    // an extra empty line.
    for (int i = 0; i < 5000; ++i)
        big += QByteArray::number(1000000 + i) + "\r\n";
    folder.write(QStringLiteral("big.txt"), big);

    const TextLines all = readTextLines(folder.file(QStringLiteral("big.txt")), 1000000);
    // The limit is far above 5000 lines, so reaching the end of the file early must not count as a
    // failure.
    ASSERT_FALSE(all.failure);
    ASSERT_EQ(all.lines.size(), 5000);
    EXPECT_EQ(all.lines.front(), "1000000");
    EXPECT_EQ(all.lines.back(), "1004999");
    EXPECT_EQ(all.lines, splitLines(big));

    const TextLines some = readTextLines(folder.file(QStringLiteral("big.txt")), 37);
    EXPECT_EQ(some.lines.size(), 37);
    EXPECT_EQ(some.lines[36], "1000036");
}

TEST(TextFiles, FailuresCarryTheirNumbers)
{
    CurrentFolder folder;
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    folder.write(QStringLiteral("plain"), "x");
    // A missing file gives 53 only if its folder exists. A missing folder, or a plain file
    // standing where a folder is needed, gives 76, and a directory given as the file gives 75.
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
    // The old contents are longer than the new, so leftover bytes would show in the comparison.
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
    CurrentFolder folder;
    const QByteArray old = "the settings as they were\r\n";
    folder.write(QStringLiteral("settings.txt"), old);

    MaybeFailure failure;
    {
        // The limit holds only inside this block, so the checks below run without it. 4096 bytes
        // cannot fit into 64, and without an active limit the write would succeed and the test
        // would show nothing.
        const FileSizeLimit fullDisk(64);
        ASSERT_TRUE(fullDisk.active());
        failure = replaceFile(folder.file(QStringLiteral("settings.txt")), QByteArray(4096, 'x'));
    }

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->number, 61);
    EXPECT_EQ(folder.read(QStringLiteral("settings.txt")), old);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("settings.txt")});
}
