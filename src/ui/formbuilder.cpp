// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/formbuilder.h"

#include "ui/colour.h"
#include "ui/colourbutton.h"
#include "ui/designsurface.h"
#include "ui/linecontrol.h"
#include "ui/picturebox.h"
#include "ui/scalecaption.h"
#include "ui/shapecontrol.h"
#include "ui/sortedcombobox.h"
#include "ui/startslider.h"

#include <QButtonGroup>
#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace tracory {

ControlSpec &DesignRows::add(QString name, ControlKind kind, QRectF twips, QString text, QString parent)
{
    ControlSpec row;
    row.name = std::move(name);
    row.kind = kind;
    row.twips = twips;
    row.text = std::move(text);
    row.parent = std::move(parent);
    m_rows.push_back(std::move(row));
    return m_rows.back();
}

QString indexed(const QString &name, int index)
{
    return name + QLatin1Char('_') + QString::number(index);
}

namespace {

QButtonGroup *groupNamed(DesignSurface &surface, const QString &name)
{
    // Groups are direct children of the surface, so options that name the same group exclude each
    // other even when their parents differ.
    if (auto *group = surface.findChild<QButtonGroup *>(name, Qt::FindDirectChildrenOnly))
        return group;
    auto *group = new QButtonGroup(&surface);
    group->setObjectName(name);
    group->setExclusive(true);
    return group;
}

// A control class as the design tables name it: without the program's namespace.
QByteArray designClassName(const char *className)
{
    QByteArray name(className);
    // The prefix is 9 characters long: "tracory::PictureBox" becomes "PictureBox", while "QLabel"
    // stays as it is.
    return name.startsWith("tracory::") ? name.mid(9) : name;
}

// The window a look-up was made in, as its object name says: the topmost
// named object above root, or root's class when none is named.

QString windowName(const QObject &root)
{
    QString name;
    for (const QObject *o = &root; o; o = o->parent()) {
        // Each named ancestor overwrites the one before, so the outermost name is left at the end.
        if (!o->objectName().isEmpty())
            name = o->objectName();
    }
    return name.isEmpty() ? QString::fromLatin1(designClassName(root.metaObject()->className())) : name;
}

QScrollBar *scrollBar(Qt::Orientation orientation, const ScrollRange &range, QWidget *parent)
{
    auto *bar = new QScrollBar(orientation, parent);
    // The range must be set before the value, which is clamped to it: a new bar runs from 0 to 99,
    // so a value of 200 set first would become 99.
    bar->setRange(range.min, range.max);
    bar->setPageStep(range.largeStep);
    bar->setSingleStep(1);
    bar->setValue(range.value);
    return bar;
}

QWidget *create(DesignSurface &surface, const ControlSpec &row, QWidget *parent)
{
    switch (row.kind) {
    case ControlKind::Label: {
        auto *label = new QLabel(row.text, parent);
        label->setAlignment(row.centred ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
        label->setWordWrap(row.wordWrap);
        return label;
    }
    case ControlKind::Button:
        return new QPushButton(row.text, parent);
    case ControlKind::ColourButton:
        return new ColourButton(row.text, parent);
    case ControlKind::CheckBox: {
        auto *box = new QCheckBox(row.text, parent);
        box->setChecked(row.checked);
        return box;
    }
    case ControlKind::CheckButton:
    case ControlKind::OptionButton: {
        auto *button = new QPushButton(row.text, parent);
        button->setCheckable(true);
        if (row.kind == ControlKind::OptionButton)
            groupNamed(surface, row.group)->addButton(button);
        button->setChecked(row.checked);
        return button;
    }
    case ControlKind::Option: {
        auto *option = new QRadioButton(row.text, parent);
        groupNamed(surface, row.group)->addButton(option);
        option->setChecked(row.checked);
        return option;
    }
    case ControlKind::VScroll:
        return scrollBar(Qt::Vertical, row.range, parent);
    case ControlKind::HScroll:
        return scrollBar(Qt::Horizontal, row.range, parent);
    case ControlKind::TextBox:
    case ControlKind::ScaleCaption: {
        QLineEdit *edit = row.kind == ControlKind::ScaleCaption ? new ScaleCaption(row.text, parent)
                                                                : new QLineEdit(row.text, parent);
        edit->setCursorPosition(0);
        return edit;
    }
    case ControlKind::ComboBox:
    case ControlKind::SortedCombo: {
        QComboBox *combo = row.kind == ControlKind::SortedCombo ? new SortedComboBox(parent) : new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(row.text);
        return combo;
    }
    case ControlKind::Frame: {
        auto *frame = new QWidget(parent);
        return frame;
    }
    case ControlKind::Picture: {
        auto *picture = new PictureBox(parent);
        picture->setHasBorder(row.border);
        return picture;
    }
    case ControlKind::Slider:
        return new StartSlider(parent);
    case ControlKind::Shape:
        return new ShapeControl(parent);
    }
    return nullptr;
}

} // namespace

void setBackColour(QWidget *control, std::int32_t colour)
{
    if (auto *picture = qobject_cast<PictureBox *>(control)) {
        picture->setBackColour(colour);
        return;
    }
    QPalette palette = control->palette();
    // A desktop colour is the desktop's, not what this control was painted last.
    const QColor c = colourFromValue(colour);
    // Widgets draw their background from different roles (buttons from Button, text fields from
    // Base, plain widgets from Window), so all three are set.
    palette.setColor(QPalette::Window, c);
    palette.setColor(QPalette::Button, c);
    palette.setColor(QPalette::Base, c);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
    control->setProperty("backColour", colour);
}

void paintBackColour(QWidget *control, std::int32_t colour)
{
    // An empty palette removes the roles set on the control itself, text colours included, so it
    // inherits again before the background roles are set.
    if (isSystemColour(colour))
        control->setPalette(QPalette());
    setBackColour(control, colour);
}

void setForeColour(QWidget *control, std::int32_t colour)
{
    QPalette palette = control->palette();
    const QColor c = colourFromValue(colour);
    palette.setColor(QPalette::WindowText, c);
    palette.setColor(QPalette::ButtonText, c);
    palette.setColor(QPalette::Text, c);
    control->setPalette(palette);
}

void failControlLookup(const QObject &root, const QString &name, const char *wantedType, const QObject *found)
{
    const QByteArray window = windowName(root).toUtf8();
    const QByteArray control = name.toUtf8();
    const QByteArray wanted = designClassName(wantedType);
    if (found)
        qFatal("%s: the control \"%s\" is a %s, not a %s", window.constData(), control.constData(),
               designClassName(found->metaObject()->className()).constData(), wanted.constData());
    qFatal("%s: no control \"%s\" (a %s) in the window", window.constData(), control.constData(), wanted.constData());
}

void buildForm(DesignSurface &surface, const std::vector<ControlSpec> &rows)
{
    for (const ControlSpec &row : rows) {
        // The parent is searched by object name among the controls already built, so a row placed
        // before its parent stops the program here.
        QWidget *parent = row.parent.isEmpty() ? &surface : requireControl<QWidget>(surface, row.parent);
        QWidget *control = create(surface, row, parent);
        control->setObjectName(row.name);
        if (!row.toolTip.isEmpty())
            control->setToolTip(row.toolTip);
        if (row.backColour)
            setBackColour(control, *row.backColour);
        if (row.foreColour)
            setForeColour(control, *row.foreColour);
        // A shape takes its border colour through its own setter, with a default when the row has
        // no fore colour.
        if (auto *shape = qobject_cast<ShapeControl *>(control)) {
            shape->setBorderColour(row.foreColour.value_or(kShapeDefaultBorderColour));
            shape->setBorderWidth(2);
        }
        surface.place(control, row.twips, row.fontPoints);
        // Child widgets appear with their window unless hidden explicitly, so only these rows need
        // a call.
        if (row.hidden)
            control->hide();
    }
}

void applyPlacements(DesignSurface &surface, const std::vector<ControlPlacement> &rows)
{
    for (const ControlPlacement &row : rows) {
        // A row without a place is tried as a line first; one with a place, or whose name matches
        // no line, must name a widget.
        if (!row.twips) {
            if (auto *line = surface.findChild<LineControl *>(row.name)) {
                line->setVisible(row.shown);
                continue;
            }
        }
        auto *control = requireControl<QWidget>(surface, row.name);
        if (row.twips)
            surface.setTwipsGeometry(control, *row.twips);
        control->setVisible(row.shown);
    }
}

} // namespace tracory
