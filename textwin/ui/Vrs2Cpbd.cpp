/*
 * Lets the user pick a Bible version and a reference or verse list, then puts those verses on the
 * clipboard and hands them on to a word processor or the editor. A copy runs from the chosen
 * version through the parsed reference to a flat verse list, which is cut into runs; each run
 * becomes one quoted passage followed by its reference. The text is gathered in MemoBuf, once for
 * RTF when that format is chosen and once more for plain text. The user's choices live in two
 * function-local statics that outlast the form, so a newly made form starts from what the last one
 * stored.
 */
#include "textwin/ui/Vrs2Cpbd.h"

#include "core/Common.h"
#include "core/HelpIds.h"
#include "core/KeyRtns.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/StrPos.h"
#include "core/Strtstat.h"
#include "core/ui/CommonForms.h"
#include "core/ui/CommonListBoxes.h"
#include "core/ui/FormControls.h"
#include "core/ui/KeyRtnsUi.h"
#include "core/ui/VCL_FM.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLVTxt.h"
#include "textwin/RichBoxTypes.h"
#include "textwin/poprtns.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/MwpCntrlBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace Vrs2Cpbd {

// The form reaches the range dialog through SetRanges in here, called from CmdSetRangeClick.
TExportHooks Hooks;

namespace {

// Design at 100 %: client 595 x 387.
constexpr int DesignWidth = 595;
constexpr int DesignHeight = 387;
// Number of words in the settings text. It sizes the box array in RestoreSettings, so a box added
// there must also be added to SaveSettings at the same position.
constexpr int SettingsWords = 4;
const QString CRLF = QStringLiteral("\r\n");

QString &SettingsText()
{
    // Kept for the life of the process and shared by the get and set routines below and by the
    // form's RestoreSettings and SaveSettings.
    static QString text;
    return text;
}

// The catalogue entry of a Bible version, read under its access bracket.
template <typename F>
auto WithBible(TNotePtr version, F read) -> decltype(read(*BibleFil::BibleCtl))
{
    using R = decltype(read(*BibleFil::BibleCtl));
    // Without a catalogue no access has begun, so this returns before EndAccess can be reached.
    // The caller gets a default value, the same as for a version that is not found.
    if (!BibleFil::BibleCtl)
        return R{};
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    R value{};
    if (catalogue.FindModuleType(VSN, version))
        value = read(catalogue);
    // Runs whether or not the version was found, so that each lookup is paired with its end. The
    // value has to be read before this point.
    catalogue.EndAccess();
    return value;
}

TCodePage CodePageOf(TNotePtr version)
{
    return WithBible(version, [](TBibleCtl &c) { return c.GetModuleCodePage(); });
}

bool IsFrenchStyle() { return Services::ShellQueries.AutoFormatVerseStyleToEnglish() == vsFrench; }

// The verses of a parsed link, without its count element.
QList<int> VersesOf(const TVerseListArray &list)
{
    // Element 0 holds the count and is capped by the elements really present: {3, 10, 11} claims
    // three but yields 10 and 11. An empty list, or a count of zero or less, gives no verses.
    QList<int> verses;
    const int count = list.isEmpty() ? 0 : qMin<int>(list[0], int(list.size()) - 1);
    for (int i = 1; i <= count; ++i)
        verses.append(list[i]);
    return verses;
}

// "a, 0, b" becomes a..b.
QList<int> Expanded(const QList<int> &list)
{
    // HTCOPY works on counted lists, so the count is put back in front: 5, 0, 8 goes in as {3, 5,
    // 0, 8}. The target starts as a counted list of zero verses.
    TVerseListArray counted{int(list.size())};
    counted.append(list);
    THT ht;
    ht.xrefs = counted;
    TVerseListArray verses{0};
    Common::HTCOPY(verses, ht);
    return VersesOf(verses);
}

TFormatType MenuBookNames()
{
    return Common::ModuleQueryHooks().MenuBookNames();
}

} // namespace

TMainWindowChoices &MainWindowChoices()
{
    // Read when a form is created and when its alternate versions are set; written back by a copy,
    // and in part when the form closes.
    static TMainWindowChoices choices;
    return choices;
}

QString GetVersesToClipboardSettings() { return SettingsText(); }

