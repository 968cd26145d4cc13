#pragma once
// TMdiChild: the child window that shows one module (unit Mdicform): a Bible
// passage (ctVSN), a list of cross references (ctXRF) or search hits (ctSCH),
// one item of a notes-type module (ctNTS) or one picture (ctIMG). It owns its
// text box and the document it builds for it, its history, and five timers.
// What it shows is loaded by the display routines of its kind through the
// named hooks of MdiChildHooks.h; this unit is the window itself: its fields,
// its set-up per kind, reload, closing, its messages and synchronised scrolling.
//
// A window is made only by the opening routines, which first write the kind,
// state, rectangle and module into the main window's Child... fields; the
// window reads them while it is created, registers itself (MdiCTL) and stays
// registered until it is destroyed. In MDI mode it lives in a sub-window of
// the main window's QMdiArea (Frame()); otherwise it is a top-level window.
//
// Files: Mdicform.cpp (life cycle and values), MdicformMessages.cpp
// (messages, timers, synchronised scrolling).
#include "core/KyvTypes.h"
#include "search/SrchXref.h"
#include "textwin/MwpCntrl.h"
#include "textwin/poprtns.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class TRichBox;
class TWindowTimer;
namespace Platform {
class TMessageEvent;
}

// One entry of a window's history, newest last.
struct TState {
    QString TopicCaption;
    TChildType TopicFormId = ctVSN;
    QString TopicLang;
    TNoteType TopicType = VSN;
    TNotePtr TopicPtr = -1;
    int TopicNmbr = 0;
    int TopicPosn = 0;
    int SrchIndexLow = 0;
    int SrchIndexHigh = 0;
    int SrchIndexPtr = 0;
    QString SrchSearchText;
    bool CreatedFromDictionary = false;
    TVerseListArray SrchVerseList;
    TAltVersion AltVersionID;
};

class TMdiChild : public QWidget, public TSrchXrefWindow {
    Q_OBJECT

public:
    // The validity tag every constructed window carries.
    static const QString ValidTitle;
    // Bounds of a window's text size in points (AddToChildFontSize).
    static constexpr int MinChildFontSize = 6;
    static constexpr int MaxChildFontSize = 72;

    // Reads the main window's Child... fields (see above); the opening
    // routines are the only callers.
    explicit TMdiChild(QWidget *owner = nullptr);
    ~TMdiChild() override;

    // ---- Kind and module
    TChildType FormId = ctVSN;
    TChildType SearchFormId = ctVSN;
    TWindowTypes WindowType = wcUnknown;
    QString NoteLang;
    // No module until the window reads its own from the main window.
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    TAltVersion AltVersionID;
    TNotePtr AssociatedBibleVersion = -1;
    TModuleCode AssociatedBibleVersionModuleCode = mcUndefined;
    TModuleCode DevotionalModuleCode = mcUndefined;
    TNoteType NoteTypeImage = ntUndefined;
    TNotePtr NotePtrImage = -1;
    TDataBaseOptions Options;
    int TotalVerses = 0;

    // ---- Verse slice and lists
    TVerseListArray VerseList{0};
    QString VerseListTitle;
    int IndexLow = 0;
    int IndexHigh = 0;
    int IndexPtr = 0;
    int PreviousIndexPtr = 0;
    TNotePtr SearchNotePtr = -1;
    int SearchPtr = 1;
    QString SearchText;
    bool TSKXrefs = false;
    int XrefVerseNo = 0;

    // ---- Document and text box
    TRichBox *MWPBox = nullptr;
    TMwpCntrl MwpCntrl;
    QString LocatorString;
    QString PatternString;
    int noteline = 0;
    int notelines = 0;
    int NoteChar = 0;
    QString note_title;

    // ---- Captions and history
    QString FormCaption;
    QString MdiFormTitle;
    QList<TState> State;
    bool CreatedFromDictionary = false;
    bool ReLoadDictionaryFlg = false;

    // ---- Life, closing and placement
    bool LoadedFlg = false;
    bool QuitFlg = false;
    bool CloseFlg = false;
    bool CloseAllFlg = false;
    bool LockedWindowFlg = false;
    QString LockedWindowMsg;
    bool WindowCloseMessageFlg = false;
    bool WindowLockedFlg = false;
    int ChildZOrder = 0;
    int ChildCallerZOrder = 0;
    QPointer<QWidget> CallerID;
    TCustomCascadeCode CustomCascadeCode = ccNone;
    int CustomCascadeLeft = 0;
    int CustomCascadeWidth = 0;
    int CurrentHeight = -1;
    int CurrentWidth = -1;
    bool WindowMaximized = false;
    int WindowLeft = 0;
    int WindowTop = 0;
    int WindowWidth = 0;
    int WindowHeight = 0;
    Qt::WindowStates PreviousWindowState;

