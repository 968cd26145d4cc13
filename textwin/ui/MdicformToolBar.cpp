/*
 * Builds the button bar of a text window and the panel for the tab row beneath it, and passes
 * button clicks on to commands. ToolBarOf finds or creates the bar, SetupWindowToolbarInit gives
 * it hints, sizes and captions, and SetupWindowToolbarResize decides which buttons appear and
 * where. Buttons are addressed by a position counted from 1, one more than their index in
 * ButtonTable, Buttons and Hints. Apart from the history button, the table's buttons take
 * visibility, shortcut and action from pop-up menu items fetched through ToolBarHooks. Init has to
 * come before the first resize, because the audio hint is built from the search button's stored
 * hint.
 */
#include "textwin/ui/MdicformToolBar.h"

#include "core/MainForm.h"
#include "core/NeighbourServices.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "core/ui/CommonControls.h"
#include "core/ui/CommonForms.h"
#include "engine/CommonModuleQueries.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

#include <QAction>
#include <QFocusEvent>
#include <QPixmap>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace MdicformToolBar {

TToolBarHooks ToolBarHooks;

namespace {

constexpr int VkEscape = 27;
// Added above and below the buttons, so a button height of 24 gives a bar of 26.
constexpr int BevelWidth = 1;
constexpr int FontSizeStep = 2;

// The buttons in their order, each with the pop-up item whose visibility and
// shortcut it follows and the item whose command it runs (the copy button
// copies as rich text, the audio button reads on continuously).
struct TButtonRow {
    const char *Name;
    int PopType;
    // -1 for the history button, whose click is handled by TBHistoryClick and not by a menu item.
    int Handler;
    // Null for a button that shows a picture instead of text.
    const char *Caption;
    // Size before TToolBarMetrics::Scaled is applied; unused where Caption is null.
    int CaptionSize;
};
// The order is binding: the row index plus one is the button's position, its line in the hint
// messages and the number its picture is loaded by. Moving a row also means changing AudioPosition
// and SearchPosition.
constexpr TButtonRow ButtonTable[ToolBarButtonCount] = {
    {"TBHistory", 39, -1, nullptr, 0},         {"TBStrongs", 9, 9, "S#", 13},
    {"TBFootnotes", 12, 12, "{F}", 11},        {"TBParagraphMode", 37, 37, "\u00B6", 15},
    {"TBXrefs", 5, 5, "#", 15},                {"TBSyncScroll", PopSyncScroll, PopSyncScroll, nullptr, 0},
    {"TBSearch", 23, 23, nullptr, 0},          {"TBAnnotate", 40, 40, nullptr, 0},
    {"TBBookmark", 30, 30, nullptr, 0},        {"TBCopy", 7, 20, nullptr, 0},
    {"TBPrint", 17, 17, nullptr, 0},           {"TBEdit", 18, 18, nullptr, 0},
    {"TBAudio", PopStartReadingFromCurrentVerse, 38, nullptr, 0},
    {"TBPrevious", 1, 1, nullptr, 0},          {"TBNext", 0, 0, nullptr, 0},
};
constexpr int AudioPosition = 13;
constexpr int SearchPosition = 7;

bool IsNotesWindow(const TMdiChild *child) { return child->FormId == ctNTS; }

// Topic and note-set modules carry recordings of their own items.
bool IsAudioItem(const TMdiChild *child) { return child->NoteType == TPC || child->NoteType == NTS; }

// Worked out at the moment of the click, so the audio button follows the window's current FormId.
// SetupWindowToolbarPopTypes makes the matching choice for visibility.
int HandlerIndex(const TMdiChild *child, int position)
{
    if (position == AudioPosition && IsNotesWindow(child))
        return PopPronounceWord;
    return ButtonTable[position - 1].Handler;
}

QString ShortCutPrefix(QAction *item)
{
    // A command without a key gets no empty brackets in front of its hint.
    const QString text = item ? item->shortcut().toString(QKeySequence::PortableText) : QString();
    // The closing bracket and space are what ShowHint looks for when it takes the key off again.
    return text.isEmpty() ? QString() : QStringLiteral("(") + text + QStringLiteral(") ");
}

// The hint is the control's tool tip while hints are shown, and always its
// name for a screen reader (a picture button has no text to read), without
// the key in brackets in front of it.
void ShowHint(QWidget *control, const QString &hint)
{
    control->setToolTip(MdiForm && MdiForm->ShowHintsFlg ? hint : QString());
    QString name = hint.trimmed();
    // "(Ctrl+F) Search" has its ") " at 7, so the name starts at 9 and reads "Search". A hint that
    // comes out empty leaves the earlier accessible name in place.
    if (name.startsWith(u'(') && name.indexOf(QStringLiteral(") ")) > 0)
        name = name.mid(name.indexOf(QStringLiteral(") ")) + 2).trimmed();
    if (!name.isEmpty())
        control->setAccessibleName(name);
}

QToolButton *MakeButton(QWidget *parent, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    // A click must not take the keyboard focus away from the text.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFont CaptionFont(int pointSize, bool bold)
{
    QFont font(WinSys::DefaultSystemVariableFont(0));
    // QFont does not accept a point size of 0 or less, which scaling a small caption could yield.
    font.setPointSize(qMax(1, pointSize));
    font.setBold(bold);
    return font;
}

} // namespace

TToolBarHooks::TToolBarHooks()
    : PopMenuItem("poprtns.var_popMenu",
                  [](TMdiChild *child, int index) -> QAction * {
                      return child ? child->var_popMenu.value(index) : nullptr;
                  }),
      PopMenuVrsnList("poprtns.var_popMenuVrsnList",
                      [](TMdiChild *child) { return child ? child->var_popMenuVrsnList : QList<QAction *>(); }),
      Metrics("Icons.ToolBarMetrics", [] { return TToolBarMetrics(); }),
      ReadCurrentVerseCaption("TMdiForm.MenuReadCurrentVerse", [] { return QStringLiteral("Read Current Verse"); })
{
}

// Shares the width left over among the buttons and returns the gap after each. With 15 icons of
// 30, a bar of 900 leaves 30 each and the gap is 15; 700 leaves 16 and gives 10; 600 leaves 10 and
// gives 0. A bar too narrow for its icons makes the share negative and also gives 0. Count is
// tested first because it is the divisor.
int SpaceToolbarIcons(int ToolBarWidth, int IconWidth, int Count, bool LargeIcons)
{
    if (LargeIcons || Count <= 0)
        return 0;
    const int free = (ToolBarWidth - IconWidth * Count) / Count;
    if (free >= IconWidth)
        return IconWidth / 2;
    if (free >= IconWidth / 2)
        return IconWidth / 3;
    return 0;
}

// ------------------------------------------------------------------ the bar

TChildToolBar::TChildToolBar(TMdiChild *Child) : QWidget(Child), child_(Child)
{
    setObjectName(QStringLiteral("ToolBar"));
    for (int p = 1; p <= ToolBarButtonCount; ++p) {
        QToolButton *button = MakeButton(this, QString::fromLatin1(ButtonTable[p - 1].Name));
        Buttons[p - 1] = button;
        // Position 1 has no menu item to trigger and is handled apart. For the others the item is
        // fetched on each click, and a missing one makes the click do nothing.
        QObject::connect(button, &QToolButton::clicked, this, [Child, p] {
            if (p == 1) {
                TBHistoryClick(Child);
                return;
            }
            if (QAction *item = ToolBarHooks.PopMenuItem(Child, HandlerIndex(Child, p)))
                item->trigger();
        });
    }
    CmdLockWindow = MakeButton(this, QStringLiteral("CmdLockWindow"));
    CmdFontPlus = MakeButton(this, QStringLiteral("CmdFontPlus"));
    CmdFontMinus = MakeButton(this, QStringLiteral("CmdFontMinus"));
    // No click is connected to this button; it displays the font size that
    // SetupWindowToolbarResize writes into it.
    CmdWindowFontSize = MakeButton(this, QStringLiteral("CmdWindowFontSize"));
    CmdFontPlus->setText(QStringLiteral("+"));
    CmdFontMinus->setText(QStringLiteral("-"));
    QObject::connect(CmdLockWindow, &QToolButton::clicked, this, [Child] { Child->CmdLockWindowClick(); });
    QObject::connect(CmdFontPlus, &QToolButton::clicked, this, [Child] { CmdFontPlusClick(Child); });
    QObject::connect(CmdFontMinus, &QToolButton::clicked, this, [Child] { CmdFontMinusClick(Child); });

    // The panel belongs to the window and not to the bar, so that ToolBarOf can give it a row of
    // its own in the window's layout.
    TabControlPanel = new QWidget(Child);
    TabControlPanel->setObjectName(QStringLiteral("TabControlPanel"));
    TabControl = new QTabBar(TabControlPanel);
    TabControl->setObjectName(QStringLiteral("TabControl"));
    TabControl->setExpanding(false);
    TabControl->setDrawBase(false);
    // The Tab key reaches the tabs but a mouse click does not focus them; eventFilter relies on
    // focus leaving by the Tab key.
    TabControl->setFocusPolicy(Qt::TabFocus);
    // Starts closed. FormControls_ResizeTabControl opens it once the height it works out differs
    // from this 0.
    TabControlPanel->setFixedHeight(0);
    TabControlPanel->hide();
    Common::TabControlRefresh(TabControl);
    TabControl->installEventFilter(this);
    // Changing must run first: it needs the old TabIndex and the old text, and Change replaces
    // both.
    QObject::connect(TabControl, &QTabBar::currentChanged, this, [Child](int) {
        MdicformTabs::TabControlChanging(Child);
        MdicformTabs::TabControlChange(Child);
    });
}

bool TChildToolBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TabControl) {
        if (event->type() == QEvent::Enter)
            Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("MdiChild.TabControlMouseEnter"));
        else if (event->type() == QEvent::FocusOut &&
                 static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason)
            MdicformTabs::TabControlExit(child_);
    }
    // The filter just watches; the tab bar still handles the event itself.
    return QWidget::eventFilter(watched, event);
}

