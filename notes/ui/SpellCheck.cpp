/*
 * Runs an interactive check over lines of text: the loop object walks them and stops at a doubtful
 * or repeated word, and the dialog shows it, offers replacements and takes a command by button or
 * key. Most commands change the loop and then call CmdStartClick, which resumes the run and passes
 * the result to StopAtWord. The text lives both in the memo and in loop_->Lines; CmdStartClick
 * rereads the memo, so changed lines must be shown before calling it. CommandState decides how
 * keys are read. FormInit comes before showing the dialog.
 */
#include "notes/ui/SpellCheck.h"

#include "core/HelpIds.h"
#include "core/IOLibSignal.h"
#include "core/MDialog.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysCalls.h"
#include "core/WinSysMessages.h"
#include "core/ui/VBUi.h"
#include "engine/BibleDat.h"
#include "notes/Spell.h"
#include "notes/ui/BasicEd.h"
#include "platform/Messages.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "shell/MdiFormState.h"
#include "shell/ui/Customise.h"
#include "shell/ui/IconsUi.h"
#include "shell/ui/Quorvel.h"
#include "textwin/FloatExt.h"
#include "textwin/ui/Clpbrd.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// While true, the next automatic start is swallowed. The flag is shared by the whole process and
// event() clears it, so the first dialog waits for the Start button and later ones begin by
// themselves until ResetFirstStartMessage sets it again.
bool g_ignoreFirstStart = true;
// One letter for each row of a page. The 24 letters A to X match the larger MaxDisplayCount and
// the key range in FormKeyDown, so the three have to change together.
const QString kLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX");

// Null when there is no main form or it is of another class, so callers test the result.
TMdiFormState *mainState() { return dynamic_cast<TMdiFormState *>(MdiForm); }

QString messageLine(const QStringList &lines, int n, const char *fallback)
{
    return Msgs::FormMessageLine(lines, n, QString::fromUtf8(fallback));
}

// The word of a suggestion row without its "(U)" mark.
QString suggestionWord(const QString &possible)
{
    // "their (U)" gives "their"; a row without a blank is returned whole.
    const qsizetype blank = possible.indexOf(u' ');
    return blank < 0 ? possible : possible.left(blank);
}

} // namespace

TSpellCheck::TSpellCheck(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("SpellCheck"));
    // Closing hides the dialog but does not delete it; that is left to its parent or to whoever
    // holds it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    FormCreate();
}

// The replacement pairs learnt while the dialog was open are kept for the
// next time, however it closed.
TSpellCheck::~TSpellCheck() { Spell::SaveReplaceList(); }

// Returns a reference to one shared function, so assigning to it changes how every later dialog of
// this class is shown.
std::function<void(TSpellCheck *)> &TSpellCheck::ShowModal()
{
    static std::function<void(TSpellCheck *)> show = [](TSpellCheck *dialog) { VB::ShowForm(dialog); };
    return show;
}

void TSpellCheck::ResetFirstStartMessage(bool Ignore) { g_ignoreFirstStart = Ignore; }

// ---------------------------------------------------------------- creation

