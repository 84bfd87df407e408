// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/textviewer.h"

#include "core/files/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>

#include <cerrno>

namespace tracory {

namespace {

// A text file for reading is small; a huge one shows its beginning.
constexpr qint64 kMaxShownBytes = 4 * 1024 * 1024;

QString defaultOpener()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
#elif defined(Q_OS_WIN)
    // Windows' own viewer of text, the file its one argument.
    return QStandardPaths::findExecutable(QStringLiteral("notepad"));
#else
    return {};
#endif
}

} // namespace

QString textForShowing(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

TextFileViewer::TextFileViewer(QObject *parent) : QObject(parent), m_opener(defaultOpener()) {}

TextFileViewer::~TextFileViewer()
{
    delete m_window;
}

MaybeFailure TextFileViewer::show(const QString &path)
{
    if (m_opener.isEmpty())
        return showInOwnWindow(path);

    // The opener reports by its exit status whether it found a program for
    // the file; a failure there is not the user's, so the window of ours
    // takes over. A program that stays open keeps the opener running, and
    // the process ends with this viewer.
    auto *opener = new QProcess(this);
    connect(opener, &QProcess::finished, this, [this, opener, path](int exitCode, QProcess::ExitStatus status) {
        opener->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0)
            showInOwnWindow(path);
    });
    connect(opener, &QProcess::errorOccurred, this, [this, opener, path](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        showInOwnWindow(path);
    });
    // Its chatter about the programs it tried is of no use to the user.
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    opener->start(m_opener, {QFileInfo(path).absoluteFilePath()});
    return std::nullopt;
}

MaybeFailure TextFileViewer::showInOwnWindow(const QString &path)
{
    if (auto refused = refuseNonRegularFile(path))
        return refused;
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        return fileFailure(errno, path);
    const QByteArray bytes = file.read(kMaxShownBytes);

    if (!m_window) {
        m_window = new QPlainTextEdit;
        m_window->setReadOnly(true);
        m_window->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_window->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        m_window->resize(720, 540);
    }
    m_window->setWindowTitle(QFileInfo(path).fileName());
    m_window->setPlainText(textForShowing(bytes));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    emit shownInOwnWindow(path);
    return std::nullopt;
}

} // namespace tracory
