// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "core/files/textfile.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "core/files/history.h"
#include "windows/browser/tracorydir.h"
#include "ui/designsurface.h"
#include "ui/drivelist.h"
#include "ui/filelist.h"
#include "ui/folderlist.h"
#include "ui/picturebox.h"
#include "ui/shapecontrol.h"
#include "ui/sortedcombobox.h"
#include "recordingtextshower.h"
#include "windowsupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// Drives the file browser window inside the whole application and checks what its controls show
// and what reaches the model, the history file and the main window. Each Browser test calls
// start(), with the files start-up should see written before it, then shows the window through
// openAt() or DirRoute_Click() where it needs it, and acts by clicks, typed text or direct calls.
// Failures are read off the message window by expectReported, while the harness's messenger
// records beeps and message boxes. Several tests end by requiring that the messenger recorded
// nothing, so a stray report fails them too.
const QByteArray kLaterRun = "Tracory first loaded 01-02-2007 03:04:05\r\n";
// Used both as the name of the file written into the working folder and as the context the message
// window must show when that file cannot be viewed.
const QString kNotes = QStringLiteral("TracoryNotesDIR.TXT");
// Goes with error 76 in both tests that provoke it: a filter text that carries a path, and a
// history entry whose folder has gone.
const QString kPathAdvice =
    QStringLiteral("File Path not found. If you are in Directory and the filter is On, click it Off");

// Fills the bytes with a pattern instead of one value. As 13 is odd, all 256 byte values appear
// before it repeats: bytes 0, 1 and 2 hold 0, 13 and 26, byte 20 holds 260 & 0xff = 4, and byte
// 256 is 0 again.
QByteArray bytesOfLength(qint64 length)
{
    QByteArray bytes(length, '\0');
    for (qint64 i = 0; i < length; ++i)
        bytes[i] = char((i * 13) & 0xff);
    return bytes;
}

// Tries the widget classes in turn and returns the text of the first that fits; check boxes are
// caught by the QAbstractButton branch. Anything else, such as a list or a shape, gives a null
// QString, which compares equal to the empty texts in the table of controls.
QString textOf(const QWidget *control)
{
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    return {};
}

// The application after a later-run start-up, in a temporary working folder
// that lies on the default drive ("/", or "C:/" on Windows); the browser's viewer is a recorder.
class Browser : public ::testing::Test
{
protected:
    // The marker file, the drive roots and the window factory are all in place before load(),
    // which starts the application with them. It returns void because the ASSERT macros need that,
    // so a failed one leaves only this helper and the calling test goes on.
    void start(QStringList roots = {defaultDriveRoot()})
    {
        folder.write(QStringLiteral("TracoryClear.txt"), kLaterRun);
        h.volumes = FakeVolumes(std::move(roots));
        h.windows = &windows;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        // Whatever start-up reported is dropped, so the tests count beeps and boxes from zero.
        h.messenger.clear();
    }
    // This and the accessors below reach through h.app, so they are for use after start().
    TracoryDir &dir() { return *h.app->dir(); }
    TracoryModel &model() { return h.app->model(); }
    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }
    TracoryShowError &errors() { return h.app->showError(); }

    // A path as the program keeps it: in upper case where names ignore case.
    static QString kept(const QString &path)
    {
#ifdef Q_OS_WIN
        return path.toUpper();
#else
        return path;
#endif
    }
    // A line of the history file, as the platform writes paths.
    static QByteArray historyLineOf(const QString &path)
    {
        // A path /tmp/x becomes the bytes of /tmp/x followed by CR LF; on Windows the slashes are
        // turned into backslashes first.
        return QFile::encodeName(QDir::toNativeSeparators(path)) + "\r\n";
    }
    // Missing parents are created too, so "inside/sub" works in one call, and a folder that
    // already exists is no failure. The result is the full cleaned path in the form kept() gives,
    // ready to be compared with what the model holds.
    QString makeFolder(const QString &relative)
    {
        QDir(folder.path()).mkpath(relative);
        return kept(QDir::cleanPath(folder.file(relative)));
    }
    // Opens the browser on a folder, as the user would walk there.
    void openAt(const QString &path)
    {
        // setPath hands back a failure if there is one, so ASSERT_FALSE demands that the move
        // worked. The folder is chosen before the window is shown, because showing the browser is
        // what makes its lists read.
        ASSERT_FALSE(dir().controls().Dir1->setPath(path));
        dir().DirRoute_Click();
        // clickFile works with the rectangles of rows, which can be relied on only once the window
        // is up and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir()));
    }
    // Sends real mouse events to the row instead of calling a slot, so the list's own selection
    // and signals take part. The file must be in the list already; a name that is not there fails
    // the check before any click.
    void clickFile(const QString &name, bool twice = false)
    {
        const QModelIndex row = dir().controls().File1->indexOf(name);
        ASSERT_TRUE(row.isValid()) << name.toStdString();
        // visualRect is in viewport coordinates, and a row scrolled out of sight has a rectangle
        // outside the viewport, where a click would miss it.
        dir().controls().File1->scrollTo(row);
        const QPoint at = dir().controls().File1->visualRect(row).center();
        // A double-click comes after the click of its first press, as on a real screen.
        QTest::mouseClick(dir().controls().File1->viewport(), Qt::LeftButton, {}, at);
        if (twice)
            QTest::mouseDClick(dir().controls().File1->viewport(), Qt::LeftButton, {}, at);
    }
    // The message window's account of the last failure.
    void expectReported(int number, const QString &context, const QString &advice)
    {
        EXPECT_TRUE(errors().isVisible());
        EXPECT_EQ(errors().Label3->text(), QStringLiteral("Error number %1").arg(number));
        EXPECT_EQ(errors().Label7->text(), context);
        EXPECT_EQ(errors().Label1->text(), advice);
        // A context belongs to one report: once that report is shown, the state must hold none.
        EXPECT_TRUE(state().ErrorContext.isEmpty());
    }

    // The program's windows, the browser's text shower a recorder.
    class RecordingViewer : public DefaultWindows
    {
    public:
        explicit RecordingViewer(Browser &test) : m_test(test) {}
        std::unique_ptr<TracoryDir> makeDir(TracoryModel &model, const Volumes &volumes, SharedZoom &zoom,
                                            Messenger &messenger, TextFileShower &) override
        {
            // The text shower the application passes in is left unused and the fixture's recorder
            // goes in its place; all else is handed on to the default factory unchanged.
            return DefaultWindows::makeDir(model, volumes, zoom, messenger, m_test.viewer);
        }

    private:
        // The fixture is still being constructed when this reference is bound, and viewer does not
        // exist yet. That is fine because it is used only in makeDir, which runs after start() has
        // been called.
        Browser &m_test;
    };

    // Members are destroyed in reverse order, so the working folder, declared first, is still
    // there while the application shuts down.
    CurrentFolder folder;
    // Declared before h, which is given a pointer to it, and so outlives the application that uses
    // it.
    RecordingViewer windows{*this};
    AppHarness h;
    RecordingTextShower viewer;
};

} // namespace

