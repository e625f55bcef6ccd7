/*
 * Records a window as a map from each child object's path to its shown text and state, and
 * compares two such maps key by key. findChildren walks all descendants, but only labels, line
 * edits, buttons, item views and actions are recorded. Each one is keyed by its path below the
 * window.
 */
#include "support/window_snapshot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace testing {

namespace {

QString pathOf(const QObject* o, const QObject* root)
{
    QStringList parts;
    for (; o && o != root; o = o->parent()) {
        // An unnamed object is keyed by its class and its index among its parent's children: an
        // unnamed QFrame that is its parent's third child becomes "QFrame#2".
        const int index = o->parent() ? int(o->parent()->children().indexOf(const_cast<QObject*>(o))) : 0;
        // The walk goes from the object up toward the window, so each part is put in front.
        parts.prepend(o->objectName().isEmpty()
                ? QStringLiteral("%1#%2").arg(o->metaObject()->className()).arg(index)
                : o->objectName());
    }
    return parts.join(QLatin1Char('/'));
}

QString itemsOf(const QAbstractItemView& view)
{
    QStringList rows;
    const QAbstractItemModel* m = view.model();
    // A view with no model gives an empty string, the same as an empty model.
    if (!m)
        return {};
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        // Cells are joined by '|' and rows by new lines: two rows of two cells give "a|b\nc|d".
        rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

} // namespace

QMap<QString, QString> windowSnapshot(const QWidget& window)
{
    QMap<QString, QString> items;
    items.insert(QStringLiteral("(title)"), window.windowTitle());
    for (const QObject* o : window.findChildren<QObject*>()) {
        const QString key = pathOf(o, &window);
        // The first cast that matches decides what is recorded; a label's visibility is judged
        // relative to the window, not the screen.
        if (const auto* label = qobject_cast<const QLabel*>(o))
            items.insert(
                key, label->text() + (label->isVisibleTo(&window) ? QString() : QStringLiteral(" (hidden)")));
        else if (const auto* box = qobject_cast<const QLineEdit*>(o))
            items.insert(key, box->text());
        else if (const auto* button = qobject_cast<const QAbstractButton*>(o))
            items.insert(key, button->text() + (button->isChecked() ? QStringLiteral(" (on)") : QString()));
        else if (const auto* list = qobject_cast<const QAbstractItemView*>(o))
            items.insert(key, itemsOf(*list));
        else if (const auto* action = qobject_cast<const QAction*>(o))
            items.insert(key, action->text() + (action->isChecked() ? QStringLiteral(" (on)") : QString()));
    }
    return items;
}

QStringList changedItems(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    // The keys of both maps are united, so an item found in only one map compares against "(none)"
    // and counts as changed.
    QSet<QString> keys(before.keyBegin(), before.keyEnd());
    keys.unite(QSet<QString>(after.keyBegin(), after.keyEnd()));
    QStringList changed;
    for (const QString& k : keys) {
        if (before.value(k, QStringLiteral("(none)")) != after.value(k, QStringLiteral("(none)")))
            changed << k;
    }
    // Sorted because QSet iteration order is unspecified.
    changed.sort();
    return changed;
}

} // namespace testing
