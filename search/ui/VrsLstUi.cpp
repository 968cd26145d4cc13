/*
 * Edits a list of verses: typed references are parsed into verse numbers, kept in a working list
 * beside the rows of a list box, and their text is shown below. The working list is a counted
 * array, with the count in element 0 and verses from element 1, so row r stands for element r + 1
 * and both must change together. OK copies it to the shared user list, while Save, Quiz and Clear
 * write that list at once. Automatic editing closes the dialog and leaves a row and a verse in
 * file-level variables, which later showings and closings use.
 */
#include "search/ui/VrsLstUi.h"
#include "core/HookGroup.h"

#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"
#include "search/BMQuiz.h"
#include "search/Vlform.h"
#include "search/VrsLst.h"
#include "shell/ShellCommands.h"
#include "textwin/TextBox.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"

#include <QFileInfo>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include <limits>

namespace {

// Verses the editor takes from the last search: the Bible's own numbers (a
// number above them is a version switch or a note, not a verse).
constexpr int LastBibleVerse = 31102;

// The list position restored when the dialog shows again (after automatic
// editing hands control back), the verse the notes windows return to after
// it, and how many closings of the dialog remain until they do.
int g_rememberedPosition = -1;
// A value of -1 means that no return is pending, and done() then leaves the countdown alone.
int g_syncVerse = -1;
int g_syncCountdown = 0;

// Gives the count in element 0, limited to the elements really present, so loops up to it stay
// inside the array. A list {5, 10, 20} counts as 2, a negative count as 0. The empty test comes
// first because there is no element 0 to read.
int Counted(const TVerseListArray &list)
{
    return list.isEmpty() ? 0 : qBound(0, int(list[0]), int(list.size()) - 1);
}

// Gives the reference text in the default Bible. Callers take an empty result to mean that the
// number has no reference to list.
QString Reference(int verse)
{
    return DLLCalls::VrsToRef(VSN, KyvTypes::CurrentBibleVersion, verse, fmXref);
}

// The font of the default Bible's code page, bold when that font asks for it.
QFont BibleFont(const QFont &base, int pointSize)
{
    // GetFont fills all three variables, but its size is not used: the base font keeps its own
    // unless pointSize is above 0.
    QString name;
    int size = 0;
    bool bold = false;
    TextBox::GetFont(DLLCalls::CodePage(VSN, KyvTypes::CurrentBibleVersion), name, size, bold);
    QFont font = base;
    if (!name.isEmpty())
        font.setFamily(name);
    font.setBold(bold);
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

// The catalogue's default notes module, which automatic editing walks.
TNotePtr VrsLstUiDefaultNotes()
{
    // Both a missing catalogue and a negative default give module 0.
    const TNotePtr notes = BibleFil::BibleCtl ? BibleFil::BibleCtl->GetModuleDefault(NTS) : -1;
    return notes < 0 ? 0 : notes;
}

} // namespace

namespace VrsLstUi {

// Tries the entry first as a cross-reference, which counts only if it yields at least one verse,
// and then as a book range. A blank entry returns false before HT is touched; any other entry
// overwrites HT even when it fails.
bool ParseEntry(const QString &Entry, THT &HT)
{
    const QString entry = Entry.trimmed();
    if (entry.isEmpty())
        return false;
    // References are read in the default Bible, as its reference texts are
    // what the list shows.
    HT = THT();
    if (Common::HTPARSE(u'#' + entry, HT, VSN, KyvTypes::CurrentBibleVersion, 0) && HT.XrefType == xtXrefs &&
        Counted(HT.xrefs) > 0)
        return true;
    // Starts afresh, since the first attempt may have left values in HT, and names the default
    // Bible again for the second one.
    HT = THT();
    HT.NoteType = VSN;
    HT.NotePtr = KyvTypes::CurrentBibleVersion;
    return DLLHT::SetBookRange(entry, HT);
}

// The local static is built on the first call, so the hooks can be used even while other static
// objects are still being set up.
THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

// Returns to the starting state: no row to restore and no verse waiting for the notes windows.
void ResetRemembered()
{
    g_rememberedPosition = -1;
    g_syncVerse = -1;
    g_syncCountdown = 0;
}

} // namespace VrsLstUi

TVerseLst::TVerseLst(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("VerseLst"));
    resize(640, 470);
    NewEntry = new QLabel(this);
    NewEntry->setGeometry(12, 10, 300, 18);
    TxtBox = new QComboBox(this);
    TxtBox->setObjectName(QStringLiteral("TxtBox"));
    TxtBox->setEditable(true);
    TxtBox->setGeometry(12, 30, 300, 24);
    VLab = new QLabel(this);
    VLab->setGeometry(12, 62, 300, 18);
    VrsLst = new QListWidget(this);
    VrsLst->setObjectName(QStringLiteral("VrsLst"));
    VrsLst->setGeometry(12, 82, 300, 220);
    VrsTxt = new QPlainTextEdit(this);
    VrsTxt->setObjectName(QStringLiteral("VrsTxt"));
    VrsTxt->setReadOnly(true);
    VrsTxt->setGeometry(12, 312, 616, 146);
    QFont text = VrsTxt->font();
    if (!KyvTypes::Opt.FontName.isEmpty())
        text.setFamily(KyvTypes::Opt.FontName);
    if (KyvTypes::Opt.GetFontSize() > 0)
        text.setPointSize(KyvTypes::Opt.GetFontSize());
    text.setBold(KyvTypes::Opt.FontStyle.Contains(fsBold));
    text.setItalic(KyvTypes::Opt.FontStyle.Contains(fsItalic));
    VrsTxt->setFont(text);

