#include "spots/receive_text.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>

namespace spots {

namespace {

// Characters as a search that ignores case compares them: folded as the
// toolkit folds them, by a table for the one-byte characters every link
// delivers.
std::array<char16_t, 256> foldTable()
{
    std::array<char16_t, 256> t {};
    for (char16_t u = 0; u < 256; ++u)
        t[u] = QChar::toCaseFolded(u);
    return t;
}
const std::array<char16_t, 256> kFolded = foldTable();

inline char16_t folded(char16_t c)
{
    return c < 256 ? kFolded[c] : QChar::toCaseFolded(c);
}

// True when `needle` stands in `haystack`, case ignored. Every line is
// looked for in the end of the window and is almost never found there: one
// pass over the window compares folded characters and gives up on a
// place at its first difference. A needle without surrogates folds one
// unit at a time as the toolkit folds it, whatever the haystack holds.
bool containsFolded(QStringView haystack, QStringView needle)
{
    const qsizetype n = needle.size();
    QVarLengthArray<char16_t, 256> w(n);
    for (qsizetype k = 0; k < n; ++k)
        w[k] = folded(needle[k].unicode());
    if (n == 0)
        return true;
    const char16_t* h = reinterpret_cast<const char16_t*>(haystack.data());
    const char16_t first = w[0];
    for (qsizetype i = 0, last = haystack.size() - n; i <= last; ++i) {
        if (folded(h[i]) != first)
            continue;
        qsizetype k = 1;
        while (k < n && folded(h[i + k]) == w[k])
            ++k;
        if (k == n)
            return true;
    }
    return false;
}

} // namespace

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
    const QStringView recent = QStringView(text_).mid(from);
    const bool pairs = std::any_of(line.begin(), line.end(), [](QChar c) { return c.isSurrogate(); });
    if (pairs)
        return recent.contains(line, Qt::CaseInsensitive);
    return containsFolded(recent, line);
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
