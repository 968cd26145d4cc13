/*
 * Builds, fills, places and drives the pop-up windows that show a note, verse or picture for the
 * link under the pointer. InstallFloat hands the local functions to FloatHover as hooks. The hover
 * code classifies the text under the pointer, stores the hit, caret and owner in the shared
 * FloatHover state, and OpenFloatingWindow reads them from there. Opening runs in a fixed order:
 * tabs, text, size, position, show, because each step uses measurements left by the one before.
 * Once open, the window filters the mouse events of its own text box, so a click or Ctrl+Enter
 * inside it can open a further pop-up through the same path.
 */
#include "textwin/ui/Float.h"

#include "core/HelpIds.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/UniCodeMarkup.h"
#include "core/ui/VBUi.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLNotesRTF.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"
#include "textwin/FloatExt.h"
#include "textwin/FloatHover.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/MwpCntrlBox.h"
#include "textwin/ui/RichBox.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QSignalBlocker>
#include <QTabBar>

#include <exception>

namespace Float {

namespace {

// Starting height in pixels of the tab strip. A pop-up without tabs sets the panel's height to 0,
// and LayOutBox and SizeToText work from that height.
constexpr int TabPanelHeight = 28;

using FloatHover::State;

// Falls back to 1024 by 768 when Qt reports no primary screen, so the sizes derived from it are
// never zero for that reason.
QRect ScreenRect()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

QRect MainWindowRect() { return MdiForm ? MdiForm->FrameGeometry() : QRect(); }

bool ProjectorMode() { return MdiForm && MdiForm->ProjectorModeFlg; }

// The width of a new pop-up: a share of the screen, larger in projector mode.
int SetWidth(int Width)
{
    // Width is used only when there is no main window; otherwise the share of the screen replaces
    // it. On a screen 1920 wide that gives 768, or 1152 in projector mode.
    if (!MdiForm)
        return Width;
    return ScreenRect().width() * (ProjectorMode() ? 60 : 40) / 100;
}

// The text box through which a pointer position over Owner is measured.
TRichBox *SourceBox(QObject *owner)
{
    // Tries a pop-up first, then a document window. Null means the owner has no text box of its
    // own; OpenFloatingWindow then asks the editor hook for a source.
    if (auto *popup = qobject_cast<TFloatingWindow *>(owner))
        return popup->MwpBox;
    if (TMdiChild *child = MdiCTL::MdiCheck(owner))
        return child->MWPBox;
    return nullptr;
}

int ClassifyUnderPointer(QObject *sender, THT &ht, TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    // Collects the texts under the pointer and lets FloatExt decide whether they form a link; 0
    // means there is nothing to show. A sender that is not a text box may still be an editor,
    // whose hook fills in the texts itself.
    auto *box = qobject_cast<TRichBox *>(sender);
    FloatExt::TPointerText at;
    if (!box && FloatExt::Hooks.EditorPointerText(sender, &at))
        return FloatExt::IsFloatingHyperText(at, ht, noteType, notePtr, noteNmbr,
                                             FloatHover::Hooks.WordLookupChecked());
    // The existence check comes before any reading from the box, so a box no longer registered
    // counts as no hit.
    if (!box || !TRichBox::IsRichBoxExists(box))
        return 0;
    at.Hypertext = box->GetHypertextAtMousePointer(false);
    at.HypertextWithCode = box->GetHypertextAtMousePointer(true);
    at.Word = box->GetWordAtMousePointer(true);
    // Only a document window can supply the current verse. For a box inside a pop-up these two
    // fields keep their defaults.
    if (TMdiChild *child = MdiCTL::MdiCheck(box->parent())) {
        at.VerseNoteWindow = child->FormId == ctXRF || child->FormId == ctVSN;
        at.CurrentVerse = child->CurrentVerse();
    }
    return FloatExt::IsFloatingHyperText(at, ht, noteType, notePtr, noteNmbr,
                                         FloatHover::Hooks.WordLookupChecked());
}

FloatHover::TOpened OpenForHover()
{
    // The result of OpenFloatingWindow can be dropped here: a null popup already says that it
    // failed, and retry tells whether another try makes sense.
    TFloatingWindow *popup = nullptr;
    bool retry = false;
    OpenFloatingWindow(popup, retry);
    return FloatHover::TOpened{popup, retry};
}

// The pop-up's lines as paragraphs of its document.
void FormatRichTextBox(TFloatingWindow *popup, QStringList lines)
{
    const THT &ht = popup->HT;
    QString text = FloatExt::CleanFloatingText(lines.join(QStringLiteral("\r\n")));
    // Without this the split below would add an empty last paragraph: "a", break, "b", break would
    // give three entries instead of two.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    TStringList list;
    list.SetLines(text.split(QStringLiteral("\r\n")));
    const bool rightToLeft = Common::ReverseTextFlg(ht.NoteType, ht.NotePtr);
    // Verse text skips the conversion of Greek and Hebrew and of note markup; all other note types
    // go through it.
    if (ht.NoteType != VSN) {
        try {
            GrkHeb::ConvertKYVGreekHebrewToUnicode(list, rightToLeft);
            DLLNotes::NoteConvertToRTF(list, true, ht.NoteType, ht.NotePtr, ht.NotePtr);
        } catch (const std::exception &) {
            // A note that cannot be converted shows as far as it came.
        }
        UniCode::UnicodeInsertPunctuationSpaces(list);
    }
    lines = list.ToQStringList();
    TRichBox *box = popup->MwpBox;
    MwpCntrl::MWPBox_ControlInit(box);
    // MWPBox_FormInit gets no font size as an argument, so the pop-up's size is put in the shared
    // options around that one call. The old value must go back straight after it, since the same
    // options serve the rest of the program.
    const int fontSize = KyvTypes::Opt.GetFontSize();
    KyvTypes::Opt.SetFontSize(FloatExt::GetFloatingWindowFontSize(FloatExt::FloatFontMultiplier()));
    MwpCntrl::MWPBox_FormInit(box, popup->MwpCntrl, false, KyvTypes::CurrentBibleVersion, {}, ht.NoteType,
                              ht.NotePtr, wcFloatingWindow, rightToLeft);
    KyvTypes::Opt.SetFontSize(fontSize);
    // A single line is trimmed and indented by three spaces. Original-language text with more than
    // two lines gets a font size command as an entry of its own before the third line; RTF counts
    // in half points, so size 12 becomes \fs24.
    if (lines.size() == 1)
        lines[0] = QStringLiteral("   ") + lines[0].trimmed();
    else if (ht.OriginalLanguageText && lines.size() > 2)
        lines.insert(2, QStringLiteral("\\fs") + QString::number(KyvTypes::Opt.GetFloatingWindowFontSize() * 2));
    for (QString line : std::as_const(lines)) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        MwpCntrl::MWPBox_ParaInsert(popup->MwpCntrl, popup->MwpCntrl.MemoMaxParaNo, line);
    }
    MwpCntrl::MWPBox_FormEnd(box, popup->MwpCntrl, wcFloatingWindow, 1, -1, -1);
}

// The rows of the line under the pointer, on the screen. A text box knows its
// lines; another source (the notes editor) is taken to have a line of its
// font's height around the pointer.
void HoveredLine(QWidget *source, const TCaret &caret, int &top, int &bottom)
{
    const QPoint at(caret.X, caret.Y);
    auto *box = qobject_cast<TRichBox *>(source);
    if (!box || !box->LineSpanAt(at, top, bottom)) {
        // The guessed line is centred on the pointer: with Y at 100 and a font height of 17 it
        // runs from 92 to 109.
        const int height = source->fontMetrics().height();
        top = caret.Y - height / 2;
        bottom = top + height;
    }
    // Both ways of finding the line give rows inside the source widget. Adding the widget's top
    // edge on the screen makes them comparable with the areas used for placing.
    const int offset = source->mapToGlobal(QPoint(0, 0)).y();
    top += offset;
    bottom += offset;
}

// Call this after the pop-up has its final size, because its height decides whether it goes below
// or above the line. Without a source the pop-up stays where it is.
void FloatWindowPosition(QWidget *form, QWidget *source, const TCaret &caret)
{
    if (!source)
        return;
    // The pointer is measured in the source box; the pop-up lives on the screen.
    int lineTop = 0, lineBottom = 0;
    HoveredLine(source, caret, lineTop, lineBottom);
    const WinSys::TWindow area = Services::TextWindowQueries.GetWindowChildSize(QStringLiteral("Float"));
    const QRect childArea(area.L, area.T, area.W, area.H);
    const QScreen *screen = source->screen();
    // An unknown screen is passed as an empty rectangle, which PlaceFloatingWindow takes as no
    // screen limits.
    form->setGeometry(PlaceFloatingWindow(form->geometry(), lineTop, lineBottom, childArea,
                                          screen ? screen->availableGeometry() : QRect()));
}

} // namespace

