// The main window's commands: the toolbar, its digit keys and arrow keys,
// the window letters, the hidden menu bar's short-cuts, the canvas's copy
// and append, previous and next item, the Strong's switch, the hover hints
// and the timer through which dialogs hand their results back.
#include "lite/ui/main/Form_Main.h"

#include "lite/data/core/ClipBoard.h"
#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/core/SysMessages.h"
#include "lite/data/db/DBNote.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/dialogs/Form_Book.h"
#include "lite/ui/dialogs/Form_Customize.h"
#include "lite/ui/dialogs/Form_Library.h"
#include "lite/ui/dialogs/Form_Passage.h"
#include "lite/ui/dialogs/Form_Search.h"
#include "lite/ui/main/FM.h"
#include "lite/ui/main/SysHelp.h"
#include "lite/ui/main/TabControl.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/PaintSearch.h"
#include "lite/ui/text/Producers.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>
#include <QTransform>

namespace {

// Toolbar buttons in toolbar order and the command each gives (-1: its own handler).
constexpr int kButtonCommand[11] = {10, 1, 3, 6, 2, 4, 0, 9, -1, -1, -1};
// Positions in ToolButtons, counted as in kButtonCommand, and not command numbers: the back button
// stands at 6 but gives command 0, the forward button at 7 gives command 9. The last three have -1
// in that table and are connected by name in BuildCommands.
constexpr int kButtonBack = 6, kButtonForward = 7, kButtonStrongs = 8, kButtonCustomize = 9, kButtonHelp = 10;

struct TMenuLine {
    const char *Name;
    int Line;          // line of "_MenuBar"
    bool ToDo;         // the text gets " (ToDo)" and the item does nothing
    const char *Keys;  // after the modifier ("+B"); empty for none
    int Command;       // toolbar command; -1 none, -2 the Strong's switch, -3 help
};

const TMenuLine kMenuBar[] = {
    {"MenuFileNew", 1, true, "+N", -1},          {"MenuFileOpen", 2, true, "+O", -1},
    {"MenuFileClose", 3, true, "+W", -1},        {"MenuFilePageSetup", 4, true, "+Shift+P", -1},
    {"MenuFilePrint", 5, true, "+P", -1},        {"MenuEditUndo", 7, true, "+Z", -1},
    {"MenuEditRedo", 8, true, "+Shift+Z", -1},   {"MenuEditCut", 9, true, "+X", -1},
    {"MenuEditCopy", 10, true, "+C", -1},        {"MenuEditPaste", 11, true, "+V", -1},
    {"MenuEditSelectAll", 12, true, "+A", -1},   {"MenuEditFind", 13, true, "+F", -1},
    {"MenuViewPassage", 15, false, "+B", 1},     {"MenuViewCommentary", 16, false, "+T", 3},
    {"MenuViewLibrary", 17, false, "+L", 2},     {"MenuViewBookmark", 18, false, "+Alt+B", 4},
    {"MenuViewBack", 19, false, "+[", 0},        {"MenuViewForward", 20, false, "+]", 9},
    {"MenuViewStrongs", 21, false, "+Alt+S", -2}, {"MenuWindowMinimize", 23, true, "+M", -1},
    {"MenuWindowZoom", 24, true, "", -1},        {"MenuWindowBringAllToFront", 25, true, "", -1},
    {"MenuHelpApp", 27, true, "", -3},
};

// The windows for which ToolBarButtonRotate turns the back and forward pictures.
bool IsEntryWindow(TWindowId id)
{
    return id == wiCommentaries || id == wiThemes || id == wiLexicons || id == wiBooks || id == wiDictionaries;
}

} // namespace

