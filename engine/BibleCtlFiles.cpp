// The catalogue files "Bible.Ctl", "Bible.Ext" and "Bible.Win": their order,
// loading with its checks and clean-up, and saving.
//
// Saving never leaves a half-written catalogue: all three files are written
// to temporary files in the same folder first; only when every one of them
// was written are the old "Bible.Ctl" and "Bible.Ext" moved aside and the new
// ones moved in, and any failure puts the old pair back. A run that dies
// between those renames leaves the old pair as ".Bak" files, which the next
// load puts back.
#include "engine/BibleFil.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "engine/CatalogueStandIns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace BibleFil;
namespace SI = CatalogueStandIns;

namespace {

const QString CtlName = QStringLiteral("Bible.Ctl");
const QString ExtName = QStringLiteral("Bible.Ext");
const QString WinName = QStringLiteral("Bible.Win");
const QString BakSuffix = QStringLiteral(".Bak");
const QString SavSuffix = QStringLiteral(".Sav");

// The standard text form: UTF-8 with its mark when any character lies above
// 127, else 7-bit text; every line ends with CR LF.
QByteArray EncodeLines(const QStringList &lines)
{
    bool wide = false;
    for (const QString &line : lines)
        for (QChar c : line)
            wide = wide || c.unicode() > 127;
    QByteArray bytes = wide ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (const QString &line : lines) {
        bytes += wide ? line.toUtf8() : line.toLatin1();
        bytes += "\r\n";
    }
    return bytes;
}

// Writes Bytes to a new temporary file beside Target and returns its name;
// empty when it could not be written completely.
QString WriteTemporary(const QString &target, const QByteArray &bytes)
{
    if (SaveFaults().Write && SaveFaults().Write(target))
        return QString();
    QTemporaryFile file(target + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    bool written = file.write(bytes) == bytes.size() && file.flush();
#ifdef Q_OS_UNIX
    written = written && ::fsync(file.handle()) == 0;
#endif
    const QString name = file.fileName();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        QFile::remove(name);
        return QString();
    }
    return name;
}

struct TReplacement {
    QString Temporary;
    QString Target;
    bool MovedAside = false;
    bool MovedIn = false;
};

// Moves every temporary file over its target as one step: either all
// targets hold the new contents or all hold the old ones.
bool ReplaceTogether(QList<TReplacement> &files)
{
    bool ok = true;
    for (TReplacement &file : files) {
        if (!QFileInfo::exists(file.Target))
            continue;
        file.MovedAside = SI::FileRename(file.Target, file.Target + BakSuffix);
        ok = ok && file.MovedAside;
    }
    for (TReplacement &file : files) {
        if (!ok)
            break;
        const bool refused = SaveFaults().Move && SaveFaults().Move(file.Target);
        file.MovedIn = !refused && SI::FileRename(file.Temporary, file.Target);
        ok = file.MovedIn;
    }
    for (TReplacement &file : files) {
        if (ok) {
            if (file.MovedAside)
                QFile::remove(file.Target + BakSuffix);
            continue;
        }
        if (file.MovedIn)
            QFile::remove(file.Target);
        if (file.MovedAside)
            SI::FileRename(file.Target + BakSuffix, file.Target);
        QFile::remove(file.Temporary);
    }
    return ok;
}

bool WriteFilesTogether(const QString &path, const QList<QPair<QString, QByteArray>> &contents)
{
    if (!QDir().mkpath(path))
        return false;
    QList<TReplacement> files;
    for (const auto &[name, bytes] : contents) {
        const QString target = path + name;
        const QString temporary = WriteTemporary(target, bytes);
        if (temporary.isEmpty()) {
            for (const TReplacement &file : std::as_const(files))
                QFile::remove(file.Temporary);
            return false;
        }
        files.append(TReplacement{temporary, target});
    }
    return ReplaceTogether(files);
}

bool HoldsLineBreak(const TBibleControlV &texts)
{
    for (const QString *text : {&texts.ModuleAbr, &texts.ModulePath, &texts.ModuleTitle, &texts.ModuleFontName,
                                &texts.ModuleFixedFontName, &texts.ModuleCDPath, &texts.ModuleAssociatedBibleVersion,
                                &texts.ModuleAuthor, &texts.ModuleCategories})
        if (text->contains(QLatin1Char('\r')) || text->contains(QLatin1Char('\n')))
            return true;
    return false;
}

QStringList TextLines(const TBibleControlV &texts)
{
    return {texts.ModuleAbr,           texts.ModulePath,   texts.ModuleTitle,
            texts.ModuleFontName,      texts.ModuleFixedFontName, texts.ModuleCDPath,
            texts.ModuleAssociatedBibleVersion, texts.ModuleAuthor, texts.ModuleCategories};
}

TBibleControlV TextsFrom(const QStringList &lines, qsizetype first)
{
    TBibleControlV texts;
    QString *fields[] = {&texts.ModuleAbr,          &texts.ModulePath,   &texts.ModuleTitle,
                         &texts.ModuleFontName,     &texts.ModuleFixedFontName, &texts.ModuleCDPath,
                         &texts.ModuleAssociatedBibleVersion, &texts.ModuleAuthor, &texts.ModuleCategories};
    for (int i = 0; i < BibleControlTextCount; ++i)
        *fields[i] = lines.at(first + i);
    return texts;
}

QString Quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The group a module is written under in the catalogue files.
QString SortGroup(const TBibleControl &entry, const QString &abbr)
{
    if (CompareModuleAbr(abbr, QStringLiteral("Notes")) == 0)
        return ConvertFromModuleCode(entry.ModuleCode) + QStringLiteral("  ");
    switch (entry.ModuleCode) {
    case mcNonStdBible:
    case mcApocrypha:
    case mcKoran:
        return QStringLiteral("Bible");
    case mcBook:
    case mcDictionary:
    case mcLibraryIndex:
    case mcLanguageTranslation:
    case mcDailyDevotional:
    case mcDailyDevotionalMorningEvening:
        return QStringLiteral("Book");
    case mcXrefs:
    case mcBibleText:
    case mcThemes:
    case mcNonStdBibleText:
    case mcApocryphaText:
    case mcKoranText:
    case mcQuietTimeDiary:
        return QStringLiteral("Notes");
    default:
        return ConvertFromModuleCode(entry.ModuleCode);
    }
}

bool IsDefined(TModuleHeader header) { return header == mhActiveHeader || header == mhInactiveHeader; }

} // namespace