// Chooses the row from the hovered line and keeps the column the pop-up already has, then shifts
// both as far as needed to stay on the screen.
QRect PlaceFloatingWindow(const QRect &Popup, int LineTop, int LineBottom, const QRect &Area, const QRect &Screen)
{
    // A main window that runs past a screen edge gives a child area partly
    // off the screen: only the part the user sees counts.
    QRect visible = Area;
    // When the area is empty or lies wholly off this screen, the whole screen takes its place.
    if (!Screen.isEmpty())
        visible = Area.isEmpty() || !Area.intersects(Screen) ? Screen : Area.intersected(Screen);
    QRect r = Popup;
    r.moveTop(FloatWindowTop(r.height(), LineTop, LineBottom, visible));
    if (Screen.isEmpty())
        return r;
    // Right and bottom are corrected before left and top, so a pop-up larger than the screen still
    // shows its top left corner. On a screen 1000 wide starting at 0, a pop-up 1200 wide at 100 is
    // first moved to -200 and then to 0.
    if (r.right() > Screen.right())
        r.moveRight(Screen.right());
    if (r.bottom() > Screen.bottom())
        r.moveBottom(Screen.bottom());
    if (r.left() < Screen.left())
        r.moveLeft(Screen.left());
    if (r.top() < Screen.top())
        r.moveTop(Screen.top());
    return r;
}

