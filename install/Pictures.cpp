/*
 * Sorts photographs and videos into year folders in two passes. OrganizePictures first works out a
 * destination for each source file with a known extension, keeps the pair under a text line and
 * writes the sorted lines to the log. CopyPicture then takes the pairs one by one and chooses
 * between copying, renaming, setting aside under Duplicates or leaving alone, and adds the outcome
 * to a shared TCounters. The naming rules turn on a 15-character stamp, and NoTimeStamp doubles as
 * the pattern that recognises it. Deleting a source comes last and rests on a file comparison at
 * the target, not on the copy's result.
 */
#include "install/Pictures.h"

#include "compiler/SysTool.h"
#include "compiler/SysToolActions.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibFolders.h"
#include "core/IOLibListings.h"
#include "core/IOLibRecordFiles.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "install/ExecCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace Pictures {

namespace {

// Serves as a folder name, as YearOfPicture's answer for a name without a year, and as the text
// GetDuplicateFileName looks for in a source path, so a change has to suit all three.
const QString UnknownFolder = QStringLiteral("Unknown");
const QString DuplicatesFolder = QStringLiteral("Duplicates");

// An empty folder stays empty: adding the slash would turn it into "/", the root of the file
// system.
QString WithSlash(QString folder)
{
    folder = QDir::fromNativeSeparators(folder);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

// A bare file name gives "./", since QFileInfo::path() answers "." for it; callers can append a
// name directly.
QString FolderOf(const QString &path) { return WithSlash(QFileInfo(path).path()); }
QString NameOf(const QString &path) { return QFileInfo(path).fileName(); }

// The extension with its point ("" when none); the part before it.
QString ExtensionOf(const QString &name)
{
    // The last point decides, so "a.b.jpg" splits into "a.b" and ".jpg", and BaseOf + ExtensionOf
    // gives the name back unchanged.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}
QString BaseOf(const QString &name) { return name.left(name.size() - ExtensionOf(name).size()); }

bool AllDigits(const QString &text)
{
    // The loop below would accept an empty text, so it is refused here.
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

void Log(const QString &text, TToolsMessageType kind) { SysTool::SysLog(text, kind); }
void Error(const QString &text) { Log(text, miError); }

// IsSysTools() has to come first: SystemTools is dereferenced only after it has answered true.
bool Cancelled() { return IsSysTools() && SystemTools->CancelFlg; }

// A picture may be removed from the source only once the target holds a
// file of the same bytes: its copy, or the same picture found there before.
bool HasCopyAtTarget(const QString &source, const QString &destination, const QString &duplicate)
{
    // The last entry covers RenamePicture, which gives the target file the source's own name. That
    // can differ from the destination in the extension: "20230514_101530-Beach.JPG" is planned as
    // "20230514_101530-Beach.jpg".
    QStringList candidates = {destination, FolderOf(destination) + StandardFileName(NameOf(destination)),
                              FolderOf(destination) + NameOf(source)};
    if (!duplicate.isEmpty())
        candidates << duplicate;
    // CopyPicture may have skipped the copy because a file with a longer name was there, so those
    // files are candidates too: for "20230514_101530.jpg" this finds "20230514_101530-Beach.jpg".
    // The name only nominates a file; the comparison below decides.
    const QString base = BaseOf(NameOf(destination));
    for (const QFileInfo &file : QDir(FolderOf(destination)).entryInfoList(QDir::Files))
        if (file.fileName().startsWith(base))
            candidates << file.absoluteFilePath();
    for (const QString &candidate : candidates)
        if (QFileInfo(candidate).isFile() && WinSys::FileCompare(source, candidate, false))
            return true;
    return false;
}

} // namespace

bool IsPictureExtension(const QString &extension)
{
    static const QStringList extensions = {".avi", ".bmp", ".jpg", ".jpeg", ".mp4", ".png", ".tif", ".tiff"};
    return extensions.contains(extension.toLower());
}

QString CreateStandardTimeStamp(const QString &fileName)
{
    // A missing file and an unreadable date both end in NoTimeStamp, so callers get a stamp of 15
    // characters or more to build a name with and need no error path.
    if (!QFileInfo(fileName).isFile())
        return NoTimeStamp;
    const QString stamp = IOLib::FileModifiedDate(fileName, QStringLiteral("yyyymmdd_hhnnss"));
    return stamp.isEmpty() ? NoTimeStamp : stamp;
}

bool IsStandardTimeStamp(const QString &fileName)
{
    // Each digit becomes "9" and the first 15 characters are compared with NoTimeStamp:
    // "20230514_101530-Beach" turns into "99999999_999999-Beach" and matches. This tests the
    // shape, not the date, so NoTimeStamp itself also passes.
    QString part = BaseOf(NameOf(fileName));
    for (QChar &c : part)
        if (c >= u'0' && c <= u'9')
            c = u'9';
    return part.left(15) == NoTimeStamp;
}

// Strips a description from a stamped name: "20230514_101530-Beach.jpg" gives
// "20230514_101530.jpg". CopyPicture and IsRenamePicture use it to find a picture kept under its
// plain stamp. It expects a name without a folder, because the 15 characters are counted from the
// start.
QString StandardFileName(const QString &fileName)
{
    const QString base = BaseOf(fileName);
    return base.size() > 15 ? fileName.left(15) + ExtensionOf(fileName) : fileName;
}

// Takes a finished name, not a path: "20230514_101530.jpg" gives "2023". A name stamped with
// NoTimeStamp consists of digits as well and so lands in the folder "9999".
QString YearOfPicture(const QString &fileName)
{
    const QString year = fileName.left(4);
    if (year.size() < 4)
        return UnknownFolder;
    for (QChar c : year)
        if ((c < u'0' || c > u'9') && c != u'-')
            return UnknownFolder;
    return year;
}

// "IMG_20230514_101530.jpg" becomes "20230514_101530.jpg", which already is a standard stamp, so
// OrganizePictures keeps the time in the name instead of taking the file's. The first "IMG_" is
// removed wherever it stands.
QString NewAndroidImageFileName(const QString &name)
{
    const qsizetype at = name.indexOf(QLatin1String("IMG_"), 0, Qt::CaseInsensitive);
    return at < 0 ? name : name.left(at) + name.mid(at + 4);
}

// The digit keeps ordinary words out: "DSCN0001" passes, "Birthday" does not.
bool IsEightCharacterName(const QString &part)
{
    return part.size() == 8 && std::any_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); });
}

