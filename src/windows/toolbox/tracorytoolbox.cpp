// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/toolbox/tracorytoolbox.h"

#include "core/model/appstate.h"
#include "core/model/colours.h"
#include "core/model/tracorymodel.h"
#include "core/model/palette.h"
#include "core/unit/baudchange.h"
#include "core/unit/halvoserial.h"
#include "core/unit/unitlink.h"
#include "ui/controlevents.h"
#include "ui/designsurface.h"
#include "ui/formbuilder.h"
#include "ui/linecontrol.h"
#include "ui/messenger.h"
#include "ui/picturebox.h"
#include "ui/twips.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace tracory {

namespace {

// Designed wider than it is shown: the calibration panels wait to the right
// of the visible part until they are chosen and moved in.
const QSizeF kDesign(10560, 4800);
// In twips, like the design. The bias and gain frames start at 4800 and 7560, at or beyond this
// edge, so they lie outside the window until Option1_Click moves them.
constexpr double kShownWidth = 4800;
// The colour frame is designed here and the other two are moved here. The widest, at 3015, ends at
// 4575 and so stays inside the shown width.
constexpr double kPanelLeft = 1560;

// The third colour target. It has a colour like the channels but no bias or gain, so code that
// indexes those by channel must rule it out first.
constexpr int kScreenTarget = 2;
// The place of "x1" among the gain options, counted from "x10" at 0.
constexpr int kGainStepX1 = 3;
// Serves both as the index of the "+/-5V" option and as the row of BiasValue that this option
// edits.
constexpr int kRangePlusMinus5V = 1;

// Label2's design indices for the three colour targets.
constexpr int kTargetLabelIndex[3] = {0, 1, 7};

using Design = DesignRows;

ScrollRange potRange()
{
    return {0, 255, 10, 0};
}

// The target buttons and their labels belong to the surface, not to Frame1, and end left of the
// panels. They therefore stay in reach while the bias or gain panel is shown, which is how the
// user changes the channel being calibrated.
void addColourPanel(Design &d)
{
    const QString targetText[3] = {QStringLiteral("Chan 1"), QStringLiteral("Chan 2"), QStringLiteral("Screen Colour")};
    const double labelTop[3] = {1260, 1740, 2250};
    const double chancolTop[3] = {1200, 1680, 2280};
    for (int t = 0; t < 3; ++t) {
        // The label's design index differs from the target for the last row: target 2 has the
        // button chancol 2 but the label Label2 7.
        auto &label = d.add(indexed("Label2", kTargetLabelIndex[t]), ControlKind::Label,
                            {120, labelTop[t], 795, t == kScreenTarget ? 435.0 : 255.0}, targetText[t]);
        label.wordWrap = true;
        label.backColour = kColourTargetColour;
        d.add(indexed("chancol", t), ControlKind::ColourButton, {960, chancolTop[t], 375, 375});
    }

    const QString frame = QStringLiteral("Frame1");
    d.add(frame, ControlKind::Frame, {kPanelLeft, 480, 3015, 3015});
    d.add(QStringLiteral("Label6"), ControlKind::Label, {120, 60, 2775, 255}, QStringLiteral("Waveform Colour"), frame)
        .centred = true;
    auto &hint = d.add(QStringLiteral("Label1"), ControlKind::Label, {120, 300, 2775, 375},
                       QStringLiteral("Click chan number then click on colour"), frame);
    hint.centred = true;
    hint.wordWrap = true;
    for (int i = 0; i < kPaletteSize; ++i) {
        const QPointF at = palettePlace(i);
        // The index in the name is the palette index. eventFilter turns a square's place in Colour
        // back into that index, so the two orders must stay the same.
        auto &square = d.add(indexed("Colour", i), ControlKind::Picture,
                             {at.x(), at.y(), kPaletteSquareTwips, kPaletteSquareTwips}, {}, frame);
        square.backColour = paletteColour(i);
    }
}

// Controls given the frame are placed within it, so moving the frame later brings the whole panel
// along. The frame starts hidden.
void addBiasPanel(Design &d)
{
    const QString frame = QStringLiteral("Frame2");
    d.add(frame, ControlKind::Frame, {4800, 480, 2655, 3375}).hidden = true;
    d.add(QStringLiteral("Label4"), ControlKind::Label, {120, 60, 2415, 255}, QStringLiteral("Op.amp Bias"), frame)
        .centred = true;
    d.add(QStringLiteral("Label5"), ControlKind::Label, {120, 360, 1935, 1020},
          QStringLiteral("Set bias value on slider, send to PIC and check op.amp output voltage"), frame)
        .wordWrap = true;
    d.add(QStringLiteral("VScroll1"), ControlKind::VScroll, {2280, 360, 255, 2895}, {}, frame).range = potRange();
    const QString rangeText[2] = {QStringLiteral("+5V"), QStringLiteral("+/-5V")};
    for (int i = 0; i < 2; ++i) {
        auto &option = d.add(indexed("Option2", i), ControlKind::Option, {120, 1500.0 + 360 * i, 1095, 255},
                             rangeText[i], frame);
        option.group = QStringLiteral("Option2");
        // Checked while the form is built, before wireControls connects anything, so no handler
        // runs for it.
        option.checked = i == kRangePlusMinus5V;
    }
    d.add(QStringLiteral("Label3"), ControlKind::Label, {120, 2220, 975, 255}, {}, frame);
    d.add(QStringLiteral("SendPIC"), ControlKind::Button, {120, 2580, 1335, 375}, QStringLiteral("Send to PIC"), frame);
    auto &ok = d.add(QStringLiteral("OK"), ControlKind::Label, {120, 3030, 735, 255}, QStringLiteral("OK"), frame);
    ok.backColour = kCalibrationSentColour;
    ok.centred = true;
    ok.hidden = true;
}

// The options carry no text of their own; a separate GainLabel beside each one names its step. The
// order of the steps matters beyond the display, since Gain1_Click uses the option's index to pick
// from GainValue.
void addGainPanel(Design &d)
{
    const QString frame = QStringLiteral("Frame3");
    d.add(frame, ControlKind::Frame, {7560, 480, 2895, 3375}).hidden = true;
    d.add(QStringLiteral("Label7"), ControlKind::Label, {120, 60, 2655, 255}, QStringLiteral("Op.amp Gain"), frame)
        .centred = true;
    static const char *const kSteps[7] = {"x10", "x5", "x2", "x1", "/2", "/5", "/10"};
    for (int i = 0; i < 7; ++i) {
        // The rows are 360 twips apart: "x10" stands at 420, "x1" (index 3) at 1500 and "/10"
        // (index 6) at 2580.
        const double top = 420.0 + 360 * i;
        auto &option = d.add(indexed("Gain1", i), ControlKind::Option, {120, top, 255, 255}, {}, frame);
        option.group = QStringLiteral("Gain1");
        option.checked = i == kGainStepX1;
        d.add(indexed("GainLabel", i), ControlKind::Label, {420, top, 615, 255}, QString::fromLatin1(kSteps[i]), frame);
    }
    d.add(QStringLiteral("Label8"), ControlKind::Label, {1200, 420, 975, 255}, {}, frame);
    d.add(QStringLiteral("SendPIC2"), ControlKind::Button, {1200, 2460, 1215, 375}, QStringLiteral("Send to PIC"),
          frame);
    auto &ok = d.add(QStringLiteral("Ok2"), ControlKind::Label, {1200, 2910, 735, 255}, QStringLiteral("OK"), frame);
    ok.backColour = kCalibrationSentColour;
    ok.centred = true;
    d.add(QStringLiteral("VScroll2"), ControlKind::VScroll, {2520, 360, 255, 2895}, {}, frame).range = potRange();
}

// Only the first panel option is checked, matching Frame1, the one frame that is not hidden.
// Neither port is checked here; showPort or showLineInForce does that from the model.
std::vector<ControlSpec> design()
{
    Design d;
    const QString panelText[3] = {QStringLiteral("Colour"), QStringLiteral("Bias"), QStringLiteral("Gain")};
    for (int i = 0; i < 3; ++i) {
        auto &option = d.add(indexed("Option1", i), ControlKind::Option, {120.0 + 1140 * i, 60, 1035, 300},
                             panelText[i]);
        option.group = QStringLiteral("Option1");
        option.checked = i == 0;
    }
    addColourPanel(d);
    addBiasPanel(d);
    addGainPanel(d);
    for (int i = 0; i < 2; ++i) {
        // Index 0 is "Com1" and index 1 is "Com2", so ComPort is always the option's index plus
        // one.
        d.add(indexed("Port", i), ControlKind::Option, {120.0 + 780 * i, 3990, 735, 255},
              QStringLiteral("Com%1").arg(i + 1))
            .group = QStringLiteral("Port");
    }
    d.add(QStringLiteral("Combo1"), ControlKind::ComboBox, {1680, 3960, 1695, 315}, QStringLiteral("9600 Baud"));
    d.add(QStringLiteral("Exit"), ControlKind::Button, {3480, 3960, 1095, 315}, QStringLiteral("Exit"));
    d.add(QStringLiteral("ChangeBaud"), ControlKind::Button, {120, 4380, 1935, 315},
          QStringLiteral("Change PIC Baud Rate "));
    // Hidden until a baud change has been tried and has a result to tell.
    d.add(QStringLiteral("Label9"), ControlKind::Label, {2160, 4410, 1935, 255}).hidden = true;
    return std::move(d).rows();
}

template <typename T>
T *control(DesignSurface &surface, const char *name)
{
    return requireControl<T>(surface, QString::fromLatin1(name));
}

} // namespace