    // Two columns of buttons right of the list; OK, Cancel and Help at the top.
    const auto button = [this](const char *name, const char *caption, int column, int row) {
        // Columns are 104 apart and rows 34: column 2, row 1 (Cancel) lands at x = 324 + 208 = 532
        // and y = 30 + 34 = 64.
        return VB::DialogButton(this, name, QLatin1String(caption), QRect(324 + column * 104, 30 + row * 34, 98, 25));
    };
    CmdOK = button("CmdOK", "OK*", 2, 0);
    CmdExit = button("CmdExit", "Cancel*", 2, 1);
    CmdHelp = button("CmdHelp", "Help*", 2, 2);
    CmdAdd = button("CmdAdd", "Add*", 0, 0);
    CmdInsert = button("CmdInsert", "Insert*", 0, 1);
    CmdChange = button("CmdChange", "Change*", 0, 2);
    CmdDelete = button("CmdDelete", "Delete*", 0, 3);
    CmdSort = button("CmdSort", "Sort*", 0, 4);
    CmdClear = button("CmdClear", "Clear*", 0, 5);
    CmdContext = button("CmdContext", "Context*", 0, 6);
    CmdAddList = button("CmdAddList", "Add List*", 1, 0);
    CmdLoad = button("CmdLoad", "Load*", 1, 1);
    CmdSave = button("CmdSave", "Save*", 1, 2);
    CmdSaveClipboard = button("CmdSaveClipboard", "Clipboard*", 1, 3);
    CmdEdit = button("CmdEdit", "Edit*", 1, 4);
    CmdQuizzing = button("CmdQuizzing", "Quiz", 1, 5);

    const std::pair<QPushButton *, void (TVerseLst::*)()> clicks[] = {
        {CmdAdd, &TVerseLst::CmdAddClick},       {CmdInsert, &TVerseLst::CmdInsertClick},
        {CmdChange, &TVerseLst::CmdChangeClick}, {CmdDelete, &TVerseLst::CmdDeleteClick},
        {CmdSort, &TVerseLst::CmdSortClick},     {CmdClear, &TVerseLst::CmdClearClick},
        {CmdContext, &TVerseLst::CmdContextClick}, {CmdAddList, &TVerseLst::CmdAddListClick},
        {CmdLoad, &TVerseLst::CmdLoadClick},     {CmdSave, &TVerseLst::CmdSaveClick},
        {CmdSaveClipboard, &TVerseLst::CmdSaveClipboardClick}, {CmdEdit, &TVerseLst::CmdEditClick},
        {CmdQuizzing, &TVerseLst::CmdQuizzingClick}, {CmdOK, &TVerseLst::CmdOKClick},
        {CmdExit, &TVerseLst::CmdExitClick},     {CmdHelp, &TVerseLst::CmdHelpClick},
    };
    for (const auto &[b, handler] : clicks)
        connect(b, &QPushButton::clicked, this, handler);
    connect(VrsLst, &QListWidget::itemClicked, this, &TVerseLst::VrsLstClick);
    connect(VrsLst, &QListWidget::itemDoubleClicked, this, &TVerseLst::VrsLstDblClick);
    connect(TxtBox, &QComboBox::editTextChanged, this, &TVerseLst::TxtBoxChange);