    // ---- Reading and interaction
    bool AudioProcessing = false;
    bool AudioInterruptFlg = false;
    bool ReadContinuouslyFlg = false;
    bool TBAudioEnabledFlg = false;
    int PreviousVerse = -1;
    int SyncVerseNo = 0;
    int PopUpPtr = 0;
    int SmartNoteNmbr = -1;
    TNotePtr UserNotePtr = -1;
    int TabIndex = -1;
    int DefaultTabHeight = 0;
    int UpdateCount = 0;
    bool WordWrapFlg = false;
    bool DebugFlg = false;
    bool CaretCreatedFlg = false;
    bool IgnoreScrollRequest = false;
    bool IgnoreInterrupt = false;
    bool TrackingFlg = false;
    bool PositionFlg = false;
    bool SmoothScrollFlg = false;
    bool MouseClick = false;
    bool ScrollLock = false;
    QString LexiconSelection;
    QString NoteSelection;

    // ---- Pop-up menu (built by MdicformPopup.h, filled by poprtnsMenus.h)
    QMenu *Popup = nullptr;
    QMenu *PopImg = nullptr;
    // The role the menu was last set up for.
    TControlMessage MsgNo = cmPassageMenu;
    // The 42 standard items in their fixed order (PopIndex), the image items.
    QList<QAction *> var_popMenu;
    QList<QAction *> var_popImgMenu;
    // Entries of the submenus of note sets, versions, history and alternate
    // versions (and of bookmarks).
    QList<QAction *> var_popMenuBookMarkList;
    QList<QAction *> var_popMenuNoteList;
    QList<QAction *> var_popMenuVrsnList;
    QList<QAction *> var_PopMenuWindowList;
    QList<QAction *> var_popMenuAltVrsnList;
    // Separators and the one item outside the list.
    QAction *NotesBar = nullptr;
    QAction *N1 = nullptr;
    QAction *N2 = nullptr;
    QAction *N3 = nullptr;
    QAction *N4 = nullptr;
    QAction *PopMenuSaveRTFText = nullptr;
    // Items the window reads itself (also in var_popMenu).
    QAction *PopMenuSyncScroll = nullptr;
    QAction *PopMenuParagraphMode = nullptr;

    // ---- Timers
    std::unique_ptr<TWindowTimer> EditFocusTimer;
    std::unique_ptr<TWindowTimer> RefreshTimer;
    std::unique_ptr<TWindowTimer> SyncScrollingDebounceTimer;
    std::unique_ptr<TWindowTimer> AudioTimer;
    std::unique_ptr<TWindowTimer> CloseTimer;

    // The widget that is the window on the screen: the MDI sub-window in MDI
    // mode, else the window itself.
    QWidget *Frame();

    // ---- Set-up and reload
    void SetMWPBoxCreateDefaults();
    bool FormInit(TChildType FormId, const QString &NoteLang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                  TNoteType NoteTypeImage, TNotePtr NotePtrImage, TNotePtr VersionId, const TAltVersion &AltVersions,
                  const TVerseListArray &VerseList, int NoteLine, int NoteChar, bool NoteFlag, bool ParagraphMode,
                  const QString &Locator);
    void FormRefresh(int NewNoteNmbr);

    // ---- Values and services
    int GetNoteNmbr() const { return FNoteNmbr; }
    void SetNoteNmbr(int Value);
    TNotePtr GetVersionId() const { return FVersionId; }
    void SetVersionId(TNotePtr Value);
    int NumberOfVersions() const { return int(AltVersionID.size()) + 1; }
    int AltNumber(int Number) const;
    int CurrentVerse() const;
    TNotePtr CurrentVersion() const;
    void UpdateBegin();
    void UpdateEnd();
    int GetChildFontSize() const;
    void SetChildFontSize(int Value);
    void AddToChildFontSize(int Delta);
    int StoredChildFontSize() const { return FChildFontSize; }
    bool IsWindowLocked() const { return LockedWindowFlg; }
    bool WindowStateIsNormal();
    void FormForceResize() { CurrentHeight = -1; }
    void PositionToText(QString &Locator, int StartPos, int LengthToSearch);
    void SetCaret() {}
    void FormCaptionSet(const QString &Caption);
    // Runs Handler so that no exception leaves it: a failure is logged and
    // shown; false then.
    bool GuardedHandler(const QString &Label, const std::function<void()> &Handler);
    // True while the window is registered and neither closing nor damaged.
    bool IsLive() const { return !QuitFlg && MdiFormTitle == ValidTitle; }