TEST_F(Browser, HoldsEveryControlUnderItsNameWithItsTextPlaceAndTip)
{
    // The window is not opened here, so the table holds the texts before the first opening.
    // Opening changes some of them: Label20 goes from ASM to TRX, and Text1 loses its "Selected
    // File - Nil".
    start();
    const QString notesHint = QStringLiteral("Click on the Notes button for details");
    const QString extHint = QStringLiteral("File extension currently in use");
    const struct
    {
        const char *name;
        // Left, top, width and height in twips, compared through twipsGeometry and not in screen
        // pixels.
        QRectF twips;
        QString text;
        QString toolTip;
    } rows[] = {
        {"Combo1", {720, 120, 5055, 315}, {}, notesHint},
        {"Label14", {120, 120, 615, 255}, "History:", notesHint},
        {"FilterBox", {120, 480, 1215, 255}, "Filter On/Off", notesHint},
        {"Text2", {1440, 480, 3135, 285}, {}, notesHint},
        {"RefreshA", {4800, 460, 975, 300}, "Refresh", notesHint},
        {"Defaultharddrive", {120, 840, 1215, 255}, "Hard Drive = C", notesHint},
        {"Drive1", {1440, 840, 975, 315}, QDir::toNativeSeparators(defaultDriveRoot()), {}},
        {"Notes", {2520, 840, 735, 255}, "NOTES", "Detailed notes about this screen"},
        {"File1", {3360, 840, 2415, 4770}, {}, {}},
        {"Dir1", {120, 1200, 2535, 2565}, {}, {}},
        {"Label19", {2640, 1440, 735, 255}, "EXT =", extHint},
        {"Label20", {2760, 1680, 495, 255}, "ASM", extHint},
        {"Shape3", {2715, 1425, 620, 495}, {}, {}},
        {"Quit", {2760, 2520, 495, 495}, "EXIT", "Return to main screen"},
        {"Text1", {120, 3840, 3135, 285}, "Selected File - Nil", notesHint},
        {"Label2", {120, 4200, 3135, 255}, "File bytes = 0", notesHint},
        {"Label21", {120, 4440, 3135, 255}, {}, {}},
        {"Label1", {120, 4800, 3135, 255}, {}, notesHint},
        {"Label13", {120, 5160, 3135, 255}, "Double-click on file name to select and exit", notesHint},
        {"Label12", {120, 5400, 3135, 255}, "Click on file name to view details", notesHint},
        {"Shape1", {120, 5160, 3135, 495}, {}, {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // Found by object name and not through controls(), so the test also pins the name each
        // control carries.
        const QWidget *control = dir().surface().findChild<QWidget *>(QString::fromLatin1(row.name));
        // An ASSERT, since the pointer is used in the lines that follow.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(dir().surface().twipsGeometry(control), row.twips);
        EXPECT_EQ(textOf(control), row.text);
        EXPECT_EQ(control->toolTip(), row.toolTip);
    }
    EXPECT_EQ(dir().windowTitle(), QStringLiteral("Tracory Drive, Folder and Directory File Selection"));
    EXPECT_EQ(dir().surface().designTwips(), QSizeF(5895, 5850));
    // isHidden tells whether the label itself was hidden. isVisible would be false for every
    // control here, as the window has not been shown.
    EXPECT_TRUE(dir().controls().Label2->isHidden());
    EXPECT_TRUE(dir().controls().Text1->isReadOnly());
    EXPECT_EQ(dir().surface().property("backColour").toInt(), 0x00FFFFC0);
    EXPECT_EQ(dir().controls().RefreshA->property("backColour").toInt(), 0x00FFFF00);
    EXPECT_EQ(dir().controls().Quit->property("backColour").toInt(), 0x0000FF00);
    EXPECT_EQ(dir().controls().Shape1->borderColour(), 0x00C00000);
    EXPECT_EQ(dir().controls().Shape3->borderColour(), 0);
    EXPECT_FALSE(dir().windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(dir().windowFlags() & Qt::WindowMinimizeButtonHint);
}

// The first opening reads the folder and refreshes the labels; a later one only shows the window
// again, and new files wait for the Refresh button.
TEST_F(Browser, OpensBesideTheMainWindowAndASecondOpeningReadsNothingAgain)
{
    start();
    // 4098 bytes make one whole record: two buffers of 2048 bytes and the closing CR LF.
    folder.write(QStringLiteral("S010107000000B.TRX"), bytesOfLength(4098));
    // The note a recording has beside it is no file the list offers.
    folder.write(QStringLiteral("S010107000000B.TRX.note"), "format=tracory recording note 1\r\n");
    openAt(folder.path());
    EXPECT_TRUE(dir().isVisible());
    // The browser must not be modal, so the main window beside it stays usable.
    EXPECT_FALSE(dir().isModal());
    EXPECT_EQ(dir().controls().Defaultharddrive->text(), QStringLiteral("Hard Drive = ") + defaultDriveRoot().left(2)); // "/" or "C:"
    EXPECT_EQ(dir().controls().Label20->text(), QStringLiteral("TRX"));
    EXPECT_EQ(dir().surface().property("backColour").toInt(), int(0x80000004u)); // the menu colour
    EXPECT_EQ(dir().controls().Combo1->currentText(), folder.path());
    EXPECT_EQ(dir().controls().Text1->text(), QString());
    EXPECT_EQ(dir().controls().Label2->text(), QStringLiteral("File bytes = 0"));
    EXPECT_EQ(dir().controls().File1->fileNames(), QStringList{QStringLiteral("S010107000000B.TRX")});
    EXPECT_EQ(state().PrevFileSlot, 0);

    dir().controls().Quit->click();
    EXPECT_FALSE(dir().isVisible());
    // Added while the browser is hidden: the second opening must still list one file, and only
    // Refresh may bring in this one.
    folder.write(QStringLiteral("S020107000000B.TRX"), bytesOfLength(4098));
    // A text that no refresh would write. If the second opening refreshed the labels, it would be
    // gone.
    dir().controls().Text1->setText(QStringLiteral("as left"));
    dir().DirRoute_Click();
    EXPECT_TRUE(dir().isVisible());
    EXPECT_EQ(dir().controls().File1->fileNames(), QStringList{QStringLiteral("S010107000000B.TRX")});
    EXPECT_EQ(dir().controls().Text1->text(), QStringLiteral("as left"));

    dir().controls().RefreshA->click();
    EXPECT_EQ(dir().controls().File1->fileNames(),
              (QStringList{QStringLiteral("S010107000000B.TRX"), QStringLiteral("S020107000000B.TRX")}));
    EXPECT_TRUE(h.messenger.events().empty());
}

// Start-up points the browser at its folder but reads nothing there; the
// lists are read when the browser is shown, and a hidden browser moved from
// code reads nothing until it is shown again.
TEST_F(Browser, ListsNothingBeforeItIsShownAndTheFolderOnceItIs)
{
    makeFolder(QStringLiteral("august"));
    makeFolder(QStringLiteral("july"));
    // NOTES.TXT is there to be left out of the list, and the two recordings are written in the
    // reverse of the order expected below.
    for (const char *name : {"S070707150010B.TRX", "D070807090503B.TRX", "NOTES.TXT"})
        folder.write(QString::fromLatin1(name), bytesOfLength(4098));
    // The folders and files are on disk before start-up, so the empty lists checked next mean that
    // nothing was read, not that there was nothing to read.
    start();
    EXPECT_EQ(dir().controls().Dir1->path(), folder.path());
    EXPECT_EQ(dir().controls().File1->folder(), folder.path());
    EXPECT_EQ(dir().controls().Dir1->count(), 0);
    EXPECT_TRUE(dir().controls().File1->fileNames().isEmpty());

    dir().DirRoute_Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir()));
    EXPECT_EQ(dir().controls().File1->fileNames(),
              (QStringList{QStringLiteral("D070807090503B.TRX"), QStringLiteral("S070707150010B.TRX")}));
    // The folder list has one row for each step from the root down to the folder shown, followed
    // by its subfolders. For /tmp/abc there are 2 slashes, so chain is 3, and rows 3 and 4 are
    // august and july.
    const int chain = int(QDir::cleanPath(folder.path()).count(QLatin1Char('/'))) + 1;
    ASSERT_EQ(dir().controls().Dir1->count(), chain + 2);
    EXPECT_TRUE(dir().controls().Dir1->item(chain)->text().endsWith(QStringLiteral("august")));
    EXPECT_TRUE(dir().controls().Dir1->item(chain + 1)->text().endsWith(QStringLiteral("july")));

    dir().controls().Quit->click();
    const QString july = folder.file(QStringLiteral("july"));
    folder.write(QStringLiteral("july/S070707160000B.TRX"), bytesOfLength(4098));
    // Moving the hidden browser gives both lists the new folder at once but leaves them empty
    // until the next showing.
    ASSERT_FALSE(dir().controls().Dir1->setPath(july));
    EXPECT_EQ(dir().controls().File1->folder(), july);
    EXPECT_EQ(dir().controls().Dir1->count(), 0);
    EXPECT_TRUE(dir().controls().File1->fileNames().isEmpty());
    dir().DirRoute_Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dir()));
    // The file list reads once the showing is over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dir().controls().File1->fileNames().isEmpty(); }, 1000));
    EXPECT_EQ(dir().controls().File1->fileNames(), QStringList{QStringLiteral("S070707160000B.TRX")});
    // july lies one step deeper than the first folder and has no subfolders, so the two rows of
    // august and july give way to a single one.
    EXPECT_EQ(dir().controls().Dir1->count(), chain + 1);
    EXPECT_TRUE(h.messenger.events().empty());
}

