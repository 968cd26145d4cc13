/*
 * Runs the Find and Replace panels that float over the bottom right corner of a note editor's
 * text, and the searches and replacements through the whole note set that start from them. A
 * TFindPanels object is made on first demand, belongs to its editor and is found again by its
 * object name. In the open note the clicks read the box texts, search or change the edit control's
 * lines and then move the selection. Through the note set a preview comes first: Edit and Replace
 * work from the results it leaves, and Undo Change follows a Replace. These runs keep events
 * going, so PreviewFlg bars a second one meanwhile.
 */
#include "notes/ui/BasicEdFindPanels.h"

#include "core/KyvTypes.h"
#include "core/KeyRtns.h"
#include "core/DllMisc.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/VirtualKeys.h"
#include "core/WinSysMessages.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"
#include "engine/DLLNotes.h"
#include "notes/BasicEdAutoEdit.h"
#include "notes/BasicEdFind.h"
#include "notes/BasicEdHooks.h"
#include "engine/ModuleBackupDates.h"
#include "notes/EditrtnsReplace.h"
#include "textwin/ui/MdiCTL.h"
#include "notes/MbCntrl.h"
#include "notes/BasicEdLines.h"
#include "notes/ui/BasicEd.h"
#include "notes/ui/BasicEdAnalytical.h"
#include "notes/ui/MbCntrlMemo.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"
#include "search/ui/SearchForm.h"
#include "shell/MdiFormState.h"
#include "textwin/ui/Showtxt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextCursor>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace BasicEd {

namespace {

// The constructor gives the object this name and Existing looks for it, so the two must use the
// same text; otherwise every call of For would make another pair of panels.
constexpr char PanelsName[] = "FindReplacePanels";

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(QLatin1String(Name));
    return button;
}

QCheckBox *Box(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *box = new QCheckBox(Caption, Parent);
    box->setObjectName(QLatin1String(Name));
    return box;
}

// While a search or replace runs through the note set: after a second, a
// small window with the run's progress and Cancel. It is modal, so that
// while it is up input goes to it alone and nothing else can change the
// notes under the run; until then input waits for the run's end.
class TNoteSetRun {
public:
    // In milliseconds. A run that ends within the first second shows no window at all.
    static constexpr int ShowAfterMs = 1000;

    TNoteSetRun(QWidget *Parent, const QString &Caption)
        : window_(new QDialog(Parent))
    {
        window_->setObjectName(QStringLiteral("NoteSetCancel"));
        window_->setWindowTitle(Caption);
        window_->setWindowModality(Qt::ApplicationModal);
        auto *layout = new QVBoxLayout(window_);
        progress_ = new QLabel(window_);
        progress_->setObjectName(QStringLiteral("Progress"));
        progress_->setMinimumWidth(240);
        layout->addWidget(progress_);
        // The caption comes from the main form when it has one, so that the button speaks the
        // program's language; the fixed text serves before that form exists or while its caption
        // is empty.
        const QString cancel = MdiForm && !MdiForm->CmdCancelCaption.isEmpty() ? MdiForm->CmdCancelCaption
                                                                                : QStringLiteral("&Cancel");
        auto *button = new QPushButton(cancel, window_);
        button->setObjectName(QStringLiteral("CmdCancel"));
        layout->addWidget(button, 0, Qt::AlignRight);
        // The button, Esc and the window's close all cancel.
        QObject::connect(button, &QPushButton::clicked, window_, &QDialog::reject);
        // The lambda holds a plain this. That holds good because the window is both sender and
        // context and the destructor deletes it, which ends the connection before cancelled_ goes.
        QObject::connect(window_, &QDialog::rejected, window_, [this] { cancelled_ = true; });
        clock_.start();
    }
    // The window is also a child of the editor. If the editor was destroyed during the run, the
    // QPointer is null by now and the delete does nothing.
    ~TNoteSetRun() { delete window_; }
    TNoteSetRun(const TNoteSetRun &) = delete;
    TNoteSetRun &operator=(const TNoteSetRun &) = delete;

    // The label is a child of the window, so a null window_ means that progress_ dangles; hence
    // the test before the text is set. An empty text keeps the last one on show and still lets
    // events run.
    void Show(const QString &Text)
    {
        if (window_ && !Text.isEmpty())
            progress_->setText(Text);
        Poll();
    }
    // Polls before it answers, so that a click on Cancel that is already waiting counts in this
    // very answer. WasCancelled gives the same flag without running events, for use after the run.
    bool Cancelled()
    {
        Poll();
        return cancelled_;
    }
    bool WasCancelled() const { return cancelled_; }

private:
    // Brings the window up once the time has passed and lets waiting events run. A cancelled
    // window stays hidden, since cancelled_ keeps it from being shown again. Event handlers can do
    // anything here, even destroy the editor, so callers must not rely on it afterwards without a
    // check.
    void Poll()
    {
        if (window_ && !cancelled_ && !window_->isVisible() && clock_.elapsed() >= ShowAfterMs)
            window_->show();
        // While no window is up, user input is held back in the queue, so a click on the editor
        // cannot change notes in the middle of the run. With the modal window up, all events may
        // pass, because input to other windows is blocked.
        QApplication::processEvents(window_ && window_->isVisible() ? QEventLoop::AllEvents
                                                                     : QEventLoop::ExcludeUserInputEvents);
    }

    // A QPointer, because the parent editor can destroy the window while the run still goes on.
    QPointer<QDialog> window_;
    QLabel *progress_ = nullptr;
    QElapsedTimer clock_;
    bool cancelled_ = false;
};

QComboBox *Combo(QWidget *Parent, const char *Name)
{
    auto *combo = new QComboBox(Parent);
    combo->setObjectName(QLatin1String(Name));
    combo->setEditable(true);
    // Without this, Qt would add the typed text to the list on Enter. The lists are filled from
    // the stored histories alone, through KeyLoadComboBox.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(220);
    return combo;
}

QLabel *CountLabel(QWidget *Parent, const char *Name)
{
    auto *label = new QLabel(QStringLiteral("0"), Parent);
    label->setObjectName(QLatin1String(Name));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(60);
    return label;
}

// The panel's title row: caption and a close button.
QHBoxLayout *TitleRow(QWidget *Panel, const QString &Title, QPushButton *&Close, const char *CloseName)
{
    auto *row = new QHBoxLayout;
    auto *title = new QLabel(Title, Panel);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    row->addWidget(title);
    row->addStretch(1);
    Close = Button(Panel, CloseName, QStringLiteral("X"));
    Close->setFixedWidth(28);
    row->addWidget(Close);
    return row;
}

// The main window's search range switches (the search dialog keeps a
// stand-in where the main window is not the shell's).
TMdiFormState *MainState()
{
    return &SearchForm::MainWindowState();
}

} // namespace

// The order counts: SetSearchRangeCaption and EnableNoteSetButtons set widgets that the two Create
// calls make, and the event filter compares against their boxes. With the editor as parent, the
// panels are deleted together with it.
TFindPanels::TFindPanels(TBasicEditor *Editor) : QObject(Editor), editor_(Editor)
{
    setObjectName(QLatin1String(PanelsName));
    CreateFindMenu();
    CreateReplaceMenu();
    memo_ = Editor->MwpBox;
    viewport_ = Editor->MwpBox->viewport();
    memo_->installEventFilter(this);
    viewport_->installEventFilter(this);
    SetSearchRangeCaption();
    EnableNoteSetButtons();
}

