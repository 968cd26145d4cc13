#pragma once
// The module catalogue: every module the program knows (Bible versions,
// commentaries, dictionaries, books, images, note sets, players and the
// control entries that record installation facts), kept in one program-wide
// TBibleCtl object and stored in the user data folder as "Bible.Ctl",
// "Bible.Ext" and the listing "Bible.Win".
//
// The catalogue works as one shared cursor: a caller selects an entry (by
// abbreviation, by module address or by number), reads or changes its fields
// through the getters and setters, and releases it with EndAccess. Getters
// with nothing selected throw ERangeError; setters with nothing selected save
// the catalogue and raise SystemError through Signal.
//
// Unit BibleFil is this header; its routines live in ten files, by group:
//   BibleCtl.cpp              the cursor: FindModule, FindModuleType,
//                             GetNextModuleHandle, the GetModule.../SetModule...
//                             fields, default notes, InitialFastIndexing
//   BibleCtlFiles.cpp         the files: FileLoad, FileSave, BibleControlSort,
//                             DeleteControlFile, ControlFileSaveRestore, BibleWinLog
//   BibleCtlRecord.cpp        the 43-byte record and the names of the
//                             enumerations: Encode/DecodeBibleControl,
//                             ConvertTo.../ConvertFrom..., CompareModuleAbr
//   BibleCtlRegister.cpp      AddModuleWithModuleCode, AddModuleWithNoteType,
//                             DeleteEntry, DeleteInactiveEntries
//   BibleCtlVersionData.cpp   AddModuleFromVersionData
//   BibleCtlFolders.cpp       where paths lie: GetModulePath, IsOnCDRom,
//                             IsOnHardDrive..., Path_Exists, the disc, and the
//                             control entries (GetPgm/SetPgm, GetSystemInfo...)
//   BibleCtlStartup.cpp       start-up: InitialBibleCtl, GetHDPath, GetUDPath,
//                             GetSDPath, GetSPPath, GetCdPath, IsDebugMode,
//                             FindDebugPath, SystemConfigurationInformation
//   BibleCtlNoteControlData.cpp  text note sets in the catalogue:
//                             AddModuleFromNoteControlData, GetModuleNoteControlFile
//   BibleCtlNoteControl.cpp   a note set's control file (BibleFilNoteControl.h):
//                             LoadNotesCtl, SaveNotesCtl, InitNotesCtl
//   BibleCtlQueries.cpp       questions about modules: names and titles, chosen
//                             themes and cross references, fonts, dates, file
//                             classes, language, translated titles
#include "core/KyvTypes.h"
#include "engine/BibleFilNoteControl.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <stdexcept>
#include <vector>

// ------------------------------------------------------------------ types

enum TModuleHeader : quint8 {
    mhUndefined = 0,      // the number is free or the entry is deleted
    mhActiveHeader = 1,   // usable
    mhInactiveHeader = 2, // known, but its files are unreachable (disc not inserted)
};

enum TDataBaseType : quint8 { dbText = 0, dbBinary = 1, dbUndefined = 2, dbVirtual = 3 };

// Editions of the program disc; cdUnknown means no disc.
enum TCDType : quint8 {
    cdKyvXP = 0,
    cdKyvAudio = 1,
    cdKyvPocket = 2,
    cdKyvClassic = 3,
    cdKyvLegacy = 4,
    cdUnknown = 5,
};
constexpr int TCDTypeCount = 6;

// Bits of a module's font style byte.
enum TModuleFontStyleBit : quint8 { fsBoldBit = 0, fsItalicBit = 1, fsUnderlineBit = 2, fsStrikeOutBit = 3 };

// A catalogue entry number, -1..65535; -1 = nothing selected.
using TModuleHandle = qint32;
using TModuleHandles = QList<TModuleHandle>;

// The engine's record of one open module (engine calls).
struct TMds;
using TMdsPtr = TMds *;

constexpr int BibleControlRecordSize = 43; // one "Bible.Ctl" record
constexpr int BibleControlTextCount = 9;   // "Bible.Ext" lines per entry
constexpr int ModuleDateMaxLength = 10;    // one-byte characters of ModuleDate
constexpr int BibleControlGrowStep = 128;
// A new catalogue's room: enough for a small library without making (and
// touching) rows for hundreds of entries; a larger one grows in steps.
constexpr int BibleControlFirstBlock = 16;
constexpr int MaxModuleHandle = 65535;