TEST_F(Browser, TheFilterTextNarrowsTheListToTheNamesItBegins)
{
    start();
    // D.BAK begins with the letter typed below but is no recording, so the filter "D" must still
    // leave it out.
    for (const char *name : {"S070707143005B.TRX", "D020107090503B.TRX", "D030107090503B.TRX", "D.BAK", "SIM.QSM"})
        folder.write(QString::fromLatin1(name), bytesOfLength(4098));
    openAt(folder.path());
    const QStringList recordings = {QStringLiteral("D020107090503B.TRX"), QStringLiteral("D030107090503B.TRX"),
                                    QStringLiteral("S070707143005B.TRX")};
    EXPECT_EQ(dir().controls().File1->fileNames(), recordings);

    dir().controls().FilterBox->click();
    QTest::keyClicks(dir().controls().Text2, QStringLiteral("D"));
    // The typed text goes in front of the recordings' own pattern, so D and *.TRX make D*.TRX.
    EXPECT_EQ(dir().controls().File1->pattern(), QStringLiteral("D*.TRX"));
    EXPECT_EQ(dir().controls().File1->fileNames(), recordings.mid(0, 2));

    // The text stays in the box while the filter is off, but it no longer narrows the list.
    dir().controls().FilterBox->click();
    EXPECT_EQ(dir().controls().File1->fileNames(), recordings);

    // Typing while the filter is off reads the folder again, unfiltered.
    folder.write(QStringLiteral("S080707143005B.TRX"), bytesOfLength(4098));
    QTest::keyClicks(dir().controls().Text2, QStringLiteral("0"));
    // The box now reads D0, which would match two names if the filter were on. All four recordings
    // are listed, including the one just written.
    EXPECT_EQ(dir().controls().File1->fileNames().size(), 4);

    // Another kind is listed through a pattern of its own before the recordings'.
    dir().controls().Text2->setText(QStringLiteral("*.BAK;"));
    dir().controls().FilterBox->click();
    const QStringList listed = QStringList{QStringLiteral("D.BAK")} + recordings
                               + QStringList{QStringLiteral("S080707143005B.TRX")};
    EXPECT_EQ(dir().controls().File1->fileNames(), listed);
    EXPECT_TRUE(h.messenger.events().empty());
}

