/*
 * Lets the user choose a Bible or note module and a verse, either by typing a reference or through
 * linked book, chapter and verse lists. A change in one list refills those after it and ends in
 * ShowReference, which writes the reference; typing goes the other way, through DLTextChange and
 * SelectVerse. The flag typing_ breaks that circle. LoadVersion supplies the books and the verse
 * numbering, while DefaultVersion and DefaultNotes name the modules to open. CmdOKClick passes the
 * text to an action that reuses a fitting window or opens one.
 */
#include "shell/ui/PassagePicker.h"

#include "core/CommonDocuments.h"
#include "core/CommonScreen.h"
#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/WinSysLog.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVrsn.h"
#include "shell/Configur.h"
#include "shell/MdiFormState.h"
#include "shell/ui/PickerSupport.h"
#include "textwin/ui/DispNote.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/Tiling.h"
#include "textwin/ui/Mdicform.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QPointer>
#include <QSet>
#include <QStyle>

namespace PassagePickerUnit {

// The first verse of the New Testament in the standard numbering, used when
// a window reports no verse of its own.
constexpr int FirstNewTestamentVerse = 23146;
// The first book of the New Testament: where an empty book list starts.
constexpr int FirstNewTestamentBook = 39;

// The cells of a list of several columns, from the list's present width
// and font: computed again whenever the list is filled, so that a form
// scaled after it was made gets cells of its own size, and never narrower
// than the widest item's text (a cell too narrow shows only "...").
void FitGrid(QListWidget *list)
{
    // SetColumns stores this property. A list without it gives 0 and is treated as having one
    // column.
    const int columns = list->property("Columns").toInt();
    if (columns <= 1) {
        // An invalid size switches the grid off, so each line keeps its natural size.
        list->setGridSize(QSize());
        return;
    }
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(list->item(i)->text()));
    // The text margins the item view keeps on either side of a text.
    const int margins = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 4;
    // The equal share of the inner width, less a small gap. A list 106 wide with a frame of 1 and
    // 4 columns gives 104 / 4 - 4 = 22, which the minimum of 24 then raises.
    const int share = (list->width() - 2 * list->frameWidth()) / columns - 4;
    list->setGridSize(QSize(std::max({24, share, widest + margins}), metrics.height() + 2));
}

// The letter after a caption's single "&" (upper case); none without one.
QChar HotKeyOf(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        // A doubled "&" is shown as a plain character, so both are skipped: "A && &B" gives B.
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return QChar();
}

// OK takes its hot key with its caption, after the controls made before it
// chose theirs: a control that chose the same letter moves to a free one.
void MoveClashingHotKey(QWidget *form, QAbstractButton *control, const QAbstractButton *ok)
{
    const QChar okKey = HotKeyOf(ok->text());
    if (okKey.isNull() || HotKeyOf(control->text()) != okKey)
        return;
    // Collects the keys of the other buttons, OK among them, and of the labels. The control's own
    // key is left out because it is about to be given up.
    QSet<QChar> taken;
    for (const QAbstractButton *button : form->findChildren<QAbstractButton *>())
        if (button != control)
            taken << HotKeyOf(button->text());
    for (const QLabel *label : form->findChildren<QLabel *>())
        taken << HotKeyOf(label->text());
    QString plain = control->text();
    plain.remove(plain.indexOf(QLatin1Char('&')), 1);
    // Takes the first letter or digit still free. With O used by OK and P free, "&Open" becomes
    // "O&pen".
    for (qsizetype i = 0; i < plain.size(); ++i)
        if (plain[i].isLetterOrNumber() && !taken.contains(plain[i].toUpper())) {
            control->setText(plain.left(i) + QLatin1Char('&') + plain.mid(i));
            return;
        }
    // With no free character left, the control keeps its caption without a hot key.
    control->setText(plain);
}

// Lists of several columns flow top to bottom and wrap into the next column.
void SetColumns(QListWidget *list, int columns)
{
    // Must be stored before FitGrid is called, which reads the column count from it.
    list->setProperty("Columns", columns);
    list->setFlow(QListView::TopToBottom);
    list->setWrapping(columns > 1);
    list->setResizeMode(QListView::Adjust);
    FitGrid(list);
}