// Needs ToolButtons filled and Canvas created beforehand, as it connects to both. ToolButtons may
// hold at most the 11 entries of kButtonCommand, and must reach index 10 for the three buttons
// connected by name.
void TFormMain::BuildCommands()
{
    WndProcTimer = new QTimer(this);
    WndProcTimer->setObjectName(QStringLiteral("WndProcTimer"));
    // One tick a second once the timer runs; this method only sets it up and does not start it.
    WndProcTimer->setInterval(1000);
    connect(WndProcTimer, &QTimer::timeout, this, [] { Forms_Modal::WinProcProcess(); });

    for (int i = 0; i < ToolButtons.size(); ++i) {
        QToolButton *button = ToolButtons[i];
        // The window gets to see the button's events before the button does.
        button->installEventFilter(this);
        // The button's position is captured by value and turned into a command at the click:
        // position 3 gives command 6, the search. A -1 is left out here, since cast to quint8 it
        // would become 255.
        if (kButtonCommand[i] >= 0)
            connect(button, &QToolButton::clicked, this, [this, i] { ToolBar_ButtonClick(quint8(kButtonCommand[i])); });
    }
    connect(ToolButtons[kButtonStrongs], &QToolButton::clicked, this, [this] { ToolBtnStrongsClick(); });
    connect(ToolButtons[kButtonHelp], &QToolButton::clicked, this, [] { SysHelp::SysHelpMenuHelp(); });
    connect(ToolButtons[kButtonCustomize], &QToolButton::clicked, this, [] { Form_Customize::ShowCustomize(-1); });

    ContextMenu = new QMenu(this);
    ContextMenu->setObjectName(QStringLiteral("ContextMenu"));
    // Both items start without text; ConfigureContextMenus fills it in and decides whether they
    // show.
    PopupContextMenuCopyToClipBoard = ContextMenu->addAction(QString());
    PopupContextMenuCopyToClipBoard->setObjectName(QStringLiteral("PopupContextMenuCopyToClipBoard"));
    PopupContextMenuAppendToClipBoard = ContextMenu->addAction(QString());
    PopupContextMenuAppendToClipBoard->setObjectName(QStringLiteral("PopupContextMenuAppendToClipBoard"));
    connect(PopupContextMenuCopyToClipBoard, &QAction::triggered, this, [this] { CopyVerseToClipBoard(false); });
    connect(PopupContextMenuAppendToClipBoard, &QAction::triggered, this, [this] { CopyVerseToClipBoard(true); });
    connect(ContextMenu, &QMenu::aboutToShow, this, [this] { ContextMenuFlg = true; });
    // With this policy Qt sends the signal below instead of handling the menu itself. The signal's
    // point is relative to the canvas, while popup expects screen coordinates, hence the mapping.
    Canvas->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Canvas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { ContextMenu->popup(Canvas->mapToGlobal(at)); });
}

