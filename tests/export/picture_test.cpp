// SPDX-License-Identifier: GPL-3.0-or-later
#include "exporttools.h"
#include "recordings.h"
#include "windowpicture.h"
#include "core/files/recordingnote.h"

#include "ui/picturebox.h"
#include "windows/browser/tracorydir.h"
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "ui/folderlist.h"
#include "windowsupport.h"

#include <QDir>
#include <QImage>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace tracory;

namespace {

// The program's own picture: started in the folder, the path chosen, the
// file loaded through the browser.
QImage programPicture(const CurrentFolder &folder, const QString &file, int path)
{
    AppHarness h;
    EXPECT_EQ(h.load(), Tracory::LoadOutcome::Running);
    TracoryMain &main = h.app->main();
    main.controls().PathFunction[path]->setChecked(true);
    TracoryDir &dir = *h.app->dir();
    EXPECT_FALSE(dir.controls().Dir1->setPath(folder.path()));
    dir.DirRoute_Click();
    dir.File1_dblClick(file);
    EXPECT_TRUE(h.messenger.messages().empty());
    return grabPath(main, path);
}

// The top byte, alpha, is masked off on both sides, so only red, green and blue decide.
int pixelsOf(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return n;
}

// A view, not a copy: the byte array must outlive the span and stay unchanged while it is used.
std::span<const std::uint8_t> bytesOf(const QByteArray &bytes)
{
    return {reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())};
}

} // namespace

// The picture of a record is the program's own picture of a file holding
// that record: of the first record of a recording, of a later one, of a
// simulation file, in each kind's display path.
TEST(ExportPicture, EqualsTheWindowsOwnPicture)
{
    // The Spectrum case has 1024 samples, against a whole capture in the others.
    const QByteArray tone = analogueCapture(2).left(1024);
    const struct
    {
        const char *what;
        RecordKind kind;
        QByteArray samples;
        int path;
        QRgb traceColour;
        int tracePixels; // at least
    } cases[] = {
        {"Scope, first record", RecordKind::Scope, analogueCapture(0), 0, qRgb(0, 0, 0), 1000},
        {"Scope, a later record", RecordKind::Scope, analogueCapture(3), 0, qRgb(0, 0, 0), 1000},
        {"Digital", RecordKind::Digital, digitalCapture(5), 2, qRgb(255, 0, 0), 3000},
        {"Spectrum", RecordKind::Spectrum, tone, 1, qRgb(0, 0, 0), 500},
    };
    // Shared by all cases, so a picture must not depend on the kind or record drawn before it.
    WindowPicturer picturer;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        CurrentFolder folder;
        folder.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
        const QString name = c.kind == RecordKind::Spectrum ? QStringLiteral("TONE.QSM")
                             : c.kind == RecordKind::Digital ? QStringLiteral("D070707143007B.TRX")
                                                             : QStringLiteral("S070707143005B.TRX");
        // The file holds this one record only, even for "a later record": that case differs from
        // the first in its samples, not in its place in a file.
        folder.write(name, c.kind == RecordKind::Spectrum ? simulationOf(c.samples) : recordingOf({c.samples}));
        const QImage own = programPicture(folder, name, c.path);
        const QImage exported = picturer.picture(c.kind, bytesOf(c.samples)).convertToFormat(QImage::Format_RGB32);
        // Two null images compare equal, so without this a failed grab could pass for a match.
        ASSERT_FALSE(own.isNull());
        EXPECT_EQ(exported.size(), own.size());
        EXPECT_TRUE(exported == own);
        // Two pictures without a trace would be equal as well; the minimum count shows that the
        // signal was really drawn.
        EXPECT_GE(pixelsOf(own, c.traceColour), c.tracePixels);
        // PNG loses nothing, so the decoded picture can be held to the same exact equality.
        const QImage png = QImage::fromData(picturer.png(c.kind, bytesOf(c.samples)), "PNG");
        EXPECT_TRUE(png.convertToFormat(QImage::Format_RGB32) == own);
    }
}

