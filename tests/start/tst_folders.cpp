// Finding and making the per-user folders, on real folders in a temporary
// profile, with the environment pointed into it.

#include "start/data_folders.h"
#include "start/folders.h"
#include "start/shared_preferences.h"
#include "support/fakes.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>

using testing::FakePrompts;

// Each test runs in a new temporary folder with "profile" and "appdata" made in it. The four
// variables are pointed into that folder, and the saved environment is put back after the test.
class TestFolders : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startUpMakesTheFoldersOnceUnderDocuments();
    void documentsFolderIsChosen_data();
    void documentsFolderIsChosen();
    void appDataWhenNoDocumentsFolderCanBeHad_data();
    void appDataWhenNoDocumentsFolderCanBeHad();
    void fileNamedLikeAFolderCountsAsPresent();
    void makeDirReportsOnlyWhenAsked();
    void readOnlyHomeIsReportedOnce();
    void callForFileName_data();
    void callForFileName();

private:
    // Absolute path of an entry inside the temporary folder.
    QString path(const QString& relative) const { return tmp->path() + '/' + relative; }
    void makeEntries(const QStringList& entries);
    QStringList everyEntry() const;

    std::unique_ptr<QTemporaryDir> tmp;
    std::unique_ptr<FakePrompts> prompts;
    // Values of the variables before the first test, filled once in initTestCase.
    QHash<QByteArray, QByteArray> savedEnvironment;
};

namespace {
// Every variable the tests change; each one is saved and restored.
const QByteArrayList kVariables {"USERPROFILE", "HOME", "APPDATA", "XDG_DATA_HOME"};
}

void TestFolders::initTestCase()
{
    for (const QByteArray& v : kVariables)
        savedEnvironment[v] = qgetenv(v.constData());
}

void TestFolders::init()
{
    tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(tmp->isValid());
    prompts = std::make_unique<FakePrompts>();
    // Clears the folders found by an earlier test, so each test starts from nothing found.
    start::resetFolders();
    QVERIFY(QDir().mkpath(path("profile")));
    QVERIFY(QDir().mkpath(path("appdata")));
    qputenv("USERPROFILE", path("profile").toLocal8Bit());
    // "home" is not created here, so any folder that appears under it was made by the code under
    // test.
    qputenv("HOME", path("home").toLocal8Bit());
    qputenv("APPDATA", path("appdata").toLocal8Bit());
    qunsetenv("XDG_DATA_HOME");
}

void TestFolders::cleanup()
{
    for (const QByteArray& v : kVariables) {
        // A saved value that was empty is restored as unset, so a variable that was set but empty
        // comes back unset.
        if (savedEnvironment[v].isEmpty())
            qunsetenv(v.constData());
        else
            qputenv(v.constData(), savedEnvironment[v]);
    }
    prompts.reset();
    tmp.reset();
}

