// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/scalecaption.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

namespace tracory {

namespace {

// The gap a line edit leaves between its contents area and the first
// character of its text.
constexpr int kLineEditTextGap = 2;

} // namespace

std::vector<CaptionWord> placeCaptionWords(const QString &text, const QFontMetricsF &metrics, double textLeft,
                                           double textRight, const WordCentre &centreOf)
{
    std::vector<CaptionWord> words;
    double end = textLeft;      // where the word before ends
    qsizetype endIndex = 0;     // and the index after its last character
    qsizetype i = 0;
    while (i < text.size()) {
        if (text.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < text.size() && text.at(j) != QLatin1Char(' '))
            ++j;
        CaptionWord word;
        word.text = text.mid(i, j - i);
        word.start = i;
        word.width = metrics.horizontalAdvance(word.text);
        const std::optional<double> centre = centreOf ? centreOf(word.text) : std::nullopt;
        if (centre)
            word.left = std::max(textLeft, std::min(*centre - word.width / 2, textRight - word.width));
        else
            word.left = end + metrics.horizontalAdvance(text.mid(endIndex, i - endIndex));
        end = word.left + word.width;
        endIndex = j;
        words.push_back(std::move(word));
        i = j;
    }
    return words;
}

ScaleCaption::ScaleCaption(const QString &text, QWidget *parent) : QLineEdit(text, parent) {}

void ScaleCaption::setWordCentre(WordCentre centreOf)
{
    m_centreOf = std::move(centreOf);
    update();
}

void ScaleCaption::setEditing(bool editing)
{
    if (editing == m_editing)
        return;
    m_editing = editing;
    update();
}

void ScaleCaption::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason: // handed back: editing goes on only if it was under way
    case Qt::PopupFocusReason:
    case Qt::MenuBarFocusReason:
    case Qt::NoFocusReason:
        break;
    default:
        setEditing(true);
    }
}

void ScaleCaption::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a context menu in front leaves the editing as it was.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        setEditing(false);
}

void ScaleCaption::keyPressEvent(QKeyEvent *event)
{
    setEditing(true);
    QLineEdit::keyPressEvent(event);
}

void ScaleCaption::mousePressEvent(QMouseEvent *event)
{
    setEditing(true);
    QLineEdit::mousePressEvent(event);
}

void ScaleCaption::inputMethodEvent(QInputMethodEvent *event)
{
    setEditing(true);
    QLineEdit::inputMethodEvent(event);
}

QRect ScaleCaption::textArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    return style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
}

std::vector<CaptionWord> ScaleCaption::wordPlaces() const
{
    const QRect area = textArea();
    return placeCaptionWords(text(), QFontMetricsF(font()), area.left() + kLineEditTextGap,
                             area.left() + area.width() - kLineEditTextGap, m_centreOf);
}

void ScaleCaption::paintEvent(QPaintEvent *event)
{
    if (m_editing || !m_centreOf) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = textArea();
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    // The line on which a line edit sets its text, so that the words stand
    // where the edited text stands, only spread out.
    const QFontMetrics whole(font());
    const int top = area.top() + (area.height() - whole.height() + 1) / 2;
    const double baseline = top + whole.ascent();
    for (const CaptionWord &word : wordPlaces())
        painter.drawText(QPointF(word.left, baseline), word.text);
}

} // namespace tracory