// Takes effect in the next form created, because RestoreSettings runs from FormCreate. An open
// form overwrites this text when it copies or closes.
void SetVersesToClipboardSettings(const QString &Text) { SettingsText() = Text; }

QString GetOpeningDoubleQuote() { return IsFrenchStyle() ? QStringLiteral("\u00AB ") : QStringLiteral("\u201C"); }

QString GetClosingDoubleQuote() { return IsFrenchStyle() ? QStringLiteral("\u00BB") : QStringLiteral("\u201D"); }

// Blanks each colour code up to the next space, or to the end of the text when no space follows.
// The length stays the same while looping, so the search can go on from the same position, and the
// overwritten backslash keeps it from finding the same code again. In "a\cf2 b" positions 1 to 4
// become spaces, leaving five between a and b; GetDataText passes the result to DeleteSpaces.
QString RemoveColourRtfCode(const QString &Text)
{
    QString text = Text;
    for (qsizetype at = text.indexOf(QLatin1String("\\cf")); at >= 0; at = text.indexOf(QLatin1String("\\cf"), at)) {
        qsizetype end = text.indexOf(u' ', at);
        if (end < 0)
            end = text.size();
        for (qsizetype i = at; i < end; ++i)
            text[i] = u' ';
    }
    text.remove(QStringLiteral(" {*}"));
    return text;
}

} // namespace Vrs2Cpbd

using namespace Vrs2Cpbd;

TExport2ClipBoard::TExport2ClipBoard(QWidget *parent) : VB::TVBDialog(parent)
{
    setObjectName(QStringLiteral("Export2ClipBoard"));
    resize(DesignWidth, DesignHeight);
    const auto check = [this](const char *name, const QRect &at) {
        auto *box = new QCheckBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(at);
        return box;
    };
    VerseReferenceLab = new QLabel(this);
    VerseReferenceLab->setObjectName(QStringLiteral("VerseReferenceLab"));
    VerseReferenceLab->setGeometry(12, 12, 300, 18);
    VerseReference = new QComboBox(this);
    VerseReference->setObjectName(QStringLiteral("VerseReference"));
    VerseReference->setEditable(true);
    VerseReference->setGeometry(12, 32, 300, 24);
    SelVersionLab = new QLabel(this);
    SelVersionLab->setObjectName(QStringLiteral("SelVersionLab"));
    SelVersionLab->setGeometry(12, 66, 300, 18);
    SelVersion = new QListWidget(this);
    SelVersion->setObjectName(QStringLiteral("SelVersion"));
    SelVersion->setGeometry(12, 86, 300, 150);
    CopyUserVerseList = check("CopyUserVerseList", QRect(330, 12, 250, 20));
    CopyAlternateVersion = check("CopyAlternateVersion", QRect(330, 36, 250, 20));
    CopyIncludeVerseNumbers = check("CopyIncludeVerseNumbers", QRect(330, 60, 250, 20));
    CopyIncludeStrongs = check("CopyIncludeStrongs", QRect(330, 84, 250, 20));
    CopyIncludeFootnotes = check("CopyIncludeFootnotes", QRect(330, 108, 250, 20));
    CopyIncludeVariants = check("CopyIncludeVariants", QRect(330, 132, 250, 20));
    CopyInParagraphMode = check("CopyInParagraphMode", QRect(330, 156, 250, 20));
    CopyClipBoard = new QGroupBox(this);
    CopyClipBoard->setObjectName(QStringLiteral("CopyClipBoard"));
    CopyClipBoard->setGeometry(12, 248, 300, 76);
    CopyRTFMode = new QRadioButton(CopyClipBoard);
    CopyRTFMode->setObjectName(QStringLiteral("CopyRTFMode"));
    CopyRTFMode->setGeometry(10, 22, 280, 20);
    CopyRTFMode->setChecked(true);
    CopyTextMode = new QRadioButton(CopyClipBoard);
    CopyTextMode->setObjectName(QStringLiteral("CopyTextMode"));
    CopyTextMode->setGeometry(10, 46, 280, 20);
    CmdCopy = VB::DialogButton(this, "CmdCopy", QStringLiteral("Copy*"), QRect(330, 200, 120, 25));
    CmdCopyExit = VB::DialogButton(this, "CmdCopyExit", QStringLiteral("Copy && Exit*"), QRect(460, 200, 120, 25));
    CmdExit = VB::DialogButton(this, "CmdExit", QStringLiteral("Exit*"), QRect(330, 234, 120, 25));
    CmdHelp = VB::DialogButton(this, "CmdHelp", QStringLiteral("Help*"), QRect(460, 234, 120, 25));
    CmdSetRange = VB::DialogButton(this, "CmdSetRange", QStringLiteral("Set Range*"), QRect(330, 268, 120, 25));
    // The trailing asterisks above mark design captions, which FormCreate replaces with message
    // texts; the doubled ampersand is how Qt shows a single one.
    CmdCopyExit->setDefault(true);
    BringToFrontTimer = new QTimer(this);
    BringToFrontTimer->setObjectName(QStringLiteral("BringToFrontTimer"));
    BringToFrontTimer->setSingleShot(true);
    BringToFrontTimer->setInterval(1000);
    connect(CmdCopy, &QPushButton::clicked, this, [this] { CmdCopyClick(); });
    connect(CmdCopyExit, &QPushButton::clicked, this, [this] { CmdCopyExitClick(); });
    connect(CmdExit, &QPushButton::clicked, this, [this] { CmdExitClick(); });
    connect(CmdHelp, &QPushButton::clicked, this, [this] { CmdHelpClick(); });
    connect(CmdSetRange, &QPushButton::clicked, this, [this] { CmdSetRangeClick(); });
    // The activated signal comes from the user's own picks, so the items that CmdCopyClick inserts
    // by code do not trigger it.
    connect(VerseReference, qOverload<int>(&QComboBox::activated), this, [this] { VerseReferenceClick(); });
    connect(BringToFrontTimer, &QTimer::timeout, this, [this] { BringToFrontTimerTimer(); });
    // Must come last: it fills captions and states into controls that all have to exist by now.
    FormCreate();
}

