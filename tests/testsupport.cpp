/*
 * Holds the fixtures for tests of the whole application: a temporary current folder, made-up
 * volumes, settings files and a harness that builds the program from its own members. A test
 * usually prepares files in the folder first and then calls load, which builds the application if
 * need be and starts it.
 */
#include "testsupport.h"

#include "app/textfile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

CurrentFolder::CurrentFolder() : m_previous(QDir::currentPath())
{
    QDir::setCurrent(m_dir.path());
}

CurrentFolder::~CurrentFolder()
{
    // The old folder comes back first; the temporary one is removed afterwards, with m_dir.
    QDir::setCurrent(m_previous);
}

void CurrentFolder::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(m_dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
    file.write(bytes);
}

QByteArray CurrentFolder::read(const QString &name) const
{
    QFile file(m_dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool CurrentFolder::exists(const QString &name) const
{
    return QFile::exists(m_dir.filePath(name));
}

QString FakeVolumes::rootOf(const QString &path) const
{
    QString best;
    for (const QString &root : m_roots) {
        // A root replaces the best one only when it is longer, so the order of the roots does not
        // matter.
        if (path.startsWith(root) && root.size() > best.size())
            best = root;
    }
    return best;
}

AppHarness::AppHarness() = default;

Tracory &AppHarness::make()
{
    if (!app)
        app = std::make_unique<Tracory>(TracoryServices{messenger, clock, &volumes, serial, makeToolBox, makeDir});
    return *app;
}

Tracory::LoadOutcome AppHarness::load()
{
    return make().load();
}

QByteArray defaultSettingsFile()
{
    QFile file(QStringLiteral(TRACORY_TEST_DATA "/default-settings.txt"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray settingsFileWith(const std::map<int, QByteArray> &lines)
{
    QList<QByteArray> all = splitLines(defaultSettingsFile());
    // Lines count from 1, so key 3 replaces all[2]; a key must not exceed the number of lines in
    // the file.
    for (const auto &[number, text] : lines)
        all[number - 1] = text;
    // The join puts CR LF only between lines, so the last one gets its own.
    return all.join("\r\n") + "\r\n";
}