// Searches the items of the last FormMainMenuInitialize by object name and gives nullptr when none
// matches. That routine deletes its old items, so don't keep the pointer across another call of
// it.
QAction *TFormMain::MenuItem(const QString &name) const
{
    for (QAction *action : MenuItems)
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// Can be called again, for instance to take up changed message texts: it empties the bar and drops
// the old items before building everything anew from messages 22 and 23.
void TFormMain::FormMainMenuInitialize()
{
    Global::TRoutine trace("Form_Main.FormMainMenuInitialize");
    QMenuBar *bar = menuBar();
    bar->clear();
    // Deleting an action also takes it off the window and its menu. Left alive, the old actions
    // would still hold their short-cuts on the window and clash with the new ones. qDeleteAll
    // leaves dangling pointers in the list, so the clear must follow.
    qDeleteAll(MenuItems);
    MenuItems.clear();
    const QString modifier = IOLib::IsMacOS() ? QStringLiteral("Command") : QStringLiteral("Ctrl");
    // Creates one item, enters it in MenuItems for MenuItem to find, and returns it so that the
    // caller can connect it. An item that is never connected shows but does nothing when chosen.
    auto add = [this](QMenu *menu, const QString &name, const QString &text, const QString &keys) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        if (!keys.isEmpty())
            action->setShortcut(QKeySequence(keys));
        // The menu bar stays hidden: the window itself holds the short-cuts.
        addAction(action);
        MenuItems << action;
        return action;
    };

    // The application menu (message 22).
    const QStringList app = SysMessages::GetMessage(22);
    QMenu *appMenu = bar->addMenu(QStringLiteral("KYVLite"));
    QAction *about = add(appMenu, QStringLiteral("WinAppMenuAbout"), app.value(0), QString());
    connect(about, &QAction::triggered, this, [] { Form_Customize::ShowCustomize(4); });
    QAction *preferences =
        add(appMenu, QStringLiteral("WinAppMenuPreferences"), app.value(1), modifier + QStringLiteral("+O"));
    connect(preferences, &QAction::triggered, this, [] { Form_Customize::ShowCustomize(3); });
    add(appMenu, QStringLiteral("WinAppMenuServices"), app.value(2), QString());
    add(appMenu, QStringLiteral("WinAppMenuServicesHideKYVLite"), app.value(3) + QStringLiteral(" (ToDo)"),
        modifier + QStringLiteral("+H"));
    add(appMenu, QStringLiteral("WinAppMenuServicesHideOthers"), app.value(4) + QStringLiteral(" (ToDo)"),
        QStringLiteral("Alt+") + modifier + QStringLiteral("+H"));
    add(appMenu, QStringLiteral("WinAppMenuServicesShowAll"), app.value(5) + QStringLiteral(" (ToDo)"), QString());
    QAction *quit = add(appMenu, QStringLiteral("WinAppMenuQuit"), app.value(6), QStringLiteral("Alt+F4"));
    connect(quit, &QAction::triggered, this, [this] { close(); });

    // The menu bar (message 23), its lines trimmed.
    QStringList lines = SysMessages::GetMessage(23);
    for (QString &line : lines)
        line = line.trimmed();
    // The titles are the lines that kMenuBar skips. The list is evaluated from left to right, so
    // the menus also stand in this order on the bar.
    QMenu *menus[5] = {bar->addMenu(lines.value(0)), bar->addMenu(lines.value(6)), bar->addMenu(lines.value(14)),
                       bar->addMenu(lines.value(22)), bar->addMenu(lines.value(26))};
    for (const TMenuLine &item : kMenuBar) {
        QMenu *menu = menus[item.Line < 6 ? 0 : item.Line < 14 ? 1 : item.Line < 22 ? 2 : item.Line < 26 ? 3 : 4];
        const QString text = lines.value(item.Line) + (item.ToDo ? QStringLiteral(" (ToDo)") : QString());
        // Help takes F1 without a modifier, which is why its Keys are empty in the table.
        // Otherwise "+Shift+P" becomes "Ctrl+Shift+P" where the modifier is Ctrl, and empty Keys
        // give an empty text, for which add sets no short-cut.
        const QString keys = item.Command == -3 ? QStringLiteral("F1")
                             : *item.Keys      ? modifier + QLatin1String(item.Keys)
                                               : QString();
        QAction *action = add(menu, QLatin1String(item.Name), text, keys);
        // Zero is a real command (back), so the test must include it. The row is captured by
        // value, so the handler keeps its own copy. A row with -1 matches no branch and stays
        // unconnected.
        if (item.Command >= 0)
            connect(action, &QAction::triggered, this, [this, item] { ToolBar_ButtonClick(quint8(item.Command)); });
        else if (item.Command == -2)
            connect(action, &QAction::triggered, this, [this] { ToolBtnStrongsClick(); });
        else if (item.Command == -3)
            connect(action, &QAction::triggered, this, [] { SysHelp::SysHelpMenuHelp(); });
    }
    bar->hide();
}

void TFormMain::ConfigureContextMenus()
{
    Global::TRoutine trace("Form_Main.ConfigureContextMenus");
    const QStringList lines = SysMessages::GetMessage(24);
    const bool available = ClipBoard::IsClipBoardAvailable();
    for (QAction *item : {PopupContextMenuCopyToClipBoard, PopupContextMenuAppendToClipBoard}) {
        item->setText(lines.value(item == PopupContextMenuCopyToClipBoard ? 0 : 1));
        item->setEnabled(available);
        item->setVisible(available);
    }
}

// The common entry for toolbar clicks, digit keys, arrow keys and menu items. It takes a command
// number, not a button position; numbers without a case, such as 5, are ignored.
void TFormMain::ToolBar_ButtonClick(quint8 buttonNo)
{
    Global::TRoutine trace("Form_Main.ToolBar_ButtonClick");
    switch (buttonNo) {
    case 0: WndAdjustContents(-1); break;
    case 4: ToolBtnBookmarkClick(); break;
    case 9: WndAdjustContents(+1); break;
    case 10: History::Pop(6); break;
    case 1: OpenPassagePicker(false); break;
    case 2: ToolBtnViewLibraryClick(); break;
    case 3: OpenPassagePicker(true); break;
    case 6: ToolBarButtonSearch(); break;
    default: break;
    }
}

