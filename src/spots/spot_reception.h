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
#include <QString>
#include <functional>

namespace spots {

class ReceiveText;
struct SpotLine;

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
    // Cuts every finished line out of the buffer and handles it in order;
    // the unfinished one stays for the next read.
    void SplitSpotLines();

private:
    bool dxOnly() const;
    void handleLine(const QString& line);

    ReceiveText& window_;
    DxOnly dxOnly_;
    Forward forward_;
    Source source_;
    QString buffer_ = QStringLiteral("\n");
    bool splitting_ = false;
};

} // namespace spots
