#pragma once

#include <QRectF>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

class DesignSurface;
class QWidget;

// What kind of standard control a design row stands for.
enum class ControlKind {
    Label,
    Button,
    CheckBox,
    CheckButton,   // a check box drawn as a button that stays down
    Option,        // an option (radio) button
    OptionButton,  // an option drawn as a button that stays down
    VScroll,
    HScroll,
    TextBox,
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

// Creates every control of the rows on the surface, in order, so a row's
// parent must come before it.
void buildForm(DesignSurface &surface, const std::vector<ControlSpec> &rows);

// Gives a control a back colour (0x00BBGGRR or a system colour).
void setBackColour(QWidget *control, std::int32_t colour);
void setForeColour(QWidget *control, std::int32_t colour);
