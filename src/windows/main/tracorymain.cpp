#include "windows/main/tracorymain.h"

#include "core/model/colours.h"
#include "windows/main/mainlayout.h"
#include "ui/designsurface.h"
#include "ui/formbuilder.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/twips.h"

#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

namespace tracory {

namespace {

// The voltage column counts in units of 19.04295 twips.
constexpr double kVoltageTwipsPerUnit = 19.04295;

QString indexed(const char *name, int index)
{
    return QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
}

} // namespace

TracoryMain::TracoryMain(SharedZoom &zoom, QWidget *parent) : QWidget(parent), m_zoom(zoom)
{
    setObjectName(QStringLiteral("TracoryMain"));
    setWindowTitle(kMainCaption);

    auto *surface = new DesignSurface(kMainDesignTwips, this);
    surface->setObjectName(QStringLiteral("TracoryMainSurface"));
    buildForm(*surface, mainWindowDesign());
    addLineControls(*surface);
    auto *timer = new QTimer(surface);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(1);
    m_controls.bind(*surface);
    m_controls.Picture2->setScaleHeight(m_controls.Picture2->innerTwipsSize().height() / kVoltageTwipsPerUnit);

    connect(&m_zoom, &SharedZoom::zoomChanged, surface, &DesignSurface::setZoom);
    resize(surface->size());
}

void TracoryMain::addLineControls(DesignSurface &surface)
{
    auto *picture1 = requireControl<PictureBox>(surface, QStringLiteral("Picture1"));
    const QSizeF inner1 = picture1->innerTwipsSize();
    for (int i = 0; i <= 10; ++i) {
        new LineControl(*picture1, picture1, indexed("Line1", i));
        new LineControl(*picture1, picture1, indexed("Timing", i));
    }
    auto *line2 = new LineControl(*picture1, picture1, QStringLiteral("Line2"));
    line2->setTwips(QLineF(0, 0, 0, inner1.height()));
    line2->setColour(kMarkerLineDesignColour);
    line2->setWidth(4);
    auto *line3 = new LineControl(*picture1, picture1, QStringLiteral("Line3"));
    line3->setTwips(QLineF(0, inner1.height() / 2, inner1.width(), inner1.height() / 2));
    line3->setColour(kTriggerLevelLineColour);

    auto *picture3 = requireControl<PictureBox>(surface, QStringLiteral("Picture3"));
    auto *line4 = new LineControl(*picture3, picture3, QStringLiteral("Line4"));
    line4->setTwips(QLineF(0, 0, 0, picture3->innerTwipsSize().height()));
    line4->setWidth(2);

    for (int b = 0; b <= 7; ++b) {
        auto *strip = requireControl<PictureBox>(surface, indexed("Picture4", b));
        new LineControl(*strip, strip, indexed("Line6", b));
        requireControl<LineControl>(*strip, indexed("Line6", b))->setTwips(QLineF(360, 0, 360, 840));
    }

    for (int k = 0; k <= 13; ++k) {
        auto *tick = new LineControl(surface, &surface, indexed("TimingDig", k));
        tick->setVisible(false);
    }
}

void TracoryMain::showFillingScreen()
{
    // Without a window manager a maximised window keeps its size; take the
    // screen's working area explicitly.
    if (const QScreen *s = screen())
        setGeometry(s->availableGeometry());
    showMaximized();
}

void TracoryMain::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_zoom.setZoom(zoomToFit(kMainDesignTwips, size()));
    DesignSurface &s = surface();
    s.move((width() - s.width()) / 2, (height() - s.height()) / 2);
}

void TracoryMain::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT unloading();
}

} // namespace tracory
