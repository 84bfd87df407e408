// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzzsupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir &ownFolder()
{
    // Created on the first call and shared by every later one; a normal exit runs its destructor,
    // which deletes the folder.
    static QTemporaryDir folder;
    return folder;
}

} // namespace

void fuzzCheckFailed(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, condition);
    // abort() skips the folder's destructor; it would stay behind after every finding.
    ownFolder().remove();
    std::abort();
}

QString fileHolding(const QString &name, const QByteArray &bytes)
{
    QTemporaryDir &folder = ownFolder();
    FUZZ_CHECK(folder.isValid());
    const QString path = folder.filePath(name);
    // Closed by its destructor on return, which flushes buffered bytes, so the caller can read the
    // whole file by path.
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
    return path;
}

std::uint8_t FuzzInput::byte()
{
    return m_at < m_size ? m_data[m_at++] : 0;
}

std::uint16_t FuzzInput::word()
{
    // Read in its own statement because the operands of | have no fixed order: 0x34 then 0x12 must
    // give 0x1234.
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | byte() << 8);
}

QByteArray FuzzInput::bytes(std::size_t count)
{
    // The inner min keeps the unsigned subtraction from wrapping; asking for 10 with 3 left takes
    // 3.
    const std::size_t taken = std::min(count, m_size - std::min(m_at, m_size));
    QByteArray out(reinterpret_cast<const char *>(m_data + m_at), static_cast<qsizetype>(taken));
    m_at += taken;
    return out;
}