// Pulls the pop-up back from the right and bottom edges only. Left and top are left to
// PlaceFloatingWindow, which both callers in this file reach afterwards.
QRect KeepInsideMainWindow(const QRect &Popup, const QRect &Main, int BarsHeight)
{
    QRect r = Popup;
    if (Main.isEmpty())
        return r;
    // The margin is half the bars' height but at least 20. With BarsHeight 0 and a main window
    // 1000 wide at 0, a pop-up 300 wide at 800 would end at 1100, past 980, and moves to 680.
    const int margin = qMax(BarsHeight, 40) / 2;
    if (r.x() + r.width() > Main.x() + Main.width() - margin)
        r.moveLeft(Main.x() + Main.width() - r.width() - margin);
    if (r.y() + r.height() > Main.y() + Main.height() - margin)
        r.moveTop(Main.y() + Main.height() - r.height() - margin);
    return r;
}

// Prefers the place below the line, then above it, so that the hovered line stays readable. The
// last resort is the bottom of the area, which may cover the line, and never starts above the
// area's top.
int FloatWindowTop(int PopupHeight, int LineTop, int LineBottom, const QRect &Area)
{
    const int below = LineBottom + FloatLineGap;
    if (Area.isEmpty())
        return below;
    const int areaEnd = Area.y() + Area.height();
    if (below + PopupHeight <= areaEnd)
        return below;
    // Example: in an area from 0 to 600 with the line at 500 to 520, a pop-up 200 high does not
    // fit below and goes to 300 less the gap. One 550 high fits neither way and gets top 50; one
    // 700 high gets top 0.
    const int above = LineTop - FloatLineGap - PopupHeight;
    if (above >= Area.y())
        return above;
    return qMax(Area.y(), areaEnd - PopupHeight);
}

bool MouseMoveRtn(TRichBox *Box, TShiftState Shift, int X, int Y, TNoteType NoteType, TNotePtr NotePtr,
                  int NoteNmbr, int Interval)
{
    // The box's parent, a document window or a pop-up, is passed on as the owner; a null box gives
    // a null owner.
    QObject *owner = Box ? Box->parent() : nullptr;
    return FloatHover::MouseMoveRtn(Box, owner, Shift, X, Y, NoteType, NotePtr, NoteNmbr, Interval);
}

bool KeyBoardFloatingWindow(TRichBox *Box, int &Key, TShiftState Shift, const TCaret &Caret, TNoteType NoteType,
                            TNotePtr NotePtr, int NoteNmbr)
{
    // The shift state must be exactly Ctrl, so Ctrl+Shift+Enter is refused as well. On refusal Key
    // is left untouched for the caller to handle.
    if (!Box || Key != VirtualKeys::VK_RETURN || !(Shift == TShiftState{ssCtrl}))
        return false;
    // ClassifyUnderPointer reads the text at the mouse pointer, so the pointer has to be on the
    // caret before the lookup starts.
    Box->SetMousePointerCaretToRichBoxCaret();
    return FloatHover::KeyBoardFloatingWindow(Box, Box->parent(), Key, Shift, Caret, NoteType, NotePtr, NoteNmbr);
}

