// The keying thread takes no memory while it keys: an allocation can wait on
// a lock that a thread of lower priority holds. Every allocation of this
// program goes through the counting malloc below, which counts those made
// on the keying thread from its first edge to its last; the line records
// into room of its own, so that it adds none itself.

#include "keying/cw_settings.h"
#include "keying/line_sender.h"
#include "platform/clock.h"
#include "platform/keying_line.h"

#include <QElapsedTimer>
#include <QTest>
#include <array>
#include <atomic>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace {

// Set on the keying thread alone, by the line, while it keys.
thread_local bool counting = false;
std::atomic<int> allocations {0};

void note()
{
    if (counting)
        ++allocations;
}

} // namespace

extern "C" {
void* malloc(size_t size)
{
    note();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    note();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size)
{
    note();
    return __libc_realloc(p, size);
}
void* aligned_alloc(size_t alignment, size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}
void* memalign(size_t alignment, size_t size)
{
    note();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size)
{
    note();
    void* p = __libc_memalign(alignment, size);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p)
{
    __libc_free(p);
}
}

namespace {

// Counts from its first change to its `last`, on the thread that keys it.
class CountingLine final : public platform::KeyingLine {
public:
    explicit CountingLine(int last)
        : last_(last)
    {
    }
    bool setKeyDown(bool down) override
    {
        counting = calls_ < last_;
        if (calls_ < int(downs_.size()))
            downs_[size_t(calls_)] = down;
        ++calls_;
        return true;
    }
    int calls() const { return calls_; }
    bool lastDown() const { return calls_ > 0 && downs_[size_t(calls_ - 1)]; }

private:
    const int last_;
    std::atomic<int> calls_ {0};
    std::array<bool, 256> downs_ {};
};

// Waits until the thread has keyed everything it was given.
void waitUntilIdle(keying::LineSender& sender, int characters)
{
    int taken = 0;
    QElapsedTimer bound;
    bound.start();
    while (bound.elapsed() < 60000) {
        const keying::LineSender::Progress p = sender.collect();
        taken += p.taken;
        if (taken >= characters && p.idle)
            return;
        sender.waitForProgress(50);
    }
}

} // namespace

class TestKeyingAllocations : public QObject {
    Q_OBJECT
private slots:
    void theKeyingThreadTakesNoMemory();
};

void TestKeyingAllocations::theKeyingThreadTakesNoMemory()
{
    // The counting itself is seen: an allocation on a counting thread counts.
    counting = true;
    void* probe = std::malloc(16);
    counting = false;
    std::free(probe);
    QCOMPARE(allocations.load(), 1);
    allocations = 0;

    // "PARIS PARIS" keys 28 elements, "EE" 2, and the blank sets the key up
    // once more: 61 changes. Counted from the first to the last, with the
    // wait between the two messages and the word space within the first.
    constexpr int kChanges = 61;
    platform::setClock(nullptr);
    CountingLine line(kChanges - 1);
    {
        keying::LineSender sender(platform::clock(), keying::LineSender::Priority::Ordinary);
        keying::CWSettings settings;
        settings.setCWSpeed("60");
        sender.setParams(keying::keyingParamsOf(settings));
        sender.setLine(&line);
        sender.setText("PARIS PARIS");
        waitUntilIdle(sender, 11);
        sender.setText("EE");
        waitUntilIdle(sender, 2);
        sender.setLine(nullptr);
    }
    QCOMPARE(line.calls(), kChanges);
    QVERIFY(!line.lastDown());
    QCOMPARE(allocations.load(), 0);
}

QTEST_GUILESS_MAIN(TestKeyingAllocations)
#include "tst_keying_allocations.moc"