void TSpellCheck::FormCreate()
{
    // A page holds 6 suggestions for a screen reader and 24 otherwise. ShowPossibles, the scroll
    // bar and the paging keys all count in pages of this size.
    MaxDisplayCount = Services::Shell.ScreenReaderMode() ? 6 : 24;
    const QStringList lines = Msgs::FormMessageLines(Msgs::FormSpellCheck);
    caption_ = messageLine(lines, 1, "Spelling");

    TextData = new QPlainTextEdit(this);
    TextData->setObjectName(QStringLiteral("TextData"));
    TextData->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextData->installEventFilter(this);
    // Mouse presses in a text edit arrive at its viewport while keys arrive at the edit itself, so
    // both are watched.
    TextData->viewport()->installEventFilter(this);
    TextDataLab = new QLabel(messageLine(lines, 2, "Text:"), this);
    TextDataLab->setBuddy(TextData);

    const auto button = [this](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Otherwise QDialog could let Enter press one of these buttons, while here Enter has
        // meanings of its own, such as turning the page of suggestions.
        b->setAutoDefault(false);
        return b;
    };
    CmdSkipOnce = button(QStringLiteral("CmdSkipOnce"), messageLine(lines, 3, "Skip &Once"));
    // The normal captions of Skip and Add are kept because StopAtWord swaps them for the delete
    // captions at a repeated word and CmdStartClick puts them back.
    skipCaption_ = messageLine(lines, 4, "&Skip");
    CmdSkip = button(QStringLiteral("CmdSkip"), skipCaption_);
    addCaption_ = messageLine(lines, 5, "&Add");
    CmdAdd = button(QStringLiteral("CmdAdd"), addCaption_);
    CmdAdd->setAutoFillBackground(true);
    CmdEdit = button(QStringLiteral("CmdEdit"), messageLine(lines, 6, "&Edit"));
    CmdIgnoreNumbersFilenamesInternetAddresses = new QCheckBox(messageLine(lines, 7, "Ignore words in capitals"), this);
    CmdIgnoreNumbersFilenamesInternetAddresses->setObjectName(QStringLiteral("CmdIgnoreNumbersFilenamesInternetAddresses"));
    CmdStart = button(QStringLiteral("CmdStart"), messageLine(lines, 8, "S&tart"));
    possiblesCaption_ = messageLine(lines, 9, "Suggestions:");
    PossiblesLab = new QLabel(possiblesCaption_, this);
    PossiblesLab->setObjectName(QStringLiteral("PossiblesLab"));
    LookupLab = new QLabel(messageLine(lines, 10, "Look up:"), this);
    deleteFirstCaption_ = QStringLiteral("&") + messageLine(lines, 11, "Delete the first word");
    deleteSecondCaption_ = QStringLiteral("&") + messageLine(lines, 12, "Delete the second word");
    CmdIgnore = button(QStringLiteral("CmdIgnore"), messageLine(lines, 13, "&Ignore"));
    CmdHelp = button(QStringLiteral("CmdHelp"), QStringLiteral("&Help"));
    CmdExit = button(QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    Possibles = new QListWidget(this);
    Possibles->setObjectName(QStringLiteral("Possibles"));
    PossiblesScrollBar = new QScrollBar(Qt::Vertical, this);
    PossiblesScrollBar->setObjectName(QStringLiteral("PossiblesScrollBar"));
    PossiblesScrollBar->hide();
    LookUp = new QLineEdit(this);
    LookUp->setObjectName(QStringLiteral("LookUp"));
    LookupLab->setBuddy(LookUp);
    LookUp->installEventFilter(this);
    CorrectedWord = new QLineEdit(this);
    CorrectedWord->setObjectName(QStringLiteral("CorrectedWord"));
    CorrectedWord->installEventFilter(this);
    QFont big = CorrectedWord->font();
    big.setPointSize(18);
    big.setItalic(true);
    CorrectedWord->setFont(big);
    // Read-only until CmdEditClick opens it. CmdStartClick takes a correction from this box only
    // while it is writable, so this flag also tells whether an edit is under way.
    CorrectedWord->setReadOnly(true);

    TBUnicode = new QToolButton(this);
    TBUnicode->setObjectName(QStringLiteral("TBUnicode"));
    TBUnicode->setText(QStringLiteral("U"));
    QFont bold = TBUnicode->font();
    bold.setPointSize(14);
    bold.setBold(true);
    TBUnicode->setFont(bold);
    TBUndo = new QToolButton(this);
    TBUndo->setObjectName(QStringLiteral("TBUndo"));
    // The editor's check-point undo picture and hint.
    QPixmap undo;
    if (IconsUi::LoadEditorToolBarIcon(undo, 15, 24))
        TBUndo->setIcon(QIcon(undo));
    else
        TBUndo->setText(QStringLiteral("\u21B6"));
    TBUndo->setToolTip(Msgs::FormMessageLine(Msgs::FormMessageLines(Msgs::HintBasicEditor), 16, QStringLiteral("Undo")));
    // Enabled by StopAtWord once the loop holds a checkpoint to go back to.
    TBUndo->setEnabled(false);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    StatusCount = new QLabel(this);
    StatusCount->setObjectName(QStringLiteral("StatusCount"));
    PositionCounter = new QLabel(this);
    PositionCounter->setObjectName(QStringLiteral("PositionCounter"));

    // The special characters of the editor's panel.
    UnicodePanel = new QWidget(this);
    UnicodePanel->setObjectName(QStringLiteral("UnicodePanel"));
    UnicodePanel->setAutoFillBackground(true);
    auto *panelLayout = new QVBoxLayout(UnicodePanel);
    panelLayout->setContentsMargins(4, 4, 4, 4);
    UnicodeCharacters = new QTableWidget(BasicEd::UnicodeRows, BasicEd::UnicodeColumns, UnicodePanel);
    UnicodeCharacters->setObjectName(QStringLiteral("UnicodeCharacters"));
    UnicodeCharacters->horizontalHeader()->hide();
    UnicodeCharacters->verticalHeader()->hide();
    UnicodeCharacters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int cell = 30;
    for (int column = 0; column < BasicEd::UnicodeColumns; ++column)
        UnicodeCharacters->setColumnWidth(column, cell);
    for (int row = 0; row < BasicEd::UnicodeRows; ++row) {
        UnicodeCharacters->setRowHeight(row, cell);
        for (int column = 0; column < BasicEd::UnicodeColumns; ++column) {
            auto *item = new QTableWidgetItem(BasicEd::UnicodeCharacterCell(column, row));
            item->setTextAlignment(Qt::AlignCenter);
            UnicodeCharacters->setItem(row, column, item);
        }
    }
    UnicodeCharacters->setFixedSize(cell * BasicEd::UnicodeColumns + 2, cell * BasicEd::UnicodeRows + 2);
    panelLayout->addWidget(UnicodeCharacters);
    UnicodePanel->adjustSize();
    // The panel is in no layout, so it floats over the other widgets at the place TBUnicodeClick
    // gives it.
    UnicodePanel->hide();

    auto *grid = new QGridLayout(this);
    grid->addWidget(TextDataLab, 0, 0, 1, 3);
    grid->addWidget(TextData, 1, 0, 1, 3);
    auto *commands = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(CmdSkipOnce), static_cast<QWidget *>(CmdSkip),
                       static_cast<QWidget *>(CmdAdd), static_cast<QWidget *>(CmdEdit),
                       static_cast<QWidget *>(CmdIgnore), static_cast<QWidget *>(TBUnicode),
                       static_cast<QWidget *>(TBUndo)})
        commands->addWidget(w);
    grid->addLayout(commands, 2, 0, 1, 3);
    grid->addWidget(CorrectedWord, 3, 0, 1, 3);
    grid->addWidget(PossiblesLab, 4, 0, 1, 2);
    grid->addWidget(LookupLab, 4, 2);
    auto *possiblesRow = new QHBoxLayout;
    possiblesRow->addWidget(Possibles);
    possiblesRow->addWidget(PossiblesScrollBar);
    grid->addLayout(possiblesRow, 5, 0, 1, 2);
    auto *side = new QVBoxLayout;
    side->addWidget(LookUp);
    side->addWidget(CmdIgnoreNumbersFilenamesInternetAddresses);
    side->addStretch();
    side->addWidget(CmdStart);
    side->addWidget(CmdHelp);
    side->addWidget(CmdExit);
    grid->addLayout(side, 5, 2);
    auto *status = new QHBoxLayout;
    status->addWidget(ProgressBar);
    status->addWidget(StatusCount);
    status->addWidget(PositionCounter);
    grid->addLayout(status, 6, 0, 1, 3);

    // The suggestions are sized so that MaxDisplayCount rows show at once.
    const int rowHeight = Possibles->fontMetrics().height() + 2;
    // The minimum height stops at 12 rows. With a font height of 16 a row takes 18, which gives 18
    // * 12 + 6 = 222, or 18 * 6 + 6 = 114 in screen-reader mode.
    Possibles->setMinimumHeight(rowHeight * std::min(MaxDisplayCount, 12) + 6);
    Possibles->setMinimumWidth(Possibles->fontMetrics().horizontalAdvance(QStringLiteral("A bcdefghijklmnopqrstuvwxyz")));

    connect(CmdStart, &QPushButton::clicked, this, [this] { CmdStartClick(); });
    connect(CmdSkipOnce, &QPushButton::clicked, this, [this] { CmdSkipOnceClick(); });
    connect(CmdSkip, &QPushButton::clicked, this, [this] { CmdSkipClick(); });
    connect(CmdAdd, &QPushButton::clicked, this, [this] { CmdAddClick(); });
    connect(CmdIgnore, &QPushButton::clicked, this, [this] { CmdIgnoreClick(); });
    connect(CmdEdit, &QPushButton::clicked, this, [this] { CmdEditClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(true); });
    connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
    connect(TBUndo, &QToolButton::clicked, this, [this] { TBUndoClick(); });
    connect(TBUnicode, &QToolButton::clicked, this, [this] { TBUnicodeClick(); });
    connect(Possibles, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { PossiblesClick(Possibles->row(item)); });
    // The bar counts pages, not rows: value 2 with pages of 24 starts at index 48.
    connect(PossiblesScrollBar, &QScrollBar::valueChanged, this, [this](int page) { ShowPossibles(page * MaxDisplayCount); });
    // The signal gives the row first, while the handler takes the column first.
    connect(UnicodeCharacters, &QTableWidget::cellClicked, this,
            [this](int row, int column) { UnicodeCharactersSelectCell(column, row); });
    specialTarget_ = TextData;
    // An empty loop keeps loop_ from being null in handlers that run before FormInit makes the
    // real one.
    loop_ = std::make_unique<SpellLoop::TSpellLoop>();
}

