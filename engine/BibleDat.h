#pragma once
// TDBControl: one module's version record in memory ("Version.Dat" and its
// companion "Version.Ext"), with its book tables and the questions asked of
// them. Every open module has one; builders and tools make their own to read
// or write the record of a folder that is not open.
#include "core/ModuleCodes.h"
#include "engine/BookTables.h"
#include "engine/VersionExt.h"
#include "engine/VersionStd.h"

#include <QString>

#include <array>

using THotTokensString = std::array<QString, HotTokenSlots>;   // codes 5..127

class TDBControl {
public:
    TDBControl();

    TVersionStd FVersionStd;
    TVersionExt FVersionExt;
    THotTokensString HotTokensString;
    bool LegacyVersion = false;
    quint8 SourceVersionDatNumber = 0;
    QString LoadPath;

    // --- loading and saving (Path: a module folder ending in a separator) ---
    void VersionClear();
    void VersionStdClear();
    void VersionExtClear();
    bool VersionLoad(const QString &path, const QString &pathExt);
    bool VersionStdLoad(const QString &path);
    bool VersionExtLoad(const QString &path);   // throws TVersionExtError on a damaged file
    // Index errors of the book and hot-token tables are internal errors:
    // they raise SystemError (IOLib::Signal).
    bool VersionSave(const QString &path);
    bool VersionStdSave(const QString &path);
    bool VersionStdSaveFile(const QString &fileName);
    bool VersionExtSave(const QString &path);
    // The bytes of "Version.Dat" and of "Version.Ext" as the saves write them.
    QByteArray VersionStdBytes();
    QByteArray VersionExtBytes();
    void VersionInit();
    void VersionOptimizeStructures();
    // Why the last VersionLoad failed, for the caller's message; empty after success.
    QString LastLoadError() const { return lastLoadError_; }

    // --- hot tokens ---
    QString GetHotTokens(int x) const;
    void SetHotTokens(int x, const QString &value);
    bool GetHotTokensCase(int x) const;
    void SetHotTokensCase(int x, bool value);
    QString To_String() const;

    // --- books and categories ---
    QString GetBooks(int id) const;
    QString GetBookAbr(int id) const;
    int GetBookIndex(int id) const;
    int GetBookChapterIndex(int id) const;
    int GetVersesPerChapter(int chapter) const;
    int GetCategories(int i) const;
    QString CategoriesStr() const;
    void SetBooks(int id, const QString &name);
    void SetBookAbr(int id, const QString &abr);
    void SetBookIndex(int id, int value);
    void SetBookChapterIndex(int id, int value);
    void SetVersesPerChapter(int i, int value);
    void SetCategories(int i, int value);
    bool IsStdBookNameUsed() const { return FVersionExt.Books.isEmpty(); }
    // The built-in book set of the module code; nullptr when it has none.
    const TBuiltInBookSet *BuiltInBookSet() const { return BookTables::BuiltInBookSetFor(ModuleCode()); }