// The characters must fit the common ones plus a single set, so letters from two sets do not mix:
// "WP_20140301" passes through "WP", but "WP_A1" fits none. Case counts. An empty part passes,
// which is how a name beginning with "-" is accepted by ProcessFileName.
bool IsNumericFileName(const QString &part)
{
    static const QStringList sets = {".", "A", "e", "CF()", "IMG", "NS", "Nn", "O", "PA", "PB", "Page", "uq", "WP"};
    const QString common = QStringLiteral("0123456789_- ");
    for (const QString &set : sets) {
        const QString allowed = common + set;
        if (std::all_of(part.begin(), part.end(), [&](QChar c) { return allowed.contains(c); }))
            return true;
    }
    return false;
}

// Looks at the text before the first space: "12345 Beach" passes for 5 digits, "12345Beach" does
// not.
bool IsFileNameNumbered(const QString &part, int digits)
{
    const QString first = part.section(u' ', 0, 0);
    return first.size() == digits && AllDigits(first);
}

bool IsDelete(const QString &parameters) { return parameters.contains(QLatin1String("Delete"), Qt::CaseInsensitive); }

// Reads the setting anew on each call. Blank entries are dropped because startsWith is true for an
// empty prefix, which would make ProcessFileName treat any name as a camera name: "Cam; ,Pix"
// gives "Cam" and "Pix".
QStringList PersonalPrefixes()
{
    const QString setting = Services::ShellQueries.IniRegistryRead(QStringLiteral("PicturePersonalPrefixes"));
    QStringList names;
    for (const QString &name : setting.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    return names;
}

// Tries the rules in order and changes name only when one applies. Text from the first "-" on is
// set aside and put back behind the new stamp: "DSC0001-Beach.jpg" becomes
// "20230514_101530-Beach.JPG" for a file of that time. The extension comes out in upper case, and
// OrganizePictures lowers it again.
bool ProcessFileName(const QString &path, QString &name)
{
    const QString upper = name.toUpper();
    const QString extension = ExtensionOf(name).toUpper();
    QString part = BaseOf(name);
    QString suffix;
    if (const qsizetype dash = part.indexOf(u'-'); dash >= 0) {
        suffix = part.mid(dash);
        part = part.left(dash);
    }
    const QString stamp = path.isEmpty() ? NoTimeStamp : CreateStandardTimeStamp(path);
    const auto startsWithAnyPrefix = [&] {
        const QStringList prefixes = PersonalPrefixes();
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString &p) { return name.startsWith(p); });
    };
    QString rebuilt;
    if (upper.startsWith(QLatin1String("DSC")) || upper.startsWith(QLatin1String("CSC")))
        rebuilt = stamp + extension;
    else if (upper.startsWith(QLatin1String("PANO_"))) {
        // The name carries its own time here, so the file's stamp is not used:
        // "PANO_20230514_101530.jpg" gives "20230514_101530.JPG". The suffix is joined at once,
        // hence the early return.
        name = part.mid(5) + suffix + extension;
        return true;
    } else if (name.startsWith(QLatin1String("Picture")) || name.startsWith(QLatin1String("Project"))
               || startsWithAnyPrefix() || upper.startsWith(QLatin1String("IMAGE_"))
               || upper.startsWith(QLatin1String("IMG")) || IsEightCharacterName(part) || IsNumericFileName(part))
        rebuilt = stamp + extension;
    else if (IsFileNameNumbered(part, 5))
        rebuilt = stamp + part.mid(5) + extension;
    else if (IsFileNameNumbered(part, 6))
        rebuilt = stamp + part.mid(6) + extension;
    else if (IsFileNameNumbered(part, 7))
        rebuilt = stamp + part.mid(7) + extension;
    else
        return false;
    // The suffix belongs between stamp and extension, so the extension is taken off and added
    // again.
    if (!suffix.isEmpty())
        rebuilt = BaseOf(rebuilt) + suffix + extension;
    name = rebuilt;
    return true;
}

