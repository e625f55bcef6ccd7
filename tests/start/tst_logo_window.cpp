// The logo window at start-up: how long it stays, what replaces the logo,
// and what a click does.

#include "start/folders.h"
#include "start/logo_window.h"
#include "support/fakes.h"
#include "support/log_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <functional>

class TestLogoWindow : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void closesByItself_data();
    void closesByItself();
    void clickOnTheLogoCloses();
    void clickOnTheWordmarkDoesNot();
    void designSizeCentredAboveTheMiddle();
    void firstStartMakesTheSharedFolder();

private:
    // Runs `whileShown` on the logo window once it is up, then returns when
    // the window has closed.
    void showLogo(const std::function<void(start::frmTesmarLogo*)>& whileShown);
    QString sharedFile(const QString& name) const { return start::folders().SharedDir + '/' + name; }

    testing::LogFixture* fx = nullptr;
};

void TestLogoWindow::init()
{
    fx = new testing::LogFixture;
    start::folders().SharedDir = fx->path("Shared");
    QDir().mkpath(start::folders().SharedDir);
}

void TestLogoWindow::cleanup()
{
    delete fx;
}

void TestLogoWindow::showLogo(const std::function<void(start::frmTesmarLogo*)>& whileShown)
{
    bool ran = false;
    QTimer::singleShot(0, this, [&] {
        auto* logo = qobject_cast<start::frmTesmarLogo*>(QApplication::activeModalWidget());
        QVERIFY(logo);
        ran = true;
        whileShown(logo);
    });
    start::showLogoWindow();
    QVERIFY(ran);
}

void TestLogoWindow::closesByItself_data()
{
    QTest::addColumn<QByteArray>("splash"); // empty: no file
    QTest::addColumn<bool>("isFolder");
    QTest::addColumn<int>("closeMs");
    QTest::addColumn<bool>("wordmarkShown");

    QByteArray jpeg;
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(200, 40, 40));
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
    }
    QTest::newRow("built-in logo") << QByteArray() << false << 1900 << true;
    QTest::newRow("the operator's picture") << jpeg << false << 2700 << false;
    QTest::newRow("unreadable picture: the logo instead")
        << QByteArray("not a picture") << false << 1900 << true;
    QTest::newRow("a folder of that name is no picture") << QByteArray() << true << 1900 << true;
}

void TestLogoWindow::closesByItself()
{
    QFETCH(QByteArray, splash);
    QFETCH(bool, isFolder);
    QFETCH(int, closeMs);
    QFETCH(bool, wordmarkShown);
    if (isFolder)
        QDir().mkpath(sharedFile("splash.jpg"));
    else if (!splash.isEmpty())
        fx->writeFile("Shared/splash.jpg", splash);

    bool wordmarkAtClose = false;
    showLogo([&](start::frmTesmarLogo* logo) {
        auto* timer1 = qobject_cast<QTimer*>(logo->design().find("Timer1")->object());
        auto* timer2 = qobject_cast<QTimer*>(logo->design().find("Timer2")->object());
        QCOMPARE(timer1->interval(), closeMs);
        QVERIFY(timer1->isActive());
        QCOMPARE(timer2->interval(), 1100);
        QCOMPARE(timer2->isActive(), wordmarkShown);
        QCOMPARE(logo->showsCustomPicture(), !wordmarkShown);
        QLabel* wordmark = logo->design().get<QLabel>("Image2");
        QVERIFY(wordmark->isHidden());
        // Look at the wordmark the moment the window goes.
        connect(timer1, &QTimer::timeout, this,
            [&wordmarkAtClose, wordmark] { wordmarkAtClose = !wordmark->isHidden(); });
    });
    // Returned: the window closed by itself.
    QCOMPARE(wordmarkAtClose, wordmarkShown);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestLogoWindow::clickOnTheLogoCloses()
{
    showLogo([](start::frmTesmarLogo* logo) {
        QLabel* image1 = logo->design().get<QLabel>("Image1");
        QVERIFY(!image1->pixmap().isNull());
        QTest::mouseClick(image1, Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(!logo->isVisible());
    });
}

void TestLogoWindow::clickOnTheWordmarkDoesNot()
{
    showLogo([](start::frmTesmarLogo* logo) {
        // Held open so that the wordmark can be clicked however slow the
        // machine; the logo's own click closes it in the end.
        qobject_cast<QTimer*>(logo->design().find("Timer1")->object())->stop();
        QLabel* image2 = logo->design().get<QLabel>("Image2");
        QTRY_VERIFY_WITH_TIMEOUT(!image2->isHidden(), 20000);
        QTest::mouseClick(image2, Qt::LeftButton, {}, image2->rect().center());
        QVERIFY(logo->isVisible());
        QTest::mouseClick(logo->design().get<QLabel>("Image1"), Qt::LeftButton, {}, QPoint(40, 40));
        QVERIFY(!logo->isVisible());
    });
}

void TestLogoWindow::designSizeCentredAboveTheMiddle()
{
    testing::FakeScreen screen(15360, 11520); // 1024 x 768 pixels
    start::frmTesmarLogo logo(QString {});
    // 6750 x 2250 twips whatever the screen; centred across, and its top 170
    // twips above the centred position.
    QCOMPARE(logo.size(), QSize(450, 150));
    QCOMPARE(logo.pos(), QPoint((15360 - 6750) / 2 / 15, qRound(((11520 - 2250) / 2.0 - 170) / 15)));
    QVERIFY(logo.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(platform::backColor(&logo), QColor(Qt::black));

    // The built-in pictures are drawn, not blank: blue letters on the logo,
    // white on the wordmark.
    const QImage logoImage = start::drawMakerLogo(QSize(450, 150)).toImage();
    const QImage wordmark = start::drawWordmark(QSize(122, 32)).toImage();
    auto count = [](const QImage& image, const std::function<bool(QColor)>& wanted) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += wanted(image.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    QVERIFY(count(logoImage, [](QColor c) { return c.blue() > 200 && c.red() < 150; }) > 500);
    QVERIFY(count(wordmark, [](QColor c) { return c.lightness() > 230; }) > 150);
}

void TestLogoWindow::firstStartMakesTheSharedFolder()
{
    // Before the start-up has found its folders the window finds, and on a
    // first start makes, the shared folder itself.
    start::folders().SharedDir.clear();
    qunsetenv("USERPROFILE");
    showLogo([](start::frmTesmarLogo* logo) {
        QVERIFY(!logo->showsCustomPicture());
        QTest::mouseClick(logo->design().get<QLabel>("Image1"), Qt::LeftButton, {}, QPoint(40, 40));
    });
    QVERIFY(QFileInfo(fx->path("My Documents/Tesmar Software/Shared")).isDir());
}

QTEST_MAIN(TestLogoWindow)
#include "tst_logo_window.moc"
