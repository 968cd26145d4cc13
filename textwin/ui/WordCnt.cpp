/*
 * Counts how often a typed word occurs in a list of verses and shows the total in a read-only
 * field. The constructor lays out the controls and then lets FormCreate caption them; FormInit
 * hands over the module, the options and the verse list. Each click on OK reads the verse texts
 * afresh, adds up CountOccurrences verse by verse and overwrites the number. Before FormInit the
 * list is empty, so the total would be 0.
 */
#include "textwin/ui/WordCnt.h"

#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/UniCode.h"
#include "core/ui/CommonForms.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleDat.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "textwin/PrntRTF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace WordCnt {

int CountOccurrences(const QString &Text, const QString &Pattern)
{
    // An empty pattern matches at every position, so without this test the three letters "abc"
    // would count 4.
    if (Pattern.isEmpty())
        return 0;
    int count = 0;
    // The next search starts one character after the last hit, not after its end: "aa" in "aaaa"
    // is found at 0, 1 and 2 and counts 3.
    for (qsizetype at = Text.indexOf(Pattern); at >= 0; at = Text.indexOf(Pattern, at + 1))
        ++count;
    return count;
}

} // namespace WordCnt

namespace {

// Design at 100 %: client 425 x 137.
constexpr int DesignWidth = 425;
constexpr int DesignHeight = 137;

// Whether the current module stores Strong's numbers.
bool CurrentModuleHasStrongs()
{
    // Looks at whatever module is current, so the caller has to make its own module current first.
    return DLLVrsn::MdsPtr && DLLVrsn::MdsPtr->Version && DLLVrsn::MdsPtr->Version->StrongsNumbersFlg();
}

} // namespace

TWordCount::TWordCount(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("WordCount"));
    resize(DesignWidth, DesignHeight);
    SearchWordLab = new QLabel(this);
    SearchWordLab->setObjectName(QStringLiteral("SearchWordLab"));
    SearchWordLab->setGeometry(12, 14, 90, 20);
    SearchWord = new QComboBox(this);
    SearchWord->setObjectName(QStringLiteral("SearchWord"));
    SearchWord->setEditable(true);
    SearchWord->setGeometry(106, 12, 210, 24);
    CountsLab = new QLabel(this);
    CountsLab->setObjectName(QStringLiteral("CountsLab"));
    CountsLab->setGeometry(12, 50, 90, 20);
    Counts = new QLineEdit(this);
    Counts->setObjectName(QStringLiteral("Counts"));
    Counts->setReadOnly(true);
    Counts->setGeometry(106, 48, 100, 24);
    CaseSensitiveSearch = new QCheckBox(this);
    CaseSensitiveSearch->setObjectName(QStringLiteral("CaseSensitiveSearch"));
    CaseSensitiveSearch->setGeometry(106, 84, 210, 20);
    CmdOK = VB::DialogButton(this, "CmdOK", QStringLiteral("OK*"), QRect(332, 12, 80, 25));
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit*"), QRect(332, 46, 80, 25));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(332, 80, 80, 25));
    connect(CmdOK, &QPushButton::clicked, this, &TWordCount::CmdOKClick);
    connect(CmdExit, &QPushButton::clicked, this, &TWordCount::CmdExitClick);
    connect(CmdHelp, &QPushButton::clicked, this, &TWordCount::CmdHelpClick);
    FormCreate();
}

TWordCount::~TWordCount() = default;

void TWordCount::FormCreate()
{
    // The form's message is fetched first, and each mgNextMessage request then continues from it,
    // so the order of these calls decides which control gets which caption.
    setWindowTitle(Msgs::GetMessage(Msgs::FormWordCount));
    VCL_FM::SetCaptionForLabel(SearchWordLab, Msgs::GetMessage(Msgs::mgNextMessage), SearchWord);
    VCL_FM::SetCaptionForLabel(CountsLab, Msgs::GetMessage(Msgs::mgNextMessage), Counts);
    VCL_FM::SetCaptionForCheckBox(CaseSensitiveSearch, Msgs::GetMessage(Msgs::mgNextMessage));
    Msgs::ClearExcessMessageLines();
    Common::SetFormDefaults(this);
}

void TWordCount::FormInit(TNoteType WNoteType, TNotePtr WNotePtr, TDataBaseOptions WOptions,
                          const TVerseListArray &WVerseList, const QString &SelText)
{
    NoteType = WNoteType;
    NotePtr = WNotePtr;
    Options = WOptions;
    VerseList = WVerseList;
    KeyRtns::KeyLoadComboBox(SearchWord, ksSearch, true);
    // Set after the list is loaded, so that the selection is what stands in the edit field.
    if (!SelText.isEmpty())
        SearchWord->setEditText(SelText);
}

void TWordCount::CmdOKClick()
{
    const QString word = SearchWord->currentText();
    // A blank word leaves the earlier total standing. The word itself is not trimmed: blanks typed
    // around it are part of the search.
    if (word.trimmed().isEmpty())
        return;
    Common::HTPRT(NoteType, NotePtr);
    const bool caseSensitive = CaseSensitiveSearch->isChecked();
    const QString pattern = caseSensitive ? word : UniCode::ToLower(word);
    // Works on a copy, so that Strong's numbers switched on for one search don't stay on for the
    // next word.
    TDataBaseOptions options = Options;
    // The order of the tests matters: SetMdsPtr makes the module current before
    // CurrentModuleHasStrongs asks about it. Without dbStrongs a number is counted in the verse
    // text alone.
    if (NoteType == VSN && UniCode::IsNumeric(word) && DLLCalls::SetMdsPtr(NoteType, NotePtr, options, 1) &&
        CurrentModuleHasStrongs())
        options.Include(dbStrongs);
    // The list's count may claim more verses than it holds: only those held
    // are read.
    const int verses = VerseList.isEmpty() ? 0 : std::clamp(int(VerseList[0]), 0, int(VerseList.size()) - 1);
    int total = 0;
    for (int i = 1; i <= verses; ++i) {
        QString text;
        // A verse whose text can't be built adds nothing, and the count goes on with the next one.
        if (DLLVTxt::VerseTxt(NoteType, NotePtr, VerseList[i], options, text, fmText) != DLLVTxt::vtBuilt)
            continue;
        // The marker character goes before counting, so that it can't split a match. Each verse is
        // counted by itself, so a phrase running over into the next verse is not found.
        text.remove(QChar(PrntRTF::MarkerStrongs));
        total += WordCnt::CountOccurrences(caseSensitive ? text : UniCode::ToLower(text), pattern);
    }
    Counts->setText(QString::number(total));
}

void TWordCount::CmdExitClick() { reject(); }

void TWordCount::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpSearchWordCount); }
