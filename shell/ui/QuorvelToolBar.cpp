// The main window's tool bar: its button controls over the records of
// ToolBarLayout, their texts and keys, the hidden shortcut items of extra
// buttons, the fixed buttons at the right end, the layout of the bar, and the
// status line.
#include "shell/ui/Quorvel.h"
#include "shell/ShellCommands.h"

#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/CommonScreen.h"
#include "core/VirtualKeys.h"
#include "core/ui/CommonForms.h"
#include "core/ui/CommonToolBar.h"
#include "shell/CommandRouting.h"
#include "shell/Desktop.h"
#include "shell/DesktopLoad.h"
#include "shell/Startup.h"
#include "core/ui/CommonControls.h"
#include "shell/Icons.h"
#include "shell/StatusLine.h"
#include "shell/ToolBarLayout.h"
#include "shell/ui/DesktopManager.h"
#include "shell/ui/IconsUi.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/MdicformKeys.h"
#include "textwin/ui/Mdicform.h"
#include "core/NeighbourServices.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// The order matters: FormResize gives entry i the i-th left edge from FixedButtonLefts, and takes
// the edge of the last entry, CmdResetProgram, as the width left for the caption buttons. An entry
// added after it would move that limit.
constexpr const char *FixedButtonNames[ToolBarLayout::FixedButtonCount] = {
    "CmdSystemFontSize", "CmdFontMinus", "CmdFontPlus", "CmdCustomise", "CmdTabWindow", "CmdDefault", "CmdResetProgram"};
constexpr int ToolBarBevel = 1;

// The bar's height and the caption buttons' height both start from this value; a primary icon
// height of 32 would give 36.
int ButtonHeight() { return Icons::PrimaryToolBarIconHeight + 4; }

} // namespace

// The low byte is a virtual key code and the high bits carry the modifiers. For example 0x4043
// splits into key 0x43, the letter C, and the control bit, which gives "Ctrl+C". The text is in
// Qt's portable form, so QKeySequence and TextToShortCut can read it back whatever the language of
// the system.
QString TMdiForm::ShortCutToText(uint16_t ShortCut)
{
    const int key = VirtualKeys::VirtualKeyToQtKey(ShortCut & 0xFF);
    // Zero means no shortcut, and a key without a Qt counterpart is treated the same way. The
    // empty text then makes an empty QKeySequence, which clears the shortcut of the action it is
    // set on.
    if (ShortCut == 0 || key == 0)
        return QString();
    Qt::KeyboardModifiers modifiers;
    if (ShortCut & 0x2000)
        modifiers |= Qt::ShiftModifier;
    if (ShortCut & 0x4000)
        modifiers |= Qt::ControlModifier;
    if (ShortCut & 0x8000)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key))).toString(QKeySequence::PortableText);
}

// The reverse of ShortCutToText. Text that gives no key sequence, and a key without a virtual key
// code, both yield 0, the value that stands for no shortcut.
uint16_t TMdiForm::TextToShortCut(const QString &Text)
{
    const QKeySequence sequence = QKeySequence::fromString(Text, QKeySequence::PortableText);
    if (sequence.isEmpty())
        return 0;
    // Just the first chord counts: "Ctrl+K, Ctrl+C" is stored as Ctrl+K.
    const QKeyCombination combination = sequence[0];
    const int vk = VirtualKeys::QtKeyToVirtualKey(combination.key(), combination.keyboardModifiers());
    return vk == 0 ? 0 : CommandRouting::ShortCut(vk, VirtualKeys::ShiftStateFromQt(combination.keyboardModifiers()));
}

// Returns null for an index outside the records, for a record whose control is not made yet and
// for a control that is not a QToolButton, so loops over the records can test the result instead
// of the index.
QToolButton *TMdiForm::ToolBarButton(int Index) const
{
    return Index >= 0 && Index < Buttons.size() ? qobject_cast<QToolButton *>(Buttons[Index].Button) : nullptr;
}