    VerseListFileName = KeyRtns::KeyGetTopEntry(ksUserVerseList);
    // With no history yet, a default name is pushed as well as used, so that the history has an
    // entry to offer from then on.
    if (VerseListFileName.isEmpty()) {
        VerseListFileName = KyvTypes::UDPath + QStringLiteral("Verse.Lst");
        KeyRtns::KeyPush(VerseListFileName, ksUserVerseList);
    }
    VerseListCaption = Msgs::GetMessage(Msgs::FormUserVerseList) + QStringLiteral(": ");
    // The caption names the file, not its folders: a long path would push
    // the name out of the title bar.
    setWindowTitle(VerseListFileName == QString(QChar(0xFFFD))
                       ? VerseListCaption
                       : VerseListCaption + QFileInfo(VerseListFileName).fileName());
    // Each call takes the next line of the message begun by FormUserVerseList. The two labels and
    // the buttons below must stay in the order of those lines; Quiz is not among them and keeps
    // its literal caption.
    const auto next = [] { return Msgs::GetMessage(Msgs::mgNextMessage); };
    VCL_FM::SetCaptionForLabel(NewEntry, next(), TxtBox);
    VCL_FM::SetCaptionForLabel(VLab, next(), VrsLst);
    for (QPushButton *b : {CmdAdd, CmdDelete, CmdChange, CmdSort, CmdClear, CmdAddList, CmdLoad, CmdSave,
                           CmdSaveClipboard, CmdContext, CmdInsert, CmdEdit})
        VCL_FM::SetCaptionForButton(b, next());
    Msgs::ClearExcessMessageLines();

    // Works on a copy cut to the counted part, so additions and deletions reach the shared list
    // only when a handler writes them back. An empty list still needs its count element, hence
    // {0}.
    VerseList = Counted(KyvTypes::UserVerseList) > 0 ? KyvTypes::UserVerseList.mid(0, Counted(KyvTypes::UserVerseList) + 1)
                                                     : TVerseListArray{0};
    // Without hits of a search, Add List offers the verses of an open
    // cross-reference or search-results window (the last one visited).
    if (Counted(KyvTypes::SearchVerseList) == 0) {
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            if (TMdiChild *child = MdiCTL::GetChildren(i); child && Counted(child->VerseList) > 0)
                KyvTypes::SearchVerseList = child->VerseList;
    }
    ShowList();
    SetOpts();
    KeyRtns::KeyLoadComboBox(TxtBox, ksVerseReference, true);
    Common::SetFormDefaults(this);
    // References of a Greek or Hebrew Bible are typed and listed in Latin
    // letters: only other code pages bring their own font.
    const TCodePage codePage = DLLCalls::CodePage(VSN, KyvTypes::CurrentBibleVersion);
    if (codePage != CDPG_Greek && codePage != CDPG_Hebrew) {
        TxtBox->setFont(BibleFont(TxtBox->font(), 0));
        VrsLst->setFont(BibleFont(VrsLst->font(), 0));
    }
    // Starts with a blank entry, which leaves OK enabled. FormInit can put a reference there
    // afterwards.
    TxtBox->setEditText(QString());
    if (VrsLst->count() > 0)
        VrsLst->setCurrentRow(0);
    ShowListNumber();
}

TVerseLst::~TVerseLst() = default;

// Only proposes the verse: it joins the list when the user presses Add, Insert or OK.
void TVerseLst::FormInit(int VerseNo) { TxtBox->setEditText(Reference(VerseNo)); }

