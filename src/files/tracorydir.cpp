/*
 * Builds the file browser window. The rows from design() become controls on a design surface, and
 * the drive and folder lists are then created one by one and placed on that same surface. The
 * window takes its fixed size from the surface, which follows the shared zoom.
 */
#include "files/tracorydir.h"

#include "ui/colour.h"
#include "ui/designsurface.h"
#include "ui/drivelist.h"
#include "ui/folderlist.h"
#include "ui/formbuilder.h"
#include "ui/sortedcombobox.h"
#include "ui/twips.h"

namespace {

const QSizeF kDesign(5895, 5850);
constexpr std::int32_t kCreationBackground = 0x00FFFFC0;
const QString kNotesHint = QStringLiteral("Click on the Notes button for details");

std::vector<ControlSpec> design()
{
    std::vector<ControlSpec> rows;
    // The reference returned points into the vector, and the next add may move it: set a row's
    // extras before adding another.
    auto add = [&rows](QString name, ControlKind kind, QRectF twips, QString text = {}) -> ControlSpec & {
        ControlSpec row;
        row.name = std::move(name);
        row.kind = kind;
        row.twips = twips;
        row.text = std::move(text);
        rows.push_back(std::move(row));
        return rows.back();
    };
    auto &history = add(QStringLiteral("Combo1"), ControlKind::SortedCombo, {720, 120, 5055, 315});
    history.toolTip = kNotesHint;
    history.backColour = kMenuColour;
    add(QStringLiteral("Label14"), ControlKind::Label, {120, 120, 615, 255}, QStringLiteral("History:")).toolTip =
        kNotesHint;
    return rows;
}

} // namespace

// Qt::Window keeps this a window of its own even with a parent; the hints leave a title and a
// close button.
TracoryDir::TracoryDir(AppState &state, const Volumes &volumes, SharedZoom &zoom, BrowserServices services,
                       QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_state(state), m_services(std::move(services))
{
    setObjectName(QStringLiteral("TracoryDir"));
    setWindowTitle(QStringLiteral("Tracory Drive, Folder and Directory File Selection"));
    m_surface = new DesignSurface(kDesign, this);
    setBackColour(m_surface, kCreationBackground);
    buildForm(*m_surface, design());
    // Found by object name, so the name must match the row in design(); otherwise the pointer is
    // null.
    Combo1 = m_surface->findChild<SortedComboBox *>(QStringLiteral("Combo1"));

    Drive1 = new DriveList(volumes, m_surface);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    setBackColour(Drive1, kButtonFace);
    m_surface->place(Drive1, {1440, 840, 975, 315});

    Dir1 = new FolderList(m_surface);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    setBackColour(Dir1, kButtonFace);
    m_surface->place(Dir1, {120, 1200, 2535, 2565});

    auto fit = [this](double z) {
        // The zoom goes first, because the window copies the surface's resulting size.
        m_surface->setZoom(z);
        setFixedSize(m_surface->size());
    };
    connect(&zoom, &SharedZoom::zoomChanged, this, fit);
    // The signal reports later changes; this call sets the first size.
    fit(zoom.zoom());
}