// Expects FloatControl, FloatHT and FloatCaret to be set in the shared state. On failure it
// returns false with Popup null; Retry becomes true only when building the window threw an
// exception.
bool OpenFloatingWindow(TFloatingWindow *&Popup, bool &Retry)
{
    Popup = nullptr;
    Retry = false;
    FloatHover::TState &s = State();
    auto *owner = qobject_cast<QWidget *>(s.FloatControl.data());
    if (!owner)
        return false;
    TFloatingWindow *popup = nullptr;
    try {
        popup = new TFloatingWindow(owner);
    } catch (const std::exception &) {
        Retry = true;
        return false;
    }
    popup->AltVersion = KyvTypes::AlternateVersions;
    QWidget *source = SourceBox(owner);
    // The owner is no pop-up or document window, so the editor hook is asked, with no place for
    // texts because only the source widget is wanted here.
    if (!source)
        source = qobject_cast<QWidget *>(FloatExt::Hooks.EditorPointerText(owner, nullptr));
    if (!source) {
        delete popup;
        return false;
    }
    const TCaret caret = s.FloatCaret;
    const QPoint point = source->mapToGlobal(QPoint(caret.X, caret.Y));
    // Cleared after the constructor has read it, so the next pop-up gets no tooltip unless the
    // flag is set again.
    s.FloatShowHint = false;
    popup->HT = s.FloatHT;
    THT &ht = popup->HT;
    // A second reference above VersionMarkerBase carries a version number rather than a reference:
    // base plus 7 makes NotePtr 7. TabControlTabChange writes it back in the same form. This
    // changes the pop-up's own HT and not the shared one.
    if (ht.xrefs.size() >= 3 && ht.xrefs[1] > FloatExt::VersionMarkerBase)
        ht.NotePtr = ht.xrefs[1] - FloatExt::VersionMarkerBase;
    popup->NoteType = ht.NoteType;
    popup->NotePtr = ht.NotePtr;
    popup->NoteNmbr = ht.NoteNmbr;
    // The tabs come before the text, because SizeToText needs the final height of the tab panel.
    if (FloatExt::TabControlSuppressTabs(ht))
        popup->TabControlSuppress();
    else
        popup->TabControlLoadTabs();
    if (!popup->GetFloatingWindowText()) {
        delete popup;
        return false;
    }
    // A picture has already set the window's size in GetFloatingWindowText, and its text box is
    // hidden, so there is nothing to measure or select.
    if (!popup->IsPictureShown()) {
        popup->SizeToText();
        popup->MwpBox->HookRichBoxSetFocus(QStringLiteral("Float.FloatTimerExpired"));
        popup->FloatWindowCompletionRtn();
    }
    // Three steps place the window: the pointer gives the column, the main window limits it, and
    // FloatWindowPosition sets the row and keeps the result on the screen. Changing the order
    // would let an earlier rule undo the screen limits.
    popup->move(point);
    popup->TabControlPositionWindow();
    FloatWindowPosition(popup, source, caret);
    popup->show();
    if (!popup->IsPictureShown())
        popup->MwpBox->PaintRichBoxNow();
    // After Ctrl+Enter the pointer goes out of the way of the pop-up.
    if (s.FloatFromKeyboard)
        Services::WinSysOs.SetCursorPos(QPoint(0, 0));
    // Taken from the length of the pop-up stack at this moment; this function does not add the new
    // window to the stack itself.
    popup->Id = int(s.FloatingWindows.size());
    Popup = popup;
    return true;
}

bool MouseMoveRtn(TMdiChild *Child, TShiftState Shift, int X, int Y, int HoverDelay)
{
    // Child must not be null; its box may be, since the other overload handles that.
    return MouseMoveRtn(Child->MWPBox, Shift, X, Y, Child->NoteType, Child->NotePtr, Child->GetNoteNmbr(), HoverDelay);
}

bool KeyBoardFloatingWindow(TMdiChild *Child, int &Key, TShiftState Shift)
{
    // Checked here because the caret is read from the box before the other overload can test it.
    if (!Child->MWPBox)
        return false;
    return KeyBoardFloatingWindow(Child->MWPBox, Key, Shift, Child->MWPBox->GetRichBoxCaret(), Child->NoteType,
                                  Child->NotePtr, Child->GetNoteNmbr());
}

// Connects this code to the hover logic and the service tables. Until it has run, FloatHover does
// not have these functions for classifying text or opening a window.
void InstallFloat()
{
    auto &hover = FloatHover::Hooks;
    hover.Classify.Set(&ClassifyUnderPointer);
    hover.OpenPopup.Set(&OpenForHover);
    hover.IsModalForm.Set([] { return VB::IsModalForm(); });
    hover.ActiveForm.Set([]() -> QObject * { return MdiCTL::GetActiveForm(); });
    hover.FocusForm.Set([](QObject *form) {
        auto *widget = qobject_cast<QWidget *>(form);
        // A form that is hidden does not get the focus.
        if (widget && widget->isVisible())
            widget->setFocus();
    });
    hover.SetHandCursor.Set([](bool hand) {
        // Override cursors need a QApplication; a run with only a core application skips them.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        // Qt keeps override cursors on a stack. Taking the old one off first means that two calls
        // with true in a row still leave one entry, which a single call with false removes.
        QApplication::restoreOverrideCursor();
        if (hand)
            QApplication::setOverrideCursor(Qt::PointingHandCursor);
    });
    FloatExt::Hooks.MissingGreekHebrewEntry.Set([](TNoteType noteType, int noteNmbr, QStringList &lines) {
        TStringList list;
        // The caller's lines are replaced only when an entry was found.
        if (!DispNote::DispNote_GetMissingGreekHebrewEntry(noteType, noteNmbr, list))
            return false;
        lines = list.ToQStringList();
        return true;
    });
    Services::TextWindowQueries.HideAllFloatingWindows.Set(&FloatHover::HideAllFloatingWindows);
    Services::TextWindows.InitializationFloat.Set([] {});
    Services::TextWindows.FinalizationFloat.Set([] {
        // The pop-ups are closed before the state that lists them is reset.
        FloatHover::HideAllFloatingWindows(QStringLiteral("Float.FinalizationFloat"));
        FloatHover::ResetState();
    });
    Services::TextWindows.InitializationFloatExt.Set(&FloatExt::InitializationFloatExt);
    Services::TextWindows.FinalizationFloatExt.Set(&FloatExt::FinalizationFloatExt);
}

} // namespace Float