// The filter text ends up in a file pattern, so each text that could lead to another folder or
// drive must be refused with error 76 and an empty list.
TEST_F(Browser, AFilterTextCannotTakeTheListOutsideTheFolderShown)
{
    start();
    const QString inside = makeFolder(QStringLiteral("inside"));
    makeFolder(QStringLiteral("inside/sub"));
    // This file lies above the folder shown and DEEP.TRX below it. The folder shown holds no
    // recording itself, so any name that appears has come from outside it.
    folder.write(QStringLiteral("OUTSIDE.TRX"), bytesOfLength(4098));
    folder.write(QStringLiteral("inside/sub/DEEP.TRX"), bytesOfLength(4098));
    openAt(inside);
    dir().controls().FilterBox->click();
    // The last text is refused for its semicolon: followed by *.TRX it leaves .. as a pattern of
    // its own. Without the semicolon, as tried after the loop, the pattern is ..*.TRX, which is
    // only a name that nothing matches.
    const QString texts[] = {"../", "..\\", "sub/", "../*", "/tmp/", "C:", "..;"};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        // Hidden for each text, so that the visibility checked in expectReported proves a fresh
        // report.
        errors().hide();
        // The marker must be set before Text2, because changing that text refreshes the list at
        // once.
        dir().controls().Label2->setText(QStringLiteral("kept"));
        dir().controls().Text2->setText(text);
        EXPECT_TRUE(dir().controls().File1->fileNames().isEmpty());
        EXPECT_EQ(dir().controls().File1->folder(), inside);
        expectReported(76, QString(), kPathAdvice);
        // The refresh stopped at the list: the labels after it keep their texts.
        EXPECT_EQ(dir().controls().Label2->text(), QStringLiteral("kept"));
    }
    // Dots that are only part of a name make a name pattern like any other.
    errors().hide();
    dir().controls().Text2->setText(QStringLiteral(".."));
    EXPECT_TRUE(dir().controls().File1->fileNames().isEmpty());
    EXPECT_FALSE(errors().isVisible());
    dir().controls().FilterBox->click();
    EXPECT_TRUE(dir().controls().File1->fileNames().isEmpty()); // inside holds no recording of its own
}

