// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platformlook.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#endif

namespace tracory {

// On Windows, installs Fusion and then its palette, changing neither if the style cannot be
// created; the application owns the style object afterwards.
void usePlatformLook()
{
#ifdef Q_OS_WIN
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
        QApplication::setPalette(fusion->standardPalette());
    }
#endif
}

} // namespace tracory