// Lines stays with the caller and must live until the dialog has ended, because CmdExitClick
// writes the text back through it. Null is allowed: the check then starts from an empty list and
// nothing is written back.
void TSpellCheck::FormInit(QStringList *Lines, TNoteType NoteType, TNotePtr NotePtr)
{
    lines_ = Lines;
    noteType_ = NoteType;
    notePtr_ = NotePtr;
    const QStringList lines = Lines ? *Lines : QStringList();
    int base = 0;
    // For an analytical note the loop gets the start of the literal part as its base. A negative
    // result is raised to 0, the value used for every other note.
    if (NoteType != ntUndefined && NotePtr >= 0 && Analytical::IsAnalytical(NoteType, NotePtr))
        base = std::max(0, Analytical::StartOfLiteral(lines));
    loop_ = std::make_unique<SpellLoop::TSpellLoop>(lines, base);
    FormShowRtn();
}

void TSpellCheck::FormShowRtn()
{
    // Without a system dictionary path the user first gets the settings dialog to supply one. The
    // path is then read again, and the check is given up only if it is still empty.
    if (Spell::GetSystemSpellDictionaryPathAndFileName().isEmpty()) {
        if (auto *frame = dynamic_cast<TMdiForm *>(MdiForm)) {
            auto *dialog = new TCustomise(*frame, frame);
            dialog->FormInit(ctEditor);
            TCustomise::ShowModal()(dialog);
        }
        if (Spell::GetSystemSpellDictionaryPathAndFileName().isEmpty()) {
            IOLib::SignalContinue(QStringLiteral("~~~TSpellCheck.FormCreate: System Spelling Dictionary not installed"));
            Finished = true;
            // Posted, not called, because the dialog is not on screen yet. The message is handled
            // once events run, and with Finished already set CmdExitClick goes straight to
            // closing.
            WinSys::SysPostMessage(this, WinSys::CM_ExecuteSpellCheck, 1, 0);
            return;
        }
    }
    Spell::LoadReplaceList();
    setWindowTitle(caption_ + QStringLiteral(" <") +
                   Services::ShellQueries.IniRegistryRead(QStringLiteral("SystemSpellingDictionaryFileName")) +
                   QStringLiteral(", ") +
                   Spell::UserSpellingDictionaryFileName() +
                   QStringLiteral(">"));
    ShowText();
    ProgressBar->setMaximum(std::max(1, int(loop_->Lines.size())));
    ProgressBar->setValue(0);
    if (Spell::UpdateUserDictionaries())
        Spell::ClearUserDictionary();
    Spell::LoadAllDictionaries();

    SpellLoop::TOptions &options = loop_->Options;
    const TMdiFormState *state = mainState();
    // Without a main-form state the box starts unchecked. CmdExitClick stores the box back there,
    // so the choice carries over to the next dialog.
    CmdIgnoreNumbersFilenamesInternetAddresses->setChecked(state && state->IgnoreNumbersFilenamesInternetAddresses);
    options.MaxDisplayCount = MaxDisplayCount;
    options.Russian = Spell::IsRussianLanguageDictionary(Spell::GetSystemSpellDictionaryPathAndFileName());
    options.IsLatinWord = [](const QString &word) {
        return FloatExt::LatinParserEnabled() && FloatExt::IsLatinWord(word);
    };
    options.IsBookAbbreviation = [](const QString &word) {
        // The lookup is taken to return an unknown word unchanged, so a different result marks an
        // abbreviation. It is asked only when a Bible version is selected.
        return KyvTypes::CurrentBibleVersion >= 0 && BibleDat::BookAbrToBookName(word) != word;
    };
    options.Progress = [this](int line, int count) {
        if (line % 100 == 0)
            StatusCount->setText(QString::number(count) + u'/' + QString::number(line));
        ProgressBar->setValue(line);
        if (count < 200)
            SelectInMemo(std::min(line, count - 1), 0, 0);
        // Lets the window repaint and Exit be pressed during the run. CmdExitClick can therefore
        // be entered while Run is still working, which is what running_ is for.
        QApplication::processEvents();
    };
    CommandState = csCommand;
    const Spell::TSpellLists &lists = Spell::Lists();
    // An automatic start needs a loaded dictionary and at least one line. Otherwise 1 is posted,
    // and with no checkpoint to undo CmdExitClick closes the dialog.
    if (lists.SystemSpellDictionary && !lists.SystemSpellDictionary->IsEmpty() && !loop_->Lines.isEmpty())
        WinSys::SysPostMessage(this, WinSys::CM_ExecuteSpellCheck, 0, 0);
    else
        WinSys::SysPostMessage(this, WinSys::CM_ExecuteSpellCheck, 1, 0);
}

