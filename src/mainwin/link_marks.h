#pragma once
// The links the station depends on while it runs (the rig, the spot feed)
// can be lost in the middle of a contest. The message line says so once, but
// the next key typed overwrites it; the mark in the main window's title bar
// stays for as long as the link is lost, so the operator can see it at any
// moment.

#include <QString>
#include <array>

class QWidget;

namespace mainwin {

enum class StationLink { Rig, Spots };

class LinkMarks {
public:
    // `window`'s title is `caption` followed by a mark for each lost link.
    LinkMarks(QWidget& window, QString caption);

    // The link is lost; `mark` is the short text shown while it lasts.
    void setLost(StationLink link, const QString& mark);
    // The link is back: its mark goes.
    void setBack(StationLink link);
    bool isLost(StationLink link) const;
    // The mark shown while the link is lost; empty while it is not.
    QString mark(StationLink link) const { return marks_[size_t(link)]; }

    // The title as it should read now.
    QString title() const;

private:
    void show();

    QWidget& window_;
    QString caption_;
    std::array<QString, 2> marks_;
};

} // namespace mainwin