// ------------------------------------------------------------------ the window

TFloatingWindow::TFloatingWindow(QWidget *Owner) : QWidget(Owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    Popup = new QMenu(this);
    // The labels with an asterisk are fallbacks; FormInit replaces them wherever a translated text
    // is available.
    PopMenuClipboardCopy = Popup->addAction(QStringLiteral("Copy*"), this, [this] { PopMenuClipboardCopyClick(); });
    PopMenuClipBoardAppend =
        Popup->addAction(QStringLiteral("Append*"), this, [this] { PopMenuClipBoardAppendClick(); });
    PopMenuHelp = Popup->addAction(QStringLiteral("Help*"), this,
                                   [] { Msgs::TB_Help(Msgs::HelpSelectFloatingWindowLookup); });
    // Pop-up tabs are single-line while any pop-up exists.
    if (MdiForm) {
        // Each pop-up saves the value it finds and its destructor puts it back. With true at
        // first, the first pop-up saves true and the second saves false; destroyed in reverse
        // order they restore false and then true, so the newest must go first.
        MultiLineTabs = MdiForm->MultiLineTabs;
        MdiForm->MultiLineTabs = false;
    }
    TabControlPanel = new QWidget(this);
    TabControlPanel->setGeometry(0, 0, 0, Float::TabPanelHeight);
    TabControl = new QTabBar(TabControlPanel);
    TabControl->setExpanding(false);
    TabControl->setGeometry(0, 0, 0, Float::TabPanelHeight);
    DefaultTabHeight = Float::TabPanelHeight;
    // From here on a change of the current tab reloads the window, which is why TabControlLoadTabs
    // blocks the bar's signals while it fills it.
    connect(TabControl, &QTabBar::currentChanged, this, [this](int index) { TabControlChange(index); });
    Image = new QLabel(this);
    Image->setEnabled(false);
    Image->hide();
    const QRect screen = Float::ScreenRect();
    const QRect main = Float::MainWindowRect();
    move(screen.width(), screen.height()); // off screen until placed
    // A provisional size, half the main window's height and at least 40. Text or a picture sets
    // the final size later.
    resize(Float::SetWidth(screen.width() * 50 / 100), qMax((main.isEmpty() ? screen : main).height() * 50 / 100, 40));
    MwpCntrl.MemoForm = this;
    CreateMWPBox();
    FormInit();
}

TFloatingWindow::~TFloatingWindow()
{
    if (MdiForm)
        MdiForm->MultiLineTabs = MultiLineTabs;
    // Deleted by hand, since QWidget would delete it only after this class's members are gone, and
    // FormatRichTextBox has handed MwpCntrl, one of those members, to the box's set-up.
    delete MwpBox;
    MwpBox = nullptr;
    FloatHover::PopupDestroyed(this);
}

void TFloatingWindow::CreateMWPBox()
{
    MwpBox = new TRichBox(this);
    MwpBox->HookRichBoxCreate(QStringLiteral("FloatingWindow"), wcFloatingWindow);
    QPalette palette = this->palette();
    // The window takes the tooltip background colour, and auto-fill is needed for it to be
    // painted.
    palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
    setPalette(palette);
    setAutoFillBackground(true);
    LayOutBox();
    // The filter routes the box's mouse events to the handlers of this window.
    MwpBox->installEventFilter(this);
    // Moving back into a lower pop-up closes those above it: the box sees
    // moves without a button held.
    MwpBox->setMouseTracking(true);
}

void TFloatingWindow::FormInit()
{
    const bool showHint = FloatHover::State().FloatShowHint;
    setToolTip(showHint ? Msgs::GetMessage(Msgs::HintFloatingWindow) : QString());
    const QString copy = Msgs::GetMessage(Msgs::PopMenuFloatingWindow);
    const QString append = Msgs::GetMessage(Msgs::mgNextMessage);
    // An empty message keeps the label set in the constructor.
    if (!copy.isEmpty())
        PopMenuClipboardCopy->setText(copy);
    if (!append.isEmpty())
        PopMenuClipBoardAppend->setText(append);
    if (MdiForm && !MdiForm->CmdHelpCaption.isEmpty())
        PopMenuHelp->setText(MdiForm->CmdHelpCaption);
    PopMenuClipboardCopy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    PopMenuClipBoardAppend->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    PopMenuHelp->setShortcut(QKeySequence(QStringLiteral("F1")));
}

