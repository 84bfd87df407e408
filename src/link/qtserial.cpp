#include "link/qtserial.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <thread>

namespace tracory {

namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// The longest single wait of a read: a device that goes away is seen
// within it, and the waiter is told about this often. The waiter is not
// told again sooner than most of it while a reply comes (the last bytes,
// taken in a few short waits, tell it once). Once a reply should be in, and
// at its end, it is told unless it was told just now (the reply's end follows
// at once; a run of one-byte echoes).
constexpr milliseconds kLongestWait(30);
constexpr milliseconds kWaiterEvery = kLongestWait * 4 / 5;
constexpr milliseconds kWaiterAfterReply(10);
// Bytes reach the port a little late and in runs (the unit takes a while to
// answer, a USB adapter holds them back, the system hands them on in
// chunks). A read sleeps until the reply should be in, by its line time and
// by how late replies have ended lately; what is still missing then is
// taken as it comes, which shows how late this one was. A reply found whole
// at once may have been in for a while: the next one is looked for a little
// sooner, so that the lateness learned follows the line down as well as up.
constexpr nanoseconds kTakenAsItComes = std::chrono::microseconds(100);
constexpr int kLookSoonerShare = 8;
constexpr nanoseconds kLookSoonerAtLeast = std::chrono::microseconds(10);
constexpr int kLookLaterShare = 4;
constexpr nanoseconds kLatestLearned = milliseconds(50);
// This many characters ahead of their line time, the bytes are on a line
// faster than its speed says (a unit that does not pace its replies): they
// are taken as they come. So are so few missing bytes.
constexpr qint64 kAheadOfTheLine = 4;

int roundedUpMs(nanoseconds time)
{
    return int(std::max<qint64>(1, (time.count() + 999'999) / 1'000'000));
}

} // namespace

QtSerial::QtSerial(QString folder, PortDevices named) : m_folder(std::move(folder)), m_named(std::move(named)) {}

QtSerial::~QtSerial()
{
    if (m_port.isOpen())
        m_port.close();
}

QString QtSerial::deviceOf(int portNumber) const
{
    return portDevicePath(portNumber, m_folder, m_named);
}

void QtSerial::mapPort(int portNumber, const QString &device)
{
    // Always a path, for the reason setPortOpen gives (or a Windows port's own name).
    m_named.insert(portNumber, namedDevicePath(device, QDir::currentPath()));
}

MaybeFailure QtSerial::setPortOpen(bool open)
{
    if (!open) {
        if (m_port.isOpen())
            m_port.close();
        return std::nullopt;
    }
    if (m_port.isOpen())
        m_port.close();
    m_linkFailure.reset();
    m_lineKeepsPace = false;
    m_replyLateness = nanoseconds::zero();

    // Always a path: a bare name would be looked for under /dev.
    const QString device = deviceOf(PortNumber);
    m_device = device;
    m_port.setPortName(device);
    m_port.setBaudRate(static_cast<qint32>(LineSpeed));
    m_port.setDataBits(DataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        const QString reason = m_port.errorString();
        m_port.clearError();
        return Failure{FailureNumber::kDeviceUnavailable,
                       QStringLiteral("%1 (%2) cannot be opened: %3").arg(portName(PortNumber), device, reason)};
    }
    return std::nullopt;
}

bool QtSerial::checkGone()
{
    const int callErrno = errno;
    const QSerialPort::SerialPortError error = m_port.error();
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError
        && error != QSerialPort::WriteError)
        return false;
#ifdef Q_OS_UNIX
    // Qt describes the failure by errno, which a read that finds the line
    // hung up (it returns no byte) leaves as an earlier call set it ("File
    // exists"): only a code set since the port call began is the device's own.
    const QString deviceError = callErrno != 0 ? qt_error_string(callErrno) : QString();
#else
    const QString deviceError = m_port.errorString();
#endif
    m_linkFailure = linkLostFailure(PortNumber, m_device, deviceError);
    m_port.close();
    m_port.clearError();
    return true;
}

void QtSerial::ClearInput()
{
    if (!m_port.isOpen())
        return;
    // What the system holds, then whatever Qt has buffered already.
    m_port.clear(QSerialPort::Input);
    m_port.readAll();
}

void QtSerial::SendText(const QByteArray &bytes)
{
    if (!m_port.isOpen() || m_linkFailure)
        return;
    m_port.clearError();
    // Cleared before each port call, so that checkGone() can tell the
    // device's own error from one left over (see there).
    errno = 0;
    if (m_port.write(bytes) != bytes.size()) {
        checkGone();
        return;
    }
    const QDeadlineTimer deadline(qint64(ReadTimeLimit) * kTimeUnitMs);
    while (m_port.bytesToWrite() > 0 && !deadline.hasExpired()) {
        errno = 0;
        if (!m_port.waitForBytesWritten(int(std::max<qint64>(1, deadline.remainingTime()))) && checkGone())
            return;
    }
}

QByteArray QtSerial::ReadText()
{
    QByteArray received;
    if (!m_port.isOpen() || m_linkFailure)
        return received;
    const qint64 wanted = std::max(1, ReadCount);
    const QDeadlineTimer deadline(qint64(ReadTimeLimit) * kTimeUnitMs, Qt::PreciseTimer);
    QElapsedTimer sinceAsked;
    sinceAsked.start();
    auto elapsed = [&] { return nanoseconds(sinceAsked.nsecsElapsed()); };
    const nanoseconds expectedEnd = lineTime(wanted) + m_replyLateness;
    bool ahead = false;        // the bytes came sooner than the line could carry them
    bool late = false;         // slept until the reply should have been in
    bool takenAsCame = false;  // the last bytes were waited for as they came
    auto take = [&] {
        received += m_port.read(wanted - received.size());
        ahead = ahead || received.size() > charactersIn(elapsed()) + kAheadOfTheLine;
    };
    m_port.clearError();
    take();
    while (received.size() < wanted && !deadline.hasExpired()) {
        const qint64 missing = wanted - received.size();
        const nanoseconds slice = std::min<nanoseconds>(deadline.remainingTimeAsDuration(), kLongestWait);
        // Reckoned from the request when the line's pace is known: the bytes
        // in hand lag behind by the run they came in.
        const nanoseconds now = elapsed();
        const nanoseconds untilIn = (m_lineKeepsPace ? expectedEnd : now + lineTime(missing) - kTakenAsItComes) - now;
        const bool paced = received.size() > 0 || m_lineKeepsPace;
        takenAsCame = !(paced && !ahead && !late && missing > kAheadOfTheLine && untilIn > nanoseconds::zero());
        if (!takenAsCame) {
            late = untilIn <= slice;
            sleepFor(std::min(untilIn, slice));
            // The reply's last bytes are still on their way (replies end a
            // little late): the waiter's turn comes now rather than after
            // them, so that it costs the line nothing.
            if (late && !tellWaiter(kWaiterAfterReply))
                return received;
        }
        if (!lookForBytes(takenAsCame ? roundedUpMs(slice) : 0))
            return received;
        take();
        if (received.size() == wanted)
            break;
        if (!tellWaiter(kWaiterEvery))
            return received;
        // The port's own notifier reads what came while the waiter ran.
        take();
    }
    if (received.size() == wanted && wanted > kAheadOfTheLine)
        learnPace(ahead, takenAsCame ? std::optional(elapsed() - lineTime(wanted)) : std::nullopt);
    // The end of a reply is a moment between exchanges: what the waiter saw
    // during it takes effect before the next request.
    tellWaiter(kWaiterAfterReply);
    return received;
}

void QtSerial::sleepFor(nanoseconds time)
{
    // A sleep ends a little after its time (the system's timer slack, a busy
    // machine): asked for that much less, it ends about when it should.
    const nanoseconds asked = std::max(time - m_sleepOverrun, nanoseconds::zero());
    QElapsedTimer slept;
    slept.start();
    std::this_thread::sleep_for(asked);
    const nanoseconds overrun = std::clamp(nanoseconds(slept.nsecsElapsed()) - asked, nanoseconds::zero(), kLatestLearned);
    m_sleepOverrun += (overrun - m_sleepOverrun) / kLookLaterShare;
}

void QtSerial::learnPace(bool ahead, std::optional<nanoseconds> lateness)
{
    // A reply that kept the line's pace lets the next read sleep from its start.
    m_lineKeepsPace = !ahead;
    if (lateness)
        m_replyLateness += (std::min(*lateness, kLatestLearned) - m_replyLateness) / kLookLaterShare;
    else
        m_replyLateness -= std::max(m_replyLateness / kLookSoonerShare, kLookSoonerAtLeast);
    m_replyLateness = std::max(m_replyLateness, nanoseconds::zero());
}

qint64 QtSerial::charactersIn(nanoseconds time) const
{
    const qint64 one = lineTime(1).count();
    return one > 0 ? time.count() / one : std::numeric_limits<qint32>::max();
}

bool QtSerial::lookForBytes(int waitMs)
{
    errno = 0;
    if (m_port.waitForReadyRead(waitMs))
        return true;
    if (checkGone())
        return false;
    if (m_port.error() == QSerialPort::TimeoutError)
        m_port.clearError();
    return true;
}

bool QtSerial::tellWaiter(milliseconds notSoonerThan)
{
    LineWaiter *lineWaiter = waiter();
    if (!lineWaiter)
        return true;
    if (m_sinceToldWaiter.isValid() && m_sinceToldWaiter.elapsed() < notSoonerThan.count())
        return true;
    // The port's own notifier may read while the waiter lets events through;
    // a failure it met is the device's.
    errno = 0;
    lineWaiter->waiting();
    m_sinceToldWaiter.start();
    return m_port.isOpen() && !checkGone();
}

} // namespace tracory