// Finds a fixed button by its object name among the direct children of the bar. The result is null
// until BuildToolBarArea has made the bar and its buttons.
QToolButton *TMdiForm::FixedButton(const QString &Name) const
{
    return ToolBarArea ? ToolBarArea->findChild<QToolButton *>(Name, Qt::FindDirectChildrenOnly) : nullptr;
}

// Builds the bar from the outside in: the area first, because each button takes it as parent, then
// the standard buttons with their records, then the fixed buttons, and last the hooks through
// which other modules reach the bar. Nothing is placed here; that is left to FormResize.
void TMdiForm::BuildToolBarArea()
{
    ToolBarArea = new QWidget(this);
    ToolBarArea->setObjectName(QStringLiteral("ToolBarArea"));
    // Without this the area would not paint its own background, and the white set in the palette
    // would not show.
    ToolBarArea->setAutoFillBackground(true);
    QPalette palette = ToolBarArea->palette();
    palette.setColor(QPalette::Window, Qt::white);
    ToolBarArea->setPalette(palette);
    ToolBarArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ToolBarArea->setFixedHeight(ToolBarLayout::BarHeight(MaxButtonsRows, ButtonHeight(), ToolBarBevel));
    // Qt reports mouse moves without a pressed button only to widgets that track the mouse.
    // ToolBarEvent needs those moves to hide the floating windows, so the buttons made in
    // MakeButtonControl track it too.
    ToolBarArea->setMouseTracking(true);
    CreateFunctionKeyButtons();
    for (int i = 0; i < ToolBarLayout::FirstExtraButton; ++i)
        FormButtonAdd(i);
    // These buttons get no "tag" property. ButtonsFromDesktop and ToolBarEvent tell them from the
    // configurable buttons by its absence, so setting one here would let a desktop load delete
    // them.
    for (const char *name : FixedButtonNames) {
        auto *button = new QToolButton(ToolBarArea);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
    }
    FixedButton(QStringLiteral("CmdFontMinus"))->setText(QStringLiteral("A-"));
    FixedButton(QStringLiteral("CmdFontPlus"))->setText(QStringLiteral("A+"));
    connect(FixedButton(QStringLiteral("CmdCustomise")), &QToolButton::clicked, this,
            [this] { RunCommand(miToolsCustomise); });
    connect(FixedButton(QStringLiteral("CmdResetProgram")), &QToolButton::clicked, this,
            [this] { RunCommand(miToolsResetProgram); });
    connect(FixedButton(QStringLiteral("CmdFontMinus")), &QToolButton::clicked, this, &TMdiForm::CmdFontMinusClick);
    connect(FixedButton(QStringLiteral("CmdFontPlus")), &QToolButton::clicked, this, &TMdiForm::CmdFontPlusClick);
    connect(FixedButton(QStringLiteral("CmdDefault")), &QToolButton::clicked, this, &TMdiForm::CmdDefaultClick);
    connect(FixedButton(QStringLiteral("CmdTabWindow")), &QToolButton::clicked, this, &TMdiForm::CmdTabWindowClick);
    Services::ShellQueries.GetIconPath.Set([] { return Icons::GetIconPath(); });
    // The hook captures the frame and not the values, so an icon loaded later uses the icon size
    // and row count of that moment.
    Services::ShellQueries.LoadButtonIcon.Set(
        [this](TButtons &button) { IconsUi::LoadButtonIcon(button, IconSize, MaxButtonsRows); });
    MdiChildHooks::Arrange.LoadChildFormIcon.Set([](TMdiChild *child, TChildType kind, TNoteType noteType) {
        if (child)
            child->Frame()->setWindowIcon(IconsUi::LoadChildFormIcon(kind, noteType));
    });
    MdicformKeys::Hooks.DoubleClickFlg.Set([this] { return DoubleClickFlg; });
    Common::ToolBarRoutines().SetButtons.Set([this] { SetButtons(); });
    Common::ToolBarRoutines().SetButtonsForFloatingWindowLookups.Set([this] { SetButtonsForFloatingWindowLookups(); });
}