BibleFil::TSaveFaults &BibleFil::SaveFaults()
{
    static TSaveFaults faults;
    return faults;
}

int BibleFil::SortCompare(const QString &a, const QString &b)
{
    const qsizetype length = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const int x = i < a.size() ? a.at(i).unicode() : ' ';
        const int y = i < b.size() ? b.at(i).unicode() : ' ';
        if (x != y)
            return x - y;
    }
    return 0;
}

// ---------------------------------------------------------------- order

TModuleHandles TBibleCtl::BibleControlSort()
{
    ChangeFlg = true;
    struct TKey {
        QString Key;
        TModuleHandle Handle;
    };
    QList<TKey> keys;
    for (TModuleHandle i = 0; i <= MaxBibleControlItems() && i < Capacity(); ++i) {
        const TBibleControl &entry = BibleControl[size_t(i)];
        if (!IsDefined(entry.ModuleHeader))
            continue;
        QString abbr = BibleControlV[size_t(i)].ModuleAbr;
        const QString group = SortGroup(entry, abbr);
        if (IsUserCompiledTextModuleName(abbr))
            abbr[0] = QLatin1Char('!');
        const QString key = ConvertFromModuleHeader(entry.ModuleHeader) + QLatin1Char(' ') + group
                          + QLatin1Char(' ') + abbr;
        keys.append(TKey{UniCode::ToUpper(key), i});
    }
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TKey &a, const TKey &b) { return SortCompare(a.Key, b.Key) < 0; });
    TModuleHandles order;
    for (const TKey &key : std::as_const(keys))
        order.append(key.Handle);
    EndAccess();
    return order;
}

// ---------------------------------------------------------------- listing line

QString TBibleCtl::FileSaveBibleControlEntry(const TBibleControl &e, const TBibleControlV &v)
{
    const QChar blank = QLatin1Char(' ');
    QString line = ConvertFromModuleHeader(e.ModuleHeader) + blank + ConvertFromModuleCode(e.ModuleCode) + blank
                 + v.ModuleAbr + blank + ConvertFromCodePage(e.ModuleCodePage) + blank
                 + LanguageName(e.ModuleLanguageCode) + blank + ConvertFromModuleDBCode(e.ModuleDBCode) + blank
                 + QString::number(e.ModuleIndex) + blank + Quoted(v.ModulePath) + blank + Quoted(v.ModuleTitle)
                 + blank + Quoted(v.ModuleFontName) + blank + FontStyleToStr(e.ModuleFontStyle) + blank
                 + Quoted(v.ModuleFixedFontName) + blank + QString::number(e.ModuleRadix) + blank
                 + BoolToStr(e.ModuleExtension) + blank + Quoted(v.ModuleCDPath) + blank
                 + QString::number(e.ModuleNoteIndex) + blank + BoolToStr(e.ModuleUserCompiled) + blank
                 + QString::number(e.ModuleErrorCount) + blank + Quoted(SI::AnsiBytesToUnicode(e.ModuleDate))
                 + blank + Quoted(v.ModuleAssociatedBibleVersion) + blank + BoolToStr(e.ModuleSmartScrolling)
                 + blank + Quoted(v.ModuleAuthor) + blank + Quoted(v.ModuleCategories)
                 + QStringLiteral(" Unicode=") + BoolToStr(e.ModuleUnicode) + QStringLiteral(" ReverseText=")
                 + BoolToStr(e.ModuleReverseText) + QStringLiteral(" SpecialFont=")
                 + BoolToStr(e.ModuleUseSpecialFont) + QStringLiteral(" BibleSquareBracketsAsBrackets=")
                 + BoolToStr(e.ModuleBibleSquareBracketsAsBrackets);
    return line.replace(QStringLiteral(" \"\""), QStringLiteral(" \"*\""));
}