QString PadNumber(int n) { return QString::number(n).rightJustified(4, QLatin1Char(' ')); }

// Null when there is no main form or it is of another type, so callers test the result.
TMdiFormState *ShellState() { return dynamic_cast<TMdiFormState *>(MdiForm); }

// The version record of a Bible, selected in the engine; null when it cannot be read.
const TDBControl *BooksOf(TNotePtr version)
{
    if (version < 0 || !DLLCalls::SetMdsPtr(VSN, version, KyvTypes::DataBaseOptions, 0) || !DLLVrsn::MdsPtr ||
        !DLLVrsn::MdsPtr->Version)
        return nullptr;
    // The pointer is only borrowed from the engine's current record. Callers ask again after each
    // step instead of keeping it, because another SetMdsPtr can select a different module.
    return DLLVrsn::MdsPtr->Version.get();
}

// The list holds exactly Count items "   1" .. Count; selection and top line
// kept but not beyond the last item.
void FillNumbers(QListWidget *list, int count)
{
    count = qMax(count, 0);
    // Read before lines are removed, since removing the current line moves the selection.
    const int row = list->currentRow();
    while (list->count() > count)
        delete list->takeItem(list->count() - 1);
    while (list->count() < count)
        list->addItem(PadNumber(list->count() + 1));
    FitGrid(list);
    // Row 30 in a list shortened to 25 lines becomes row 24, and -1 becomes 0. An empty list is
    // left out because the upper bound would be below the lower one.
    if (count > 0)
        list->setCurrentRow(qBound(0, row, count - 1));
}

// A row outside the list changes nothing, so callers may pass the result of a failed lookup.
void SelectRow(QListWidget *list, int row)
{
    if (row < 0 || row >= list->count())
        return;
    list->setCurrentRow(row);
    list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
}

void AddTabModule(const QString &abbreviation)
{
    if (MdiForm && !abbreviation.isEmpty() && !MdiForm->WindowTabModules.contains(abbreviation))
        MdiForm->WindowTabModules.append(abbreviation);
}

} // namespace PassagePickerUnit

using namespace PassagePickerUnit;
using namespace PickerSupport;

// Shared by all pickers while the program runs; (-1, -1) means that no position has been stored
// yet.
QPoint &TShowPass::RememberedPosition()
{
    static QPoint position(-1, -1);
    return position;
}

TShowPass::TShowPass(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("ShowPass"));
    resize(560, 330);
    ModuleLab = MakeLabel(this, "ModuleLab", {12, 8, 420, 18});
    ModuleList = MakeList(this, "ModuleList", {12, 28, 420, 70});
    DLPrompt = MakeLabel(this, "DLPrompt", {12, 104, 240, 18});
    DLText = new QComboBox(this);
    DLText->setObjectName(QStringLiteral("DLText"));
    DLText->setEditable(true);
    DLText->setInsertPolicy(QComboBox::NoInsert);
    DLText->setGeometry(12, 124, 240, 24);
    DLWindow = new QCheckBox(this);
    DLWindow->setObjectName(QStringLiteral("DLWindow"));
    DLWindow->setGeometry(262, 124, 170, 22);
    OpenAssociatedResources = new QCheckBox(this);
    OpenAssociatedResources->setObjectName(QStringLiteral("OpenAssociatedResources"));
    OpenAssociatedResources->setGeometry(262, 104, 170, 20);
    OpenAssociatedResources->setVisible(false);
    BookLab = MakeLabel(this, "BookLab", {12, 154, 200, 18});
    ChapterLab = MakeLabel(this, "ChapterLab", {216, 154, 106, 18});
    VerseLab = MakeLabel(this, "VerseLab", {326, 154, 106, 18});
    BookList = MakeList(this, "BookList", {12, 174, 200, 146});
    ChapterList = MakeList(this, "ChapterList", {216, 174, 106, 146});
    VerseList = MakeList(this, "VerseList", {326, 174, 106, 146});
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK*"), QRect(450, 28, 96, 25));
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit*"), QRect(450, 62, 96, 25));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(450, 96, 96, 25));
    CmdReadMe = VB::DialogButton(this, "CmdReadMe", QStringLiteral("Read Me"), QRect(450, 130, 96, 25));
    CmdOK->setDefault(true);
    // The book list reaches down to the bottom of the OK button's column.
    SetColumns(ChapterList, 4);
    SetColumns(VerseList, 4);

    connect(CmdOK, &QPushButton::clicked, this, &TShowPass::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TShowPass::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TShowPass::CmdHelpClick);
    connect(CmdReadMe, &QPushButton::clicked, this, &TShowPass::CmdReadMeClick);
    // The lists answer to clicks, not to changes of the current row. The code can therefore move
    // the selection without starting these handlers.
    connect(BookList, &QListWidget::itemClicked, this, [this] { BookListClick(); });
    connect(ChapterList, &QListWidget::itemClicked, this, [this] { ChapterListClick(); });
    connect(VerseList, &QListWidget::itemClicked, this, [this] { VerseListClick(); });
    connect(ModuleList, &QListWidget::itemClicked, this, [this] { ModuleListClick(); });
    connect(ModuleList, &QListWidget::itemDoubleClicked, this, [this] { ModuleListDblClick(); });
    // Changes of the text made by the code itself run with typing_ set and must not move the
    // lists.
    connect(DLText, &QComboBox::editTextChanged, this, [this] {
        if (!typing_)
            DLTextChange();
    });
}