// Commits with the work space stored when the undo became possible and not through editor_: when
// the editor deletes its children, its own part of the object has already been destroyed.
TFindPanels::~TFindPanels()
{
    // The undo copies of a replace live as long as its editor.
    if (undoPending_)
        Editrtns::Edit_ReplaceInNoteSetUndo(undoWorkSpace_, nullptr, Editrtns::nsrCommit);
}

// Gives the editor's one panels object and makes it when there is none yet. The new object is not
// leaked: its parent, the editor, owns it. A null editor gives null, which callers test.
TFindPanels *TFindPanels::For(TBasicEditor *Editor)
{
    if (!Editor)
        return nullptr;
    if (TFindPanels *panels = Existing(Editor))
        return panels;
    return new TFindPanels(Editor);
}

// Looks without creating, so questions such as "is a panel shown" cost an unused editor nothing.
// Only direct children are searched, so the panels of an editor nested deeper are not taken for
// this one's.
TFindPanels *TFindPanels::Existing(const QObject *Editor)
{
    return Editor ? Editor->findChild<TFindPanels *>(QLatin1String(PanelsName), Qt::FindDirectChildrenOnly) : nullptr;
}

void TFindPanels::CreateFindMenu()
{
    FindMenu = new QWidget(editor_);
    FindMenu->setObjectName(QStringLiteral("FindMenu"));
    // A child widget has no background of its own by default; without this the note's text would
    // show through between the controls.
    FindMenu->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(FindMenu);
    layout->addLayout(TitleRow(FindMenu, tr("Find"), FindClose, "FindClose"));
    FindWhat = Combo(FindMenu, "FindWhat");
    layout->addWidget(FindWhat);
    auto *buttons = new QHBoxLayout;
    FindFindNext = Button(FindMenu, "FindFindNext", tr("Find &Next"));
    FindFindPrevious = Button(FindMenu, "FindFindPrevious", tr("&Previous"));
    FindCount = Button(FindMenu, "FindCount", tr("&Count"));
    FindCountResult = CountLabel(FindMenu, "FindCountResult");
    for (QWidget *w : {static_cast<QWidget *>(FindFindNext), static_cast<QWidget *>(FindFindPrevious),
                       static_cast<QWidget *>(FindCount), static_cast<QWidget *>(FindCountResult)})
        buttons->addWidget(w);
    layout->addLayout(buttons);
    auto *group = new QGroupBox(tr("Note set"), FindMenu);
    auto *grid = new QGridLayout(group);
    FindSearchUserVerseList = Box(group, "FindSearchUserVerseList", tr("Search User Verse List"));
    FindSearchOT = Box(group, "FindSearchOT", tr("Search OT"));
    FindSearchNt = Box(group, "FindSearchNt", tr("Search NT"));
    // Edit needs the hits of a preview.
    FindPreviewInNoteSet = Button(group, "FindPreviewInNoteSet", tr("Pre&view"));
    FindEditInNoteSet = Button(group, "FindEditInNoteSet", tr("&Edit"));
    FindEditInNoteSet->setEnabled(false);
    grid->addWidget(FindSearchUserVerseList, 0, 0, 1, 2);
    grid->addWidget(FindSearchOT, 1, 0);
    grid->addWidget(FindSearchNt, 1, 1);
    grid->addWidget(FindPreviewInNoteSet, 2, 0);
    grid->addWidget(FindEditInNoteSet, 2, 1);
    layout->addWidget(group);
    FindMenu->adjustSize();
    // The size is frozen, so a longer caption in the count label cannot widen the panel.
    // ShowFitted adapts the font to the label instead, and Dock can count on a steady width and
    // height.
    FindMenu->setFixedSize(FindMenu->sizeHint());
    FindMenu->hide();

    connect(FindFindNext, &QPushButton::clicked, this, [this] { FindFindNextClick(); });
    connect(FindFindPrevious, &QPushButton::clicked, this, [this] { FindFindPreviousClick(); });
    connect(FindCount, &QPushButton::clicked, this, [this] { FindCountClick(); });
    connect(FindClose, &QPushButton::clicked, this, [this] { FindCloseClick(); });
    // The activated signal comes when the user picks an entry, not when code sets the text, so
    // filling the box in TBFindClick does not count a second time.
    connect(FindWhat, &QComboBox::activated, this, [this] { FindCountClick(); });
    connect(FindPreviewInNoteSet, &QPushButton::clicked, this, [this] { FindPreviewInNoteSetClick(); });
    connect(FindEditInNoteSet, &QPushButton::clicked, this, [this] { FindEditInNoteSetClick(); });
    // Connected to clicked and not to toggled: SetSearchRangeForNotes sets the same boxes with
    // setChecked, which would otherwise call back into it.
    connect(FindSearchOT, &QCheckBox::clicked, this, [this] { SearchRangeClick(FindSearchOT); });
    connect(FindSearchNt, &QCheckBox::clicked, this, [this] { SearchRangeClick(FindSearchNt); });
    FindWhat->lineEdit()->installEventFilter(this);
}