// The texts are for reading back as well as for show: a chosen entry is turned into a number by
// speedInText, so an entry must remain something that function can read.
const std::array<QString, 5> &TracoryToolBox::speedEntries()
{
    static const std::array<QString, 5> kEntries{
        QStringLiteral("115200 Baud"), QStringLiteral("57600  Baud"), QStringLiteral("38400  Baud"),
        QStringLiteral("19200  Baud"), QStringLiteral("9600   Baud"),
    };
    return kEntries;
}

// The order is fixed: the form is built, its controls are bound to the members, and only then are
// handlers connected to them. The model is followed last, since its signals write to those
// controls.
TracoryToolBox::TracoryToolBox(TracoryModel &model, UnitLink &link, HalvoSerial &serial, Messenger &messenger,
                               SharedZoom &zoom, QWidget *parent)
    : QWidget(parent, Qt::Window), m_model(model), m_state(model.state()), m_link(link), m_serial(serial),
      m_messenger(messenger)
{
    setObjectName(QStringLiteral("TracoryToolBox"));
    setWindowTitle(QStringLiteral("Tracory ToolBox 01AUG05"));
    m_surface = new DesignSurface(kDesign, this);
    buildForm(*m_surface, design());
    bindControls();
    wireControls();
    followModel();

    auto fit = [this](double z) {
        // Kept because showWidth also runs when the window opens or a panel is chosen, without a
        // zoom being passed.
        m_zoom = z;
        m_surface->setZoom(z);
        showWidth();
    };
    connect(&zoom, &SharedZoom::zoomChanged, this, fit);
    fit(zoom.zoom());
}