// Decides what is copied, renamed or skipped. Deleting a source asks for more: HasCopyAtTarget
// compares through FileCompare instead.
bool IsSamePicture(const QString &a, const QString &b) { return WinSys::FileCompareEx(a, b); }

// Goes by the name alone, as a prefix and without regard to the extension: "20230514_101530.jpg"
// counts as present when the folder holds "20230514_101530-Beach.jpg".
bool IsSamePictureExistWithTimeStamp(const QString &destination)
{
    const QString base = BaseOf(NameOf(destination));
    for (const QString &name : QDir(FolderOf(destination)).entryList(QDir::Files))
        if (name.startsWith(base))
            return true;
    return false;
}

// True when the target holds the same picture under a shorter name than the source has, as with
// "20230514_101530.jpg" there and "20230514_101530-Beach.jpg" arriving. Both names must start with
// a stamp, since RenamePicture derives the old name from the source's first 15 characters.
bool IsRenamePicture(const QString &source, const QString &destination)
{
    const QString sourceName = NameOf(source);
    if (!IsStandardTimeStamp(sourceName) || !IsStandardTimeStamp(NameOf(destination)))
        return false;
    const QString existing = QFileInfo(destination).isFile()
                                 ? destination
                                 : FolderOf(destination) + StandardFileName(NameOf(destination));
    const QString existingName = NameOf(existing);
    return existingName != sourceName && existingName.size() < sourceName.size() && IsSamePicture(source, existing);
}

bool RenamePicture(const QString &source, const QString &destination)
{
    const QString folder = FolderOf(destination);
    const QString sourceName = NameOf(source);
    return IOLib::FileRename(folder + StandardFileName(sourceName), folder + sourceName);
}

QString GetDuplicateFileName(const QString &source, const QString &name, const QString &duplicatesFolder)
{
    // chopped(1) takes off the closing slash; with it, fileName() would be empty instead of the
    // last folder's name.
    const QString prefix = source.contains(UnknownFolder, Qt::CaseInsensitive)
                               ? UnknownFolder + u'-' + QFileInfo(FolderOf(source).chopped(1)).fileName() + u'-'
                               : QString();
    const QString folder = WithSlash(duplicatesFolder);
    const QString base = BaseOf(name), extension = ExtensionOf(name);
    const QStringList existing = QDir(folder).entryList({base + u'*' + extension}, QDir::Files);
    // A candidate will do when the listing lacks it or when the file there is the same picture, so
    // a repeated run can settle on the same name instead of taking another number.
    const auto usable = [&](const QString &candidate) {
        return !existing.contains(candidate, Qt::CaseInsensitive) || IsSamePicture(source, folder + candidate);
    };
    if (usable(prefix + name))
        return prefix + name;
    // With "20230514_101530.jpg" taken by another picture, "20230514_101530-1.jpg" is tried, then
    // "-2". The loop ends because the listing is finite.
    for (int k = 1;; ++k) {
        const QString candidate = prefix + base + u'-' + QString::number(k) + extension;
        if (usable(candidate))
            return candidate;
    }
}

