#pragma once
// The engine calls and the current module (unit DLLCalls). Every reader of a
// module begins with SetMdsPtr, which makes the module current (opening its
// files on first use); code that may change the current module while its
// caller works on another brackets its work with MdsPtrPush and MdsPtrPop.
// KyvInit starts the engine once the main window exists; KyvEnd ends it.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/BibleFil.h"
#include "engine/EngineHooks.h"

#include <QString>

namespace DLLCalls {

// Makes (NoteType, NotePtr) the current module with Options. A failure with
// a positive CallSite raises SystemError (Signal) with a numbered text
// ("DllCalls:SetMdsPtr - Error (3):" + code * 1000 + CallSite ...); with 0 or
// a negative CallSite it returns false quietly. A failure never removes the
// module from the system: it stays catalogued and is reported unavailable.
bool SetMdsPtr(TNoteType noteType, TNotePtr notePtr, TDataBaseOptions options, int callSite);

// Pushes the current module and its Options; returns the current pointer.
TMdsPtr MdsPtrPush();
// Restores the module and Options of the last push; returns it. A module that
// was closed meanwhile (least-used closing) is opened again; null when that
// fails. Popping an empty stack raises SystemError.
TMdsPtr MdsPtrPop();
int MdsPtrStackDepth();
// A record is being freed: no stack entry may keep pointing at it.
void RecordDestroyed(TMdsPtr record);

// The catalogue's smart-scrolling flag of a module; false when it is not installed.
bool SmartScrollingFlag(TNoteType noteType, TNotePtr notePtr);

// Engine start: 301 when the catalogue has no Bible with NotePtr 0, else 0.
int KyvInit();
void KyvEnd();
void ShutDownAllDatabases();
// Milliseconds since the previous call; 0 when the clock wrapped or the
// difference does not fit 32 bits.
qint32 ElapsedTime();

// The system clock in milliseconds, kept to 32 bits as a tick counter is.
qint64 SystemTickCount();

// Keeps the current module for the length of a scope (MdsPtrPush, and
// MdsPtrPop on every way out).
class TSavedModule {
public:
    TSavedModule() { MdsPtrPush(); }
    ~TSavedModule();
    TSavedModule(const TSavedModule &) = delete;
    TSavedModule &operator=(const TSavedModule &) = delete;
};

// ---- hypertext and passages (DLLCallsReferences.cpp)

// Resolves a link found in note or verse NoteNmbr of (NoteType, NotePtr);
// when that fails, once more with the module's associated Bible as the
// default Bible (which is put back on every path).
bool HTGet(const QString &linkText, THT &result, TNoteType noteType, TNotePtr notePtr, int noteNmbr);
// A passage or item range of the module (DLLHT::_GetRange); a failure in a
// commentary or Bible is tried again in its associated Bible. The current
// module is the same afterwards.
int GetRange(TNoteType noteType, TNotePtr notePtr, const QString &text, int &first, int &last);

// ---- references (DLLCallsReferences.cpp); each leaves CurrentRef set

QString VrsToRef(TNoteType noteType, TNotePtr notePtr, int number, TFormatType format);
// 1-based book, chapter and verse of verse Number; modules other than
// Bibles and commentaries answer in the default Bible's numbering.
int ReferenceToBookNumber(TNoteType noteType, TNotePtr notePtr, int number);
int ReferenceToChapterNumber(TNoteType noteType, TNotePtr notePtr, int number);
int ReferenceToVerseNumber(TNoteType noteType, TNotePtr notePtr, int number);
// The absolute number of a reference in the module's numbering; 0 or less
// when it does not resolve.
int ReferencePassageToVerseNumber(TNoteType noteType, TNotePtr notePtr, const QString &reference);
// The search range from a passage or one of the three choice words (whole
// Bible, Old, New Testament); false when the passage does not parse.
bool SearchRg(TNoteType noteType, TNotePtr notePtr, const QString &rangeText, const QString &choiceWords,
              int &first, int &last);
// The cross references of verse Result.NoteNmbr in Bible NotePtr.
bool GetCXref(TNotePtr notePtr, TDataBaseOptions options, THT &result);
// The text the last parse left in the search state.
QString Parserr();
// The Bible a module's references are read in; IsDefault tells whether it
// is the default Bible. A missing associated Bible is reported once per run.
TNotePtr GetAssociatedBibleVersion(TNoteType noteType, TNotePtr notePtr, bool &isDefault);
// The reports of missing associated Bibles made so far are forgotten (tests).
void ForgetAssociatedBibleErrors();

// ---- module queries, Strong's flags, note navigation (DLLCallsQueries.cpp)

TCodePage CodePage(TNoteType noteType, TNotePtr notePtr);
// Module attribute flags.
enum TVrsAttr : quint8 {
    vaStrongs = 1,
    vaReversed = 2,
    vaCaseSensitive = 4,
    vaFootNotes = 8,
    vaVariants = 16,
    vaAnalytical = 32,
};
quint8 VrsAttr(TNoteType noteType, TNotePtr notePtr);
int GetDataBaseHandle(TNoteType noteType, TNotePtr notePtr);
bool IsValidVersion(const QString &folder);
bool IsUserNoteSet(TNoteType noteType, TNotePtr notePtr);
bool DoElm(TNoteType noteType, TNotePtr notePtr, int wordCount);
QString GetDefaultFontName(TCodePage codePage);
// Give a font the default face of a code page, or the face of menus and
// dialogs. Templates, so that the engine needs no GUI library: any font type
// with setFamily (QFont in the windows) will do.
template <class Font> void SetDefaultFont(TCodePage codePage, Font &font)
{
    font.setFamily(GetDefaultFontName(codePage));
}
template <class Font> void SetFontForControl(Font &font)
{
    font.setFamily(KyvTypes::Opt.StandardMenuFontName);
}
bool ReadTokenFile(TNoteType noteType, TNotePtr notePtr, int wordIndex, QString &text);
// The Strong's flag table: next marked Hebrew or Greek number, clear, mark.
// A number outside the table is ignored.
bool Exegesis(int &number, TExegesisOpt operation);
bool NoteOpen(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QString &key);
void NoteCls();
QString NoteFl(TNoteType noteType, TNotePtr notePtr, int noteNmbr);
bool NotePath(TNoteType noteType, TNotePtr notePtr, int noteNmbr, QString &path);
bool NoteMTst(TNoteType noteType, TNotePtr notePtr, int noteNmbr);
int NoteNext(TNoteType noteType, TNotePtr notePtr, int noteNmbr, int count, bool forward);

// Installs the engine's routines into the core's service hooks.
void InstallServiceHooks();

} // namespace DLLCalls