TShowPass::~TShowPass() = default;

// Collects the starting point from the active window, settles the use and its captions, and then
// loads books and modules. The module row is handled before the final SelectVerse, because
// choosing a module can reload the books.
void TShowPass::FormInit(QObject *Sender, Msgs::TMessageId FormId, const QStringList &EditFileList)
{
    SenderType = Sender;
    EditFile = EditFileList;
    FormNo = FormId;
    fromChild_ = MdiCTL::GetActiveChild() != nullptr;
    // Differs from the code of a known module, so the first SelectModule loads the books that
    // belong to it.
    ModuleCode = mcUndefined;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    DefaultVersion = catalogue ? catalogue->GetModuleDefault(VSN) : -1;
    DefaultNotes = catalogue ? catalogue->GetModuleDefault(NTS) : -1;
    if (DefaultVersion < 0)
        DefaultVersion = KyvTypes::CurrentBibleVersion;
    // Only a first value; LoadBooks decides which version supplies the numbering.
    LoadVersion = DefaultVersion;

    // The window the dialog starts from: its note set, its selection, its verse.
    int startVerse = 0;
    TMdiChild *active = MdiCTL::GetActiveChild();
    if (active) {
        if (active->NoteType == NTS && active->NotePtr >= 0)
            DefaultNotes = active->NotePtr;
        if (active->MWPBox && active->MWPBox->isEnabled() && !active->MWPBox->GetSelText().isEmpty()) {
            // Without the flag the new text would start DLTextChange before the lists are filled.
            typing_ = true;
            DLText->setEditText(active->MWPBox->GetSelText().trimmed());
            typing_ = false;
            active->RemoveSelection();
        }
        if (active->NoteType == NTS || active->NoteType == VSN) {
            startVerse = active->GetNoteNmbr();
            if (startVerse < 1) {
                const QString abbreviation = AbbreviationOf(active->NoteType, active->NotePtr);
                WinSys::StartupLog(abbreviation.isEmpty()
                                       ? QStringLiteral("Invalid Zero NoteNumber for Unknown Child Module")
                                       : QStringLiteral("Invalid Zero NoteNumber for ") + abbreviation);
                // A known module without a verse starts at the New Testament; for an unknown one 0
                // means no starting verse at all.
                startVerse = abbreviation.isEmpty() ? 0 : FirstNewTestamentVerse;
            }
        }
    }

    bool readMe = true;
    switch (FormNo) {
    case Msgs::FormEditNotes:
        HelpNo = Msgs::HelpEditNote;
        DLWindow->setVisible(false);
        OpenAssociatedResources->setVisible(false);
        readMe = false;
        break;
    case Msgs::FormViewNotes:
        HelpNo = Msgs::HelpViewNote;
        break;
    default:
        // Any other id becomes the passage view, so the later tests on FormNo meet only three
        // values.
        FormNo = Msgs::FormViewPassage;
        HelpNo = Msgs::HelpViewPassage;
        break;
    }
    CmdReadMe->setVisible(readMe);
    CmdReadMe->setEnabled(readMe);

    // Opens a message of its own for the two option captions. It has to be finished and cleared
    // before the form's message is begun below.
    Msgs::GetMessage(Msgs::ControlShowFormOptions);
    AdvancedCaption = Msgs::GetMessage(Msgs::mgNextMessage);
    BasicCaption = Msgs::GetMessage(Msgs::mgNextMessage);
    Msgs::ClearExcessMessageLines();
    // Starts the form's message; the captions after it are taken one by one and must stay in this
    // order. Note editing leaves out the last two, which ClearExcessMessageLines then discards.
    Title = Msgs::GetMessage(FormNo);
    VCL_FM::SetCaptionForLabel(DLPrompt, Msgs::GetMessage(Msgs::mgNextMessage), DLText);
    VCL_FM::SetCaptionForCheckBox(DLWindow, Msgs::GetMessage(Msgs::mgNextMessage));
    VCL_FM::SetCaptionForLabel(BookLab, Msgs::GetMessage(Msgs::mgNextMessage), BookList);
    VCL_FM::SetCaptionForLabel(ChapterLab, Msgs::GetMessage(Msgs::mgNextMessage), ChapterList);
    VCL_FM::SetCaptionForLabel(VerseLab, Msgs::GetMessage(Msgs::mgNextMessage), VerseList);
    VCL_FM::SetCaptionForLabel(ModuleLab, Msgs::GetMessage(Msgs::mgNextMessage), ModuleList);
    if (readMe) {
        VCL_FM::SetCaptionForButton(CmdReadMe, Msgs::GetMessage(Msgs::mgNextMessage));
        VCL_FM::SetCaptionForCheckBox(OpenAssociatedResources, Msgs::GetMessage(Msgs::mgNextMessage));
    }
    Msgs::ClearExcessMessageLines();
    if (const TMdiFormState *state = ShellState())
        OpenAssociatedResources->setChecked(state->OpenAssociatedResources);

    // The four panes reuse their windows: no new window from here.
    if (MdiForm && MdiForm->MdiWinState == wsKyvStyle) {
        DLWindow->setChecked(false);
        DLWindow->setEnabled(false);
    } else {
        DLWindow->setChecked(MdiForm && MdiForm->NewWindowFlg);
        // A hidden box is disabled too. CmdOKClick and the view actions therefore only need to ask
        // isEnabled before using its state.
        DLWindow->setEnabled(DLWindow->isVisibleTo(this));
    }

    const QString typed = DLText->currentText();
    typing_ = true;
    KeyRtns::KeyLoadComboBox(DLText, ksVerseReference, false);
    if (!typed.isEmpty())
        DLText->setEditText(typed);
    typing_ = false;
    Common::SetFormDefaults(this);
    MoveClashingHotKey(this, DLWindow, CmdOK);
    MoveClashingHotKey(this, OpenAssociatedResources, CmdOK);
    // The list is only made taller, not shorter. With the sizes set in the constructor the
    // button's bottom, 154, lies above the list's top, 174, so the height of 146 stays.
    BookList->setGeometry(BookList->x(), BookList->y(), BookList->width(),
                          qMax(BookList->height(), CmdReadMe->geometry().bottom() - BookList->y()));
    DLLCalls::SetMdsPtr(VSN, DefaultVersion, KyvTypes::DataBaseOptions, 0);
    LoadBooks();

    SelectModuleInit();
    if (startVerse > 0) {
        // A version that is not an ordinary Bible has to supply the numbering for its own verse,
        // so it becomes both versions and the module list is built again around it.
        if (active && active->NoteType == VSN && CodeOf(VSN, active->NotePtr) != mcBible) {
            DefaultVersion = LoadVersion = active->NotePtr;
            SelectModuleInit();
        }
        SelectVerse(startVerse);
    }
    // Nothing to open: the dialog closes itself once control returns to the event loop, since
    // FormInit is still running here.
    if (ModuleList->count() == 0) {
        CmdOK->setEnabled(false);
        QMetaObject::invokeMethod(this, &TShowPass::CmdExitClick, Qt::QueuedConnection);
    } else {
        ModuleListClick();
        // ModuleListClick may have refilled the lists for the chosen module, so the verse is
        // selected again.
        if (startVerse > 0)
            SelectVerse(startVerse);
    }
    setWindowTitle(Title);
    if (RememberedPosition() != QPoint(-1, -1))
        move(RememberedPosition());
    // A reference typed at once goes to the reference box.
    DLText->setFocus();
}