// Must run after buildForm and before anything uses the members, which are null until then.
void TracoryToolBox::bindControls()
{
    DesignSurface &s = *m_surface;
    requireControls(s, QStringLiteral("Option1"), Option1);
    Frame1 = control<QWidget>(s, "Frame1");
    requireControls(s, QStringLiteral("Colour"), Colour);
    requireControls(s, QStringLiteral("chancol"), chancol);
    for (int t = 0; t < 3; ++t)
        Label2[t] = requireControl<QLabel>(s, indexed("Label2", kTargetLabelIndex[t]));
    Frame2 = control<QWidget>(s, "Frame2");
    VScroll1 = control<QScrollBar>(s, "VScroll1");
    requireControls(s, QStringLiteral("Option2"), Option2);
    Label3 = control<QLabel>(s, "Label3");
    SendPIC = control<QPushButton>(s, "SendPIC");
    OK = control<QLabel>(s, "OK");
    Frame3 = control<QWidget>(s, "Frame3");
    VScroll2 = control<QScrollBar>(s, "VScroll2");
    requireControls(s, QStringLiteral("Gain1"), Gain1);
    Label8 = control<QLabel>(s, "Label8");
    SendPIC2 = control<QPushButton>(s, "SendPIC2");
    Ok2 = control<QLabel>(s, "Ok2");
    requireControls(s, QStringLiteral("Port"), Port);
    Combo1 = control<QComboBox>(s, "Combo1");
    ChangeBaud = control<QPushButton>(s, "ChangeBaud");
    Label9 = control<QLabel>(s, "Label9");
    Exit = control<QPushButton>(s, "Exit");
    // The list offers whole entries only; completing a typed speed into one
    // of them would change what the baud change reads.
    Combo1->setCompleter(nullptr);
}

