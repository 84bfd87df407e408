// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/sortedcombobox.h"

namespace tracory {

// Keeps the list sorted by two routes: the insert policy places text the user enters, addSorted
// places text from code.
SortedComboBox::SortedComboBox(QWidget *parent) : QComboBox(parent)
{
    setInsertPolicy(QComboBox::InsertAlphabetically);
}

int SortedComboBox::addSorted(const QString &text)
{
    int index = 0;
    // Passing equal entries too puts "b" after "B" in a, B, c, at index 2.
    while (index < count() && QString::compare(itemText(index), text, Qt::CaseInsensitive) <= 0)
        ++index;
    insertItem(index, text);
    return index;
}

QStringList SortedComboBox::items() const
{
    QStringList list;
    for (int i = 0; i < count(); ++i)
        list.append(itemText(i));
    return list;
}

} // namespace tracory
