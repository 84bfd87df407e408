#pragma once

#include "windows/main/maincontrols.h"

#include <QWidget>

namespace tracory {

class SharedZoom;

// The main window: every control of the design under its name, laid out in
// twips at the zoom that makes the design fill the window. Its behaviour is
// wired by the application and the subsystems that own the controls.
class TracoryMain : public QWidget
{
    Q_OBJECT
public:
    explicit TracoryMain(SharedZoom &zoom, QWidget *parent = nullptr);

    MainControls &controls() { return m_controls; }
    DesignSurface &surface() { return *m_controls.surface; }

    // Opens maximised: the design fills the screen in its proportions.
    void showFillingScreen();

Q_SIGNALS:
    // The user closed the window: the program ends.
    void unloading();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void addLineControls(DesignSurface &surface);

    SharedZoom &m_zoom;
    MainControls m_controls;
};

} // namespace tracory
