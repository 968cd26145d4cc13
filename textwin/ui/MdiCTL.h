#pragma once
// The one program-wide list of open child forms (unit MdiCTL): text windows
// (TMdiChild), notes editors and the media player form, in activation order
// (entry 0 the least recently activated, the last entry the active one). It
// hands out the dense z-order numbers of the text windows, answers which
// window is active and which are live, keeps the reuse answers of the
// opening routines, and knows the window mode.
//
// Opening (MdiCTLOpen.cpp): every text window opens through one entry point
// per kind of content (TB_Text .. TB_Edit), which reuses a window of the right
// kind or makes one with MdiMake, the only maker of TMdiChild; MdiSync keeps
// the windows on one verse, MdiRefresh reloads them, MdiCloseAll closes them.
//
// Window mode: MDI puts every text window into a sub-window of the main
// window's QMdiArea; the plain frame makes each one a top-level window placed
// over the main window's client area. MDI is taken where the windowing system
// cannot place top-level windows (a Wayland session); tests set it directly.
#include "core/KyvTypes.h"
#include "core/WinSysMessages.h"

#include <QString>

class QObject;
class QWidget;
class QMdiArea;
class TMdiChild;

namespace MdiCTL {

// ---- list maintenance
void AddChild(QWidget *Form);
void DeleteChild(QWidget *Form);
void SetChildActive(QWidget *Form, const QString &Trail);
// Brings the window to the front with the keyboard focus in its text: how
// the keyboard moves into a text window (Ctrl+Tab, the Window menu, a
// picker's OK).
void FocusChild(TMdiChild *Child, const QString &Trail);
void SetZOrderForChildren();
void SetActivateLock(bool Flag);
bool IsActivateLocked();
// The main window's BringToFrontChildTimer handler: lifts the block, then
// brings the notes editor (when it is the active form) or the last entry forward.
void BringToFrontChildTimerTimer();

// ---- queries
bool GetChild(int &Cursor, TMdiChild *&Child);
int GetChildCount();
TMdiChild *GetChildren(int Index);
QWidget *ActiveChild();
QWidget *GetActiveForm();
TMdiChild *GetActiveChild();
TMdiChild *ActiveMdiChildForm();
bool IsMdiChild(const QObject *Obj);
TMdiChild *MdiCheck(QObject *Obj);
TMdiChild *FindChildFormWithZOrder(int Z);
int FindHighestZOrder(int Floor);
bool GetChildNextAndPrevious(QWidget *Form, QWidget *&Next, QWidget *&Previous);
// 1 notes editor, 2 text window, 0 otherwise.
int FormType(const QObject *Form);
int SetChildCallerZOrder(const QObject *Obj);
int GetChildFontSize(const QObject *Obj);
bool SetSyncScrolling(const QObject *Caller);

// ---- reuse answers of the opening routines
void SetWindowIsReuseable(QWidget *Form, bool IsReuseable);
// False with Known false when no answer is kept for Form.
bool GetWindowIsReuseable(QWidget *Form, bool &Known);

// ---- window mode and geometry
bool IsMdiApplication();
void SetMdiApplication(bool Mdi);
// Back to the mode the windowing system calls for.
void ResetMdiApplication();
QString MdiCaption();
bool FormStyleChild(QWidget *Form);
bool FormStyleModal();
// The main window's MDI area (null in non-MDI mode or without a main window).
QMdiArea *MdiArea();
int GetClientAreaLeft();
int GetClientAreaTop();
int ChildFormTopExternal(int Top);
int ChildFormTopInternal(int Top);
void FormMove(int DY, int DX);
void BringChildrenToFront();
bool SetChildVisibleAttribute(QWidget *Form, bool Flag);
bool SetChildrenVisible(bool Flag);
// Shows again the top-level text windows that are up, in their order. The
// window manager reads a window's owner when the window is mapped and keeps
// it only if the owner is mapped then: windows shown while the main window
// was hidden (a form at start-up, a reset, a restore) would drop behind it
// at the first click on it. Called once the main window shows. The count
// shown again.
int ShowChildrenAgainAboveOwner();

// ---- settings applied to all windows
void SetChildrenFontSize(int Size);
void SetShowHints(bool Flag);
void SetCreatedFromDictionary(TMdiChild *Child, bool Flag);

// ---- audio interruption and the prefix of every opening
void SetAudioInterruptFlg(const QString &Caller);
bool SetAudioInterruptFlg(const QString &Caller, int &Key, bool AnyModifier);
bool SetAudioInterruptFlgForButton(const QString &Caller, bool LeftButton, bool AnyModifier);
void MdiPrefixRoutine(const QString &Caller);

// ---- opening (MdiCTLOpen.cpp)
// The main window's window states: 0 normal, 1 minimised, 2 maximised.
TMdiChild *MdiMake(QObject *Caller, TChildType Kind, int State, const WinSys::TWindow &Rect, TNoteType NoteType,
                   TNotePtr NotePtr);
TMdiChild *TB_Text(QObject *Sender, int VerseNo, TNotePtr Version, const TAltVersion &AltVersions,
                   TDataBaseOptions Options);
void TB_Xref(QObject *Sender, const TVerseListArray &VerseList, TNotePtr Version, int XrefVerseNo,
             TDataBaseOptions Options, const TAltVersion &AltVersions, bool TSKXrefs, bool FromDictionary,
             const QString &Title);
void TB_Srch(QObject *Sender, TNoteType NoteType, TNotePtr NotePtr, TDataBaseOptions Options, bool WithAltVersions);
// The passage window TB_Text would show a verse in, or null when it would make a new one.
TMdiChild *PassageWindowToReuse();
// Null when the item is an index (the dictionary view opens instead) or no window could be made.
TMdiChild *TB_Note(QObject *Sender, const QString &Lang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                   const QString &Locator, bool FromDictionary);
TMdiChild *TB_Image(const QString &Lang, TNotePtr NotePtr, int NoteNmbr, TNoteType ImageNoteType,
                    TNotePtr ImageNotePtr, bool FromDictionary);
// The notes editor's window; EditType is not the editor's business.
QObject *TB_Edit(QObject *Sender, TEditType EditType, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                 const QString &FileName, const QString &PositionString, int NoteLine, int NoteChar,
                 TEditorSource EditorSource);
bool FindChild(TChildType KindA, TChildType KindB, const QList<TNoteType> &NoteTypes, TMdiChild *&Child,
               bool SearchOthers);
bool IsWindowReusable(TMdiChild *Child);
bool IsChildWindowReusable(TMdiChild *Child);
void MdiSync(TMdiChild *Source, int VerseNo, bool SyncFlag, TNoteType NoteType, TNotePtr NotePtr);
// Kinds as bits of TChildType; 0 stands for ctXRF, ctSCH, ctVSN and ctNTS.
void MdiRefresh(uint8_t Kinds);
void MdiUpdateChildren();
void MdiCloseAll(bool CloseWindows);

// ---- diagnostics
void DebugMdi(const QString &Text);
void DumpMdiChildren(const QString &Heading);

// The main window has been asked to close: the program is ending, and text
// windows close without waiting for their close delay.
bool IsMainWindowClosing();
// Watches the main window for its close (done when a window is made).
void WatchMainWindow();

// Empties both lists and lifts the block (program end, and between tests).
void ClearMdiCTL();
// Installs these routines into the core's service hooks.
void InstallServiceHooks();

} // namespace MdiCTL
