#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The folder history as start-up takes it from the history file: a line is
// taken when it is not empty and differs from the entry taken last (only
// adjacent repeats are dropped), up to the list's capacity; lines beyond the
// last entry the list can hold are left unread.
QList<QString> historyFromLines(const QList<QByteArray> &lines, int capacity);

inline const QString kHistoryFileName = QStringLiteral("TracoryHistory.txt");
