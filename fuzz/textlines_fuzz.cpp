// SPDX-License-Identifier: GPL-3.0-or-later
// The text-line reader on any file: lines end at CR LF, CR or LF, at most maxLines are taken, and
// every line comes back exactly, but for a line longer than kMaxLineBytes, which comes back as its
// first kMaxLineBytes bytes. The input's head chooses maxLines and the size of the pieces the
// reader reads in (1 to 256 bytes, or the program's own), so that line ends, CR LF pairs among
// them, fall on the pieces' edges in every way.

#include "core/files/textfile.h"
#include "fuzzsupport.h"

#include <algorithm>

using namespace tracory;

namespace {

// Lines as the file format defines them, the last one counted without its end.
QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        if (end == bytes.size()) {
            if (end > start)
                lines.append(bytes.sliced(start, end - start));
            return lines;
        }
        lines.append(bytes.sliced(start, end - start));
        start = end + (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const int maxLines = input.word() & 0x3FFF;
    const std::uint8_t piece = input.byte();
    const qint64 chunkBytes = piece == 0 ? kReadChunkBytes : piece;
    const QByteArray bytes = input.rest();

    const TextLines read = readTextLines(fileHolding(QStringLiteral("lines.txt"), bytes), maxLines, chunkBytes);
    FUZZ_CHECK(!read.failure);

    QList<QByteArray> expected = linesOf(bytes);
    expected.resize(std::min<qsizetype>(maxLines, expected.size()));
    for (QByteArray &line : expected)
        line.truncate(kMaxLineBytes);
    FUZZ_CHECK(read.lines == expected);
    return 0;
}
