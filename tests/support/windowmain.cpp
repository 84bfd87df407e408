// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platformlook.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    // Without a display the tests draw offscreen; a run that asks for a
    // platform (the screenshots under Xvfb) keeps it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
    // Without a console (a test run under Wine), Qt sends its messages to the
    // debugger; the death tests read qFatal's from standard error.
    qputenv("QT_FORCE_STDERR_LOGGING", "1");
#endif
    QApplication application(argc, argv);
    tracory::usePlatformLook();
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