void TFindPanels::CreateReplaceMenu()
{
    ReplaceMenu = new QWidget(editor_);
    ReplaceMenu->setObjectName(QStringLiteral("ReplaceMenu"));
    ReplaceMenu->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(ReplaceMenu);
    layout->addLayout(TitleRow(ReplaceMenu, tr("Replace"), ReplaceClose, "ReplaceClose"));
    auto *boxes = new QGridLayout;
    ReplaceFindWhat = Combo(ReplaceMenu, "ReplaceFindWhat");
    ReplaceReplaceWith = Combo(ReplaceMenu, "ReplaceReplaceWith");
    boxes->addWidget(new QLabel(tr("Find what:"), ReplaceMenu), 0, 0);
    boxes->addWidget(ReplaceFindWhat, 0, 1);
    boxes->addWidget(new QLabel(tr("Replace with:"), ReplaceMenu), 1, 0);
    boxes->addWidget(ReplaceReplaceWith, 1, 1);
    layout->addLayout(boxes);
    auto *buttons = new QHBoxLayout;
    ReplaceFindNext = Button(ReplaceMenu, "ReplaceFindNext", tr("Find &Next"));
    ReplaceReplace = Button(ReplaceMenu, "ReplaceReplace", tr("&Replace"));
    ReplaceReplaceNext = Button(ReplaceMenu, "ReplaceReplaceNext", tr("Replace N&ext"));
    ReplaceReplaceAll = Button(ReplaceMenu, "ReplaceReplaceAll", tr("Replace &All"));
    ReplaceCountResult = CountLabel(ReplaceMenu, "ReplaceCountResult");
    for (QWidget *w : {static_cast<QWidget *>(ReplaceFindNext), static_cast<QWidget *>(ReplaceReplace),
                       static_cast<QWidget *>(ReplaceReplaceNext), static_cast<QWidget *>(ReplaceReplaceAll),
                       static_cast<QWidget *>(ReplaceCountResult)})
        buttons->addWidget(w);
    layout->addLayout(buttons);
    auto *group = new QGroupBox(tr("Note set"), ReplaceMenu);
    auto *grid = new QGridLayout(group);
    ReplaceSearchUserVerseList = Box(group, "ReplaceSearchUserVerseList", tr("Search User Verse List"));
    ReplaceSearchOT = Box(group, "ReplaceSearchOT", tr("Search OT"));
    ReplaceSearchNT = Box(group, "ReplaceSearchNT", tr("Search NT"));
    // Replace visits the files of a preview with hits; Undo Change follows a
    // replace that changed files.
    ReplacePreviewInNoteSet = Button(group, "ReplacePreviewInNoteSet", tr("Pre&view"));
    ReplaceReplaceInNoteSet = Button(group, "ReplaceReplaceInNoteSet", tr("Re&place"));
    ReplaceUndoInNoteSet = Button(group, "ReplaceUndoInNoteSet", tr("&Undo Change"));
    for (QPushButton *b : {ReplaceReplaceInNoteSet, ReplaceUndoInNoteSet})
        b->setEnabled(false);
    grid->addWidget(ReplaceSearchUserVerseList, 0, 0, 1, 3);
    grid->addWidget(ReplaceSearchOT, 1, 0);
    grid->addWidget(ReplaceSearchNT, 1, 1);
    grid->addWidget(ReplacePreviewInNoteSet, 2, 0);
    grid->addWidget(ReplaceReplaceInNoteSet, 2, 1);
    grid->addWidget(ReplaceUndoInNoteSet, 2, 2);
    layout->addWidget(group);
    ReplaceMenu->adjustSize();
    ReplaceMenu->setFixedSize(ReplaceMenu->sizeHint());
    ReplaceMenu->hide();

    connect(ReplaceFindNext, &QPushButton::clicked, this, [this] { ReplaceFindNextClick(); });
    connect(ReplaceReplace, &QPushButton::clicked, this, [this] { ReplaceReplaceClick(ReplaceReplace); });
    connect(ReplaceReplaceNext, &QPushButton::clicked, this, [this] { ReplaceReplaceNextClick(); });
    connect(ReplaceReplaceAll, &QPushButton::clicked, this, [this] { ReplaceReplaceAllClick(); });
    connect(ReplaceClose, &QPushButton::clicked, this, [this] { ReplaceCloseClick(); });
    // Counts again at each change of the text, also one made by code. Code that sets this box and
    // wants no count must block its signals, as TBReplaceClick and ConvertAndPush do.
    connect(ReplaceFindWhat, &QComboBox::editTextChanged, this, [this] { ReplaceCountUpdate(); });
    connect(ReplacePreviewInNoteSet, &QPushButton::clicked, this,
            [this] { ReplacePreviewInNoteSetClick(ReplacePreviewInNoteSet); });
    connect(ReplaceReplaceInNoteSet, &QPushButton::clicked, this, [this] { ReplaceReplaceInNoteSetClick(); });
    connect(ReplaceUndoInNoteSet, &QPushButton::clicked, this, [this] { ReplaceUndoInNoteSetClick(); });
    connect(ReplaceSearchOT, &QCheckBox::clicked, this, [this] { SearchRangeClick(ReplaceSearchOT); });
    connect(ReplaceSearchNT, &QCheckBox::clicked, this, [this] { SearchRangeClick(ReplaceSearchNT); });
    for (QComboBox *combo : {ReplaceFindWhat, ReplaceReplaceWith})
        combo->lineEdit()->installEventFilter(this);
}

// Puts both panels, shown or not, into the bottom right corner of the edit control, in the
// editor's coordinates. QRect's right and bottom are the last pixel inside, hence the + 1: a
// control at x 0 with width 800 has right 799, and a panel 300 wide goes to x 500. The limit 0
// keeps the title row in view in an editor smaller than the panel. They are raised because they
// are siblings that overlap the edit control.
void TFindPanels::Dock()
{
    QPlainTextEdit *memo = editor_->MwpBox;
    const QRect box(memo->mapTo(editor_, QPoint(0, 0)), memo->size());
    for (QWidget *panel : {FindMenu, ReplaceMenu}) {
        panel->move(std::max(box.right() + 1 - panel->width(), 0), std::max(box.bottom() + 1 - panel->height(), 0));
        panel->raise();
    }
}

// Gives the text to search for, after the Unicode conversion, and puts it into the history of the
// given kind. The box is rewritten only when the conversion changed something, with its signals
// blocked, so that no recount is set off in the middle of a click.
QString TFindPanels::ConvertAndPush(QComboBox *Box, int Kind)
{
    const QString text = UniCode::ExtendedAnsiToUnicode(Box->currentText());
    if (text != Box->currentText()) {
        const QSignalBlocker blocker(Box);
        Box->setEditText(text);
    }
    KeyRtns::KeyPush(text, static_cast<TKeyType>(Kind));
    return text;
}

// Takes a selection of two or more characters, or a single one from code 128 up: "ab" and "é"
// (233) are taken, "a" is not. The selection then shrinks to its start, so Find Next, which adds
// the text's length to the caret, goes on just behind the word taken. When it returns false, Text
// and the selection stay as they were.
bool TFindPanels::TakeSelection(QString &Text)
{
    QPlainTextEdit *memo = editor_->MwpBox;
    QTextCursor cursor = memo->textCursor();
    const QString selected = cursor.selectedText();
    if (selected.size() >= 2 || (selected.size() == 1 && selected[0].unicode() >= 128)) {
        Text = selected;
        cursor.setPosition(cursor.selectionStart());
        memo->setTextCursor(cursor);
        return true;
    }
    return false;
}

void TFindPanels::ShowCount(QLabel *Label, int Count)
{
    ShowFitted(Label, QString::number(Count));
}

// Begins from 16 points every time and not from the label's present font, so that a size chosen
// for a long progress text does not stay on for the short count that follows.
void TFindPanels::ShowFitted(QLabel *Label, const QString &Caption)
{
    const QString &caption = Caption;
    QFont font = Label->font();
    font.setPointSize(16);
    Common::AutoFontSize(Label->window(), font, Label->width(), Label->height(), caption);
    Label->setFont(font);
    Label->setText(caption);
}

// Does nothing when the panel is already open, so the text in its box is kept. Otherwise the text
// comes from the selection first, then from what the box still holds, then from the newest history
// entry. The count is made before the panel is shown, so it appears with its number; that step
// also puts the text into the history.
void TFindPanels::TBFindClick(QObject *Sender)
{
    if (IsFindActive())
        return;
    ReplaceMenu->hide();
    KeyRtns::KeyLoadComboBox(FindWhat, ksFindPattern, false);
    QString selected;
    if (TakeSelection(selected))
        FindWhat->setEditText(selected);
    else if (FindWhat->currentText().isEmpty())
        FindWhat->setEditText(KeyRtns::KeyGetTopEntry(ksFindPattern));
    EnableNoteSetButtons();
    Dock();
    FindCountClick();
    FindMenu->show();
    // The find box takes the focus at once, also when opened from a key (the
    // key's release then goes to the box, not to the edit control).
    Q_UNUSED(Sender);
    FindWhat->setFocus();
    FindWhat->lineEdit()->selectAll();
}

