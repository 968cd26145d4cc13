/*
 * Checks the files of a disc folder against a list of names and a parallel file of 16-bit
 * checksums, and writes both for a new disc. SetDiscFolder must succeed first, because it sets the
 * program folder, its parent as the root of the listed paths, and the expected file count. Verify
 * then recomputes the checksum of each listed file that SkipFile does not exempt, LockDVD collects
 * the names and writes list and checksums, and UpdateDVD compares the files found with the list
 * after an optional copy. Messages gather in ErrorList, and QuitFlg stops the checksum loops
 * between two files.
 */
#include "install/TestCD.h"

#include "core/CodePages.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/debug.h"
#include "core/IOLibListings.h"
#include "core/SafeSave.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "core/asmrtns.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace TestCD {

namespace {

constexpr int kReadBlock = 30721;
// Verify stops when the count passes this limit, that is, at the 101st error.
constexpr int kMaxErrors = 100;

// An empty folder stays empty, since adding "/" would turn it into the root of the file system.
QString WithSlash(const QString &folder) { return folder.isEmpty() || folder.endsWith(u'/') ? folder : folder + u'/'; }

QString NamePart(const QString &line)
{
    const qsizetype slash = std::max(line.lastIndexOf(u'\\'), line.lastIndexOf(u'/'));
    return line.mid(slash + 1);
}

bool Contains(const QString &text, const char *part) { return text.contains(QLatin1String(part), Qt::CaseInsensitive); }

uint16_t Crc(const QByteArray &bytes, uint16_t crc)
{
    return asmrtns::CrcRtn(reinterpret_cast<const uint8_t *>(bytes.constData()), uint32_t(bytes.size()), crc);
}

} // namespace

// Looks at the last name part only, without regard to case. Verify and InitializeAndGetPathNames
// both ask it, so a name added here is left out of new lists and ignored in old ones. The checksum
// file has to be among them, as it cannot hold its own checksum. "Install.exe" is skipped, but
// "Install.2.exe" is not, because its complete base name is "Install.2".
bool SkipFile(const QString &Name)
{
    const QString name = NamePart(Name);
    const QFileInfo info(name);
    const auto is = [&name](const char *other) { return name.compare(QLatin1String(other), Qt::CaseInsensitive) == 0; };
    return name.startsWith(QLatin1String("Kyv"), Qt::CaseInsensitive) || is("cdverify.exe") ||
           name.startsWith(QLatin1String("lang"), Qt::CaseInsensitive) || is("Common.801") ||
           name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".apk"), Qt::CaseInsensitive) || is("filechk.crc") ||
           info.completeBaseName().compare(QLatin1String("Install"), Qt::CaseInsensitive) == 0;
}

QString FixPath(const QString &Text)
{
    QString path = Text.trimmed();
    // Everything from the list file's name onward is cut, so choosing the list file or its folder
    // gives the same result.
    const qsizetype at = path.indexOf(ListFileName, 0, Qt::CaseInsensitive);
    if (at >= 0)
        path.truncate(at);
    return WithSlash(path);
}

bool IsDVDPath(const QString &Folder)
{
    // Without the test for empty, the bare list name would be looked up in the current directory.
    return !Folder.isEmpty() && QFileInfo(WinSys::ResolveFileName(WithSlash(Folder) + ListFileName)).isFile();
}

bool IsDVDUpdatePath(const QString &Folder) { return IsDVDPath(Folder); }

bool IsExcludePath(const QString &Path) { return !Contains(Path, "Kyv"); }

// The trailing backslash ties each match to a folder: "/kyv/bible/a.txt" matches, a file
// "/kyv/bible.txt" does not.
bool IsEnglishModule(const QString &Path)
{
    QString path = Path;
    path.replace(u'/', u'\\');
    return Contains(path, "Bible\\") || Contains(path, "BibleUsr\\") || Contains(path, "BibleMsc\\");
}

