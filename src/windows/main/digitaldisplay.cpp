// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/digitaldisplay.h"

#include "core/model/appstate.h"
#include "core/model/colours.h"
#include "windows/main/maincontrols.h"
#include "core/model/tracorymodel.h"
#include "core/drawing/digitaltrace.h"
#include "ui/designsurface.h"
#include "ui/formbuilder.h"
#include "ui/picturebox.h"
#include "ui/startslider.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

namespace tracory {

namespace {

const QString kChanWiringName = QStringLiteral("DigitalDisplayChanWiring");

QWidget *designControl(const MainControls &controls, const char *name, int index)
{
    const QString fullName = QString::fromLatin1(name) + QLatin1Char('_') + QString::number(index);
    return requireControl<QWidget>(*controls.surface, fullName);
}

} // namespace

DigitalDisplay::DigitalDisplay(TracoryModel &model, MainControls &controls)
    : m_model(model), m_state(model.state()), m_ui(controls)
{
    for (int c = 0; c < 2; ++c) {
        m_gainPanel[c] = designControl(controls, "GainPanel", c);
        m_biasPanel[c] = designControl(controls, "BiasPanel", c);
    }

    // The strips' height never changes, and neither does their vertical
    // scale: 3.975 twips per unit inside the border (200 units for 855 twips).
    for (PictureBox *strip : controls.Picture4)
        strip->setScaleHeight(strip->innerTwipsSize().height() / kDigTwipsPerUnit);

    // One set of Chan connections per window: a handler left behind by an
    // earlier instance would save the settings a second time on each click.
    delete controls.surface->findChild<QObject *>(kChanWiringName, Qt::FindDirectChildrenOnly);
    m_chanWiring = new QObject(controls.surface);
    m_chanWiring->setObjectName(kChanWiringName);
    QObject::connect(&model, &TracoryModel::ChanChanged, m_chanWiring, [this](int c) { Chan_Click(c); });
}

DigitalDisplay::~DigitalDisplay()
{
    delete m_chanWiring.data();
}

void DigitalDisplay::PlotDigital()
{
    const DigitalPicture picture =
        digitalPicture(m_state.ChanData[0], m_state.PicRate, m_model.StartSlider1());
    for (int b = 0; b < kDigitalStrips; ++b) {
        PictureBox &strip = *m_ui.Picture4[b];
        strip.cls();
        strip.setScaleWidth(picture.scaleWidth);
    }
    for (int b = 0; b < kDigitalStrips; ++b) {
        PictureBox &strip = *m_ui.Picture4[b];
        for (const QLineF &segment : picture.strips[b])
            strip.line(segment.x1(), segment.y1(), segment.x2(), segment.y2(), kDigitalTraceColour);
    }
}

std::array<QWidget *, 9> DigitalDisplay::channelControls(int index) const
{
    return {m_ui.Offset[index], m_gainPanel[index], m_biasPanel[index], m_ui.AC[index], m_ui.ATN[index],
            m_ui.Max[index],    m_ui.Min[index],     m_ui.Peak[index],     m_ui.SyncChannel[index]};
}

void DigitalDisplay::Chan_Click(int index)
{
    const bool shown = m_model.Chan(index);
    for (QWidget *control : channelControls(index))
        control->setVisible(shown);

    int chansOn = 0;
    for (int c = 0; c < 2; ++c) {
        if (m_model.Chan(c))
            chansOn |= 1 << c;
    }
    // The scope always has a channel to offer: none ticked is stored as channel 1 alone.
    m_model.setChansOn(chansOn <= 1 ? 1 : chansOn);

    // SyncChan stays as it is: the trigger search skips an unticked channel.
    m_model.setRegChanged(true);
    if (const MaybeFailure failure = m_model.SaveSettings())
        Q_EMIT settingsWriteFailed(*failure);
}

} // namespace tracory
