// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/ownfolder.h"
#include "core/options/commandline.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "coresupport.h"

#include <gtest/gtest.h>


using namespace tracory;

namespace {

const QByteArray kInstalledNotes = "The browser's notes, as installed.\r\n";
const QByteArray kUsersNotes = "My own notes.\r\n";
const QByteArray kSettings = "a settings file\r\n";

// False when the file cannot be opened or takes fewer bytes than given; what the file held before
// is replaced.
bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An environment variable put back as it was when the test ends.
class SavedVariable
{
public:
    // Has to be created before the variable is changed, as it remembers the value of that moment.
    // m_was keeps an unset variable apart from one set to an empty value, which qgetenv alone
    // would not show.
    explicit SavedVariable(const char *name) : m_name(name), m_was(qEnvironmentVariableIsSet(name)), m_value(qgetenv(name)) {}
    ~SavedVariable()
    {
        if (m_was)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }

private:
    // Just the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char *m_name;
    bool m_was;
    QByteArray m_value;
};

QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// What the own folder holds before the program starts, and what it must
// hold after.
struct FolderCase
{
    const char *name;
    enum class Before { Missing, Empty, WithSettings, WithUsersNotes, AFileInTheWay } before;
    bool installedNotes; // the installation has its notes
    bool ready;          // the folder can be worked in
    // Separate from ready: without installed notes the folder is still usable, and the user is
    // warned.
    bool warned;         // something missing was told
    QByteArray notesAfter; // "<none>": no notes in the folder
};

using B = FolderCase::Before;
// The rows copy the byte arrays defined above while the program starts, so the table must stay
// below them. The names become test names, so they must be unique and made of letters, digits or
// underscores.
const FolderCase kFolderCases[] = {
    {"FirstStartMakesTheFolderWithTheNotes", B::Missing, true, true, false, kInstalledNotes},
    {"AnEmptyFolderGetsTheNotes", B::Empty, true, true, false, kInstalledNotes},
    {"TheFilesThereStayAndTheNotesAreAdded", B::WithSettings, true, true, false, kInstalledNotes},
    {"TheUsersOwnNotesAreNeverReplaced", B::WithUsersNotes, true, true, false, kUsersNotes},
    {"WithoutInstalledNotesTheFolderIsMadeAndThatIsTold", B::Missing, false, true, true, "<none>"},
    {"AFileWhereTheFolderGoesIsRefused", B::AFileInTheWay, true, false, false, "<none>"},
};

class OwnFolder : public ::testing::TestWithParam<FolderCase>
{
protected:
    // A failed assertion here keeps the test body from running on a folder that was not created.
    void SetUp() override { ASSERT_TRUE(home.isValid() && installation.isValid()); }
    QString installedNotes() const { return installation.filePath(kNotesFileName); }

    // Two separate folders, so that the listing of the home at the end of the test shows nothing
    // of the installation.
    QTemporaryDir home;
    QTemporaryDir installation;
};

} // namespace

TEST(OwnFolderPlace, IsAFolderOfItsOwnInTheHome)
{
    EXPECT_EQ(ownFolderIn(QStringLiteral("/home/ada")), QStringLiteral("/home/ada/Tracory"));
    // A slash at the end of the home must not be doubled, and the root is such a case too.
    EXPECT_EQ(ownFolderIn(QStringLiteral("/home/ada/")), QStringLiteral("/home/ada/Tracory"));
    EXPECT_EQ(ownFolderIn(QStringLiteral("/")), QStringLiteral("/Tracory"));
}

// The home comes from HOME alone: with none that names an absolute folder there is no home, and
// so no own folder (Qt would take the root folder and the program would make /Tracory).
TEST(OwnFolderPlace, TheHomeIsWhatHomeNamesWhenItIsAnAbsolutePath)
{
    const SavedVariable saved("HOME");
    const struct
    {
        const char *home; // nullptr: unset
        const char *found;
    } cases[] = {
        {"/home/ada", "/home/ada"},
        {"/home/ada/", "/home/ada"},
        {"/", "/"},
        {nullptr, ""},
        {"", ""},
        {"ada", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.home ? c.home : "(unset)");
        if (c.home)
            qputenv("HOME", c.home);
        else
            qunsetenv("HOME");
        EXPECT_EQ(homeFolderOfEnvironment(), QLatin1String(c.found));
    }
}