// ------------------------------------------------------------------ lists

void TShowPass::LoadBooks()
{
    // Ordinary Bibles, and modules without a known code, take their books from the current Bible;
    // a version with another code uses its own. The selected book is kept across the reload where
    // the new list is long enough.
    const TModuleCode code = CodeOf(VSN, DefaultVersion);
    LoadVersion = code != mcBible && code != mcUndefined ? DefaultVersion : KyvTypes::CurrentBibleVersion;
    const TDBControl *books = BooksOf(LoadVersion);
    const int total = books ? books->TotalBooks() : 0;
    // Read before the list is cleared. The first time it is row 39, which a version with 27 books
    // does not have, so that one starts at row 0.
    int row = BookList->count() == 0 ? FirstNewTestamentBook : BookList->currentRow();
    if (row >= total || row < 0)
        row = 0;
    // Screen reader mode also forces full names, and these need the whole width, hence a single
    // column.
    const bool longNames = (ShellState() && ShellState()->MenuBookNames == fmXrefLong) ||
                           Configur::UserConfiguration.OptScreenReaderMode;
    SetColumns(BookList, longNames ? 1 : 3);
    BookList->clear();
    for (int book = 0; book < total; ++book) {
        const QString name = longNames ? books->GetBooks(book) : books->GetBookAbr(book);
        BookList->addItem(name.leftJustified(4, QLatin1Char(' ')));
    }
    FitGrid(BookList);
    SelectRow(BookList, row);
    LoadChapters();
}

