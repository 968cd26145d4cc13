#pragma once
// What the module compiler takes from the core services and the module engine,
// gathered in one place. The compiler calls these names only; each one
// forwards to its owning unit (BuildServices.cpp, BuildServicesEngine.cpp).
#include "compiler/CompilerHooks.h"
#include "compiler/ToolTypes.h"
#include "core/KyvTypes.h"
#include "core/ModuleCodes.h"
#include "core/Services.h"

class TDBControl;

#include <QString>
#include <QStringList>

namespace BuildServices {

// ---- character classes (1 upper, 2 lower, 4 digit, 8 other) -----------------
enum : int { ctUpper = 1, ctLower = 2, ctNumber = 4, ctOther = 8 };

void InitialUnicodeTranslationTables();
int IsCharacterType(QChar c);
void SetCharacterType(QChar c, int characterClass);
int GetTokenType(const QString &s);
bool IsUpper(QChar c);
QString ToLower(const QString &s);
QString ToUpper(const QString &s);

// ---- small text routines -------------------------------------------------------
// The N-th blank-separated token (1-based); a token opened by a double quote
// runs to the next double quote and comes back without the quotes.
QString Token(const QString &s, int n);
// All tokens of S in order, as Token gives them one by one (a quoted token
// may be empty, which ends the line for the callers that stop at one).
QStringList Tokens(const QString &s);
// As Tokens, into Tokens (whose room is reused), but each token refers to the
// text of S instead of holding a copy of its own: for a caller that reads every
// token of every line. The tokens are valid only while S lives unchanged; a
// change to a token copies it.
void TokensReferring(const QString &s, QStringList &tokens);
QString FmtDec(int n);
bool IsNumeric(const QString &s);
bool IsNumber(const QString &s);   // not empty, digits 0-9 only
enum class TTestament { Greek, Hebrew };
bool ChkStrng(int number, TTestament testament);
QString ExtractFilePrefix(const QString &fileName);
QString RemoveExcessBlanks(const QString &s);

// ---- errors and program state --------------------------------------------------
// Fatal error of a tool run: raises ::SystemError.
[[noreturn]] void Signal(const QString &text);
void SignalContinue(const QString &text);

bool Userlevel(int level);
void SetDeveloperMode(bool on);
QString UserDataFolder();         // ends with "/"
void SetUserDataFolder(const QString &folder);
QString DebugPathAndFileName(const QString &name);
void Doevents();
// The program's message box; a question is true when answered OK or Yes.
bool MessageBox(const QString &text, const QString &caption, bool question);
// The program's error box: a failure the user must see, with OK alone.
void ErrorBox(const QString &text, const QString &caption);

// ---- text files ----------------------------------------------------------------
// Loads a text file through the program's one decoder (StrngLst::DecodeText:
// a byte-order mark, else UTF-8, else line by line; CRLF or LF; a trailing
// Ctrl-Z dropped). False when missing or unreadable. A line it could read only
// in part as UTF-8 (a stray byte of another encoding, a file cut inside a
// character) is recorded for DamagedSources: a tool must not take such text
// for sound.
bool LoadFromFile(QStringList &lines, const QString &path);
// LoadFromFile for the program's own files (its logs), which are no input.
bool LoadOwnFile(QStringList &lines, const QString &path);
// LoadFromFile for a source a tool builds from: false with Error naming the
// file and its first damaged line when it is damaged, as when it is missing.
bool LoadSourceFile(QStringList &lines, const QString &path, QString &error);
// The damaged lines LoadFromFile met since the list was last taken, one
// message each ("Damaged text in <file> line <n>: <what>. ..."); taking
// empties the list.
QStringList TakeDamagedSources();
// TakeDamagedSources logged as errors of the running tool; false when any.
bool ReportDamagedSources();
// Saves lines with CRLF, UTF-8 with BOM when any character is above 127, else
// ASCII; through a temporary file renamed over the old one.
bool SaveToFile(const QStringList &lines, const QString &path);
// Source files the tokenizer read are kept for the text maker to read again.
bool OpenSourceForRereading(const QString &path, QStringList &lines);
// Reads the files that are not in that store yet into it, several at a time;
// a file that cannot be read is left for OpenSourceForRereading to report.
void ReadSourcesAhead(const QStringList &paths);
void CloseAllTemporaryLists();
bool FileExists(const QString &path);          // resolves letter case
QString ResolveFileName(const QString &path);  // the existing spelling, or path
bool FileDelete(const QString &path);

// ---- module engine, catalogue and main window -------------------------------------
// The Bible version new windows take; a tool run replaces it and puts it back.
TNotePtr CurrentBibleVersion();
void SetCurrentBibleVersion(TNotePtr bible);
// Abbreviation of a Bible version of the catalogue, empty when there is none.
QString BibleAbbreviation(TNotePtr bible);
// An active Bible version by abbreviation (any letter case), -1 when none.
TNotePtr FindBibleVersion(const QString &abbreviation);
// The note control file of an active catalogue module, empty when none.
QString ModuleNoteControlFile(const QString &abbreviation);
// Closes every open module: a build may replace their files.
void ShutDownAllDatabases();
// After a build closed every module: makes the default Bible the current
// module again; false (an unopened record current) when none opens.
bool ReopenDefaultBible();
void UnloadDictionaries();
// Makes the current Bible the current module, then gives the build a fresh
// open-module record whose control data the compiler's stages fill; that
// record is the engine's current module until EndBuildRecord.
void BeginBuildRecord();
void EndBuildRecord();
TDBControl &BuildRecord();
// The Bible a module's references are given in (the runner's associated
// Bible); the standard Bible when the catalogue has none.
const TDBControl &AssociatedBibleRecord();
TNoteType ModuleCodeToNoteType(TModuleCode code);
// The absolute verse number of a reference ("Ge 1:1", "Ge 1.1") in a module,
// 0 when it does not resolve.
int ReferencePassageToVerseNumber(const TDBControl &module, const QString &reference);
// The reference of an absolute verse number: format 1 with the module's book
// abbreviation, 2 with the default one; empty when the number is not a verse.
QString VrsToRef(const TDBControl &module, int verse, int format);
// A note header: five digits first (or "@@@@@"). Other non-empty lines get a
// leading blank unless they already begin with a blank or a control mark.
bool IsHeader(QString &line);
// The program's error verse list (element 0 holds the count): the tokenizer
// adds the note numbers of the errors it locates.
TVerseListArray &ErrorVerseList();
void AppendErrorVerse(int number);
void NoteTextFlushNoteBufferAndReset();
void ClearCurrentVerseList();
// The current module's code page (during a build: the module being built).
TCodePage CodePage();
void SetCodePage(TCodePage codePage);
// The current module's word-replacement list ("Replace.Lst"); during a
// run that loaded one (LoadBuildReplaceList), that list.
bool ReplaceListDefined();
QString ReplaceWord(const QString &word);
// Loads Folder's "Replace.Lst" as the list of the module being built: no
// module is open while a build runs. It holds until the run's build record
// ends.
void LoadBuildReplaceList(const QString &folder);
// True when a test file can be written to and deleted from Dir.
bool IsReadWriteAccess(const QString &dir);
bool IsNonStandardBibleModule(const QString &abbreviation);
void DeleteAssociatedNonStandardBibleModule();
// The catalogue adds or updates the compiled module in Folder from the
// build record; false for an undefined module code.
bool AddModuleFromVersionData(const QString &folder);
// Free space of the drive holding path, in kilobytes; huge when unreadable.
qint64 FreeHardDriveSpace(const QString &path);

} // namespace BuildServices