// Connected once the design's checks and ranges are in place, so building the form writes nothing
// to the model. From here on the sliders and options run their handlers for changes made by code
// as well as by the user, and several methods below count on that.
void TracoryToolBox::wireControls()
{
    onOptionSelected(Option1, [this](int i) { Option1_Click(i); });
    for (int t = 0; t < 3; ++t)
        connect(chancol[t], &QPushButton::clicked, this, [this, t] { ChanCol_Click(t); });
    // The squares are pictures, which show a colour as it is; their clicks
    // come through the event filter.
    for (PictureBox *square : Colour)
        square->installEventFilter(this);
    onOptionSelected(Option2, [this](int i) { Option2_Click(i); });
    // valueChanged is emitted only when the value really changes. This ends the circle in which
    // the slider writes to the model and the model's signal sets the slider.
    connect(VScroll1, &QScrollBar::valueChanged, this, &TracoryToolBox::VScroll1_Change);
    onOptionSelected(Gain1, [this](int i) { Gain1_Click(i); });
    connect(VScroll2, &QScrollBar::valueChanged, this, &TracoryToolBox::VScroll2_Change);
    connect(SendPIC, &QPushButton::clicked, this, &TracoryToolBox::SendPIC_Click);
    // Both panels send through the same handler, as one configuration covers bias and gain.
    connect(SendPIC2, &QPushButton::clicked, this, &TracoryToolBox::SendPIC_Click);
    onOptionSelected(Port, [this](int i) { Port_Click(i); });
    // A choice from the list, never an edit of the text.
    connect(Combo1, &QComboBox::activated, this, &TracoryToolBox::Combo1_Click);
    connect(ChangeBaud, &QPushButton::clicked, this, &TracoryToolBox::ChangeBaud_Click);
    connect(Exit, &QPushButton::clicked, this, &TracoryToolBox::Exit_Click);
}

void TracoryToolBox::followModel()
{
    // The line's port and speed show whoever sets them: the speed text is
    // rewritten only when it names another speed, so that a chosen entry
    // keeps its own text.
    connect(&m_model, &TracoryModel::ComPortChanged, this, [this] { showPort(); });
    connect(&m_model, &TracoryModel::BaudrateChanged, this, [this](double baud) {
        if (speedInText(Combo1->currentText()) != baud)
            showSpeed();
    });
    // The sliders show the calibration of the channel chosen here. Hidden,
    // the window shows nothing, and its opening shows the values in force.
    connect(&m_model, &TracoryModel::ChanGainChanged, this, [this](int channel, int value) {
        // Gain channels are counted from 0, like ToolTarget, so the two compare directly.
        if (isVisible() && targetIsChannel() && channel == m_model.toolBox().ToolTarget)
            VScroll2->setValue(value);
    });
    connect(&m_model, &TracoryModel::BiasValueChanged, this, [this](int range, int channel, int value) {
        const ToolBoxState &own = m_model.toolBox();
        // Bias channels are counted from 1: with target 1, this slider follows bias channel 2. The
        // range must match too, or a change to the "+5V" row would move a slider that shows the
        // "+/-5V" row.
        if (isVisible() && targetIsChannel() && range == own.BiasRange && channel == own.ToolTarget + 1)
            VScroll1->setValue(value);
    });
}

// The width comes from the shown part of the design and not from the surface, which is 10560 twips
// wide. The height is the surface's own, so the surface must have its zoom before this is called.
void TracoryToolBox::showWidth()
{
    setFixedSize(int(twipsToPixels(kShownWidth, m_zoom)), m_surface->height());
}

// Brings every control into line with the model before the window appears. The tool box always
// opens on channel 1 with the "+/-5V" range, whatever was chosen last.
void TracoryToolBox::open()
{
    showWidth();
    for (int t = 0; t < 3; ++t)
        paintBackColour(chancol[t], m_state.ChanColour[t]);
    // Start-up or an earlier opening may have filled the list already; without this its entries
    // would appear twice.
    Combo1->clear();
    for (const QString &entry : speedEntries())
        Combo1->addItem(entry);
    // Comes after the list is filled, because adding the first entry to an empty combo box makes
    // it current and replaces the text.
    showSpeed();
    showPort();
    Label9->hide();
    // Runs the same path as a click, so the target, its highlight, the sliders and their enabled
    // state are all set together.
    ChanCol_Click(0);
    // Centred the first time only, so a later opening leaves the window where the user moved it.
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(*this);
    }
    // A tool box that is open already is brought to the front.
    if (isVisible())
        raise();
    show();
    activateWindow();
}

