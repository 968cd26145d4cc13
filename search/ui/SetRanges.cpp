/*
 * Lets the user pick a verse range by book, chapter and verse for its start and its end, and hands
 * it back as text. FormInit must run before the dialog is shown: it chooses the module whose books
 * are listed, keeps pointers to the caller's range and result flag, and turns the incoming text
 * into selections. List rows count from zero, while verse references and the finished text count
 * from one. Clicking a book or chapter refills the lists that depend on it and pulls the other end
 * along if the two would cross. The caller's range changes only on OK.
 */
#include "search/ui/SetRanges.h"

#include "core/HelpIds.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVrsn.h"
#include "shell/MdiFormState.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The parent given here owns the list and deletes it, so the dialog's list pointers need no
// clean-up of their own.
QListWidget *MakeList(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(geometry);
    return list;
}

QLabel *MakeLabel(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    return label;
}

// The list holds exactly "1" .. Count, its selection Wanted limited to the
// list, scrolled to the top.
void FillNumbers(QListWidget *list, int count, int wanted)
{
    // A negative count is treated as an empty list, which then gets no selection.
    count = qMax(count, 0);
    while (list->count() > count)
        delete list->takeItem(list->count() - 1);
    while (list->count() < count)
        list->addItem(QString::number(list->count() + 1));
    // Callers may pass the largest int to mean the last entry: with 31 entries it becomes row 30.
    // A negative wish becomes row 0.
    const int row = qBound(0, wanted, qMax(count - 1, 0));
    if (count > 0) {
        list->setCurrentRow(row);
        list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
    }
}

// Tells whether the range must be picked from the module's own books; for other modules, a
// negative number or no catalogue, FormInit falls back to the current Bible.
bool OwnBooks(TNotePtr version)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || version < 0)
        return false;
    bool own = false;
    if (catalogue->FindModuleType(VSN, version)) {
        const TModuleCode code = catalogue->GetModuleCode();
        own = code == mcNonStdBible || code == mcApocrypha || code == mcKoran;
    }
    // Ends the access begun by the look-up whether or not the module was found, so no return may
    // be placed between the two.
    catalogue->EndAccess();
    return own;
}

} // namespace

TSetRanges::TSetRanges(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("SetRanges"));
    resize(520, 330);
    FromBookLab = MakeLabel(this, "FromBookLab", {12, 8, 180, 18});
    FromChapterLab = MakeLabel(this, "FromChapterLab", {196, 8, 80, 18});
    FromVerseLab = MakeLabel(this, "FromVerseLab", {280, 8, 60, 18});
    FromBook = MakeList(this, "FromBook", {12, 28, 180, 110});
    FromChapter = MakeList(this, "FromChapter", {196, 28, 80, 110});
    FromVerse = MakeList(this, "FromVerse", {280, 28, 60, 110});
    ToBookLab = MakeLabel(this, "ToBookLab", {12, 146, 180, 18});
    ToChapterLab = MakeLabel(this, "ToChapterLab", {196, 146, 80, 18});
    ToVerseLab = MakeLabel(this, "ToVerseLab", {280, 146, 60, 18});
    ToBook = MakeList(this, "ToBook", {12, 166, 180, 110});
    ToChapter = MakeList(this, "ToChapter", {196, 166, 80, 110});
    ToVerse = MakeList(this, "ToVerse", {280, 166, 60, 110});
    RangeBible = new QRadioButton(this);
    RangeBible->setObjectName(QStringLiteral("RangeBible"));
    RangeBible->setGeometry(12, 290, 150, 20);
    RangeOT = new QRadioButton(this);
    RangeOT->setObjectName(QStringLiteral("RangeOT"));
    RangeOT->setGeometry(166, 290, 150, 20);
    RangeNT = new QRadioButton(this);
    RangeNT->setObjectName(QStringLiteral("RangeNT"));
    RangeNT->setGeometry(320, 290, 150, 20);
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK*"), QRect(420, 28, 88, 25));
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit*"), QRect(420, 62, 88, 25));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(420, 96, 88, 25));
    CmdOK->setDefault(true);
    connect(CmdOK, &QPushButton::clicked, this, &TSetRanges::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TSetRanges::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TSetRanges::CmdHelpClick);
    // The radio buttons react to clicked, not toggled, so RangeClear can uncheck them without
    // setting a range.
    connect(RangeBible, &QRadioButton::clicked, this, &TSetRanges::RangeBibleClick);
    connect(RangeOT, &QRadioButton::clicked, this, &TSetRanges::RangeOTClick);
    connect(RangeNT, &QRadioButton::clicked, this, &TSetRanges::RangeNTClick);
    // itemClicked is raised by the mouse, not by setCurrentRow. Code that moves a selection
    // therefore has to call the click handler itself when the dependent lists must follow.
    connect(FromBook, &QListWidget::itemClicked, this, [this] {
        FromBookClick();
        FromBook->setFocus();
    });
    connect(ToBook, &QListWidget::itemClicked, this, [this] {
        ToBookClick();
        ToBook->setFocus();
    });
    connect(FromChapter, &QListWidget::itemClicked, this, [this] {
        FromChapterClick();
        FromChapter->setFocus();
    });
    connect(ToChapter, &QListWidget::itemClicked, this, [this] {
        ToChapterClick();
        ToChapter->setFocus();
    });
}