// Puts the box under the tab panel. The panel's height alone decides, so hiding the panel without
// setting its height to 0 would leave a gap. The box is kept at least 1 pixel high.
void TFloatingWindow::LayOutBox()
{
    const int top = TabControlPanel->isVisible() || TabControlPanel->height() > 0 ? TabControlPanel->height() : 0;
    MwpBox->setGeometry(0, top, width(), qMax(height() - top, 1));
}

// isVisible() is false for a child whose window is not shown yet, and OpenFloatingWindow asks
// before show(). The label's enabled flag therefore serves as the mark that a picture is loaded.
bool TFloatingWindow::IsPictureShown() const { return Image->isVisible() || Image->isEnabled(); }

// Loads the content named by HT. When no picture or text is found it returns false before changing
// anything, so a pop-up already open keeps its old content.
bool TFloatingWindow::GetFloatingWindowText()
{
    if (HT.NoteType == IMG) {
        const QPixmap picture(Common::GetImagePath(HT.NoteImage == ntUndefined ? IMG : HT.NoteImage, HT.NotePtr,
                                                   HT.NoteNmbr));
        if (picture.isNull())
            return false;
        Image->setPixmap(picture);
        // Sets the mark that IsPictureShown reads; the text branch below clears it again.
        Image->setEnabled(true);
        Image->setGeometry(0, 0, picture.width(), picture.height());
        Image->show();
        MwpBox->hide();
        resize(picture.size());
        return true;
    }
    const QStringList lines = FloatExt::FloatingWindowLines(HT, AltVersion);
    if (lines.isEmpty())
        return false;
    Float::FormatRichTextBox(this, lines);
    Image->setEnabled(false);
    Image->hide();
    MwpBox->HookRichBoxShow(QStringLiteral("FloatExt.GetFloatingWindowText"));
    return true;
}

void TFloatingWindow::SizeToText()
{
    const int mainHeight = Float::MainWindowRect().isEmpty() ? Float::ScreenRect().height()
                                                             : Float::MainWindowRect().height();
    // Whether the window is too small is known only after painting, so a second pass may size it
    // again. The limit of two keeps this from going on without end.
    for (int pass = 0; pass < 2; ++pass) {
        MwpBox->AutoSizeWindow(mainHeight, TabControlPanel->height());
        MwpBox->PaintRichBoxNow();
        if (!MwpBox->IsFormTooSmall())
            break;
    }
    // The strip follows the width the box ended up with; its height stays as it was.
    TabControlPanel->resize(MwpBox->width(), TabControlPanel->height());
    TabControl->resize(MwpBox->width(), TabControlPanel->height());
}

void TFloatingWindow::TabControlSuppress()
{
    // The height must become 0, not just the visibility false, because LayOutBox and SizeToText go
    // by the height.
    TabControlPanel->resize(TabControlPanel->width(), 0);
    TabControlPanel->hide();
    if (HT.NoteType != IMG)
        LayOutBox();
}

void TFloatingWindow::TabControlLoadTabs()
{
    int current = -1;
    const QStringList tabs = FloatExt::TabControlTabs(HT.NoteType, HT.NotePtr, current);
    if (tabs.isEmpty()) {
        TabControlSuppress();
        return;
    }
    // QTabBar makes the first tab added the current one and signals it. Unblocked, that would run
    // TabControlChange and reload the window while it is still being opened.
    const QSignalBlocker blocker(TabControl);
    while (TabControl->count() > 0)
        TabControl->removeTab(0);
    for (const QString &tab : tabs)
        TabControl->addTab(tab);
    tabPositions_ = QList<int>(tabs.size(), 0);
    TabControl->setCurrentIndex(current);
}

void TFloatingWindow::TabControlChange(int Index)
{
    // Qt reports index -1 when the bar has no current tab.
    if (Index < 0 || !BibleFil::BibleCtl)
        return;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    const bool found = catalogue.FindModule(TabControl->tabText(Index));
    const TNoteType noteType = found ? catalogue.GetModuleNoteType() : ntUndefined;
    const TNotePtr notePtr = found ? catalogue.GetModuleNotePtr() : TNotePtrNone;
    // Access ends before the result is tested, so it is closed on both paths; the type and number
    // were read out before that.
    catalogue.EndAccess();
    if (!found)
        return;
    HT.NoteType = noteType;
    HT.NotePtr = notePtr;
    TabControlTabChange();
}