namespace {

// The duplicates path a picture was copied to, empty when none.
QString CopyToDuplicates(const QString &source, const QString &destination, const QString &targetFolder, bool &ok)
{
    // The path is returned whether or not the copy succeeded; ok carries the outcome.
    const QString folder = WithSlash(targetFolder) + DuplicatesFolder + u'/';
    const QString target = folder + GetDuplicateFileName(source, NameOf(destination), folder);
    ok = WinSys::FileCopy(source, target, false);
    if (!ok)
        Error(QStringLiteral("Unable to copy file: ") + source + QStringLiteral(" to ") + destination);
    return target;
}

} // namespace

bool CopyPictureToDuplicateFolder(const QString &source, const QString &destination, const QString &targetFolder)
{
    bool ok = false;
    CopyToDuplicates(source, destination, targetFolder, ok);
    return ok;
}

// Looks first for the exact destination and its plain-stamp form, and the choice of branch follows
// from what is there. The order matters: identical pictures are dealt with before the rename test,
// and what remains is a different picture whose name is taken, which goes to Duplicates.
bool CopyPicture(const QString &source, const QString &destination, const QString &targetFolder,
                 const QString &parameters, TCounters &counters)
{
    bool result = true;
    QString duplicate;
    const QString standard = FolderOf(destination) + StandardFileName(NameOf(destination));
    if (!QFileInfo(destination).isFile() && !QFileInfo(standard).isFile()) {
        // Neither name is taken, but a file with a longer name may still begin with this one; the
        // picture then counts as a duplicate and is not copied.
        if (IsSamePictureExistWithTimeStamp(destination))
            ++counters.Duplicates;
        else if (!IOLib::MakeDir4File(destination) || !WinSys::FileCopy(source, destination, false)) {
            Error(QStringLiteral("Unable to copy file: ") + source + QStringLiteral(" to ") + destination);
            ++counters.Errors;
            result = false;
        } else
            ++counters.Copied;
    } else if (IsSamePicture(source, destination))
        ++counters.Duplicates;
    else if (IsRenamePicture(source, destination)) {
        // The file at the target gets the source's longer name, so no bytes are copied.
        if (RenamePicture(source, destination))
            ++counters.Renamed;
        else
            Error(QStringLiteral("Unable to rename file: ") + source + QStringLiteral(" to ") + destination);
    } else {
        bool ok = false;
        duplicate = CopyToDuplicates(source, destination, targetFolder, ok);
        if (ok)
            ++counters.Copied;
        else {
            ++counters.Errors;
            result = false;
        }
    }
    // Reached from every branch above, so a source that was skipped as a duplicate can be deleted
    // as well. A deletion that fails makes the result false even though the picture was copied.
    if (IsDelete(parameters) && HasCopyAtTarget(source, destination, duplicate)) {
        if (WinSys::FileDelete(source, false))
            ++counters.Deleted;
        else {
            Error(QStringLiteral("Unable to delete file: ") + source);
            ++counters.Errors;
            result = false;
        }
    }
    return result;
}