void TFindPanels::TBReplaceClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (IsReplaceActive())
        return;
    FindMenu->hide();
    {
        // Each text set below would start a count through editTextChanged. With the signals
        // blocked there is a single one, by ReplaceCountUpdate after the block, when the final
        // text stands.
        const QSignalBlocker blocker(ReplaceFindWhat);
        KeyRtns::KeyLoadComboBox(ReplaceFindWhat, ksPattern, false);
        KeyRtns::KeyLoadComboBox(ReplaceReplaceWith, ksReplacement, false);
        QString selected;
        if (TakeSelection(selected)) {
            ReplaceFindWhat->setEditText(selected);
            // The selection goes into both boxes, so that a small correction needs only an edit of
            // the copy; that is why the replacement box gets the focus further down.
            ReplaceReplaceWith->setEditText(selected);
        } else {
            if (ReplaceFindWhat->currentText().isEmpty())
                ReplaceFindWhat->setEditText(KeyRtns::KeyGetTopEntry(ksPattern));
            if (ReplaceReplaceWith->currentText().isEmpty())
                ReplaceReplaceWith->setEditText(KeyRtns::KeyGetTopEntry(ksReplacement));
        }
    }
    EnableNoteSetButtons();
    Dock();
    ReplaceCountUpdate();
    ReplaceMenu->show();
    ReplaceReplaceWith->setFocus();
    ReplaceReplaceWith->lineEdit()->selectAll();
}

// F or F5 (VK_F1 + 4) serves Find, R or F8 (VK_F1 + 7) serves Replace. The first press opens the
// panel and a further one looks for the next hit. Modifiers are not seen here, so the caller must
// have checked that an F or R came as a shortcut and not as typing. Either way the user verse list
// box is set back to unchecked.
void TFindPanels::FindReplaceKey(int VirtualKey)
{
    using namespace VirtualKeys;
    if (VirtualKey == VK_A + ('F' - 'A') || VirtualKey == VK_F1 + 4) {
        SetSearchUserVerseList(FindSearchUserVerseList);
        if (IsFindActive())
            FindFindNextClick();
        else
            TBFindClick(nullptr);
    } else if (VirtualKey == VK_A + ('R' - 'A') || VirtualKey == VK_F1 + 7) {
        SetSearchUserVerseList(ReplaceSearchUserVerseList);
        if (IsReplaceActive())
            ReplaceFindNextClick();
        else
            TBReplaceClick(nullptr);
    }
}

// Searches forward from behind the present hit, so that it is not found again: with the caret at
// 10 and "love" as the text, from 14. The length is that of SearchPart, since a key condition in
// the box is not part of what gets selected.
void TFindPanels::FindFindNextClick()
{
    const QString text = ConvertAndPush(FindWhat, ksFindPattern);
    QPlainTextEdit *memo = editor_->MwpBox;
    const int length = int(SearchPart(text).size());
    int pos = MbCntrl::GetSelStart(memo) + length;
    if (!FindNext(MbCntrl::MemoLines(memo), text, pos, false))
        pos = FindNotFound;
    PositionFindTextInTextBox(pos, length);
}

void TFindPanels::FindFindPreviousClick()
{
    const QString text = ConvertAndPush(FindWhat, ksFindPattern);
    QPlainTextEdit *memo = editor_->MwpBox;
    const int length = int(SearchPart(text).size());
    int pos = MbCntrl::GetSelStart(memo) - length;
    // Starting at or before the beginning there is nothing left to search: caret 3 less length 4
    // gives -1. That case and a failed search both end at position 0, not at FindNotFound as in
    // the forward search.
    if (pos <= 0 || !FindNext(MbCntrl::MemoLines(memo), text, pos, true))
        pos = 0;
    PositionFindTextInTextBox(pos, length);
}

// The button is switched off first and the event loop run once, so that it is painted that way
// before a long count holds the window up. User input is left waiting, so no second click can come
// in between.
void TFindPanels::FindCountClick()
{
    FindCount->setEnabled(false);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!editor_)
        return;
    const QString text = ConvertAndPush(FindWhat, ksFindPattern);
    ShowCount(FindCountResult, FindCountRtn(MbCntrl::MemoLines(editor_->MwpBox), text));
    FindCount->setEnabled(true);
}

// Runs at each keystroke in the box, so it converts a copy of the text: it neither rewrites the
// box under the user's hands nor fills the history with half-typed words.
void TFindPanels::ReplaceCountUpdate()
{
    ShowCount(ReplaceCountResult, FindCountRtn(MbCntrl::MemoLines(editor_->MwpBox),
                                               UniCode::ExtendedAnsiToUnicode(ReplaceFindWhat->currentText())));
}

// Scrolls so that the hit stands some way below the top and then selects it. The distance is the
// panel's height in text rows, as the panels cover the lower part of the text. For FindNotFound
// the scrolling is left out, as there is no row to work out.
void TFindPanels::PositionFindTextInTextBox(int Pos, int Length)
{
    QPlainTextEdit *memo = editor_->MwpBox;
    const QStringList lines = MbCntrl::MemoLines(memo);
    if (Pos != FindNotFound) {
        int column = 1, row = 0;
        MbCntrl::MapSelStart2ColumnRow(lines, Pos, column, row);
        const int shown = std::max(MbCntrl::NumberOfLinesInWindow(memo), 1);
        // Both divisions round up. With 600 pixels for 30 rows a row takes 629 / 30 = 20; a panel
        // of 150 pixels then covers 169 / 20 = 8 rows, and a hit in row 100 puts row 92 at the
        // top.
        const int lineHeight = std::max((shown + memo->height() - 1) / shown, 1);
        const int panelHeight = std::max(FindMenu->height(), ReplaceMenu->height());
        const int covered = (lineHeight + panelHeight - 1) / lineHeight;
        const int top = std::max(row - covered, 0);
        // Rows count from 0 here but columns from 1, so this is the start of the row.
        MbCntrl::MemoPositionBox(memo, MbCntrl::MapColumnRow2SelStart(lines, 1, top));
    }
    MbCntrl::SetSelection(memo, Pos, Length);
    MbCntrl::MemoPositionCaret(memo);
    editor_->activateWindow();
    memo->setFocus();
    Platform::PostWindowMessage(editor_.data(), WinSys::CM_BasicEditorMwpBoxFocus, 0, 0);
}

// Closing by the button keeps the typed texts in the histories even if no search was made with
// them. HidePanels, which Esc and a click into the text use, does not.
void TFindPanels::FindCloseClick()
{
    if (!IsShown())
        return;
    KeyRtns::KeyPush(FindWhat->currentText(), ksFindPattern);
    KeyRtns::KeyPush(ReplaceFindWhat->currentText(), ksPattern);
    HidePanels();
}

void TFindPanels::ReplaceCloseClick()
{
    if (!IsReplaceActive())
        return;
    KeyRtns::KeyPush(ReplaceReplaceWith->currentText(), ksReplacement);
    KeyRtns::KeyPush(ReplaceFindWhat->currentText(), ksPattern);
    KeyRtns::KeyPush(FindWhat->currentText(), ksFindPattern);
    HidePanels();
}

void TFindPanels::HidePanels()
{
    FindMenu->hide();
    ReplaceMenu->hide();
}

