// A window's controls found by name, and widgets handed on among controls of
// one kind: each control keeps its name, the widget takes it along with the
// geometry it shows.

#include "platform/forms.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

class TestDesignedForm : public QObject {
    Q_OBJECT
private slots:
    void findsByName_data();
    void findsByName();
    void reseatHandsWidgetsOn();
};

namespace {

std::vector<platform::ControlSpec> table()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    t.push_back(label(QStringLiteral("lblTitle"), QStringLiteral("first")).at(0, 0, 900, 200));
    for (int i = 0; i < 3; ++i)
        t.push_back(labelAt(QStringLiteral("lblSpot"), i, QString::number(i)).at(300 * i, 600, 300, 150));
    // A second control of a name already used: the first is the one found.
    t.push_back(label(QStringLiteral("lblTitle"), QStringLiteral("second")).at(0, 900, 900, 200));
    return t;
}

} // namespace

void TestDesignedForm::findsByName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption"); // empty: none found
    QTest::newRow("a plain control") << "lblTitle"
                                     << "first";
    QTest::newRow("a member of an array") << "lblSpot_2"
                                          << "2";
    QTest::newRow("an array's name alone") << "lblSpot"
                                           << "";
    QTest::newRow("unknown") << "lblNone"
                             << "";
    QTest::newRow("case counts") << "LBLTITLE"
                                 << "";
}

void TestDesignedForm::findsByName()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QWidget surface;
    platform::DesignedForm form;
    form.build(&surface, table(), 8.25);
    platform::Control* c = form.find(name);
    QCOMPARE(c != nullptr, !caption.isEmpty());
    if (c) {
        QCOMPARE(c->name(), name);
        QCOMPARE(qobject_cast<QLabel*>(c->widget())->text(), caption);
    }
}

void TestDesignedForm::reseatHandsWidgetsOn()
{
    QWidget surface;
    platform::DesignedForm form;
    form.build(&surface, table(), 8.25);
    std::vector<platform::Control*> spots;
    std::vector<QWidget*> before;
    for (int i = 0; i < 3; ++i) {
        spots.push_back(form.find(QStringLiteral("lblSpot_%1").arg(i)));
        before.push_back(spots.back()->widget());
    }
    spots[1]->setLeft(450);
    // Each takes the widget of the next one; the first's goes to the last.
    platform::Control::reseat(spots, {1, 2, 0});
    const QList<QPair<QString, double>> expected {{"1", 450}, {"2", 600}, {"0", 0}};
    for (int i = 0; i < 3; ++i) {
        const QString name = QStringLiteral("lblSpot_%1").arg(i);
        platform::Control* c = form.find(name);
        QCOMPARE(c, spots[size_t(i)]);
        QCOMPARE(c->widget(), before[size_t((i + 1) % 3)]);
        QCOMPARE(c->widget()->objectName(), name);
        QCOMPARE(qobject_cast<QLabel*>(c->widget())->text(), expected[i].first);
        QCOMPARE(c->left(), expected[i].second);
        QCOMPARE(c->widget()->x(), platform::twipsToPixels(expected[i].second));
        QCOMPARE(c->top(), 600.0);
    }
    QCOMPARE(form.widget(QStringLiteral("lblTitle"))->objectName(), QStringLiteral("lblTitle"));
}

QTEST_MAIN(TestDesignedForm)
#include "tst_designed_form.moc"