// The right-hand buttons hang on the bar's right edge and the gaps on its width, so each new width
// needs a new layout. It is skipped while the window is disabled.
void TChildToolBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (child_->isEnabled())
        SetupWindowToolbarResize(child_);
}

void TChildToolBar::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("MdiChild.ToolBarMouseEnter"));
}

TChildToolBar *ToolBarOf(TMdiChild *Child)
{
    if (!Child)
        return nullptr;
    // The bar declares no meta-object of its own, so it is found by its C++ type.
    for (QObject *object : Child->children())
        if (auto *bar = dynamic_cast<TChildToolBar *>(object))
            return bar;
    // Created on first use and owned by the window as its child widget, so nobody has to delete
    // it.
    auto *bar = new TChildToolBar(Child);
    auto *layout = qobject_cast<QVBoxLayout *>(Child->layout());
    // A window without a layout gets a vertical one. If it has a layout of another type, layout
    // stays null and the bar is created but not placed.
    if (!layout && !Child->layout()) {
        layout = new QVBoxLayout(Child);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    if (layout) {
        layout->setSpacing(0);
        // Slots 0 and 1 keep the bar at the top and the tab panel directly beneath it, above
        // whatever the layout already holds.
        layout->insertWidget(0, bar);
        layout->insertWidget(1, bar->TabControlPanel);
    }
    return bar;
}

// The menu item whose state decides whether the button shows, which need not be the one it runs:
// the copy button follows item 7 and runs item 20. A position outside the table gives -1.
int SetupWindowToolbarPopTypes(const TMdiChild *Child, int Position)
{
    if (Position < 1 || Position > ToolBarButtonCount)
        return -1;
    const int type = ButtonTable[Position - 1].PopType;
    if (type == PopStartReadingFromCurrentVerse && Child && IsNotesWindow(Child))
        return PopPronounceWord;
    return type;
}

// ------------------------------------------------------------------ set-up

void SetupWindowToolbarButtonCaptions(TMdiChild *Child)
{
    TChildToolBar *bar = ToolBarOf(Child);
    const TToolBarMetrics metrics = ToolBarHooks.Metrics();
    for (int p = 1; p <= ToolBarButtonCount; ++p) {
        const TButtonRow &row = ButtonTable[p - 1];
        QToolButton *button = bar->Buttons[p - 1];
        if (row.Caption) {
            button->setFont(CaptionFont(metrics.Scaled(row.CaptionSize), false));
            button->setText(QString::fromUtf8(row.Caption));
            continue;
        }
        QPixmap picture;
        // Falls back to the number when loading fails and also when it succeeds with an empty
        // picture. The text is cleared beside a picture because an earlier pass may have left the
        // number there.
        if (ToolBarHooks.LoadChildFormToolbarIcon(picture, p) && !picture.isNull()) {
            button->setIcon(picture);
            button->setText(QString());
        } else {
            // No picture set yet: the button shows its position.
            button->setIcon(QIcon());
            button->setText(QString::number(p));
        }
    }
}

void SetupWindowToolBarAudioButton(TMdiChild *Child)
{
    TChildToolBar *bar = ToolBarOf(Child);
    if (!IsNotesWindow(Child) || !IsAudioItem(Child))
        return;
    // The button reads the item's own recording: its hint says so in the
    // words of the search button's hint and the main window's read command.
    QAction *pronounce = ToolBarHooks.PopMenuItem(Child, PopPronounceWord);
    const QString prefix = ShortCutPrefix(pronounce);
    // Swaps the verb of the search hint. With "(Ctrl+F) Search this window", the command "Read
    // Current Verse" and the key Ctrl+P, "Search" becomes "Read", the old key is dropped and the
    // new one put in front: "(Ctrl+P) Read this window". The stored search hint is not altered, so
    // repeated calls give the same result.
    QStringList words = bar->Hints[SearchPosition - 1].split(u' ', Qt::SkipEmptyParts);
    const QString readWord = ToolBarHooks.ReadCurrentVerseCaption().section(u' ', 0, 0, QString::SectionSkipEmpty);
    // The search hint begins with its key in brackets when it has one.
    const bool keyed = !words.isEmpty() && words[0].startsWith(u'(');
    // A hint that is empty or holds nothing but a key has no verb to replace.
    if (words.size() > (keyed ? 1 : 0))
        words[keyed ? 1 : 0] = readWord;
    if (keyed)
        words.removeFirst();
    if (!prefix.isEmpty())
        words.prepend(prefix.trimmed());
    const QString hint = words.join(u' ');
    bar->Hints[AudioPosition - 1] = hint;
    ShowHint(bar->Buttons[AudioPosition - 1], hint);
    // The menu item gets the same words without the key: cutting the 8 characters of "(Ctrl+P)"
    // leaves "Read this window".
    if (pronounce)
        pronounce->setText(hint.mid(prefix.trimmed().size()).trimmed());
}

void SetupWindowToolbarInit(TMdiChild *Child)
{
    if (!Child)
        return;
    TChildToolBar *bar = ToolBarOf(Child);
    const TToolBarMetrics metrics = ToolBarHooks.Metrics();
    for (QToolButton *button : bar->Buttons)
        button->setText(QString());
    SetupWindowToolbarButtonCaptions(Child);

    // One hint line per control: the bar, the fifteen buttons, the two size
    // buttons, the notes windows' audio button and the lock; the last line is
    // the message a locked window gives.
    QStringList lines;
    Msgs::GetMessageList(Msgs::HintWindowToolBar, lines);
    // Padding to 21 lines keeps each fixed index below valid when the message list is short or
    // empty; the controls concerned then lack a hint text.
    while (lines.size() < 21)
        lines.append(QString());
    for (int i = 0; i < 20; ++i)
        lines[i] = Common::FmtHint(lines[i]);
    bar->ToolBarHint = lines[0];
    ShowHint(bar, lines[0]);
    const int size = metrics.ButtonHeight;
    for (int p = 1; p <= ToolBarButtonCount; ++p) {
        QToolButton *button = bar->Buttons[p - 1];
        // The history button's click is carried out as the Escape key, so its key is fixed and not
        // taken from a menu shortcut.
        const QString prefix = p == 1 ? QStringLiteral("(Esc) ")
                                      : ShortCutPrefix(ToolBarHooks.PopMenuItem(Child, ButtonTable[p - 1].PopType));
        // Kept with the key in front, the form in which SetupWindowToolBarAudioButton reads the
        // search hint back.
        bar->Hints[p - 1] = prefix + lines[p];
        ShowHint(button, bar->Hints[p - 1]);
        button->setGeometry(button->x(), 0, size, size);
    }
    ShowHint(bar->CmdFontPlus, lines[16]);
    ShowHint(bar->CmdFontMinus, lines[17]);
    ShowHint(bar->CmdLockWindow, lines[19]);
    // The number beside the size buttons has no line of its own.
    ShowHint(bar->CmdWindowFontSize, QStringLiteral("Text size of this window"));
    Child->LockedWindowMsg = lines[20];

    const int height = size + 2 * BevelWidth;
    bar->setFixedHeight(height);
    // ShowTabs passes this on as the height of the tab row, which makes it as tall as the bar.
    Child->DefaultTabHeight = height;
    if (Child->MWPBox)
        Child->MWPBox->setToolTip(QString());

    // Replaces the hint the loop gave the audio button, since in a notes window it pronounces a
    // word. The last call rewrites it once more for TPC and NTS modules and leaves it alone for
    // others.
    if (IsNotesWindow(Child)) {
        QAction *pronounce = ToolBarHooks.PopMenuItem(Child, PopPronounceWord);
        bar->Hints[AudioPosition - 1] = ShortCutPrefix(pronounce) + lines[18];
        ShowHint(bar->Buttons[AudioPosition - 1], bar->Hints[AudioPosition - 1]);
        SetupWindowToolBarAudioButton(Child);
    }

    // The right-hand group: square buttons of the first button's height.
    const int side = bar->Buttons[0]->height();
    for (QToolButton *button : {bar->CmdFontPlus, bar->CmdFontMinus, bar->CmdLockWindow, bar->CmdWindowFontSize})
        button->resize(side, side);
    bar->CmdLockWindow->setText(QStringLiteral("L"));
    bar->Buttons[0]->move(0, 0);
    bar->Buttons[0]->show();
}

void SetupWindowToolbarResize(TMdiChild *Child)
{
    if (!Child)
        return;
    TChildToolBar *bar = ToolBarOf(Child);
    const TToolBarMetrics metrics = ToolBarHooks.Metrics();
    QToolButton *history = bar->Buttons[0];
    history->move(0, 0);
    history->setEnabled(Child->PaneHasHistory());
    int x = history->width();

    const int w = metrics.SpacingWidth;
    bar->Gap = SpaceToolbarIcons(bar->width(), w, ToolBarButtonCount, metrics.LargeIcons);
    for (int p = 2; p <= ToolBarButtonCount; ++p) {
        QToolButton *button = bar->Buttons[p - 1];
        // A fifth wider than high, in whole numbers: height 24 gives 144 / 5 = 28.
        button->resize(button->height() * 6 / 5, button->height());
        const int type = SetupWindowToolbarPopTypes(Child, p);
        QAction *item = ToolBarHooks.PopMenuItem(Child, type);
        // The scroll button is kept hidden whatever its menu item says. The pronounce button
        // appears for TPC and NTS modules even if its item is hidden or missing.
        const bool shown = (type != PopSyncScroll && item && item->isVisible()) ||
                           (type == PopPronounceWord && IsAudioItem(Child));
        button->setVisible(shown);
        button->setEnabled(shown);
        if (shown) {
            button->move(x, 0);
            // x moves on for shown buttons alone, so hidden ones leave no hole in the row.
            x += w + bar->Gap;
        }
    }
    SetupWindowToolbarButtonCaptions(Child);
    SetupWindowToolBarAudioButton(Child);

    // From the right edge: size number, minus, plus, lock.
    QFont bold = CaptionFont(metrics.Scaled(13), true);
    bar->CmdFontPlus->setFont(bold);
    bar->CmdFontMinus->setFont(bold);
    // Each button is placed from the x of the one before it, so the order of these steps matters.
    // With a bar of 600, sides of 24 and a gap of 8, the number stands at 576, minus at 552, plus
    // at 520 and the lock at 488.
    int right = bar->width();
    bar->CmdWindowFontSize->move(right - bar->CmdWindowFontSize->width(), 0);
    right = bar->CmdWindowFontSize->x();
    bar->CmdFontMinus->move(right - bar->CmdFontMinus->width(), 0);
    right = bar->CmdFontMinus->x() - bar->Gap;
    bar->CmdFontPlus->move(right - bar->CmdFontPlus->width(), 0);
    right = bar->CmdFontPlus->x() - bar->Gap;
    bar->CmdLockWindow->move(right - bar->CmdLockWindow->width(), 0);
    Common::SetFontSizeNumber(bar->CmdWindowFontSize, Child->GetChildFontSize());
}

// ------------------------------------------------------------------ commands

void TBHistoryClick(TMdiChild *Child)
{
    if (!Child || !Child->PaneHasHistory())
        return;
    // Runs the same path as pressing Escape in the window, so button and key cannot drift apart.
    int key = VkEscape;
    MdicformKeys::FormKeyDown(Child, nullptr, key, TShiftState{});
    // The step back may have used up the history; the new layout pass enables or disables the
    // button accordingly.
    SetupWindowToolbarResize(Child);
}

namespace {

void ChangeFontSize(TMdiChild *child, int delta)
{
    if (!child)
        return;
    // Synchronised scrolling is off while the text is rebuilt and then returns to its former
    // state, on or off. The refresh gets the current note number, so the window stays at its
    // place.
    const bool sync = child->GetSyncScrolling();
    child->SetSyncScrolling(false);
    child->AddToChildFontSize(delta);
    child->FormRefresh(child->GetNoteNmbr());
    if (TRichBox::IsRichBoxExists(child->MWPBox))
        child->MWPBox->PaintRichBoxNow();
    child->SetSyncScrolling(sync);
}

} // namespace

void CmdFontPlusClick(TMdiChild *Child) { ChangeFontSize(Child, FontSizeStep); }

void CmdFontMinusClick(TMdiChild *Child) { ChangeFontSize(Child, -FontSizeStep); }

bool FormControls_ResizeTabControl(QTabBar *TabControl, QWidget *Panel, int Width, int TabHeight)
{
    if (!TabControl || !Panel)
        return false;
    // Taken before anything is resized; the comparison at the end needs the old sizes.
    const int oldWidth = Panel->width(), oldHeight = Panel->height(), oldTab = TabControl->height();
    Panel->resize(Width, Panel->height());
    int panelHeight = 0, tabHeight = 0;
    if (MdiForm && MdiForm->ShowWindowTabs && !Common::WindowTabModules().isEmpty()) {
        // One row: the tab bar scrolls its tabs instead of wrapping them.
        tabHeight = TabHeight;
        panelHeight = TabHeight;
    }
    Panel->setFixedHeight(panelHeight);
    TabControl->setGeometry(0, 0, Width, tabHeight);
    const bool changed = oldWidth != Panel->width() || oldHeight != panelHeight || oldTab != tabHeight;
    // Visibility is touched on a change of size alone: opening takes the panel from height 0 to
    // TabHeight and shows it, while switching the tabs off or emptying the module list brings it
    // back to 0 and hides it.
    if (changed) {
        Panel->setVisible(panelHeight != 0);
        Panel->setEnabled(panelHeight != 0);
    }
    return changed;
}

} // namespace MdicformToolBar