// Differs from the find panel's Find Next in that it uses this panel's boxes and also stores the
// replacement text in its history.
void TFindPanels::ReplaceFindNextClick()
{
    editor_->CheckpointDo(false);
    ConvertAndPush(ReplaceReplaceWith, ksReplacement);
    const QString text = ConvertAndPush(ReplaceFindWhat, ksPattern);
    QPlainTextEdit *memo = editor_->MwpBox;
    const int length = int(SearchPart(text).size());
    int pos = MbCntrl::GetSelStart(memo) + length;
    if (FindNext(MbCntrl::MemoLines(memo), text, pos, false)) {
        PositionFindTextInTextBox(pos, length);
        memo->setFocus();
    } else {
        PositionFindTextInTextBox(FindNotFound, length);
    }
}

// Works on the whole row in which the caret stands, not on the selection. A null Sender means the
// call comes from Replace Next; the checkpoint and the count are then left out here, and Replace
// Next counts once at its end.
void TFindPanels::ReplaceReplaceClick(QObject *Sender)
{
    if (Sender)
        editor_->CheckpointDo(false);
    const QString replacement = ConvertAndPush(ReplaceReplaceWith, ksReplacement);
    const QString findWhat = ConvertAndPush(ReplaceFindWhat, ksPattern);
    QString key, search;
    TKeyOperator op = koNone;
    // Splits the box text in two: key and op are a condition that the row has to meet, and search
    // is the part that gets replaced. With an empty search part nothing is changed.
    GetSearchTextAndKey(findWhat, key, op, search);
    QPlainTextEdit *memo = editor_->MwpBox;
    QStringList lines = MbCntrl::MemoLines(memo);
    if (!search.isEmpty() && !lines.isEmpty()) {
        const int caret = MbCntrl::GetSelStart(memo);
        int column = 1, row = 0;
        MbCntrl::MapSelStart2ColumnRow(lines, caret, column, row);
        // On the line feed of a line break the caret belongs to the next row.
        if (column - 1 > lines[row].size() && row + 1 < lines.size())
            ++row;
        // The blanks give a word at either end of the row a neighbour on both sides, so the
        // condition can treat it like a word in the middle.
        const QString padded = QLatin1Char(' ') + lines[row] + QLatin1Char(' ');
        if (IsDoFindReplace(padded, key, op)) {
            const QString replaced = ReplaceInLine(lines[row], search, replacement);
            if (replaced != padded.mid(1)) {
                lines[row] = replaced;
                editor_->ReplaceBoxLines(lines, caret, 0);
            }
        }
    }
    if (Sender)
        ReplaceCountUpdate();
}

// Searches from the caret itself, without adding the length as Find Next does: the hit that stood
// there has just been replaced, and the next one may follow at once. When nothing more is found
// the selection stays where it is.
void TFindPanels::ReplaceReplaceNextClick()
{
    ReplaceReplaceClick(nullptr);
    ConvertAndPush(ReplaceReplaceWith, ksReplacement);
    const QString text = ConvertAndPush(ReplaceFindWhat, ksPattern);
    QPlainTextEdit *memo = editor_->MwpBox;
    int pos = MbCntrl::GetSelStart(memo);
    if (FindNext(MbCntrl::MemoLines(memo), text, pos, false)) {
        PositionFindTextInTextBox(pos, int(SearchPart(text).size()));
        memo->setFocus();
    }
    ReplaceCountUpdate();
}

// The position is saved before the first change and put back at the end, after the panel is
// hidden, so the user sees the same place in the text as before.
void TFindPanels::ReplaceReplaceAllClick()
{
    QPlainTextEdit *memo = editor_->MwpBox;
    MbCntrl::TMemoTextPosition position;
    MbCntrl::MemoSavePosition(QStringLiteral("ReplaceReplaceAllClick"), memo, position);
    const QString replacement = ConvertAndPush(ReplaceReplaceWith, ksReplacement);
    const QString findWhat = ConvertAndPush(ReplaceFindWhat, ksPattern);
    editor_->CheckpointDo(true);
    ReplaceReplaceAll->setEnabled(false);
    QStringList lines = MbCntrl::MemoLines(memo);
    // The box is written only when a line changed. The new text may be shorter than the old caret
    // position, so that is limited: caret 500 in a text that shrank to 420 characters becomes 420.
    if (ReplaceAllLines(lines, findWhat, replacement))
        editor_->ReplaceBoxLines(lines, std::min(position.SelStart, int(FindText(lines).size())), 0);
    ReplaceReplaceAll->setEnabled(true);
    ReplaceMenu->hide();
    ReplaceCountResult->setText(QStringLiteral("0"));
    MbCntrl::MemoRestorePosition(QStringLiteral("ReplaceReplaceAllClick"), memo, position, true);
}

// Asks for visibility relative to the editor, so a panel counts as open even while the editor's
// own window is hidden; isVisible would say no then.
bool TFindPanels::IsFindActive() const
{
    return FindMenu && FindMenu->isVisibleTo(editor_);
}

bool TFindPanels::IsReplaceActive() const
{
    return ReplaceMenu && ReplaceMenu->isVisibleTo(editor_);
}

// X and Y are relative to the text area, while the panels' geometry is relative to the editor, so
// the point is mapped first. A hidden panel keeps its geometry, hence the test that it is open.
bool TFindPanels::IsMousePointerInSubmenu(int X, int Y) const
{
    const QPoint point = editor_->MwpBox->viewport()->mapTo(editor_, QPoint(X, Y));
    return (IsFindActive() && FindMenu->geometry().contains(point)) ||
           (IsReplaceActive() && ReplaceMenu->geometry().contains(point));
}

// Sets the captions from the range form's message lines, with built-in texts as fallback, and then
// the boxes from the switches kept for the main window, so a new editor starts with the range last
// used.
void TFindPanels::SetSearchRangeCaption()
{
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormSetStartingAndEndingRange);
    const QString ot = Msgs::FormMessageLine(lines, 9, tr("Search OT"));
    const QString nt = Msgs::FormMessageLine(lines, 10, tr("Search NT"));
    FindSearchOT->setText(ot);
    ReplaceSearchOT->setText(ot);
    FindSearchNt->setText(nt);
    ReplaceSearchNT->setText(nt);
    SetSearchUserVerseList(FindSearchUserVerseList);
    SetSearchUserVerseList(ReplaceSearchUserVerseList);
    bool otFlag = true, ntFlag = true;
    if (TMdiFormState *state = MainState()) {
        otFlag = state->EditorSearchOT;
        ntFlag = state->EditorSearchNT;
    }
    SetSearchRangeForNotes(otFlag, ntFlag);
}

// Sets the range boxes of both panels alike and stores the result for the next editor. As the two
// panels always agree, other code may read the find panel's boxes alone, as RunInNoteSet does for
// a replace too. For a type other than NTS the boxes keep their marks but are disabled.
void TFindPanels::SetSearchRangeForNotes(bool &OT, bool &NT)
{
    const bool noteSet = editor_->StdWS.NoteType == NTS;
    // A search over neither part would find nothing. If only OT is checked and the user clears it,
    // both parts are switched on. The parameters are references, so the caller sees the corrected
    // values.
    if (noteSet && !OT && !NT)
        OT = NT = true;
    for (QCheckBox *box : {FindSearchOT, ReplaceSearchOT})
        box->setChecked(OT);
    for (QCheckBox *box : {FindSearchNt, ReplaceSearchNT})
        box->setChecked(NT);
    for (QCheckBox *box : {FindSearchOT, ReplaceSearchOT, FindSearchNt, ReplaceSearchNT})
        box->setEnabled(noteSet);
    if (TMdiFormState *state = MainState()) {
        state->EditorSearchOT = OT;
        state->EditorSearchNT = NT;
    }
}