// The tool's own PNG of a later record, from a folder it leaves as it was.
TEST(ExportPicture, TheToolsPngIsThePictureOfTheRecordChosen)
{
    CurrentFolder data;
    data.write(QStringLiteral("TracoryClear.txt"), "Tracory first loaded 01-02-2007 03:04:05\r\n");
    data.write(QStringLiteral("D070707143007B.TRX"),
               recordingOf({digitalCapture(0), digitalCapture(1), digitalCapture(2)}));
    // Record numbers start at 1 and the captures here at 0, so digitalCapture(1) is record 2 of
    // the file above.
    data.write(QStringLiteral("D070707143008B.TRX"), recordingOf({digitalCapture(1)}));
    const QImage own = programPicture(data, QStringLiteral("D070707143008B.TRX"), 2);

    CurrentFolder elsewhere;
    // Input and output are both given through data.file, so the working folder has no part in the
    // run and anything found in it afterwards was left by the tool.
    const ToolRun run = runTool(QStringLiteral("tracory-export"),
                                {data.file(QStringLiteral("D070707143007B.TRX")), "--record", "2", "-o",
                                 data.file(QStringLiteral("second.png"))},
                                elsewhere.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage png(data.file(QStringLiteral("second.png")));
    ASSERT_FALSE(png.isNull());
    EXPECT_TRUE(png.convertToFormat(QImage::Format_RGB32) == own);
    // No settings file, history or anything else where the tool ran.
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    // Every record: one picture each, numbered, the second the same again.
    const ToolRun all = runTool(QStringLiteral("tracory-export"),
                                {data.file(QStringLiteral("D070707143007B.TRX")), "-o", data.file(QStringLiteral("all.png"))},
                                elsewhere.path());
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    // The record's number goes before the extension: all.png becomes all-1.png to all-3.png, and
    // all-2.png must equal the picture asked for with --record 2.
    EXPECT_TRUE(QImage(data.file(QStringLiteral("all-2.png"))).convertToFormat(QImage::Format_RGB32) == own);
    EXPECT_TRUE(data.exists(QStringLiteral("all-1.png")));
    EXPECT_TRUE(data.exists(QStringLiteral("all-3.png")));
}

namespace {

// Where `inner` lies in `outer` pixel for pixel, or (-1, -1).
QPoint placeOf(const QImage &outer, const QImage &inner)
{
    for (int y = 0; y + inner.height() <= outer.height(); ++y) {
        for (int x = 0; x + inner.width() <= outer.width(); ++x) {
            if (outer.pixel(x, y) == inner.pixel(0, 0) && outer.copy(x, y, inner.width(), inner.height()) == inner)
                return {x, y};
        }
    }
    return {-1, -1};
}

// The reference drawing of a framed picture, kept in tests/data; with
// TRACORY_UPDATE_REFERENCE=1 the picture drawn now becomes it (to be looked
// at before it is committed).
QImage referenceDrawing(const QString &name, const QImage &drawn)
{
    const QString path = QStringLiteral(TRACORY_TEST_DATA "/") + name;
    if (qEnvironmentVariableIntValue("TRACORY_UPDATE_REFERENCE") == 1)
        drawn.save(path, "PNG");
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// --annotate frames the window's own picture for a report: the picture's
// pixels are all there, unchanged, inside a frame that carries the record's
// time in seconds at the note's rate along the bottom, each channel's volts
// on the note's scale (or the lines' names) up the sides, the file, the
// record and the front end above; the whole as the reference drawing has
// it. Without --annotate the PNG is the window's picture byte for byte.
TEST(ExportPicture, AnAnnotatedPictureFramesTheWindowsOwnPicture)
{
    CurrentFolder folder;
    folder.write(kScopeRecording, recordingOf({analogueCapture(0), analogueCapture(1)}));
    folder.write(kDigitalRecording, recordingOf({digitalCapture(0), digitalCapture(1)}));
    RecordingNote note;
    note.recording = kScopeRecording;
    note.records = 2;
    NoteEntry entry;
    entry.gridOption = 4;
    entry.rateHz = 250000;
    entry.rateGiven = true;
    entry.channels[0] = {true, false, 2, 1, 85, 63, {127, 63}, 85.0 / (25.6 * 170.0), 128};
    entry.channels[1] = {false, true, 3, 0, 128, 127, {127, 63}, 1280.0 / (25.6 * 127.0), 256};
    note.entries = {entry};
    ASSERT_FALSE(writeNote(folder.file(kScopeRecording), note));

    const struct
    {
        const char *what;
        QString input;
        RecordKind kind;
        QByteArray samples;
        const char *reference;
    } cases[] = {
        {"Scope, with its note", kScopeRecording, RecordKind::Scope, analogueCapture(1), "annotated-scope.png"},
        {"Digital, at the default rate", kDigitalRecording, RecordKind::Digital, digitalCapture(1), "annotated-digital.png"},
    };
    WindowPicturer picturer;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const ToolRun framed = runTool(QStringLiteral("tracory-export"),
                                       {c.input, "--record", "2", "--annotate", "-o", "framed.png", "--force"}, folder.path());
        ASSERT_EQ(framed.exitCode, 0) << framed.err.toStdString();
        const ToolRun plain = runTool(QStringLiteral("tracory-export"),
                                      {c.input, "--record", "2", "-o", "plain.png", "--force"}, folder.path());
        ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();

        const QImage window = picturer.picture(c.kind, bytesOf(c.samples)).convertToFormat(QImage::Format_RGB32);
        EXPECT_TRUE(folder.read("plain.png") == pngOf(picturer.picture(c.kind, bytesOf(c.samples))));
        const QImage drawn = QImage(folder.file("framed.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(drawn.isNull());
        EXPECT_GT(drawn.width(), window.width());
        EXPECT_GT(drawn.height(), window.height());
        const QPoint at = placeOf(drawn, window);
        EXPECT_GT(at.x(), 0);
        EXPECT_GT(at.y(), 0);
        const QImage reference = referenceDrawing(QLatin1String(c.reference), drawn);
        ASSERT_FALSE(reference.isNull()) << c.reference;
        EXPECT_EQ(drawn.size(), reference.size());
        // The references are Debian's drawing: Windows' text is rasterised
        // otherwise, so there the frame's size and place stand for it.
        if (!exportToolIsWindows())
            EXPECT_TRUE(drawn == reference) << "differs from tests/data/" << c.reference;
    }
}