void TracoryToolBox::showPort()
{
    // Closing discards the window, and a new one is built from the design,
    // where neither port is chosen: without this a reopened tool box showed
    // no port at all, although the port in force had not changed. Selecting
    // the option in force runs its handler only when it was not selected,
    // and that leaves ComPort as it is.
    const int option = m_state.ComPort - 1;
    // ComPort 2 gives option 1. A port outside the two options selects nothing and is passed over
    // silently here, whereas showLineInForce reports it.
    if (option >= 0 && option < int(Port.size()))
        Port[option]->setChecked(true);
}

// Guards the uses of ToolTarget as a channel index in BiasValue and ChanGain; for the screen it is
// false.
bool TracoryToolBox::targetIsChannel() const
{
    const int t = m_model.toolBox().ToolTarget;
    return t == 0 || t == 1;
}

// "OK" speaks of the values last sent, so handlers that alter the calibration take it away. Both
// labels go together because SendPIC_Click shows both.
void TracoryToolBox::hideOkLabels()
{
    OK->hide();
    Ok2->hide();
}

// The calibration acts on a channel; with the screen as the target there is
// none, so its controls keep their values but cannot be moved.
void TracoryToolBox::enableCalibration()
{
    const bool channel = targetIsChannel();
    VScroll1->setEnabled(channel);
    VScroll2->setEnabled(channel);
    for (QRadioButton *option : Option2)
        option->setEnabled(channel);
    for (QRadioButton *option : Gain1)
        option->setEnabled(channel);
}

void TracoryToolBox::Option1_Click(int index)
{
    showWidth();
    const int t = m_model.toolBox().ToolTarget;
    switch (index) {
    case 0:
        Frame1->show();
        Frame2->hide();
        Frame3->hide();
        break;
    case 1:
        hideOkLabels();
        Option2[kRangePlusMinus5V]->setChecked(true);
        // Set explicitly, since the line above runs Option2_Click only if the option was not yet
        // selected. It must precede the slider, whose handler writes to the row named by
        // BiasRange.
        m_model.setToolBiasRange(kRangePlusMinus5V);
        if (targetIsChannel())
            VScroll1->setValue(m_state.BiasValue[kRangePlusMinus5V][t + 1]);
        // Moved into the visible part before it is shown; at its designed place it would lie
        // outside the window.
        m_surface->setLeft(Frame2, kPanelLeft);
        Frame2->show();
        Frame1->hide();
        Frame3->hide();
        break;
    case 2:
        if (targetIsChannel())
            VScroll2->setValue(m_state.ChanGain[t]);
        m_surface->setLeft(Frame3, kPanelLeft);
        Frame3->show();
        Frame1->hide();
        Frame2->hide();
        break;
    }
}

void TracoryToolBox::ChanCol_Click(int index)
{
    // Removes the highlight from the old target, so it has to run before ToolTarget is replaced.
    paintBackColour(Label2[m_model.toolBox().ToolTarget], kColourTargetColour);
    // Must be set before any slider moves: the slider handlers store their value for the target in
    // force, and would otherwise write the new channel's values over the old channel's.
    m_model.setToolTarget(index);
    paintBackColour(Label2[index], kChosenColourTargetColour);
    enableCalibration();
    // The screen has no calibration to load, so the sliders keep showing the last channel's
    // values, now disabled.
    if (index == kScreenTarget)
        return;

    // Each of these runs its handler only when it changes something, so a
    // channel can take its "+/-5V" bias and its "x1" gain here.
    hideOkLabels();
    Option2[kRangePlusMinus5V]->setChecked(true);
    // An option that is already selected runs no handler, yet the slider
    // below must edit the row that option shows: otherwise moving it to the
    // "+/-5V" value would write that value over the "+5V" calibration.
    m_model.setToolBiasRange(kRangePlusMinus5V);
    VScroll1->setValue(m_state.BiasValue[kRangePlusMinus5V][index + 1]);
    // Shows the channel's stored gain. If "x1" is already selected, the line below runs nothing
    // and this value stands.
    VScroll2->setValue(m_state.ChanGain[index]);
    // If another step was selected, such as "/2", this runs Gain1_Click(3), which puts
    // GainValue[3] in force for the new channel in place of the gain just shown.
    Gain1[kGainStepX1]->setChecked(true);
}