TExport2ClipBoard::~TExport2ClipBoard() = default;

void TExport2ClipBoard::FormCreate()
{
    using Msgs::GetMessage;
    setWindowTitle(GetMessage(Msgs::FormSendVersesToClipBoard));
    // Each call fetches the message after the previous one, so the captions below depend on their
    // order. Moving, adding or dropping a line shifts the text of all the controls that follow it,
    // unless the message list changes with it.
    const auto next = [] { return GetMessage(Msgs::mgNextMessage); };
    VCL_FM::SetCaptionForButton(CmdSetRange, next());
    CopyClipBoard->setTitle(next());
    VCL_FM::SetCaptionForRadioButton(CopyRTFMode, next());
    VCL_FM::SetCaptionForRadioButton(CopyTextMode, next());
    VCL_FM::SetCaptionForCheckBox(CopyUserVerseList, next());
    VCL_FM::SetCaptionForCheckBox(CopyAlternateVersion, next());
    VCL_FM::SetCaptionForCheckBox(CopyIncludeVerseNumbers, next());
    VCL_FM::SetCaptionForLabel(VerseReferenceLab, next(), VerseReference);
    VCL_FM::SetCaptionForLabel(SelVersionLab, next(), SelVersion);
    VCL_FM::SetCaptionForCheckBox(CopyIncludeStrongs, next());
    VCL_FM::SetCaptionForCheckBox(CopyIncludeFootnotes, next());
    VCL_FM::SetCaptionForCheckBox(CopyIncludeVariants, next());
    VCL_FM::SetCaptionForButton(CmdCopy, next());
    VCL_FM::SetCaptionForCheckBox(CopyInParagraphMode, next());
    Msgs::ClearExcessMessageLines();

    // Element 0 is the count, so a list that exists but holds no verses leaves the box disabled.
    CopyUserVerseList->setEnabled(!KyvTypes::UserVerseList.isEmpty() && KyvTypes::UserVerseList[0] > 0);
    Alternates = KyvTypes::AlternateVersions;
    CopyAlternateVersion->setEnabled(!Alternates.isEmpty());
    KeyRtns::KeyLoadComboBox(VerseReference, ksVerseReference, false);
    VerseReference->setEditText(QString());
    const TMainWindowChoices &choices = MainWindowChoices();
    SetTextMode(Clpbrd::IsEditorTarget() ? false : choices.CopyRTFMode);
    // A remembered tick is taken over only if the box is enabled. CmdCopyClick looks at the tick
    // alone, so a ticked but disabled box would make it copy from an empty list.
    CopyUserVerseList->setChecked(choices.CopyUserVerseList && CopyUserVerseList->isEnabled());
    CopyAlternateVersion->setChecked(choices.CopyAlternateVersion && CopyAlternateVersion->isEnabled());
    CopyIncludeVerseNumbers->setChecked(choices.CopyIncludeVerseNumbers);
    RestoreSettings();
    if (choices.CopyRTFMode)
        CopyRTFMode->setChecked(true);
    else
        CopyTextMode->setChecked(true);
    Common::SetFormDefaults(this);
    // Made from the two captions as the form shows them, once the form's
    // defaults have replaced the design captions ("Exit*").
    const auto plain = [](QString caption) {
        // Drops the hot-key marker and the design asterisk, so "E&xit" gives "Exit" and "Exit*"
        // does too. Otherwise the joined caption would carry the markers of both buttons.
        caption.remove(QLatin1Char('&'));
        if (caption.endsWith(QLatin1Char('*')))
            caption.chop(1);
        return caption;
    };
    CmdCopyExit->setText(plain(CmdCopy->text()) + QStringLiteral(" && ") + plain(CmdExit->text()));
    // The joined caption has lost its hot-key markers, so a key is assigned after the text is set.
    FormControls::GiveFreeHotKey(this, CmdCopyExit);
}