void TFormMain::ToolBtnBookmarkClick() { OpenDialog(mfFormBookMark); }

// Opens the search dialog with the word the current painter gives as its starting text. The
// outcome is handled later, in ToolBarButtonSearchCallback.
void TFormMain::ToolBarButtonSearch()
{
    Global::TRoutine trace("Form_Main.ToolBarButtonSearch");
    TPaint *painter = FindPaintClass(FindCurrentWindow());
    if (!painter)
        return;
    QString word;
    painter->HypertextWord(word);
    // Must be taken before the dialog opens: the callback reads the new search from these same
    // settings, and needs the earlier one to put back if nothing is found.
    shownSearch_ = User::Settings().ShownSearch();
    Form_Search::ShowSearch(GetVersionModuleAbr(), word, [this] { ToolBarButtonSearchCallback(); });
}

// Reads the dialog's choices from the settings, brings the module's search sub-tab forward and
// runs the search on its painter. Success redraws the canvas; a module without a database is
// treated like a search that found nothing.
void TFormMain::ToolBarButtonSearchCallback()
{
    Global::TRoutine trace("Form_Main.ToolBarButtonSearchCallback");
    bool phrase = false;
    int lower = 1, upper = 31102;
    QStringList ranges, texts;
    QString module;
    User::Settings().FormSearchLoad(phrase, lower, upper, ranges, texts, module);
    // The dialog offers every Bible of the catalogue, not only those with a
    // sub-tab: one not in the favourites gets its sub-tab here.
    TPaint *painter = nullptr;
    // FindModuleAbr has to come first, since GetModuleCode takes no name and refers to the entry
    // just found. A module that is not in the catalogue, or is not of type ntVSN, can only use a
    // sub-tab it already has.
    if (catalogue_ && catalogue_->FindModuleAbr(module) &&
        DBVersionText::ModuleCodeToNoteType(catalogue_->GetModuleCode()) == DBVersionText::ntVSN)
        painter = SelectOrAddWindowsTabForModule(wiSearch, module);
    else
        painter = SelectWindowsTabForModule(wiSearch, module);
    if (!painter)
        return;
    TDataBase *database = catalogue_ ? catalogue_->GetDatabaseForModule(module) : nullptr;
    if (database && PaintSearch::ProcessSearch(*painter, database, lower, upper, texts.value(0), phrase)) {
        // The new search is now the one shown, so the kept one is dropped.
        shownSearch_.reset();
        CanvasRefresh();
        return;
    }
    // Nothing found is an answer, not a failure: the sub-tab keeps what it
    // showed, and the search is not run again when it is painted. The
    // settings name the search that found it again, else the next start
    // would run the failed one and show an empty page.
    if (shownSearch_)
        User::Settings().RestoreShownSearch(*shownSearch_);
    // Has to follow the restore, because the text is read from the settings that were just put
    // back.
    painter->CurrentSearchText = User::Settings().GetCurrentSearchText();
    SysMessages::ShowInformationMessage(9, texts.value(0), PanelCaption->text());
    History::Pop(9);
}

void TFormMain::ToolBtnViewLibraryClick()
{
    const QString library = QStringLiteral("KYVLib");
    Form_Library::ShowLibrary(mfFormLibrary, library, Form_Book::GetPrimaryModuleIndex(library));
}

// Serves both the passage and the commentary dialog: create the form, prepare it for the note
// type, then show it with a callback that draws the chosen verse. The cast relies on
// CreateModalForm giving a TFormPassage for both ids.
void TFormMain::OpenPassagePicker(bool commentary)
{
    const TModalForm id = commentary ? mfFormPassageNoteset : mfFormPassage;
    auto *form = static_cast<TFormPassage *>(Forms_Modal::CreateModalForm(id));
    // True is the go-ahead here, whatever the name suggests: on false the picker is not opened.
    if (!Forms_Modal::IsFormInUse(form))
        return;
    const int noteType = commentary ? DBVersionText::ntNTS : DBVersionText::ntVSN;
    Form_Passage::CreateFormInit(form, id, noteType, commentary);
    const bool ready = Form_Passage::FormPassageExecute(form, commentary ? ftCommentary : ftPassage, QString(), true,
                                                        commentary ? GetCommentaryModuleAbr() : GetVersionModuleAbr(), -1);
    // A form that could not be prepared is hidden again and never shown, so its callback is not
    // registered either.
    if (!ready) {
        Forms_Modal::FormHide(form);
        return;
    }
    // Runs when the dialog hands its result back. The painter is looked up afresh at that moment
    // instead of being captured, so the result goes to the window that is current then. Without a
    // database in the result the page stays as it is.
    Forms_Modal::ShowModalForm(id, form, [this, commentary] {
        TPaint *painter = FindPaintClass(FindCurrentWindow());
        const TPassageResult &result = Form_Passage::PassageResult;
        if (!painter || !result.Database)
            return;
        if (commentary)
            Producers::ProcessCommentary(*painter, result.Database, result.VerseNumber);
        else
            Producers::ProcessPassage(*painter, result.Database, result.VerseNumber, true);
        CanvasRefresh();
    });
}

