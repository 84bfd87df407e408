#include "files/history.h"

#include <QFile>

QList<QString> historyFromLines(const QList<QByteArray> &lines, int capacity)
{
    QList<QString> entries;
    QString last; // entry 0 of the list, which stays empty
    for (const QByteArray &line : lines) {
        if (entries.size() >= capacity)
            break;
        // Paths are stored in the file system's own 8-bit encoding.
        const QString path = QFile::decodeName(line);
        if (path.isEmpty() || path == last)
            continue;
        entries.append(path);
        last = path;
    }
    return entries;
}
