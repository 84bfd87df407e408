// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/modelbinding.h"

#include "windows/main/maincontrols.h"
#include "core/model/tracorymodel.h"
#include "ui/startslider.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <functional>

namespace tracory {

namespace {

using M = TracoryModel;

// A tick or a latched button.
void bindButton(M &model, QAbstractButton *button, void (M::*set)(bool), void (M::*changed)(bool))
{
    (model.*set)(button->isChecked());
    // The button's state went into the model before either connection exists, so tying the two
    // together sets nothing off. toggled also fires when code checks the button, so such a change
    // reaches the model as well.
    QObject::connect(button, &QAbstractButton::toggled, &model, set);
    QObject::connect(&model, changed, button, &QAbstractButton::setChecked);
}

// One tick per channel.
void bindBoxes(M &model, const std::array<QCheckBox *, 2> &boxes, void (M::*set)(int, bool),
               void (M::*changed)(int, bool))
{
    // Each channel's box gets its own lambda, with c captured by value: a tick on boxes[1] calls
    // the setter with (1, true).
    for (int c = 0; c < 2; ++c) {
        (model.*set)(c, boxes[c]->isChecked());
        QObject::connect(boxes[c], &QCheckBox::toggled, &model, [&model, set, c](bool on) { (model.*set)(c, on); });
    }
    // One connection serves both channels, because the signal carries the channel number. It hangs
    // on boxes[0] alone, so both boxes must live equally long, and the channel must be 0 or 1, as
    // it indexes the array unchecked.
    QObject::connect(&model, changed, boxes[0], [boxes](int channel, bool on) { boxes[channel]->setChecked(on); });
}

// An option group as the index of its selected option. A group with none
// selected stays so until one is chosen: an option cannot be unselected.
template <typename Button, std::size_t N>
void bindOptionIndex(M &model, const std::array<Button *, N> &options, const std::function<void(int)> &set)
{
    for (std::size_t i = 0; i < N; ++i) {
        // With no option checked, set is not called and the model keeps the value it had.
        if (options[i]->isChecked())
            set(int(i));
        // A change of choice fires toggled twice, once for the option left and once for the one
        // taken. Going from option 2 to option 5, the off signal of 2 is dropped and the on signal
        // of 5 writes 5. The lambda holds its own copy of set, since the caller's function object
        // ends with the call.
        QObject::connect(options[i], &Button::toggled, &model, [set, i](bool on) {
            if (on)
                set(int(i));
        });
    }
}

// An index outside the group, such as -1 or N, leaves the selection as it stands. Only the chosen
// option is checked here; clearing the previous one is left to the group's own exclusivity.
template <typename Button, std::size_t N>
void showOption(const std::array<Button *, N> &options, int choice)
{
    if (choice >= 0 && choice < int(N))
        options[choice]->setChecked(true);
}

// Ties a single group both ways: bindOptionIndex carries the choice to the model, showOption
// brings it back. The array of pointers is copied into the lambda, whose connection lasts as long
// as options[0].
template <typename Button, std::size_t N>
void bindOptions(M &model, const std::array<Button *, N> &options, void (M::*set)(int),
                 void (M::*changed)(int))
{
    bindOptionIndex(model, options, [&model, set](int i) { (model.*set)(i); });
    QObject::connect(&model, changed, options[0], [options](int choice) { showOption(options, choice); });
}

// One option group per channel.
template <typename Button, std::size_t N>
void bindChannelOptions(M &model, const std::array<std::array<Button *, N>, 2> &groups,
                        void (M::*set)(int, int), void (M::*changed)(int, int))
{
    for (int c = 0; c < 2; ++c)
        bindOptionIndex(model, groups[c], [&model, set, c](int i) { (model.*set)(c, i); });
    // As with the ticks, one connection answers for both channels, and the channel picks the group
    // to show the choice in.
    QObject::connect(&model, changed, groups[0][0],
                     [groups](int channel, int choice) { showOption(groups[channel], choice); });
}

// setValue holds a value to the slider's range. If the model asks for more than the maximum, the
// slider stops there and, if that moved it, valueChanged writes the limited position back to the
// model.
void bindSlider(M &model, QAbstractSlider *slider, void (M::*set)(int), void (M::*changed)(int))
{
    (model.*set)(slider->value());
    QObject::connect(slider, &QAbstractSlider::valueChanged, &model, set);
    QObject::connect(&model, changed, slider, &QAbstractSlider::setValue);
}

void bindChannelSliders(M &model, const std::array<QScrollBar *, 2> &sliders, void (M::*set)(int, int),
                        void (M::*changed)(int, int))
{
    for (int c = 0; c < 2; ++c) {
        (model.*set)(c, sliders[c]->value());
        QObject::connect(sliders[c], &QAbstractSlider::valueChanged, &model,
                         [&model, set, c](int position) { (model.*set)(c, position); });
    }
    // Both scroll bars are served from the first one's connection, so the channel in the signal
    // must be 0 or 1.
    QObject::connect(&model, changed, sliders[0],
                     [sliders](int channel, int position) { sliders[channel]->setValue(position); });
}

// Uses textChanged, not textEdited, so a text put in by code reaches the model just as a typed one
// does.
void bindText(M &model, QLineEdit *edit, void (M::*set)(const QString &), void (M::*changed)(const QString &))
{
    (model.*set)(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, &model, set);
    // Only a text that differs is put in: putting in the same text would
    // move a typing user's cursor to the end.
    QObject::connect(&model, changed, edit, [edit](const QString &text) {
        if (edit->text() == text)
            return;
        edit->setText(text);
        // setText leaves the cursor at the end; moving it to the start keeps the beginning of a
        // long text in view.
        edit->setCursorPosition(0);
    });
}

} // namespace

// Each call below first copies a control's present value into the model and then connects the
// pair, so the controls must already hold their design values here.
void bindMainControls(TracoryModel &model, MainControls &controls)
{
    bindBoxes(model, controls.AC, &M::setAC, &M::ACChanged);
    bindBoxes(model, controls.ATN, &M::setATN, &M::ATNChanged);
    bindBoxes(model, controls.Chan, &M::setChan, &M::ChanChanged);
    // The button type and group size are written out because a braced list gives the compiler
    // nothing to deduce them from. Gain steps thus run from 0 to 6, and the bias ranges below are
    // 0 and 1.
    bindChannelOptions<QRadioButton, 7>(model, {controls.Gain1, controls.Gain2}, &M::setGainStep, &M::gainStepChanged);
    bindChannelOptions<QRadioButton, 2>(model, {controls.bias1, controls.Bias2}, &M::setBiasRange,
                                        &M::biasRangeChanged);
    bindText(model, controls.Text1, &M::setText1, &M::Text1Changed);
    bindText(model, controls.Text4, &M::setText4, &M::Text4Changed);

    bindButton(model, controls.Sync, &M::setSync, &M::SyncChanged);
    // The order of the options is their meaning: PlotScope reads index 0 of SyncDir as the plus
    // direction.
    bindOptions(model, controls.SyncDir, &M::setSyncDir, &M::SyncDirChanged);
    bindOptions(model, controls.SyncChannel, &M::setSyncChan, &M::SyncChanChanged);
    bindSlider(model, controls.SyncTrig, &M::setSyncTrig, &M::SyncTrigChanged);
    bindChannelSliders(model, controls.Offset, &M::setOffset, &M::OffsetChanged);
    bindSlider(model, controls.WidthScroll, &M::setWidthScroll, &M::WidthScrollChanged);
    bindSlider(model, controls.StartSlider1, &M::setStartSlider1, &M::StartSlider1Changed);
    bindButton(model, controls.PeakOn, &M::setPeakOn, &M::PeakOnChanged);
    bindButton(model, controls.GridOn, &M::setGridOn, &M::GridOnChanged);
    bindOptions(model, controls.picrate, &M::setPicrate, &M::picrateChanged);
}

} // namespace tracory