void TFormMain::OpenDialog(int id)
{
    // A dialog that is showing (or not available) is not opened again: nothing happens.
    if (QWidget *form = Forms_Modal::CreateModalForm(TModalForm(id)); Forms_Modal::IsFormInUse(form))
        Forms_Modal::ShowModalForm(TModalForm(id), form);
}

// Returns true when the key was used; on false keyPressEvent passes it on to QMainWindow. Left and
// right come first and work even without a painter. After them the window's hot keys take
// precedence over the canvas.
bool TFormMain::FormKeyDown(int key, QChar keyChar, Qt::KeyboardModifiers shift)
{
    Debug::LogKeyDown(QStringLiteral("FormMain"), key, int(shift));
    if (key == Canvas::VK::Left) {
        ToolBar_ButtonClick(0);
        return true;
    }
    if (key == Canvas::VK::Right) {
        ToolBar_ButtonClick(9);
        return true;
    }
    TPaint *paint = FindPaintClass(FindCurrentWindow());
    if (!paint)
        return false;
    // Shift is left out of the mask on purpose, so a capital letter still selects a window, while
    // Ctrl, Alt and Meta combinations skip the hot keys.
    const bool plain = !(shift & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && !keyChar.isNull() && FormMainHotKeys(keyChar))
        return true;
    return paint->Canvas_KeyDown(key, shift);
}

bool TFormMain::FormMainHotKeys(QChar keyChar)
{
    // Indexed by the digit, in an order that differs from the toolbar: '2' gives command 6, the
    // search, and '4' gives command 3, the commentary picker. '8' and '9' have no entry and fall
    // through to the captions.
    static const int digitCommand[8] = {10, 1, 6, 2, 3, 4, 0, 9};
    if (keyChar >= u'0' && keyChar <= u'7') {
        ToolBar_ButtonClick(quint8(digitCommand[keyChar.unicode() - u'0']));
        return true;
    }
    // The first tab whose caption starts with the character wins, so of two captions with the same
    // initial only the earlier can be reached this way. Empty captions are skipped.
    for (int i = 0; i < 9; ++i) {
        const QString caption = WindowTabItems[size_t(i)]->text();
        if (!caption.isEmpty() && Common::CompareText(caption.left(1), QString(keyChar)) == 0) {
            SelectWindowsTab(i);
            return true;
        }
    }
    return false;
}

void TFormMain::keyPressEvent(QKeyEvent *event)
{
    const int key = Canvas::VirtualKey(event->key());
    const QString text = event->text();
    // Only a single printable character counts as a letter or digit. Ctrl+C, for example, may
    // deliver a control character, which becomes a null QChar and cannot trigger a hot key.
    const QChar keyChar = text.size() == 1 && text.at(0).isPrint() ? text.at(0) : QChar();
    if ((key != 0 || !keyChar.isNull()) && FormKeyDown(key, keyChar, event->modifiers()))
        event->accept();
    else
        QMainWindow::keyPressEvent(event);
}