bool TSpellCheck::event(QEvent *Event)
{
    if (Event->type() == Platform::TMessageEvent::MessageType()) {
        const auto *message = static_cast<Platform::TMessageEvent *>(Event);
        if (message->Msg == WinSys::CM_ExecuteSpellCheck) {
            // WParam 1 ends the check and other values ask for a start. Only a start uses up
            // g_ignoreFirstStart, so a dialog that closes at once leaves the flag for the next
            // one.
            if (message->WParam == 1) {
                CmdExitClick(false);
            } else if (g_ignoreFirstStart) {
                g_ignoreFirstStart = false;
            } else {
                CmdStartClick();
            }
            return true;
        }
    }
    return QDialog::event(Event);
}

// ---------------------------------------------------------------- the memo

void TSpellCheck::ShowText()
{
    // Joining puts line n into text block n, which SelectInMemo relies on. setPlainText also
    // resets the cursor and empties the memo's own undo history, so undo across commands depends
    // on the loop's checkpoints.
    TextData->setPlainText(loop_->Lines.join(u'\n'));
}

void TSpellCheck::SelectInMemo(int Line, int Start, int Length)
{
    // Start and Length count within the line, and a line number outside the text changes nothing.
    const QTextBlock block = TextData->document()->findBlockByNumber(Line);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // A block's length includes its line end, so length - 1 is the end of the visible text. For
    // "cat" the length is 4 and both ends are held to 3, which keeps the selection inside the
    // line.
    cursor.setPosition(block.position() + std::min(Start, block.length() - 1));
    cursor.setPosition(block.position() + std::min(Start + Length, block.length() - 1), QTextCursor::KeepAnchor);
    TextData->setTextCursor(cursor);
    TextData->ensureCursorVisible();
}

