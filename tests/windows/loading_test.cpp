// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/maincontrols.h"
#include "windows/main/tracorymain.h"
#include "windows/main/tracoryshowerror.h"
#include "core/files/capturefile.h"
#include "windows/browser/tracorydir.h"
#include "windows/main/capturecontrol.h"
#include "core/model/tracorymodel.h"
#include "recordingtextshower.h"
#include "scriptedserial.h"
#include "ui/filelist.h"
#include "ui/folderlist.h"
#include "ui/picturebox.h"
#include "ui/twips.h"
#include "windowsupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

using namespace tracory;

namespace {

const QByteArray kLaterRun = "Tracory first loaded 01-02-2007 03:04:05\r\n";

// Bytes that differ from position to position and hold every value, CR and LF included.
QByteArray patternBytes(qint64 size, int seed = 0)
{
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 256 + seed * 31) & 0xff);
    return bytes;
}

QByteArray simulationFile(qint64 size)
{
    return patternBytes(size, 5);
}

QByteArray simulationSamples(const QByteArray &file)
{
    QByteArray samples;
    for (int k = 1; k <= 1024; ++k)
        samples.append(file[19 + 2 * k]);
    return samples;
}

// The application after a later-run start-up in a temporary working folder,
// with its browser showing that folder.
class Loading : public ::testing::Test
{
protected:
    void start()
    {
        folder.write(QStringLiteral("TracoryClear.txt"), kLaterRun);
        h.serial = &serial;
        ASSERT_EQ(h.load(), Tracory::LoadOutcome::Running);
        h.messenger.clear();
    }
    void openBrowser()
    {
        dir().DirRoute_Click();
        ASSERT_EQ(dir().controls().File1->folder(), folder.path());
        ASSERT_TRUE(dir().isVisible());
    }
    TracoryDir &dir() { return *h.app->dir(); }
    const AppState &state() const { return h.app->state(); }
    MainControls &ui() { return h.app->main().controls(); }

    CaptureControl &capture() { return h.app->capture(); }

    CurrentFolder folder;
    ScriptedSerial serial{wellBehavedUnit()}; // before the application, which closes it at its end
    AppHarness h;
};

} // namespace

TEST_F(Loading, ADoubleClickedFileIsCheckedNamedAndReadIntoTheBuffers)
{
    start();
    const QByteArray marker(100, 'm'); // what every buffer holds before
    const QByteArray one = patternBytes(4096, 1) + "\r\n";
    const QByteArray three = patternBytes(4096, 2) + "\r\n" + patternBytes(4096, 3) + "\r\n" + patternBytes(4096, 4)
                             + "\r\n";
    const QByteArray simulation = simulationFile(2068);
    const QByteArray oneBlock = patternBytes(3000, 6);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool loaded;                       // the browser closed after reading
        QString loadedFile;                // the main window's caption afterwards
        std::vector<QByteArray> buffers;   // ChanData from 0 on; the rest empty when loaded
        int failure;                       // the number reported, 0 for none
        int beeps;
    };
    const QString unchanged = QStringLiteral("No file loaded yet");
    const Case cases[] = {
        {"SHORT.TRX", patternBytes(2001), false, unchanged, {}, 0, 1},
        {"DATA.BAK", one, false, "File = DATA.BAK", {}, 0, 0},
        {"sim.qsm", simulation, true, "File = sim.qsm", {simulationSamples(simulation)}, 0, 0},
        {"ONE.TRX", one, true, "File = ONE.TRX", {one.left(2048), one.mid(2048, 2048)}, 0, 0},
        // Blocks take no notice of records: from the third on, line ends lie inside them.
        {"THREE.TRX", three, true, "File = THREE.TRX",
         {three.mid(0, 2048), three.mid(2048, 2048), three.mid(4096, 2048), three.mid(6144, 2048),
          three.mid(8192, 2048), three.mid(10240, 2048)},
         0, 0},
        {"HALF.TRX", oneBlock, true, "File = HALF.TRX", {oneBlock.left(2048)}, 0, 0},
        // Long enough to count as loadable, too short for its samples.
        {"CUT.QSM", simulationFile(2030), false, "File = CUT.QSM", {}, FailureNumber::kPastEndOfFile, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        folder.write(name, c.bytes);
        h.app->model().setLoadedFile(QString()); // no file named: the label shows its design text
        for (int i = 0; i < int(h.app->model().state().ChanData.size()); ++i)
            h.app->model().setChanData(i, marker);
        h.messenger.clear();
        h.app->showError().hide();
        openBrowser();
        QSignalSpy redraws(&h.app->model(), &TracoryModel::redrawRequested);

        dir().File1_dblClick(name);

        EXPECT_EQ(dir().isVisible(), !c.loaded);
        EXPECT_EQ(redraws.count(), c.loaded ? 1 : 0); // the picture is asked for once, by the EXIT that closes
        EXPECT_EQ(ui().LoadedFile->text(), c.loadedFile);
        EXPECT_EQ(h.app->model().LoadedFile(), c.loadedFile == unchanged ? QString() : c.loadedFile);
        EXPECT_EQ(dir().loadedFile().SlotName[0], name);
#ifdef Q_OS_WIN // where case is ignored, paths are kept in upper case
        EXPECT_EQ(dir().loadedFile().SlotPath[0], folder.file(name).toUpper());
#else
        EXPECT_EQ(dir().loadedFile().SlotPath[0], folder.file(name));
#endif
        EXPECT_EQ(dir().loadedFile().SlotBytes[0], c.bytes.size() - 2);
        for (std::size_t i = 0; i < state().ChanData.size(); ++i) {
            const QByteArray expected = !c.loaded ? marker : i < c.buffers.size() ? c.buffers[i] : QByteArray();
            EXPECT_EQ(state().ChanData[i], expected) << "buffer " << i;
        }
        EXPECT_EQ(h.messenger.beeps(), c.beeps);
        EXPECT_EQ(h.app->showError().isVisible(), c.failure != 0);
        if (c.failure != 0) {
            EXPECT_EQ(h.app->showError().Label3->text(), QStringLiteral("Error number %1").arg(c.failure));
            EXPECT_EQ(h.app->showError().Label7->text(), QString()); // nothing names the reading
        }
        if (c.beeps != 0 && c.failure == 0) {
            EXPECT_EQ(dir().controls().Label2->text(), QStringLiteral("NOT ENOUGH BYTES IN FILE!"));
        }
        EXPECT_TRUE(h.messenger.messages().empty());
    }
}