// A line is later joined to the disc root, so it must name something below it. "\Kyv\a.txt"
// passes; "\Kyv\..\a.txt" fails for its "..", and "\Kyv\" fails for the empty part after the last
// backslash.
bool IsSafeListLine(const QString &Line)
{
    if (!Line.startsWith(u'\\') || Line.startsWith(QLatin1String("\\\\")) || Line.contains(u'/') ||
        Line.contains(u':') || Line.contains(QChar(0)))
        return false;
    const QStringList parts = Line.mid(1).split(u'\\');
    return std::none_of(parts.begin(), parts.end(), [](const QString &part) {
        return part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..");
    });
}

// Gives for bytes in memory what ComputeCRCForFile gives for a file, so the two must stay in step:
// name first, then the content in blocks, FixCRC last. The name counts with its letter case, so a
// renamed file gets a different input even with the same content.
uint16_t CrcWord(const QString &Name, const QByteArray &Bytes)
{
    uint16_t crc = Crc(CodePages::Encode(Name, CodePages::kSystemAnsi), 0xFFFF);
    for (qsizetype at = 0; at < Bytes.size(); at += kReadBlock)
        crc = Crc(Bytes.mid(at, kReadBlock), crc);
    return asmrtns::FixCRC(crc);
}

QStringList DecodeList(const QByteArray &Bytes)
{
    QString text = CodePages::Decode(Bytes, CodePages::kSystemAnsi);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(u'\n');
    // "a\r\nb\r\n" splits into "a", "b" and an empty rest, which is dropped to leave two lines.
    // Empty lines in the middle stay, because a line's position selects its checksum.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray EncodeList(const QStringList &Lines)
{
    QByteArray bytes;
    for (const QString &line : Lines)
        bytes += CodePages::Encode(line, CodePages::kSystemAnsi) + "\r\n";
    return bytes;
}

// ---------------------------------------------------------------- TDiscCheck

void TDiscCheck::AddError(const QString &line) { ErrorList << line; }

void TDiscCheck::Status(const QString &text)
{
    StatusText = text;
    if (ShowStatus)
        ShowStatus(text);
}

// Acts on indexes 0, 10, 20 and so on. Event handlers can run here in the middle of a loop, which
// is what lets a window set QuitFlg.
void TDiscCheck::Pumping(int index)
{
    if (index % 10 != 0)
        return;
    if (Pump)
        Pump();
    else
        QCoreApplication::processEvents();
}

// On false the previous folder and count stay in force. The folder "/m/Kyv/" gives the root "/m/",
// to which the listed lines are relative.
bool TDiscCheck::SetDiscFolder(const QString &Folder)
{
    const QString folder = FixPath(Folder);
    if (!IsDVDPath(folder))
        return false;
    CDTestPath = folder;
    QDir root(folder);
    root.cdUp();
    CDTestPathRoot = WithSlash(root.absolutePath());
    // Each checksum takes two bytes, so a file of 2000 bytes means 1000 listed files; a missing
    // file has size 0 and gives 0.
    FileCount = int(QFileInfo(WinSys::ResolveFileName(CDTestPath + CrcFileName)).size() / 2);
    return true;
}

// Opened tells the caller whether the result is a real checksum. When it is false, the error has
// already been added and counted here, so the caller must not count it again.
uint16_t TDiscCheck::ComputeCRCForFile(const QString &Line, int Index, bool &Opened)
{
    Opened = true;
    const qsizetype slash = Line.lastIndexOf(u'\\');
    if (slash < 0) {
        AddError(Line + u' ');
        ++Errors;
        Opened = false;
        return 0xFFFF;
    }
    QString relative = Line.mid(1);
    relative.replace(u'\\', u'/');
    const QString path = WinSys::ResolveFileName(CDTestPathRoot + relative);
    if (Index % 100 == 0)
        Status(QString::number(Index) + u'/' + QString::number(FileCount) + u' ' + path);
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        AddError(Open_FileName + u' ' + path);
        ++Errors;
        Opened = false;
        return 0;
    }
    // Size is counted in blocks of 2048 bytes, rounded up for each file: 1 byte takes one block,
    // 2049 bytes take two, an empty file none.
    CDSize += (file.size() + 2047) / 2048;
    // The name is taken from the line, not from the disc, so its letter case must be the one used
    // when the checksum was written.
    uint16_t crc = Crc(CodePages::Encode(Line.mid(slash + 1), CodePages::kSystemAnsi), 0xFFFF);
    while (!file.atEnd()) {
        const QByteArray block = file.read(kReadBlock);
        // A failed read returns nothing while the end is not reached; without this exit the loop
        // would never finish.
        if (block.isEmpty())
            break;
        crc = Crc(block, crc);
    }
    return asmrtns::FixCRC(crc);
}

