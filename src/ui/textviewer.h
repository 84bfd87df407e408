// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/failures/failure.h"
#include "ui/textfileshower.h"

#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

namespace tracory {

// Shows a text file to the user: in the desktop's own program for text where
// there is one, else (no opener installed, or the opener finds no program
// for the file) in a plain read-only window of the program's own, so that
// the text is always seen. The opener gets the file's path as its one
// argument; no shell ever sees it. The caller does not wait.
class TextFileViewer : public QObject, public TextFileShower
{
    Q_OBJECT

public:
    explicit TextFileViewer(QObject *parent = nullptr);
    ~TextFileViewer() override;

    // The desktop's opener program: found on the PATH by default; a test
    // puts its own in. An empty program means there is none.
    void setOpener(const QString &program) { m_opener = program; }

    // A failure only when the file cannot be shown at all: when it must go
    // to the window of ours at once and cannot be read.
    MaybeFailure show(const QString &path) override;

    // The window of ours, once it has been needed.
    QPlainTextEdit *ownWindow() const { return m_window; }

signals:
    void shownInOwnWindow(const QString &path);

private:
    MaybeFailure showInOwnWindow(const QString &path);

    QString m_opener;
    QPointer<QPlainTextEdit> m_window;
};

// The text of a file's bytes for showing: read as UTF-8 when it is valid
// UTF-8, else as Latin-1, with CR LF and lone CR made line feeds.
QString textForShowing(const QByteArray &bytes);

} // namespace tracory
