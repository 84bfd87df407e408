#include "windowsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace tracory {

AppHarness::AppHarness() = default;

Tracory &AppHarness::make()
{
    if (!app)
        app = std::make_unique<Tracory>(TracoryServices{messenger, clock, &volumes, serial, toolBoxSerial, makeToolBox, makeDir});
    return *app;
}

Tracory::LoadOutcome AppHarness::load()
{
    return make().load();
}

void typeText(QComboBox &combo, const QString &text)
{
    combo.lineEdit()->clear();
    QTest::keyClicks(combo.lineEdit(), text);
}

} // namespace tracory
