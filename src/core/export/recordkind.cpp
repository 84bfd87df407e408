// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/export/recordkind.h"

#include "core/files/capturefile.h"
#include "core/unit/gridtiming.h"
#include "core/units/sampletiming.h"

#include <QFileInfo>

namespace tracory {

// Goes by the name alone and never opens the file, so a missing file gets a kind too.
std::optional<RecordKind> recordKindOfPath(const QString &path)
{
    switch (captureKindOfPath(path)) {
    case CaptureKind::Simulation:
        return RecordKind::Spectrum;
    case CaptureKind::Recording: {
        // The first letter of the file name, not of the path, in either case: scope1.TRX is Scope
        // and d7.TRX Digital, while any other letter gives no kind.
        const QString letter = QFileInfo(path).fileName().left(1).toUpper();
        if (letter == QLatin1String("S"))
            return RecordKind::Scope;
        if (letter == QLatin1String("D"))
            return RecordKind::Digital;
        return std::nullopt;
    }
    case CaptureKind::Other:
        break;
    }
    return std::nullopt;
}

QString kindName(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Scope: return QStringLiteral("Scope");
    case RecordKind::Spectrum: return QStringLiteral("Spectrum");
    case RecordKind::Digital: return QStringLiteral("Digital");
    }
    return {};
}

// The count is also a factor in recordSampleBytes, so a kind added here changes the size of its
// records.
int analogueChannels(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Scope: return 2;
    case RecordKind::Spectrum: return 1;
    case RecordKind::Digital: return 0;
    }
    return 0;
}

int samplesPerChannel(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Scope: return kRecordingBlockBytes;
    case RecordKind::Spectrum: return kSimulationSamples;
    case RecordKind::Digital: return kCaptureBytes;
    }
    return 0;
}

int recordSampleBytes(RecordKind kind)
{
    // Digital has no analogue channels, so the product would be 0; its size is given directly.
    // Scope comes to two blocks of kRecordingBlockBytes.
    return kind == RecordKind::Digital ? kCaptureBytes : analogueChannels(kind) * samplesPerChannel(kind);
}

// The kind is ignored: all share the start-up grid timing's rate.
std::int64_t defaultSampleRate(RecordKind)
{
    return sampleRateHzRounded(kStartupGridOption);
}

} // namespace tracory