// The stored binary part of one entry: one "Bible.Ctl" record.
struct TBibleControl {
    TModuleHeader ModuleHeader = mhUndefined;
    TModuleCode ModuleCode = mcBible;
    TCodePage ModuleCodePage = CDPG_English;
    TLanguageCode ModuleLanguageCode = lcEnglish;
    TDataBaseType ModuleDBCode = dbText;
    qint32 ModuleIndex = 0; // 0..3; not 0 marks a combined module
    quint8 _ModuleFontTranslate = 0; // carried unchanged
    quint8 ModuleFontStyle = 0;      // TModuleFontStyleBit bits
    bool ModuleReverseText = false;
    qint32 ModuleRadix = 0; // notes per note file; 0 reads as 50
    bool ModuleExtension = false;
    qint32 ModuleNoteIndex = 0;
    bool ModuleUserCompiled = false;
    qint32 ModuleErrorCount = 0;
    QByteArray ModuleDate; // at most 10 one-byte (ANSI) characters
    bool ModuleSmartScrolling = false;
    bool ModuleUnicode = false;
    bool ModuleUseSpecialFont = false;
    bool ModuleBibleSquareBracketsAsBrackets = false;
    std::array<quint8, 2> Pad{}; // reserved; carried as read

    bool operator==(const TBibleControl &) const = default;
};

// The nine texts of one entry: nine "Bible.Ext" lines, in this order.
struct TBibleControlV {
    QString ModuleAbr;
    QString ModulePath; // with a root token; "*" when none
    QString ModuleTitle;
    QString ModuleFontName;
    QString ModuleFixedFontName;
    QString ModuleCDPath; // with the "&cd" token; "*" when none
    QString ModuleAssociatedBibleVersion;
    QString ModuleAuthor;
    QString ModuleCategories;

    bool operator==(const TBibleControlV &) const = default;
};

// The run-time part of one entry; never stored. Row k of the LocalControl
// array doubles as row k of the per-note-type table (IndexNoteTypes).
struct TLocalControl {
    qint32 FontIndex = -1;
    TMdsPtr ModuleDatabasePtr = nullptr;
    TNoteType ModuleNoteType = ntUndefined;
    TNotePtr ModuleNotePtr = -1;
    bool Selected = false;
    bool SelectedDomain = false;
    std::array<TModuleHandle, TNoteTypeCount> IndexNoteTypes;

    TLocalControl() { IndexNoteTypes.fill(-1); }
};

struct TDefaultNoteName {
    TNoteType NoteType = ntUndefined;
    QString ModuleAbr;
};

// One line of the abbreviation index: an upper-case abbreviation or folder
// alias and the entry number it stands for.
struct TIndexModuleAbr {
    QString Abr;
    TModuleHandle Handle = -1;
};
using TIndexModuleAbrs = QList<TIndexModuleAbr>;

// A getter met no valid selection: a programming error of the caller.
class ERangeError : public std::out_of_range {
public:
    explicit ERangeError(const QString &text);
};

// ------------------------------------------------------------------ TBibleCtl

class TBibleCtl {
public:
    TBibleCtl();
    ~TBibleCtl();
    TBibleCtl(const TBibleCtl &) = delete;
    TBibleCtl &operator=(const TBibleCtl &) = delete;

    // Empties the catalogue (capacity 256, nothing selected, unchanged).
    void InitialBibleCtl();

    // ---- selection
    TModuleHandle GetModuleHandle() const { return EntryPtr; }
    void SetModuleHandle(TModuleHandle value);
    void EndAccess() { SetModuleHandle(-1); }
    int MaxBibleControlItems() const { return NextBibleControlFreeEntry - 1; }
    bool ValidHeader() const;
    // Enumerates the defined entries: start with -1; false after the last.
    bool GetNextModuleHandle(TModuleHandle &handle);
    int Capacity() const { return int(BibleControl.size()); }

    // ---- lookup
    bool FindModule(const QString &abbr);
    bool FindActiveModule(const QString &abbr);
    bool FindModuleType(TNoteType noteType, TNotePtr notePtr);
    TModuleHandle GetModuleOldest();

    // ---- entries and indexes
    void ClearAllSelectedModules();
    void SetSelected(bool value);
    void GrowArrays(int n);
    void InitialFastIndexing();
    void InitialFastIndexingEntryAdd(TModuleHandle handle, TNoteType noteType);
    void InitialFastIndexingEntryDelete(const QString &abbr, TNoteType noteType);
    const TIndexModuleAbrs &IndexModuleAbrs() const { return FIndexModuleAbrs; }
    int IndexNoteTypesCount(TNoteType noteType) const;

