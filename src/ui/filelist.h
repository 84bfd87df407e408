#pragma once

#include "core/failures/failure.h"

#include <QListWidget>
#include <QStringList>

namespace tracory {

// The file list: the files of one folder whose names match its pattern,
// sorted by name. Setting the folder or the pattern reads the folder again,
// even when the value is the one already in force.
class FileList : public QListWidget
{
    Q_OBJECT
public:
    // nameCase: how names are matched against the pattern (the platform's
    // file-name rule).
    explicit FileList(Qt::CaseSensitivity nameCase, QWidget *parent = nullptr);

    QString folder() const { return m_folder; }
    QString pattern() const { return m_pattern; }

    // A folder that is not there or cannot be read fails; the list is then
    // empty and keeps the folder it had.
    MaybeFailure setFolder(const QString &folder);
    // A pattern that would reach outside the folder is kept but lists
    // nothing, and fails as a path that is not there; nothing outside the
    // folder is ever looked at.
    MaybeFailure setPattern(const QString &pattern);
    // Reads the folder again with the pattern in force.
    MaybeFailure refresh();

    QStringList fileNames() const;

Q_SIGNALS:
    void fileClicked(const QString &name);
    void fileDoubleClicked(const QString &name);

private:
    struct ReadOutcome
    {
        MaybeFailure folderFailure;
        bool patternRefused = false;
    };
    ReadOutcome read(const QString &folder, const QString &pattern);

    Qt::CaseSensitivity m_nameCase;
    QString m_folder;
    QString m_pattern = QStringLiteral("*.*");
};

} // namespace tracory