// The clicked box already holds its new state; the other half of the range comes from the find
// panel, which mirrors the replace panel.
void TFindPanels::SearchRangeClick(QCheckBox *Box)
{
    bool ot = (Box == FindSearchOT || Box == ReplaceSearchOT) ? Box->isChecked() : FindSearchOT->isChecked();
    bool nt = (Box == FindSearchNt || Box == ReplaceSearchNT) ? Box->isChecked() : FindSearchNt->isChecked();
    SetSearchRangeForNotes(ot, nt);
}

void TFindPanels::SetSearchUserVerseList(QCheckBox *Box)
{
    // Offered for a commentary set while the user verse list holds verses.
    Box->setChecked(false);
    const TVerseListArray &list = KyvTypes::UserVerseList;
    // The list begins with its number of verses: {2, a, b} holds two, {0} none. Both the count and
    // the presence of an entry behind it are asked for.
    const bool entries = !list.isEmpty() && list.first() > 0 && list.size() > 1;
    Box->setEnabled(entries && editor_->StdWS.NoteType == NTS);
}

// Returns true when the key is used up here, so that the box does not get it as well. Esc hides
// the panels and Enter searches with the panel to which the box belongs.
bool TFindPanels::BoxKey(QComboBox *Box, int Key, Qt::KeyboardModifiers Modifiers)
{
    if (Key == Qt::Key_Escape) {
        HidePanels();
        editor_->MwpBox->setFocus();
        return true;
    }
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (Box == FindWhat)
            FindFindNextClick();
        else
            ReplaceFindNextClick();
        return true;
    }
    // Plain typing, with or without Shift, belongs to the box. Ctrl and Alt combinations and
    // function keys go on to the editor's key table.
    if (!(Modifiers & (Qt::ControlModifier | Qt::AltModifier)) && !(Key >= Qt::Key_F1 && Key <= Qt::Key_F24))
        return false;
    // Shortcuts of the editor's key table work from the boxes too.
    int virtualKey = VirtualKeys::QtKeyToVirtualKey(Key, Modifiers);
    if (!virtualKey)
        return false;
    // KeyDownRtn sets the key to 0 when it has used it. A key it leaves alone goes back to the
    // box, so that the box's own shortcuts keep working.
    editor_->KeyDownRtn(virtualKey, VirtualKeys::ShiftStateFromQt(Modifiers), TBasicEditor::ksFindBox);
    return virtualKey == 0;
}

bool TFindPanels::eventFilter(QObject *Watched, QEvent *Event)
{
    // Other events also arrive while the editor's widgets are destroyed.
    const QEvent::Type type = Event->type();
    // Asked before any member is used: these three types are the only ones handled, and the rest
    // must pass without a look at widgets that may be half destroyed.
    if (type != QEvent::MouseButtonPress && type != QEvent::Resize && type != QEvent::KeyPress)
        return false;
    if (!editor_ || !memo_ || !viewport_)
        return false;
    // A click into the text closes the panels but is not swallowed: the function ends with false,
    // so the edit control still places its caret.
    if ((Watched == memo_ || Watched == viewport_) && Event->type() == QEvent::MouseButtonPress) {
        HidePanels();
    } else if (Watched == memo_ && Event->type() == QEvent::Resize) {
        Dock();
    } else if (Event->type() == QEvent::KeyPress) {
        for (QComboBox *box : {FindWhat, ReplaceFindWhat, ReplaceReplaceWith})
            if (Watched == box->lineEdit()) {
                auto *key = static_cast<QKeyEvent *>(Event);
                return BoxKey(box, key->key(), key->modifiers());
            }
    }
    return false;
}

// ---------------------------------------------------------------- note set

bool TFindPanels::IsNoteSet() const
{
    // Asks whether the editor works on a note set at all. The OT, NT and verse list boxes ask for
    // the type NTS instead, so they can be disabled where the preview is allowed.
    return editor_ && editor_->StdWS.EditType == etNoteSet;
}

// Edit and Replace are not switched on here, since they need the hits of a preview. With an undo
// already pending its button is right as it stands; otherwise copies still held for this note set
// bring it back.
void TFindPanels::EnableNoteSetButtons()
{
    const bool noteSet = IsNoteSet();
    FindPreviewInNoteSet->setEnabled(noteSet);
    ReplacePreviewInNoteSet->setEnabled(noteSet);
    if (!noteSet) {
        for (QPushButton *b : {FindEditInNoteSet, ReplaceReplaceInNoteSet, ReplaceUndoInNoteSet})
            b->setEnabled(false);
    } else if (!undoPending_) {
        OfferHeldUndo();
    }
}

// Gives up the copies of the last replace, so a new preview or replace ends the chance to undo the
// one before. Whether copies remain is then asked anew and not taken for granted.
void TFindPanels::CommitNoteSetChanges()
{
    Editrtns::Edit_ReplaceInNoteSetUndo(editor_->StdWS, nullptr, Editrtns::nsrCommit);
    OfferHeldUndo();
}

// Keeps undoPending_, undoWorkSpace_ and the button in step. The work space is copied because the
// destructor needs it when the editor can no longer be asked.
void TFindPanels::OfferHeldUndo()
{
    // The copies of a failed Undo Change stay until an Undo Change or a new
    // Replace goes in: the button stays there for them.
    undoPending_ = IsNoteSet() && Editrtns::NoteSetUndoHeld(editor_->StdWS);
    if (undoPending_)
        undoWorkSpace_ = editor_->StdWS;
    ReplaceUndoInNoteSet->setEnabled(undoPending_);
}

// The common path of both previews and the replace. It fills NoteFindResults and ReplaceFilenames
// through the references it hands on, gives the log and the user's cancel back to the caller and
// returns the number of hits or changes. The progress goes both to the panel's label and to the
// run's window.
int TFindPanels::RunInNoteSet(bool FindOnly, bool Preview, const QString &FindText, const QString &ReplaceText,
                              QLabel *Label, QCheckBox *UserVerseListBox, QStringList &Log, bool &Cancelled)
{
    Editrtns::TNoteSetStatus status;
    QPointer<QLabel> label = Label;
    const QPushButton *button = !Preview                   ? ReplaceReplaceInNoteSet
                                : Label == FindCountResult ? FindPreviewInNoteSet
                                                           : ReplacePreviewInNoteSet;
    // The title is the button's caption without its shortcut mark: "Pre&view" gives "Preview".
    // Both callbacks refer to this local object, so they must not be used once the function has
    // returned.
    TNoteSetRun run(editor_, button->text().remove(QLatin1Char('&')));
    status.Show = [this, label, &run](const QString &Text) {
        if (label)
            ShowFitted(label, Text);
        run.Show(Text);
    };
    QPointer<TBasicEditor> editor = editor_;
    // The loss of the editor stops the run as well, though WasCancelled reports the user's cancel
    // alone.
    status.Cancelled = [editor, &run] { return run.Cancelled() || editor.isNull(); };
    TStringList log;
    const int count = Editrtns::Edit_ReplaceInNoteSet(
        FindOnly, editor_->StdWS, &status, Preview, FindText, ReplaceText, log, NoteFindResults, ReplaceFilenames,
        UserVerseListBox->isChecked(), FindSearchOT->isChecked(), FindSearchNt->isChecked());
    // From here on only locals and the caller's variables are touched, because the panels may have
    // been destroyed during the run.
    Log = log.ToQStringList();
    Cancelled = run.WasCancelled();
    return count;
}