void OrganizePictures(const QString &sourceFolder, const QString &targetFolder, const QString &parameters,
                      TCounters *countersOut)
{
    const QString target = WithSlash(targetFolder);
    const QString unknown = target + UnknownFolder;
    // Both folders are made before the source is listed. If one cannot be made the run ends here,
    // with no log written and countersOut left as it was.
    for (const QString &folder : {unknown, target + DuplicatesFolder}) {
        if (!IOLib::MakeDir(folder)) {
            Error(QStringLiteral("Unable to make directory: ") + folder);
            return;
        }
    }
    TStringList files;
    IOLib::DirectoryTree(WithSlash(sourceFolder), QStringLiteral("*.*"),
                         [](const QString &text) { SysTool::SysStatus(text); }, true, files);

    int unrecognised = 0, ignored = 0;
    TStringList commands;
    QHash<QString, std::pair<QString, QString>> pairs;
    for (const QString &path : files.ToQStringList()) {
        const QString fileName = NameOf(path);
        if (!IsPictureExtension(ExtensionOf(fileName))) {
            Log(QStringLiteral("Not a valid picture extension, ignored. <") + path + u'>', miStatus);
            ++ignored;
            continue;
        }
        QString name = NewAndroidImageFileName(fileName);
        QString folder;
        // The stamp test must come first. "20230514_101530" consists of digits and "_", so
        // ProcessFileName would take it for a camera number and replace its time with the file's.
        if (!IsStandardTimeStamp(name) && !ProcessFileName(path, name)) {
            // "Beach.jpg" becomes "20230514_101530-Beach.jpg" under Unknown, so the original name
            // survives behind the stamp.
            name = CreateStandardTimeStamp(path) + u'-' + name;
            folder = UnknownFolder;
            ++unrecognised;
        }
        name.replace(u'\'', QChar(0x2019));
        if (folder.isEmpty())
            folder = YearOfPicture(name);
        // One spelling per extension lets the name tests in CopyPicture meet the same picture
        // again: ".JPEG" and ".jpeg" both end as ".jpg".
        QString extension = ExtensionOf(name).toLower();
        if (extension == QLatin1String(".jpeg"))
            extension = QStringLiteral(".jpg");
        name = BaseOf(name) + extension;
        const QString destination = target + folder + u'/' + name;
        // The line is both log text and key into pairs. It contains the source path, so two files
        // do not share a key, and the pair is still found after sorting without parsing the text.
        const QString line = QStringLiteral("Copy \"") + path + QStringLiteral("\" \"") + destination + u'"';
        commands.Add(line);
        pairs.insert(line, {path, destination});
    }
    commands.Sort();
    // Written before the first copy, so the log shows the plan, including pictures that a
    // cancelled run does not reach.
    StrngLst::SaveToFile(commands, target + QStringLiteral("Pictures.Log"), false);

    TCounters counters;
    const QStringList lines = commands.ToQStringList();
    // Cancelling is checked between pictures, so a started one is finished, and the summary below
    // still appears.
    for (int i = 0; i < lines.size() && !Cancelled(); ++i) {
        // value() returns a temporary; binding it to a const reference keeps source and
        // destination alive for the loop body.
        const auto &[source, destination] = pairs.value(lines[i]);
        if (i % 100 == 0)
            SysTool::SysStatus(source + u' ' + QString::number(i) + u'/' + QString::number(lines.size()));
        CopyPicture(source, destination, target, parameters, counters);
    }
    // The folder was made at the start in case it was needed; no unrecognised name was sent there
    // in this run.
    if (unrecognised == 0)
        IOLib::DirectoryDelete(unknown, false);

    Log(QStringLiteral("Pictures Copied: ") + QString::number(counters.Copied), miStatus);
    Log(QStringLiteral("Pictures Renamed: ") + QString::number(counters.Renamed), miStatus);
    Log(QStringLiteral("Pictures Unprocessed (Unknown Type in Folder <") + unknown + QStringLiteral(">): ") +
            QString::number(unrecognised),
        miStatus);
    Log(QStringLiteral("Pictures Duplicates Not Copied: ") + QString::number(counters.Duplicates), miStatus);
    Log(QStringLiteral("Files that are not Pictures and ignored: ") + QString::number(ignored), miStatus);
    Log(QStringLiteral("Pictures Deleted: ") + QString::number(counters.Deleted), miStatus);
    Log(QStringLiteral("Pictures Processing Errors: ") + QString::number(counters.Errors), miStatus);
    Log(QStringLiteral("Total Pictures Processed: ") + QString::number(lines.size()), miStatus);
    // Unrecognised and ignored files are not part of TCounters and are reported in the log alone.
    if (countersOut)
        *countersOut = counters;
}

// Must run before the action can be started. The builder prefers the runner's Source and
// Destination and falls back to the trimmed path texts when they are empty. Parms is handed on as
// it is, so "Delete" in it turns on the removal of sources.
void InstallHooks()
{
    SysTool::RegisterBuilder(TProgram::pgOrganizePictures, [](TSystemTools &runner) {
        const QString source = runner.Source.isEmpty() ? runner.SourcePathText.trimmed() : runner.Source;
        const QString target = runner.Destination.isEmpty() ? runner.DestinationPathText.trimmed() : runner.Destination;
        OrganizePictures(source, target, runner.Parms);
    });
}

} // namespace Pictures
