/*
 * Fake keying lines, serial ports and parallel ports record each change with
 * platform::clock().tickUs(). The FakeSerialPorts and FakeParallelPorts holders install a port
 * maker for as long as they live. Each port made is listed in `made`, and its record is added to
 * `retired` when it is destroyed, unless the holder has gone first and detached it. KeyRefusals
 * decides which key changes a device refuses.
 */
#include "support/port_fakes.h"

#include "platform/clock.h"

#include <algorithm>

namespace testing {

// Each write gives one call, repeats included: writes (100, 3), (200, 0) give down at 100 and up
// at 200.
QList<LineCall> parallelKeyCalls(const QList<std::pair<qint64, quint8>>& writes)
{
    QList<LineCall> calls;
    for (const auto& [us, value] : writes)
        calls << LineCall {us, value == 3};
    return calls;
}

bool KeyRefusals::refuse()
{
    // `asked` counts every call. With taken 2 and refused 1, calls 0 and 1 are taken, call 2 is
    // refused (count 1), and call 3 is taken again because count has reached refused.
    const int n = asked++;
    if (taken < 0 || n < taken || count >= refused)
        return false;
    ++count;
    return true;
}

bool RecordingKeyingLine::setKeyDown(bool down)
{
    // refuseCall is compared with the size before the append, so refuseCall 0 refuses the very
    // first call.
    const bool refused = refuse || calls.size() == refuseCall;
    calls.append({platform::clock().tickUs(), down});
    // A refused change is recorded as asked: the line may have taken it
    // half, and a key-down counts as down.
    if (refused && !down)
        calls.last().on = true;
    return !refused;
}

void FakeSerialPort::receive(const QByteArray& bytes)
{
    input += bytes;
    emit readyRead();
}

void FakeSerialPort::hangUp(const QString& message)
{
    if (!isOpen())
        return;
    close();
    error_ = message;
    emit failed(message);
}

bool FakeSerialPort::open(int number, const QString& settings, platform::Handshake handshake)
{
    // Each open is recorded even when it is refused, and a port that was already open is closed
    // and counted first.
    close();
    opens.append({number, settings, handshake});
    if (!refuseOpen.isEmpty()) {
        error_ = refuseOpen;
        return false;
    }
    if (number < 1 || !platform::parseSerialSettings(settings)) {
        error_ = QStringLiteral("Serial port %1: refused \"%2\".").arg(number).arg(settings);
        return false;
    }
    // This port's own number is already cleared by close(), so holding() finds only another port.
    if (all_ && all_->holding(number)) {
        error_ = QStringLiteral("Serial port %1 is in use.").arg(number);
        return false;
    }
    number_ = number;
    return true;
}

void FakeSerialPort::close()
{
    if (!isOpen())
        return;
    number_ = 0;
    ++closes;
}

bool FakeSerialPort::setDtr(bool on)
{
    // Records the number the port holds at that moment, or 0 while it is closed, so lineOf() files
    // the call under that port.
    dtr.append({platform::clock().tickUs(), on, number_});
    return true;
}

bool FakeSerialPort::setRts(bool on)
{
    rts.append({platform::clock().tickUs(), on, number_});
    return true;
}

namespace {

class FakeThreadLine final : public platform::KeyingLine {
public:
    // Made on port `port`, the line keys that port's device to the end, as
    // a descriptor of the real port does, whatever the port object opens
    // next.
    FakeThreadLine(QList<LineCall>& calls, KeyRefusals& refusals, int port)
        : calls_(calls)
        , refusals_(refusals)
        , port_(port)
    {
    }
    bool setKeyDown(bool down) override
    {
        // Unlike RecordingKeyingLine, a refused change leaves no record here.
        if (refusals_.refuse())
            return false;
        calls_.append({platform::clock().tickUs(), down, port_});
        return true;
    }
    QString errorString() const override
    {
        return refusals_.count > 0 ? QStringLiteral("The device refused the change.") : QString();
    }

private:
    QList<LineCall>& calls_;
    KeyRefusals& refusals_;
    const int port_;
};

} // namespace

std::unique_ptr<platform::KeyingLine> FakeSerialPort::threadLine(platform::SerialKeyingLine::Line line)
{
    if (!isOpen())
        return nullptr;
    const bool onRts = line == platform::SerialKeyingLine::Rts;
    // The number is fixed here, so the line keeps recording under it after the port reopens
    // elsewhere.
    return std::make_unique<FakeThreadLine>(onRts ? rts : dtr, lineRefusals, number_);
}

bool FakeSerialPort::write(const QByteArray& bytes)
{
    if (!isOpen())
        return false;
    if (!refuseWrite.isEmpty()) {
        error_ = refuseWrite;
        ++refused;
        return false;
    }
    written += bytes;
    if (onWrite)
        onWrite(bytes);
    return true;
}

QByteArray FakeSerialPort::readAll()
{
    if (!isOpen())
        return {};
    // Hands over the pending input once and leaves it empty.
    return std::exchange(input, {});
}

FakeSerialPort::~FakeSerialPort()
{
    if (all_)
        all_->retired.append({dtr, rts, isOpen()});
}

FakeSerialPorts::FakeSerialPorts()
{
    platform::setSerialPortMaker([this] {
        auto p = std::make_unique<FakeSerialPort>(this);
        made.append(p.get());
        return p;
    });
}
FakeSerialPorts::~FakeSerialPorts()
{
    // Ports that outlive the holder must not reach its `retired` list after it is gone.
    for (const auto& p : made) {
        if (p)
            p->detach();
    }
    platform::setSerialPortMaker({});
}

FakeSerialPort* FakeSerialPorts::holding(int number) const
{
    for (const auto& p : made) {
        if (p && p->portNumber() == number)
            return p;
    }
    return nullptr;
}

QList<LineCall> FakeSerialPorts::lineOf(int number, bool rts) const
{
    QList<LineCall> calls;
    const auto add = [&](const QList<LineCall>& from) {
        for (const LineCall& c : from) {
            if (c.port == number)
                calls.append(c);
        }
    };
    // Retired ports come first, then living ones. The stable sort by time keeps that order for
    // equal times.
    for (const Retired& r : retired)
        add(rts ? r.rts : r.dtr);
    for (const auto& p : made) {
        if (p)
            add(rts ? p->rts : p->dtr);
    }
    std::stable_sort(
        calls.begin(), calls.end(), [](const LineCall& a, const LineCall& b) { return a.us < b.us; });
    return calls;
}

FakeParallelPort::~FakeParallelPort()
{
    if (all_) {
        // Removed from `made`, so the holder's destructor detaches only living ports.
        all_->retired.append({writes, open_});
        all_->made.removeAll(this);
    }
}

bool FakeParallelPort::open(int baseAddress)
{
    close();
    opens.append(baseAddress);
    if (!refuseOpen.isEmpty()) {
        error_ = refuseOpen;
        return false;
    }
    open_ = true;
    return true;
}

bool FakeParallelPort::writeControl(quint8 value)
{
    if (!open_)
        return false;
    if (writeRefusals.refuse()) {
        error_ = QStringLiteral("The parallel port refused a write.");
        return false;
    }
    writes.append({platform::clock().tickUs(), value});
    return true;
}

void FakeParallelPort::close()
{
    if (!open_)
        return;
    open_ = false;
    ++closes;
}

FakeParallelPorts::FakeParallelPorts()
{
    platform::setParallelPortMaker([this] {
        auto p = std::make_unique<FakeParallelPort>(this);
        made.append(p.get());
        return p;
    });
}
FakeParallelPorts::~FakeParallelPorts()
{
    for (FakeParallelPort* p : made)
        p->detach();
    platform::setParallelPortMaker({});
}

} // namespace testing