// Opens the hits or changes as a window of their own with the count in the title, for example
// "Preview (12)". The last log is closed first, so that one list is open for each editor.
void TFindPanels::ShowNoteSetLog(QPushButton *Button, int Count, const QStringList &Log)
{
    const QString caption = Button->text().remove(QLatin1Char('&')) + QStringLiteral(" (") + QString::number(Count) +
                            QLatin1Char(')');
    if (noteSetLog_)
        noteSetLog_->close();
    TShowText *viewer = Showtxt::MakeTextViewer(caption, Log);
    viewer->setObjectName(QStringLiteral("NoteSetLog"));
    // One line a hit, as the log holds them: the viewer's own paragraph
    // filling would run the hits together.
    viewer->TxtBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    viewer->TxtBox->setPlainText(Log.join(u'\n'));
    viewer->TxtBox->moveCursor(QTextCursor::Start);
    // A window of the editor's: it goes when the editor goes.
    viewer->setParent(editor_, viewer->windowFlags() | Qt::Window);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->setModal(false);
    // Beside the editor, on the side of the screen with more room, narrowed
    // to that room when it is enough to read the list in; else over the top
    // of the editor, away from the panels docked at its bottom.
    constexpr int MinimumWidth = 320;
    const QRect editor = editor_->window()->frameGeometry();
    const QScreen *screen = editor_->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    const int right = room.right() - editor.right();
    const int left = editor.left() - room.left();
    // With a screen from 0 to 1919 and the editor from 400 to 1399 there are 520 pixels on the
    // right and 400 on the left. A viewer 600 wide is narrowed to 520 and placed at 1400.
    const int width = std::min(viewer->width(), std::max(left, right));
    if (width >= MinimumWidth) {
        viewer->resize(width, viewer->height());
        viewer->move(right >= left ? editor.right() + 1 : editor.left() - width, editor.top());
    } else {
        // No room beside the editor: over its text, and above the panel, so
        // that Replace and Undo Change stay in sight.
        const QWidget *shownPanel = ReplaceMenu && ReplaceMenu->isVisible() ? ReplaceMenu : FindMenu;
        const QRect panel = shownPanel && shownPanel->isVisible()
                                ? QRect(shownPanel->mapToGlobal(QPoint(0, 0)), shownPanel->size())
                                : QRect(editor.bottomLeft(), QSize(0, 0));
        // The title bar is not there before the window is shown.
        const int frame = std::max(viewer->frameGeometry().height() - viewer->height(),
                                   viewer->style()->pixelMetric(QStyle::PM_TitleBarHeight));
        // The height left between the editor's top and the panel's, less the title bar: 700 - 100
        // - 30 = 570. With no panel in sight the editor's bottom edge is the limit. A result of 0
        // or less cannot be used and leaves the height alone.
        const int above = panel.top() - editor.top() - frame;
        if (above > 0 && viewer->height() > above)
            viewer->resize(viewer->width(), above);
        // Right edges roughly in line with the editor's, but not beyond the left edge of the
        // screen when the viewer is wider than the space there.
        viewer->move(std::max(room.left(), editor.right() - viewer->width()), editor.top());
    }
    noteSetLog_ = viewer;
    viewer->show();
}

void TFindPanels::FindPreviewInNoteSetClick()
{
    // The null Sender tells the shared method that the find panel asks.
    ReplacePreviewInNoteSetClick(nullptr);
}

// Searches the other notes of the set without changing them and leaves the hits for Edit and
// Replace. Sender tells the panels apart: null takes the texts, boxes and labels of the find
// panel, anything else those of the replace panel.
void TFindPanels::ReplacePreviewInNoteSetClick(QObject *Sender)
{
    if (!IsNoteSet() || editor_->PreviewFlg)
        return;
    // Set before the save and the run, both of which come ahead of the point where a second click
    // could be turned away. From here each way out with a living editor has to clear it again, or
    // the note set buttons would stay without effect.
    editor_->PreviewFlg = true;
    ReplaceFilenames.clear();
    CommitNoteSetChanges();
    editor_->TBSaveClick(nullptr);
    // The find panel searches for its text only; its replace text stays
    // out of the replace panel's history.
    const bool findOnly = !Sender;
    QString findText, replaceText;
    if (findOnly) {
        findText = ConvertAndPush(FindWhat, ksFindPattern);
        replaceText = Editrtns::FindOnlyMark;
    } else {
        replaceText = ConvertAndPush(ReplaceReplaceWith, ksReplacement);
        findText = ConvertAndPush(ReplaceFindWhat, ksPattern);
    }
    // Kept for Edit, which must look for the text of this preview even if the box has been changed
    // since.
    previewFindText_ = findText;
    QStringList log;
    bool cancelled = false;
    // The run's progress window keeps events going: the main window's close
    // (a logout) may take the editor, and these panels with it, meanwhile.
    const QPointer<TFindPanels> alive(this);
    // The mark also counts when it was typed into the replacement box: the replace panel's preview
    // then runs as a plain search.
    const int hits = RunInNoteSet(findOnly || replaceText == Editrtns::FindOnlyMark, true, findText, replaceText,
                                  findOnly ? FindCountResult : ReplaceCountResult,
                                  findOnly ? FindSearchUserVerseList : ReplaceSearchUserVerseList, log, cancelled);
    // The local pointer is tested first, since editor_ is itself a member and cannot be read once
    // the panels are gone.
    if (!alive || !editor_)
        return;
    editor_->PreviewFlg = false;
    FindEditInNoteSet->setEnabled(hits > 0);
    ReplaceReplaceInNoteSet->setEnabled(hits > 0);
    if (hits <= 0) {
        // The note open here is left to the editor's own Find: an empty
        // list says so, rather than nothing at all.
        if (!cancelled) {
            Platform::TDialogRequest box;
            box.Type = Platform::TDialogType::Information;
            box.Caption = (findOnly ? FindPreviewInNoteSet : ReplacePreviewInNoteSet)->text().remove(u'&');
            box.Text = QStringLiteral("Nothing was found in the other notes of the set. The note open in the "
                                      "editor is not part of the search: Find Next looks through it.");
            box.Buttons = Platform::dbOK;
            Platform::Dialogs().Show(box);
        }
        return;
    }
    if (findOnly && editor_->StdWS.NoteType == NTS) {
        // The hits become the working verse list, in verse order.
        QList<int32_t> verses;
        for (const TNoteFindResult &hit : std::as_const(NoteFindResults))
            verses << hit.NoteNmbr;
        std::sort(verses.begin(), verses.end());
        // The list starts with its length: hits in notes 30, 12 and 12 give {3, 12, 12, 30}.
        KyvTypes::SearchVerseList = {int32_t(verses.size())};
        KyvTypes::SearchVerseList << verses;
    }
    ShowNoteSetLog(findOnly ? FindPreviewInNoteSet : ReplacePreviewInNoteSet, hits, log);
}

