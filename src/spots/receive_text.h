#pragma once
// The text of the spotting window's receive window, kept apart from the
// widget that shows it: carriage returns and line feeds stay exactly as they
// arrived, one character per received byte, and the widget only renders it.
// Appending, the duplicate test and the trimming are fast enough for a
// cluster's whole backlog arriving in one read.

#include <QString>
#include <functional>

namespace spots {

class ReceiveText {
public:
    // Above this length the trim keeps the last kKeptAfterTrim characters.
    static constexpr qsizetype kTrimAbove = 10000;
    static constexpr qsizetype kKeptAfterTrim = 9000;
    // A line seen again within this many characters of the end is a repeat.
    static constexpr qsizetype kRepeatWindow = 800;

    const QString& text() const { return text_; }
    qsizetype length() const { return text_.size(); }
    // Selection start, 0-based: where the trim leaves the caret.
    qsizetype caret() const { return caret_; }

    void append(const QString& more);
    // Puts the caret at `position` (0-based), within the text.
    void setCaret(qsizetype position);
    // Replaces the whole text (a link's connect notice, the setup window).
    void replace(const QString& text);
    // True when `line` stands in the text, in any case, at 1-based position
    // length - 800 or later: a cluster that repeats itself, or the same
    // spot from two nodes.
    bool holdsRecently(const QString& line) const;
    // TrimReceiveWindow: above 10000 characters only the last 9000 stay;
    // then the caret goes to the last character, which brings the end into
    // view.
    void trim();

    // Told after every change (the widget that renders the text).
    void setChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }
    // Counts the replacements of the whole text, so that a reader can tell
    // a text that only grew and lost its start from a new one.
    quint64 generation() const { return generation_; }
    // The characters the trim took from the start since the last
    // replacement: the text now starts that far into what was appended.
    qint64 trimmed() const { return trimmed_; }

private:
    void changed();

    QString text_;
    qsizetype caret_ = 0;
    quint64 generation_ = 0;
    qint64 trimmed_ = 0;
    std::function<void()> listener_;
};

} // namespace spots
