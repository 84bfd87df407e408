/*
 * Builds the tool box window from a table of control descriptions laid out in twips, then looks
 * the finished widgets up by name to fill the public pointers. Choosing a port option writes its
 * number to the shared state. The window follows the shared zoom: each change rescales the
 * surface, then fixes the window's size around its visible part.
 */
#include "toolbox/tracorytoolbox.h"

#include "app/appstate.h"
#include "ui/designsurface.h"
#include "ui/formbuilder.h"
#include "ui/twips.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Designed wider than it is shown: the panels that are not in use stand to
// the right of the visible part.
const QSizeF kDesign(10560, 4800);
constexpr double kShownWidth = 4800;

std::vector<ControlSpec> design()
{
    std::vector<ControlSpec> rows;
    // The returned reference points into the vector and holds only until the next add, which may
    // move the rows.
    auto add = [&rows](QString name, ControlKind kind, QRectF twips, QString text = {}) -> ControlSpec & {
        ControlSpec row;
        row.name = std::move(name);
        row.kind = kind;
        row.twips = twips;
        row.text = std::move(text);
        rows.push_back(std::move(row));
        return rows.back();
    };
    add(QStringLiteral("Frame1"), ControlKind::Frame, {1560, 480, 3015, 3015});
    // The gaps are 480 and then 600 twips, which sets the screen's button apart from those of the
    // two channels.
    const double chancolTop[3] = {1200, 1680, 2280};
    for (int i = 0; i < 3; ++i)
        add(QStringLiteral("chancol_%1").arg(i), ControlKind::Button, {960, chancolTop[i], 375, 375});
    for (int i = 0; i < 2; ++i) {
        auto &option = add(QStringLiteral("Port_%1").arg(i), ControlKind::Option, {120.0 + 840 * i, 3960, 735, 255},
                           QStringLiteral("Com%1").arg(i + 1));
        option.group = QStringLiteral("Port");
    }
    add(QStringLiteral("Combo1"), ControlKind::ComboBox, {1800, 3930, 1695, 315}, QStringLiteral("9600 Baud"));
    return rows;
}

} // namespace

// The names are padded with spaces to 11 characters each, so a comparison with an entry has to
// include the padding. The array is built at the first call and shared by later ones.
const std::array<QString, 5> &TracoryToolBox::speedEntries()
{
    static const std::array<QString, 5> kEntries{
        QStringLiteral("115200 Baud"), QStringLiteral("57600  Baud"), QStringLiteral("38400  Baud"),
        QStringLiteral("19200  Baud"), QStringLiteral("9600   Baud"),
    };
    return kEntries;
}

TracoryToolBox::TracoryToolBox(AppState &state, SharedZoom &zoom, ToolBoxServices services, QWidget *parent)
    : QWidget(parent, Qt::Window), m_state(state), m_services(std::move(services))
{
    setObjectName(QStringLiteral("TracoryToolBox"));
    setWindowTitle(QStringLiteral("Tracory ToolBox 01AUG05"));
    m_surface = new DesignSurface(kDesign, this);
    buildForm(*m_surface, design());
    // These names must match the ones in design(): findChild returns null for a name it does not
    // find.
    Combo1 = m_surface->findChild<QComboBox *>(QStringLiteral("Combo1"));
    for (int i = 0; i < 2; ++i) {
        Port[i] = m_surface->findChild<QRadioButton *>(QStringLiteral("Port_%1").arg(i));
        // A change of port toggles both options, one off and one on; only the one switched on may
        // set the port.
        connect(Port[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                Port_Click(i);
        });
    }
    for (int i = 0; i < 3; ++i)
        chancol[i] = m_surface->findChild<QPushButton *>(QStringLiteral("chancol_%1").arg(i));

    // The surface is zoomed first because its new height sets the window's. The width comes from
    // kShownWidth, so the surface's right-hand part stays cut off.
    auto fit = [this](double z) {
        m_surface->setZoom(z);
        setFixedSize(int(twipsToPixels(kShownWidth, z)), m_surface->height());
    };
    connect(&zoom, &SharedZoom::zoomChanged, this, fit);
    // The signal reports later changes only, so the zoom already in force is applied here.
    fit(zoom.zoom());
}

void TracoryToolBox::Port_Click(int index)
{
    m_state.ComPort = index + 1;
}