// Replaces the list FormCreate took from the global one. The tick is worked out again from the
// remembered choice, since the box may have been disabled until now.
void TExport2ClipBoard::SetAlternateVersions(const TAltVersion &Versions)
{
    Alternates = Versions;
    CopyAlternateVersion->setEnabled(!Alternates.isEmpty());
    CopyAlternateVersion->setChecked(MainWindowChoices().CopyAlternateVersion && CopyAlternateVersion->isEnabled());
}

// RTF is chosen only if it is asked for and the clipboard target takes RTF; in the other cases the
// text button is set.
void TExport2ClipBoard::SetTextMode(bool Formatted)
{
    if (Formatted && Clpbrd::ClipWPUsesRTF())
        CopyRTFMode->setChecked(true);
    else
        CopyTextMode->setChecked(true);
}

// Prepares the form for one use, after the constructor has loaded the remembered choices. A Verse
// of zero or less leaves the reference box as it is. PreviousCodePage is set to that of the
// starting version, so SelectVersion leaves the format alone until a version with another code
// page is picked.
void TExport2ClipBoard::FormInit(TNotePtr Version, int Verse, bool AppendToClipboard, bool)
{
    Append = AppendToClipboard;
    AutoCloseFlg = false;
    VersionId = Version;
    if (Verse > 0)
        VerseReference->setEditText(DLLCalls::VrsToRef(VSN, VersionId, Verse, fmXref));
    SelVersion->clear();
    QListWidgetItem *chosen = nullptr;
    // Version numbers are tried from 0 upwards until the catalogue has no such entry. The found
    // flag separates that end from an entry that exists but is not selected: both give an empty
    // caption, but only the first may stop the loop.
    for (TNotePtr version = 0;; ++version) {
        bool found = false;
        // The item opens with the abbreviation: SelectVersion reads the
        // version back from the caption's first word.
        const QString caption = WithBible(version, [&found](TBibleCtl &c) {
            found = true;
            return c.GetModuleSelected() ? c.GetModuleAbr() + QStringLiteral(" - ") + c.GetModuleTitle()
                                         : QString();
        });
        if (!found)
            break;
        if (caption.isEmpty())
            continue;
        auto *item = new QListWidgetItem(caption, SelVersion);
        if (version == VersionId)
            chosen = item;
    }
    if (chosen) {
        SelVersion->setCurrentItem(chosen);
        SelVersion->scrollToItem(chosen, QAbstractItemView::PositionAtTop);
    }
    Common::SortListBox(SelVersion);
    PreviousCodePage = CodePageOf(VersionId);
}

