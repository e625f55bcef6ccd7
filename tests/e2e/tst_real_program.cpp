// The real program on the real key and focus path: build/quenda runs under an
// X server of its own (Xvfb, no window manager) in a working folder and HOME
// of its own, and is driven with xdotool as an operator drives it: answer the
// station dialog and the log question, type the exchange, use the menu, close
// the window. What it wrote to "log.txt" is the verdict.
//
// The offscreen tests cover the rules; these cover what only the real path
// shows: the window's first focus after start-up, keys with Alt or Meta as X
// delivers them, the focus after a dialog closes, the close request.

#include "support/fake_rig.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "support/morse_reading.h"
#include "support/pseudo_terminal.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdio>

namespace {

// Bounds, not delays: every wait ends as soon as its condition holds. They
// are wide because a machine busy with a parallel build can keep a freshly
// started process (the X server, the program, xdotool) from the processor
// for many seconds; a wait that runs out is a failure, never a pass.
constexpr int kStartWaitMs = 30000;
constexpr int kServerWaitMs = 30000;
constexpr int kServerAttempts = 3;
constexpr int kToolWaitMs = 60000;
constexpr int kFocusWaitMs = 30000;
constexpr int kWindowWaitMs = 60000;
constexpr int kLogWaitMs = 30000;
constexpr int kEndWaitMs = 60000;

const QString kMainWindow = QStringLiteral("^Tesmar's Quenda");
const QString kStationDialog = QStringLiteral("Amateur Station I.D.");
const QString kLogQuestion = QStringLiteral("^Open existing log\\?$");

// One contact's exchange as the operator hears it, in lower case.
struct Exchange {
    QString num, pre, call, ck, sec;
};

// The keys an operator types for `x` under a begin-field option: the fields
// in the option's order, either as one stream (the row moves on by itself)
// or with a Space after each field. Under "call twice" the Space after the
// precedence returns to the call, and a second Space goes on to the check.
QString keysFor(int tabOrder, bool spaces, const Exchange& x)
{
    if (!spaces)
        return tabOrder == 1 ? x.num + x.pre + x.call + x.ck + x.sec : x.call + x.num + x.pre + x.ck + x.sec;
    switch (tabOrder) {
    case 1:
        return QStringList {x.num, x.pre, x.call, x.ck, x.sec}.join(' ');
    case 2:
        return QStringList {x.call, x.num, x.pre, x.ck, x.sec}.join(' ');
    default:
        return QStringList {x.call, x.num, x.pre + ' ', x.ck, x.sec}.join(' ');
    }
}

// The first six fields of a logged contact: serial sent, then the exchange.
QString loggedAs(int serial, const Exchange& x)
{
    return QStringList {
        QString::number(serial), x.num, x.pre.toUpper(), x.call.toUpper(), x.ck, x.sec.toUpper()}
        .join(',');
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(25);
    }
    return true;
}

// An X server of its own, on a display number the server picks itself, so
// that several test runs never meet.
class XServer {
public:
    ~XServer() { stop(); }

    // A server that did not come up (a display number another server took
    // in the meantime, a start too slow on a busy machine) is stopped and
    // started again.
    bool start()
    {
        for (int attempt = 0; attempt < kServerAttempts; ++attempt) {
            if (startOnce())
                return true;
            qWarning("Xvfb attempt %d failed: %s", attempt + 1, qPrintable(failure_));
            stop();
        }
        return false;
    }

    QString display() const { return display_; }
    QString failure() const { return failure_; }

private:
    void stop()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(5000))
                server_.kill();
            server_.waitForFinished(5000);
        }
        display_.clear();
    }

    bool startOnce()
    {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
            QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
            QStringLiteral("tcp")});
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.start();
        if (!server_.waitForStarted(kStartWaitMs)) {
            failure_ = QStringLiteral("not started: ") + server_.errorString();
            return false;
        }
        if (!waitUntil(
                [this] {
                    server_.waitForReadyRead(50);
                    return server_.canReadLine() || server_.state() == QProcess::NotRunning;
                },
                kServerWaitMs)
            || !server_.canReadLine()) {
            failure_ = server_.state() == QProcess::NotRunning
                ? QStringLiteral("ended: ") + QString::fromLocal8Bit(server_.readAllStandardError()).trimmed()
                : QStringLiteral("named no display");
            return false;
        }
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty()) {
            failure_ = QStringLiteral("named no display");
            return false;
        }
        display_ = QStringLiteral(":") + QString::fromLatin1(number);
        // The server names its display before it takes every client: the
        // program must not be the first to find out.
        if (!waitUntil(
                [this] {
                    if (server_.state() == QProcess::NotRunning)
                        return true;
                    Display* d = XOpenDisplay(display_.toLatin1().constData());
                    if (d)
                        XCloseDisplay(d);
                    return d != nullptr;
                },
                kServerWaitMs)
            || server_.state() == QProcess::NotRunning) {
            failure_ = QStringLiteral("%1 took no client").arg(display_);
            return false;
        }
        return true;
    }

    QProcess server_;
    QString display_;
    QString failure_;
};

