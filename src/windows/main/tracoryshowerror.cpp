// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/main/tracoryshowerror.h"

#include "core/model/appstate.h"
#include "core/model/tracorymodel.h"
#include "core/model/colours.h"
#include "core/failures/erroradvice.h"
#include "core/failures/failure.h"
#include "core/files/openfiles.h"
#include "ui/designsurface.h"
#include "ui/formbuilder.h"
#include "ui/messenger.h"
#include "ui/twips.h"

#include <QLabel>
#include <QPushButton>

namespace tracory {

namespace {

// Puts a caught failure before the user in a small window of fixed proportions that blocks
// nothing. The constructor builds the controls from the rows of design() and keeps pointers to the
// labels whose text changes. WaitResponse writes those labels from the failure and the model's two
// error texts, then empties the texts so that the next failure starts afresh.
const QSizeF kDesign(4680, 4590);

std::vector<ControlSpec> design()
{
    DesignRows rows;
    // Every text of this window is centred.
    auto add = [&rows](const char *name, ControlKind kind, QRectF twips, const char *text = "") -> ControlSpec & {
        // The row is handed back so that a caller can set a colour, font or wrapping on it in the
        // same statement.
        ControlSpec &row = rows.add(QString::fromLatin1(name), kind, twips, QString::fromLatin1(text));
        row.centred = true;
        return row;
    };
    add("Exit", ControlKind::Button, {3840, 240, 615, 495}, "OK").backColour = kErrorOkButtonColour;
    add("Shape1", ControlKind::Shape, {240, 120, 3255, 1455}).foreColour = kErrorFrameColour;
    add("Label4", ControlKind::Label, {480, 240, 2775, 255}, "SYSTEM MESSAGE").fontPoints = 9.75;
    add("Label2", ControlKind::Label, {480, 480, 2775, 495}, "Label2").wordWrap = true;
    add("Label3", ControlKind::Label, {480, 960, 2775, 495}, "Label3");
    add("Label6", ControlKind::Label, {3720, 960, 855, 495}, "Click OK to continue").wordWrap = true;
    add("Shape2", ControlKind::Shape, {240, 1680, 3255, 2775}).foreColour = kErrorFrameColour;
    add("Label5", ControlKind::Label, {480, 1800, 2775, 255}, "MAG and RES MESSAGE").fontPoints = 9.75;
    add("Label7", ControlKind::Label, {360, 2160, 3015, 855}).wordWrap = true;
    add("Label1", ControlKind::Label, {480, 3120, 2775, 1200}, "Label1").wordWrap = true;
    auto &never = add("Label8", ControlKind::Label, {3600, 2160, 975, 855},
                      "If you cannot see a full file name, double click on it");
    // The class keeps no pointer to this label, and nothing here shows it.
    never.hidden = true;
    never.wordWrap = true;
    return std::move(rows).rows();
}

} // namespace

TracoryShowError::TracoryShowError(SharedZoom &zoom, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("TracoryShowError"));
    setWindowTitle(QStringLiteral("Tracory Error Message"));
    m_surface = new DesignSurface(kDesign, this);
    // The controls must exist before the look-ups below, which find them by their design names.
    buildForm(*m_surface, design());
    Label1 = requireControl<QLabel>(*m_surface, QStringLiteral("Label1"));
    Label2 = requireControl<QLabel>(*m_surface, QStringLiteral("Label2"));
    Label3 = requireControl<QLabel>(*m_surface, QStringLiteral("Label3"));
    Label7 = requireControl<QLabel>(*m_surface, QStringLiteral("Label7"));
    Exit = requireControl<QPushButton>(*m_surface, QStringLiteral("Exit"));
    // OK only hides the window, so the object and its labels live on for the next failure.
    connect(Exit, &QPushButton::clicked, this, &QWidget::hide);

    auto fit = [this](double z) {
        // The surface is scaled first because the window then takes its size from it.
        m_surface->setZoom(z);
        setFixedSize(m_surface->size());
    };
    connect(&zoom, &SharedZoom::zoomChanged, this, fit);
    // The signal reports later changes only, so the zoom in force is applied once by hand.
    fit(zoom.zoom());
}

void TracoryShowError::present()
{
    show();
    raise();
}

void WaitResponse(const Failure &failure, TracoryModel &model, TracoryShowError &window, OpenFiles &files,
                  Messenger &messenger)
{
    messenger.beep();
    window.Label2->setText(failure.description);
    window.Label3->setText(QStringLiteral("Error number ") + QString::number(failure.number));
    const AppState &state = model.state();
    // The advice is chosen while both texts still hold what the failing operation left, and is
    // stored in ErrText, from which Label1 is filled below.
    model.setErrText(chooseAdvice(failure.number, state.ErrorContext, state.ErrText));
    window.Label7->setText(state.ErrorContext);
    window.Label1->setText(state.ErrText);
    // Both texts are emptied only after the labels have taken them.
    model.setErrText(QString());
    model.setErrorContext(QString());
    files.closeAllButRunningRecording();
}

} // namespace tracory
