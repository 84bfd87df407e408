// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRectF>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace tracory {

class DesignSurface;

// What kind of standard control a design row stands for.
enum class ControlKind {
    Label,
    Button,
    ColourButton,  // a button whose face shows its back colour as it is
    CheckBox,
    CheckButton,   // a check box drawn as a button that stays down
    Option,        // an option (radio) button
    OptionButton,  // an option drawn as a button that stays down
    VScroll,
    HScroll,
    TextBox,
    ScaleCaption,  // a text box whose words stand under the marks of a scale they name
    ComboBox,      // editable
    SortedCombo,   // editable, list kept sorted
    Frame,         // a borderless container; options inside it form a group
    Picture,
    Slider,
    Shape,
};

struct ScrollRange
{
    int min = 0;
    int max = 0;
    int largeStep = 1;
    int value = 0;
};

// One row of a window's design: a control under its name, its place in twips
// (relative to its parent), and its design state.
struct ControlSpec
{
    QString name;
    ControlKind kind = ControlKind::Label;
    QRectF twips;
    QString text;
    QString toolTip;
    QString parent;               // empty: the window itself
    QString group;                // options: the name of their exclusive group
    bool hidden = false;
    bool checked = false;
    bool centred = false;
    bool wordWrap = false;
    bool border = true;           // pictures
    double fontPoints = 0;        // 0: the window's font
    std::optional<std::int32_t> backColour;
    std::optional<std::int32_t> foreColour;
    ScrollRange range;
};

// A window's design as it is written down: rows in the order they are
// created, a container before what it holds. Each row added is handed back
// for the properties beyond the common ones.
class DesignRows
{
public:
    ControlSpec &add(QString name, ControlKind kind, QRectF twips, QString text = {}, QString parent = {});
    std::vector<ControlSpec> rows() && { return std::move(m_rows); }

private:
    std::vector<ControlSpec> m_rows;
};

// The name of the control at an index of a control array: name_index.
QString indexed(const QString &name, int index);
inline QString indexed(const char *name, int index)
{
    return indexed(QString::fromLatin1(name), index);
}

// Creates every control of the rows on the surface, in order, so a row's
// parent must come before it.
void buildForm(DesignSurface &surface, const std::vector<ControlSpec> &rows);

// What an arrangement of a built window sets on one of its controls: shown
// or hidden and, when given, a new place in twips (relative to its parent).
// A line control can be named too, for its visibility only.
struct ControlPlacement
{
    QString name;
    bool shown = true;
    std::optional<QRectF> twips;
};

// Applies the rows in order; a control no row names keeps what it had. A name
// the window lacks stops the program, as a failed look-up does.
void applyPlacements(DesignSurface &surface, const std::vector<ControlPlacement> &rows);

// Gives a control a back colour (0x00BBGGRR or a system colour).
void setBackColour(QWidget *control, std::int32_t colour);
// The same for a control painted again and again: a system colour is looked
// up in the palette the control inherits, not in its own, which holds the
// colour painted last.
void paintBackColour(QWidget *control, std::int32_t colour);
void setForeColour(QWidget *control, std::int32_t colour);

// Stops the program: root holds no control of that name (found is null) or
// holds one of another type. Names the window, the control and both types.
[[noreturn]] void failControlLookup(const QObject &root, const QString &name, const char *wantedType,
                                    const QObject *found);

// The control of that name and type among root's descendants. A window built
// from its design table always has it, so a miss is a fault in the table or
// in the code that names it: it stops the program in every build, at the
// look-up, rather than leaving a null control for a later click to meet.
template <typename T>
T *requireControl(const QObject &root, const QString &name)
{
    if (T *control = root.findChild<T *>(name))
        return control;
    failControlLookup(root, name, T::staticMetaObject.className(), root.findChild<QObject *>(name));
}

// A control array: the controls name_0 .. name_(N-1), in index order.
template <typename T, std::size_t N>
void requireControls(const QObject &root, const QString &name, std::array<T *, N> &controls)
{
    for (std::size_t i = 0; i < N; ++i)
        controls[i] = requireControl<T>(root, indexed(name, int(i)));
}

} // namespace tracory