TEST_F(Browser, AClickShowsTheFileDetails)
{
    start();
    // A fixed modification time, so that the date shown in Label21 can be predicted.
    const QDateTime changed(QDate(2007, 7, 7), QTime(14, 30, 5));
    const struct
    {
        const char *name;
        qint64 length;
        // The label gives the length less 2, the size of the closing CR LF: 4098 shows as 4096.
        // The limit is 2000 after that: EDGE.TRX with 2002 bytes just passes, while SHORT.TRX with
        // 2001 shows 1999 and is too short. The 3 bytes of TINY.TRX show as 0.
        QString bytesLabel;
        QString sourceLine; // empty: the line keeps what it had
        int beeps;
    } cases[] = {
        {"S070707143005B.TRX", 4098, "File bytes = 4096", "Source = Tracory ", 0},
        {"SIM.QSM", 2068, "File bytes = 2066", "Source = Tracory Simulation", 0},
#ifndef Q_OS_WIN // where names ignore case, this is SIM.QSM
        // The click details take the case of the name as listed.
        {"sim.qsm", 2068, "File bytes = 2066", "Source = Tracory ", 0},
#endif
        {"EDGE.TRX", 2002, "File bytes = 2000", "Source = Tracory ", 0},
        {"SHORT.TRX", 2001, "NOT ENOUGH BYTES IN FILE! = 1999", {}, 1},
        {"TINY.TRX", 3, "NOT ENOUGH BYTES IN FILE! = 0", {}, 1},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        folder.write(name, bytesOfLength(c.length));
        QFile file(folder.file(name));
        // The file must be open for its time to be set, and ReadWrite, unlike WriteOnly, keeps the
        // bytes just written.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(changed, QFileDevice::FileModificationTime));
    }
    openAt(folder.path());
    // Both spellings are given, so that SIM.QSM and sim.qsm are listed also where names differ by
    // case.
    dir().controls().Text2->setText(QStringLiteral("*.qsm;*.QSM;"));
    dir().controls().FilterBox->click();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        h.messenger.clear();
        // Shows whether the click wrote the source line: the two files that are too short must
        // leave this text as it is.
        dir().controls().Label1->setText(QStringLiteral("before"));
        clickFile(name);
        // This label shows the length on disk, 4098 for the first file, where Label2 shows 4096.
        EXPECT_EQ(dir().controls().Label21->text(), QLocale::system().toString(changed, QLocale::ShortFormat)
                                             + QStringLiteral(" %1 bytes").arg(c.length));
        EXPECT_EQ(dir().controls().Text1->text(), name);
        EXPECT_EQ(dir().selectedPath(), folder.path() + QLatin1Char('/') + name);
        EXPECT_EQ(dir().controls().Label2->text(), c.bytesLabel);
        EXPECT_EQ(dir().controls().Label1->text(), c.sourceLine.isEmpty() ? QStringLiteral("before") : c.sourceLine);
        EXPECT_EQ(h.messenger.beeps(), c.beeps);
        EXPECT_TRUE(state().ErrorContext.isEmpty());
    }
    EXPECT_FALSE(errors().isVisible());

    // The full path, on a double-click of the name box.
    h.messenger.clear();
    // Text1 still names the last row of the table, TINY.TRX. A row added after it changes the path
    // expected below.
    QTest::mouseDClick(dir().controls().Text1, Qt::LeftButton);
    ASSERT_EQ(h.messenger.events().size(), 2u);
    EXPECT_EQ(h.messenger.events()[0].kind, RecordingMessenger::Event::Kind::Beep);
    EXPECT_EQ(h.messenger.events()[1].icon, MessageIcon::Information);
    EXPECT_EQ(h.messenger.events()[1].text, QStringLiteral("Full path name = \r\r") + folder.file("TINY.TRX"));
}