// Gives record Id a control if it has none. The index is not checked here, so the record must
// already exist. The button starts hidden, since it has no place until FormResize lays out the
// bar.
void TMdiForm::MakeButtonControl(int Id)
{
    // Keeps the present control, so that repeated calls, as from ButtonsFromDesktop, neither
    // replace it nor connect its click a second time.
    if (Buttons[Id].Button)
        return;
    auto *button = new QToolButton(ToolBarArea);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setVisible(false);
    button->setMouseTracking(true);
    // The tag follows the button when later buttons move down.
    connect(button, &QToolButton::clicked, this,
            [this, button] { CommandRouting::FXClick(*this, button->property("tag").toInt()); });
    Buttons[Id].Button = button;
}

// The record step comes first because MakeButtonControl indexes the records by Id. The tag and the
// object name then repeat that index: record 12 becomes "FX12" with tag 12.
void TMdiForm::FormButtonAdd(int Id)
{
    if (Id < 0)
        return;
    ToolBarLayout::FormButtonAdd(*this, Id);
    MakeButtonControl(Id);
    QToolButton *button = ToolBarButton(Id);
    button->setProperty("tag", Id);
    button->setObjectName(QStringLiteral("FX%1").arg(Id));
}

// Removes an extra button and closes the gap; the standard buttons below FirstExtraButton are left
// alone. Since index, tag, name and position belong together, the later buttons are renumbered and
// moved as well.
void TMdiForm::FormButtonDelete(int Id)
{
    if (Id < ToolBarLayout::FirstExtraButton || Id >= Buttons.size())
        return;
    // The places are noted before the records shift. If 15 is an extra button among 18, the list
    // holds the places of 15, 16 and 17; after the removal the old 16 is number 15 and moves to
    // entry 0, the place of the deleted button.
    QList<QPoint> places;
    for (int i = Id; i < Buttons.size(); ++i)
        places.append(ToolBarButton(i) ? ToolBarButton(i)->pos() : QPoint());
    // The layout code hands back the control of the removed record, and it is destroyed here.
    delete ToolBarLayout::FormButtonDelete(*this, Id);
    for (int i = Id; i < Buttons.size(); ++i) {
        QToolButton *button = ToolBarButton(i);
        if (!button)
            continue;
        button->setProperty("tag", i);
        button->setObjectName(QStringLiteral("FX%1").arg(i));
        button->move(places.value(i - Id));
    }
    // The menu items carry button indexes as tags, so they have to be rebuilt once the indexes
    // have moved.
    SyncButtonShortCutItems();
}

// Runs from the last button down, so a removal never shifts an index that is still to be visited.
void TMdiForm::FormButtonResetToolBar()
{
    for (int i = int(Buttons.size()) - 1; i >= ToolBarLayout::FirstExtraButton; --i)
        FormButtonDelete(i);
}

// Changes the list of shortcut records and then rebuilds the hidden menu from it; the records lead
// and the menu follows.
void TMdiForm::FormButtonShortCutAdd(int Id)
{
    ToolBarLayout::FormButtonShortCutAdd(*this, Id);
    SyncButtonShortCutItems();
}

void TMdiForm::FormButtonShortCutDelete(int Id)
{
    ToolBarLayout::FormButtonShortCutDelete(*this, Id);
    SyncButtonShortCutItems();
}

