// The text-line reader on any file: lines end at CR LF, CR or LF, at most maxLines are taken, and
// lines of an ordinary length come back exactly; a longer line may be cut, but what comes back
// is always the file's own text, in order. The input's head chooses maxLines and, now and then, a
// run of short filler lines put before the rest, so that the rest's line ends fall on and around
// the boundaries of the 16 KiB pieces a reader may read in.

#include "app/textfile.h"
#include "fuzzsupport.h"

#include <algorithm>

namespace {

// No reader of the program's text files has a reason to cut a line this short.
constexpr qsizetype kOrdinaryLine = 256;

QByteArray filler(int length)
{
    // Lines of 128 bytes: few of them, so that a run with filler stays quick.
    static const QByteArray lines = (QByteArray(126, 'f') + "\r\n").repeated(0x8080 / 128);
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
    // Mostly no filler, so that runs stay quick; else the rest starts within 32 bytes either side
    // of the end of the first or the second 16 KiB.
    const std::uint8_t place = input.byte();
    const int fillerLength = place & 0x80 ? 0x4000 * (1 + (place >> 6 & 1)) - 32 + (place & 0x3F) : 0;
    const QByteArray bytes = filler(fillerLength) + input.rest();

    const TextLines read = readTextLines(fileHolding(QStringLiteral("lines.txt"), bytes), maxLines);
    FUZZ_CHECK(!read.failure);
    FUZZ_CHECK(read.lines.size() <= maxLines);

    QList<QByteArray> expected = linesOf(bytes);
    expected.resize(std::min<qsizetype>(maxLines, expected.size()));
    const auto firstLong = std::find_if(expected.begin(), expected.end(),
                                        [](const QByteArray &line) { return line.size() > kOrdinaryLine; });
    if (firstLong == expected.end()) {
        FUZZ_CHECK(read.lines == expected);
        return 0;
    }
    // Up to the first long line, every line exactly; from there on, pieces of the text in order.
    const qsizetype exact = firstLong - expected.begin();
    FUZZ_CHECK(read.lines.size() >= exact);
    FUZZ_CHECK(read.lines.first(exact) == expected.first(exact));
    qsizetype at = 0;
    for (const QByteArray &line : read.lines) {
        FUZZ_CHECK(!line.contains('\r') && !line.contains('\n'));
        const qsizetype found = bytes.indexOf(line, at);
        FUZZ_CHECK(found >= 0);
        at = found + line.size();
    }
    return 0;
}