TEST_F(Browser, AFileRemovedSinceTheListWasReadIsReportedAndTheDetailsStay)
{
    start();
    folder.write(QStringLiteral("KEPT.TRX"), bytesOfLength(4098));
    folder.write(QStringLiteral("GONE.TRX"), bytesOfLength(4098));
    openAt(folder.path());
    // Gives the labels something to keep, so the failed click can be told from one that clears
    // them.
    clickFile(QStringLiteral("KEPT.TRX"));
    const QString details = dir().controls().Label21->text();
    // The list is not read again, so it still offers GONE.TRX and clickFile finds its row.
    ASSERT_TRUE(QFile::remove(folder.file(QStringLiteral("GONE.TRX"))));

    clickFile(QStringLiteral("GONE.TRX"));
    expectReported(53, QString(), QStringLiteral("File not found at stated location"));
    // The name, the details, the byte count and the path must all still belong to KEPT.TRX; a
    // click that failed halfway would mix the two files.
    EXPECT_EQ(dir().controls().Text1->text(), QStringLiteral("KEPT.TRX"));
    EXPECT_EQ(dir().controls().Label21->text(), details);
    EXPECT_EQ(dir().controls().Label2->text(), QStringLiteral("File bytes = 4096"));
    EXPECT_EQ(dir().selectedPath(), folder.file(QStringLiteral("KEPT.TRX")));
}

// Goes through three clicks on the same button: the file is missing, then present, then present
// but refused by the viewer. In the first case the viewer must not be called at all.
TEST_F(Browser, NotesShowsTheNotesFileOfTheWorkingFolderInTheViewer)
{
    start();
    dir().DirRoute_Click();
    dir().controls().Notes->click();
    expectReported(53, kNotes, QStringLiteral("File not found at stated location"));
    EXPECT_TRUE(viewer.shown.isEmpty());

    errors().hide();
    folder.write(kNotes, "notes\r\n");
    dir().controls().Notes->click();
    EXPECT_EQ(viewer.shown, QStringList{folder.file(kNotes)});
    EXPECT_FALSE(errors().isVisible());
    EXPECT_TRUE(state().ErrorContext.isEmpty());

    // A notes file that is there but cannot be shown reports why, not that it is missing.
    viewer.failure = failureOf(70);
    dir().controls().Notes->click();
    expectReported(70, kNotes, QStringLiteral("Are you trying to write to a Read-Only disk?"));
}