    // ---- fields of the selected entry
    TModuleHeader GetModuleHeader() const;
    void SetModuleHeader(TModuleHeader value);
    QString GetModuleAbr() const;
    void SetModuleAbr(const QString &value);
    TModuleCode GetModuleCode() const;
    void SetModuleCode(TModuleCode value);
    TCodePage GetModuleCodePage() const;
    void SetModuleCodePage(TCodePage value);
    TLanguageCode GetModuleLanguageCode() const;
    void SetModuleLanguageCode(TLanguageCode value);
    TDataBaseType GetModuleDBCode() const;
    void SetModuleDBCode(TDataBaseType value);
    qint32 GetModuleIndex() const;
    void SetModuleIndex(qint32 value);
    quint8 GetModuleFontStyle() const;
    void SetModuleFontStyle(quint8 value);
    bool GetModuleReverseText() const;
    void SetModuleReverseText(bool value);
    qint32 GetModuleRadix() const;
    void SetModuleRadix(qint32 value);
    bool GetModuleExtension() const;
    void SetModuleExtension(bool value);
    qint32 GetModuleNoteIndex() const;
    void SetModuleNoteIndex(qint32 value);
    bool GetModuleUserCompiled() const;
    void SetModuleUserCompiled(bool value);
    qint32 GetModuleErrorCount() const;
    void SetModuleErrorCount(qint32 value);
    QString GetModuleDate() const;
    void SetModuleDate(const QString &value);
    bool GetModuleSmartScrolling() const;
    void SetModuleSmartScrolling(bool value);
    bool GetModuleUnicode() const;
    void SetModuleUnicode(bool value);
    bool GetModuleUseSpecialFont() const;
    void SetModuleUseSpecialFont(bool value);
    bool GetModuleBibleSquareBracketsAsBrackets() const;
    void SetModuleBibleSquareBracketsAsBrackets(bool value);
    QString GetModuleTitle() const;
    void SetModuleTitle(const QString &value);
    QString GetModulePath() const; // root token expanded
    void SetModulePath(const QString &value);
    QString GetModuleCDPath() const; // "&cd" expanded; "*" reads as empty
    void SetModuleCDPath(const QString &value);
    QString GetModuleStoredFontName() const; // the stored font, no fallbacks
    void SetModuleFontName(const QString &value);
    QString GetModuleFixedFontName() const;
    void SetModuleFixedFontName(const QString &value);
    QString GetModuleAssociatedBibleVersion() const;
    void SetModuleAssociatedBibleVersion(const QString &value);
    QString GetModuleAuthor() const;
    void SetModuleAuthor(const QString &value);
    QString GetModuleCategories() const;
    void SetModuleCategories(const QString &value);
    TNoteType GetModuleNoteType() const;
    TNotePtr GetModuleNotePtr() const;
    bool GetModuleSelected() const;
    void SetModuleSelected(bool value);
    bool GetModuleSelectedDomain() const;
    void SetModuleSelectedDomain(bool value);
    QString GetModuleAlias() const;
    void SetModuleAlias(const QString &alias);
    bool GetModuleCombined() const { return GetModuleIndex() != 0; }
    QString GetModuleLanguage() const;
    TMdsPtr GetModuleDatabasePtr() const;
    void SetModuleDatabasePtr(TMdsPtr mds);
    // The stored path exactly as kept, with its root token.
    QString GetModuleStoredPath() const;

    // ---- default modules
    int FindDefaultNoteID(TNoteType noteType, int index) const;
    QString FindDefaultNote(TNoteType noteType, int index) const;
    void AddDefaultNote(TNoteType noteType, int index, const QString &name);
    bool DeleteDefaultNote(TNoteType noteType, int index);
    void ClearDefaultNoteNames() { DefaultNoteNames.clear(); }
    TNotePtr GetModuleDefault(TNoteType noteType) const;
    void SetModuleDefault(TNoteType noteType, TNotePtr notePtr);
    void SetDefaultDictionary(TNotePtr notePtr);
    void SetDefaultLibrary(TNotePtr notePtr);
    TNotePtr DefaultDictionary() const { return FDefaultDictionary; }
    TNotePtr DefaultLibrary() const { return FDefaultLibrary; }
    // (BibleCtlQueries.cpp) The first default of NoteType, left selected; -1
    // when there is none or it is not installed.
    TNotePtr FindDefaultNotePtr(TNoteType noteType);
    // Makes the installed module default number Index of NoteType (replacing
    // that default or appended); the module stays selected.
    void ReplaceDefaultNote(TNoteType noteType, TNotePtr notePtr, int index);

