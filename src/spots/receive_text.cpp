#include "spots/receive_text.h"

#include <algorithm>

namespace spots {

void ReceiveText::append(const QString& more)
{
    text_ += more;
    changed();
}

void ReceiveText::replace(const QString& text)
{
    text_ = text;
    ++generation_;
    trimmed_ = 0;
    caret_ = std::min(caret_, text_.size());
    changed();
}

void ReceiveText::setCaret(qsizetype position)
{
    caret_ = std::clamp<qsizetype>(position, 0, text_.size());
    changed();
}

bool ReceiveText::holdsRecently(const QString& line) const
{
    const qsizetype from = std::max<qsizetype>(0, text_.size() - kRepeatWindow - 1);
    return text_.indexOf(line, from, Qt::CaseInsensitive) >= 0;
}

void ReceiveText::trim()
{
    if (text_.size() > kTrimAbove) {
        trimmed_ += text_.size() - kKeptAfterTrim;
        text_ = text_.right(kKeptAfterTrim);
    }
    if (text_.size() > 2)
        caret_ = text_.size() - 1;
    caret_ = std::min(caret_, text_.size());
    changed();
}

void ReceiveText::changed()
{
    if (listener_)
        listener_();
}

} // namespace spots
