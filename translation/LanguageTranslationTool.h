#pragma once
// The translator's workbench: the state one run shares between every
// workbench it opens, the settings kept in the desktop file, the
// recognisers other subsystems call, the item helpers and the two message
// channels of the translation tools (unit LanguageTranslationTool).
//
// A language translation module is a TPC note set with module code
// mcLanguageTranslation. Notes 0-15 are reserved; items start in note 16,
// each note "\=" followed by whole items:
//   "<p> n", English lines, separator "!!{—…—} n yyyy/mm/dd hh:mm Op",
//   translated lines, "</p> n".
#include "core/KyvTypes.h"
#include "platform/StringList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace LanguageTranslationTool {

// ---- unit-level state -------------------------------------------------------

struct TComputerStatus {
    QString EnglishWordLimit = QStringLiteral("4750");
    QString MemoryStickDirectoryValue;
    QString WorkingDirectoryValue;
};

// One entry of the item index: a note and the last item it holds (-1 when
// the note has no numbered end header).
struct TItemIndex {
    qint32 ItemNoteNmbr = 0;
    qint32 ItemLastEntry = 0;
    bool operator==(const TItemIndex &) const = default;
};
using TItemIndices = QList<TItemIndex>;

constexpr int FirstItemNote = 16;
constexpr int FormValuesNote = 4;
constexpr int StartupLogNote = 8;
constexpr int ItemIndexEntryLength = 12;
inline const QString DefaultEnglishWordLimit = QStringLiteral("4750");

extern TComputerStatus ComputerStatus;
extern QString ModuleToTranslateValue;
extern int FormHeightValue;
extern int FormWidthValue;
extern int FontSizeValue;
extern bool IncludeEnglishTextValue;
// Five "1"/"0" tokens: Debug Mode, basic translation, closed-caption
// format, lower-case file names, radio script.
extern QString HTMLPrepareOptionsValue;
extern QString LanguagePathValue;
// Cleared by the first workbench of a run.
extern bool DeleteStartupLogFlg;
// The open workbench was made with the main window as its owner.
extern bool CalledFromMainWindowFlg;
extern TItemIndices ItemIndex;
// The main window's editor geometry, kept while the workbench has a note open
// in the editor.
struct TEditorState {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};
extern TEditorState EditorState;
extern int LogFileCount;

// Called once by the start-up sequence.
void InitializationLanguageTranslationTool();
// Everything back as a fresh run has it (tests).
void ResetUnitState();

// ---- desktop value ------------------------------------------------------------

// Ten tokens: "module" height width "working" "stick" size english(1/0)
// "options" limit "language path".
QString GetLanguageFormValues();
// Empty text: every setting back to its default. A value without the module
// token (its first token a number) is read with the later tokens in place.
void SetLanguageFormValues(const QString &Text);
// Size raised to the standard menu font size and lowered to what 100
// pixels are on this monitor (both unscaled points).
int GetValidFontSize(int Size);

// ---- recognisers ----------------------------------------------------------------

bool IsLanguageTranslationModule(const QString &ModuleAbr);
bool IsLanguageTranslationModule(TNoteType NoteType, TNotePtr NotePtr);
// The first publisher option ("Debug Mode"); false when there is none.
bool IsDebugMode();
// A stem, a point and a three-letter language suffix ("Words.Esp").
bool IsTranslationModuleName(const QString &ModuleAbr);

// ---- item text ----------------------------------------------------------------------

// TimeStamp, or now as "yyyy/mm/dd hh:mm" when it is empty.
QString GetTimeStamp(const QString &TimeStamp);
QString GetTimeStampFromLanguageTextSeparator(const QString &Line);
// The first line whose first token is "<p>" / the last whose first token is
// "</p>" (0-based); -1 when there is none.
int StartOfText(const TStringList &Lines);
int EndOfText(const TStringList &Lines);
// Empty, or the message for a missing header or trailer (the trailer's
// message when both are missing).
QString GetHtmlTextBounds(const TStringList &Lines, int &Start, int &End, int NoteNmbr);
// The description of a reserved or item note followed by " «n»".
QString NoteDescription(int NoteNmbr);
// Notes a whole-module scan passes over: 3, 4 and 7 to 15.
bool IsSkipNote(int NoteNmbr);

// ---- item index ------------------------------------------------------------------------

// The note of the first entry whose last item is ItemNmbr or more; -1.
int MapItemNmbrToNoteNmbr(int ItemNmbr);
// "n in Note: m", or just n when no note holds it.
QString ErrorLocation(int ItemNmbr);
// The persisted text: per entry " ddddd ddddd".
QString ItemIndexToText(const TItemIndices &Index);
// False for a length that is zero or not a multiple of 12, or a field that
// is not a number; Index is then left alone.
bool ItemIndexFromText(const QString &Text, TItemIndices &Index);

// ---- message channels ------------------------------------------------------------------

// The workbench's message box: an error box, or a question (true for the
// affirmative answer), captioned with the workbench's caption; the text goes
// to the start-up log as well.
bool DisplayMessage(const QString &Text, bool Question = false);
// The same box for a report of work done ("Files copied ..."): it carries the
// information icon, not the error one.
void DisplayInformation(const QString &Text);
// The caption messages carry; the open workbench keeps it current.
QString MessageCaption();
void SetMessageCaption(const QString &Caption);

// The publisher log list. A text beginning with "=" is a progress line: it
// replaces the last line unless the list is empty or ends with that text.
// Pending window messages run after each call.
void LogMessage(const QString &Text);
void LogFileClear();
// The list the open workbench shows; null when none is open.
void SetLogList(TStringList *List, std::function<void()> Changed = {});
// The rule LogMessage applies to a list.
void AppendLogLine(TStringList &List, const QString &Text);

} // namespace LanguageTranslationTool
