// Spots arriving faster than anyone reads them.
//
// BM_SpotLines10000: a cluster's backlog of 10000 spot lines arriving from
// the TNC in one read: cut into lines, shown in the receive window, filed in
// the spot table and listed at the top of the spot list, which is on show;
// then the windows draw what changed.
//
// BM_Flood/TNC, /Telnet, /AGW: each link flooded for a few seconds by a far
// end in a thread of its own that writes as fast as the program takes the
// bytes (a TNC on a pseudo-terminal, a cluster and an AGW engine on
// 127.0.0.1), through the real main window and spotting window with the
// spot list shown. Counters:
//   intake_bytes_per_s  bytes the far end got rid of, per second
//   filed_per_s         spots filed in the table, per second
//   dropped             lines (frames) dropped with a count
//   worst_answer_ms     the longest an event posted every 5 ms waited to be
//                       handled (how long a key would wait)
//   rss_before_MB, rss_after_MB  the program's memory before the flood and
//                       once it is over and its backlog worked off

#include "log/recent_contacts.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "spots/agw_link.h"
#include "spots/needed_spots.h"
#include "spots/packet_spot_window.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "spots/telnet_link.h"
#include "support.h"
#include "support/fake_agw_engine.h"
#include "support/spot_lines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QTreeView>
#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pty.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray spotLines(int count)
{
    QByteArray out;
    for (int n = 0; n < count; ++n) {
        const QString call = QString("K%1Z%2").arg(n % 10).arg(char('A' + n % 26)) + QString::number(n / 26);
        const QString khz = QString::number(14000 + (n % 3500) * 0.1, 'f', 1);
        out += testing::spotLineFrom(n % 3 ? "W3LPL" : "VE3ABC-#", khz, call, QString("CQ SS %1").arg(n))
                   .toLatin1();
    }
    return out;
}

void BM_SpotLines10000(benchmark::State& state)
{
    testing::LogFixture fx;
    mainwin::Form1 form;
    form.recentContacts().CreateListColumns();
    form.show();
    form.control<QTreeView>("txtDX")->show();
    spots::PacketSpotfrm* window = form.childWindows().packetSpot();
    window->show();
    QCoreApplication::processEvents();
    const QByteArray backlog = spotLines(10000);
    for (auto _ : state) {
        state.PauseTiming();
        window->receiveText().replace({});
        window->reception().resetTNCBuffer();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->reception().takeTncBytes(backlog);
        // The backlog is worked off in slices between the window's events.
        while (window->reception().TNCBuffer().size() > 200)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(spots::spotTable().SpotFreq[spots::kNewestSlot]);
    state.counters["lines"]
        = benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpotLines10000)->Unit(benchmark::kMillisecond);

double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// How long events wait: one is posted every 5 ms and its wait noted.
class AnswerProbe : public QObject {
public:
    AnswerProbe()
    {
        clock_.start();
        QObject::connect(&post_, &QTimer::timeout, this, [this] {
            if (!waiting_) {
                waiting_ = true;
                QCoreApplication::postEvent(this, new QEvent(QEvent::User));
                postedAt_ = clock_.elapsed();
            }
        });
        post_.start(5);
    }
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::User)
            return QObject::event(e);
        worst_ = std::max(worst_, clock_.elapsed() - postedAt_);
        waiting_ = false;
        return true;
    }
    qint64 worst() const { return worst_; }

private:
    QTimer post_;
    QElapsedTimer clock_;
    qint64 postedAt_ = 0;
    qint64 worst_ = 0;
    bool waiting_ = false;
};

void runEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Writes `stream` over and over to `fd` until `stop`; counts the bytes.
void floodWriter(int fd, const QByteArray& stream, std::atomic<bool>& stop, std::atomic<qint64>& written)
{
    // Never blocked in a write: a program that has stopped reading would
    // hold the writer there past `stop`, and the run would never end.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    qsizetype at = 0;
    while (!stop) {
        const ssize_t n
            = ::write(fd, stream.constData() + at, size_t(std::min<qsizetype>(4096, stream.size() - at)));
        if (n <= 0) {
            if (errno == EINTR || errno == EAGAIN) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            break;
        }
        written += n;
        at = (at + n) % stream.size();
    }
}

// A TCP listener on 127.0.0.1; accept() waits for the program.
struct Listener {
    int fd = -1;
    quint16 port = 0;
    Listener()
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 1) != 0
            || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        port = ntohs(a.sin_port);
    }
    ~Listener() { ::close(fd); }
};

bool readFully(int fd, char* to, size_t n)
{
    while (n > 0) {
        const ssize_t got = ::read(fd, to, n);
        if (got <= 0)
            return false;
        to += got;
        n -= size_t(got);
    }
    return true;
}