// Brings the controls back in line after the button records have been replaced. Controls that no
// record refers to are deleted, records without a control get one, and the shortcut list is built
// anew before the texts and the layout are refreshed.
void TMdiForm::ButtonsFromDesktop()
{
    for (QToolButton *button : ToolBarArea->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        const QVariant tag = button->property("tag");
        if (!tag.isValid())
            continue; // a fixed button
        const int id = tag.toInt();
        // A control is left over when its tag lies past the last record or when the record at that
        // index holds another control. The range test has to come first, as it protects the
        // lookup.
        if (id >= Buttons.size() || Buttons[id].Button != button)
            delete button;
    }
    ButtonShortCutItems.clear();
    for (int i = 0; i < Buttons.size(); ++i) {
        MakeButtonControl(i);
        QToolButton *button = ToolBarButton(i);
        button->setProperty("tag", i);
        button->setObjectName(QStringLiteral("FX%1").arg(i));
        // Calls the layout function directly and not the member of the same name, which would
        // rebuild the hidden menu for each button; one rebuild after the loop is enough.
        if (i >= ToolBarLayout::FirstExtraButton && Buttons[i].ButtonShortCut != 0)
            ToolBarLayout::FormButtonShortCutAdd(*this, i);
    }
    SyncButtonShortCutItems();
    SetButtons();
}

// The hidden menu mirrors the items of the records: caption and tag the
// button's index, its key as shortcut.
void TMdiForm::SyncButtonShortCutItems()
{
    // The menu is recognised by the object name of its menu action, not by its own name. Without
    // such a menu the records stay as they are and no shortcut items are made.
    QMenu *menu = nullptr;
    for (QMenu *candidate : menuBar()->findChildren<QMenu *>())
        if (candidate->menuAction()->objectName() == QLatin1String("FormButtonShortCuts"))
            menu = candidate;
    if (!menu)
        return;
    // Clearing also deletes the actions this menu owns, together with their shortcuts and
    // connections, so no key stays bound to an old index.
    menu->clear();
    for (const TButtonShortCutItem &entry : ButtonShortCutItems) {
        QAction *item = menu->addAction(QString::number(entry.Tag));
        item->setProperty("tag", entry.Tag);
        item->setShortcut(QKeySequence(ShortCutToText(entry.ShortCut)));
        connect(item, &QAction::triggered, this,
                [this, item] { CommandRouting::FormButtonShortCutsClick(*this, item->property("tag").toInt()); });
    }
}

// Refreshes each button from its record: caption, hint, the shortcut shown on the matching menu
// item, enabled state and picture. The steps that depend on all the buttons follow the loop, and
// FormResize comes last to set sizes, fonts and visibility.
void TMdiForm::SetButtons()
{
    const QString generic = Common::FmtHint(Msgs::GetMessage(Msgs::HintWindowRightMouseButton));
    Msgs::ClearExcessMessageLines();
    for (int i = 0; i < Buttons.size(); ++i) {
        QToolButton *button = ToolBarButton(i);
        if (!button)
            continue;
        const ToolBarLayout::TButtonTexts texts = ToolBarLayout::ButtonTexts(*this, i, generic, ShortCutToText);
        button->setText(texts.Caption);
        button->setToolTip(texts.Configured ? Common::FmtHint(texts.Hint) : texts.Hint);
        // A picture button (the one-row bar) has no caption to read: a
        // screen reader speaks its hint.
        button->setAccessibleName(texts.Caption.isEmpty() ? texts.Hint.simplified() : texts.Caption);
        button->setToolTipDuration(ShowHintsFlg ? -1 : 0);
        const TMenuItems map = Buttons[i].ButtonMap;
        // A button mapped to no command in this range leaves the menu shortcuts and its own
        // enabled state untouched. For the others, a ButtonShortCut of 0 clears the menu item's
        // shortcut, and if two buttons map to the same command the later one decides.
        if (map >= 1 && map <= MenuCommands::CommandCount) {
            if (QAction *item = MenuItem(map))
                item->setShortcut(QKeySequence(ShortCutToText(Buttons[i].ButtonShortCut)));
            // A button runs its command's handler: one not built is shown
            // disabled, as its menu item is.
            button->setEnabled(ShellCommands::IsBuilt(map));
        }
        if (texts.Configured)
            IconsUi::LoadButtonIcon(Buttons[i], IconSize, MaxButtonsRows);
        // A bar of several rows shows captions, so the picture loaded just above is taken off
        // again.
        if (MaxButtonsRows != 1)
            button->setIcon(QIcon());
    }
    SetFixedButtonHints();
    Common::SetMainFormCaption();
    SetButtonsForFloatingWindowLookups();
    // Fallback keys, applied after the loop so that a shortcut from a button wins. If a button
    // gives miFileExit the key Alt+X, the item keeps it; if the item is left empty, it gets
    // Alt+F4.
    const std::pair<int, const char *> keys[] = {
        {miFileExit, "Alt+F4"}, {miEditCut, "Ctrl+X"}, {miEditCopy, "Ctrl+C"}, {miEditPaste, "Ctrl+V"}};
    for (const auto &[id, key] : keys)
        if (QAction *item = MenuItem(id); item && item->shortcut().isEmpty())
            item->setShortcut(QKeySequence(QString::fromLatin1(key)));
    FormResize();
}