TEST_F(Loading, AFileBelowTheSizeRuleIsNamedAtTheNextRefresh)
{
    start();
    folder.write(QStringLiteral("SHORT.TRX"), patternBytes(2001));
    openBrowser();
    dir().File1_dblClick(QStringLiteral("SHORT.TRX"));
    dir().controls().RefreshA->click();
    EXPECT_EQ(dir().controls().Text1->text(), QStringLiteral("SHORT.TRX"));
    EXPECT_EQ(dir().controls().Label2->text(), QStringLiteral("File bytes = 1999"));
}

TEST_F(Loading, AHugeRecordingIsMeasuredAndOnlyItsFirstBlocksAreRead)
{
    start();
    const QString name = QStringLiteral("HUGE.TRX");
    const QByteArray first = patternBytes(4096, 8) + "\r\n";
    folder.write(name, first);
    {
        QFile file(folder.file(name));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // A hole: the file system stores next to nothing of it.
        if (!file.resize(qint64(6) << 30))
            GTEST_SKIP() << "no sparse files here";
    }
    openBrowser();
    const std::optional<qint64> before = bytesReadSoFar();
    dir().File1_dblClick(name);
    const std::optional<qint64> after = bytesReadSoFar();

    EXPECT_FALSE(dir().isVisible());
    EXPECT_EQ(dir().loadedFile().SlotBytes[0], (qint64(6) << 30) - 2);
    EXPECT_EQ(state().ChanData[0], first.left(2048));
    EXPECT_EQ(state().ChanData[1], first.mid(2048, 2048));
    for (const QByteArray &buffer : state().ChanData)
        EXPECT_EQ(buffer.size(), 2048);
    EXPECT_EQ(state().ChanData[32], QByteArray(2048, '\0'));
    if (before && after) {
        EXPECT_LT(*after - *before, 1 << 20); // 33 blocks and a few small files, not gigabytes
    }
}

TEST_F(Loading, ASimulationFileReachesTheSpectrumThroughTheFirstBuffer)
{
    start();
    ui().PathFunction[1]->setChecked(true);
    const QByteArray simulation = simulationFile(4000);
    folder.write(QStringLiteral("TONE.QSM"), simulation);
    openBrowser();
    ui().Picture3->cls();
    dir().File1_dblClick(QStringLiteral("TONE.QSM"));
    const QByteArray samples = simulationSamples(simulation);
    ASSERT_EQ(state().ChanData[0], samples);
    for (int k = 1; k <= 1024; ++k)
        ASSERT_EQ(state().SpecInput[k], double(static_cast<unsigned char>(samples[k - 1]))) << k;
    EXPECT_FALSE(ui().Picture3->drawnLines().empty());
    EXPECT_FALSE(h.app->showError().isVisible());
}