enum Link { kTnc, kTelnet, kAgw };

void BM_Flood(benchmark::State& state)
{
    const Link link = Link(state.range(0));
    constexpr int kFloodMs = 3000;
    testing::LogFixture fx;
    logbook::stationInfo().OwnCall = "K1ZZ";
    mainwin::Form1 form;
    form.recentContacts().CreateListColumns();
    form.show();
    form.control<QTreeView>("txtDX")->show();
    spots::PacketSpotfrm* w = form.childWindows().packetSpot();
    runEventsFor(200);
    const QByteArray lines = spotLines(5000);

    for (auto _ : state) {
        std::atomic<bool> stop {false};
        std::atomic<qint64> written {0};
        std::thread far;
        Listener listener;
        int master = -1, slave = -1;
        const double before = residentMegabytes();
        if (link == kTnc) {
            char name[256] = {};
            ::openpty(&master, &slave, name, nullptr, nullptr);
            termios raw {};
            ::tcgetattr(slave, &raw);
            ::cfmakeraw(&raw);
            ::tcsetattr(slave, TCSANOW, &raw);
            qputenv("QUENDA_COM1", name);
            w->SpotTransport = spots::kTncLink;
            w->Command1_Click();
            far = std::thread(floodWriter, master, lines, std::ref(stop), std::ref(written));
        } else if (link == kTelnet) {
            w->SpotTransport = spots::kTelnetLink;
            w->txtTelnetHost->setText("127.0.0.1");
            w->txtTelnetPort->setText(QString::number(listener.port));
            w->Command1_Click();
            far = std::thread([&] {
                const int c = ::accept(listener.fd, nullptr, nullptr);
                floodWriter(c, lines, stop, written);
                ::shutdown(c, SHUT_RDWR);
                ::close(c);
            });
        } else {
            qputenv("QUENDA_AGW", "127.0.0.1:" + QByteArray::number(listener.port));
            QByteArray frames;
            for (const QByteArray& line : lines.split('\n')) {
                if (!line.isEmpty())
                    frames += testing::encodeAgwFrame({'U', "W3LPL", "DX",
                        " 1:Fm W3LPL To DX <UI pid=F0 Len=80 >[12:00:00]\r" + line + '\0'});
            }
            far = std::thread([&, frames] {
                const int c = ::accept(listener.fd, nullptr, nullptr);
                char header[36];
                // The registration, answered; then the monitoring request.
                if (readFully(c, header, 36)) {
                    const QByteArray yes = testing::encodeAgwFrame({'X', "K1ZZ", "", QByteArray(1, 1)});
                    (void)!::write(c, yes.constData(), size_t(yes.size()));
                    if (readFully(c, header, 36))
                        floodWriter(c, frames, stop, written);
                }
                ::shutdown(c, SHUT_RDWR);
                ::close(c);
            });
            w->SpotTransport = spots::kAgwLink;
            w->Command1_Click();
        }
        spots::resetSpotTable();
        qint64 filed = 0;
        form.spots().calls().MarkNeededSpots = [&] {
            ++filed;
            form.spots().neededSpots().MarkNeededSpots();
        };
        AnswerProbe probe;
        QElapsedTimer flood;
        flood.start();
        runEventsFor(kFloodMs);
        const qint64 bytes = written;
        const double seconds = double(flood.elapsed()) / 1000.0;
        stop = true;
        // The writer ends before its descriptor is closed under it.
        far.join();
        if (master >= 0)
            ::close(slave), ::close(master);
        w->Command2_Click();
        const qint64 worst = probe.worst();
        runEventsFor(1500);
        const double after = residentMegabytes();
        qint64 dropped = w->reception().droppedLines();
        if (link == kTelnet)
            dropped
                = static_cast<spots::TelnetLink*>(w->link(spots::kTelnetLink))->reception().droppedLines();
        else if (link == kAgw)
            dropped = static_cast<spots::AgwLink*>(w->link(spots::kAgwLink))->droppedFrames();
        state.counters["intake_bytes_per_s"] = double(bytes) / seconds;
        state.counters["filed_per_s"] = double(filed) / seconds;
        state.counters["worst_answer_ms"] = double(worst);
        state.counters["dropped"] = double(dropped);
        state.counters["rss_before_MB"] = before;
        state.counters["rss_after_MB"] = after;
        qunsetenv("QUENDA_COM1");
        qunsetenv("QUENDA_AGW");
    }
}
BENCHMARK(BM_Flood)->Arg(kTnc)->Arg(kTelnet)->Arg(kAgw)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
