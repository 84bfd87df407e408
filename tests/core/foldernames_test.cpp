// SPDX-License-Identifier: GPL-3.0-or-later
#include "coresupport.h"
#include "core/files/foldernames.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tracory;

namespace {

// Takes its list by value, so the caller's order stays as it was. Both sides of a comparison go
// through it, because the order of a folder listing is not what these checks are about.
QStringList sorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A folder of every kind of entry is read into the same files and folders
// as the toolkit's own listing of files and of folders finds there.
TEST(FolderNames, TheFilesAndFoldersAreThoseTheToolkitListsThere)
{
#ifndef Q_OS_UNIX
    // The test is skipped as a whole here, since mkfifo() and the links below have no equal on
    // other systems.
    GTEST_SKIP() << "symbolic links, named pipes and dot-hidden names are Unix entries (a Windows link is a .lnk file)";
#else
    CurrentFolder folder;
    QDir here(folder.path());
    for (const char *name : {"S070707143005B.TRX", "notes.txt", ".hidden.TRX", "Ärger.TRX"})
        folder.write(QString::fromUtf8(name), "x");
    // folder.TRX has the ending of a recording but is a folder, so the kind of entry has to decide
    // and not the name.
    for (const char *name : {"july", ".git", "folder.TRX"})
        ASSERT_TRUE(here.mkdir(QString::fromUtf8(name)));
    // QFile::link() takes the target first and the link's name second. A link counts as what it
    // points to: to-file belongs with the files and to-folder with the folders.
    ASSERT_TRUE(QFile::link(here.filePath(QStringLiteral("notes.txt")), here.filePath(QStringLiteral("to-file"))));
    ASSERT_TRUE(QFile::link(here.filePath(QStringLiteral("july")), here.filePath(QStringLiteral("to-folder"))));
    // The target does not exist, so this link must appear in neither list. The same goes for the
    // pipe made next.
    ASSERT_TRUE(QFile::link(here.filePath(QStringLiteral("gone")), here.filePath(QStringLiteral("to-nowhere"))));
    ASSERT_EQ(mkfifo(QFile::encodeName(here.filePath(QStringLiteral("pipe"))).constData(), 0600), 0);

    const FolderNames names = readFolderNames(folder.path());
    EXPECT_EQ(sorted(names.files), sorted(here.entryList(QDir::Files)));
    EXPECT_EQ(sorted(names.folders), sorted(here.entryList(QDir::Dirs | QDir::NoDotAndDotDot)));
    // The fixed lists guard against both listings being wrong in the same way, such as both being
    // empty. The dot names are left out of them.
    EXPECT_EQ(sorted(names.files), (QStringList{QStringLiteral("S070707143005B.TRX"), QStringLiteral("notes.txt"),
                                                QStringLiteral("to-file"), QString::fromUtf8("Ärger.TRX")}));
    EXPECT_EQ(sorted(names.folders),
              (QStringList{QStringLiteral("folder.TRX"), QStringLiteral("july"), QStringLiteral("to-folder")}));

    // A folder that is not there gives two empty lists, so a caller cannot tell it from an empty
    // folder by the result.
    const FolderNames none = readFolderNames(here.filePath(QStringLiteral("not-there")));
    EXPECT_TRUE(none.files.isEmpty());
    EXPECT_TRUE(none.folders.isEmpty());
#endif
}

// The order of the toolkit's listing sorted by name without regard to case,
// plain and accented names alike; names that differ only in case come in one
// fixed order, whatever order they came in.
TEST(FolderNames, SortingFollowsTheListingByNameWithoutRegardToCase)
{
    const QStringList names{QStringLiteral("b.TRX"),  QStringLiteral("S070707143005B.TRX"),
                            QStringLiteral("_x.TRX"), QStringLiteral("Zeta.TRX"),
                            QStringLiteral("s07.TRX"), QString::fromUtf8("Émile.TRX"),
                            QString::fromUtf8("éa.TRX"), QStringLiteral("A.TRX"),
                            QStringLiteral("[1].TRX"), QString::fromUtf8("İzmir.TRX"),
                            QStringLiteral("10.TRX"), QStringLiteral("9.TRX")};
    CurrentFolder folder;
    for (const QString &name : names)
        folder.write(name, "x");
    const QStringList listing = QDir(folder.path()).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);

    // The same names go in as written, in plain code order and already in the expected order, so
    // the result cannot depend on where they started.
    for (const QStringList &given : {names, sorted(names), listing}) {
        QStringList ours = given;
        sortByName(ours);
        EXPECT_EQ(ours, listing);
    }

    // Without regard to case these two are equal, and a sort by that alone could leave them as
    // they came. The capital has to come first from both starting orders.
    for (const QStringList &given : {QStringList{QStringLiteral("a.TRX"), QStringLiteral("A.TRX")},
                                     QStringList{QStringLiteral("A.TRX"), QStringLiteral("a.TRX")}}) {
        QStringList ours = given;
        sortByName(ours);
        EXPECT_EQ(ours, (QStringList{QStringLiteral("A.TRX"), QStringLiteral("a.TRX")}));
    }
}