// ---------------------------------------------------------------- saving

bool TBibleCtl::FileSaveBibleControl(const QString &path, QStringList &listing)
{
    const TModuleHandles order = BibleControlSort();
    QByteArray records;
    QStringList texts;
    for (TModuleHandle b : order) {
        const TBibleControl &entry = BibleControl[size_t(b)];
        const TBibleControlV &entryV = BibleControlV[size_t(b)];
        // A line break would shift every later entry of "Bible.Ext".
        if (HoldsLineBreak(entryV)) {
            IOLib::SignalContinue(QStringLiteral("Damaged Module: ") + entryV.ModuleAbr + QLatin1Char(' ')
                               + entryV.ModulePath);
            continue;
        }
        listing.append(FileSaveBibleControlEntry(entry, entryV));
        records += EncodeBibleControl(entry);
        texts += TextLines(entryV);
    }
    Q_ASSERT(records.size() == texts.size() / BibleControlTextCount * BibleControlRecordSize);
    if (WriteFilesTogether(path, {{CtlName, records}, {ExtName, EncodeLines(texts)}}))
        return true;
    IOLib::SignalContinue(QStringLiteral("BibleFil.FileSave: Catalogue not saved: <") + path + CtlName
                       + QStringLiteral("> The catalogue files were left as they were."));
    return false;
}

bool TBibleCtl::FileSave(const QString &path)
{
    if (!ChangeFlg)
        return true;
    QStringList listing;
    if (!FileSaveBibleControl(path, listing))
        return false;
    if (!WriteFilesTogether(path, {{WinName, EncodeLines(listing)}})) {
        IOLib::SignalContinue(QStringLiteral("BibleFil.FileSave: File not saved: <") + path + WinName + QLatin1Char('>'));
        return false;
    }
    ChangeFlg = false;
    return true;
}

void TBibleCtl::DeleteBibleCtlFiles(const QString &path)
{
    for (const QString &name : {WinName, CtlName, ExtName})
        SI::FileDelete(path + name);
}

// ---------------------------------------------------------------- loading

void TBibleCtl::RestoreInterruptedSave(const QString &path)
{
    const bool pairWhole = QFileInfo::exists(path + CtlName) && QFileInfo::exists(path + ExtName);
    const bool backupWhole = QFileInfo::exists(path + CtlName + BakSuffix) && QFileInfo::exists(path + ExtName + BakSuffix);
    if (pairWhole || !backupWhole)
        return;
    WinSys::StartupLog(QStringLiteral("BibleFil.FileLoad: restoring the catalogue of an interrupted save in <") + path
                   + QLatin1Char('>'));
    SI::FileRename(path + CtlName + BakSuffix, path + CtlName);
    SI::FileRename(path + ExtName + BakSuffix, path + ExtName);
}

void TBibleCtl::ResetForRebuild(const QString &path, const QString &message)
{
    DeleteControlFile();
    DeleteBibleCtlFiles(path);
    IOLib::SignalContinue(message);
}

bool TBibleCtl::LoadEntries(const QString &path)
{
    QStringList lines;
    if (!SI::LoadFromFileRaw(lines, path + ExtName))
        return false;
    const qsizetype count = lines.size() / BibleControlTextCount;
    if (lines.size() % BibleControlTextCount != 0 || count > MaxModuleHandle + 1) {
        ResetForRebuild(path, QStringLiteral("Bible.Ext Corrupted: <") + path + ExtName + QLatin1Char('>'));
        return false;
    }
    QFile ctl(path + CtlName);
    if (!ctl.open(QIODevice::ReadOnly) || ctl.size() % BibleControlRecordSize != 0) {
        ctl.close();
        ResetForRebuild(path, QStringLiteral("Bible.Ctl Corrupted: <") + path + CtlName + QLatin1Char('>'));
        return false;
    }
    // A shorter "Bible.Ctl" leaves the missing records zero (undefined, and
    // cleaned out below); extra records are ignored.
    const QByteArray records = ctl.read(qint64(count) * BibleControlRecordSize);
    const int n = int(count);
    GrowArrays(n);
    for (int i = 0; i < n; ++i) {
        BibleControl[size_t(i)] = DecodeBibleControl(records, i * BibleControlRecordSize);
        LocalControl[size_t(i)].ModuleNoteType = ModuleCodeToNoteType(BibleControl[size_t(i)].ModuleCode);
        BibleControlV[size_t(i)] = TextsFrom(lines, qsizetype(i) * BibleControlTextCount);
    }
    NextBibleControlFreeEntry = n;
    return true;
}