// Brings VersionId and VersionName in line with the list; the copy builds its link from that name,
// so this has to run before it. With no current item, or a caption whose version is not
// recognised, the earlier version stays.
void TExport2ClipBoard::SelectVersion()
{
    if (QListWidgetItem *item = SelVersion->currentItem()) {
        const TNotePtr chosen = poprtns::PopNotePtr(item->text());
        if (chosen >= 0)
            VersionId = chosen;
    }
    const TCodePage codePage = CodePageOf(VersionId);
    // The format follows the version only when the code page changes, so a choice the user made by
    // hand survives further copies from the same version. Going from English to another code page
    // asks for RTF, and going back to English selects text.
    if (codePage != PreviousCodePage)
        SetTextMode(codePage != CDPG_English);
    PreviousCodePage = codePage;
    VersionName = DispTxt::Abbreviation(VSN, VersionId);
    // One alternate that does not pass the check against the chosen version clears the box for the
    // whole list.
    for (TNotePtr alternate : Alternates)
        if (!poprtns::PopAltVrsnCheck(VersionId, alternate))
            CopyAlternateVersion->setChecked(false);
}

// After a copy the reference box is empty: Copy & Exit (and Enter, its
// key) then has nothing left to copy and only closes the form.
void TExport2ClipBoard::CmdCopyExitClick()
{
    // Keeps a timer still running from an earlier copy from raising the form while this one is
    // copying or closing.
    BringToFrontTimer->stop();
    if (VersesCopiedToClipboard > 0 && VerseReference->currentText().trimmed().isEmpty() &&
        !CopyUserVerseList->isChecked()) {
        CmdExitClick();
        return;
    }
    // CmdCopyClick closes the form itself once the copy is done. An empty or invalid reference
    // returns earlier, so the form stays open for a correction.
    AutoCloseFlg = true;
    CmdCopyClick();
}

// Stores the choices, settles the version, gets the verse list from the user's list or from the
// typed reference, and only then touches the clipboard. The two early returns, for an empty
// reference and for one that gives no verses, both come before that point.
void TExport2ClipBoard::CmdCopyClick()
{
    SaveSettings();
    VersesCopiedToClipboard = 0;
    TMainWindowChoices &choices = MainWindowChoices();
    // Taken before SelectVersion, which may clear the alternate-version box, so the user's own
    // choice is remembered and not the adjusted one.
    choices.CopyUserVerseList = CopyUserVerseList->isChecked();
    choices.CopyAlternateVersion = CopyAlternateVersion->isChecked();
    choices.CopyIncludeVerseNumbers = CopyIncludeVerseNumbers->isChecked();
    // When the editor is the target, the format button is not written back and the remembered
    // choice for word processors stays as it was.
    if (!Clpbrd::IsEditorTarget())
        choices.CopyRTFMode = CopyRTFMode->isChecked();
    VerseCount = 0;
    SelectVersion();
    QString names = VersionName;
    if (CopyAlternateVersion->isChecked())
        for (TNotePtr alternate : Alternates)
            names += QLatin1Char('-') + DispTxt::Abbreviation(VSN, alternate);

    QList<int> verses;
    bool parsed = true;
    if (CopyUserVerseList->isChecked()) {
        // The user's list is used for one copy only; the next one reads the reference box again.
        // The tick itself was already remembered above.
        CopyUserVerseList->setChecked(false);
        verses = VersesOf(KyvTypes::UserVerseList);
    } else {
        const QString reference = VerseReference->currentText().trimmed();
        if (reference.isEmpty())
            return;
        KeyRtns::KeyPush(reference, ksVerseReference);
        // Keeps the drop-down in step with the stored history, newest first. Only the top entry is
        // compared, so repeating the last reference adds nothing, while an older one is inserted
        // again at the top.
        if (VerseReference->count() == 0)
            VerseReference->addItem(reference);
        else if (VerseReference->itemText(0) != reference)
            VerseReference->insertItem(0, reference);
        // The reference is turned into a link that names its version, for example "#/ABC John
        // 3:16", after conversion to the English verse style. VersionName must therefore already
        // be set by SelectVersion.
        const QString link = Services::NotesQueries.FormatVerseStyleToEnglish(QStringLiteral("#/") + VersionName +
                                                                              QLatin1Char(' ') + reference);
        THT ht;
        parsed = Common::HTPARSE(link, ht, VSN, VersionId, -1);
        // The list opens with the switch to the named version.
        if (parsed)
            verses = VersesOf(ht.xrefs).mid(1);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A list without verses counts as a parse failure, also when it came from the user's list. The
    // wait cursor set above is restored on this path and on the normal one.
    if (verses.isEmpty())
        parsed = false;
    VerseReference->setEditText(QString());
    if (!parsed) {
        QApplication::restoreOverrideCursor();
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidVerseReference, DLLCalls::Parserr());
        return;
    }
    // Emptied only now: a reference that is empty or does not parse leaves
    // what the user had on the clipboard.
    if (!Append)
        Clpbrd::ClipClr();
    Clpbrd::TDataText data;
    if (CopyRTFMode->isChecked())
        data.RTF = GetDataText(true, verses, names);
    // Both passes count in PutVerse. Without this reset, five verses copied as RTF and text would
    // count as ten.
    VersesCopiedToClipboard = 0;
    data.ANSI = GetDataText(false, verses, names);
    Clpbrd::ClipAppendRTF(data, true);
    Clpbrd::ClipPasteIntoWordProcessor();
    QApplication::restoreOverrideCursor();
    if (Clpbrd::IsEditorTarget() || AutoCloseFlg) {
        CmdExitClick();
    } else {
        // The form stays open for another copy; the timer brings it back to the front after one
        // second, once the paste has had time to run.
        VerseReference->setEditText(QString());
        BringToFrontTimer->start();
    }
}

