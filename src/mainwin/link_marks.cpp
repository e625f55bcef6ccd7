#include "mainwin/link_marks.h"

#include <QWidget>

namespace mainwin {

LinkMarks::LinkMarks(QWidget& window, QString caption)
    : window_(window)
    , caption_(std::move(caption))
{
}

void LinkMarks::setLost(StationLink link, const QString& mark)
{
    marks_[size_t(link)] = mark;
    show();
}

void LinkMarks::setBack(StationLink link)
{
    marks_[size_t(link)].clear();
    show();
}

bool LinkMarks::isLost(StationLink link) const
{
    return !marks_[size_t(link)].isEmpty();
}

QString LinkMarks::title() const
{
    // The designed caption is padded to a field of 50, so a mark after it
    // would sit far to the right or be cut off: the marks come first.
    QString lost;
    for (const QString& mark : marks_) {
        if (!mark.isEmpty())
            lost += QStringLiteral("[") + mark + QStringLiteral("] ");
    }
    return lost + caption_;
}

void LinkMarks::show()
{
    window_.setWindowTitle(title());
}

} // namespace mainwin
