/*
 * Keeps the main window's controls and the model in step in both directions. Each binding first
 * copies what the control shows into the model, then connects the control's signal to the model's
 * setter, and the model's change signal back to the control. The controls therefore need their
 * starting state before binding, since it overwrites what the model held.
 */
#include "app/modelbinding.h"

#include "app/maincontrols.h"
#include "app/tracorymodel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using BoxSetter = void (TracoryModel::*)(int, bool);
using BoxSignal = void (TracoryModel::*)(int, bool);
using OptionSetter = void (TracoryModel::*)(int, int);
using OptionSignal = void (TracoryModel::*)(int, int);
using TextSetter = void (TracoryModel::*)(const QString &);
using TextSignal = void (TracoryModel::*)(const QString &);

void bindBoxes(TracoryModel &model, const std::array<QCheckBox *, 2> &boxes, BoxSetter set, BoxSignal changed)
{
    for (int c = 0; c < 2; ++c) {
        QCheckBox *box = boxes[c];
        (model.*set)(c, box->isChecked());
        QObject::connect(box, &QCheckBox::toggled, &model, [&model, set, c](bool ticked) { (model.*set)(c, ticked); });
    }
    // The lambda holds its own copy of the pointers but lives only as long as boxes[0], so both
    // boxes must last equally long. The channel indexes the array directly and must be 0 or 1.
    QObject::connect(&model, changed, boxes[0], [boxes](int channel, bool ticked) {
        boxes[channel]->setChecked(ticked);
    });
}

// One option group per channel; a group with no option selected stays so
// until one is chosen.
template <std::size_t N>
void bindOptions(TracoryModel &model, const std::array<std::array<QRadioButton *, N>, 2> &groups, OptionSetter set,
                 OptionSignal changed)
{
    for (int c = 0; c < 2; ++c) {
        for (std::size_t i = 0; i < N; ++i) {
            QRadioButton *option = groups[c][i];
            if (option->isChecked())
                (model.*set)(c, int(i));
            // Changing from option 3 to 5 toggles both buttons: 3 going off is ignored, 5 going on
            // stores 5.
            QObject::connect(option, &QRadioButton::toggled, &model, [&model, set, c, i](bool on) {
                if (on)
                    (model.*set)(c, int(i));
            });
        }
    }
    // A choice outside 0 to N-1, such as -1, leaves the selection as it was.
    QObject::connect(&model, changed, groups[0][0], [groups](int channel, int choice) {
        if (choice >= 0 && choice < int(N))
            groups[channel][choice]->setChecked(true);
    });
}

void bindText(TracoryModel &model, QLineEdit *edit, TextSetter set, TextSignal changed)
{
    (model.*set)(edit->text());
    QObject::connect(edit, &QLineEdit::textChanged, &model, [&model, set](const QString &text) { (model.*set)(text); });
    // Only a text that differs is put in: putting in the same text would
    // move a typing user's cursor to the end.
    QObject::connect(&model, changed, edit, [edit](const QString &text) {
        if (edit->text() == text)
            return;
        // This emits textChanged, which calls the setter again with the same text; the comparison
        // above stops any further round.
        edit->setText(text);
        edit->setCursorPosition(0);
    });
}

} // namespace

void bindMainControls(TracoryModel &model, MainControls &controls)
{
    bindBoxes(model, controls.AC, &TracoryModel::setAC, &TracoryModel::ACChanged);
    bindBoxes(model, controls.ATN, &TracoryModel::setATN, &TracoryModel::ATNChanged);
    bindBoxes(model, controls.Chan, &TracoryModel::setChan, &TracoryModel::ChanChanged);
    // The group size is spelled out because N cannot be deduced from a braced list.
    bindOptions<7>(model, {controls.Gain1, controls.Gain2}, &TracoryModel::setGainStep,
                   &TracoryModel::gainStepChanged);
    bindOptions<2>(model, {controls.bias1, controls.Bias2}, &TracoryModel::setBiasRange,
                   &TracoryModel::biasRangeChanged);
    bindText(model, controls.Text1, &TracoryModel::setText1, &TracoryModel::Text1Changed);
    bindText(model, controls.Text4, &TracoryModel::setText4, &TracoryModel::Text4Changed);
}