TSetRanges::~TSetRanges() = default;

// Without a main window, or with one of another type, the cast gives null and long book names are
// used.
TFormatType TSetRanges::BookNameFormat() const
{
    const auto *state = dynamic_cast<const TMdiFormState *>(MdiForm);
    return state ? state->MenuBookNames : fmXrefLong;
}

// Selects the module in the engine's shared MdsPtr and returns a borrowed pointer, or null when
// that fails. It is asked for again at each use instead of being stored, since the shared
// selection can change in between.
const TDBControl *TSetRanges::Bible() const
{
    if (!DLLCalls::SetMdsPtr(VSN, DefaultVersion, {}, 0) || !DLLVrsn::MdsPtr || !DLLVrsn::MdsPtr->Version)
        return nullptr;
    return DLLVrsn::MdsPtr->Version.get();
}

void TSetRanges::FormInit(QString &RangeValue, TNotePtr VersionID, bool &ResultFlag)
{
    const bool own = OwnBooks(VersionID);
    // Set before anything else, because Bible and the reference conversions all work on this
    // module.
    DefaultVersion = own ? VersionID : KyvTypes::CurrentBibleVersion;
    for (QRadioButton *button : {RangeBible, RangeOT, RangeNT})
        button->setEnabled(!own);
    // Both addresses are kept until OK is clicked, so the caller's variables must outlive the
    // dialog.
    RangePtr = &RangeValue;
    ResultPtr = &ResultFlag;
    // Leaving by any way other than OK then reports failure.
    ResultFlag = false;
    RangeText = RangeValue;

    setWindowTitle(Msgs::GetMessage(Msgs::FormSetStartingAndEndingRange));
    // These calls name no particular message, so each caption depends on its place in the
    // sequence; reordering them would swap the labels.
    VCL_FM::SetCaptionForLabel(FromBookLab, Msgs::GetMessage(Msgs::mgNextMessage), FromBook);
    VCL_FM::SetCaptionForLabel(FromChapterLab, Msgs::GetMessage(Msgs::mgNextMessage), FromChapter);
    VCL_FM::SetCaptionForLabel(FromVerseLab, Msgs::GetMessage(Msgs::mgNextMessage), FromVerse);
    VCL_FM::SetCaptionForLabel(ToBookLab, Msgs::GetMessage(Msgs::mgNextMessage), ToBook);
    VCL_FM::SetCaptionForLabel(ToChapterLab, Msgs::GetMessage(Msgs::mgNextMessage), ToChapter);
    VCL_FM::SetCaptionForLabel(ToVerseLab, Msgs::GetMessage(Msgs::mgNextMessage), ToVerse);
    VCL_FM::SetCaptionForRadioButton(RangeBible, Msgs::GetMessage(Msgs::mgNextMessage));
    VCL_FM::SetCaptionForRadioButton(RangeOT, Msgs::GetMessage(Msgs::mgNextMessage));
    VCL_FM::SetCaptionForRadioButton(RangeNT, Msgs::GetMessage(Msgs::mgNextMessage));
    Msgs::ClearExcessMessageLines();
    Common::SetFormDefaults(this);

    FromBook->clear();
    ToBook->clear();
    if (const TDBControl *bible = Bible()) {
        // Both lists get the same books in the same order, which lets the handlers compare rows
        // directly to see which end comes first.
        const bool abbreviations = BookNameFormat() == fmXref;
        for (int book = 0; book < bible->TotalBooks(); ++book) {
            const QString name = abbreviations ? bible->GetBookAbr(book) : bible->GetBooks(book);
            FromBook->addItem(name);
            ToBook->addItem(name);
        }
    }
    int first = 1, last = 1;
    // An empty or unreadable range starts at verse 1 for both ends, dropping whatever the failed
    // call left in the variables.
    if (RangeText.isEmpty() || !DLLCalls::SearchRg(VSN, DefaultVersion, RangeText,
                                                   Msgs::GetMessage(Msgs::ControlDefaultBibleRanges), first, last)) {
        first = 1;
        last = 1;
    }
    // An end before the start collapses to the start: 500 and 300 give 500 to 500.
    SetRange(first, qMax(first, last));
}