void TMdiForm::SetButtonsForFloatingWindowLookups()
{
    // The pictures show the two options; the records keep their own names.
    QAction *lookup = MenuItem(miOptionsFloatingWindowLookup);
    QAction *wordLookup = MenuItem(miOptionsFloatingWindowWordLookup);
    const bool lookupOn = lookup && lookup->isChecked();
    // The size is tested before the record is read, and the name test skips a button that has been
    // given another picture.
    if (Buttons.size() > 12 && Buttons[12].ButtonIcon.contains(QLatin1String("F13"))) {
        IconsUi::LoadButtonIconAs(Buttons[12], lookupOn ? QStringLiteral("F13") : QStringLiteral("F13Off"),
                                  MaxButtonsRows);
        // Switching the first option off also unchecks the word lookup. This must precede the test
        // for button 13, which then picks "F14Off" in the same pass.
        if (!lookupOn && wordLookup)
            wordLookup->setChecked(false);
    }
    if (Buttons.size() > 13 && Buttons[13].ButtonIcon.contains(QLatin1String("F14")))
        IconsUi::LoadButtonIconAs(Buttons[13],
                                  wordLookup && wordLookup->isChecked() ? QStringLiteral("F14") : QStringLiteral("F14Off"),
                                  MaxButtonsRows);
    MdiCTL::BringChildrenToFront();
}

// The fixed buttons at the right replace the desktop or reset the program:
// each says what it does before it is pressed.
void TMdiForm::SetFixedButtonHints()
{
    const QStringList lines = Msgs::FormMessageLines(Msgs::HintDisplayFonts);
    const QStringList load = Msgs::FormMessageLines(Msgs::FormLoadDeskTop);
    // Some message lines may mark an access key with an ampersand, which a tool tip would show as
    // a plain character, so it is removed. Each call also brings an English text to fall back on.
    const auto line = [&](const QStringList &from, int n, const char *fallback) {
        return Msgs::FormMessageLine(from, n, fallback).remove(QLatin1Char('&'));
    };
    // CmdDefault joins two lines of another message; with the fallback texts it reads "Load
    // Desktop: Load Default".
    const std::pair<const char *, QString> hints[] = {
        {"CmdFontPlus", line(lines, 2, "Larger text")},
        {"CmdFontMinus", line(lines, 3, "Smaller text")},
        {"CmdSystemFontSize", line(lines, 4, "Default text size")},
        {"CmdCustomise", line(lines, 5, "Customise the program")},
        {"CmdResetProgram", line(lines, 6, "Reset the program")},
        {"CmdTabWindow", line(lines, 7, "Show the windows as tabs")},
        {"CmdDefault", line(load, 1, "Load Desktop") + QStringLiteral(": ") + line(load, 2, "Load Default")},
    };
    for (const auto &[name, hint] : hints)
        if (QToolButton *button = FixedButton(QString::fromLatin1(name))) {
            button->setToolTip(Common::FmtHint(hint));
            button->setToolTipDuration(ShowHintsFlg ? -1 : 0);
            button->setAccessibleName(hint);
        }
    if (ToolBarArea)
        ToolBarArea->setToolTip(Common::FmtHint(line(lines, 1, "Tool bar: right click a button to change it")));
}

