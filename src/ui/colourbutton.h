// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>

namespace tracory {

// A button that stands for a colour: its face shows the palette's Button
// colour exactly, inside the bevel the style draws for any other button. A
// style shades a button's own colour (lighter, paler, a gradient), so that a
// pure red would show as a pink; the colour itself is what this button is for.
class ColourButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColourButton(const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Inside the style's frame, in the button's pixels.
    QRect faceRect(const QStyleOptionButton &option) const;
};

} // namespace tracory