// Takes the note number of the first notes window found. The -1 for none also tells done() that
// there is nothing to return to.
int TVerseLst::GetVerseToSyncTo()
{
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->NoteType == NTS)
            return child->GetNoteNmbr();
    return -1;
}

// Row 0 is element 1, so the row is shifted by one. With no selection, or a row beyond the count,
// the result is -1, which callers exclude by testing for a number above 0.
int TVerseLst::SelectedVerse() const
{
    const int row = VrsLst->currentRow();
    return row >= 0 && row + 1 <= Counted(VerseList) ? VerseList[row + 1] : -1;
}

// Rebuilds the rows from the working list. Clearing drops the selection, so callers choose a row
// afterwards or leave that to SetOpts.
void TVerseLst::ShowList()
{
    VrsLst->clear();
    for (int i = 1; i <= Counted(VerseList); ++i) {
        const QString reference = Reference(VerseList[i]);
        if (!reference.isEmpty())
            VrsLst->addItem(reference);
    }
}

// Replaces the position at the end of the label by stripping trailing digits and slashes first:
// "Verses 3/12" is cut to "Verses " and becomes "Verses 4/12". Without a current row currentRow()
// is -1, so an empty list shows 0/0.
void TVerseLst::ShowListNumber()
{
    QString caption = VLab->text();
    qsizetype cut = caption.size();
    while (cut > 0 && (caption[cut - 1].isDigit() || caption[cut - 1] == u'/'))
        --cut;
    caption.truncate(cut);
    if (!caption.endsWith(u' '))
        caption += u' ';
    VLab->setText(caption + QString::number(VrsLst->currentRow() + 1) + u'/' + QString::number(VrsLst->count()));
}

void TVerseLst::ShowVrs(int First, int Last, int Caret)
{
    Common::HTPRT(VSN, KyvTypes::CurrentBibleVersion);
    VrsTxt->hide();
    VrsTxt->setFont(BibleFont(VrsTxt->font(), KyvTypes::Opt.GetFloatingWindowFontSize()));
    VrsTxt->clear();
    int caretBlock = 0;
    for (int verse = First; verse <= Last; ++verse) {
        QString text;
        // Stops at the first verse whose text cannot be built, so a Last beyond the end of the
        // Bible just shortens the passage.
        if (DLLVTxt::VerseTxt(VSN, KyvTypes::CurrentBibleVersion, verse, TDataBaseOptions(), text, fmXref, false,
                              KyvTypes::AlternateVersions, false, true) != DLLVTxt::vtBuilt)
            break;
        // Notes the block where the verse will start, as a verse may fill several blocks. An empty
        // document already counts one block, which the first text fills, hence the 1 taken off;
        // later the block count is the number of the next block.
        if (verse == Caret)
            caretBlock = VrsTxt->blockCount() - (VrsTxt->document()->isEmpty() ? 1 : 0);
        VrsTxt->appendPlainText(MarkupCodes::PlainText(text));
    }
    VrsTxt->show();
    QTextCursor cursor(VrsTxt->document()->findBlockByNumber(caretBlock));
    VrsTxt->setTextCursor(cursor);
    VrsTxt->ensureCursorVisible();
    SetOpts();
}

// Brings the buttons into line with the entry and the working list; call it after changing either.
// It also selects the first row when verses exist but none is current, so Delete, Change and
// Context have a verse to act on.
void TVerseLst::SetOpts()
{
    TxtBoxChange();
    const bool any = Counted(VerseList) > 0;
    for (QPushButton *b : {CmdClear, CmdDelete, CmdChange, CmdContext, CmdSave})
        b->setEnabled(any);
    if (any && VrsLst->currentRow() < 0 && VrsLst->count() > 0)
        VrsLst->setCurrentRow(0);
    CmdAddList->setEnabled(Counted(KyvTypes::SearchVerseList) > 0);
    CmdSort->setEnabled(Counted(VerseList) >= 2);
}

void TVerseLst::SetEditFocus() { TxtBox->setFocus(); }

// Runs on each change of the entry. Add and Insert need an entry that parses; OK also accepts a
// blank one, but not text that cannot be read.
void TVerseLst::TxtBoxChange()
{
    const QString entry = TxtBox->currentText();
    THT ht;
    const bool valid = VrsLstUi::ParseEntry(entry, ht);
    CmdAdd->setEnabled(valid);
    CmdInsert->setEnabled(valid);
    CmdOK->setEnabled(valid || entry.trimmed().isEmpty());
}

