#include "log/section_grid.h"

#include "log/records.h"
#include "log/section_table_data.h"
#include "platform/forms.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>

namespace logbook {

namespace {

const QHash<QString, int>& indexByAbbr()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kSecCount; ++i)
            h.insert(QString::fromLatin1(kSections[i].abbr), i + 1);
        return h;
    }();
    return index;
}

} // namespace

void buildSectionTable(MainView& v)
{
    SectionTable& t = sectionTable();
    for (int i = 1; i <= kSecCount; ++i) {
        t.SecAbbr[size_t(i)] = QString::fromLatin1(kSections[i - 1].abbr);
        t.SecName[size_t(i)] = QString::fromLatin1(kSections[i - 1].name);
        if (QLabel* l = v.Label10[size_t(i)]) {
            l->setText(t.SecAbbr[size_t(i)]);
            l->setToolTip(t.SecName[size_t(i)]);
            platform::setForeColor(l, QColor(128, 0, 0));
        }
    }
    t.SecCount = kSecCount;
}

int sectionIndexOf(const QString& abbr)
{
    return indexByAbbr().value(abbr, 0);
}

void CheckSection(MainView& v)
{
    EntryState& e = entryState();
    const QString section = v.txtSec->text();
    e.BadSection = sectionIndexOf(section) == 0 ? 1 : 0;
    // An empty section is a missing field, and the required-field check has
    // already named it or a field further left: that reason stays.
    if (e.BadSection && !section.isEmpty())
        v.lblDialog->setText(QStringLiteral("Invalid Section"));
}

void paintSectionLabel(MainView& v, int i)
{
    SectionTable& t = sectionTable();
    if (QLabel* l = v.Label10[size_t(i)]) {
        const qint32 value = t.SecQSOs[size_t(i)] > 0 ? t.ColorWorked : t.ColorRemaining;
        // A reload paints all 83 labels, nearly all in the colour they have,
        // which the setter passes by.
        platform::setForeColor(l, platform::fromColorValue(value));
    }
}

int tallySection(SectionTable& t, const QString& abbr)
{
    const int i = sectionIndexOf(abbr);
    if (i == 0 || ++t.SecQSOs[size_t(i)] != 1)
        return 0;
    ++t.SecWorked;
    return i;
}

qint64 contestScore(const SectionTable& t, const ContactLog& log)
{
    return contestScore(log.QSOCount, t.SecWorked);
}

qint64 contestScore(qint64 contacts, qint64 sectionsWorked)
{
    return 2 * contacts * sectionsWorked;
}

} // namespace logbook