bool TDiscCheck::Verify()
{
    ErrorList.clear();
    Errors = 0;
    CDSize = 0;
    const QString listPath = WinSys::ResolveFileName(CDTestPath + ListFileName);
    QFile listFile(listPath);
    if (CDTestPath.isEmpty() || !listFile.open(QIODevice::ReadOnly)) {
        AddError(Open_FileName + u' ' + CDTestPath + ListFileName);
        Status(CD_Failed);
        return false;
    }
    const QStringList lines = DecodeList(listFile.readAll());
    // Lines and checksums are paired by position alone, so one line too many or too few would
    // shift all later pairs. FileCount dates from SetDiscFolder or LockDVD, not from this call.
    if (lines.size() != FileCount) {
        AddError(File_Corrupted + u' ' + CDTestPath + ListFileName);
        Errors = 1;
        Status(CD_Failed);
        return false;
    }
    QFile crcFile(WinSys::ResolveFileName(CDTestPath + CrcFileName));
    if (!crcFile.open(QIODevice::ReadOnly)) {
        AddError(Open_FileName + u' ' + CDTestPath + CrcFileName);
        Status(CD_Failed);
        return false;
    }
    const QByteArray words = crcFile.read(qint64(lines.size()) * 2);
    for (int i = 0; i < lines.size() && !QuitFlg; ++i) {
        Pumping(i);
        const QString &line = lines[i];
        if (2 * i + 1 >= words.size())
            break;
        // The low byte comes first: 34 12 in hex reads as 0x1234. The casts to uint8_t keep a byte
        // above 127 from being extended with its sign.
        const uint16_t recorded = uint16_t(uint8_t(words[2 * i]) | (uint8_t(words[2 * i + 1]) << 8));
        // A line without any backslash passes this test and, unless SkipFile exempts it, is
        // reported by ComputeCRCForFile.
        if (line.contains(u'\\') && !IsSafeListLine(line)) {
            AddError(File_Corrupted + u' ' + line);
            ++Errors;
        } else if (!SkipFile(line)) {
            bool opened = false;
            const uint16_t word = ComputeCRCForFile(line, i, opened);
            if (opened && word != recorded) {
                AddError(File_Corrupted + u' ' + line);
                ++Errors;
            }
        }
        if (Errors > kMaxErrors)
            break;
    }
    Status(Errors > 0 ? CD_Failed : CD_Passed);
    return Errors == 0;
}