void TSetRanges::SetRange(int First, int Last)
{
    SetListBoxes(FromBook, FromChapter, First, FromVerse);
    SetListBoxes(ToBook, ToChapter, Last, ToVerse);
}

// Splits one running verse number into book, chapter and verse rows. A book outside the list
// leaves all three lists as they were.
void TSetRanges::SetListBoxes(QListWidget *Books, QListWidget *Chapters, int Verse, QListWidget *Verses)
{
    const int book = DLLCalls::ReferenceToBookNumber(VSN, DefaultVersion, Verse) - 1;
    const int chapter = DLLCalls::ReferenceToChapterNumber(VSN, DefaultVersion, Verse) - 1;
    const int verse = DLLCalls::ReferenceToVerseNumber(VSN, DefaultVersion, Verse) - 1;
    if (book < 0 || book >= Books->count())
        return;
    Books->setCurrentRow(book);
    Books->scrollToItem(Books->item(book), QAbstractItemView::PositionAtTop);
    SetChapters(book, Chapters, chapter);
    // Uses the chapter row really selected, since SetChapters may have limited the wanted one.
    SetVerses(book, Chapters->currentRow(), verse, Verses);
}

void TSetRanges::SetChapters(int Book, QListWidget *Chapters, int Wanted)
{
    const TDBControl *bible = Bible();
    // Chapters are numbered through the whole Bible, so a book's count is the distance to the next
    // book's first chapter: starts of 50 and 90 give 40. The last book needs an index entry after
    // it too.
    const int count = bible ? bible->GetBookChapterIndex(Book + 1) - bible->GetBookChapterIndex(Book) : 0;
    FillNumbers(Chapters, count, Wanted);
}

void TSetRanges::SetVerses(int Book, int Chapter, int Wanted, QListWidget *Verses)
{
    const TDBControl *bible = Bible();
    // The book's first chapter plus the row gives the running chapter number: first chapter 50 and
    // row 2 look up 52.
    const int count = bible ? bible->GetVersesPerChapter(bible->GetBookChapterIndex(Book) + Chapter) : 0;
    FillNumbers(Verses, count, Wanted);
}

