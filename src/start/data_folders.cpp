#include "start/data_folders.h"

#include "platform/prompts.h"
#include "start/folders.h"
#include "start/shared_preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace start {

namespace {

const QString kCompanyFolder = QStringLiteral("/Tesmar Software");
const QString kProgramFolder = QStringLiteral("/Deruvivu Vuvirizuziv");
const QString kSharedFolder = QStringLiteral("/Shared");

struct Lookup {
    std::optional<QString> found;
    QString error; // why the folder could not be searched; empty when it could
};

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// The folder and the last name of a path.
std::pair<QString, QString> splitLast(const QString& path)
{
    const qsizetype cut = path.lastIndexOf(u'/');
    if (cut < 0)
        return {QString(), path};
    return {path.left(cut), path.mid(cut + 1)};
}

Lookup lookUp(const QString& path)
{
    if (QFileInfo::exists(path))
        return {path, {}};
    auto [parent, name] = splitLast(path);
    if (name.isEmpty())
        return {};
    const QString folder = parent.isEmpty() && path.startsWith(u'/') ? QStringLiteral("/") : parent;
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir) {
        // A missing parent simply means the entry is not there.
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return {std::nullopt, errorText(errno)};
    }
    // Several entries may differ only in case; take the same one every time.
    std::optional<QString> match;
    while (const dirent* e = ::readdir(dir)) {
        const QString entry = QFile::decodeName(e->d_name);
        if (entry.compare(name, Qt::CaseInsensitive) == 0 && (!match || entry < *match))
            match = entry;
    }
    ::closedir(dir);
    if (!match)
        return {};
    return {path.contains(u'/') ? parent + u'/' + *match : *match, {}};
}

// Why a folder could not be made. A folder whose parent is missing fails
// with "No such file or directory" whatever kept the parent from being made:
// the cause is the parent's when the run could not make it, else at the
// nearest folder that exists, when nothing can be made there (a read-only
// file system, no permission).
FolderRefusal refusalOf(const QString& path, int code)
{
    QString folder = splitLast(path).first;
    if (code == ENOENT) {
        while (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
            if (const auto refused = folders().FoldersRefused.constFind(folder);
                refused != folders().FoldersRefused.cend())
                return *refused;
            folder = splitLast(folder).first;
        }
        if (folder.isEmpty())
            folder = path.startsWith(u'/') ? QStringLiteral("/") : QStringLiteral(".");
        if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
            code = errno;
    }
    return {folder, code};
}

// MakeDir, giving back the path as it stands on disk afterwards.
QString makeDirOnDisk(const QString& path, uint8_t report)
{
    if (path.isEmpty()) {
        platform::prompts().messageBox(
            QStringLiteral("Invalid Path"), QStringLiteral("Unable to Create Directory"));
        return path;
    }
    if (const Lookup l = lookUp(path); l.found)
        return *l.found;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0 && errno != EEXIST) {
        const FolderRefusal refusal = refusalOf(path, errno);
        folders().FoldersRefused.insert(path, refusal);
        // A read-only home refuses every folder the start-up makes under it:
        // the operator hears of each cause once, at the first folder it
        // keeps from being made.
        QList<FolderRefusal>& shown = folders().FolderCausesShown;
        if (report == 1 && !shown.contains(refusal)) {
            shown << refusal;
            platform::prompts().messageBox(errorText(refusal.code) + QStringLiteral("  ") + path,
                QStringLiteral("Unable to create directory."));
        }
    }
    return path;
}

QString environmentFolder(const char* name)
{
    QString value = qEnvironmentVariable(name);
    while (value.size() > 1 && value.endsWith(u'/'))
        value.chop(1);
    return value;
}

QString profileFolder()
{
    const QString profile = environmentFolder("USERPROFILE");
    return profile.isEmpty() ? environmentFolder("HOME") : profile;
}

QString appDataFolder()
{
    QString folder = environmentFolder("APPDATA");
    if (folder.isEmpty())
        folder = environmentFolder("XDG_DATA_HOME");
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.local/share");
    return folder;
}

QString onDisk(const QString& path)
{
    return lookUp(path).found.value_or(path);
}

} // namespace

QString FindDataFolder(const QString& companyFolder, const QString& programFolder)
{
    auto present = [](const QString& path) -> std::optional<QString> {
        const Lookup l = lookUp(path);
        if (!l.error.isEmpty())
            platform::prompts().messageBox(l.error, QStringLiteral("User Access Directory Error"));
        return l.found;
    };
    auto makeBoth = [](const QString& base, const QString& company, const QString& program) {
        const QString companyPath = makeDirOnDisk(base + company, 1);
        makeDirOnDisk(companyPath + program, 1);
        return companyPath;
    };

    const QString profile = profileFolder();
    if (profile.isEmpty()) {
        // No profile and no home folder at all: the documents folder at the
        // top of the file system, as the last resort.
        const QString base = makeDirOnDisk(QStringLiteral("/My Documents"), 1);
        return makeBoth(base, companyFolder, programFolder);
    }

    // An existing "My Documents" or "Documents" is used as it is; only when
    // the profile holds neither is "My Documents" made, so that a Linux home
    // with its usual "Documents" does not gain a second documents folder.
    std::optional<QString> base = present(profile + QStringLiteral("/My Documents"));
    if (!base)
        base = present(profile + QStringLiteral("/Documents"));
    if (!base) {
        makeDirOnDisk(profile + QStringLiteral("/My Documents"), 0);
        base = present(profile + QStringLiteral("/My Documents"));
    }
    if (base)
        return makeBoth(*base, companyFolder, programFolder);

    makeBoth(profile, companyFolder, programFolder);
    return makeBoth(appDataFolder(), companyFolder, programFolder);
}

void MakeDir(const QString& path, uint8_t report)
{
    makeDirOnDisk(path, report);
}

bool folderFailureShown(const QString& folder)
{
    const auto refused = folders().FoldersRefused.constFind(folder);
    return refused != folders().FoldersRefused.cend() && folders().FolderCausesShown.contains(*refused);
}

QString CallForFileName(const QString& callSign)
{
    qsizetype n = 0;
    while (n < callSign.size()) {
        const QChar c = callSign[n];
        if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z')))
            break;
        ++n;
    }
    return n == 0 ? QStringLiteral("YourCall") : callSign.left(n);
}

void recordWorkingFolder(const QString& folder)
{
    folders().ProgDir = folder;
    folders().ProgDrive = folder.left(1);
}

void setUpDataFolders()
{
    Folders& f = folders();
    f.DataDir = FindDataFolder(kCompanyFolder, kProgramFolder);
    f.DataDir = FindDataFolder(kCompanyFolder, kSharedFolder);
    f.SharedDir = onDisk(f.DataDir + kSharedFolder);
    f.DataDir = onDisk(f.DataDir + kProgramFolder);
    LoadXMLFile(f.SharedDir + QStringLiteral("/SharedUserPreferences.xml"));
    MakeDir(f.DataDir + QStringLiteral("/BACKUP"), 0);
}

} // namespace start