// The Refresh button is offered by every EXIT and taken away while a capture
// runs; a Stop gives it back only when a file has been loaded.
TEST_F(Loading, EveryExitOffersTheRefreshThatACaptureTakesAway)
{
    start();
    ASSERT_TRUE(ui().RefreshIt->isHidden());
    const auto exitBrowser = [this] {
        openBrowser();
        dir().controls().Quit->click();
    };
    exitBrowser();
    EXPECT_FALSE(ui().RefreshIt->isHidden());
    capture().Start();
    EXPECT_TRUE(ui().RefreshIt->isHidden());
    capture().Stop();
    EXPECT_TRUE(ui().RefreshIt->isHidden()); // no file loaded
    exitBrowser();
    EXPECT_FALSE(ui().RefreshIt->isHidden());

    folder.write(QStringLiteral("ONE.TRX"), patternBytes(4096) + "\r\n");
    openBrowser();
    dir().File1_dblClick(QStringLiteral("ONE.TRX"));
    capture().Start();
    EXPECT_TRUE(ui().RefreshIt->isHidden());
    capture().Stop();
    EXPECT_FALSE(ui().RefreshIt->isHidden());
    EXPECT_EQ(h.app->model().RefreshIt(), !ui().RefreshIt->isHidden());
}

// The browser on its own, with nothing of the program around it but the
// model: what a load and EXIT change is in the model and in its signals, and
// a failure is told, not shown.
TEST(BrowserAlone, ALoadGoesIntoTheModelWhichIsAskedOnceForThePicture)
{
    CurrentFolder folder;
    const QByteArray record = patternBytes(4096) + "\r\n";
    folder.write(QStringLiteral("S070707143005B.TRX"), record + record.left(2000));
    folder.write(QStringLiteral("CUT.QSM"), simulationFile(2030));
    TracoryModel model;
    model.setDefaultDrive(QStringLiteral("/"));
    const QByteArray marker(10, 'm');
    for (int i = 0; i < int(model.state().ChanData.size()); ++i)
        model.setChanData(i, marker);
    FakeVolumes volumes({QStringLiteral("/")});
    SharedZoom zoom;
    RecordingMessenger messenger;
    RecordingTextShower viewer;
    TracoryDir dir(model, volumes, zoom, messenger, viewer);
    ASSERT_FALSE(dir.controls().Dir1->setPath(folder.path()));

    QSignalSpy opening(&dir, &TracoryDir::opening);
    QSignalSpy exited(&dir, &TracoryDir::exited);
    std::vector<std::pair<Failure, QString>> failures; // each with the context in force as it is told
    QObject::connect(&dir, &TracoryDir::failed, [&](const Failure &failure) {
        failures.emplace_back(failure, model.state().ErrorContext);
    });
    QSignalSpy named(&model, &TracoryModel::LoadedFileChanged);
    QSignalSpy offered(&model, &TracoryModel::RefreshItChanged);
    QSignalSpy redraws(&model, &TracoryModel::redrawRequested);
    dir.DirRoute_Click();
    EXPECT_EQ(opening.count(), 1);

    // A file too short for its samples: told, nothing stored, nothing drawn, the browser open.
    dir.File1_dblClick(QStringLiteral("CUT.QSM"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].first.number, FailureNumber::kPastEndOfFile);
    EXPECT_EQ(failures[0].second, QString()); // nothing names the reading
    EXPECT_TRUE(dir.isVisible());
    for (const QByteArray &buffer : model.state().ChanData)
        EXPECT_EQ(buffer, marker);
    EXPECT_EQ(model.LoadedFile(), QStringLiteral("File = CUT.QSM"));
    EXPECT_EQ(exited.count(), 0);
    EXPECT_FALSE(model.RefreshIt());
    EXPECT_EQ(redraws.count(), 0);

    dir.File1_dblClick(QStringLiteral("S070707143005B.TRX"));
    EXPECT_FALSE(dir.isVisible());
    EXPECT_EQ(model.LoadedFile(), QStringLiteral("File = S070707143005B.TRX"));
    ASSERT_EQ(named.count(), 2);
    EXPECT_EQ(named[1][0].toString(), model.LoadedFile());
    // Two whole blocks; what follows them, short of a third, is not read.
    EXPECT_EQ(model.state().ChanData[0], record.left(2048));
    EXPECT_EQ(model.state().ChanData[1], record.mid(2048, 2048));
    for (std::size_t i = 2; i < model.state().ChanData.size(); ++i)
        EXPECT_TRUE(model.state().ChanData[i].isEmpty()) << "buffer " << i;
    EXPECT_EQ(exited.count(), 1);
    EXPECT_TRUE(model.RefreshIt());
    EXPECT_EQ(offered.count(), 1);
    EXPECT_EQ(redraws.count(), 1);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_TRUE(messenger.events().empty());

    // EXIT alone asks again, and names nothing new.
    dir.DirRoute_Click();
    dir.controls().Quit->click();
    EXPECT_EQ(exited.count(), 2);
    EXPECT_EQ(redraws.count(), 2);
    EXPECT_TRUE(model.RefreshIt());
    EXPECT_EQ(named.count(), 2);
}