    // --- properties over TVersionStd ---
    quint8 VersionNumber() const { return FVersionStd.VersionNumber; }
    void SetVersionNumber(quint8 v) { FVersionStd.VersionNumber = v; }
    bool AlternateReadingsFlg() const { return FVersionStd.AlternateReadingsFlg != 0; }
    void SetAlternateReadingsFlg(bool v) { FVersionStd.AlternateReadingsFlg = v; }
    bool CaseSensitiveSearchesFlg() const { return FVersionStd.CaseSensitiveSearchesFlg != 0; }
    void SetCaseSensitiveSearchesFlg(bool v) { FVersionStd.CaseSensitiveSearchesFlg = v; }
    TCodePage CodePage() const { return FVersionStd.CodePage; }
    void SetCodePage(TCodePage v) { FVersionStd.CodePage = v; }
    qint32 CompileToolsVersion() const { return FVersionStd.CompileToolsVersion; }
    void SetCompileToolsVersion(qint32 v) { FVersionStd.CompileToolsVersion = v; }
    qint32 FirstNTVerseBase() const { return FVersionStd.FirstNTVerseBase; }
    void SetFirstNTVerseBase(qint32 v) { FVersionStd.FirstNTVerseBase = v; }
    bool FootNotesFlg() const { return FVersionStd.FootNotesFlg != 0; }
    void SetFootNotesFlg(bool v) { FVersionStd.FootNotesFlg = v; }
    qint32 HotTokensBase() const { return FVersionStd.HotTokensBase; }
    void SetHotTokensBase(qint32 v) { FVersionStd.HotTokensBase = v; }
    TLanguageCode LanguageCode() const { return FVersionStd.LanguageCode; }
    void SetLanguageCode(TLanguageCode v) { FVersionStd.LanguageCode = v; }
    bool LargeDatabaseFlg() const { return FVersionStd.LargeDatabaseFlg != 0; }
    void SetLargeDatabaseFlg(bool v) { FVersionStd.LargeDatabaseFlg = v; }
    bool LordGodFlg() const { return FVersionStd.LordGodFlg != 0; }
    void SetLordGodFlg(bool v) { FVersionStd.LordGodFlg = v; }
    bool MediumDataBaseFlg() const { return FVersionStd.MediumDataBaseFlg != 0; }
    void SetMediumDataBaseFlg(bool v) { FVersionStd.MediumDataBaseFlg = v; }
    TModuleCode ModuleCode() const { return FVersionStd.ModuleCode; }
    void SetModuleCode(TModuleCode v) { FVersionStd.ModuleCode = v; }
    QString ModuleCompileDate() const { return QString::fromLatin1(FVersionStd.ModuleCompileDate.Value()); }
    void SetModuleCompileDate(const QString &v) { FVersionStd.ModuleCompileDate.SetValue(v.toLatin1()); }
    qint32 ModuleNoteIndex() const { return FVersionStd.ModuleNoteIndex; }
    void SetModuleNoteIndex(qint32 v) { FVersionStd.ModuleNoteIndex = v; }
    quint16 ModuleNoteRadix() const { return FVersionStd.ModuleNoteRadix; }
    void SetModuleNoteRadix(quint16 v) { FVersionStd.ModuleNoteRadix = v; }
    bool NotesDataBaseFlg() const { return FVersionStd.NotesDataBaseFlg != 0; }
    void SetNotesDataBaseFlg(bool v) { FVersionStd.NotesDataBaseFlg = v; }
    bool ReverseTextFlg() const { return FVersionStd.ReverseTextFlg != 0; }
    void SetReverseTextFlg(bool v) { FVersionStd.ReverseTextFlg = v; }
    bool SmartScrollingFlg() const { return FVersionStd.SmartScrollingFlg != 0; }
    void SetSmartScrollingFlg(bool v) { FVersionStd.SmartScrollingFlg = v; }
    qint32 StrongsBase() const { return FVersionStd.StrongsBase; }
    void SetStrongsBase(qint32 v) { FVersionStd.StrongsBase = v; }
    bool StrongsNumbersFlg() const { return FVersionStd.StrongsNumbersFlg != 0; }
    void SetStrongsNumbersFlg(bool v) { FVersionStd.StrongsNumbersFlg = v; }
    qint32 TotalCompileErrors() const { return FVersionStd.TotalCompileErrors; }
    void SetTotalCompileErrors(qint32 v) { FVersionStd.TotalCompileErrors = v; }
    qint32 TotalBooks() const { return FVersionStd.TotalBooks; }
    void SetTotalBooks(qint32 v) { FVersionStd.TotalBooks = v; }
    qint32 TotalChapters() const { return FVersionStd.TotalChapters; }
    void SetTotalChapters(qint32 v) { FVersionStd.TotalChapters = v; }
    qint32 TotalVerses() const { return FVersionStd.TotalVerses; }
    void SetTotalVerses(qint32 v) { FVersionStd.TotalVerses = v; }

    bool WindowsAnsiCharSet() const { return FVersionStd.HasAttribute(WindowsAnsiCharSetFlg); }
    void SetWindowsAnsiCharSet(bool v) { FVersionStd.SetAttribute(WindowsAnsiCharSetFlg, v); }
    bool UnicodeTokens() const { return FVersionStd.HasAttribute(HasUnicodeTokens); }
    void SetUnicodeTokens(bool v) { FVersionStd.SetAttribute(HasUnicodeTokens, v); }
    bool UseModuleFont() const { return FVersionStd.HasAttribute(HasModuleFont); }
    void SetUseModuleFont(bool v) { FVersionStd.SetAttribute(HasModuleFont, v); }
    bool BibleSquareBracketsAsBrackets() const { return FVersionStd.HasAttribute(HasBibleSquareBracketsAsBrackets); }
    void SetBibleSquareBracketsAsBrackets(bool v) { FVersionStd.SetAttribute(HasBibleSquareBracketsAsBrackets, v); }
    bool NoSpacesBetweenWordsFlg() const { return FVersionStd.HasAttribute(NoSpacesBetweenWords); }
    void SetNoSpacesBetweenWordsFlg(bool v) { FVersionStd.SetAttribute(NoSpacesBetweenWords, v); }
    bool IsUnicodeCompiledModule() const { return FVersionStd.HasAttribute(UnicodeCompiled); }