// Start is left out because it follows its own rule: off while a word awaits a decision, on again
// after an edit or an undo.
void TSpellCheck::SetCommandButtons(bool Enabled)
{
    CmdAdd->setEnabled(Enabled);
    CmdIgnore->setEnabled(Enabled);
    CmdEdit->setEnabled(Enabled);
    Possibles->setEnabled(Enabled);
}

void TSpellCheck::ClearPossibles()
{
    PossiblesList.clear();
    Possibles->clear();
    PossiblesScrollBar->hide();
    PossiblesLab->setText(possiblesCaption_);
}

// ---------------------------------------------------------------- Start

void TSpellCheck::CmdStartClick()
{
    // Once the end is reached, only TBUndoClick clears Finished, so a late command cannot start
    // another run.
    if (Finished)
        return;
    SetCommandButtons(true);
    ClearPossibles();
    UnicodePanel->hide();
    CmdSkip->setText(skipCaption_);
    CmdAdd->setText(addCaption_);
    // The text as the user left it in the memo.
    loop_->Lines = TextData->toPlainText().split(u'\n');
    // A writable box with text in it holds the correction typed after CmdEditClick, so it replaces
    // the word before the run goes on. If it holds nothing but blanks, the text stays as it is in
    // the memo.
    if (!CorrectedWord->isReadOnly() && !CorrectedWord->text().trimmed().isEmpty()) {
        loop_->ReplaceWord(CorrectedWord->text().trimmed().toLower());
        CorrectedWord->clear();
        ShowText();
    }
    CorrectedWord->setReadOnly(true);
    CommandState = csCommand;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Run may change lines by itself. The copy shows whether it did, so the memo is refilled, and
    // its cursor reset, only when needed.
    const QStringList before = loop_->Lines;
    running_ = true;
    const SpellLoop::TStop stop = loop_->Run();
    running_ = false;
    QApplication::restoreOverrideCursor();
    if (Finished)
        return;   // Exit was pressed while the loop ran
    if (loop_->Lines != before)
        ShowText();
    StopAtWord(stop);
}

void TSpellCheck::StopAtWord(SpellLoop::TStop Stop)
{
    TBUndo->setEnabled(!loop_->Checkpoints().isEmpty());
    // LineIndex counts from 0, the display from 1.
    PositionCounter->setText(QString::number(loop_->LineIndex() + 1));
    // CmdExitClick decides whether reaching the end closes the dialog or leaves it open for undo.
    if (Stop == SpellLoop::TStop::Finished) {
        CmdStart->setEnabled(false);
        CmdExitClick(false);
        return;
    }
    // At a repeated word Skip and Add turn into the two delete commands. The captions tell the
    // user, and csDupicateWord makes their handlers take the other branch.
    if (Stop == SpellLoop::TStop::RepeatedWord) {
        CmdSkip->setText(deleteFirstCaption_);
        CmdAdd->setText(deleteSecondCaption_);
        SelectInMemo(loop_->LineIndex(), loop_->SelStart(), loop_->SelLength());
        CommandState = csDupicateWord;
        CorrectedWord->setText(loop_->WordToCheck());
        return;
    }
    SelectInMemo(loop_->LineIndex(), loop_->SelStart(), loop_->SelLength());
    // Start stays off while a word awaits a decision. TextDataMouseDown reads the disabled button
    // as the sign of such a word.
    CmdStart->setEnabled(false);
    CorrectedWord->setReadOnly(true);
    CorrectedWord->setText(loop_->NormalCaseProcessedWordToCheck());
    Clpbrd::ClipPutText(loop_->NormalCaseProcessedWordToCheck(), false);
    // With suggestions, ShowPossibles sets csShowPossibles and letter keys pick from the page.
    // Without them the state stays csCommand, as CmdStartClick left it.
    PossiblesList = loop_->Possibles();
    if (!PossiblesList.isEmpty())
        ShowPossibles(0);
    // No row is highlighted, so none looks already chosen.
    Possibles->setCurrentRow(-1);
}

void TSpellCheck::ShowPossibles(int Start)
{
    // A start outside the list, as when paging on from the last page, empties the list instead of
    // repeating a page.
    if (Start >= PossiblesList.size() || Start < 0) {
        ClearPossibles();
        return;
    }
    PossiblesStart = Start;
    Possibles->clear();
    // With 50 suggestions and pages of 24, start 48 shows two rows, A and B, under the label
    // 49/50.
    for (int i = 0; i < MaxDisplayCount && Start + i < PossiblesList.size(); ++i)
        Possibles->addItem(kLetters.mid(i, 1) + QStringLiteral(".  ") + PossiblesList[Start + i]);
    PossiblesLab->setText(possiblesCaption_ + u' ' + QString::number(Start + 1) + u'/' +
                          QString::number(PossiblesList.size()));
    CommandState = csShowPossibles;
    const bool more = PossiblesList.size() > MaxDisplayCount;
    PossiblesScrollBar->setVisible(more);
    if (more) {
        // Setting the range or value could emit valueChanged, which is connected to this method
        // and would fill the list again from inside itself.
        const QSignalBlocker quiet(PossiblesScrollBar);
        // The bar's values are page numbers: 50 suggestions in pages of 24 give a maximum of 2,
        // and start 48 gives value 2.
        PossiblesScrollBar->setMaximum(int(PossiblesList.size()) / MaxDisplayCount);
        PossiblesScrollBar->setValue(Start / MaxDisplayCount);
    }
}

