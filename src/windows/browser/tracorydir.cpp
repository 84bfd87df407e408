// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/browser/tracorydir.h"

#include "core/model/appstate.h"
#include "core/model/colours.h"
#include "core/model/tracorymodel.h"
#include "core/failures/errorcontextscope.h"
#include "core/files/textfile.h"
#include "core/files/capturefile.h"
#include "core/files/history.h"
#include "core/files/ownfolder.h"
#include "core/files/volumes.h"
#include "ui/designsurface.h"
#include "ui/drivelist.h"
#include "ui/filelist.h"
#include "ui/folderlist.h"
#include "ui/formbuilder.h"
#include "ui/messenger.h"
#include "ui/shapecontrol.h"
#include "ui/sortedcombobox.h"
#include "ui/textfileshower.h"
#include "ui/twips.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPalette>
#include <QPushButton>

namespace tracory {

namespace {

const QSizeF kDesign(5895, 5850);
const QString kNotesHint = QStringLiteral("Click on the Notes button for details");
const QString kExtensionHint = QStringLiteral("File extension currently in use");

const QString kRecordingFilter = QStringLiteral("*.TRX");
const QString kDriveContext = QStringLiteral("Problem Trying to Change Drive");
const QString kFolderContext = QStringLiteral("Problem Trying to Change Directory Path");

std::vector<ControlSpec> design()
{
    DesignRows rows;
    // Nearly every row has the hint that points to the notes.
    auto add = [&rows](QString name, ControlKind kind, QRectF twips, QString text = {},
                       QString toolTip = {}) -> ControlSpec & {
        ControlSpec &row = rows.add(std::move(name), kind, twips, std::move(text));
        row.toolTip = std::move(toolTip);
        return row;
    };
    using K = ControlKind;
    add(QStringLiteral("Combo1"), K::SortedCombo, {720, 120, 5055, 315}, {}, kNotesHint).backColour = kBrowserEntryBackground;
    add(QStringLiteral("Label14"), K::Label, {120, 120, 615, 255}, QStringLiteral("History:"), kNotesHint);
    add(QStringLiteral("FilterBox"), K::CheckBox, {120, 480, 1215, 255}, QStringLiteral("Filter On/Off"), kNotesHint);
    add(QStringLiteral("Text2"), K::TextBox, {1440, 480, 3135, 285}, {}, kNotesHint).backColour = kBrowserEntryBackground;
    add(QStringLiteral("RefreshA"), K::Button, {4800, 460, 975, 300}, QStringLiteral("Refresh"), kNotesHint)
        .backColour = kBrowserButtonColour;
    add(QStringLiteral("Defaultharddrive"), K::Label, {120, 840, 1215, 255}, QStringLiteral("Hard Drive = C"),
        kNotesHint);
    add(QStringLiteral("Notes"), K::Button, {2520, 840, 735, 255}, QStringLiteral("NOTES"),
        QStringLiteral("Detailed notes about this screen"))
        .backColour = kBrowserButtonColour;
    // The frames come before what they frame, so that the labels inside
    // stay on top and keep their tool tips.
    add(QStringLiteral("Shape3"), K::Shape, {2715, 1425, 620, 495}).foreColour = kExtensionFrameColour;
    add(QStringLiteral("Label19"), K::Label, {2640, 1440, 735, 255}, QStringLiteral("EXT ="), kExtensionHint)
        .centred = true;
    add(QStringLiteral("Label20"), K::Label, {2760, 1680, 495, 255}, QStringLiteral("ASM"), kExtensionHint)
        .centred = true;
    add(QStringLiteral("Quit"), K::Button, {2760, 2520, 495, 495}, QStringLiteral("EXIT"),
        QStringLiteral("Return to main screen"))
        .backColour = kBrowserExitButtonColour;
    add(QStringLiteral("Text1"), K::TextBox, {120, 3840, 3135, 285}, QStringLiteral("Selected File - Nil"), kNotesHint)
        .backColour = kBrowserListBackground;
    add(QStringLiteral("Label2"), K::Label, {120, 4200, 3135, 255}, QStringLiteral("File bytes = 0"), kNotesHint)
        .hidden = true;
    add(QStringLiteral("Label21"), K::Label, {120, 4440, 3135, 255});
    add(QStringLiteral("Label1"), K::Label, {120, 4800, 3135, 255}, {}, kNotesHint);
    add(QStringLiteral("Shape1"), K::Shape, {120, 5160, 3135, 495}).foreColour = kHintFrameColour;
    add(QStringLiteral("Label13"), K::Label, {120, 5160, 3135, 255},
        QStringLiteral("Double-click on file name to select and exit"), kNotesHint)
        .centred = true;
    add(QStringLiteral("Label12"), K::Label, {120, 5400, 3135, 255},
        QStringLiteral("Click on file name to view details"), kNotesHint)
        .centred = true;
    return std::move(rows).rows();
}

template <typename T>
T *control(DesignSurface &surface, const char *name)
{
    return requireControl<T>(surface, QString::fromLatin1(name));
}

} // namespace

TracoryDir::TracoryDir(TracoryModel &model, const Volumes &volumes, SharedZoom &zoom, Messenger &messenger,
                       TextFileShower &textFiles, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_model(model), m_state(model.state()), m_volumes(volumes), m_messenger(messenger), m_textFiles(textFiles)
{
    setObjectName(QStringLiteral("TracoryDir"));
    setWindowTitle(QStringLiteral("Tracory Drive, Folder and Directory File Selection"));
    m_surface = new DesignSurface(kDesign, this);
    buildForm(*m_surface, design());

    Drive1 = new DriveList(volumes, m_surface);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    setBackColour(Drive1, kBrowserListBackground);
    m_surface->place(Drive1, {1440, 840, 975, 315});

    File1 = new FileList(kPathCase, m_surface);
    File1->setObjectName(QStringLiteral("File1"));
    setBackColour(File1, kBrowserListBackground);
    m_surface->place(File1, {3360, 840, 2415, 4770});

    Dir1 = new FolderList(m_surface);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    setBackColour(Dir1, kBrowserListBackground);
    m_surface->place(Dir1, {120, 1200, 2535, 2565});

    bindControls();
    // Coloured last: a control resolves its system colour from the palette
    // it inherits, which must still be the desktop's.
    setBackColour(m_surface, kBrowserOpeningBackground);
    // The file list starts in the folder the folder list starts in; no
    // folder change has happened yet.
    File1->setFolder(Dir1->path());
    wire();

    auto fit = [this](double z) {
        m_surface->setZoom(z);
        setFixedSize(m_surface->size());
    };
    connect(&zoom, &SharedZoom::zoomChanged, this, fit);
    fit(zoom.zoom());
}

MaybeFailure TracoryDir::goToDrive(const QString &drive)
{
    return Drive1->setDrive(drive);
}

MaybeFailure TracoryDir::goToFolder(const QString &path)
{
    return Dir1->setPath(path);
}

void TracoryDir::listHistoryEntry(const QString &entry)
{
    Combo1->addSorted(entry);
}

void TracoryDir::bindControls()
{
    DesignSurface &s = *m_surface;
    Combo1 = control<SortedComboBox>(s, "Combo1");
    Label14 = control<QLabel>(s, "Label14");
    FilterBox = control<QCheckBox>(s, "FilterBox");
    Text2 = control<QLineEdit>(s, "Text2");
    RefreshA = control<QPushButton>(s, "RefreshA");
    Defaultharddrive = control<QLabel>(s, "Defaultharddrive");
    Notes = control<QPushButton>(s, "Notes");
    Label19 = control<QLabel>(s, "Label19");
    Label20 = control<QLabel>(s, "Label20");
    Shape3 = control<ShapeControl>(s, "Shape3");
    Quit = control<QPushButton>(s, "Quit");
    Text1 = control<QLineEdit>(s, "Text1");
    Label2 = control<QLabel>(s, "Label2");
    Label21 = control<QLabel>(s, "Label21");
    Label1 = control<QLabel>(s, "Label1");
    Label13 = control<QLabel>(s, "Label13");
    Label12 = control<QLabel>(s, "Label12");
    Shape1 = control<ShapeControl>(s, "Shape1");

    // The box sits to the right of its caption.
    FilterBox->setLayoutDirection(Qt::RightToLeft);
    Text1->setReadOnly(true);
    Text1->installEventFilter(this);
}

void TracoryDir::wire()
{
    connect(FilterBox, &QCheckBox::toggled, this, [this] { dirshow(); });
    connect(Text2, &QLineEdit::textChanged, this, [this] { dirshow(); });
    connect(RefreshA, &QPushButton::clicked, this, [this] { dirshow(); });
    connect(Drive1, &DriveList::driveChanged, this, [this] { Drive1_Change(); });
    connect(Dir1, &FolderList::pathChanged, this, [this] { Dir1_Change(); });
    connect(Dir1, &FolderList::moveFailed, this, [this](const Failure &failure) {
        const ErrorContextScope context(m_model, kFolderContext);
        report(failure);
    });
    // Only a choice from the list moves the browser; typing in the box does not.
    connect(Combo1, &QComboBox::textActivated, this, &TracoryDir::Combo1_Click);
    connect(File1, &FileList::fileClicked, this, &TracoryDir::File1_Click);
    connect(File1, &FileList::fileDoubleClicked, this, &TracoryDir::File1_dblClick);
    connect(Notes, &QPushButton::clicked, this, &TracoryDir::Notes_Click);
    connect(Quit, &QPushButton::clicked, this, &TracoryDir::Quit_Click);
}

bool TracoryDir::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Text1 && event->type() == QEvent::MouseButtonDblClick) {
        Text1_DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TracoryDir::report(const Failure &failure)
{
    Q_EMIT failed(failure);
}

QString TracoryDir::listedPath(const QString &name) const
{
    // filePath adds no second separator after a root.
    return pathKey(QDir(File1->folder()).filePath(name));
}

bool TracoryDir::onDefaultDrive(const QString &path) const
{
    return QString::compare(m_volumes.rootOf(path), m_state.DefaultDrive, kPathCase) == 0;
}

void TracoryDir::DirRoute_Click()
{
    m_model.setFileSlot(0);
    Q_EMIT opening();
    FileFilter = kRecordingFilter;
    const bool firstOpening = m_state.PrevFileSlot != m_state.FileSlot;
    if (firstOpening) {
        // Placed before it is shown, so that it never flashes elsewhere.
        centreOnScreen(*this);
    }
    show();
    raise();
    activateWindow();
    // Later openings show the browser exactly as it was left: the list is
    // not read again until something asks for it.
    if (firstOpening) {
        dirshow();
        m_model.setPrevFileSlot(m_state.FileSlot);
    }
}

void TracoryDir::dirshow()
{
    if (const MaybeFailure failure = showDirectory())
        report(*failure);
}

MaybeFailure TracoryDir::showDirectory()
{
    Defaultharddrive->setText(QStringLiteral("Hard Drive = ") + m_state.DefaultDrive.left(2));
    Label20->setText(FileFilter.right(3));
    // The desktop's menu colour, not the one the surface has now.
    m_surface->setPalette(QPalette());
    setBackColour(m_surface, kBrowserBackground);
    if (onDefaultDrive(Dir1->path()))
        Combo1->setEditText(Dir1->path());
    // Setting the pattern reads the folder again even when it is unchanged,
    // so every run shows the folder's files as they are now. The filter text
    // only ever becomes part of a name pattern: the list refuses a pattern
    // that would name another folder.
    const QString pattern = FilterBox->isChecked() ? Text2->text() + FileFilter : FileFilter;
    // On the first opening the folder list read the same folder as the
    // browser was shown, a moment ago in this same handler.
    if (MaybeFailure failure = File1->setPattern(pattern, Dir1->filesReadThisTurn()))
        return failure;
    Text1->setText(m_slots.SlotName[m_state.FileSlot]);
    Label2->setText(QStringLiteral("File bytes = ") + QString::number(m_slots.SlotBytes[m_state.FileSlot]));
    return std::nullopt;
}

void TracoryDir::Drive1_Change()
{
    const ErrorContextScope context(m_model, kDriveContext);
    const QString chosen = Drive1->drive();
    MaybeFailure failure;
    if (QString::compare(chosen, m_state.DefaultDrive, kPathCase) != 0) {
        // A volume has no folder of its own to return to: the browser opens
        // at its root.
        if (Dir1->setPath(chosen))
            failure = failureOf(FailureNumber::kDiskNotReady);
    } else {
        // Back on the default drive, at the last folder shown there; before
        // any has been shown, at its root.
        const QString last = Combo1->currentText();
        failure = Dir1->setPath(last.isEmpty() ? m_state.DefaultDrive : last);
    }
    if (failure) {
        report(*failure);
        // Runs this handler again for the default drive, which brings the
        // folder list back to its last folder there.
        Drive1->setDrive(m_state.DefaultDrive);
        return;
    }
    dirshow();
}

void TracoryDir::Dir1_Change()
{
    const ErrorContextScope context(m_model, kFolderContext);
    const QString path = Dir1->path();
    // A shown folder list has just read the folder it moved to: its files
    // are not read a second time.
    if (const MaybeFailure failure = File1->setFolder(path, Dir1->filesReadThisTurn())) {
        report(*failure);
        return;
    }
    addToHistory(path);
    if (onDefaultDrive(path))
        m_model.setBrowsePath(pathKey(path));
}

std::optional<FileMeasure> TracoryDir::measureReporting(const QString &path)
{
    const ErrorContextScope context(m_model, path);
    FileMeasure measure = measureCaptureFile(path);
    if (measure.failure) {
        report(*measure.failure);
        return std::nullopt;
    }
    return measure;
}

void TracoryDir::addToHistory(const QString &folder)
{
    const HistoryAdd add = m_model.addToHistory(m_volumes, folder);
    if (!add.onDefaultDrive)
        return;
    if (add.added)
        Combo1->addSorted(add.entry);
    Combo1->setEditText(add.entry);
}

void TracoryDir::Combo1_Click(const QString &chosen)
{
    // A change of drive runs the drive change first.
    Drive1->setDrive(m_state.DefaultDrive);
    // A history entry whose folder has gone is named in the report; the
    // browser stays in its folder and the history keeps the entry.
    {
        const ErrorContextScope context(m_model, chosen);
        if (const MaybeFailure failure = Dir1->setPath(chosen))
            report(*failure);
    }
    dirshow();
}

void TracoryDir::File1_Click(const QString &name)
{
    QString path = QDir(File1->folder()).filePath(name);
    const QFileInfo info(path);
    if (!info.exists()) {
        report(failureOf(FailureNumber::kFileNotFound));
        return;
    }
    Label21->setText(QLocale::system().toString(info.lastModified(), QLocale::ShortFormat) + QLatin1Char(' ')
                     + QString::number(info.size()) + QStringLiteral(" bytes"));

    path = pathKey(path);
    const std::optional<FileMeasure> measured = measureReporting(path);
    if (!measured)
        return;
    const FileMeasure &measure = *measured;

    Text1->setText(name);
    SelectedPath = path;
    Label2->setText(QStringLiteral("File bytes = ") + QString::number(measure.dataBytes));
    if (measure.loadable) {
        Label1->setText(name.right(3) == QLatin1String("QSM") ? QStringLiteral("Source = Tracory Simulation")
                                                             : QStringLiteral("Source = Tracory "));
    } else {
        Label2->setText(QStringLiteral("NOT ENOUGH BYTES IN FILE! = ") + QString::number(measure.dataBytes));
        m_messenger.beep();
    }
}

void TracoryDir::Text1_DblClick()
{
    m_messenger.beep();
    const QString cr(QChar(13));
    m_messenger.showMessage(MessageIcon::Information, QStringLiteral("Full path name = ") + cr + cr + SelectedPath);
    File1->setFocus();
}

void TracoryDir::Notes_Click()
{
    const ErrorContextScope context(m_model, kNotesFileName);
    const QString path = QDir::current().filePath(kNotesFileName);
    if (const MaybeFailure failure = probeReadable(path)) {
        report(*failure);
        return;
    }
    // The viewer gets the file's path as its argument; no shell sees it.
    if (const MaybeFailure failure = m_textFiles.show(path))
        report(*failure);
}

} // namespace tracory