// Inserts the verses of the entry from the 1-based Position on, keeping their order; a Position
// past the end appends. With five verses, Position 3 and an entry of two, they become elements 3
// and 4 (rows 2 and 3) and the count is 7. False means that the entry did not parse and nothing
// changed; true does not promise that a verse was added.
bool TVerseLst::AddVrs(int Position)
{
    const QString entry = TxtBox->currentText();
    THT ht;
    if (!VrsLstUi::ParseEntry(entry, ht)) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidVerseCrossReference, entry);
        SetEditFocus();
        return false;
    }
    TVerseListArray verses{0};
    Common::HTCOPY(verses, ht);
    const int first = qBound(1, Position, Counted(VerseList) + 1);
    int position = first;
    // Cuts off anything beyond the count and gives an empty array its count element, so that the
    // insert positions below exist.
    VerseList.resize(Counted(VerseList) + 1);
    for (int i = 1; i <= Counted(verses); ++i) {
        Passage = Reference(verses[i]);
        // Skips the number for both the row and the array, which keeps the two in step.
        if (Passage.isEmpty())
            continue;
        VrsLst->insertItem(position - 1, Passage);
        VerseList.insert(position, verses[i]);
        VerseList[0] = VerseList[0] + 1;
        ++position;
    }
    // Selects the first new row. The limit matters when nothing was inserted at the end, where
    // first - 1 would lie one past the last row.
    VrsLst->setCurrentRow(qMin(first - 1, VrsLst->count() - 1));
    SetEditFocus();
    return true;
}

void TVerseLst::CmdAddClick()
{
    // The place of the first new verse, taken before AddVrs raises the count.
    const int first = Counted(VerseList) + 1;
    if (AddVrs(first)) {
        KeyRtns::KeyPush(TxtBox->currentText().trimmed(), ksVerseReference);
        TxtBox->setEditText(QString());
        // False when AddVrs succeeded without adding a verse; element first would then not exist.
        if (first <= Counted(VerseList))
            ShowVrs(VerseList[first], VerseList[first], VerseList[first]);
        SetOpts();
        ShowListNumber();
    }
    SetEditFocus();
}

void TVerseLst::CmdInsertClick()
{
    const int row = VrsLst->currentRow();
    // The row counts from 0 and AddVrs from 1, so the new verses go in front of the selected one:
    // row 2 gives Position 3, and the old element 3 moves down. Without a selection they go to the
    // end.
    const int position = row >= 0 && row < Counted(VerseList) ? row : Counted(VerseList);
    AddVrs(position + 1);
    TxtBox->setEditText(QString());
    SetOpts();
    SetEditFocus();
}

void TVerseLst::RemoveSelected()
{
    const int row = VrsLst->currentRow();
    if (row < 0 || row + 1 > Counted(VerseList))
        return;
    // takeItem hands the item over to the caller, so it must be deleted here. The matching element
    // and the count follow at once.
    delete VrsLst->takeItem(row);
    VerseList.remove(row + 1);
    VerseList[0] = VerseList[0] - 1;
}

void TVerseLst::CmdChangeClick()
{
    VrsTxt->clear();
    // Moves the reference into the entry for editing; it returns to the list only through Add,
    // Insert or OK. The text has to be read before RemoveSelected deletes the item.
    if (QListWidgetItem *item = VrsLst->currentItem())
        TxtBox->setEditText(item->text());
    RemoveSelected();
    SetOpts();
    SetEditFocus();
    if (VrsLst->count() > 0)
        VrsLst->setCurrentRow(0);
    ShowListNumber();
}

void TVerseLst::CmdDeleteClick()
{
    const int row = VrsLst->currentRow();
    RemoveSelected();
    SetOpts();
    // Stays on the same row, which now holds the following verse; after deleting the last of five
    // (row 4) the selection goes to row 3.
    if (VrsLst->count() > 0)
        VrsLst->setCurrentRow(qMin(row, VrsLst->count() - 1));
    if (VrsLst->count() == 0)
        VrsTxt->clear();
    else
        VrsLstClick();
    TxtBox->setEditText(QString());
    SetEditFocus();
    ShowListNumber();
}