void TShowPass::LoadChapters()
{
    const TDBControl *books = BooksOf(LoadVersion);
    const int book = BookList->currentRow();
    // A book's chapter count is the distance between its chapter index and the next book's:
    // indexes 0 and 50 give 50 chapters. The entry after the last book is therefore read as well.
    FillNumbers(ChapterList, books && book >= 0 ? books->GetBookChapterIndex(book + 1) - books->GetBookChapterIndex(book)
                                                : 0);
    LoadVerses();
}

void TShowPass::LoadVerses()
{
    const TDBControl *books = BooksOf(LoadVersion);
    const int book = BookList->currentRow();
    const int chapter = ChapterList->currentRow();
    // Chapters are counted through the whole version from 0. For a book whose index is 50, the
    // third chapter, row 2, is number 52.
    FillNumbers(VerseList, books && book >= 0 && chapter >= 0
                               ? books->GetVersesPerChapter(books->GetBookChapterIndex(book) + chapter)
                               : 0);
    ShowReference();
}

// Builds the reference from the selected rows, adding 1 to each: chapter row 2 and verse row 15
// become "3:16" after the book's abbreviation.
void TShowPass::ShowReference()
{
    // While DLTextChange moves the lists, the text the user is typing must stay as it is.
    if (typing_)
        return;
    const TDBControl *books = BooksOf(LoadVersion);
    QString text;
    if (books && BookList->currentRow() >= 0)
        text = books->GetBookAbr(BookList->currentRow()).trimmed();
    if (ChapterList->currentRow() >= 0)
        text += QLatin1Char(' ') + QString::number(ChapterList->currentRow() + 1);
    if (VerseList->currentRow() >= 0)
        text += QLatin1Char(':') + QString::number(VerseList->currentRow() + 1);
    typing_ = true;
    DLText->setEditText(text);
    typing_ = false;
}

// Splits a verse number into book, chapter and verse, each less 1 to make a row. The book must be
// selected before the chapters are loaded, and the chapter before the verses, because each list's
// length depends on the row before it.
void TShowPass::SelectVerse(int Verse)
{
    const int book = DLLCalls::ReferenceToBookNumber(VSN, LoadVersion, Verse) - 1;
    const int chapter = DLLCalls::ReferenceToChapterNumber(VSN, LoadVersion, Verse) - 1;
    const int verse = DLLCalls::ReferenceToVerseNumber(VSN, LoadVersion, Verse) - 1;
    SelectRow(BookList, book);
    LoadChapters();
    SelectRow(ChapterList, chapter);
    LoadVerses();
    SelectRow(VerseList, verse);
    ShowReference();
}