// ---------------------------------------------------------------- commands

bool TSpellCheck::ConfirmDelete(const QString &Caption)
{
    // The button's own caption serves as the question, so its shortcut mark is taken out.
    return MDialog::MessageDialogRtn(QString(Caption).remove(u'&'), windowTitle(), 0, MDialog::mtCustom,
                                     {MDialog::mbYes, MDialog::mbNo}) == 6;
}

// Nothing is told to the loop first, unlike in CmdSkipClick, so the run just goes on from where it
// stopped. At a repeated word both words stay.
void TSpellCheck::CmdSkipOnceClick() { CmdStartClick(); }

void TSpellCheck::CmdSkipClick()
{
    if (CommandState == csDupicateWord) {
        if (!ConfirmDelete(CmdSkip->text()))
            return;
        // The lines are taken from the memo before the deletion and shown after it; without the
        // second step CmdStartClick would read the old text back and the deletion would be lost.
        loop_->Lines = TextData->toPlainText().split(u'\n');
        loop_->DeleteFirstOfRepeated();
        ShowText();
        CommandState = csCommand;
    } else {
        loop_->Skip();
    }
    CmdStartClick();
}

void TSpellCheck::CmdAddClick()
{
    if (CommandState == csDupicateWord) {
        if (!ConfirmDelete(CmdAdd->text()))
            return;
        loop_->Lines = TextData->toPlainText().split(u'\n');
        loop_->DeleteSecondOfRepeated();
        ShowText();
        CommandState = csCommand;
    } else {
        // Add is told whether Shift is held, either as the last key event left it or as Qt reports
        // it now. The yellow button shows the same state.
        loop_->Add(shiftDown_ || (QApplication::keyboardModifiers() & Qt::ShiftModifier));
    }
    CmdStartClick();
}

void TSpellCheck::CmdIgnoreClick()
{
    // The button is enabled at a repeated word too, but the command does not apply there, so the
    // click is dropped.
    if (CommandState == csDupicateWord)
        return;
    loop_->Ignore();
    ShowText();
    CmdStartClick();
}

void TSpellCheck::CmdEditClick()
{
    CorrectedWord->setReadOnly(false);
    QFont font = CorrectedWord->font();
    font.setItalic(false);
    CorrectedWord->setFont(font);
    CorrectedWord->setText(loop_->NormalCaseProcessedWordToCheck());
    CorrectedWord->setFocus();
    // Add, Ignore and the suggestions belong to the word as it was found, so they are off during
    // the edit. Start, or Enter in the box, applies the correction.
    CmdAdd->setEnabled(false);
    CmdIgnore->setEnabled(false);
    Possibles->setEnabled(false);
    CmdStart->setEnabled(true);
    // In this state FormKeyDown reads only F1 and Escape, so letters and digits can be typed as
    // text.
    CommandState = csEdit;
    specialTarget_ = CorrectedWord;
    loop_->RestartLine();
}

void TSpellCheck::TextDataMouseDown()
{
    // With a word pending, CmdEditClick runs first for its csEdit state and the restart of the
    // line. The steps below then close the word box again, since the user is about to edit the
    // memo itself.
    if (CommandState == csShowPossibles || (!CmdStart->isEnabled() && !Finished))
        CmdEditClick();
    CorrectedWord->setReadOnly(true);
    QFont font = CorrectedWord->font();
    font.setItalic(true);
    CorrectedWord->setFont(font);
    // Empty and read-only, the box gives CmdStartClick no correction to apply over the user's own
    // edit.
    CorrectedWord->clear();
    CmdEdit->setEnabled(false);
    CmdAdd->setEnabled(false);
    UnicodePanel->hide();
    specialTarget_ = TextData;
    CmdStart->setEnabled(!Finished);
}

void TSpellCheck::PossiblesPick(int Row)
{
    // Row counts from the top of the page shown: key C is row 2, and on the page starting at 24 it
    // gives index 26. A letter past the last row changes nothing.
    const int index = PossiblesStart + Row;
    if (Row < 0 || Row >= Possibles->count() || index >= PossiblesList.size())
        return;
    loop_->Lines = TextData->toPlainText().split(u'\n');
    loop_->ReplaceWord(suggestionWord(PossiblesList[index]));
    ShowText();
    CommandState = csCommand;
    CmdStartClick();
}

void TSpellCheck::PossiblesClick(int Row)
{
    // A click asks first, with a text such as teh-->the?, while a letter key goes to PossiblesPick
    // without a question.
    const int index = PossiblesStart + Row;
    if (index < 0 || index >= PossiblesList.size())
        return;
    const QString text = loop_->NormalCaseProcessedWordToCheck() + QStringLiteral("-->") +
                         suggestionWord(PossiblesList[index]) + u'?';
    if (MDialog::MessageDialogRtn(text, caption_, 0, MDialog::mtConfirmation, {MDialog::mbOK, MDialog::mbCancel}) == 6)
        PossiblesPick(Row);
}