// Builds the whole text in one format. BuildingRtf and MemoBuf are shared with PutVerses and
// PutVerse, so the two formats have to be built one after the other. The string set selected on
// entry is put back at the end.
QString TExport2ClipBoard::GetDataText(bool Formatted, const QList<int> &List, const QString &Names)
{
    BuildingRtf = Formatted;
    const DLLCalls::TStringTypes previous = DLLCalls::HTSelect(0);
    const TOpt &opt = KyvTypes::Opt;
    if (Formatted) {
        Common::HTXTBOX(VSN, VersionId, tbClipBoard, opt.GetPrinterFontSize(), opt.PrinterFixedFontSize, true, false);
        MemoBuf = MwpCntrl::MWPBox_BuildRTFHeader(this, true, opt.PrinterFontName, opt.PrinterFixedFontName,
                                                     opt.GetPrinterFontSize(), opt.PrinterFontStyle, VersionId,
                                                     Alternates, wcPassageWindow);
    } else {
        Common::HTPRT(VSN, VersionId);
        MemoBuf.clear();
    }
    VerseCount = 0;
    Strtstat::ProgressFormBegin(cpCopyingVersesToClipboard, VersionName);
    const bool paragraphs = CopyInParagraphMode->isChecked();
    // In paragraph mode ranges stay together and become one passage each. Otherwise the list is
    // expanded to single verses, and each verse gets its own quotes and its own reference.
    const QList<int> list = paragraphs ? List : Expanded(List);
    for (qsizetype i = 0; i < list.size();) {
        const int first = list[i];
        int last = first;
        // A zero between two verses marks a range: for 10, 0, 12, 20 the first round takes 10 to
        // 12 and moves on by three, the second takes 20 alone. In paragraph mode neighbouring
        // single verses are joined too, so 5, 6, 7 becomes one run from 5 to 7.
        if (i + 2 < list.size() && list[i + 1] == 0) {
            last = list[i + 2];
            i += 3;
        } else {
            ++i;
            while (paragraphs && i < list.size() && list[i] == last + 1)
                last = list[i++];
        }
        // Entries of zero or less, and ranges that end before they start, are passed over.
        if (first > 0 && last >= first)
            PutVerses(first, last, Names);
    }
    // The brace closes the group opened by the RTF header. For plain text the colour codes go
    // first, because blanking them leaves runs of spaces for DeleteSpaces to deal with.
    QString text;
    if (Formatted)
        text = MemoBuf + QLatin1Char('}');
    else
        text = RemoveControlCharactersFromText(Common::DeleteSpaces(RemoveColourRtfCode(MemoBuf)));
    Strtstat::ProgressFormEnd(cpCopyingVersesToClipboard);
    DLLCalls::HTSelect(previous);
    return text;
}