// The menu's start keeps the files where a user of the platform looks for
// them: ~/Tracory, and Documents\Tracory on Windows.
TEST(OwnFolderPlace, IsInTheUsersDocumentsOnWindowsAndTheHomeElsewhere)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(ownFolderParent(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_NE(ownFolderParent(), QDir::homePath());
#else
    EXPECT_EQ(ownFolderParent(), homeFolderOfEnvironment());
#endif
    EXPECT_EQ(parseCommandLine({QStringLiteral("tracory"), QStringLiteral("--own-folder")}, QDir::tempPath())
                  .start->workDir,
              ownFolderIn(ownFolderParent()));
}

TEST_P(OwnFolder, IsPreparedForTheStart)
{
    const FolderCase &c = GetParam();
    const QString folder = ownFolderIn(home.path());
    const QString notes = QDir(folder).filePath(kNotesFileName);
    const QString settings = QDir(folder).filePath(QStringLiteral("TracorySettings.txt"));
    if (c.installedNotes) {
        ASSERT_TRUE(write(installedNotes(), kInstalledNotes));
        // As a package installs it: read-only for the user who copies it.
        ASSERT_TRUE(QFile::setPermissions(installedNotes(), QFileDevice::ReadOwner | QFileDevice::ReadOther));
    }
    // A plain file takes the folder's own path; its bytes are compared later to show that the
    // refusal left it untouched.
    if (c.before == B::AFileInTheWay) {
        ASSERT_TRUE(write(folder, kSettings));
    } else if (c.before != B::Missing) {
        ASSERT_TRUE(QDir().mkdir(folder));
    }
    if (c.before == B::WithSettings) {
        ASSERT_TRUE(write(settings, kSettings));
    }
    if (c.before == B::WithUsersNotes) {
        ASSERT_TRUE(write(notes, kUsersNotes));
    }

    // An empty path stands for an installation without notes.
    const OwnFolderPreparation prepared = prepareOwnFolder(folder, c.installedNotes ? installedNotes() : QString());

    EXPECT_EQ(!prepared.problem, c.ready) << prepared.problem.value_or(QString()).toStdString();
    EXPECT_EQ(bool(prepared.warning), c.warned) << prepared.warning.value_or(QString()).toStdString();
    EXPECT_EQ(read(notes), c.notesAfter);
    if (c.ready) {
        EXPECT_TRUE(QFileInfo(folder).isDir());
        // The installed notes are read-only, and a copy that kept those permissions could not be
        // edited by the user. The second half lets the row without notes pass.
        EXPECT_TRUE(QFileInfo(notes).isWritable() || !QFileInfo::exists(notes));
    }
    if (c.before == B::WithSettings) {
        EXPECT_EQ(read(settings), kSettings);
    }
    if (c.before == B::AFileInTheWay) {
        EXPECT_EQ(read(folder), kSettings);
    }
    // Nothing of the program's lands in the home folder itself.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Tracory")});
}

INSTANTIATE_TEST_SUITE_P(Table, OwnFolder, ::testing::ValuesIn(kFolderCases),
                         [](const ::testing::TestParamInfo<FolderCase> &info) { return std::string(info.param.name); });

TEST(OwnFolderRefused, WhenTheHomeCannotBeWrittenTo)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a Windows folder's rights are its access list, which the permission bits do not set";
#endif
    if (runsAsRoot())
        GTEST_SKIP() << "root writes anywhere";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const OwnFolderPreparation prepared = prepareOwnFolder(ownFolderIn(home.path()), QString());
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(prepared.problem);
    EXPECT_TRUE(prepared.problem->contains(QStringLiteral("cannot be made"))) << prepared.problem->toStdString();
}

// The notes of an installation under any prefix are found from its bin
// folder; elsewhere (a build folder) in the desktop's data folders.
TEST(InstalledNotes, AreFoundBesideTheProgramThenInTheDataFolders)
{
    QTemporaryDir prefix;
    QTemporaryDir data;
    ASSERT_TRUE(prefix.isValid() && data.isValid());
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("bin"))));
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("share/tracory"))));
    ASSERT_TRUE(QDir().mkpath(data.filePath(QStringLiteral("tracory"))));
    const QString beside = prefix.filePath(QStringLiteral("share/tracory/") + kNotesFileName);
    const QString inData = data.filePath(QStringLiteral("tracory/") + kNotesFileName);
    const SavedVariable dirs("XDG_DATA_DIRS");
    const SavedVariable dataHome("XDG_DATA_HOME");
    qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", prefix.filePath(QStringLiteral("no-such-folder")).toLocal8Bit());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    const QString fromBin = QStringLiteral("../share/tracory");

    const QString none = findInstalledNotes(bin, fromBin);
    ASSERT_TRUE(write(inData, kInstalledNotes));
    const QString fromData = findInstalledNotes(bin, fromBin);
    ASSERT_TRUE(write(beside, kInstalledNotes));
    const QString fromBeside = findInstalledNotes(bin, fromBin);
    EXPECT_EQ(none, QString());
#ifndef Q_OS_WIN // the desktop's data folders are the XDG ones
    EXPECT_EQ(fromData, inData);
#else
    Q_UNUSED(fromData);
#endif
    EXPECT_EQ(fromBeside, QDir::cleanPath(beside));
}