void TBibleCtl::CleanLoadedEntries()
{
    for (TModuleHandle i = MaxBibleControlItems(); i >= 0; --i) {
        const TBibleControl &entry = BibleControl[size_t(i)];
        const QString abbr = BibleControlV[size_t(i)].ModuleAbr;
        if (IsInstallationModule(abbr))
            continue;
        bool remove = !IsDefined(entry.ModuleHeader) || entry.ModuleCode == mcUndefined || !ValidateModuleAbr(abbr)
                   || !SI::IsModuleLoadedForScreenRecorder(abbr, entry.ModuleCode);
        if (!remove && entry.ModuleDBCode == dbBinary) {
            EntryPtr = i;
            const QString folder = GetModulePath();
            remove = IsOnHardDrive(folder) && !SI::Directory_Exists(folder);
        }
        if (remove)
            DeleteEntry(i);
    }
}

void TBibleCtl::FileLoad(const QString &path)
{
    RestoreInterruptedSave(path);
    InitialBibleCtl();
    LoadEntries(path);
    InitialFastIndexing();
    CleanLoadedEntries();
    if (!GetControlFileExists()) {
        DeleteControlFile();
        DeleteBibleCtlFiles(path);
        SetCdRomPath(QString());
        SetHardDiskPath(QString());
        SetUserHardDiskPath(QString());
        SetCdDate(QStringLiteral("0000/00/00"));
    }
    DefaultModule.fill(0);
    EndAccess();
}

bool TBibleCtl::GetControlFileExists()
{
    if (!FindModuleType(VSN, 0)) {
        WinSys::StartupLog(QStringLiteral("ControlFile - No Bible Modules"));
        return false;
    }
    if (GetModulePath().isEmpty()) {
        WinSys::StartupLog(QStringLiteral("ControlFile - No Path for Bible Module"));
        return false;
    }
    if (GetPgm() == QLatin1String("Reconfigure")) {
        WinSys::StartupLog(QStringLiteral("ControlFile - Reconfigure"));
        return false;
    }
    return true;
}

void TBibleCtl::DeleteControlFile()
{
    for (TModuleHandle i = 0; i <= MaxBibleControlItems() && i < Capacity(); ++i) {
        if (BibleControl[size_t(i)].ModuleCode == mcControl)
            continue;
        EntryPtr = i;
        const QString folder = GetModulePath();
        if (folder.isEmpty() || folder == QLatin1String("*") || IsOnHardDrive(folder) || IsOnUserHardDrive(folder)
            || IsOnCDRom(folder))
            SetHeaderOf(i, mhUndefined);
    }
    ChangeFlg = true;
    SetPgm(QStringLiteral("Reconfigure"));
    // Without a user data folder there is nowhere to write; never fall back
    // to the current folder.
    if (!KyvTypes::UDPath.isEmpty() && SI::CompareFileName(KyvTypes::UDPath, KyvTypes::HDPath) != 0)
        FileSave(KyvTypes::UDPath);
    InitialFastIndexing();
    if (!KyvTypes::UDPath.isEmpty())
        DeleteBibleCtlFiles(KyvTypes::UDPath);
    EndAccess();
}

void TBibleCtl::BibleWinLog(const QString &title)
{
    const QString folder = KyvTypes::UDPath;
    FileSave(folder);
    QStringList lines;
    SI::LoadFromFile(lines, folder + WinName);
    WinSys::StartupLog(title);
    for (const QString &line : std::as_const(lines))
        WinSys::StartupLog(line);
}

void TBibleCtl::ControlFileSaveRestore(const QString &path)
{
    const bool saved = SI::File_Exists(path + CtlName + SavSuffix);
    const bool recording = SI::IsScreenRecorderActive();
    if (saved && !recording) {
        for (const QString &name : {WinName, CtlName, ExtName})
            SI::FileRename(path + name + SavSuffix, path + name);
    } else if (!saved && recording) {
        for (const QString &name : {WinName, CtlName, ExtName})
            SI::FileCopy(path + name, path + name + SavSuffix);
    }
}