void TVerseLst::CmdClearClick()
{
    VrsLst->clear();
    VerseList = {0};
    // Empties the shared list right away, so Cancel does not bring it back.
    KyvTypes::UserVerseList = {0};
    TxtBox->setEditText(QString());
    VrsTxt->clear();
    SetOpts();
    setWindowTitle(VerseListCaption);
    VerseListFileName.clear();
    SetEditFocus();
}

void TVerseLst::CmdSortClick()
{
    // Before :: the compiler looks only for namespaces and types, so this VrsLst is not the list
    // box member of the same name.
    VrsLst::SSort(VerseList);
    VrsLst::SSortDelete(VerseList);
    ShowList();
    SetOpts();
    TxtBox->setEditText(QString());
    SetEditFocus();
    ShowListNumber();
}

void TVerseLst::CmdAddListClick()
{
    const TVerseListArray &working = KyvTypes::SearchVerseList;
    // Drops elements beyond the count, so that the hits follow directly after the last counted
    // verse.
    VerseList.resize(Counted(VerseList) + 1);
    for (int i = 1; i <= Counted(working); ++i)
        if (working[i] >= 1 && working[i] <= LastBibleVerse)
            VerseList.append(working[i]);
    // The count is taken from the new size: three verses and four hits, one of them above 31102,
    // make seven elements and a count of 6.
    VerseList[0] = int(VerseList.size()) - 1;
    KeyRtns::KeyPush(TxtBox->currentText().trimmed(), ksVerseReference);
    TxtBox->setEditText(QString());
    ShowList();
    SetOpts();
    SetEditFocus();
    ShowListNumber();
}

void TVerseLst::CmdContextClick()
{
    const int verse = SelectedVerse();
    // Shows up to five verses on each side with the caret on the chosen one: verse 3 gives 1 to 8.
    // Only the lower end is limited here, as ShowVrs stops by itself at the upper one.
    if (verse > 0)
        ShowVrs(qMax(1, verse - 5), verse + 5, verse);
}

void TVerseLst::CmdLoadClick()
{
    g_rememberedPosition = -1;
    ShellCommands::Handler(miImportVerseList)(nullptr);
    // TVL puts the name accepted with OK at the top of this history, which is how it reaches the
    // title here. The verses come back through the shared user list.
    VerseListFileName = KeyRtns::KeyGetTopEntry(ksUserVerseList);
    setWindowTitle(VerseListCaption + QFileInfo(VerseListFileName).fileName());
    VerseList = Counted(KyvTypes::UserVerseList) > 0 ? KyvTypes::UserVerseList.mid(0, Counted(KyvTypes::UserVerseList) + 1)
                                                     : TVerseListArray{0};
    ShowList();
    if (VrsLst->count() > 0)
        VrsLst->setCurrentRow(0);
    ShowListNumber();
    SetOpts();
    SetEditFocus();
    TxtBox->setEditText(QString());
}

void TVerseLst::CmdSaveClick()
{
    // Must come before the export, which reads the shared list and not the dialog's. With an empty
    // list TVL would export search hits instead; SetOpts keeps Save disabled in that case.
    KyvTypes::UserVerseList = VerseList;
    ShellCommands::Handler(miExportVerseList)(this);
    SetEditFocus();
}

void TVerseLst::CmdSaveClipboardClick()
{
    const bool toEditor = Clpbrd::IsEditorTarget();
    // Text for the editor is built to its line size; for other targets the largest int serves as a
    // width that no line reaches.
    const int width = toEditor ? KyvTypes::Opt.LineSize : std::numeric_limits<int>::max();
    const QStringList lines =
        Vlform::BuildVerseList(QString(), VerseList, width, VSN, KyvTypes::CurrentBibleVersion, false);
    Clpbrd::ClipPutText(lines.join(QStringLiteral("\r\n")), false);
    SetEditFocus();
    Clpbrd::ClipPasteIntoWordProcessor();
}