// Reloads an open pop-up for the HT that TabControlChange has just altered, repeating the order
// used on opening: text, size, position.
void TFloatingWindow::TabControlTabChange()
{
    // The version is also held in the second reference as a number above VersionMarkerBase, so it
    // has to follow the new tab: NotePtr 7 is stored as base plus 7.
    if (HT.NoteType == VSN && HT.xrefs.size() >= 3 && HT.xrefs[1] > FloatExt::VersionMarkerBase)
        HT.xrefs[1] = HT.NotePtr + FloatExt::VersionMarkerBase;
    if (FloatExt::TabControlSuppressTabs(HT))
        TabControlSuppress();
    LayOutBox();
    // Stops when there is nothing to show, or when a picture has already set the size.
    if (!GetFloatingWindowText() || IsPictureShown())
        return;
    SizeToText();
    TabControlPositionWindow();
    MwpBox->PaintRichBoxNow();
    FloatWindowCompletionRtn();
    Float::FloatWindowPosition(this, Float::SourceBox(parent()), FloatHover::State().FloatCaret);
}

void TFloatingWindow::TabControlPositionWindow()
{
    // BarsHeight 0 gives the smallest margin, 20 pixels.
    setGeometry(Float::KeepInsideMainWindow(geometry(), Float::MainWindowRect(), 0));
}

void TFloatingWindow::FloatWindowCompletionRtn()
{
    // Selects the first place where the looked-up wording occurs in the text. Original-language
    // entries are left without a selection, and wording that is not found changes nothing.
    if (HT.NoteModifier.isEmpty() || HT.OriginalLanguageText)
        return;
    const int at = MwpBox->FindText(HT.NoteModifier, 0);
    if (at < 0)
        return;
    MwpBox->SetSelStart(at);
    MwpBox->SetSelLength(int(HT.NoteModifier.size()));
}

// ------------------------------------------------------------------ keys and mouse

void TFloatingWindow::MwpBoxKeyDown(int &Key, TShiftState Shift)
{
    using namespace VirtualKeys;
    // In a verse pop-up Left and Right act as Up and Down.
    if (HT.NoteType == VSN) {
        if (Key == VK_LEFT)
            Key = VK_UP;
        else if (Key == VK_RIGHT)
            Key = VK_DOWN;
    }
    // Enter and Escape are kept from the box, as the pop-up handles them itself. A key that is 0
    // after the first call has been used up and does not reach the selection step.
    if (Key != VK_RETURN && Key != VK_ESCAPE) {
        MwpBox->HookKeyDown(QStringLiteral("Float.MwpBoxKeyDown"), Key, VirtualKeys::QtModifiersFromShiftState(Shift));
        if (Key != 0)
            MwpBox->SimulateTextSelectionWithKeyboard(QStringLiteral("Float.MwpBoxKeyDown"), Key,
                                                      VirtualKeys::QtModifiersFromShiftState(Shift));
    }
    switch (Key) {
    case VK_RETURN:
        // Only Ctrl+Enter has an effect here; KeyBoardFloatingWindow ignores a plain Enter.
        Float::KeyBoardFloatingWindow(MwpBox, Key, Shift, MwpBox->GetRichBoxCaret(), NoteType, NotePtr, NoteNmbr);
        break;
    case VK_ESCAPE: {
        hide();
        // This pop-up counts as the last on the stack, so the one beneath is second from the end:
        // index 1 of three. It gets its caret back so that work by keyboard can go on there.
        const auto &stack = FloatHover::State().FloatingWindows;
        if (stack.size() > 1)
            if (auto *below = qobject_cast<TFloatingWindow *>(stack[stack.size() - 2].data()))
                below->MwpBox->RestoreCaret();
        Key = 0;
        break;
    }
    case VK_F1:
        Key = 0;
        PopMenuHelp->trigger();
        break;
    default:
        break;
    }
}

void TFloatingWindow::MwpBoxMouseDown(WinSys::TMouseButton Button, TShiftState Shift, int X, int Y)
{
    const TCaret caret{X, Y, -1};
    // Stored even when the position is not on text, since the shared caret is also what a pop-up
    // is placed by.
    FloatHover::State().FloatCaret = caret;
    if (MwpBox->IsValidCaret(caret))
        MwpBox->HookMouseDown(QStringLiteral("Float.MwpBoxMouseDown"), Button, Shift, caret);
}

void TFloatingWindow::MwpBoxMouseMove(TShiftState Shift, int X, int Y)
{
    const TCaret caret{X, Y, -1};
    FloatHover::State().FloatCaret = caret;
    if (!MwpBox->IsValidCaret(caret))
        return;
    MwpBox->HookMouseMove(QStringLiteral("Float.MwpBoxMouseMove"), Shift, caret);
    // Called only for a valid position in the text, so moving over empty space does not close the
    // pop-ups above.
    FloatHover::DeleteFloatingWindows(QStringLiteral("Float.MwpBoxMouseMove"), this);
}