// Moves one item back (-1) or forward (+1). History::Add proposes the next number, commentaries
// may push it further, and History::SetValue receives the final target. The windows with verse
// lists go by a line index instead, which stays -1 for the others.
void TFormMain::WndAdjustContents(int step)
{
    Global::TRoutine trace("Form_Main.WndAdjustContents");
    const TWindowId window = FindCurrentWindow();
    TPaint *painter = FindPaintClass(window);
    if (!painter)
        return;
    const QString module = FindCurrentModuleAbr();
    const int current = painter->CurrentNoteNmbr;
    const int xrefNo = painter->CurrentXrefNoteNmbr;
    int next = History::Add(window, current, module, step, 1);
    int lineIndex = -1;
    const bool verseList = window == wiXrefs || window == wiSearch || window == wiHypertextXrefs;
    if (verseList) {
        // The direction is set on the painter before its line index is asked for; keep this order.
        painter->ButtonVerseIncrement = step;
        lineIndex = painter->GetLineCtlIndex();
    } else if (window == wiCommentaries || window == wiThemes) {
        // A commentary with an index of its notes steps over the verses that have none.
        TDataBase *database = Paint::Database(module);
        if (database && !database->IndexMap.isEmpty()) {
            // The count bounds the walk to fewer steps than the version has verses. Going forward
            // from 101 with the next note at 104, it passes 101, 102 and 103 and stops at 104.
            for (int k = database->Version.TotalVerses() - 1; k > 0; --k) {
                if (DBNote::IsNoteForVerseNumber(*database, next))
                    break;
                next += step;
                // Past the first or last verse the step is taken back, so the walk ends on the
                // last valid number even though that verse has no note.
                if (!database->IsValidVerseNumber(next)) {
                    next -= step;
                    break;
                }
            }
        }
    }
    // An unchanged number or -1 means there is nowhere to go. Verse lists are exempt, because
    // their move lies in the line index and the number may well stay the same.
    if (!verseList && (next == current || next == -1))
        return;
    History::SetValue(window, next, xrefNo, module, lineIndex);
}

// Compares the kind of window with the state last drawn, so the pictures are replaced only on a
// change between entry windows and the others, not on every change of window.
void TFormMain::ToolBarButtonRotate()
{
    const bool entry = IsEntryWindow(FindCurrentWindow());
    if (entry == BackForwardRotated)
        return;
    BackForwardRotated = entry;
    // A quarter turn clockwise: back points up, forward down.
    ToolButtons[kButtonBack]->setIcon(ToolButtonPicture(kButtonBack, entry));
    ToolButtons[kButtonForward]->setIcon(ToolButtonPicture(kButtonForward, entry));
}

// Shared by the toolbar button and the menu item. Only the Strong's numbers are toggled; footnotes
// and alternate readings take over the new value, so one that had differed falls back into line.
void TFormMain::ToolBtnStrongsClick()
{
    MenuViewStrongsNumbers = !MenuViewStrongsNumbers;
    TUser &user = User::Settings();
    user.SetViewStrongsNumbers(MenuViewStrongsNumbers);
    MenuViewFootNotes = MenuViewAlternateReadings = MenuViewStrongsNumbers;
    user.SetViewFootnotes(MenuViewFootNotes);
    CanvasRefresh();
}

// Takes the current passage from the version module, even when another window is in front, and
// writes it as "text (passage)". Without a module or its database the clipboard stays untouched.
void TFormMain::CopyVerseToClipBoard(bool append)
{
    Global::TRoutine trace("Form_Main.CopyVerseToClipBoard");
    const QString module = GetVersionModuleAbr();
    TDataBase *database = module.isEmpty() ? nullptr : Paint::Database(module);
    if (!database)
        return;
    const int verse = User::Settings().FCurrentPassage;
    const DBGlobal::TDBGlobalData &view = DBGlobal::GlobalData();
    // GetVerseText takes no options, so what it includes is set on the database beforehand,
    // following the current view. The flags keep these values afterwards.
    database->FIncludeFootnotes = view.ViewFootnotes;
    database->FIncludeStrongsNumbers = view.ViewStrongsNumbers;
    database->FIncludeAlternateReadings = view.ViewAlternateReadings;
    QString line = database->GetVerseText(verse) + QStringLiteral(" (") +
                   database->VerseNumberToPassage(verse, TDataBase::pfVersionAbbreviation, false).trimmed() +
                   QStringLiteral(")");
    // Done on the joined line, so codes in the passage name go too. The trim follows because
    // removing codes can leave blanks at either end.
    Producers::DeleteAllFormattingCodes(line);
    line = line.trimmed();
    if (append)
        ClipBoard::ClipBoardAppendText(line);
    else
        ClipBoard::ClipBoardPutText(line);
}
