// The catalogue files "Bible.Ctl", "Bible.Ext" and "Bible.Win": their order,
// loading with its checks and clean-up, and saving.
//
// Saving never leaves a half-written catalogue: "Bible.Ctl" and "Bible.Ext"
// are replaced as one set (core/SafeSave.h), so either both hold the new
// catalogue or both the old one; a save that died between the two moves is
// undone by the next load, one that finished is kept. "Bible.Win", the
// listing, is replaced on its own.
#include "engine/BibleFil.h"
#include "engine/BibleCtlCatalogueFiles.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "engine/BibleFilNeighbourStandIns.h"

#include "core/IOLibFolders.h"
#include "core/IOLibRecordFiles.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "platform/FileApi.h"
#include "platform/StringList.h"

#include <QByteArrayList>
#include <QFile>
#include <QSet>

#include <algorithm>

using namespace BibleFil;
namespace SI = BibleFilNeighbourStandIns;

namespace {

const QString CtlName = QStringLiteral("Bible.Ctl");
const QString ExtName = QStringLiteral("Bible.Ext");
const QString WinName = QStringLiteral("Bible.Win");
const QString SavSuffix = QStringLiteral(".Sav");

// The standard text form of the program's writer: UTF-8 with its mark when
// any character lies above 127, else 7-bit text; CR LF after every line.
QByteArray EncodeLines(const QStringList &lines)
{
    TStringList list;
    list.AddStrings(lines);
    return StrngLst::EncodeLines(list);
}

QStringList LinesOf(const TStringList &list)
{
    QStringList lines;
    lines.reserve(list.Count());
    for (int i = 0; i < list.Count(); ++i)
        lines << list[i];
    return lines;
}

// Writes the files of one save as a set: all of them or none.
bool WriteFilesTogether(const QString &path, const QList<SafeSave::TNewFile> &contents)
{
    return !path.isEmpty() && IOLib::MakeDir(path) && SafeSave::ReplaceFiles(contents);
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

QList<SafeSave::TNewFile> BibleFil::CatalogueContents(TBibleCtl &catalogue, const QString &path, QStringList &listing)
{
    const TModuleHandles order = catalogue.BibleControlSort();
    QByteArray records;
    QStringList texts;
    for (TModuleHandle b : order) {
        const TBibleControl &entry = catalogue.Record(b);
        const TBibleControlV &entryV = catalogue.Texts(b);
        // A line break would shift every later entry of "Bible.Ext".
        if (HoldsLineBreak(entryV)) {
            IOLib::SignalContinue(QStringLiteral("Damaged Module: ") + entryV.ModuleAbr + QLatin1Char(' ')
                               + entryV.ModulePath);
            continue;
        }
        listing.append(TBibleCtl::FileSaveBibleControlEntry(entry, entryV));
        records += EncodeBibleControl(entry);
        texts += TextLines(entryV);
    }
    Q_ASSERT(records.size() == texts.size() / BibleControlTextCount * BibleControlRecordSize);
    // The records, their texts and the readable listing of the same entries
    // are one set: a kill never leaves a listing of another catalogue.
    return {{path + CtlName, records}, {path + ExtName, EncodeLines(texts)}, {path + WinName, EncodeLines(listing)}};
}

QList<SafeSave::TNewFile> BibleFil::CatalogueFiles(TBibleCtl &catalogue, const QString &folder)
{
    QStringList listing;
    return CatalogueContents(catalogue, WinSys::MakePath(folder), listing);
}

bool TBibleCtl::FileSaveBibleControl(const QString &path, QStringList &listing)
{
    if (WriteFilesTogether(path, CatalogueContents(*this, path, listing)))
        return true;
    IOLib::SignalContinue(QStringLiteral("BibleFil.FileSave: Catalogue not saved: <") + path + CtlName
                       + QStringLiteral("> The catalogue files were left as they were."));
    return false;
}

bool TBibleCtl::FileSave(const QString &folder)
{
    if (!ChangeFlg)
        return true;
    const QString path = WinSys::MakePath(folder);
    QStringList listing;
    if (!FileSaveBibleControl(path, listing))
        return false;
    ChangeFlg = false;
    return true;
}

void TBibleCtl::DeleteBibleCtlFiles(const QString &path)
{
    for (const QString &name : {WinName, CtlName, ExtName})
        WinSys::FileDelete(path + name, true);
}

// ---------------------------------------------------------------- loading

void TBibleCtl::RestoreInterruptedSave(const QString &path)
{
    // The recovery finishes every journal of the folder, those of other
    // operations as well: the catalogue was restored only when one of its
    // own files is another file afterwards.
    const auto stamps = [&path] {
        QByteArrayList files;
        for (const QString &name : {WinName, CtlName, ExtName})
            files << Platform::FileStamp(WinSys::ResolveFileName(path + name));
        return files;
    };
    const QByteArrayList before = stamps();
    if (SafeSave::RecoverInterruptedSet({path + CtlName, path + ExtName}) && stamps() != before)
        WinSys::StartupLog(QStringLiteral("BibleFil.FileLoad: restored the catalogue of an interrupted save in <") + path
                           + QLatin1Char('>'));
    // The catalogue is whole now: what interrupted saves left beside it goes.
    SafeSave::RemoveLeftoverTemps(path);
}

// Before the entries are checked against their folders: a replacement of a
// module's files, of a note set's files or of a module folder (a compile, a
// note save, a restore) that a kill left halfway is finished or undone, so
// that no module looks missing for a folder that is only moved aside.
void TBibleCtl::RecoverModuleFolders()
{
    QSet<QString> folders;
    for (TModuleHandle i = 0; i <= MaxBibleControlItems(); ++i) {
        const TBibleControl &entry = BibleControl[size_t(i)];
        if (!IsDefined(entry.ModuleHeader) || entry.ModuleCode == mcUndefined)
            continue;
        EntryPtr = i;
        QString folder = GetModulePath();
        while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        if (folder.isEmpty() || !(IsOnHardDrive(folder) || IsOnUserHardDrive(folder) || IsOnSharedHardDrive(folder)))
            continue;
        folders << folder << WinSys::ExtractFilePath(folder);
    }
    for (const QString &folder : std::as_const(folders))
        if (IOLib::Directory_Exists(folder))
            SafeSave::RecoverFileSets(folder);
    // Then what runs killed before their journals left there goes: the new
    // files a save had written beside its targets (a note set's, a module's,
    // a desktop's in the user data folder), which no journal names.
    for (const QString &folder : std::as_const(folders))
        SafeSave::RemoveDeadRunTemps(folder, QString(), false);
    const QString user = WinSys::UnMakePath(KyvTypes::UDPath);
    if (!user.isEmpty())
        SafeSave::RemoveDeadRunTemps(user, QString(), true);
}

void TBibleCtl::ResetForRebuild(const QString &path, const QString &message)
{
    DeleteControlFile();
    DeleteBibleCtlFiles(path);
    IOLib::SignalContinue(message);
}

bool TBibleCtl::LoadEntries(const QString &path)
{
    TStringList raw;
    if (!StrngLst::LoadFromFileRaw(raw, path + ExtName))
        return false;
    const QStringList lines = LinesOf(raw);
    const qsizetype count = lines.size() / BibleControlTextCount;
    if (lines.size() % BibleControlTextCount != 0 || count > MaxModuleHandle + 1) {
        ResetForRebuild(path, QStringLiteral("Bible.Ext Corrupted: <") + path + ExtName + QLatin1Char('>'));
        return false;
    }
    // Both names are found whatever their letter case: a catalogue copied
    // from a case-insensitive disk may spell them "BIBLE.CTL", "BIBLE.EXT".
    QFile ctl(WinSys::ResolveFileName(path + CtlName));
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
            remove = IsOnHardDrive(folder) && !IOLib::Directory_Exists(folder);
        }
        if (remove)
            DeleteEntry(i);
    }
}

void TBibleCtl::FileLoad(const QString &folder)
{
    const QString path = WinSys::MakePath(folder);
    RestoreInterruptedSave(path);
    InitialBibleCtl();
    LoadEntries(path);
    InitialFastIndexing();
    RecoverModuleFolders();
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
    if (!KyvTypes::UDPath.isEmpty() && WinSys::CompareFileName(KyvTypes::UDPath, KyvTypes::HDPath) != 0)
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
    TStringList lines;
    StrngLst::LoadFromFile(lines, folder + WinName);
    WinSys::StartupLog(title);
    for (int i = 0; i < lines.Count(); ++i)
        WinSys::StartupLog(lines[i]);
}

void TBibleCtl::ControlFileSaveRestore(const QString &path)
{
    const bool saved = WinSys::File_Exists(path + CtlName + SavSuffix);
    const bool recording = SI::IsScreenRecorderActive();
    if (saved && !recording) {
        for (const QString &name : {WinName, CtlName, ExtName})
            IOLib::FileRename(path + name + SavSuffix, path + name);
    } else if (!saved && recording) {
        for (const QString &name : {WinName, CtlName, ExtName})
            WinSys::FileCopy(path + name, path + name + SavSuffix, false);
    }
}