void TShowPass::BookListClick() { LoadChapters(); }

void TShowPass::ChapterListClick() { LoadVerses(); }

// A verse completes the reference, so one click on it also confirms the dialog.
void TShowPass::VerseListClick()
{
    ShowReference();
    CmdOKClick();
}

void TShowPass::DLTextChange()
{
    // A screen reader reads the lists aloud as they move: they stay put.
    if (Configur::UserConfiguration.OptScreenReaderMode)
        return;
    const QString text = DLText->currentText();
    const TNotePtr version = FormNo == Msgs::FormViewPassage ? LoadVersion : DefaultVersion;
    const int verse = text.trimmed().isEmpty() ? 0 : DLLCalls::ReferencePassageToVerseNumber(VSN, version, text);
    // Unfinished or unknown text gives no verse, and the lists stay where they are while the user
    // types on.
    if (verse < 1)
        return;
    // Painting is held back so that the steps of SelectVerse do not show. The flag keeps
    // ShowReference from overwriting the typed text.
    setUpdatesEnabled(false);
    typing_ = true;
    SelectVerse(verse);
    typing_ = false;
    setUpdatesEnabled(true);
}

// ---------------------------------------------------------------- modules

void TShowPass::SelectModuleInit()
{
    // Fills the list with note sets or versions, according to the use, and selects the current one
    // by its title, since sorting changes the row numbers.
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    const TNoteType noteType = IsNoteUse() ? NTS : VSN;
    const TNotePtr current = IsNoteUse() ? DefaultNotes : DefaultVersion;
    ModuleList->clear();
    QStringList titles;
    QString currentTitle;
    if (catalogue) {
        for (TNotePtr notePtr = 0; catalogue->FindModuleType(noteType, notePtr); ++notePtr) {
            const QString abbreviation = catalogue->GetModuleAbr();
            const TDataBaseType dbType = catalogue->GetModuleDBCode();
            catalogue->EndAccess();
            // Modules the user has not selected are left out, and so are those whose abbreviation
            // begins with "&".
            if (!Common::SelectItem(noteType, notePtr) || abbreviation.startsWith(QLatin1Char('&')))
                continue;
            // Without an active text window, only text databases are offered for editing.
            if (FormNo == Msgs::FormEditNotes && !fromChild_ && dbType != dbText)
                continue;
            const QString title = catalogue->Title(noteType, notePtr);
            titles << title;
            if (notePtr == current)
                currentTitle = title;
        }
        catalogue->EndAccess();
    }
    titles.sort();
    ModuleList->addItems(titles);
    const QList<QListWidgetItem *> found =
        currentTitle.isEmpty() ? QList<QListWidgetItem *>() : ModuleList->findItems(currentTitle, Qt::MatchExactly);
    if (!found.isEmpty()) {
        ModuleList->setCurrentItem(found.first());
    } else if (ModuleList->count() > 0) {
        // A provisional value: SelectModule sets DefaultNotes from the line that is selected next.
        if (IsNoteUse())
            DefaultNotes = 0;
        ModuleList->setCurrentRow(0);
    }
}

// Takes over the selected line as the module to open. The books are reloaded only when the module
// code changes, so going from one module to another of the same code keeps book, chapter and
// verse.
void TShowPass::SelectModule()
{
    QListWidgetItem *item = ModuleList->currentItem();
    TNoteType noteType = ntUndefined;
    TNotePtr notePtr = -1;
    if (!item || !ModuleOfLine(item->text(), noteType, notePtr))
        return;
    const TModuleCode code = CodeOf(noteType, notePtr);
    if (IsNoteUse()) {
        DefaultNotes = notePtr;
        bool isDefault = false;
        const TNotePtr associated = DLLCalls::GetAssociatedBibleVersion(NTS, notePtr, isDefault);
        DLLCalls::SetMdsPtr(NTS, notePtr, KyvTypes::DataBaseOptions, 0);
        if (code != ModuleCode) {
            ModuleCode = code;
            // A note set without an associated Bible falls back to the current one. LoadBooks
            // reads DefaultVersion, so it has to be set first.
            DefaultVersion = associated >= 0 ? associated : KyvTypes::CurrentBibleVersion;
            LoadBooks();
        }
    } else {
        DefaultVersion = notePtr;
        DLLCalls::SetMdsPtr(VSN, notePtr, KyvTypes::DataBaseOptions, 0);
        if (code != ModuleCode) {
            ModuleCode = code;
            LoadBooks();
        }
    }
}