void TSetRanges::RangeClear()
{
    // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity is lifted for
    // the moment of the change.
    for (QRadioButton *button : {RangeBible, RangeOT, RangeNT}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// SetRange bypasses the click handlers, and with them RangeClear, so the chosen button stays
// checked.
void TSetRanges::RangeBibleClick()
{
    if (const TDBControl *bible = Bible())
        SetRange(1, bible->TotalVerses());
}

void TSetRanges::RangeOTClick()
{
    // The two testaments meet without a gap: if the first New Testament verse is 23146, this range
    // ends at 23145 and the other begins at 23146.
    if (const TDBControl *bible = Bible())
        SetRange(1, bible->FirstNTVerseBase() - 1);
}

void TSetRanges::RangeNTClick()
{
    if (const TDBControl *bible = Bible())
        SetRange(bible->FirstNTVerseBase(), bible->TotalVerses());
}

// A new starting book begins at its first chapter and verse. If the end lies in an earlier book,
// it moves to the end of this one: start row 5 and end row 2 become 5 and 5. The nested call then
// finds equal rows and goes no further. Within one book no chapter check is needed, as nothing
// precedes 1:1.
void TSetRanges::FromBookClick()
{
    RangeClear();
    SetChapters(FromBook->currentRow(), FromChapter, 0);
    SetVerses(FromBook->currentRow(), 0, 0, FromVerse);
    if (ToBook->currentRow() < FromBook->currentRow()) {
        ToBook->setCurrentRow(FromBook->currentRow());
        ToBookClick();
    }
}

void TSetRanges::ToBookClick()
{
    RangeClear();
    // The largest int selects the last chapter, and below the last verse, so a newly chosen end
    // book is included whole.
    SetChapters(ToBook->currentRow(), ToChapter, std::numeric_limits<int>::max());
    SetVerses(ToBook->currentRow(), ToChapter->currentRow(), std::numeric_limits<int>::max(), ToVerse);
    if (ToBook->currentRow() < FromBook->currentRow()) {
        FromBook->setCurrentRow(ToBook->currentRow());
        FromBookClick();
    }
}

void TSetRanges::FromChapterClick()
{
    RangeClear();
    SetVerses(FromBook->currentRow(), FromChapter->currentRow(), 0, FromVerse);
    // Chapter rows are comparable only within one book. An end chapter that is too early moves to
    // this chapter and its last verse.
    if (FromBook->currentRow() == ToBook->currentRow() && ToChapter->currentRow() < FromChapter->currentRow()) {
        ToChapter->setCurrentRow(FromChapter->currentRow());
        ToChapterClick();
    }
}

void TSetRanges::ToChapterClick()
{
    RangeClear();
    SetVerses(ToBook->currentRow(), ToChapter->currentRow(), std::numeric_limits<int>::max(), ToVerse);
    // The mirror case: a start chapter later than the new end moves back to it, at verse 1.
    if (FromBook->currentRow() == ToBook->currentRow() && ToChapter->currentRow() < FromChapter->currentRow()) {
        FromChapter->setCurrentRow(ToChapter->currentRow());
        FromChapterClick();
    }
}

// Writes abbreviated book names even when the lists show full ones, and adds one to each row. With
// Gen as the abbreviation, rows 0, 0, 0 and 0, 2, 15 give "Gen 1:1 - Gen 3:16".
QString TSetRanges::SelectedRangeText() const
{
    const TDBControl *bible = Bible();
    const bool abbreviations = BookNameFormat() == fmXref;
    const auto abbreviation = [&](const QListWidget *books) {
        if (abbreviations && books->currentItem())
            return books->currentItem()->text();
        return bible ? bible->GetBookAbr(books->currentRow()) : QString();
    };
    const auto number = [](const QListWidget *list) { return QString::number(list->currentRow() + 1); };
    return abbreviation(FromBook) + u' ' + number(FromChapter) + u':' + number(FromVerse) + QStringLiteral(" - ") +
           abbreviation(ToBook) + u' ' + number(ToChapter) + u':' + number(ToVerse);
}

void TSetRanges::CmdOKClick()
{
    // Both results are written before the dialog closes, so they are ready when exec returns to
    // the caller.
    if (RangePtr)
        *RangePtr = SelectedRangeText();
    if (ResultPtr)
        *ResultPtr = true;
    accept();
}

// The caller's range keeps its old text and the flag stays false from FormInit.
void TSetRanges::CmdExitClick() { reject(); }

void TSetRanges::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpSetRange); }