// Paints the current target and saves at once, so there is no separate step to confirm a colour.
void TracoryToolBox::Colour_Click(int index)
{
    const std::int32_t k = paletteColour(index);
    const int t = m_model.toolBox().ToolTarget;
    m_model.setChanColour(t, k);
    paintBackColour(chancol[t], k);
    // The screen's colour is kept twice, as entry 2 of ChanColour, which open() paints on the
    // button, and as the screen colour proper; both must be set.
    if (t == kScreenTarget)
        m_model.setScreenColour(k);
    saveSettings();
}

void TracoryToolBox::Option2_Click(int index)
{
    // The range changes before the slider. Say "+5V" holds 100 and "+/-5V" holds 140: choosing
    // "+5V" moves the slider to 100, and its handler stores 100 in the row in force. With the old
    // range still set, that would overwrite the 140.
    m_model.setToolBiasRange(index);
    if (targetIsChannel())
        VScroll1->setValue(m_state.BiasValue[index][m_model.toolBox().ToolTarget + 1]);
    // Written here as well as in the slider's handler, because the handler does not run when both
    // ranges hold the same value.
    Label3->setText(QString::number(VScroll1->value()));
    hideOkLabels();
}

void TracoryToolBox::VScroll1_Change(int position)
{
    hideOkLabels();
    if (targetIsChannel()) {
        const int t = m_model.toolBox().ToolTarget;
        // The position is stored twice: per range and channel, so that each range remembers its
        // own, and as the channel's present bias. With channel 2 on "+5V", position 130 goes to
        // BiasValue[0][2] and to ChanBias for channel 1 counted from 0.
        m_model.setBiasValue(m_model.toolBox().BiasRange, t + 1, position);
        m_model.setChanBias(t, position);
    }
    Label3->setText(QString::number(position));
}

void TracoryToolBox::Gain1_Click(int index)
{
    if (!targetIsChannel())
        return;
    // Picking a step replaces whatever gain the slider had set for this channel with the step's
    // stored value.
    m_model.setChanGain(m_model.toolBox().ToolTarget, m_state.GainValue[index]);
    // If this moves the slider, VScroll2_Change stores the same value again, updates Label8 and
    // hides the "OK" labels.
    VScroll2->setValue(m_state.GainValue[index]);
    // Marks the front-end settings as changed, so that a running capture sends them with its next
    // cycle, without the user pressing "Send to PIC".
    m_model.setRegChanged(true);
}

// Changes the gain of the current channel only and leaves GainValue alone, so choosing a step
// again brings back that step's own value.
void TracoryToolBox::VScroll2_Change(int position)
{
    hideOkLabels();
    if (targetIsChannel()) {
        m_model.setChanGain(m_model.toolBox().ToolTarget, position);
    }
    Label8->setText(QString::number(position));
}

// Takes one of two ways, depending on who has the port. During a capture it only prepares the
// settings and leaves the sending to the capture; otherwise it opens the port, sends and closes it
// again.
void TracoryToolBox::SendPIC_Click()
{
    hideOkLabels();
    if (m_model.capturing()) {
        // The capture holds the port: its next cycle sends the settings, as
        // it does after any front-end change, and the capture runs on.
        m_model.setRegChanged(true);
        m_model.ChangeReg();
    } else {
        // The settings are worked out from the model before the port is opened, so what is sent
        // reflects the sliders as they stand.
        m_model.ChangeReg();
        if (auto failure = m_link.openPort()) {
            m_messenger.showMessage(
                MessageIcon::Exclamation,
                failure->description
                    + QStringLiteral(". The settings have not been sent to the unit: check that it is connected, "
                                     "or choose its port in the Tool Box."));
        } else {
            m_link.sendConfiguration();
        }
        // Reached whether or not the port opened, so this method does not keep the port after a
        // send.
        m_link.closePort();
    }
    OK->show();
    Ok2->show();
}

void TracoryToolBox::showSpeed()
{
    // Fifteen significant digits keep whole speeds free of an exponent. The text has a single
    // space, as in "9600 Baud", so it need not equal the list's padded "9600   Baud"; speeds are
    // therefore compared as numbers.
    Combo1->setEditText(QString::number(m_state.Baudrate, 'g', 15) + QStringLiteral(" Baud"));
}

