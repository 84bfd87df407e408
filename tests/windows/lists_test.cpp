// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/filelist.h"
#include "ui/folderlist.h"
#include "windowsupport.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// A window holding the two lists, as the browser does.
struct Lists
{
    QWidget window;
    FileList files{Qt::CaseSensitive, &window};
    FolderList folders{&window};
};

void showAndSettle(QWidget &window)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
}

} // namespace

// A hidden list checks what it is given and reads nothing; shown, it reads
// the folder in force; a change while shown reads at once; a change while
// hidden again empties it until it is next shown. The rows are of one height.
TEST(FileList, ReadsOnlyWhileShown)
{
    CurrentFolder folder;
    for (const char *name : {"B.TRX", "a.TRX", "c.txt"})
        folder.write(QString::fromLatin1(name), "x");
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    folder.write(QStringLiteral("sub/IN.TRX"), "x");
    Lists lists;
    FileList &list = lists.files;
    EXPECT_TRUE(list.uniformItemSizes());

    EXPECT_FALSE(list.setFolder(folder.path()));
    EXPECT_FALSE(list.setPattern(QStringLiteral("*.TRX")));
    EXPECT_TRUE(list.fileNames().isEmpty());
    EXPECT_TRUE(list.setFolder(folder.file(QStringLiteral("gone")))); // still checked while hidden
    EXPECT_EQ(list.folder(), folder.path());
    EXPECT_TRUE(list.setPattern(QStringLiteral("../*.TRX")));
    EXPECT_FALSE(list.setPattern(QStringLiteral("*.TRX")));

    showAndSettle(lists.window);
    EXPECT_EQ(list.fileNames(), (QStringList{QStringLiteral("a.TRX"), QStringLiteral("B.TRX")}));
    EXPECT_FALSE(list.setPattern(QStringLiteral("*.txt")));
    EXPECT_EQ(list.fileNames(), QStringList{QStringLiteral("c.txt")});

    lists.window.hide();
    EXPECT_FALSE(list.setFolder(folder.file(QStringLiteral("sub"))));
    EXPECT_TRUE(list.fileNames().isEmpty());
    EXPECT_FALSE(list.setPattern(QStringLiteral("*.TRX")));
    EXPECT_TRUE(list.fileNames().isEmpty());
    showAndSettle(lists.window);
    EXPECT_EQ(list.fileNames(), QStringList{QStringLiteral("IN.TRX")});
    const QModelIndex row = list.indexOf(QStringLiteral("IN.TRX"));
    ASSERT_TRUE(row.isValid());
    QSignalSpy clicked(&list, &FileList::fileClicked);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(row).center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toString(), QStringLiteral("IN.TRX"));
}

// The folder list reads its folder only while shown, and lends the files it
// found there, tagged with the folder, until the event loop turns: the file
// list takes them for that folder only, and reads any other itself.
TEST(FolderList, ReadsOnlyWhileShownAndLendsItsFilesForOneTurn)
{
    CurrentFolder folder;
    QDir(folder.path()).mkpath(QStringLiteral("july/week"));
    folder.write(QStringLiteral("july/S070707143005B.TRX"), "x");
    const QString july = QDir::cleanPath(folder.file(QStringLiteral("july")));
    Lists lists;
    FolderList &folders = lists.folders;
    EXPECT_TRUE(folders.uniformItemSizes());

    QSignalSpy moved(&folders, &FolderList::pathChanged);
    ASSERT_FALSE(folders.setPath(july));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(folders.count(), 0);
    EXPECT_FALSE(folders.filesReadThisTurn());

    showAndSettle(lists.window);
    ASSERT_GT(folders.count(), 0);
    EXPECT_TRUE(folders.item(folders.count() - 1)->text().endsWith(QStringLiteral("week")));
    EXPECT_FALSE(folders.filesReadThisTurn()); // the turns of the showing are over

    std::optional<FilesOfFolder> lent;
    QObject::connect(&folders, &FolderList::pathChanged, [&] { lent = folders.filesReadThisTurn(); });
    ASSERT_FALSE(folders.setPath(folder.path()));
    ASSERT_FALSE(folders.setPath(july));
    ASSERT_TRUE(lent);
    EXPECT_EQ(lent->folder, july);
    EXPECT_EQ(lent->files, QStringList{QStringLiteral("S070707143005B.TRX")});
    EXPECT_TRUE(folders.filesReadThisTurn());
    QCoreApplication::processEvents();
    EXPECT_FALSE(folders.filesReadThisTurn());

    // Names lent for the folder in force are listed as they are; names of
    // another folder are not.
    FileList &files = lists.files;
    EXPECT_FALSE(files.setFolder(july, FilesOfFolder{july, {QStringLiteral("LENT.TRX"), QStringLiteral("x.txt")}}));
    EXPECT_FALSE(files.setPattern(QStringLiteral("*.TRX"), FilesOfFolder{july, {QStringLiteral("LENT.TRX")}}));
    EXPECT_EQ(files.fileNames(), QStringList{QStringLiteral("LENT.TRX")});
    EXPECT_FALSE(files.setPattern(QStringLiteral("*.TRX"), FilesOfFolder{folder.path(), {QStringLiteral("LENT.TRX")}}));
    EXPECT_EQ(files.fileNames(), QStringList{QStringLiteral("S070707143005B.TRX")});
}