// The operator's hands: xdotool on the test's display.
class Operator {
public:
    explicit Operator(QString display)
        : display_(std::move(display))
    {
    }

    bool run(const QStringList& args, QString* output = nullptr) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        if (!p.waitForFinished(kToolWaitMs) || p.exitStatus() != QProcess::NormalExit)
            return false;
        if (output)
            *output = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        return p.exitCode() == 0;
    }

    // The id of the visible window whose title matches `title`; empty when
    // there is none.
    QString findWindow(const QString& title) const
    {
        QString out;
        if (!run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title},
                &out))
            return {};
        return out.section('\n', 0, 0);
    }

    // There is no window manager to give a window the keyboard when the
    // dialog over it closes: the operator's click on it does.
    bool focus(const QString& window) const
    {
        return run({QStringLiteral("windowfocus"), window})
            && waitUntil(
                [&] {
                    QString focused;
                    return run({QStringLiteral("getwindowfocus")}, &focused) && focused == window;
                },
                kFocusWaitMs);
    }

    bool type(const QString& text) const
    {
        return run({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("15"), text});
    }

    // Key names as xdotool knows them: "Return", "alt+z", "super+k".
    bool keys(const QStringList& names) const
    {
        return run(
            QStringList {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("15")} + names);
    }

    // The close request a window manager sends when the operator clicks the
    // window's close box.
    bool askToClose(const QString& window) const
    {
        Display* d = XOpenDisplay(display_.toLatin1().constData());
        if (!d)
            return false;
        XEvent e {};
        e.xclient.type = ClientMessage;
        e.xclient.window = Window(window.toULong());
        e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        const Status sent = XSendEvent(d, e.xclient.window, False, NoEventMask, &e);
        XSync(d, False);
        XCloseDisplay(d);
        return sent != 0;
    }

    // What the main window's message line shows, read from the screen: its
    // background (teal while normal, red on a duplicate) and whether any
    // text stands on it. The line is the one place of the window painted in
    // either colour.
    struct MessageLine {
        bool found = false;
        bool red = false;
        bool text = false;
        QString describe() const
        {
            if (!found)
                return QStringLiteral("no message line on the screen");
            return QStringLiteral("%1 line %2")
                .arg(red ? QStringLiteral("red") : QStringLiteral("teal"),
                    text ? QStringLiteral("with text") : QStringLiteral("blank"));
        }
    };
    MessageLine messageLine() const
    {
        MessageLine line;
        Display* d = XOpenDisplay(display_.toLatin1().constData());
        if (!d)
            return line;
        const Window root = DefaultRootWindow(d);
        XWindowAttributes a {};
        XGetWindowAttributes(d, root, &a);
        XImage* image = XGetImage(d, root, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
        if (image) {
            constexpr unsigned long kTeal = 0x00C0C0, kRed = 0xFF0000;
            int left = a.width, top = a.height, right = -1, bottom = -1;
            for (int y = 0; y < a.height; ++y) {
                for (int x = 0; x < a.width; ++x) {
                    const unsigned long p = XGetPixel(image, x, y) & 0xFFFFFF;
                    if (p != kTeal && p != kRed)
                        continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            if (right >= 0) {
                line.found = true;
                const unsigned long background = XGetPixel(image, left, top) & 0xFFFFFF;
                line.red = background == kRed;
                int other = 0;
                for (int y = top; y <= bottom; ++y) {
                    for (int x = left; x <= right; ++x)
                        other += (XGetPixel(image, x, y) & 0xFFFFFF) != background;
                }
                // A few letters make hundreds of pixels; a stray edge does not.
                line.text = other > 50;
            }
            XDestroyImage(image);
        }
        XCloseDisplay(d);
        return line;
    }

private:
    QString display_;
};

// One run of the program in a working folder and HOME of its own, started
// with `tabOrder` saved in "nspref.txt" beside an own call, and taken through
// the station dialog and the log question to the main window.
class ProgramRun {
public:
    ProgramRun(const XServer& x)
        : x_(x)
        , op_(x.display())
    {
    }

    ~ProgramRun()
    {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(kEndWaitMs);
        }
    }

    const Operator& op() const { return op_; }
    // A variable for the program's environment, set before start().
    void setEnvironment(const QString& name, const QString& value) { extraEnvironment_.insert(name, value); }

    // A window of the program, unless the program ended first.
    QString waitForWindow(const QString& title) const
    {
        QString id;
        waitUntil(
            [&] {
                id = op_.findWindow(title);
                return !id.isEmpty() || program_.state() == QProcess::NotRunning;
            },
            kWindowWaitMs);
        return id;
    }
    QString ended() const
    {
        return program_.state() == QProcess::NotRunning
            ? QStringLiteral(": the program ended with code %1").arg(program_.exitCode())
            : QString();
    }
    QString mainWindow() const { return mainWindow_; }
    QString file(const QString& name) const { return work_.filePath(name); }
    QString dataFolder() const
    {
        return home_.filePath(QStringLiteral("My Documents/Tesmar Software/Deruvivu Vuvirizuziv"));
    }

    // Starts the program and brings it up to its main window. `inStation`
    // runs while the station dialog has the keyboard, before its Enter.
    // Empty when all went well, else the step that failed.
    QString start(int tabOrder, const std::function<bool()>& inStation = {})
    {
        if (!work_.isValid() || !home_.isValid())
            return QStringLiteral("no temporary folders");
        // Own call, its precedence, check and section, the program's slot 2,
        // a UTC offset of 0 (the clock runs in UTC here) and CW, then the
        // begin-field option; the rest keeps its defaults.
        QFile prefs(file(QStringLiteral("nspref.txt")));
        if (!prefs.open(QIODevice::WriteOnly))
            return QStringLiteral("nspref.txt not written");
        prefs.write((preferences_.isNull()
                ? QStringLiteral("\"W1AW\"\r\n0\r\n\"A\"\r\n\"85\"\r\n\"CT\"\r\n0\r\n0\r\n%1\r\n")
                      .arg(tabOrder)
                      .toLatin1()
                : preferences_)
            + prefsTail);
        prefs.close();
        for (auto f = files.cbegin(); f != files.cend(); ++f) {
            QFile extra(file(f.key()));
            if (!extra.open(QIODevice::WriteOnly) || extra.write(f.value()) != f.value().size())
                return f.key() + QStringLiteral(" not written");
        }

        const QString runtime = home_.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"USERPROFILE", "APPDATA", "XDG_DATA_HOME", "QT_QPA_PLATFORM",
                 "QT_LOGGING_RULES", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), x_.display());
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        for (auto v = environment.cbegin(); v != environment.cend(); ++v)
            env.insert(v.key(), v.value());
        env.insert(extraEnvironment_);
        program_.setProcessEnvironment(env);
        program_.setWorkingDirectory(work_.path());
        program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program_.start(programPath(), {});
        if (!program_.waitForStarted(kStartWaitMs))
            return QStringLiteral("the program did not start: ") + program_.errorString();

        const QString station = waitForWindow(kStationDialog);
        if (station.isEmpty())
            return QStringLiteral("no station dialog") + ended();
        if (!op_.focus(station) || (inStation && !inStation()) || !op_.keys({QStringLiteral("Return")}))
            return QStringLiteral("the station dialog took no keys");
        const QString question = waitForWindow(kLogQuestion);
        if (question.isEmpty())
            return QStringLiteral("no log question") + ended();
        // Yes: continue the log (there is none yet, so it starts empty).
        if (!op_.focus(question) || !op_.keys({QStringLiteral("y")}))
            return QStringLiteral("the log question took no keys");
        mainWindow_ = waitForWindow(kMainWindow);
        if (mainWindow_.isEmpty())
            return QStringLiteral("no main window") + ended();
        return op_.focus(mainWindow_) ? QString() : QStringLiteral("the main window never got the keyboard");
    }

    // "nspref.txt" as the next start finds it, in place of the own call and
    // the begin-field option.
    void setPreferencesFile(const QByteArray& bytes) { preferences_ = bytes; }

    // File > New, answered with `answer` in the box that asks for YES.
    bool newLog(const QString& answer) const
    {
        const int closed = visibleWindows();
        if (!op_.keys({QStringLiteral("alt+f")})
            || !waitUntil([&] { return visibleWindows() > closed; }, kWindowWaitMs)
            || !op_.keys({QStringLiteral("n")}))
            return false;
        const QString box
            = waitForWindow(QStringLiteral("^WARNING - Your existing log file will be ERASED!$"));
        return !box.isEmpty() && op_.focus(box) && op_.type(answer) && op_.keys({QStringLiteral("Return")})
            && waitUntil([&] { return visibleWindows() <= closed; }, kWindowWaitMs) && op_.focus(mainWindow_);
    }

    // Begin-field option 1, 2 or 3 from the TabOrder menu, by keyboard.
    // The keys meant for the menu wait until it is open, and the next typing
    // until it has closed: on a busy machine keys sent at once reach the
    // window under the menu before the menu takes the keyboard.
    bool choose(int tabOrder) const
    {
        const int closed = visibleWindows();
        if (!op_.keys({QStringLiteral("alt+t")})
            || !waitUntil([&] { return visibleWindows() > closed; }, kWindowWaitMs))
            return false;
        QStringList k;
        for (int i = 1; i < tabOrder; ++i)
            k << QStringLiteral("Down");
        k << QStringLiteral("Return");
        return op_.keys(k) && waitUntil([&] { return visibleWindows() <= closed; }, kWindowWaitMs);
    }

    // The program's windows on the screen, its open menu among them.
    int visibleWindows() const
    {
        QString out;
        if (!op_.run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                         QStringLiteral("quenda")},
                &out))
            return 0;
        return int(out.split('\n', Qt::SkipEmptyParts).size());
    }

    // The contacts in "log.txt", each as its first six fields. A record the
    // program is still writing (no line end yet) is not one yet.
    QStringList contacts() const
    {
        QFile f(file(QStringLiteral("log.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray text = f.readAll();
        text.truncate(text.lastIndexOf('\n') + 1);
        QStringList out;
        for (const QByteArray& line : text.split('\n')) {
            const QString l = QString::fromLatin1(line).trimmed();
            if (l.isEmpty())
                continue;
            const QStringList fields = l.mid(1, l.size() - 2).split(QStringLiteral("\",\""));
            out << fields.mid(0, 6).join(',');
        }
        return out;
    }

    // Every field of each contact in "log.txt".
    QList<QStringList> records() const
    {
        QFile f(file(QStringLiteral("log.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray text = f.readAll();
        text.truncate(text.lastIndexOf('\n') + 1);
        QList<QStringList> out;
        for (const QByteArray& line : text.split('\n')) {
            const QString l = QString::fromLatin1(line).trimmed();
            if (!l.isEmpty())
                out << l.mid(1, l.size() - 2).split(QStringLiteral("\",\""));
        }
        return out;
    }

    // Waits until the log holds `count` contacts (or more).
    QStringList waitForContacts(int count) const
    {
        waitUntil([&] { return contacts().size() >= count; }, kLogWaitMs);
        return contacts();
    }

    // Sends the window manager's close request and waits for the program to end.
    bool closeByWindowManager()
    {
        return op_.askToClose(mainWindow_) && program_.waitForFinished(kEndWaitMs)
            && program_.exitStatus() == QProcess::NormalExit;
    }
    int exitCode() const { return program_.exitCode(); }
    // The close request, asked again while the program refuses it (it does
    // while CW is being keyed), until the program has ended.
    bool closeOnceIdle()
    {
        return waitUntil(
            [this] {
                return op_.askToClose(mainWindow_) && program_.waitForFinished(1000)
                    && program_.exitStatus() == QProcess::NormalExit;
            },
            kEndWaitMs);
    }

    static QString programPath()
    {
        const QString p = qEnvironmentVariable("QUENDA_PROGRAM");
        return p.isEmpty() ? QStringLiteral("quenda") : p;
    }

    // Set before start(): preference items after the begin-field option,
    // files for the working folder, variables for the program's
    // environment.
    QByteArray prefsTail;
    QMap<QString, QByteArray> files;
    QMap<QString, QString> environment;

private:
    const XServer& x_;
    Operator op_;
    QTemporaryDir work_;
    QTemporaryDir home_;
    QProcess program_;
    QString mainWindow_;
    QProcessEnvironment extraEnvironment_;
    QByteArray preferences_;
};

// The rig's cable: the program's serial port 5 is a link in a folder of the
// test's, pointing at the device of the fake rig of the moment, so that a
// rig can be unplugged and another one plugged in under the same port.
class RigCable {
public:
    RigCable()
        : path_(dir_.filePath(QStringLiteral("rig-") + QFileInfo(dir_.path()).fileName()))
    {
    }
    QString path() const { return path_; }
    // Points the port at `rig`'s device in one step.
    bool plugIn(const testing::FakeRig& rig) const
    {
        const QString next = path_ + QStringLiteral(".new");
        QFile::remove(next);
        return QFile::link(rig.devicePath(), next)
            && std::rename(next.toLocal8Bit().constData(), path_.toLocal8Bit().constData()) == 0;
    }
    // The program polls a Kenwood on this port at "500 ms" from its start.
    void installIn(ProgramRun& run) const
    {
        // Items 9 to 16 of the preferences, the rig type last.
        run.prefsTail = "0\r\n\"40\"\r\n0\r\n65280\r\n255\r\n100\r\n0\r\n\"Kenwood\"\r\n";
        run.files[QStringLiteral("RigCntrl.txt")]
            = "\"9600 \"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n\"MD;\"\r\n\"FA;\"\r\n\"9600,N,8,1\"\r\n5\r\n"
              "\"N\"\r\n\"M\"\r\n\"Kenwood\"\r\n0\r\n1\r\n1\r\n";
        run.environment[QStringLiteral("QUENDA_COM5")] = path_;
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

// Band and frequency of the last contact in the log, once it holds `count`.
QString bandAndFrequency(const ProgramRun& run, int count)
{
    run.waitForContacts(count);
    const QList<QStringList> records = run.records();
    if (records.size() != count || records.last().size() != 10)
        return QStringLiteral("(%1 contacts)").arg(records.size());
    return records.last()[8] + QLatin1Char(',') + records.last()[9];
}

// Waits until the rig has answered `more` further polls: the program has
// read the answers before it asked again.
bool answersMore(const testing::FakeRig& rig, int more)
{
    const int target = rig.answered + more;
    return waitUntil([&] { return rig.answered >= target; }, kLogWaitMs);
}

} // namespace

class TestRealProgram : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void beginOrders_data();
    void beginOrders();
    void dupeAndKeysWithAlt();
    void rigTypeChangeToOtherLogsNoOldFrequency();
    void rigUnpluggedAndPluggedBack();
    void f1KeysItsMessageOnTheSerialLine();
    void dupeTypedInOneStream();
    void refusedContactKeepsItsReason();
    void backupAtCloseAfterAReload();
    void backupAtCloseOfANewLog();
    void damagedPreferencesFile();

private:
    // Waits until the message line shows what `wanted` accepts; the screen's
    // last reading when it never does.
    QString waitForMessageLine(
        const ProgramRun& run, const std::function<bool(const Operator::MessageLine&)>& wanted) const;

    XServer x;
};

void TestRealProgram::initTestCase()
{
    for (const char* tool : {"Xvfb", "xdotool"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            QFAIL(
                qPrintable(QStringLiteral("%1 is missing: run tools/install-deps").arg(QLatin1String(tool))));
    }
    QVERIFY2(QFileInfo(ProgramRun::programPath()).isExecutable(), qPrintable(ProgramRun::programPath()));
    QVERIFY2(x.start(), qPrintable(QStringLiteral("Xvfb did not start: ") + x.failure()));
}

void TestRealProgram::beginOrders_data()
{
    QTest::addColumn<int>("saved");
    QTest::addColumn<int>("chosen");
    // Each option once saved at start-up and once chosen from the menu.
    QTest::newRow("# first saved, then call first chosen") << 1 << 2;
    QTest::newRow("call first saved, then call twice chosen") << 2 << 3;
    QTest::newRow("call twice saved, then # first chosen") << 3 << 1;
}

void TestRealProgram::beginOrders()
{
    QFETCH(int, saved);
    QFETCH(int, chosen);
    const QList<Exchange> contacts = {
        {"45", "q", "w3xyz", "99", "mdc"},
        {"123", "a", "k1abc", "85", "ct"},
        {"7", "b", "n9xx", "72", "il"},
        {"1002", "u", "ve3abc", "61", "onn"},
    };
    ProgramRun run(x);
    const QString started = run.start(saved);
    QVERIFY2(started.isEmpty(), qPrintable(started));

    QStringList expected;
    for (int i = 0; i < contacts.size(); ++i) {
        // Two contacts in each option: first one with a Space after each
        // field, then one typed as one stream.
        if (i == 2)
            QVERIFY(run.choose(chosen));
        const int order = i < 2 ? saved : chosen;
        QVERIFY(run.op().type(keysFor(order, i % 2 == 0, contacts[i])));
        QVERIFY(run.op().keys({QStringLiteral("Return")}));
        expected << loggedAs(i + 1, contacts[i]);
        QCOMPARE(run.waitForContacts(i + 1).join('\n'), expected.join('\n'));
    }

    // The close box: the window unloads (a backup copy of the changed log)
    // and the operator, logged on by the first contact, is logged off.
    QVERIFY(run.closeByWindowManager());
    QCOMPARE(run.exitCode(), 0);
    QFile onOff(run.file("nsonoff.txt"));
    QVERIFY(onOff.open(QIODevice::ReadOnly));
    const QList<QByteArray> records = onOff.readAll().trimmed().split('\n');
    QVERIFY(records.size() >= 2);
    QVERIFY2(records.first().startsWith("1,") && records.last().startsWith("0,"), records.last().constData());
    QCOMPARE(QDir(run.dataFolder() + "/BACKUP").entryList(QDir::Files).size(), 1);
}

void TestRealProgram::dupeAndKeysWithAlt()
{
    ProgramRun run(x);
    // Alt and Meta with letters in the station dialog's call box leave the
    // call as it was.
    const QString started = run.start(1, [&run] {
        return run.op().keys({"End", "alt+z", "alt+k", "super+q"});
    });
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QFile prefs(run.file("nspref.txt"));
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    QCOMPARE(prefs.readLine(), QByteArray("\"W1AW\"\r\n"));

    const Exchange first {"12", "a", "k1abc", "85", "ct"};
    QVERIFY(run.op().type(keysFor(1, false, first)));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(run.waitForContacts(1).join('\n'), loggedAs(1, first));

    // The same call again: announced as the operator leaves the call, and
    // the row is emptied for the next contact, which begins in the number.
    QVERIFY(run.op().type("13 b k1abc "));

    // Alt or Meta with a letter or a digit in each field types nothing; the
    // letters are none of the window's access keys.
    QVERIFY(run.op().type("9"));
    QVERIFY(run.op().keys({"alt+z", "alt+k", "super+z"}));
    QVERIFY(run.op().type("8 a"));
    QVERIFY(run.op().keys({"alt+j", "alt+2"}));
    QVERIFY(run.op().type(" w"));
    QVERIFY(run.op().keys({"alt+q", "alt+x"}));
    QVERIFY(run.op().type("3xyz 9"));
    QVERIFY(run.op().keys({"alt+z", "super+k"}));
    QVERIFY(run.op().type("9 md"));
    QVERIFY(run.op().keys({"alt+k", "alt+4"}));
    QVERIFY(run.op().type("c"));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(run.waitForContacts(2).join('\n'),
        loggedAs(1, first) + '\n' + loggedAs(2, {"98", "a", "w3xyz", "99", "mdc"}));

    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::rigTypeChangeToOtherLogsNoOldFrequency()
{
    RigCable cable;
    testing::FakeRig rig(testing::FakeRig::Family::Kenwood, 0);
    QVERIFY(cable.plugIn(rig));
    rig.answerInBackground();
    ProgramRun run(x);
    cable.installIn(run);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));

    // The contact carries the Kenwood's band and frequency.
    QVERIFY(answersMore(rig, 2));
    QVERIFY(run.op().type(keysFor(1, false, {"12", "a", "k1abc", "85", "ct"})));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(bandAndFrequency(run, 1), QString("20,14.025"));

    // Ctrl+R: the operator tries the same rig as "Other" (the list's last
    // entry) with its own frequency command, tests it and is done; then
    // turns the dial to 7.050.
    QVERIFY(run.op().keys({"ctrl+r"}));
    const QString rigWindow = run.waitForWindow("Rig Interface Setup$");
    QVERIFY2(!rigWindow.isEmpty(), qPrintable(run.ended()));
    QVERIFY(run.op().focus(rigWindow));
    QVERIFY(run.op().keys({"End", "Tab"}));
    QVERIFY(run.op().type("FA;"));
    QVERIFY(run.op().keys({"Tab", "Tab", "space"}));
    rig.hertz = 7050000;
    QVERIFY(run.op().keys({"alt+d"}));
    QVERIFY(waitUntil([&] { return run.op().findWindow("Rig Interface Setup$").isEmpty(); }, kWindowWaitMs));
    QVERIFY(run.op().focus(run.mainWindow()));
    QVERIFY(answersMore(rig, 2));

    // "Other" reads no frequency out of the answers: the next contact has
    // none, rather than the Kenwood's last one.
    QVERIFY(run.op().type(keysFor(1, false, {"13", "b", "w3xyz", "99", "mdc"})));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(bandAndFrequency(run, 2), QString("20,"));
    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::rigUnpluggedAndPluggedBack()
{
    RigCable cable;
    auto rig = std::make_unique<testing::FakeRig>(testing::FakeRig::Family::Kenwood, 0);
    QVERIFY(cable.plugIn(*rig));
    rig->answerInBackground();
    ProgramRun run(x);
    cable.installIn(run);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(answersMore(*rig, 2));
    QVERIFY(run.op().type(keysFor(1, false, {"12", "a", "k1abc", "85", "ct"})));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(bandAndFrequency(run, 1), QString("20,14.025"));

    // Unplugged, and another rig plugged in, still switched off: the
    // program finds it once the first one has gone silent, and the
    // contacts made meanwhile carry no frequency.
    rig->hangUp();
    auto next = std::make_unique<testing::FakeRig>(testing::FakeRig::Family::Kenwood, 0);
    next->answering = false;
    next->hertz = 7050000;
    QVERIFY(cable.plugIn(*next));
    next->answerInBackground();
    QVERIFY(waitUntil([&] { return next->taken > 0; }, kLogWaitMs));
    QVERIFY(run.op().type(keysFor(1, false, {"13", "b", "w3xyz", "99", "mdc"})));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(bandAndFrequency(run, 2), QString("20,"));

    // Switched on, on 40 m: the band and the frequency follow it again.
    next->answering = true;
    QVERIFY(answersMore(*next, 2));
    QVERIFY(run.op().type(keysFor(1, false, {"14", "u", "n9xx", "72", "il"})));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(bandAndFrequency(run, 3), QString("40,7.050"));
    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::f1KeysItsMessageOnTheSerialLine()
{
    // The keying port is a pseudo-terminal; the shim loaded into the program
    // records each change of its DTR line with the time it was asked for.
    testing::PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    ProgramRun run(x);
    const QString lines = run.file("lines.txt");
    run.setEnvironment("QUENDA_COM3", pty.devicePath());
    run.setEnvironment("LD_PRELOAD", QStringLiteral(QUENDA_LINE_SHIM));
    run.setEnvironment("QUENDA_LINE_RECORD", lines);
    // "cw.txt": F1 "PARIS", port 3, 20 WPM, the DTR line.
    QFile cw(run.file("cw.txt"));
    QVERIFY(cw.open(QIODevice::WriteOnly));
    cw.write("\"PARIS\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"VVV DE \"\r\n"
             "\"3\"\r\n\"20\"\r\n\"\"\r\n\"\"\r\n\"0\"\r\n2\r\n\"&H378\"\r\n1\r\n\"0\"\r\n");
    cw.close();
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));

    QVERIFY(run.op().keys({"F1"}));

    // The DTR line's changes, once its 14 elements are keyed and let go.
    constexpr int kDtr = 0x002;
    QList<testing::LineCall> dtr;
    const auto keyed = [&] {
        dtr.clear();
        QFile f(lines);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QList<QByteArray> parts = l.split(' ');
            if (parts.size() == 3 && parts[1] == "m")
                dtr << testing::LineCall {parts[0].toLongLong() / 1000, (parts[2].toInt() & kDtr) != 0};
        }
        int downs = 0;
        bool down = false;
        for (const testing::LineCall& c : dtr) {
            downs += c.on && !down;
            down = c.on;
        }
        return downs == 14 && !down;
    };
    QVERIFY2(waitUntil(keyed, kLogWaitMs), qPrintable(QStringLiteral("%1 line changes").arg(dtr.size())));
    QCOMPARE(testing::readMorse(dtr, dtr.last().us + 180000, 60), QString("PARIS"));
    QVERIFY(run.closeOnceIdle());
}

QString TestRealProgram::waitForMessageLine(
    const ProgramRun& run, const std::function<bool(const Operator::MessageLine&)>& wanted) const
{
    Operator::MessageLine seen;
    if (waitUntil(
            [&] {
                seen = run.op().messageLine();
                return wanted(seen);
            },
            kFocusWaitMs))
        return {};
    return seen.describe();
}

void TestRealProgram::dupeTypedInOneStream()
{
    ProgramRun run(x);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const Exchange first {"1", "a", "w1abc", "85", "ct"};
    QVERIFY(run.op().type(keysFor(1, false, first)));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(run.waitForContacts(1).join('\n'), loggedAs(1, first));

    // The same station's whole exchange in one stream: the "8" that leaves
    // the call finds the duplicate, and the rest is typed before the
    // operator can read the line.
    QVERIFY(run.op().type("5aw1abc85ct"));
    QVERIFY(run.op().keys({"Return"}));
    // The menu opens only once every key before it has been handled.
    QVERIFY(run.choose(1));
    const QString line
        = waitForMessageLine(run, [](const Operator::MessageLine& l) { return l.found && l.red && l.text; });
    QVERIFY2(line.isEmpty(), qPrintable(QStringLiteral("the duplicate's reason is gone: ") + line));

    // Nothing of the duplicate's exchange stays in the row for the next one.
    const Exchange next {"6", "b", "k2xx", "72", "il"};
    QVERIFY(run.op().type(keysFor(1, false, next)));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(run.waitForContacts(2).join('\n'), loggedAs(1, first) + '\n' + loggedAs(2, next));
    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::refusedContactKeepsItsReason()
{
    ProgramRun run(x);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // No check and no section: Enter in the call field refuses the contact.
    QVERIFY(run.op().type("23ak0yy"));
    QVERIFY(run.op().keys({"Return"}));
    QVERIFY(run.choose(1));
    const QString line
        = waitForMessageLine(run, [](const Operator::MessageLine& l) { return l.found && !l.red && l.text; });
    QVERIFY2(line.isEmpty(), qPrintable(QStringLiteral("no reason on the line: ") + line));
    QVERIFY(run.contacts().isEmpty());
    QVERIFY(run.closeByWindowManager());
}

void TestRealProgram::backupAtCloseAfterAReload()
{
    ProgramRun run(x);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const QList<Exchange> contacts = {{"1", "a", "k1abc", "85", "ct"}, {"2", "b", "w3xyz", "99", "mdc"}};
    QStringList expected;
    for (int i = 0; i < contacts.size(); ++i) {
        QVERIFY(run.op().type(keysFor(1, false, contacts[i])));
        QVERIFY(run.op().keys({"Return"}));
        expected << loggedAs(i + 1, contacts[i]);
        QCOMPARE(run.waitForContacts(i + 1).join('\n'), expected.join('\n'));
    }
    // File > New refused: the log stays and is loaded again, in the middle
    // of a run that began with no contacts.
    QVERIFY(run.newLog("no"));
    QVERIFY(run.closeByWindowManager());
    QCOMPARE(run.contacts().join('\n'), expected.join('\n'));
    const QStringList copies = QDir(run.dataFolder() + "/BACKUP").entryList(QDir::Files);
    QCOMPARE(copies.size(), 1);
    QFile copy(run.dataFolder() + "/BACKUP/" + copies.first());
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QFile log(run.file("log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), log.readAll());
}

void TestRealProgram::backupAtCloseOfANewLog()
{
    // The run opens a log of two contacts, starts a new log and logs two
    // contacts in it: as many as the run opened with, but not the same
    // ones. The new log's contacts must get their copy at close.
    ProgramRun run(x);
    run.files[QStringLiteral("log.txt")]
        = "\"1\",\"5\",\"A\",\"K1OLD\",\"85\",\"CT\",\"2012/11/03\",\"21:00:00\",\"40\",\"\"\r\n"
          "\"2\",\"6\",\"B\",\"W3OLD\",\"99\",\"MDC\",\"2012/11/03\",\"21:01:00\",\"40\",\"\"\r\n";
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(run.newLog("YES"));
    QVERIFY(waitUntil([&] { return run.contacts().isEmpty(); }, kLogWaitMs));
    const QList<Exchange> contacts = {{"1", "a", "k1abc", "85", "ct"}, {"2", "b", "w3xyz", "99", "mdc"}};
    QStringList expected;
    for (int i = 0; i < contacts.size(); ++i) {
        QVERIFY(run.op().type(keysFor(1, false, contacts[i])));
        QVERIFY(run.op().keys({QStringLiteral("Return")}));
        expected << loggedAs(i + 1, contacts[i]);
        QCOMPARE(run.waitForContacts(i + 1).join('\n'), expected.join('\n'));
    }
    QVERIFY(run.closeByWindowManager());
    QFile log(run.file("log.txt"));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray newLog = log.readAll();
    bool copied = false;
    const QDir backups(run.dataFolder() + "/BACKUP");
    for (const QString& name : backups.entryList(QDir::Files)) {
        QFile copy(backups.filePath(name));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        copied = copied || copy.readAll() == newLog;
    }
    QVERIFY2(copied, "the new log has no copy in BACKUP");
}

void TestRealProgram::damagedPreferencesFile()
{
    ProgramRun run(x);
    // A picture saved over the file: binary bytes where the own call is.
    run.setPreferencesFile(QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\0", 20));
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    // Done in the station dialog saved what the dialog showed.
    QFile prefs(run.file("nspref.txt"));
    QVERIFY(prefs.open(QIODevice::ReadOnly));
    const QByteArray saved = prefs.readAll();
    for (const char c : saved) {
        const auto b = uchar(c);
        QVERIFY2(b == '\r' || b == '\n' || (b >= 32 && b < 127),
            qPrintable(QStringLiteral("byte %1 in the saved file").arg(int(b))));
    }
    QVERIFY2(saved.startsWith("\"\"\r\n"), saved.left(20).toHex().constData());

    // The program works on: a contact is logged.
    const Exchange first {"1", "a", "k1abc", "85", "ct"};
    QVERIFY(run.op().type(keysFor(1, false, first)));
    QVERIFY(run.op().keys({"Return"}));
    QCOMPARE(run.waitForContacts(1).join('\n'), loggedAs(1, first));
    QVERIFY(run.closeByWindowManager());
}

QTEST_GUILESS_MAIN(TestRealProgram)
#include "tst_real_program.moc"