// Changes the files found by the last preview. The steps before the run keep to their order: old
// undo copies given up, shorthands written out, the set marked for backup, the open note saved,
// and only then the replace.
void TFindPanels::ReplaceReplaceInNoteSetClick()
{
    if (!IsNoteSet() || editor_->PreviewFlg)
        return;
    CommitNoteSetChanges();
    // The note set is marked as changed for the backup before any note
    // changes, then the open note is saved: the replace leaves it to the editor.
    // An analytical note's parsing shorthands are written out in the edit
    // text before the note is saved and the set searched.
    QStringList lines = editor_->JoinedLines();
    // The copy tells whether the call below changed anything. If not, the edit box is left alone.
    const QStringList shown = lines;
    AnalyticalUserSave(*editor_, lines);
    if (lines != shown) {
        // The lines were joined for the change, so they are wrapped again to the editor's column
        // before they go back into the box.
        LineSplit(lines, editor_->StdWS.NoteType, editor_->StdWS.NotePtr, WrapColumn());
        editor_->ReplaceBoxLines(lines, MbCntrl::GetSelStart(editor_->MwpBox), 0);
    }
    ModuleBackupDates::SetBackupDateForNoteSet(editor_->StdWS.NoteType, editor_->StdWS.NotePtr);
    // A failed save ends the matter before another note is touched and before PreviewFlg is set,
    // so nothing has to be reset.
    if (!editor_->TBSaveClick(nullptr))
        return;
    editor_->PreviewFlg = true;
    // The texts are those in the boxes now, not previewFindText_; the preview supplies the list of
    // files.
    const QString replaceText = ConvertAndPush(ReplaceReplaceWith, ksReplacement);
    const QString findText = ConvertAndPush(ReplaceFindWhat, ksPattern);
    QStringList log;
    bool cancelled = false;
    const QPointer<TFindPanels> alive(this);
    const int changes = RunInNoteSet(false, false, findText, replaceText, ReplaceCountResult,
                                     ReplaceSearchUserVerseList, log, cancelled);
    if (!alive || !editor_)
        return;
    editor_->PreviewFlg = false;
    // A Replace that changed nothing (it failed, or was cancelled) can be
    // run again over the same preview; the open note was saved before it and
    // is no note the Replace changes, so it stays as the user left it.
    ReplaceReplaceInNoteSet->setEnabled(changes <= 0 && !ReplaceFilenames.isEmpty());
    if (cancelled) {
        // The message box runs events of its own while it waits, so the panels can vanish here too
        // and are checked once more before the members below are used.
        Msgs::MessageBox(QStringLiteral("Replace cancelled: every note file is left as it was."));
        if (!alive)
            return;
    }
    if (changes > 0) {
        undoPending_ = true;
        undoWorkSpace_ = editor_->StdWS;
        ReplaceUndoInNoteSet->setEnabled(true);
        ShowNoteSetLog(ReplaceReplaceInNoteSet, changes, log);
    }
}

// Puts the files back from the copies of the last replace. PreviewFlg keeps it out while a preview
// or replace is under way, whose events could otherwise let this click through.
void TFindPanels::ReplaceUndoInNoteSetClick()
{
    if (!IsNoteSet() || editor_->PreviewFlg)
        return;
    // The engine's buffered note file is written first and read again
    // afterwards, so that it cannot write the replaced text back.
    editor_->TBSaveClick(nullptr);
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    Editrtns::TNoteSetStatus status;
    QPointer<QLabel> label = ReplaceCountResult;
    status.Show = [this, label](const QString &Text) {
        if (label)
            ShowFitted(label, Text);
    };
    // No Cancelled callback is set for this status, so the restore offers the user no way to break
    // off; progress goes to the replace panel's label alone.
    Editrtns::Edit_ReplaceInNoteSetUndo(editor_->StdWS, &status, Editrtns::nsrRestore);
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    // An Undo Change that could not put the copies back keeps them, and
    // itself, for another try.
    OfferHeldUndo();
    editor_->TBSaveClick(nullptr);
}

// Opens the first hit in this same editor and writes the others to the automatic edit list, to be
// worked through afterwards. The open note is saved first because the editor is about to load
// another one.
void TFindPanels::FindEditInNoteSetClick()
{
    if (NoteFindResults.isEmpty() || !IsNoteSet())
        return;
    editor_->TBSaveClick(nullptr);
    // The editor selects the text in each note, so the key condition stays out.
    const QString findText = SearchPart(previewFindText_);
    // Each hit is paired with its list entry, which starts with the note and line numbers. Sorting
    // by that text decides which hit is opened now and the order of the rest.
    QList<QPair<QString, TNoteFindResult>> entries;
    for (const TNoteFindResult &hit : std::as_const(NoteFindResults))
        entries.append({DllMisc::FmtDec(hit.NoteNmbr) + QLatin1Char(' ') + DllMisc::FmtDec(hit.NoteLineNo) +
                            QStringLiteral(" \"") + QChar(0xFFFF) + findText + QLatin1Char('"'),
                        hit});
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    const TNoteFindResult first = entries.takeFirst().second;
    if (!entries.isEmpty()) {
        TStringList list;
        for (const auto &entry : std::as_const(entries))
            list.Add(entry.first);
        StrngLst::SaveToFile(list, AutoEditListPath(), true);
    }
    // The hits are used up: they now live in the list file, and a further Edit needs a new
    // preview.
    NoteFindResults.clear();
    FindEditInNoteSet->setEnabled(false);
    // A copy, because the calls below load another note into this editor, and its own work space
    // may change while they still need the old type and pointer.
    const TWorkSpace ws = editor_->StdWS;
    // The text windows follow a commentary to the first hit's note.
    if (ws.NoteType == NTS)
        MdiCTL::MdiSync(nullptr, first.NoteNmbr, true, NTS, ws.NotePtr);
    BasicEditorFormInit(editor_, ws.NoteType, ws.NotePtr, first.NoteNmbr, QString(), findText, first.NoteLineNo, 1,
                        editor_->EditorSource);
}

// Uses Existing, so that asking does not make panels for an editor that has had none.
bool IsFindOrReplaceShown(const QObject *Editor)
{
    const TFindPanels *panels = TFindPanels::Existing(Editor);
    return panels && panels->IsShown();
}

void ClosePanels(const QObject *Editor)
{
    if (TFindPanels *panels = TFindPanels::Existing(Editor))
        panels->HidePanels();
}

void TBFindClick(TBasicEditor *Editor)
{
    if (TFindPanels *panels = TFindPanels::For(Editor))
        panels->TBFindClick(Editor);
}

void TBReplaceClick(TBasicEditor *Editor)
{
    if (TFindPanels *panels = TFindPanels::For(Editor))
        panels->TBReplaceClick(Editor);
}

// Has to run before the editor's shortcuts can reach the panels. The hook takes a plain QObject,
// so the key code need not know these classes; an object that is no TBasicEditor becomes null in
// the cast, For returns null and the key does nothing.
void InstallFindPanels()
{
    CommandHooks().FindReplaceKey.Set([](QObject *Editor, int VirtualKey) {
        if (TFindPanels *panels = TFindPanels::For(qobject_cast<TBasicEditor *>(Editor)))
            panels->FindReplaceKey(VirtualKey);
    });
}

} // namespace BasicEd