// A button changes to icon-only style only when its picture has loaded, so CmdFontMinus and
// CmdFontPlus otherwise keep their "A-" and "A+". CmdSystemFontSize is not in the list because it
// shows the font size as a number.
void TMdiForm::SetFixedButtonIcons()
{
    const std::pair<const char *, IconsUi::TLargeIcon> icons[] = {
        {"CmdDefault", IconsUi::liRestoreDefaultDeskTop}, {"CmdFontPlus", IconsUi::liPlus},
        {"CmdFontMinus", IconsUi::liMinus},               {"CmdCustomise", IconsUi::liCustomise},
        {"CmdResetProgram", IconsUi::liResetProgram},     {"CmdTabWindow", IconsUi::liTabWindow}};
    for (const auto &[name, icon] : icons) {
        QToolButton *button = FixedButton(QString::fromLatin1(name));
        QPixmap picture;
        if (button && IconsUi::LoadLargeIcon(picture, icon)) {
            button->setIcon(QIcon(picture));
            button->setIconSize(picture.size());
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        }
    }
}

// A right press on the free part of the bar adds a button and opens the editor on it. X is in the
// coordinates of ToolBarArea, the same as those of the fixed buttons it is compared with.
void TMdiForm::ToolBarAreaMouseDown(int X)
{
    const int count = int(Buttons.size());
    if (!PowerUser) {
        // The message names the button that would have been added: with 15 buttons it says F16.
        Msgs::ErrMsgRtn(Msgs::ErrorOptionNotAvailableInBasicMode, QStringLiteral("F") + QString::number(count + 1));
        return;
    }
    QToolButton *first = ToolBarButton(0);
    QToolButton *reset = FixedButton(QStringLiteral("CmdResetProgram"));
    // There must be room for one more button of the first one's width, and the press must lie in
    // the configurable part. With 15 buttons 40 wide the bar has to be at least 640 wide.
    if (!first || !reset || ToolBarArea->width() < (count + 1) * first->width() ||
        !ToolBarLayout::IsButtonReconfigurable(X, reset->x()))
        return;
    // The button is added before the editor opens, so that the editor has a record to work on. If
    // that record still has no command afterwards, the button is removed again.
    FormButtonAdd(count);
    OpenButtonEditor(count);
    if (count < Buttons.size() && Buttons[count].ButtonMap != miUndefined) {
        ToolBarButton(count)->setVisible(true);
        FormResize();
    } else {
        FormButtonDelete(count);
    }
}

