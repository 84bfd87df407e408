// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/picturecopy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace tracory {

// Grabs widgets as images, joins several into one column and hands an image to the clipboard.
// stackedPictures grabs everything first, as the stack's size must be known before it can be
// painted.
QImage renderedPicture(QWidget &control)
{
    return control.grab().toImage();
}

QImage stackedPictures(const std::vector<QWidget *> &controls)
{
    std::vector<QImage> pictures;
    QSize size(0, 0);
    for (QWidget *control : controls) {
        pictures.push_back(renderedPicture(*control).convertToFormat(QImage::Format_RGB32));
        // The widest picture sets the width and the heights add up: 300 x 100 and 200 x 50 give
        // 300 x 150.
        size.setWidth(std::max(size.width(), pictures.back().width()));
        size.setHeight(size.height() + pictures.back().height());
    }
    QImage stack(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and narrower pictures leave some of them uncovered.
    stack.fill(Qt::white);
    QPainter painter(&stack);
    int top = 0;
    for (const QImage &picture : pictures) {
        painter.drawImage(0, top, picture);
        top += picture.height();
    }
    return stack;
}

void copyImageToClipboard(const QImage &image)
{
    QGuiApplication::clipboard()->setImage(image);
}

} // namespace tracory