    // ---- Closing
    bool AllowWindowClose();
    void CmdLockWindowClick();
    void CloseTimerTimer();

    // ---- Messages, timers and synchronised scrolling (MdicformMessages.cpp)
    bool GetSyncScrolling() const;
    void SetSyncScrolling(bool Value);
    void SyncScrollingDebounce(int VerseNo);
    void SyncScrollingKeyUp();
    void SyncScrollingDebounceTimerTimer();
    void FormSync(int SyncNmbr);
    void FormSetFocus(const QString &ID);
    void PopMenuSyncScrollClick();
    void RefreshTimerTimer(bool FromTimer);
    void EditFocusTimerTimer();

    // ---- The window as the verse-slice logic sees it (MdicformPane.cpp)
    TChildType PaneKind() const override { return FormId; }
    TVerseListArray &PaneVerseList() override { return VerseList; }
    int PaneTotalVerses() const override { return TotalVerses; }
    int &PaneIndexPtr() override { return IndexPtr; }
    int &PaneIndexLow() override { return IndexLow; }
    int &PaneIndexHigh() override { return IndexHigh; }
    int &PanePreviousVerse() override { return PreviousVerse; }
    int PaneNoteNmbr() const override { return FNoteNmbr; }
    void PaneSetNoteNmbr(int Value) override { SetNoteNmbr(Value); }
    int PaneNumberOfVersions() const override { return NumberOfVersions(); }
    bool PaneHasHistory() const override { return State.size() > 1; }
    bool PaneProjectorMode() const override;
    QString PaneModuleAbbreviation() const override;
    int DocumentSize() const override;
    int DocumentMaxParaNo() const override { return MwpCntrl.MemoMaxParaNo; }
    int DocumentLoadLimit() const override { return MwpCntrl.MemoLoadLimit; }
    int DocumentThreshHold() const override { return MwpCntrl.MemoThreshHold; }
    void DocumentStart() override;
    void DocumentEnd(int Versions, int Low, int High) override;
    void DocumentUpdateBegin() override;
    void DocumentUpdateEnd(int Versions, int Low, int High) override;
    void DocumentParaDelete(int ParaNo) override;
    bool LoadVerse(int ParaNo, int VerseIndex, int AltVersion, bool More) override;
    void BindReloads(bool Owner, int Low, int High, int Versions) override;
    void SetScrollBarPosition(int Index) override;
    bool SetScrollBarPositionEx(int Index, TScrollDirection Direction) override;
    int GetScrollBarPosition() const override;
    bool IsScrollBarActive() const override;
    void RemoveSelection() override;
    void PaneUpdateBegin() override { UpdateBegin(); }
    void PaneUpdateEnd() override { UpdateEnd(); }
    void PaneSyncScrollingDebounce(int VerseNo) override { SyncScrollingDebounce(VerseNo); }
    int PaneCurrentVerse() const override { return CurrentVerse(); }
    void PanePrepareRenderer() override;
    bool PaneKindFormInit() override;
    void PaneKindFormTitle(int VerseNo) override;
    void PanePositionPassage(int VerseNo, TScrollDirection Direction) override;
    void PaneHistoryBack() override;
    void PaneSelectModule() override;
    void PanePostClose() override;
    void PaneSyncOthers(int VerseNo) override;
    void PaneReportWarning(const QString &Text) override;
    void PaneReportError(const QString &Text) override;

signals:
    // The window has left the registry and its resources are released.
    void Closed(TMdiChild *child);

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    bool MessageHandled(Platform::TMessageEvent &message);
    void ReloadThreshholdLoad(uintptr_t WParam, intptr_t LParam);
    void UpdateTitleMessage(uintptr_t WParam, intptr_t LParam);
    void SyncScrollMessage(uintptr_t WParam);
    void AdjustThreshHoldMessage(uintptr_t WParam);
    void SetChildFocusMessage();
    void CaretMessage();
    void FrameStateChanged(Qt::WindowStates Old);
    void KeepAboveOwner();

    int FNoteNmbr = 0;
    TNotePtr FVersionId = -1;
    int FChildFontSize = 0;
    bool FInStateChange = false;
};