    // ---- questions about modules (BibleCtlQueries.cpp); unless said, each
    // keeps the entry that was selected before
    QString Name(TNoteType noteType, TNotePtr notePtr);
    // "abbreviation - title"; a missing module reads as its note type and number.
    QString Title(TNoteType noteType, TNotePtr notePtr);
    QString TitleAndDate(TNoteType noteType, TNotePtr notePtr);
    TNotePtr GetModuleThemes();
    TNotePtr GetModuleTSK();
    TDataBaseType GetModuleTypeDBCode(TNoteType noteType, TNotePtr notePtr);
    qint32 GetModuleTypeRadix(TNoteType noteType, TNotePtr notePtr);
    qint32 GetModuleTypeSpan(TNoteType noteType, TNotePtr notePtr);
    // The selected entry's text font after the program's substitutions.
    QString GetModuleFontName() const;
    // The module's number in generated rich-text font tables, from 10; the
    // module stays selected.
    QString GetModuleFontId(TNoteType noteType, TNotePtr notePtr);
    // The date of the module's newest file as "yyyy/mm/dd", empty when none.
    QString GetModuleLastAccessDate(TNoteType noteType, TNotePtr notePtr);
    // Translated titles from the program folder's "AltTitle." + language file.
    void SetAlternateTitles();

    // ---- catalogue files
    void FileLoad(const QString &path);
    // Writes the three files when the catalogue changed; false when a file
    // could not be written (reported; the files on disk stay as they were).
    bool FileSave(const QString &path);
    bool FileSaveBibleControl(const QString &path, QStringList &listing);
    static QString FileSaveBibleControlEntry(const TBibleControl &entry, const TBibleControlV &entryV);
    TModuleHandles BibleControlSort();
    void BibleWinLog(const QString &title);
    static void DeleteBibleCtlFiles(const QString &path);
    void DeleteControlFile();
    bool GetControlFileExists();
    static void ControlFileSaveRestore(const QString &path);

    // ---- folders, root tokens and control entries
    void GetHDPath();
    void GetCdPath();
    bool ModuleOnCDRom(TNoteType noteType, TNotePtr notePtr);
    QString GetCdRomPath();
    void SetCdRomPath(const QString &value);
    QString GetCDDate();
    void SetCdDate(const QString &value);
    TCDType GetCdType();
    void SetCdType(TCDType value);
    QString GetHardDiskPath();
    void SetHardDiskPath(const QString &value);
    QString GetSharedHardDiskPath();
    void SetSharedHardDiskPath(const QString &value);
    QString GetUserHardDiskPath();
    void SetUserHardDiskPath(const QString &value);
    QString GetPgm();
    void SetPgm(const QString &value);
    QString GetSystemInfo();
    void SetSystemInfo(const QString &ignored);

    // ---- adding and deleting entries
    bool AddModuleWithNoteType(const QString &abbr, TNoteType noteType);
    bool AddModuleWithModuleCode(const QString &abbr, TModuleCode moduleCode);
    // Registers the compiled module in Path from the current module's version
    // record (with the version record's unit).
    bool AddModuleFromVersionData(const QString &path);
    QString DeleteEntry(TModuleHandle item);
    void DeleteInactiveEntries();
    // Registers the text note set in Path from its control data (with the
    // note control unit, BibleCtlNoteControlData.cpp).
    bool AddModuleFromNoteControlData(const TNoteControl &noteControl, const QString &path);

    // ---- note sets of the selected entry
    // The note folder: for a text set the module path + "00" and "/", for a
    // compiled module its folder with "/", empty for other storage.
    QString GetModuleNoteControlPath() const;
    // The note folder + the note type's file letter + "03000".
    QString GetModuleNoteControlFile(TNoteType noteType) const;
    static QString GetModuleSuffix(TNoteType noteType);
    // Notes per note folder: 200 for images, 1000 for a text set of radix 4,
    // else 3000.
    qint32 GetModuleSpan() const;
    // The note map: a compiled module's "Index.Dat", a text set's (or control
    // entry's) abbreviation + ".Map" beside its folders; empty for other storage.
    QString GetModuleIndexPath() const;
    // The date of the newest control file of a text set's note folder as
    // "yyyy/mm/dd"; empty when none. The selection is kept.
    QString GetTextModuleLastAccessDate() const;

