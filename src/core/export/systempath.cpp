// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/systempath.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tracory {

#ifndef Q_OS_WIN
namespace {

constexpr char16_t kEscapeBase = 0xDC00; // a byte b >= 0x80 is kept as U+DC00 + b

bool isEscapedByte(char16_t c)
{
    return c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF;
}

// The code point of the UTF-8 sequence at `at`, and its length; 0 when the
// bytes there are no valid sequence (overlong forms and surrogates included).
int sequenceAt(const unsigned char *at, qsizetype left, char32_t &codePoint)
{
    const unsigned char lead = at[0];
    int length = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    if (left < length)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((at[k] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (at[k] & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    return codePoint >= least && codePoint <= 0x10FFFF && !surrogate ? length : 0;
}

void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out.append(char(c));
    } else if (c < 0x800) {
        out.append(char(0xC0 | (c >> 6)));
        out.append(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.append(char(0xE0 | (c >> 12)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    } else {
        out.append(char(0xF0 | (c >> 18)));
        out.append(char(0x80 | ((c >> 12) & 0x3F)));
        out.append(char(0x80 | ((c >> 6) & 0x3F)));
        out.append(char(0x80 | (c & 0x3F)));
    }
}

} // namespace

QString decodeSystemPath(const QByteArray &bytes)
{
    QString path;
    path.reserve(bytes.size());
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        if (data[i] < 0x80) {
            path.append(QChar(char16_t(data[i++])));
            continue;
        }
        char32_t codePoint = 0;
        const int length = sequenceAt(data + i, size - i, codePoint);
        if (length == 0) {
            path.append(QChar(char16_t(kEscapeBase + data[i++])));
            continue;
        }
        if (codePoint >= 0x10000) {
            path.append(QChar(QChar::highSurrogate(codePoint)));
            path.append(QChar(QChar::lowSurrogate(codePoint)));
        } else {
            path.append(QChar(char16_t(codePoint)));
        }
        i += length;
    }
    return path;
}

QByteArray encodeSystemPath(const QString &path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    const qsizetype size = path.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = path[i].unicode();
        if (isEscapedByte(c)) {
            bytes.append(char(c - kEscapeBase));
        } else if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(path[i + 1].unicode())) {
            appendUtf8(bytes, QChar::surrogateToUcs4(c, path[i + 1].unicode()));
            ++i;
        } else {
            appendUtf8(bytes, QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c));
        }
    }
    return bytes;
}

#else
// Windows keeps names in UTF-16. Its narrow calls would take them in the
// ANSI code page, which has no "Ω" or "测" for most users: the bytes here
// are UTF-8, and every call on a path goes through a wide one below.
QString decodeSystemPath(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

QByteArray encodeSystemPath(const QString &path)
{
    return path.toUtf8();
}

std::wstring widePath(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}
#endif

int openPath(const QString &path, int flags, int mode)
{
#ifdef Q_OS_WIN
    return ::_wopen(widePath(path).c_str(), flags, mode);
#else
    return ::open(encodeSystemPath(path).constData(), flags, mode);
#endif
}

int unlinkPath(const QString &path)
{
#ifdef Q_OS_WIN
    return ::_wunlink(widePath(path).c_str());
#else
    return ::unlink(encodeSystemPath(path).constData());
#endif
}

QString folderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

QString nameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool statPath(const QString &path, struct stat &info)
{
#ifdef Q_OS_WIN
    // What the callers look at: the kind of file, its size and its time.
    struct _stat64 wide;
    if (::_wstat64(widePath(path).c_str(), &wide) != 0)
        return false;
    info = {};
    info.st_mode = wide.st_mode;
    info.st_size = decltype(info.st_size)(wide.st_size);
    info.st_mtime = decltype(info.st_mtime)(wide.st_mtime);
    info.st_nlink = wide.st_nlink;
    return true;
#else
    return ::stat(encodeSystemPath(path).constData(), &info) == 0;
#endif
}

bool lstatPath(const QString &path, struct stat &info)
{
#ifdef Q_OS_WIN
    // The links a Windows program meets are followed by the system itself.
    return statPath(path, info);
#else
    return ::lstat(encodeSystemPath(path).constData(), &info) == 0;
#endif
}

Failure systemFailure(int error, const QString &path)
{
    // The system says "no such file" for a missing folder on the way too.
    struct stat folder;
    if (error == ENOENT && !statPath(folderOf(path), folder))
        return failureOf(FailureNumber::kPathNotFound);
    return failureFromErrno(error);
}

} // namespace tracory
