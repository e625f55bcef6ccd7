#pragma once
// A DX cluster reached by telnet on 127.0.0.1, on a thread of its own, so
// that it goes on sending while the test's thread waits on the program or
// the operator's tools: it takes the program's connection, streams the spot
// lines the test makes to it at a steady rate, and hangs up as a cluster
// that goes down does. A connection made after a hang-up is taken as the
// cluster's next client.

#include <QString>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace testing {

class FakeCluster {
public:
    FakeCluster();
    ~FakeCluster();
    FakeCluster(const FakeCluster&) = delete;
    FakeCluster& operator=(const FakeCluster&) = delete;

    bool isListening() const { return port_ != 0; }
    quint16 port() const { return port_; }

    // From now on the client gets the line `line(n)` every `intervalMs`,
    // n counting the lines sent from 0, for as long as one is connected.
    void stream(std::function<QString(int n)> line, int intervalMs);
    // The lines sent so far.
    int sent() const { return sent_; }
    // A client is connected; the connections taken so far.
    bool hasClient() const { return client_ >= 0; }
    int connections() const { return connections_; }
    // Closes the connection from the cluster's side; the next connection is
    // taken as usual.
    void dropClient() { dropRequested_ = true; }

private:
    void run();

    int listener_ = -1;
    quint16 port_ = 0;
    std::atomic<int> client_ = -1;
    std::atomic<int> sent_ = 0;
    std::atomic<int> connections_ = 0;
    std::atomic<bool> dropRequested_ = false;
    std::atomic<bool> stop_ = false;
    std::mutex lock_; // guards line_ and intervalMs_
    std::function<QString(int)> line_;
    int intervalMs_ = 0;
    std::thread thread_;
};

} // namespace testing