void TVerseLst::CmdQuizzingClick()
{
    // Stays disabled while the quiz runs, so a second click cannot start another.
    CmdQuizzing->setEnabled(false);
    KyvTypes::UserVerseList = VerseList;
    BMQuiz::Quizzing();
    CmdQuizzing->setEnabled(true);
}

void TVerseLst::CmdEditClick()
{
    if (Counted(VerseList) == 0)
        return;
    // The text windows stay, and so does the desktop they belong to.
    const QString title = MdiForm ? MdiForm->DeskTopTitle : QString();
    MdiCTL::MdiCloseAll(false);
    if (MdiForm) {
        MdiForm->DeskTopTitle = title;
        MdiForm->SetSyncScrolling(true);
    }
    VrsLstUi::Hooks().StatusUpDt();
    const int first = VerseList[1];
    const TNotePtr notes = VrsLstUiDefaultNotes();
    MdiCTL::TB_Text(nullptr, first, KyvTypes::CurrentBibleVersion, KyvTypes::AlternateVersions,
                    KyvTypes::DataBaseOptions);
    g_syncVerse = GetVerseToSyncTo();
    // The closing by CmdOKClick below takes this from 2 to 1; the next closing of the dialog
    // reaches 0, and done() then moves the notes windows back.
    g_syncCountdown = 2;
    const QString pattern = KeyRtns::KeyGetTopEntry(ksFindPattern);
    VrsLst::SaveAutoEdit(KyvTypes::UDPath + QStringLiteral("AutoEdit.Lst"), VerseList, pattern);
    // The entry must be blank before CmdOKClick, which would otherwise add it and leave the dialog
    // open.
    TxtBox->setEditText(QString());
    // Read while the dialog is still open; showEvent selects this row when the dialog comes back.
    const int position = VrsLst->currentRow();
    CmdOKClick();
    g_rememberedPosition = position;
    MdiCTL::MdiSync(nullptr, first, true, NTS, notes);
    MdiCTL::TB_Edit(nullptr, etNoteSet, NTS, notes, first, QString(), pattern, 1, 1, esVerseList);
}

void TVerseLst::CmdOKClick()
{
    // A valid entry not yet added is added first and the dialog stays open, so the user sees the
    // result; a second OK, now with a blank entry, closes it.
    if (CmdAdd->isEnabled() && !TxtBox->currentText().trimmed().isEmpty()) {
        CmdAddClick();
        return;
    }
    KyvTypes::UserVerseList = VerseList;
    accept();
}

void TVerseLst::CmdExitClick() { reject(); }

void TVerseLst::CmdHelpClick()
{
    Msgs::TB_Help(Msgs::HelpEditVerseList);
    SetEditFocus();
}

void TVerseLst::VrsLstClick()
{
    const int verse = SelectedVerse();
    if (verse > 0)
        ShowVrs(verse, verse, verse);
    ShowListNumber();
}

// Copies the reference into the entry but leaves the row in the list, unlike Change.
void TVerseLst::VrsLstDblClick()
{
    VrsLstClick();
    if (QListWidgetItem *item = VrsLst->currentItem())
        TxtBox->setEditText(item->text());
    SetEditFocus();
}

void TVerseLst::showEvent(QShowEvent *event)
{
    VB::TVBDialog::showEvent(event);
    SetEditFocus();
    // The list may have become shorter since the row was noted, hence the limit. The row stays
    // remembered for later showings until Load or ResetRemembered clears it or Edit sets another.
    if (g_rememberedPosition >= 0 && VrsLst->count() > 0)
        VrsLst->setCurrentRow(qMin(g_rememberedPosition, VrsLst->count() - 1));
}

// Qt sends both accept() and reject() through here, so OK and Cancel each count as a closing. At 0
// the notes windows go to the noted verse, and -1 then prevents a repeat.
void TVerseLst::done(int result)
{
    if (g_syncVerse >= 0) {
        --g_syncCountdown;
        if (g_syncCountdown == 0) {
            MdiCTL::MdiSync(nullptr, g_syncVerse, true, NTS, VrsLstUiDefaultNotes());
            g_syncVerse = -1;
        }
    }
    VB::TVBDialog::done(result);
}