// Rebuilds PathNames from the files below the root, in lower case with backslashes, and clears
// ErrorList on the way, so a caller must save earlier messages first.
void TDiscCheck::InitializeAndGetPathNames()
{
    PathNames.clear();
    ErrorList.clear();
    const QString root = CDTestPathRoot;
    QStringList relative;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QString line = u'\\' + QDir(root).relativeFilePath(path);
        line.replace(u'/', u'\\');
        relative << line;
    }
    std::sort(relative.begin(), relative.end());
    // With root "/m/" and program folder "/m/Kyv/" this becomes "\kyv\", the prefix that the
    // filter below compares with.
    QString programFolder = u'\\' + QDir(root).relativeFilePath(CDTestPath);
    programFolder.replace(u'/', u'\\');
    programFolder = programFolder.toLower() + u'\\';
    const QString listLine = programFolder + ListFileName;
    // On a disc that has no list yet, the list still gets its own line, since LockDVD writes it
    // before computing checksums.
    if (std::none_of(relative.begin(), relative.end(),
                     [](const QString &line) { return Contains(line, "filechk.lst"); }))
        relative << listLine;

    for (qsizetype i = relative.size() - 1; i >= 0; --i) {
        const QString line = relative[i];
        const QString lower = line.toLower();
        // Character 0 is the leading backslash, so this tests the first character of the topmost
        // folder or file name.
        const bool digitFirst = lower.size() > 1 && lower[1].isDigit();
        // Files left out here each add a line to ErrorList, which UpdateDVD takes over into its
        // report; the two filters further down leave files out silently.
        if (lower.endsWith(QLatin1String(".bak")) || Contains(lower, "kyvsetup.exe") ||
            Contains(lower, "cdverify.bat") || Contains(lower, "_filechk.bat") || Contains(lower, "_cdromck.exe") ||
            Contains(lower, "rename.log") || Contains(lower, "recycled") || IsExcludePath(lower) || digitFirst) {
            // The file on disc is not touched: the line is only left out.
            QString path = line.mid(1);
            path.replace(u'\\', u'/');
            AddError(QStringLiteral("DVD Cleanup: File left out <") + root + path + u'>');
            continue;
        }
        if (SkipFile(lower))
            continue;
        // Two or more backslashes mean the file lies in a folder. With the program folder "\kyv\",
        // "\other\akyv.txt" is dropped, while "\akyv.txt" in the root stays.
        if (lower.count(u'\\') >= 2 && !lower.startsWith(programFolder) && !Contains(lower, "BlindSup") &&
            !Contains(lower, "Audio"))
            continue;
        PathNames.prepend(lower);
    }
    // Lower case can change the order: "\B" sorts before "\a", but "\b" after it. UpdateDVD's
    // comparison needs the names in ascending order.
    std::sort(PathNames.begin(), PathNames.end());
}

bool TDiscCheck::LockDVD()
{
    InitializeAndGetPathNames();
    const QString listPath = WinSys::ResolveFolderOf(CDTestPath + ListFileName);
    const QString crcPath = WinSys::ResolveFolderOf(CDTestPath + CrcFileName);
    // The list has to be written before the checksums are computed, because it is itself one of
    // the listed files.
    if (!SafeSave::ReplaceFile(listPath, EncodeList(PathNames))) {
        AddError(Open_FileName + u' ' + listPath);
        Status(CD_Failed);
        return false;
    }
    CDSize = 0;
    Errors = 0;
    FileCount = int(PathNames.size());
    QByteArray words;
    for (int i = 0; i < PathNames.size() && !QuitFlg; ++i) {
        Pumping(i);
        bool opened = false;
        const uint16_t word = ComputeCRCForFile(PathNames[i], i, opened);
        // Low byte first, as Verify reads it. One word is added for each name, even for a file
        // that could not be opened, to keep positions aligned.
        words.append(char(word & 0xFF));
        words.append(char(word >> 8));
    }
    if (QuitFlg || !SafeSave::ReplaceFile(crcPath, words)) {
        AddError(Open_FileName + u' ' + crcPath);
        Status(CD_Failed);
        return false;
    }
    // 512 blocks of 2048 bytes make one MB; 1000 blocks give 1000 / 512 + 1 = 2.
    Status(CD_Passed + u' ' + QString::number(CDSize / 512 + 1) + QStringLiteral(" MB"));
    return true;
}

bool TDiscCheck::CopyDVDUpdate(const QString &UpdateFolder, const std::function<bool()> &Confirm)
{
    // Declining the copy returns true, so UpdateDVD goes on to compare the disc as it stands.
    if (Confirm && !Confirm())
        return true;
    if (!IsDVDPath(CDTestPath)) {
        IOLib::SignalContinue(QStringLiteral("Invalid DVD Path <") + CDTestPath + u'>');
        return false;
    }
    const QString update = FixPath(UpdateFolder);
    if (!IsDVDUpdatePath(update)) {
        IOLib::SignalContinue(QStringLiteral("Invalid DVD Update Path <") + update + u'>');
        return false;
    }
    QDir updateRoot(update);
    updateRoot.cdUp();
    return IOLib::DirectoryCopyTree(updateRoot.absolutePath(), CDTestPathRoot,
                                    [this](const QString &text) { Status(text); }, QStringLiteral("*.*"));
}