void TSpellCheck::LookUpEnter()
{
    const QStringList found = loop_->LookUp(LookUp->text());
    // The words found take the place of the suggestions, so they can be paged and picked for the
    // word the check stopped at. An empty result clears the earlier suggestions as well.
    PossiblesList = found;
    if (found.isEmpty()) {
        ClearPossibles();
        return;
    }
    ShowPossibles(0);
}

void TSpellCheck::TBUndoClick()
{
    loop_->Lines = TextData->toPlainText().split(u'\n');
    // False means that nothing was undone, so neither the memo nor the state changes.
    if (!loop_->CheckpointUnDo())
        return;
    // Undo also works after the end of the text. Without this reset CmdStartClick would return at
    // once.
    Finished = false;
    ShowText();
    TBUndo->setEnabled(!loop_->Checkpoints().isEmpty());
    CmdStart->setEnabled(true);
    CmdStartClick();
}

void TSpellCheck::TBUnicodeClick()
{
    // With Shift the system's character map was brought up; the same grid
    // serves here, and no outside program is started.
    UnicodePanel->move(std::max(0, (width() - UnicodePanel->width()) / 2), 0);
    // The panel shares its parent with the laid-out widgets and has to be brought in front of
    // them.
    UnicodePanel->raise();
    UnicodePanel->show();
}

void TSpellCheck::UnicodeCharactersSelectCell(int Column, int Row)
{
    const QString text = BasicEd::UnicodeCharacterCell(Column, Row);
    UnicodePanel->hide();
    // A click on an empty cell just closes the panel.
    if (text.isEmpty())
        return;
    // The character goes to the box or the memo, whichever specialTarget_ was last set to, because
    // clicking the grid has taken the focus away from both.
    if (specialTarget_ == CorrectedWord) {
        if (CorrectedWord->isReadOnly())
            return;
        const int at = CorrectedWord->cursorPosition();
        QString word = CorrectedWord->text();
        // The character overtypes the one at the cursor, or is appended at the end. In "cafe" with
        // the cursor at 3, é gives "café" and the cursor moves to 4.
        word.replace(at, at < word.size() ? 1 : 0, text);
        CorrectedWord->setText(word);
        CorrectedWord->setCursorPosition(at + int(text.size()));
        CorrectedWord->setFocus();
    } else {
        QTextCursor cursor = TextData->textCursor();
        cursor.clearSelection();
        // The memo is overtyped in the same way. At the end of a line nothing is selected, so the
        // character is inserted and the line break survives.
        if (!cursor.atBlockEnd())
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursor.insertText(text);
        TextData->setTextCursor(cursor);
        TextData->setFocus();
    }
}

// FromButton separates a wish to leave from an automatic end. An automatic end with checkpoints
// left keeps the dialog open the first time; a later call finds Finished set and closes it.
void TSpellCheck::CmdExitClick(bool FromButton)
{
    // Exit was pressed from inside the progress callback, so CmdStartClick is still waiting for
    // Run to return. It then finds Finished set and leaves the closed dialog alone.
    if (running_)
        loop_->Cancel();
    ProgressBar->setValue(loop_->LineIndex());
    CorrectedWord->setText(QStringLiteral("*FINIS*"));
    CmdStart->setEnabled(false);
    if (!FromButton && !loop_->Checkpoints().isEmpty() && !Finished) {
        // The end of the text: the dialog stays for undo.
        Finished = true;
        return;
    }
    Finished = true;
    // The words added stay in memory for this run whatever happens; a save
    // that fails says so, or they would silently be gone at the next start.
    QString error;
    if (loop_->UserSpellDictionaryChanged() && !Spell::SaveUserDictionary(&error))
        IOLib::SignalContinue(QStringLiteral("Spell Check: the words added to the user dictionary could not be saved (") +
                              error + QStringLiteral(")."));
    if (auto *state = mainState())
        state->IgnoreNumbersFilenamesInternetAddresses = CmdIgnoreNumbersFilenamesInternetAddresses->isChecked();
    // The memo's text goes back to the caller, edits by hand included, even when the check was
    // left before its end.
    if (lines_)
        *lines_ = TextData->toPlainText().split(u'\n');
    accept();
}

void TSpellCheck::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpSpellCheck); }

// ---------------------------------------------------------------- keys

void TSpellCheck::UpdateAddColour(Qt::KeyboardModifiers Modifiers)
{
    shiftDown_ = Modifiers & Qt::ShiftModifier;
    QPalette palette = CmdAdd->palette();
    // Yellow marks Shift being held. The normal colour comes from the application's palette, since
    // the button's own may already be yellow.
    palette.setColor(QPalette::Button, shiftDown_ ? QColor(Qt::yellow) : QApplication::palette().color(QPalette::Button));
    CmdAdd->setPalette(palette);
}

