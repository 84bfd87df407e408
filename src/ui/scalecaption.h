// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

#include <functional>
#include <optional>
#include <vector>

class QFontMetricsF;
class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;

namespace tracory {

// Where a word of a caption goes: the x of its centre, in the caption's own
// pixels, or none for a word that names no place.
using WordCentre = std::function<std::optional<double>(const QString &word)>;

// One word of a caption as it is drawn: the run of characters between
// spaces, at the x of its left edge in the caption's pixels.
struct CaptionWord
{
    QString text;
    qsizetype start = 0; // its first character's index in the caption's text
    double left = 0;
    double width = 0;
};

// The words of text, split at its runs of spaces. A word that centreOf
// places stands centred there, but whole between textLeft and textRight: one
// that would run past an edge stands just inside it (a mark at the very edge
// of the box cannot have a word centred on it). Any other word keeps the gap
// the text gives it, in the font's own advance, after the word before it
// (the first one after textLeft).
std::vector<CaptionWord> placeCaptionWords(const QString &text, const QFontMetricsF &metrics, double textLeft,
                                           double textRight, const WordCentre &centreOf);

// A one-line text box that captions a scale drawn beside it, such as the
// ticks of a strip. Its text keeps the words and the spaces between them as
// they are given (they are what is stored and what a screen reader reads),
// but no run of spaces in a proportional font can stand each word at its
// mark; so, while the box is not being edited, it draws each word where a
// WordCentre says. While it is edited it shows its text as typed, cursor and
// all. Editing begins when the user comes to the box (a click, Tab, a
// shortcut, a key typed in it) or the program puts the focus there, and ends
// when the focus leaves for another control; the focus that a window hands
// back as it is activated again begins nothing, so that the box does not
// change its look merely because the window came to the front.
class ScaleCaption : public QLineEdit
{
    Q_OBJECT
public:
    explicit ScaleCaption(const QString &text, QWidget *parent = nullptr);

    void setWordCentre(WordCentre centreOf);
    // The words where the box draws them while it is not being edited.
    std::vector<CaptionWord> wordPlaces() const;
    bool isBeingEdited() const { return m_editing; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QRect textArea() const;
    void setEditing(bool editing);

    WordCentre m_centreOf;
    bool m_editing = false;
};

} // namespace tracory
