#pragma once
// A link's character stream cut into lines, each spot line cut into its
// fields and handed on. Apart from the window's widgets, so that a stream
// can be fed to it in any pieces.
//
// From the TNC each new line is shown in the receive window and a repeat of
// a recent one is dropped. From the telnet cluster every block is shown as
// it arrives (a login prompt has no line end to wait for) and every spot
// line is handed on, repeats too; only the spot finding waits for whole
// lines, so that a block holding several spots files them all and a spot
// split over two blocks is filed whole.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace spots {

class ReceiveText;
struct SpotLine;

// A flood (a TNC at full speed, a cluster's backlog, a busy packet channel)
// is worked off a slice at a time, so that the operator's keys get in
// between: at least `least` items, then as many more as fit in kSliceMs.
class FloodSlice {
public:
    static constexpr int kSliceMs = 8;
    explicit FloodSlice(int least)
        : least_(least)
    {
        clock_.start();
    }
    // True once `handled` items make the slice full.
    bool full(int handled) const { return handled >= least_ && clock_.elapsed() >= kSliceMs; }

private:
    int least_;
    QElapsedTimer clock_;
};

// Tells the operator in the receive window that `count` items (`what`:
// "lines", "frames") of a flood were dropped; nothing when none were.
void tellDropped(ReceiveText& window, qint64 count, const QString& what);

class SpotReception {
public:
    // Where a new spot line goes, cut into its fields.
    using Forward = std::function<void(const SpotLine& spot)>;
    // True while only spot lines are to be shown ("List DX Only").
    using DxOnly = std::function<bool()>;

    // An unfinished line longer than this is dropped: a device that never
    // sends a line feed must not grow the buffer without end. Cluster lines
    // are well under a hundred characters.
    static constexpr qsizetype kLineLimit = 4096;
    // Characters held back to be cut into lines. A link that sends faster
    // than the lines can be shown and filed (a TNC flooding its port, a
    // cluster's backlog after a reconnect) makes the oldest lines go beyond
    // this: spots are perishable, the operator's keys are not.
    static constexpr qsizetype kBacklogLimit = 256 * 1024;
    // The lines of one slice (see FloodSlice).
    static constexpr int kSliceLines = 256;

    enum class Source { Tnc, Telnet };

    SpotReception(ReceiveText& window, DxOnly dxOnly, Forward forward, Source source = Source::Tnc);

    // Characters received and not yet cut into lines: a line feed followed
    // by an unfinished line. It starts as a lone line feed, so that the
    // first line received counts.
    const QString& TNCBuffer() const { return buffer_; }
    void resetTNCBuffer();

    // Bytes read from the TNC, one character per byte; lines are cut once
    // the buffer holds more than two characters.
    void takeTncBytes(const QByteArray& bytes);
    // A block of bytes from the telnet cluster.
    void takeTelnetBytes(const QByteArray& bytes);
    // The operator answered what stands unfinished (a login prompt): that
    // line is over, and the next text starts a line of its own. A spot
    // line still arriving stays.
    void endPromptLine();
    // The text of one frame from the packet engine, a whole line or more:
    // a spot when "DX" begins it or follows its first character. A spot is
    // shown and handed on, unless the receive window holds it recently.
    void takeFrameText(const QString& text);
    // Cuts every finished line out of the buffer and handles it in order;
    // the unfinished one stays for the next read. With a slice scheduler
    // set, a large backlog is handled a slice at a time.
    void SplitSpotLines();

    // Runs the given work once the window's pending events have run; the
    // backlog's next slice goes through it. Without one every line is
    // handled at once (tests, the fuzzer).
    using SliceScheduler = std::function<void(std::function<void()>)>;
    void setSliceScheduler(SliceScheduler scheduler) { scheduler_ = std::move(scheduler); }
    // Lines dropped since the window was made, because the backlog passed
    // its limit.
    qint64 droppedLines() const { return dropped_; }

private:
    bool dxOnly() const;
    void handleLine(const QString& line);
    void dropOldestBeyondLimit();

    ReceiveText& window_;
    DxOnly dxOnly_;
    Forward forward_;
    Source source_;
    QString buffer_ = QStringLiteral("\n");
    bool splitting_ = false;
    bool sliceWaiting_ = false;
    SliceScheduler scheduler_;
    qint64 dropped_ = 0;
    qint64 droppedUntold_ = 0;
    // Characters worked off or dropped since memory was last handed back.
    qint64 worked_ = 0;
};

} // namespace spots
