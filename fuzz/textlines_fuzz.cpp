// The text-line reader on any file: lines end at CR LF, CR or LF, at most maxLines are taken, and
// every line comes back exactly, but for a line longer than kMaxLineBytes, which comes back as its
// first kMaxLineBytes bytes. The input's head chooses maxLines and, now and then, a run of short
// filler lines put before the rest, so that the rest's line ends fall on and around the
// boundaries of the 64 KiB pieces the reader reads in.

#include "app/textfile.h"
#include "fuzzsupport.h"

#include <algorithm>

namespace {

QByteArray filler(int length)
{
    // Lines of 128 bytes: few of them, so that a run with filler stays quick.
    static const QByteArray lines = (QByteArray(126, 'f') + "\r\n").repeated(0x20080 / 128);
    return lines.first(length);
}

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
    // Now and then the rest starts within 32 bytes either side of the end of the first or the
    // second 64 KiB.
    const std::uint8_t place = input.byte();
    const int fillerLength = (place & 0xC0) == 0xC0 ? 0x10000 * (1 + (place >> 5 & 1)) - 32 + (place & 0x1F) * 2 : 0;
    const QByteArray bytes = filler(fillerLength) + input.rest();

    const TextLines read = readTextLines(fileHolding(QStringLiteral("lines.txt"), bytes), maxLines);
    FUZZ_CHECK(!read.failure);

    QList<QByteArray> expected = linesOf(bytes);
    expected.resize(std::min<qsizetype>(maxLines, expected.size()));
    for (QByteArray &line : expected)
        line.truncate(kMaxLineBytes);
    FUZZ_CHECK(read.lines == expected);
    return 0;
}