// Adds to whatever the list holds; it does not clear it first, as open() does.
void TracoryToolBox::fillSpeedList()
{
    for (const QString &entry : speedEntries())
        Combo1->addItem(entry);
}

// Start-up's check of the line settings: a failure returned here makes it rewrite the settings
// file and run this step once more.
MaybeFailure TracoryToolBox::showLineInForce()
{
    Combo1->setEditText(QString::number(m_state.Baudrate, 'g', 15));
    const int option = m_state.ComPort - 1;
    // ComPort 3 gives option 2, beyond the two ports, and 0 gives -1; both are refused before the
    // array is indexed.
    if (option < 0 || option >= int(Port.size()))
        return failureOf(FailureNumber::kInvalidValue);
    Port[option]->setChecked(true);
    return std::nullopt;
}

void TracoryToolBox::Port_Click(int index)
{
    // Puts the port in force in the model; unlike a choice of speed, it does not save the settings
    // here.
    m_model.setComPort(index + 1);
}

// Changes the speed this program uses on the line and saves it. The unit is not told; that is what
// ChangeBaud_Click does.
void TracoryToolBox::Combo1_Click()
{
    m_model.setBaudrate(speedInText(Combo1->currentText()));
    saveSettings();
}

void TracoryToolBox::saveSettings()
{
    // A failed write is passed on as a signal and not shown here; the change that led to the save
    // stays in force in the model.
    if (auto failure = m_model.SaveSettings())
        Q_EMIT settingsWriteFailed(*failure);
}

// Asks the unit to change its speed and follows with the program's own only on success. Just the
// port in force matters for the check: a capture holding port 1 stops a change on port 1, but not
// one on port 2. A held port of 0 means that none is held.
void TracoryToolBox::ChangeBaud_Click()
{
    // The capture's cycles and this exchange would share one line, at two
    // speeds: the capture is left alone and the user told why.
    if (const int held = m_link.heldPort(); held != 0 && held == m_state.ComPort) {
        m_messenger.showMessage(
            MessageIcon::Exclamation,
            QStringLiteral("The unit's baud rate cannot be changed while a capture is using %1. Stop the capture, "
                           "then press \"Change PIC Baud Rate\" again.")
                .arg(portName(m_state.ComPort)));
        return;
    }
    // Read from the box and not from the model, since a speed typed there has not gone through
    // Combo1_Click.
    const double newSpeed = speedInText(Combo1->currentText());
    if (const std::optional<int> code = speedCode(newSpeed))
        m_model.setBaudCode(*code);

    const int baudCode = m_model.toolBox().BaudCode;
    const BaudChangeOutcome outcome = changeUnitBaud(m_serial, m_state.ComPort, baudCode);
    // The model follows only when the unit has changed, so that both ends of the line go on at the
    // same speed.
    if (outcome.changed)
        m_model.setBaudrate(newSpeed);
    // Built after the model is updated, so on success the caption is given the new speed and
    // otherwise the one still in force.
    Label9->setText(baudChangeCaption(outcome.changed, m_state.Baudrate, baudCode));
    Label9->show();
    if (outcome.openFailure) {
        m_messenger.showMessage(
            MessageIcon::Exclamation,
            outcome.openFailure->description + QStringLiteral(". The unit's baud rate has not been changed."));
    }
}

void TracoryToolBox::Exit_Click()
{
    // Goes through closeEvent, so this button and the window's own close button end the same way,
    // with closed() emitted.
    close();
}

// Makes a click of a mouse release on a palette square, since the squares are pictures and not
// buttons.
bool TracoryToolBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *release = static_cast<QMouseEvent *>(event);
        const auto square = std::find(Colour.begin(), Colour.end(), watched);
        // The search result is tested before it is used, as other watched objects are not in
        // Colour. A press that is dragged off its square before release falls outside its
        // rectangle and chooses nothing, as with a button.
        if (square != Colour.end() && release->button() == Qt::LeftButton
            && (*square)->rect().contains(release->position().toPoint())) {
            Colour_Click(int(square - Colour.begin()));
            // The release has been dealt with and goes no further; other events take the usual way
            // below.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TracoryToolBox::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Told only when the close was accepted, and as the last act here, because whoever listens may
    // discard the window.
    if (event->isAccepted())
        Q_EMIT closed();
}

} // namespace tracory