// Writes one passage: opening quote, verses, closing quote and the reference in brackets. The read
// options are taken from the boxes anew for each run.
void TExport2ClipBoard::PutVerses(int First, int Last, const QString &Names)
{
    const bool formatted = BuildingRtf;
    ReadOptions = {};
    if (CopyIncludeStrongs->isChecked())
        ReadOptions.Include(dbStrongs);
    if (CopyIncludeFootnotes->isChecked())
        ReadOptions.Include(dbFootNotes);
    if (CopyIncludeVariants->isChecked())
        ReadOptions.Include(dbVariants);
    VerseCount = 0;
    bool firstVerse = true;
    MemoBuf += QLatin1Char(' ') + GetOpeningDoubleQuote();
    for (int v = First; v <= Last; ++v) {
        if (++VerseCount % 100 == 0)
            Strtstat::ProgressFormStatus(QString::number(VerseCount));
        // A break is made only strictly inside the run: for verses 10 to 12 only 11 can cause one.
        // The quotation is closed and opened again around it, and firstVerse is set so that no
        // space follows the new opening quote.
        if (CopyInParagraphMode->isChecked() && First < v && v < Last && DLLVTxt::IsNewParagraph(VSN, v)) {
            firstVerse = true;
            MemoBuf = StrPos::TrimRight(MemoBuf) + GetClosingDoubleQuote() +
                      (formatted ? QStringLiteral("\\par \\par ") : CRLF + CRLF) + GetOpeningDoubleQuote();
        }
        bool read = false;
        // With alternates the versions of a verse follow each other. The first one that cannot be
        // read stops the chain and, through read, the rest of the run; what was already written
        // stays and still gets its closing quote and reference.
        if (CopyAlternateVersion->isChecked()) {
            // Each version's verse carries its version's name, as the text
            // windows' own copy gives it.
            read = PutVerse(VersionId, v, fmTextAbbr, firstVerse);
            for (TNotePtr alternate : Alternates)
                if (read)
                    read = PutVerse(alternate, v, fmTextAbbr, firstVerse);
        } else {
            // A single verse, or a copy without verse numbers, gets no number at all. Where a
            // later verse opens a chapter, the chapter is shown as well: in a run from 3:35 to 4:2
            // only 4:1 uses the chapter-and-verse format.
            TFormatType format = fmTextClipboard;
            if (!CopyIncludeVerseNumbers->isChecked() || First == Last)
                format = fmNothing;
            else if (v > First && DLLCalls::ReferenceToVerseNumber(VSN, VersionId, v) == 1)
                format = fmChapterVerseClipboard;
            read = PutVerse(VersionId, v, format, firstVerse);
        }
        if (!read)
            break;
    }
    MemoBuf = StrPos::TrimRight(MemoBuf) + GetClosingDoubleQuote();
    QString reference = RunReference(First, Last);
    // Closes the bracket that RunReference opened, giving for example " (John 3:16-18 ABC)", or
    // "ABC-DEF" for the names when an alternate is included.
    PassageReference = QLatin1Char(' ') + reference + QLatin1Char(' ') + Names + QLatin1Char(')');
    if (formatted) {
        QString shown = PassageReference;
        const TCodePage codePage = CodePageOf(VersionId);
        // For other code pages the reference is set in font 10 of the RTF font table and the text
        // then returns to font 1.
        if (codePage != CDPG_English && codePage != CDPG_Greek && codePage != CDPG_Hebrew)
            shown = QStringLiteral("\\f10") + shown + QStringLiteral("\\f1");
        MemoBuf += DLLCalls::HTStr(QStringLiteral("\\!") + shown + QStringLiteral("\\!")) +
                   QStringLiteral("\\par \\par ");
    } else {
        MemoBuf += PassageReference + CRLF + CRLF;
    }
}

// Shortens the end of the run to what differs from its start: "(John 3:16-18" within a chapter,
// "(John 3:16-4:2" across chapters, and a full second reference across books. The opening bracket
// is included; PutVerses adds the closing one after the version names.
QString TExport2ClipBoard::RunReference(int First, int Last) const
{
    QString reference = QStringLiteral("(") + DLLCalls::VrsToRef(VSN, VersionId, First, MenuBookNames());
    if (Last == First)
        return reference;
    const auto book = [this](int verse) { return DLLCalls::ReferenceToBookNumber(VSN, VersionId, verse); };
    const auto chapter = [this](int verse) { return DLLCalls::ReferenceToChapterNumber(VSN, VersionId, verse); };
    const QString verse = QString::number(DLLCalls::ReferenceToVerseNumber(VSN, VersionId, Last));
    reference += QLatin1Char('-');
    if (book(First) != book(Last))
        return reference + DLLCalls::VrsToRef(VSN, VersionId, Last, MenuBookNames());
    if (chapter(First) != chapter(Last))
        return reference + QString::number(chapter(Last)) + QLatin1Char(':') + verse;
    return reference + verse;
}

