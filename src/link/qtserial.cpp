// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/qtserial.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

// The device a path reaches, links followed: QSerialPort locks a port by the
// name it is given, so every name of one device must come to it as the same
// one. A name that is no path (a Windows port) is the system's own already.
QString deviceBehind(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isAbsolute())
        return path;
    const QString canonical = info.canonicalFilePath();
    // A link to nowhere stays as it was named, for the failure to name it.
    return canonical.isEmpty() ? path : canonical;
}

// A process that holds a port, as its lock file names it.
struct PortHolder
{
    qint64 pid = 0;
    QString program; // empty when it cannot be told
    bool running = false;
    QString lockFile;
};

// The name the system gives a running process; empty when it cannot be read.
QString programOf(qint64 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readLine()).trimmed();
}

// The lock file of a device under the convention that serial programs (Qt's
// port among them) share: LCK..NAME in the first of the system's lock
// folders that has one, NAME the device's path under /dev with '/' as '_'.
// Its first line is the holder's process number; Qt's lock files name the
// program on the second.
std::optional<PortHolder> lockFileHolder(const QString &device)
{
#ifdef Q_OS_UNIX
    static const QStringList kLockFolders{
        QStringLiteral("/var/lock"),  QStringLiteral("/etc/locks"), QStringLiteral("/var/spool/locks"),
        QStringLiteral("/var/spool/uucp"), QStringLiteral("/tmp"), QStringLiteral("/var/tmp"),
        QStringLiteral("/var/lock/lockdev"), QStringLiteral("/run/lock")};
    const QLatin1String underDev("/dev/");
    QString name = device.startsWith(underDev) ? device.mid(underDev.size()) : device;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (const QString &folder : kLockFolders) {
        QFile lock(folder + QStringLiteral("/LCK..") + name);
        if (!lock.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = lock.read(4096).split('\n');
        bool isNumber = false;
        PortHolder holder;
        holder.pid = lines.value(0).trimmed().toLongLong(&isNumber);
        if (!isNumber || holder.pid <= 0)
            continue;
        holder.lockFile = lock.fileName();
        holder.running = QFileInfo::exists(QStringLiteral("/proc/%1").arg(holder.pid));
        holder.program = holder.running ? programOf(holder.pid) : QString();
        if (holder.program.isEmpty())
            holder.program = QString::fromLocal8Bit(lines.value(1).trimmed());
        return holder;
    }
#else
    Q_UNUSED(device);
#endif
    return std::nullopt;
}

// Why a port that QSerialPort refused with this reason cannot be opened,
// when it is that another process holds it; empty otherwise. devicePart
// says which device, as the sentence needs it.
QString inUseReason(const QString &device, const QString &devicePart, const QString &reason)
{
    const std::optional<PortHolder> holder = lockFileHolder(device);
    if (holder && holder->running) {
        const QString who = holder->program.isEmpty()
                                ? QStringLiteral("process %1").arg(holder->pid)
                                : QStringLiteral("process %1 (%2)").arg(holder->pid).arg(holder->program);
        return QStringLiteral("%1 is in use by %2").arg(devicePart, who);
    }
#ifdef Q_OS_UNIX
    // Held for exclusive use by a program that keeps no lock file.
    if (reason == qt_error_string(EBUSY))
        return QStringLiteral("%1 is in use by another program").arg(devicePart);
#else
    Q_UNUSED(reason);
#endif
    if (holder)
        return QStringLiteral("%1 is locked by %2, left by process %3, which has ended: remove that file if no "
                              "program uses the port")
            .arg(devicePart, QDir::toNativeSeparators(holder->lockFile))
            .arg(holder->pid);
    return {};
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
    const QString named = deviceOf(PortNumber);
    m_device = named;
    const QString device = deviceBehind(named);
    m_port.setPortName(device);
    m_port.setBaudRate(static_cast<qint32>(LineSpeed));
    m_port.setDataBits(DataBits == 7 ? QSerialPort::Data7 : QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!m_port.open(QIODevice::ReadWrite)) {
        QString reason = m_port.errorString();
        // A port that another program holds is refused as a file in use is.
        int number = FailureNumber::kDeviceUnavailable;
        if (m_port.error() == QSerialPort::PermissionError) {
            const QString devicePart = device == named ? QStringLiteral("it") : QStringLiteral("its device ") + device;
            if (const QString inUse = inUseReason(device, devicePart, reason); !inUse.isEmpty()) {
                reason = inUse;
                number = FailureNumber::kPermissionDenied;
            }
        }
        m_port.clearError();
        return Failure{number, QStringLiteral("%1 (%2) cannot be opened: %3").arg(portName(PortNumber), named, reason)};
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

qint64 QtSerial::bytesWaiting()
{
    if (!m_port.isOpen() || m_linkFailure || !lookForBytes(0))
        return 0;
    return m_port.bytesAvailable();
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
    m_waitsOfLastRead = 0;
    take();
    while (received.size() < wanted && !deadline.hasExpired()) {
        ++m_waitsOfLastRead;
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
