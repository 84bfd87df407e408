// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace tracory {

// A combo box whose list is kept sorted (case-insensitively, as a desktop
// list sorts; equal entries stay in the order they came).
class SortedComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit SortedComboBox(QWidget *parent = nullptr);
    // Adds an item at its sorted place and returns its index.
    int addSorted(const QString &text);
    QStringList items() const;
};

} // namespace tracory