bool TDiscCheck::UpdateDVD(const QString &UpdateFolder, const std::function<bool()> &Confirm)
{
    const QString errorsFile = debug::DebugFolder().isEmpty()
                                   ? KyvTypes::UDPath + QStringLiteral("DVDErrors.Txt")
                                   : debug::DebugPathAndFileName(QStringLiteral("DVDErrors.Txt"));
    // The file is written again only when there is something to report, so an old one would
    // otherwise pass for the current result.
    QFile::remove(errorsFile);
    QStringList errors;
    QStringList summary;
    if (CopyDVDUpdate(UpdateFolder, Confirm)) {
        InitializeAndGetPathNames();
        errors = ErrorList;
        // Read after the copy, so a list that came with the update is the one compared.
        QFile listFile(WinSys::ResolveFileName(CDTestPath + ListFileName));
        QStringList recorded;
        if (listFile.open(QIODevice::ReadOnly))
            recorded = DecodeList(listFile.readAll());
        std::sort(recorded.begin(), recorded.end());
        if (!recorded.isEmpty() && !PathNames.isEmpty()) {
            QStringList english, foreign;
            // Stands in for a list that has run out. It sorts after the real names, so the other
            // list is worked off to its end.
            const QString end(QChar(0xFFFF));
            int r = 0, n = 0, step = 0;
            // Merges two sorted lists. For recorded "a", "b" and found "b", "c", the "a" is
            // smaller and counts as missing, "b" advances both sides, and "c" is passed over
            // without a message, since only recorded files can be missing.
            while (r < recorded.size() || n < PathNames.size()) {
                if (++step % 100 == 0)
                    Status(QString::number(step));
                const QString old = r < recorded.size() ? recorded[r].toLower() : end;
                const QString now = n < PathNames.size() ? PathNames[n].toLower() : end;
                if (old < now) {
                    const QString folder = old.left(old.lastIndexOf(u'\\'));
                    // A file directly in the root, such as "\a.txt", has an empty folder part and
                    // is not reported as missing.
                    if (folder.size() > 1) {
                        errors << QStringLiteral("Missing File: ") + recorded[r];
                        summary << QStringLiteral("Missing Module: ") + folder;
                    }
                    ++r;
                    continue;
                }
                if (old == now && NamePart(now) == QLatin1String("version.ext")) {
                    QString relative = now.mid(1);
                    relative.replace(u'\\', u'/');
                    QFile ext(WinSys::ResolveFileName(CDTestPathRoot + relative));
                    if (ext.open(QIODevice::ReadOnly)) {
                        const QStringList lines = DecodeList(ext.readAll());
                        // Only a file with at least three lines adds to the module summary, which
                        // takes its third line.
                        if (lines.size() > 2)
                            (IsEnglishModule(now) ? english : foreign) << lines[2];
                    }
                }
                if (old <= now)
                    ++r;
                if (now <= old)
                    ++n;
            }
            std::sort(english.begin(), english.end());
            std::sort(foreign.begin(), foreign.end());
            QStringList text = {QStringLiteral("(-------------------- English Modules -------------------)"), QString()};
            text << english << QString() << QStringLiteral("(-------------------- Foreign Modules -------------------)")
                 << QString() << foreign;
            const QString summaryFile = KyvTypes::UDPath + QStringLiteral("Summary.Txt");
            SafeSave::ReplaceFile(summaryFile, EncodeList(text));
            Status(QStringLiteral("Module Summary File: ") + summaryFile);
        } else {
            errors << QStringLiteral("Missing file: ") + CDTestPath + ListFileName;
        }
    }
    // Each missing file added its folder, so a module lacking five files would otherwise appear
    // five times.
    summary.removeDuplicates();
    if (!summary.isEmpty())
        errors << QString() << QStringLiteral("Summary") << QString() << summary;
    const bool clean = errors.isEmpty();
    if (clean) {
        errors << QStringLiteral("Update Successful");
    } else {
        errors << QString() << QStringLiteral("Summary File saved in: ") + errorsFile;
        SafeSave::ReplaceFile(errorsFile, EncodeList(errors));
    }
    ErrorList = errors;
    return clean;
}

} // namespace TestCD