void TShowPass::ModuleListClick()
{
    SelectModule();
    CmdReadMe->setEnabled(CmdReadMe->isVisibleTo(this));
}

void TShowPass::ModuleListDblClick()
{
    ModuleListClick();
    CmdOKClick();
}

// --------------------------------------------------------------------- OK

void TShowPass::CmdOKClick()
{
    if (TMdiFormState *state = ShellState())
        state->OpenAssociatedResources = OpenAssociatedResources->isChecked();
    // In the four-pane style and in note editing the box is disabled, and the stored choice is
    // kept.
    if (MdiForm && DLWindow->isEnabled())
        MdiForm->NewWindowFlg = DLWindow->isChecked();
    const QString typed = DLText->currentText();
    // A range opens at its first verse.
    DialogText = typed.section(QLatin1Char('-'), 0, 0).trimmed();
    // Note editing keeps the whole text because GetRange resolves ranges itself. In the views
    // "3:16-18" has been cut to "3:16".
    if (FormNo == Msgs::FormEditNotes)
        DialogText = typed.trimmed();
    // Choosing a note set may have selected another module in the engine, so the version that
    // supplies the numbering is selected again.
    DLLCalls::SetMdsPtr(VSN, LoadVersion, KyvTypes::DataBaseOptions, 0);
    RememberedPosition() = pos();
    if (DialogText.isEmpty()) {
        PickerSupport::ClosePicker(this);
        return;
    }
    bool ok = false;
    switch (FormNo) {
    case Msgs::FormEditNotes: ok = CmdEditNote(); break;
    case Msgs::FormViewNotes: ok = CmdViewNote(true); break;
    default: ok = CmdViewPassage(true); break;
    }
    FailFlg = !ok;
    if (!ok) {
        // Puts the full text back for correction; the flag keeps the lists from moving with it.
        typing_ = true;
        DLText->setEditText(typed);
        typing_ = false;
        DLText->setFocus();
        return;
    }
    // The history receives the complete text, including a range of which the view used only the
    // first verse.
    KeyRtns::KeyPush(typed.trimmed(), ksVerseReference);
    Done = true;
    // The window opened or reused takes the keyboard once the picker has
    // gone (closing it gives the main window the focus back first).
    QPointer<TMdiChild> shown = MdiCTL::GetActiveChild();
    PickerSupport::ClosePicker(this);
    QTimer::singleShot(0, [shown] {
        if (shown && shown->IsLive())
            MdiCTL::FocusChild(shown, QStringLiteral("TShowPass.CmdOKClick"));
    });
}

void TShowPass::CmdExitClick()
{
    // Leaving without a choice remembers the position as well, as OK does.
    RememberedPosition() = pos();
    PickerSupport::ExitPicker(this);
}

void TShowPass::CmdHelpClick() { Msgs::TB_Help(HelpNo); }

void TShowPass::CmdReadMeClick()
{
    if (QListWidgetItem *item = ModuleList->currentItem())
        Common::ShowModuleReadme(item->text());
}

// ---------------------------------------------------------------- actions