// Entries relative to the temporary folder; a trailing "/" makes a folder.
void TestFolders::makeEntries(const QStringList& entries)
{
    for (const QString& e : entries) {
        if (e.endsWith('/')) {
            QVERIFY(QDir().mkpath(path(e)));
        } else {
            QFile f(path(e));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
}

QStringList TestFolders::everyEntry() const
{
    QStringList out;
    QDirIterator it(
        tmp->path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(tmp->path().size() + 1);
    // Sorted so the comparison does not depend on the order the folder is read in.
    out.sort();
    return out;
}

void TestFolders::startUpMakesTheFoldersOnceUnderDocuments()
{
    makeEntries({"profile/Documents/"});
    start::setUpDataFolders();

    const QString maker = path("profile/Documents/Tesmar Software");
    const start::Folders& f = start::folders();
    QCOMPARE(f.DataDir, maker + "/Deruvivu Vuvirizuziv");
    QCOMPARE(f.SharedDir, maker + "/Shared");
    QCOMPARE(f.XMLFile, maker + "/Shared/SharedUserPreferences.xml");
    QCOMPARE(f.XMLText, start::xmlDeclaration());
    const QStringList expected {"appdata", "profile", "profile/Documents",
        "profile/Documents/Tesmar Software", "profile/Documents/Tesmar Software/Deruvivu Vuvirizuziv",
        "profile/Documents/Tesmar Software/Deruvivu Vuvirizuziv/BACKUP",
        "profile/Documents/Tesmar Software/Shared"};
    // "home" is absent, so nothing was made under it. BACKUP is made inside the data folder.
    QCOMPARE(everyEntry(), expected);
    QVERIFY(QFileInfo(f.DataDir + "/BACKUP").isDir());
    QVERIFY(prompts->records.isEmpty());

    // A second start finds everything there and makes nothing.
    start::resetFolders();
    start::setUpDataFolders();
    QCOMPARE(everyEntry(), expected);
    QCOMPARE(start::folders().DataDir, maker + "/Deruvivu Vuvirizuziv");
    QVERIFY(prompts->records.isEmpty());
}

void TestFolders::documentsFolderIsChosen_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("absent");

    // Each row gives the entries made first, the expected base folder, and paths that must not
    // exist afterwards.
    QTest::newRow("My Documents before Documents")
        << QStringList {"profile/My Documents/", "profile/Documents/"}
        << "profile/My Documents/Tesmar Software" << QStringList {"profile/Documents/Tesmar Software"};
    QTest::newRow("Documents alone gains no My Documents")
        << QStringList {"profile/Documents/"} << "profile/Documents/Tesmar Software"
        << QStringList {"profile/My Documents"};
    QTest::newRow("neither: My Documents is made")
        << QStringList {} << "profile/My Documents/Tesmar Software" << QStringList {"profile/Documents"};
    // Existing folders are matched without regard to case and used with the case they have, rather
    // than making a new folder spelled in the expected case.
    QTest::newRow("names in another case are used as they are")
        << QStringList {"profile/documents/", "profile/documents/TESMAR software/"}
        << "profile/documents/TESMAR software"
        << QStringList {"profile/Documents", "profile/My Documents", "profile/documents/Tesmar Software"};
}

void TestFolders::documentsFolderIsChosen()
{
    QFETCH(QStringList, before);
    QFETCH(QString, result);
    QFETCH(QStringList, absent);
    makeEntries(before);

    // The result is the maker's folder, and the sub-folder inside it is made as well.
    QCOMPARE(start::FindDataFolder("/Tesmar Software", "/Deruvivu Vuvirizuziv"), path(result));
    QVERIFY(QFileInfo(path(result) + "/Deruvivu Vuvirizuziv").isDir());
    for (const QString& a : absent)
        QVERIFY2(!QFileInfo::exists(path(a)), qPrintable(a));
    QVERIFY(prompts->records.isEmpty());
}

void TestFolders::appDataWhenNoDocumentsFolderCanBeHad_data()
{
    QTest::addColumn<QString>("appData");
    QTest::addColumn<QString>("xdgDataHome");
    QTest::addColumn<QString>("base");

    // Fallback order when the profile cannot be used: APPDATA, then XDG_DATA_HOME, then
    // .local/share under HOME, which init points at "home".
    QTest::newRow("APPDATA") << "appdata"
                             << ""
                             << "appdata";
    QTest::newRow("XDG_DATA_HOME without APPDATA") << ""
                                                   << "xdg"
                                                   << "xdg";
    QTest::newRow("~/.local/share without either") << ""
                                                   << ""
                                                   << "home/.local/share";
}

void TestFolders::appDataWhenNoDocumentsFolderCanBeHad()
{
    QFETCH(QString, appData);
    QFETCH(QString, xdgDataHome);
    QFETCH(QString, base);
    // A profile folder that is not there: no documents folder can be made in it.
    qputenv("USERPROFILE", path("gone").toLocal8Bit());
    if (appData.isEmpty())
        qunsetenv("APPDATA");
    if (!xdgDataHome.isEmpty())
        qputenv("XDG_DATA_HOME", path(xdgDataHome).toLocal8Bit());
    // Only the expected base is made, so no other fallback can succeed.
    makeEntries({base + '/'});

    QCOMPARE(start::FindDataFolder("/Tesmar Software", "/Shared"), path(base + "/Tesmar Software"));
    QVERIFY(QFileInfo(path(base + "/Tesmar Software/Shared")).isDir());

    // Making both folders in the missing profile failed for one cause, told
    // once: the folder inside the first could not be made because the first
    // was not.
    const QString missing = QString::fromLocal8Bit(std::strerror(ENOENT));
    QCOMPARE(prompts->records.size(), 1);
    // Message text is the system reason, two blanks, then the path of the first folder that could
    // not be made.
    QCOMPARE(prompts->records[0].text, missing + "  " + path("gone/Tesmar Software"));
    QCOMPARE(prompts->records[0].title, QString("Unable to create directory."));
}

void TestFolders::fileNamedLikeAFolderCountsAsPresent()
{
    makeEntries(
        {"profile/Documents/Tesmar Software/", "profile/Documents/Tesmar Software/deruvivu vuvirizuziv",
            "profile/Documents/Tesmar Software/Shared/"});
    start::setUpDataFolders();

    // A file with the data folder's name in another case is taken as the data folder itself.
    QCOMPARE(start::folders().DataDir, path("profile/Documents/Tesmar Software/deruvivu vuvirizuziv"));
    QVERIFY(QFileInfo(start::folders().DataDir).isFile());
    QVERIFY(!QFileInfo::exists(path("profile/Documents/Tesmar Software/Deruvivu Vuvirizuziv")));
    // "BACKUP" cannot be made inside a file; that failure is silent.
    QVERIFY(prompts->records.isEmpty());
}

void TestFolders::makeDirReportsOnlyWhenAsked()
{
    // An empty path is reported even when the second argument asks for silence.
    start::MakeDir("", 0);
    QCOMPARE(prompts->records.size(), 1);
    QCOMPARE(prompts->records[0].text, QString("Invalid Path"));
    QCOMPARE(prompts->records[0].title, QString("Unable to Create Directory"));

    prompts->records.clear();
    start::MakeDir(path("no/such"), 0);
    // With 0 a failure stays silent; with 1 it is reported with the system's reason and the path.
    QVERIFY(prompts->records.isEmpty());
    start::MakeDir(path("no/such"), 1);
    QCOMPARE(prompts->messageTexts(),
        QStringList {QString::fromLocal8Bit(std::strerror(ENOENT)) + "  " + path("no/such")});

    prompts->records.clear();
    makeEntries({"Backup/"});
    // An existing "Backup" satisfies "BACKUP": no second folder is made and nothing is reported.
    start::MakeDir(path("BACKUP"), 1);
    QCOMPARE(
        QDir(tmp->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).filter("backup", Qt::CaseInsensitive),
        QStringList {"Backup"});
    start::MakeDir(path("new"), 1);
    QVERIFY(QFileInfo(path("new")).isDir());
    QVERIFY(prompts->records.isEmpty());
}

void TestFolders::readOnlyHomeIsReportedOnce()
{
    // A home folder on a file system mounted read-only: nothing can be made
    // in it. The start-up looks for its folders three times (the logo, the
    // data folder, the shared folder), each time under the home and under
    // ~/.local/share: one cause, one message, naming the folder and the
    // system's reason.
    const QString home = path("home");
    QVERIFY(QDir().mkpath(home));
    QProcess mount;
    // A small read-only tmpfs mounted over "home". Mounting needs root, so the test is skipped
    // elsewhere.
    mount.start("mount", {"-t", "tmpfs", "-o", "ro,size=64k", "none", home});
    if (!mount.waitForFinished(30000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
        QSKIP("a read-only file system cannot be mounted here (mount needs root)");
    // Unmounts even when a check below fails.
    auto unmount = qScopeGuard([&home] { QProcess::execute("umount", {home}); });
    // With the profile and APPDATA unset, HOME is the only base left to try.
    qunsetenv("USERPROFILE");
    qunsetenv("APPDATA");
    qputenv("HOME", home.toLocal8Bit());

    start::FindDataFolder("/Tesmar Software", "/Shared");
    start::setUpDataFolders();

    // The repeated failures for one cause give exactly one message.
    QCOMPARE(prompts->records.size(), 1);
    QCOMPARE(prompts->records[0].title, QString("Unable to create directory."));
    QCOMPARE(prompts->records[0].text,
        QString::fromLocal8Bit(std::strerror(EROFS)) + "  " + home + "/Tesmar Software");
}

void TestFolders::callForFileName_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("name");
    // The file name is the leading run of capitals and digits. An empty run, as with "", "k1abc"
    // or "/P", gives "YourCall"; "W1AW/7" stops at the slash and gives "W1AW".
    QTest::newRow("capitals and digits") << "K1ABC"
                                         << "K1ABC";
    QTest::newRow("portable suffix") << "W1AW/7"
                                     << "W1AW";
    QTest::newRow("empty") << ""
                           << "YourCall";
    QTest::newRow("lower case") << "k1abc"
                                << "YourCall";
    QTest::newRow("mixed case stops at the first small letter") << "VE3abc"
                                                                << "VE3";
    QTest::newRow("leading slash") << "/P"
                                   << "YourCall";
    QTest::newRow("blank ends the run") << "N5 XY"
                                        << "N5";
}

void TestFolders::callForFileName()
{
    QFETCH(QString, call);
    QFETCH(QString, name);
    QCOMPARE(start::CallForFileName(call), name);
}

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