bool TExport2ClipBoard::PutVerse(TNotePtr Version, int Verse, TFormatType Format, bool &FirstVerse)
{
    // Counts each read that is tried, so a verse copied in two versions counts twice.
    // CmdCopyExitClick only needs to know whether the number is above zero.
    ++VersesCopiedToClipboard;
    QString text;
    int result = DLLVTxt::vtNotBuilt;
    try {
        result = DLLVTxt::VerseTxt(VSN, Version, Verse, ReadOptions, text, Format, false, Alternates,
                                   false, false);
    } catch (const std::exception &) {
        // A damaged module ends the run; the verses before it stay.
        result = DLLVTxt::vtNotBuilt;
    }
    if (result != DLLVTxt::vtBuilt)
        return false;
    // The verse's own paragraph marks and line ends are taken out, because PutVerses decides where
    // paragraphs break.
    text.remove(QStringLiteral("\\par "));
    text.remove(CRLF);
    text = text.trimmed();
    // The first verse after an opening quote gets no space before it. Later verses get one, except
    // that an empty verse adds none when the buffer already ends in a space.
    if (FirstVerse)
        FirstVerse = false;
    else if (!text.isEmpty() || !MemoBuf.endsWith(u' '))
        MemoBuf += QLatin1Char(' ');
    MemoBuf += StrPos::TrimRight(text);
    // RTF readers ignore bare line ends, so this only splits the source into lines and does not
    // show in the result.
    if (BuildingRtf)
        MemoBuf += CRLF;
    return true;
}

// The words are matched to the boxes by position, so this order must equal that in SaveSettings. A
// text with fewer words is allowed: value() returns an empty string for a missing one.
void TExport2ClipBoard::RestoreSettings()
{
    const QStringList words = SettingsText().split(u' ', Qt::SkipEmptyParts);
    QCheckBox *const boxes[SettingsWords] = {CopyIncludeStrongs, CopyIncludeFootnotes, CopyIncludeVariants,
                                             CopyInParagraphMode};
    for (int i = 0; i < SettingsWords; ++i)
        boxes[i]->setChecked(BibleFil::StrToBoolEx(words.value(i)));
}

void TExport2ClipBoard::SaveSettings()
{
    QStringList words;
    for (QCheckBox *box : {CopyIncludeStrongs, CopyIncludeFootnotes, CopyIncludeVariants, CopyInParagraphMode})
        words << BibleFil::BoolToStr(box->isChecked());
    SettingsText() = words.join(u' ');
}

void TExport2ClipBoard::CmdSetRangeClick()
{
    QString range;
    bool confirmed = false;
    VB::StepAside(this, [&] {
        // The version picked in the list is settled first, so that the range dialog works on that
        // version and not on an earlier one.
        SelectVersion();
        range = VerseReference->currentText();
        confirmed = Hooks.SetRanges(range, VersionId);
    });
    // The dialog changes range in place; it reaches the reference box only if it was confirmed.
    if (confirmed)
        VerseReference->setEditText(range);
    VerseReference->setFocus();
}

// Closing also stores the format and the four include and paragraph boxes, even if nothing was
// copied. The ticks for the user's list, alternates and verse numbers are remembered by a copy
// alone.
void TExport2ClipBoard::CmdExitClick()
{
    if (!Clpbrd::IsEditorTarget())
        MainWindowChoices().CopyRTFMode = CopyRTFMode->isChecked();
    BringToFrontTimer->stop();
    SaveSettings();
    accept();
}

void TExport2ClipBoard::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is masked out so that both Enter keys act alike. Enter with Shift, Ctrl or
    // another modifier goes on to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        (CmdCopyExit->isEnabled() ? CmdCopyExit : CmdCopy)->click();
        event->accept();
        return;
    }
    VB::TVBDialog::keyPressEvent(event);
}

void TExport2ClipBoard::CmdHelpClick() { Msgs::TB_Help(Msgs::HelpVersesToClipboard); }

void TExport2ClipBoard::VerseReferenceClick() { VerseReference->setEditText(VerseReference->currentText()); }

void TExport2ClipBoard::BringToFrontTimerTimer()
{
    raise();
    activateWindow();
}
