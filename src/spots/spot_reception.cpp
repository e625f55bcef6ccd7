#include "spots/spot_reception.h"

#include "spots/receive_text.h"
#include "spots/spot_line.h"

namespace spots {

SpotReception::SpotReception(ReceiveText& window, DxOnly dxOnly, Forward forward, Source source)
    : window_(window)
    , dxOnly_(std::move(dxOnly))
    , forward_(std::move(forward))
    , source_(source)
{
}

void SpotReception::resetTNCBuffer()
{
    buffer_ = QStringLiteral("\n");
}

void SpotReception::takeTncBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    buffer_ += QString::fromLatin1(bytes);
    if (buffer_.size() > 2)
        SplitSpotLines();
}

void SpotReception::takeTelnetBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    const QString text = QString::fromLatin1(bytes);
    if (!dxOnly()) {
        window_.append(text);
        window_.trim();
    }
    buffer_ += text;
    SplitSpotLines();
}

void SpotReception::endPromptLine()
{
    const qsizetype unfinished = buffer_.size() - buffer_.lastIndexOf(u'\n') - 1;
    if (!isSpotLine(buffer_.right(unfinished)))
        buffer_.chop(unfinished);
}

bool SpotReception::dxOnly() const
{
    return dxOnly_ && dxOnly_();
}

void SpotReception::SplitSpotLines()
{
    // A spot handed on may let events run; a read that lands meanwhile only
    // adds to the end of the buffer, where the loop below finds it.
    if (splitting_)
        return;
    splitting_ = true;
    qsizetype start = buffer_.indexOf(u'\n');
    if (start >= 0) {
        // Walked by position and cut once at the end: a backlog of thousands
        // of lines in one read is not copied once per line.
        for (qsizetype next; (next = buffer_.indexOf(u'\n', start + 1)) > 0; start = next)
            handleLine(buffer_.mid(start + 1, next - start));
        buffer_.remove(0, start);
    }
    if (buffer_.size() > kLineLimit)
        resetTNCBuffer();
    splitting_ = false;
}

void SpotReception::handleLine(const QString& line)
{
    const bool spot = isSpotLine(line);
    if (source_ == Source::Telnet) {
        // The block was shown as it came, unless only spots are shown.
        if (!spot)
            return;
        forward_(cutSpotLine(line));
        if (dxOnly()) {
            window_.append(line);
            window_.trim();
        }
        return;
    }
    if (window_.holdsRecently(line))
        return;
    if (!spot && dxOnly())
        return;
    window_.append(line);
    window_.trim();
    if (spot)
        forward_(cutSpotLine(line));
}

} // namespace spots