void TFloatingWindow::MwpBoxMouseUp(WinSys::TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCaret caret{X, Y, -1};
    FloatHover::State().FloatCaret = caret;
    if (!MwpBox->IsValidCaret(caret))
        return;
    FloatHover::DeleteFloatingWindows(QStringLiteral("Float.MwpBoxMouseUp"), this);
    // A drag that selected text is not a click, so it must not open a link.
    if (MwpBox->GetSelLength() > 0)
        return;
    MwpBox->HookMouseUp(QStringLiteral("Float.MwpBoxMouseUp"), Button, Shift, caret);
    // With the lookup keys held, or word lookup switched on in the menu, a single click counts as
    // a double click, which is what the test below asks for.
    if (FloatHover::IsFloatingWindowLookup(Shift) || FloatHover::Hooks.WordLookupChecked())
        Shift = TShiftState{ssDouble};
    THT ht;
    if (Button != WinSys::mbLeft || !Shift.Contains(ssDouble) ||
        FloatHover::Hooks.Classify(MwpBox, ht, NoteType, NotePtr, NoteNmbr) == 0)
        return;
    // A link clicked in a pop-up opens the next one at once.
    FloatHover::State().FloatHT = ht;
    // OpenFloatingWindow reads the caret, link and owner from the shared state, so all three must
    // be set before FloatTimerExpired runs.
    FloatHover::State().FloatControl = this;
    FloatHover::Hooks.TimerRestart(FloatHover::ftHover, FloatHover::KeyboardHoverDelay);
    FloatHover::FloatTimerExpired();
}

void TFloatingWindow::PopMenuClipBoardAppendClick()
{
    // Without a selection the whole text is appended. With one, only the selection is copied, and
    // it is then cleared.
    if (MwpBox->GetSelLength() == 0) {
        Clpbrd::ClipAppend(MwpBox->GetPlainTextForClipBoard(), false);
    } else {
        MwpBox->CopyToClipboard(false);
        MwpBox->SetSelLength(0);
    }
}

void TFloatingWindow::PopMenuClipboardCopyClick()
{
    // Copying is appending to an emptied clipboard, so the same rule for selections applies to
    // both commands.
    Clpbrd::ClipClr();
    PopMenuClipBoardAppendClick();
    Clpbrd::ClipPasteIntoWordProcessor();
}

bool TFloatingWindow::eventFilter(QObject *Watched, QEvent *Event)
{
    // Returning true keeps the event from the box; press, move and release reach it only through
    // the handlers here. Other mouse events return false and go on to the box.
    if (Watched != MwpBox)
        return QWidget::eventFilter(Watched, Event);
    auto *mouse = dynamic_cast<QMouseEvent *>(Event);
    if (!mouse)
        return QWidget::eventFilter(Watched, Event);
    const QPoint at = mouse->position().toPoint();
    const TShiftState shift = VirtualKeys::ShiftStateFromQt(mouse->modifiers(), mouse->buttons());
    // Any button other than right or middle counts as left.
    const auto button = mouse->button() == Qt::RightButton ? WinSys::mbRight
                        : mouse->button() == Qt::MiddleButton ? WinSys::mbMiddle
                                                               : WinSys::mbLeft;
    // Exceptions must not travel through Qt's event dispatch, so they are caught inside the
    // filter.
    try {
        switch (Event->type()) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::RightButton) {
                Popup->popup(mouse->globalPosition().toPoint());
                return true;
            }
            MwpBoxMouseDown(button, shift, at.x(), at.y());
            return true;
        case QEvent::MouseMove:
            MwpBoxMouseMove(shift, at.x(), at.y());
            return true;
        case QEvent::MouseButtonRelease:
            // On release Qt's buttons() no longer contains the button just let go, so button()
            // supplies it for the shift state.
            MwpBoxMouseUp(button, VirtualKeys::ShiftStateFromQt(mouse->modifiers(), mouse->button()), at.x(), at.y());
            return true;
        default:
            return false;
        }
    } catch (const std::exception &) {
        // A pop-up that fails on a click stays as it is.
        return true;
    }
}

void TFloatingWindow::keyPressEvent(QKeyEvent *Event)
{
    int key = VirtualKeys::QtKeyToVirtualKey(Event->key(), Event->modifiers());
    // A key without a virtual-key number goes to QWidget, so MwpBoxKeyDown is never entered with 0
    // from here.
    if (key == 0) {
        QWidget::keyPressEvent(Event);
        return;
    }
    try {
        MwpBoxKeyDown(key, VirtualKeys::ShiftStateFromQt(Event->modifiers()));
    } catch (const std::exception &) {
        // The key is dropped; the pop-up stays.
    }
}

void TFloatingWindow::leaveEvent(QEvent *Event)
{
    QWidget::leaveEvent(Event);
    hide();
}