bool TShowPass::CmdViewPassage(bool FollowOther)
{
    const int verse = DLLCalls::ReferencePassageToVerseNumber(VSN, LoadVersion, DialogText);
    if (verse < 1) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidVerseReference, DialogText);
        return false;
    }
    AddTabModule(AbbreviationOf(VSN, DefaultVersion));
    const bool newWindow = DLWindow->isEnabled() && DLWindow->isChecked();
    if (!RefreshBox(newWindow, ctVSN, VSN, verse, DefaultVersion)) {
        // No window fits: a window of its own, even where the opening
        // routine would reuse one of another module code.
        const bool saved = MdiForm ? MdiForm->NewWindowFlg : false;
        if (MdiForm && MdiForm->MdiWinState != wsKyvStyle)
            MdiForm->NewWindowFlg = true;
        MdiCTL::TB_Text(nullptr, verse, DefaultVersion, {}, KyvTypes::DataBaseOptions);
        // The flag was raised for this one call, so the user's own setting is put back.
        if (MdiForm)
            MdiForm->NewWindowFlg = saved;
    }
    // Passing false keeps the two view actions from calling each other without end. The result is
    // not used: the passage counts as opened even if the notes fail.
    if (FollowOther && OpenAssociatedResources->isChecked() && DefaultNotes >= 0)
        CmdViewNote(false);
    return true;
}

// The counterpart of CmdViewPassage for a note set. The reading position is set to the first line
// before a window shows the note.
bool TShowPass::CmdViewNote(bool FollowOther)
{
    const int verse = DLLCalls::ReferencePassageToVerseNumber(VSN, LoadVersion, DialogText);
    if (verse < 1) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidNoteReference, DialogText);
        return false;
    }
    AddTabModule(AbbreviationOf(NTS, DefaultNotes));
    DispNote::WindowPositionSetToFirstLine(NTS, DefaultNotes, verse);
    const bool newWindow = DLWindow->isEnabled() && DLWindow->isChecked();
    if (!RefreshBox(newWindow, ctNTS, NTS, verse, DefaultNotes))
        MdiCTL::TB_Note(nullptr, QString(), NTS, DefaultNotes, verse, QString(), false);
    // The form test limits this to the notes use, where the passage is the companion; its result
    // does not affect the answer.
    if (FollowOther && OpenAssociatedResources->isChecked() && FormNo == Msgs::FormViewNotes)
        CmdViewPassage(false);
    return true;
}

// Separates a line number from the text, then resolves the rest as a range of the note set. A
// start below 1 is refused while the dialog is still visible, so the text can be corrected.
bool TShowPass::CmdEditNote()
{
    int line = 0;
    const QString text = Common::SetLineNumber(DialogText, line);
    int first = 0, last = 0;
    if (DLLCalls::GetRange(NTS, DefaultNotes, text, first, last) != 0 || first < 1) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidModuleRange, text);
        return false;
    }
    // Hidden only once the range is valid. processEvents lets the picker vanish from the screen
    // before the editor is started.
    setEnabled(false);
    hide();
    QCoreApplication::processEvents();
    MdiCTL::TB_Edit(nullptr, etNoteSet, NTS, DefaultNotes, first, QString(), QString(), line, 0, esForm);
    return true;
}

// ------------------------------------------------------------ reuse

TMdiChild *TShowPass::RefreshBox(bool NewWindow, TChildType Kind, TNoteType NoteType, int Verse, TNotePtr Module)
{
    if (NewWindow)
        return nullptr;
    // A Bible window is reused only for a version of the same module code; windows of other kinds
    // need only match in kind and note type.
    const TModuleCode code = CodeOf(NoteType, Module);
    const auto fits = [&](TMdiChild *c) {
        return c && c->IsLive() && !c->Frame()->isMinimized() && !c->IsWindowLocked() && c->FormId == Kind &&
               c->NoteType == NoteType && (Kind != ctVSN || CodeOf(NoteType, c->NotePtr) == code);
    };
    TMdiChild *target = PickerSupport::ReusableWindow(fits);
    if (!target)
        return nullptr;
    // Called while the window still has its old module and verse, so it must stay ahead of the
    // changes below.
    DispNote::DispNote_PushItem(target);
    if (Kind == ctVSN)
        target->SetVersionId(Module);
    // The module must be in place before FormRefresh, which receives only the verse number.
    target->NotePtr = Module;
    target->FormRefresh(Verse);
    Tiling::ChildBringToFront(target, QStringLiteral("ShowPass.RefreshBox"));
    // Comes last, when the window already shows the new module and verse that are passed on here.
    MdiCTL::MdiSync(target, Verse, true, NoteType, Module);
    return target;
}