    // ---- whole records, for the file code and for tests
    const TBibleControl &Record(TModuleHandle handle) const { return BibleControl.at(size_t(handle)); }
    const TBibleControlV &Texts(TModuleHandle handle) const { return BibleControlV.at(size_t(handle)); }
    const TLocalControl &Local(TModuleHandle handle) const { return LocalControl.at(size_t(handle)); }

    // ---- state the rest of the program reads and sets
    qint32 ModuleIndexEntry = 0;          // hit position, or minus the insertion point
    qint32 NextBibleControlFreeEntry = 0; // entry numbers in use
    bool ChangeFlg = false;               // differs from its files
    std::array<TNotePtr, TNoteTypeCount> DefaultModule{};

private:
    bool SelectionInArrays() const;
    void CheckGetter(const char *name) const;
    void RangeCheck(const QString &name);
    const TBibleControl &Entry(const char *name) const;
    const TBibleControlV &EntryV(const char *name) const;
    template <class T> void SetField(T TBibleControl::*field, const T &value, const char *name);
    void SetText(QString TBibleControlV::*field, const QString &value, const char *name);
    QString AliasFor(const QString &abbr) const;
    bool IndexLineEquals(int position, const QString &abbr) const;
    void SetHeaderOf(TModuleHandle handle, TModuleHeader header);
    void RemoveFromIndexes(TModuleHandle entry);
    QString ControlEntryValue(const QString &abbr);
    void SetControlEntryValue(const QString &abbr, const QString &value, const QString &rangeName);
    void CleanLoadedEntries();
    bool LoadEntries(const QString &path);
    void ResetForRebuild(const QString &path, const QString &message);
    void RestoreInterruptedSave(const QString &path);
    void RecoverModuleFolders();
    void MarkDiscEntriesInactive();
    void ReactivateDiscEntries();

    std::vector<TBibleControl> BibleControl;
    std::vector<TBibleControlV> BibleControlV;
    std::vector<TLocalControl> LocalControl;
    QList<TDefaultNoteName> DefaultNoteNames;
    TNotePtr FDefaultDictionary = -1;
    TNotePtr FDefaultLibrary = -1;
    TModuleHandle EntryPtr = -1;
    TIndexModuleAbrs FIndexModuleAbrs;
    std::array<qint32, TNoteTypeCount> FIndexNoteTypesCount{};
    int LastHitPosition = 0;
};

// ------------------------------------------------------------------ routines

namespace BibleFil {

// The program-wide catalogue; made by InitialBibleCtl, freed at shut-down.
extern TBibleCtl *BibleCtl;
void FreeBibleCtl();

// One look at the entry of an abbreviation in the program-wide catalogue
// that releases the cursor by itself when it goes out of scope, whichever
// way the caller leaves. Found only when the catalogue exists and has the
// entry (an active one, unless AnyEntry is asked for); the fields are read
// through ->. The look by note type and pointer is found only for an active
// entry, as FindModuleType answers, and is released the same way when the
// entry is inactive or missing.
class TModuleLookup {
public:
    enum TWhich { ActiveOnly, AnyEntry };
    explicit TModuleLookup(const QString &Abbr, TWhich Which = ActiveOnly);
    TModuleLookup(TNoteType NoteType, TNotePtr NotePtr);
    ~TModuleLookup();
    TModuleLookup(const TModuleLookup &) = delete;
    TModuleLookup &operator=(const TModuleLookup &) = delete;

