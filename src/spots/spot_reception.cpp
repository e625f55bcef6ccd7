#include "spots/spot_reception.h"

#include "platform/free_memory.h"
#include "spots/receive_text.h"
#include "spots/spot_line.h"

namespace spots {

void tellDropped(ReceiveText& window, qint64 count, const QString& what)
{
    if (count <= 0)
        return;
    window.append(QStringLiteral("\r\n** %1 %2 dropped: they came faster than they could be shown **\r\n")
                      .arg(count)
                      .arg(what));
    window.trim();
}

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
    dropOldestBeyondLimit();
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
    dropOldestBeyondLimit();
    SplitSpotLines();
}

void SpotReception::dropOldestBeyondLimit()
{
    if (buffer_.size() <= kBacklogLimit)
        return;
    // Whole lines go, from the oldest, until what is left fits; the
    // buffer starts again with the line feed that ended the last one
    // dropped.
    const qsizetype cut = buffer_.indexOf(u'\n', buffer_.size() - kBacklogLimit);
    if (cut <= 0)
        return; // one line longer than the limit: the line limit takes it
    const qint64 lines = qint64(QStringView(buffer_).left(cut + 1).count(u'\n')) - 1;
    buffer_.remove(0, cut);
    worked_ += cut;
    dropped_ += lines;
    droppedUntold_ += lines;
}

void SpotReception::endPromptLine()
{
    const qsizetype unfinished = buffer_.size() - buffer_.lastIndexOf(u'\n') - 1;
    // A line that is or may still become a spot line ("D", "dx", "DX de
    // ...") is one arriving in pieces: it stays. Anything else is a prompt
    // the cluster left open, ended by the operator's answer.
    const QString open = buffer_.right(unfinished);
    const bool mayBeSpot = isSpotLine(open) || QStringLiteral("DX").startsWith(open, Qt::CaseInsensitive);
    if (!mayBeSpot)
        buffer_.chop(unfinished);
}

void SpotReception::takeFrameText(const QString& text)
{
    if (!isSpotLine(text, true) || window_.holdsRecently(text))
        return;
    window_.append(text);
    forward_(cutSpotLine(text));
    window_.trim();
}

bool SpotReception::dxOnly() const
{
    return dxOnly_ && dxOnly_();
}

void SpotReception::SplitSpotLines()
{
    // A spot handed on may let events run; a read that lands meanwhile only
    // adds to the end of the buffer, where the loop below finds it. A slice
    // already waiting takes new lines with it.
    if (splitting_ || sliceWaiting_)
        return;
    splitting_ = true;
    const FloodSlice slice(kSliceLines);
    int handled = 0;
    bool more = false;
    qsizetype start = buffer_.indexOf(u'\n');
    if (start >= 0) {
        // Walked by position and cut once at the end: a backlog of thousands
        // of lines in one read is not copied once per line.
        for (qsizetype next; (next = buffer_.indexOf(u'\n', start + 1)) > 0; start = next) {
            if (scheduler_ && slice.full(handled)) {
                more = true;
                break;
            }
            handleLine(buffer_.mid(start + 1, next - start));
            ++handled;
            worked_ += next - start;
        }
        buffer_.remove(0, start);
    }
    if (buffer_.size() > kLineLimit && !more)
        resetTNCBuffer();
    splitting_ = false;
    if (more) {
        sliceWaiting_ = true;
        scheduler_([this] {
            sliceWaiting_ = false;
            SplitSpotLines();
        });
        return;
    }
    tellDropped(window_, droppedUntold_, QStringLiteral("lines"));
    droppedUntold_ = 0;
    // A backlog worked off leaves freed memory behind: handed back once it
    // is over, so that a flood does not leave the program larger.
    if (worked_ > kBacklogLimit) {
        worked_ = 0;
        platform::releaseFreeMemory();
    }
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