bool TSpellCheck::FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers)
{
    // The result tells whether the key is used up. With Shift, Ctrl or Alt held no key is a
    // command, so Shift+A picks nothing and only the colour of Add is brought up to date.
    if (Modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        UpdateAddColour(Modifiers);
        return false;
    }
    if (CommandState == csShowPossibles) {
        // The letter is used up even when the page has fewer rows, so it does not end up in the
        // memo.
        if (Key >= Qt::Key_A && Key <= Qt::Key_X) {
            PossiblesPick(Key - Qt::Key_A);
            return true;
        }
        switch (Key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_PageDown:
            ShowPossibles(PossiblesStart + MaxDisplayCount);
            if (CommandState != csShowPossibles)
                CmdSkipOnce->setFocus();
            return true;
        case Qt::Key_PageUp:
            // On the first page the key does nothing, where a negative start would empty the list.
            if (PossiblesStart >= MaxDisplayCount)
                ShowPossibles(PossiblesStart - MaxDisplayCount);
            return true;
        case Qt::Key_Home:
            ShowPossibles(0);
            return true;
        case Qt::Key_Escape:
            // The first Escape only drops the suggestions. The state is then csCommand, so a
            // second one leaves the dialog.
            CommandState = csCommand;
            LookUp->clear();
            ClearPossibles();
            return true;
        default:
            break;
        }
    }
    // csEdit and csLookup are left out because digits have to reach the text boxes there.
    if (CommandState == csCommand || CommandState == csShowPossibles || CommandState == csDupicateWord) {
        switch (Key) {
        case Qt::Key_1: CmdSkipOnceClick(); return true;
        case Qt::Key_2: CmdSkipClick(); return true;
        case Qt::Key_3: CmdAddClick(); return true;
        case Qt::Key_4: CmdEditClick(); return true;
        case Qt::Key_5:
            CommandState = csLookup;
            LookUp->setFocus();
            return true;
        default:
            break;
        }
    }
    if (CommandState == csCommand || CommandState == csDupicateWord) {
        // Enter is used up here so that it neither breaks a line in the memo nor acts on the
        // dialog.
        if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
            return true;
        if (Key >= Qt::Key_A && Key <= Qt::Key_X && Key - Qt::Key_A < Possibles->count())
            return true;
    }
    if (Key == Qt::Key_F1) {
        CmdHelpClick();
        return true;
    }
    if (Key == Qt::Key_Escape) {
        CmdExitClick(true);
        return true;
    }
    return false;
}

void TSpellCheck::keyPressEvent(QKeyEvent *Event)
{
    // QDialog would answer Escape by rejecting the dialog. Going through FormKeyDown first makes
    // it leave by CmdExitClick, which saves the dictionary and returns the text.
    if (FormKeyDown(Event->key(), Event->modifiers()))
        return;
    QDialog::keyPressEvent(Event);
}

bool TSpellCheck::eventFilter(QObject *Watched, QEvent *Event)
{
    // Covers reaching the box by mouse or Tab as well as by key 5.
    if (Watched == LookUp && Event->type() == QEvent::FocusIn)
        CommandState = csLookup;
    if (Watched == LookUp && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            LookUpEnter();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape ends the look-up and is used up, so the dialog stays open.
            CommandState = csCommand;
            return true;
        }
        // These keys turn the pages of the list while the focus stays in the box. Letters are not
        // passed on, as they may be the next word to look up.
        if (CommandState == csShowPossibles && (key->key() == Qt::Key_PageDown || key->key() == Qt::Key_PageUp ||
                                                key->key() == Qt::Key_Home)) {
            FormKeyDown(key->key(), key->modifiers());
            return true;
        }
        return false;
    }
    // The press is not used up, so the memo still places its cursor where the user clicked.
    if ((Watched == TextData || Watched == TextData->viewport()) && Event->type() == QEvent::MouseButtonPress)
        TextDataMouseDown();
    if (Watched == CorrectedWord && (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::KeyPress))
        specialTarget_ = CorrectedWord;
    if (Watched == CorrectedWord && Event->type() == QEvent::KeyPress && !CorrectedWord->isReadOnly()) {
        auto *key = static_cast<QKeyEvent *>(Event);
        // Enter does the work of Start, which takes over the corrected word.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            CmdStartClick();
            return true;
        }
    }
    if (Watched == TextData && Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        // Outside an edit the memo's keys are tried as commands before they can be typed. Ctrl and
        // Alt combinations go straight to the memo, which keeps copying and the like working.
        if (CommandState != csEdit && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
            FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    // The modifiers of a release event describe the state after it, so letting go of Shift gives
    // Add its normal colour back.
    if (Event->type() == QEvent::KeyRelease)
        UpdateAddColour(static_cast<QKeyEvent *>(Event)->modifiers());
    return QDialog::eventFilter(Watched, Event);
}

namespace SpellCheck {

void ShowSpellCheck(QStringList &Lines, TNoteType NoteType, TNotePtr NotePtr)
{
    // Without a main window the dialog has no parent.
    QWidget *owner = MdiForm ? qobject_cast<QWidget *>(MdiForm->WindowObject()) : nullptr;
    auto *dialog = new TSpellCheck(owner);
    // Has to come before showing, since it fills the dialog and posts the message that starts or
    // ends the check. That message waits until events are handled.
    dialog->FormInit(&Lines, NoteType, NotePtr);
    TSpellCheck::ShowModal()(dialog);
}

} // namespace SpellCheck