    // --- properties over TVersionExt ---
    QString AssociatedBibleVersion() const { return FVersionExt.AssociatedBibleVersion; }
    void SetAssociatedBibleVersion(const QString &v) { FVersionExt.AssociatedBibleVersion = v; }
    QString Author() const { return FVersionExt.Author; }
    void SetAuthor(const QString &v) { FVersionExt.Author = v; }
    QString CopyrightHolder() const { return FVersionExt.CopyrightHolder; }
    void SetCopyrightHolder(const QString &v) { FVersionExt.CopyrightHolder = v; }
    QString CreationDatePlace() const { return FVersionExt.CreationDatePlace; }
    void SetCreationDatePlace(const QString &v) { FVersionExt.CreationDatePlace = v; }
    QString Creator() const { return FVersionExt.Creator; }
    void SetCreator(const QString &v) { FVersionExt.Creator = v; }
    QString ModuleAbr() const { return FVersionExt.ModuleAbr; }
    void SetModuleAbr(const QString &v) { FVersionExt.ModuleAbr = v; }
    QString ModuleTitle() const { return FVersionExt.ModuleTitle; }
    void SetModuleTitle(const QString &v) { FVersionExt.ModuleTitle = v; }
    QString FontName() const { return FVersionExt.FontName; }
    void SetFontName(const QString &v) { FVersionExt.FontName = v; }
    QString FixedFontName() const { return FVersionExt.FixedFontName; }
    void SetFixedFontName(const QString &v) { FVersionExt.FixedFontName = v; }

private:
    bool LoadStdFile(const QString &path, QString &reason);
    bool AcceptLoadedRecord(const QString &path);
    void RejectModule(const QString &fileName, const QString &reason);
    void RejectObsolete(const QString &path, const QString &suffix, const QString &reason);
    void BuildHotTokenStrings();
    QString ReportBadBookAbr(int id) const;

    QString lastLoadError_;
};

namespace BibleDat {

// Gives the start-up and shut-down hooks of this unit and of the scrambler
// their real routines.
void InstallServiceHooks();

// Builds and checks the built-in book sets; a set that does not add up is an
// internal error.
void InitialBibleDat();
void FinalBibleDat();

QString TranslateLegacyTokens(const QString &token, const TDBControl *owner = nullptr);
// Token as stored, Text as a conversion made it (ConvertCompiledTokenToUnicode,
// UnicodeInsertPunctuationSpaces). Spacing a long dash folds double blanks,
// which would fold the blank and the mode blank a punctuation token begins
// with and make its first mark ("  ,”—") the mode character, losing it.
QString KeepPunctuationMode(const QString &token, QString text);
// A stored word or piece as a verse shows it (typographic quotes and
// apostrophes, the blanks of its mode): one rule whether the word comes from
// the hot-token table, the frequent-word cache or Tokens.Dat, so that a
// word's apostrophe does not depend on how often the word occurs. In a
// language that sets long dashes apart, a dash inside a word is set apart
// as one in a punctuation piece is.
QString ShownToken(const QString &stored);
// Whether the reader's language sets long dashes apart, taken as a module's
// record is loaded (with its hot tokens), so that a word costs no look-up
// of the language.
void TakeDashSpacing();
// A stored piece with the program's spacing around long dashes and
// ellipses: for a punctuation piece (a blank first) only the marks after its
// mode and its standing marker ("!!") are spaced, and a standing piece,
// which the verse builder shows between blanks of its own, gets none at its
// ends. Spacing the whole piece put a blank where its first mark belongs and
// the piece was lost ("a spaced — dash" read "a spaced  dash").
QString SpacedPiece(const QString &stored);
TModuleCode GetModuleCodeForDevotionals(const QString &moduleAbr, TModuleCode moduleCode);

QString DefaultBookAbbreviation(int id);
QString BookAbrToBookName(const QString &abr);
QString ConvertToExternalCategories(const TCategories &categories, const QString &moduleAbr);
void ConvertToInternalCategories(const QString &text, const QString &moduleAbr, TCategories &categories);
QString SetModuleFontForXPAndWine(const QString &moduleAbr, const QString &fontName);
bool IsArrayDefined(const TArrayOfInt &values);

// Module folders reported unavailable this session (each is reported once).
void ForgetReportedModules();

} // namespace BibleDat