// Lays out the whole bar from the current row count, icon size and width, and retiles the text
// windows if the main window has changed size. It can be called at any time; before the window is
// loaded it does nothing.
void TMdiForm::FormResize()
{
    if (!MdiLoaded || !ToolBarArea)
        return;
    Common::UpdateScreenSize();
    const int height = ButtonHeight();
    const int rows = MaxButtonsRows < 1 ? 1 : MaxButtonsRows;
    const int barHeight = ToolBarLayout::BarHeight(rows, height, ToolBarBevel);
    // A changed height sends the area a resize event, and ToolBarEvent then calls this function
    // again. The second call sets the same height, so no further event follows and the recursion
    // ends.
    ToolBarArea->setFixedHeight(barHeight);
    const int spacing = Icons::ToolBarIconSpacingWidth(Icons::PrimaryToolBarIconHeight);
    // The fixed buttons stand one spacing apart from the right end: as wide
    // as a bar of one row, never wider than their spacing, or the two-row bar
    // made each twice as wide and pushed the font size past the window's edge.
    const int fixedSize = qMin(ToolBarLayout::BarHeight(1, height, ToolBarBevel), spacing);
    const auto lefts = ToolBarLayout::FixedButtonLefts(ToolBarArea->width(), spacing, fixedSize);
    // The buttons are centred vertically: in a bar 74 high, a button of 34 gets its top at (74 -
    // 34) / 2 = 20.
    for (int i = 0; i < ToolBarLayout::FixedButtonCount; ++i)
        if (QToolButton *fixed = FixedButton(QString::fromLatin1(FixedButtonNames[i])))
            fixed->setGeometry(lefts[i], (barHeight - fixedSize) / 2, fixedSize, fixedSize);
    SetFixedButtonIcons();
    if (KyvTypes::Opt.GetFontSize() > 0)
        Common::SetFontSizeNumber(FixedButton(QStringLiteral("CmdSystemFontSize")), KyvTypes::Opt.GetFontSize());
    // Caption buttons share the bar left of the fixed buttons, so that none
    // lies under them.
    const int width = qMax(lefts[ToolBarLayout::FixedButtonCount - 1], 0);
    const QList<ToolBarLayout::TButtonPlace> places =
        ToolBarLayout::PlaceButtons(int(Buttons.size()), rows, MaxButtonsPerRow, width, height, spacing);
    for (int i = 0; i < places.size(); ++i) {
        QToolButton *button = ToolBarButton(i);
        if (!button)
            continue;
        const ToolBarLayout::TButtonPlace &place = places[i];
        button->setToolButtonStyle(rows == 1 ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
        // Icon mode: size 13 scaled for the tool bar; captions: the menu font's size.
        QFont font = button->font();
        const int size = rows == 1 ? Icons::ScaleForToolBar(13, IconSize) : KyvTypes::Opt.GetStandardMenuFontSize();
        // The font is set only when its size differs, which spares needless updates on each
        // resize. A size of zero or less is not a valid point size and leaves the font alone.
        if (size > 0 && font.pointSize() != size) {
            font.setPointSize(size);
            button->setFont(font);
        }
        button->setGeometry(place.Left, place.Top, place.Width, place.Height);
        // Extra buttons are shown in the one-row bar only; with more rows they stay hidden even
        // when the layout finds a place for them.
        button->setVisible(place.Visible && (i < ToolBarLayout::FirstExtraButton || rows == 1));
    }
    // Calls that only refresh the bar, such as the one at the end of SetButtons, leave the
    // window's size as it was and so do not disturb the tiling.
    if (EnvLoaded && (this->width() != PreviousWindow.W || this->height() != PreviousWindow.H)) {
        KyvStyleWidth = ToolBarLayout::FormResizeValue(KyvStyleWidth, PreviousWindow.W);
        KyvStyleHeight = ToolBarLayout::FormResizeValue(KyvStyleHeight, PreviousWindow.H);
        KyvStyleNoteWidth = ToolBarLayout::FormResizeValue(KyvStyleNoteWidth, PreviousWindow.W);
        Tiling::TileWindow();
    }
    if (StatusLine)
        StatusLine->update();
}

void TMdiForm::StatusUpDt()
{
    if (StatusLine) {
        StatusLine->setText(StatusLine::StatusUpDtText(GetSyncScrolling(), DeskTopTitle));
        StatusLine->update();
    }
    // The check marks are read from the stored options, so they also follow changes made
    // elsewhere. Setting them in code emits toggled but not triggered.
    const std::pair<int, TDataBaseOption> checks[] = {
        {miOptionsStrongs, dbStrongs}, {miOptionsFootnotes, dbFootNotes}, {miOptionsVariants, dbVariants}};
    for (const auto &[id, option] : checks) {
        if (QAction *item = MenuItem(id)) {
            item->setCheckable(true);
            item->setChecked(KyvTypes::DataBaseOptions.Contains(option));
        }
    }
}

void TMdiForm::SetRng(TNotePtr NotePtr, const QString &RangeText) { StatusLine::SetRng(*this, NotePtr, RangeText); }

// Returns true only for a right press that was dealt with here. Resizes, moves and other presses
// return false, so the widget still gets them and left clicks reach the buttons.
bool TMdiForm::ToolBarEvent(QObject *Watched, QEvent *Event)
{
    if (Watched == ToolBarArea && Event->type() == QEvent::Resize) {
        FormResize();
        return false;
    }
    if (Event->type() == QEvent::MouseMove) {
        // Over the bar, its buttons or the status line the floating
        // pop-up windows go.
        auto *widget = qobject_cast<QWidget *>(Watched);
        if (widget && (widget == ToolBarArea || widget->parentWidget() == ToolBarArea || widget == StatusArea ||
                       widget == StatusLine))
            Services::TextWindowQueries.HideAllFloatingWindows(QStringLiteral("TMdiForm.FormMouseMove"));
        return false;
    }
    if (Event->type() != QEvent::MouseButtonPress)
        return false;
    auto *press = static_cast<QMouseEvent *>(Event);
    if (press->button() != Qt::RightButton)
        return false;
    if (Watched == ToolBarArea) {
        ToolBarAreaMouseDown(press->position().toPoint().x());
        return true;
    }
    // Fixed buttons have no tag and drop out here, so a right press on them is not treated as
    // configuring.
    auto *button = qobject_cast<QToolButton *>(Watched);
    if (!button || button->parentWidget() != ToolBarArea || !button->property("tag").isValid())
        return false;
    const QToolButton *reset = FixedButton(QStringLiteral("CmdResetProgram"));
    if (reset && button->x() > reset->x()) {
        // Past the configurable part: as a press just right of the last button.
        const QToolButton *last = ToolBarButton(int(Buttons.size()) - 1);
        // In Qt right() is the last column inside the rectangle: a button at 400 with width 50
        // gives 449, and 450 is the first free column.
        ToolBarAreaMouseDown(last ? last->geometry().right() + 1 : 0);
    } else {
        CommandRouting::ButtonConfigure(*this, button->property("tag").toInt());
    }
    return true;
}

// ------------------------------------------------------------ fixed buttons

void TMdiForm::CmdFontMinusClick()
{
    KyvTypes::Opt.AddToFontSize(-2);
    CmdFontUpdate();
}

void TMdiForm::CmdFontPlusClick()
{
    KyvTypes::Opt.AddToFontSize(2);
    CmdFontUpdate();
}

// Carries a changed font size through the program: the default for new windows, the saved options,
// the open child windows and the number on the fixed button. The callers change the size first.
void TMdiForm::CmdFontUpdate()
{
    KyvTypes::SetDefaultWindowFontSize();
    update();
    Startup::OptSave();
    MdiCTL::SetChildrenFontSize(KyvTypes::Opt.GetFontSize());
    MdiCTL::MdiRefresh(0);
    Common::SetFontSizeNumber(FixedButton(QStringLiteral("CmdSystemFontSize")), KyvTypes::Opt.GetFontSize());
}

void TMdiForm::CmdDefaultClick()
{
    QToolButton *button = FixedButton(QStringLiteral("CmdDefault"));
    // Disabled during the work so that a second click cannot start it again. The pointer stays
    // valid while the bar is rebuilt, because ButtonsFromDesktop spares buttons without a tag.
    if (button)
        button->setEnabled(false);
    // A new desktop when the user wants one, else the default desktop again,
    // the current one saved first; then the special desktops again.
    if (!DesktopManager::CreateNewDesktop())
        DesktopLoad::RestoreDefaultDesktop(true);
    Desktop::InstallSpecialDesktops();
    if (button)
        button->setEnabled(true);
}

void TMdiForm::CmdTabWindowClick()
{
    DispNote::ClearWindowPositions();
    // The active window's own key handler moves on to the next window.
    if (QWidget *active = MdiCTL::GetActiveForm()) {
        // sendEvent delivers the key at once and does not take ownership, so the event can live on
        // the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
        QCoreApplication::sendEvent(active, &press);
    }
    MdiCTL::DumpMdiChildren(QStringLiteral("TMdiForm.CmdTabWindowClick"));
}