// Needs no application: it reads the notes file from the source tree, found relative to the test
// data folder.
TEST(BrowserNotes, TheShippedNotesAreCrLfTextThatNamesEveryControl)
{
    QFile file(QStringLiteral(TRACORY_TEST_DATA "/../../share/TracoryNotesDIR.TXT"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.endsWith("\r\n"));
    // Equal counts mean that no LF stands alone, as a lone one would raise only the left side. The
    // next line rules out a lone CR in the same way.
    EXPECT_EQ(text.count("\n"), text.count("\r\n"));
    EXPECT_EQ(text.count("\r"), text.count("\r\n"));
    for (const char *caption : {"History:", "Filter On/Off", "Refresh", "Hard Drive =", "Drive list", "NOTES",
                                "Folder list", "EXT =", "File list", "Selected File", "EXIT"})
        EXPECT_TRUE(text.contains(caption)) << caption;
}

TEST_F(Browser, AnUnreadableDriveReturnsToTheDefaultDriveAndItsLastFolder)
{
    // Offered as a drive root but never created, so choosing it in the drive list has to fail.
    const QString missing = QStringLiteral("/no-such-volume-tracory");
    start({defaultDriveRoot(), missing});
    const QString data = makeFolder(QStringLiteral("data"));
    openAt(data);
    ASSERT_EQ(dir().controls().Combo1->currentText(), data);

    // The drive's path is stored as the item's data, and findData gives the row for it. Setting
    // the index then changes the drive as a choice in the list would.
    dir().controls().Drive1->setCurrentIndex(dir().controls().Drive1->findData(missing));
    expectReported(71, QStringLiteral("Problem Trying to Change Drive"),
                   QStringLiteral("Drive not ready or your disk is corrupted"));
    EXPECT_EQ(dir().controls().Drive1->drive(), defaultDriveRoot());
    // The browser goes back to the folder last shown on the default drive, not to that drive's
    // root.
    EXPECT_EQ(dir().controls().Dir1->path(), data);
    EXPECT_EQ(dir().controls().File1->folder(), data);
    // Going back moves the drive and both lists once more, and that must not be reported a second
    // time.
    EXPECT_EQ(h.messenger.beeps(), 1); // one report
}

TEST_F(Browser, AnotherVolumeIsBrowsedButNeitherRememberedNorShownInTheHistory)
{
    // An ordinary folder inside the working folder plays the second drive: it is only listed as a
    // root, and is created after start-up.
    const QString volume = kept(QDir::cleanPath(folder.file(QStringLiteral("usb"))));
    start({defaultDriveRoot(), volume});
    makeFolder(QStringLiteral("usb/inner"));
    folder.write(QStringLiteral("usb/ON-USB.TRX"), bytesOfLength(4098));
    const QString data = makeFolder(QStringLiteral("data"));
    openAt(data);
    const int count = state().HistoryCount;

    dir().controls().Drive1->setCurrentIndex(dir().controls().Drive1->findData(volume));
    EXPECT_EQ(dir().controls().Dir1->path(), volume);
    EXPECT_EQ(dir().controls().File1->fileNames(), QStringList{QStringLiteral("ON-USB.TRX")});
    ASSERT_FALSE(dir().controls().Dir1->setPath(volume + QStringLiteral("/inner")));
    // Neither choosing the volume nor walking to a folder inside it may add to the history or move
    // BrowsePath, which still names the folder on the default drive.
    EXPECT_EQ(state().HistoryCount, count);
    EXPECT_EQ(state().BrowsePath, data);
    EXPECT_EQ(dir().controls().Combo1->currentText(), data);

    // The return to the default drive lands in data again, although the lists have shown two other
    // folders since.
    ASSERT_FALSE(dir().controls().Drive1->setDrive(defaultDriveRoot()));
    EXPECT_EQ(dir().controls().Dir1->path(), data);
    EXPECT_TRUE(h.messenger.events().empty());
}

TEST_F(Browser, FoldersWalkedInTheListAreFollowedByTheFilesAndRemembered)
{
    const QString data = makeFolder(QStringLiteral("data"));
    folder.write(QStringLiteral("data/IN-DATA.TRX"), bytesOfLength(4098));
    start();
    openAt(folder.path());
    const int count = state().HistoryCount;

    // Matched by its ending, so that anything the row's text has before the folder name does not
    // matter. The ASSERT after it makes sure that only one row fits.
    const auto items = dir().controls().Dir1->findItems(QStringLiteral("data"), Qt::MatchEndsWith);
    ASSERT_EQ(items.size(), 1);
    const QPoint at = dir().controls().Dir1->visualItemRect(items[0]).center();
    QTest::mouseClick(dir().controls().Dir1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dir().controls().Dir1->viewport(), Qt::LeftButton, {}, at);
    // The lists show the folder as its name is written; the history keeps it in its own form.
    EXPECT_EQ(kept(dir().controls().Dir1->path()), data);
    EXPECT_EQ(kept(dir().controls().File1->folder()), data);
    EXPECT_EQ(dir().controls().File1->fileNames(), QStringList{QStringLiteral("IN-DATA.TRX")});
    EXPECT_EQ(state().HistoryCount, count + 1);
    // HistoryCount is also the index of the newest entry, so after the walk the folder stands at
    // exactly that place.
    EXPECT_EQ(state().History[state().HistoryCount], data);
    EXPECT_EQ(state().BrowsePath, data);
    EXPECT_TRUE(dir().controls().Combo1->items().contains(data));

    // Back and forth: the folder is remembered once.
    ASSERT_FALSE(dir().controls().Dir1->setPath(folder.path()));
    ASSERT_FALSE(dir().controls().Dir1->setPath(data));
    // The two moves add one entry between them: count + 1 after the walk has become count + 2.
    EXPECT_EQ(state().HistoryCount, count + 2);
}

TEST_F(Browser, AHistoryChoiceMovesThereAndAFolderThatHasGoneIsNamed)
{
    start();
    const QString data = makeFolder(QStringLiteral("data"));
    const QString gone = makeFolder(QStringLiteral("gone"));
    folder.write(QStringLiteral("data/IN-DATA.TRX"), bytesOfLength(4098));
    // The entries go straight into the list, so there is no need to walk to either folder first.
    dir().controls().Combo1->addSorted(data);
    dir().controls().Combo1->addSorted(gone);
    openAt(folder.path());

    // The signal is emitted directly, as Qt sends textActivated only for a choice made by the
    // user, not for a text set from code.
    dir().controls().Combo1->textActivated(data);
    EXPECT_EQ(dir().controls().Dir1->path(), data);
    EXPECT_EQ(dir().controls().File1->fileNames(), QStringList{QStringLiteral("IN-DATA.TRX")});
    EXPECT_FALSE(errors().isVisible());

    ASSERT_TRUE(QDir(gone).removeRecursively());
    dir().controls().Combo1->textActivated(gone);
    expectReported(76, gone, kPathAdvice);
    // The failed choice moves nothing, and the history box goes back from the chosen entry to the
    // folder still shown.
    EXPECT_EQ(dir().controls().Dir1->path(), data);
    EXPECT_EQ(dir().controls().Combo1->currentText(), data);
}

TEST_F(Browser, ExitSortsAndRewritesTheHistoryAndRedrawsTheMainWindow)
{
    // The two /zz lines are not adjacent, so both survive start-up and the count is 4 with the
    // blank line left out. Leaving the browser is what must merge them.
    folder.write(kHistoryFileName, "/\r\n/zz\r\n/aa\r\n/zz\r\n\r\n");
    start();
    ASSERT_EQ(state().HistoryCount, 4); // start-up drops only adjacent repeats
    const QString a = makeFolder(QStringLiteral("a"));
    const QString b = makeFolder(QStringLiteral("b"));
    // With both buffers filled there is something to draw when the main window is redrawn.
    h.app->model().setChanData(0, QByteArray(2048, char(40)));
    h.app->model().setChanData(1, QByteArray(2048, char(200)));
    openAt(b);
    ASSERT_FALSE(dir().controls().Dir1->setPath(a));
    ASSERT_FALSE(dir().controls().Dir1->setPath(b));
    // With the picture cleared first, any line found on it after the exit was drawn by the exit.
    ui().Picture1->cls();
    QSignalSpy redraws(&model(), &TracoryModel::redrawRequested);

    dir().controls().Quit->click();
    EXPECT_FALSE(dir().isVisible());
    EXPECT_EQ(redraws.count(), 1);
    // In the order of their names: the temporary folder lies under "/tmp", or on "C:".
#ifdef Q_OS_WIN
    const QStringList sorted{"/", "/aa", "/zz", a, b};
#else
    const QStringList sorted{"/", "/aa", a, b, "/zz"};
#endif
    QByteArray expected;
    for (const QString &entry : sorted)
        expected += historyLineOf(entry);
    EXPECT_EQ(folder.read(kHistoryFileName), expected);
    // The count in memory and the lines in the file must agree: five, now that the second /zz is
    // gone and the folders a and b are in.
    EXPECT_EQ(state().HistoryCount, splitLines(folder.read(kHistoryFileName)).size());
    EXPECT_EQ(dir().controls().Combo1->items(), sorted);
    // The folder shown, as the add rule left it, survives the list's rebuilding.
    EXPECT_EQ(dir().controls().Combo1->currentText(), b);
    EXPECT_FALSE(ui().RefreshIt->isHidden());
    EXPECT_FALSE(ui().Picture1->drawnLines().empty()); // the buffers in force, drawn again
    EXPECT_EQ(ui().LoadedFile->text(), QStringLiteral("No file loaded yet"));
    EXPECT_TRUE(model().LoadedFile().isEmpty());
    EXPECT_TRUE(h.messenger.events().empty());
}

TEST_F(Browser, AHistoryFileThatCannotBeWrittenIsReportedAndTheBrowserStillCloses)
{
    start();
    // Removed first because mkdir fails where a file has that name. The result is not checked, as
    // there may be no such file. A folder in its place makes the writing fail even for a user who
    // may overwrite read-only files.
    QFile::remove(folder.file(kHistoryFileName));
    ASSERT_TRUE(QDir(folder.path()).mkdir(kHistoryFileName));
    openAt(folder.path());
    dir().controls().Quit->click();
    EXPECT_FALSE(dir().isVisible());
    EXPECT_TRUE(errors().isVisible());
    EXPECT_EQ(errors().Label7->text(), kHistoryFileName);
    EXPECT_EQ(state().HistoryCount, 1); // the list itself is up to date
}

TEST_F(Browser, ADoubleClickLoadsTheRecordingAndCloses)
{
    start();
    // The same shape as a saved capture: 4096 data bytes, then CR LF.
    const QByteArray record = bytesOfLength(4096) + "\r\n";
    folder.write(QStringLiteral("S070707143005B.TRX"), record);
    openAt(folder.path());
    // Both spies are set up after the browser has opened, so they count only what the double-click
    // causes.
    QSignalSpy named(&model(), &TracoryModel::LoadedFileChanged);
    QSignalSpy redraws(&model(), &TracoryModel::redrawRequested);
    ui().Picture1->cls();
    clickFile(QStringLiteral("S070707143005B.TRX"), true);
    EXPECT_FALSE(dir().isVisible());
    EXPECT_EQ(model().LoadedFile(), QStringLiteral("File = S070707143005B.TRX"));
    EXPECT_EQ(named.count(), 1);
    EXPECT_EQ(ui().LoadedFile->text(), QStringLiteral("File = S070707143005B.TRX"));
    // The first 2048 bytes go to one buffer and the next 2048 to the other; the CR LF is in
    // neither.
    EXPECT_EQ(state().ChanData[0], record.left(2048));
    EXPECT_EQ(state().ChanData[1], record.mid(2048, 2048));
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_FALSE(ui().Picture1->drawnLines().empty()); // the loaded buffers on the screen
    EXPECT_FALSE(ui().RefreshIt->isHidden());
    // Closing by a double-click writes the history just as the exit button does.
    EXPECT_EQ(folder.read(kHistoryFileName), historyLineOf(folder.path()));
    EXPECT_EQ(dir().loadedFile().SlotBytes[0], 4096);
    EXPECT_TRUE(h.messenger.events().empty());

    // The next refresh shows the loaded file's name and count.
    dir().controls().RefreshA->click();
    EXPECT_EQ(dir().controls().Text1->text(), QStringLiteral("S070707143005B.TRX"));
    EXPECT_EQ(dir().controls().Label2->text(), QStringLiteral("File bytes = 4096"));
}
