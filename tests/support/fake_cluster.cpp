/*
 * Plays a DX cluster on a raw loopback TCP socket, served by one std::thread that makes a pass
 * every few milliseconds. Each pass closes the client if a drop was asked for, takes a new
 * connection when none is open, and reads and discards the client's input to notice its close. It
 * then sends the next generated line once the interval has passed. The generator and the interval
 * are shared under lock_; the client, counters and flags are atomics the test reads directly.
 */
#include "support/fake_cluster.h"

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testing {

namespace {

// How often the thread looks at the sockets when nothing is due sooner.
constexpr int kLookEveryMs = 5;

} // namespace

FakeCluster::FakeCluster()
{
    // Nonblocking, so accept4 and recv return at once in the run loop instead of stalling it.
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener_ < 0)
        return;
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Binding port 0 lets the system pick a free port, which getsockname reads back. On any
    // failure the socket is closed and port_ stays 0.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::listen(listener_, 4) != 0
        || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

FakeCluster::~FakeCluster()
{
    // The loop sees stop_ at its next pass. The sockets are closed only after the join, so the
    // thread never uses a closed descriptor.
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    if (client_ >= 0)
        ::close(client_);
    if (listener_ >= 0)
        ::close(listener_);
}

void FakeCluster::stream(std::function<QString(int)> line, int intervalMs)
{
    const std::lock_guard<std::mutex> hold(lock_);
    line_ = std::move(line);
    intervalMs_ = intervalMs;
}

void FakeCluster::run()
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point nextLine = Clock::now();
    while (!stop_) {
        // exchange clears the request even with no client, so a drop asked for while none is
        // connected does not hit the next one.
        if (dropRequested_.exchange(false) && client_ >= 0) {
            ::close(client_);
            client_ = -1;
        }
        if (client_ < 0) {
            const int taken = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (taken >= 0) {
                client_ = taken;
                ++connections_;
                // A new client gets its first line at once.
                nextLine = Clock::now();
            }
        }
        if (client_ >= 0) {
            // What the program sends is read and let go; an end of stream
            // is the program closing its end.
            char buffer[512];
            const ssize_t got = ::recv(client_, buffer, sizeof buffer, 0);
            if (got == 0) {
                ::close(client_);
                client_ = -1;
            }
        }
        // Copied under the lock so that line() runs without holding it while stream() may replace
        // it.
        std::function<QString(int)> line;
        int intervalMs = 0;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            line = line_;
            intervalMs = intervalMs_;
        }
        if (client_ >= 0 && line && Clock::now() >= nextLine) {
            const QByteArray bytes = line(sent_).toLatin1();
            // Only a line written in full counts. After a short or failed send the next try waits
            // a whole interval, with the same n. MSG_NOSIGNAL keeps a closed peer from raising
            // SIGPIPE.
            if (::send(client_, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size())
                ++sent_;
            nextLine = Clock::now() + std::chrono::milliseconds(intervalMs);
        }
        // A poll on no descriptors serves as a sleep of kLookEveryMs between passes.
        pollfd none {};
        ::poll(&none, 0, kLookEveryMs);
    }
}

} // namespace testing