    bool Found() const { return found_; }
    explicit operator bool() const { return found_; }
    TBibleCtl *operator->() const { return catalogue_; }

private:
    TBibleCtl *catalogue_ = nullptr;
    bool found_ = false;
};

// The use count of an open module (set by the engine calls that own TMds);
// by default every module counts 0.
extern qint64 (*MdsUseCount)(const TMds *mds);

// ---- abbreviations and module codes
int CompareModuleAbr(const QString &a, const QString &b);
QString AliasModuleAbr(const QString &abbr);
QString CreateValidModuleAbr(const QString &text);
bool ValidateModuleAbr(const QString &text);
bool IsInstallationModule(const QString &abbr);
bool IsValidAlias(const QString &abbr, const QString &alias);
TNoteType ModuleCodeToNoteType(TModuleCode code);
TModuleCode ConvertTextModuleCodeToModuleCode(TModuleCode code);
bool IsUserCompiledTextModuleName(const QString &name);
void InitialFastIndexingModuleAbrAdd(TIndexModuleAbrs &list, const QString &abbr, TModuleHandle handle, int start);
// The placeholder used while the program runs as its own installer.
inline const QString DummyAbr = QStringLiteral("_DUMMY_");

// ---- the "Bible.Ctl" record
QByteArray EncodeBibleControl(const TBibleControl &record);
// Decodes 43 bytes (a shorter buffer reads as zero bytes past its end).
TBibleControl DecodeBibleControl(const QByteArray &bytes, int offset = 0);

// ---- text names of the enumerations
QString ConvertFromModuleHeader(TModuleHeader header);
QString ConvertFromModuleDBCode(TDataBaseType code);
QString ConvertFromCodePage(TCodePage codePage);
TCodePage ConvertToCodePage(const QString &text);
QString ConvertFromModuleCode(TModuleCode code);
TModuleCode ConvertToModuleCode(const QString &text);
QString LanguageName(TLanguageCode code);
QString LanguageAbr(TLanguageCode code);
TLanguageCode IsLanguageAbr(const QString &text);
QString BoolToStr(bool value);
bool StrToBool(const QString &text);
bool StrToBoolEx(const QString &text);
QString FontStyleToStr(quint8 style);
quint8 StrToFontStyle(const QString &text);
QString CDTypeName(TCDType type);

// ---- order of the catalogue files
int SortCompare(const QString &a, const QString &b);

// ---- module folders and files (BibleCtlQueries.cpp)
// The date of a compiled module folder's newest content file as "yyyy/mm/dd",
// with ",Errors=" + count above 10 errors and ",User" for a user's module.
QString GetModuleLastAccessDateForBinaryModulePath(const QString &path, int errors, bool userCompiled);
// The class of a file in a module folder of NoteType (0 unknown, 1-4 note
// files of the type's letter, 5 images, ... 13 "NewBkNms.Lst").
int GetNoteFileType(TNoteType noteType, const QString &fileName);
// The module's three-letter language abbreviation; the module stays selected.
QString GetLanguageAbr(TNoteType noteType, TNotePtr notePtr);

// Puts the catalogue's routines into the service hooks that the start-up
// and shut-down sequences call.
void InstallServiceHooks();

// ---- folders and root tokens
inline const QString RootTokenCD = QStringLiteral("&cd/");
inline const QString RootTokenHD = QStringLiteral("&hd/");
inline const QString RootTokenUD = QStringLiteral("&ud/");
inline const QString RootTokenSD = QStringLiteral("&sd/");

// The fixed developer folders; the data folder's existence also turns
// developer mode on. Tests point them elsewhere.
struct TDeveloperFolders {
    QString Program;
    QString Data;
    QString Shared;
    QString Disc;
};
TDeveloperFolders &DeveloperFolders();
void ResetDeveloperFolders();

void InitialBibleCtl();
QString GetSPPath();
QString GetUDPath(const QString &programFolder);
QString GetSDPath();
QString StartupPath();
QString StartupDeskTop();
bool IsDebugMode();
// Path when that folder exists; otherwise reported and empty, so that the
// caller falls back to the ordinary folder.
QString FindDebugPath(const QString &path);
bool Path_Exists(const QString &path, const QString &fileName);
QString CDPathPrefix();
QString GetPathDriveLetter(const QString &path, const QString &driveSource, const QString &fileName);
// The letters of the drives searched for a folder or the program disc, in
// the order they are tried (never "a"), and the probe that says whether a
// drive exists (the file layer's; tests replace it).
inline const QString DriveSearchOrder = QStringLiteral("bcdefghijklmnopqrstuvwxzy");
std::function<bool(QChar letter)> &DriveExistsProbe();
QString DiscMarkerFile(int position);
QString GetCdRomDate();
TCDType GetCDRomType();
bool IsOnCDRom(const QString &path);
bool IsOnHardDrive(const QString &path);
bool IsOnUserHardDrive(const QString &path);
bool IsOnSharedHardDrive(const QString &path);
QString SystemConfigurationInformation();
bool GetWin98();
bool IsNortonAntiVirus();

} // namespace BibleFil
