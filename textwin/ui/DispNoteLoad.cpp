// Loading a notes-type window's item, its caption, its keys and the
// program-wide reading positions (unit DispNote).
#include "textwin/ui/DispNote.h"

#include "core/CommonMarkup.h"
#include "core/CommonScreen.h"
#include "core/MainForm.h"
#include "core/MsgsOnce.h"
#include "core/NeighbourServices.h"
#include "core/Strtstat.h"
#include "core/UniCodeMarkup.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsSearch.h"
#include "engine/DLLNotes.h"
#include "engine/DLLNotesRTF.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/GrkHeb.h"
#include "textwin/MwpCntrl.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/DispTxt.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/MdicformPopup.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MwpCntrlBox.h"
#include "textwin/ui/RichBox.h"

#include <QAction>
#include <QGuiApplication>
#include <QPointer>

namespace DispNote {

namespace {

constexpr int VkEscape = 27, VkPrior = 33, VkNext = 34, VkLeft = 37, VkUp = 38, VkRight = 39, VkDown = 40;

// The first three fields are the key, the last two the position. The key names an item and no
// window, so two windows showing the same item share one record, and the later save wins.
struct TWindowPosition {
    TNoteType NoteType = ntUndefined;
    TNotePtr NotePtr = -1;
    int NoteNmbr = 0;
    int FirstVisibleLine = 0;
    int SelStart = 0;
};

QList<TWindowPosition> &Positions()
{
    static QList<TWindowPosition> positions;
    return positions;
}

// The pointer points into the list: use it at once, since a later append or clear may leave it
// dangling.
TWindowPosition *FindPosition(TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    for (TWindowPosition &p : Positions())
        if (p.NoteType == noteType && p.NotePtr == notePtr && p.NoteNmbr == noteNmbr)
            return &p;
    return nullptr;
}

bool HasBox(const TMdiChild *child) { return child->MWPBox && TRichBox::IsRichBoxExists(child->MWPBox); }

// A note the user may edit says so in the caption: " {" + the first word of
// the window's Edit item + "}".
QString EditHint(const TMdiChild *Child)
{
    // An item text of "&Edit note" gives " {Edit}". QAction::text() returns a copy, so removing
    // the ampersand leaves the menu itself unchanged. Without the action, or with an empty text,
    // there is no hint.
    const QAction *edit = Child->var_popMenu.value(PopIndex::PopMenuEdit);
    const QString word = edit ? edit->text().remove(QLatin1Char('&')).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty)
                              : QString();
    return word.isEmpty() ? QString() : QStringLiteral(" {") + word + QLatin1Char('}');
}

// The catalogue facts a load needs, read in one visit.
struct TModuleFacts {
    // Tells a module that was not found from one whose facts are simply empty; the other fields
    // keep their defaults then.
    bool Found = false;
    TDataBaseType Storage = dbUndefined;
    QString Title;
    bool RightToLeft = false;
    QString FontName;
    QString FixedFontName;
    quint8 FontStyle = 0;
};

TModuleFacts FactsOf(TNoteType noteType, TNotePtr notePtr)
{
    TModuleFacts facts;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return facts;
    // FindModuleType selects the module that the getters below read from, so they all have to run
    // before EndAccess. That call follows in the not-found case as well.
    if (catalogue->FindModuleType(noteType, notePtr)) {
        facts.Found = true;
        facts.Storage = catalogue->GetModuleDBCode();
        facts.Title = catalogue->GetModuleTitle();
        facts.RightToLeft = catalogue->GetModuleReverseText();
        facts.FontName = catalogue->GetModuleFontName();
        facts.FixedFontName = catalogue->GetModuleFixedFontName();
        facts.FontStyle = catalogue->GetModuleFontStyle();
    }
    catalogue->EndAccess();
    return facts;
}

// A damaged module answers no item instead of ending the program.
bool ReadItem(TNoteType noteType, TNotePtr notePtr, int noteNmbr, TStringList &lines)
{
    if (!BibleFil::BibleCtl)
        return false;
    try {
        return DLLNotes::NoteRead(noteType, notePtr, noteNmbr, lines);
    } catch (const std::exception &) {
        // Lines read before the failure are dropped, so that half an item is not shown as a whole
        // one.
        lines.Clear();
        return false;
    }
}

// Whether the module has the item, asked without the report a failed read makes.
bool ItemExists(TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    // Item numbers start at 1; a smaller one is answered without asking the engine.
    if (noteNmbr < 1 || !BibleFil::BibleCtl)
        return false;
    try {
        // A dbText module is asked by really reading the item, and one without lines counts as
        // missing. Other storage kinds have a test call that needs no read.
        if (BibleFil::BibleCtl->GetModuleTypeDBCode(noteType, notePtr) == dbText) {
            QString header;
            TStringList lines;
            return DLLNotes::NoteTextRead(noteType, notePtr, noteNmbr, header, lines) && lines.Count() > 0;
        }
        return DLLCalls::NoteMTst(noteType, notePtr, noteNmbr);
    } catch (const std::exception &) {
        return false;
    }
}

// The next (or previous) existing item after Current within Limit steps; -1
// when there is none before the module's end (or start): a step never wraps
// round to the other end.
int NextExistingItem(TNoteType noteType, TNotePtr notePtr, int current, bool forward, int limit)
{
    if (!BibleFil::BibleCtl)
        return -1;
    int n = current;
    for (int step = 0; step < limit; ++step) {
        // Limit counts the candidates looked at and not the distance in numbers. A candidate
        // without content is passed over, and the search goes on from it.
        int next = -1;
        try {
            next = DLLCalls::NoteNext(noteType, notePtr, n, 1, forward);
        } catch (const std::exception &) {
            return -1;
        }
        // An answer has to lie strictly in the direction of the step. Going forward from 20, an
        // answer of 3 or of 20 itself means the end was reached and gives -1; this also keeps the
        // loop from standing still.
        if (next < 1 || (forward ? next <= n : next >= n))
            return -1;
        n = next;
        if (ItemExists(noteType, notePtr, n))
            return n;
    }
    return -1;
}

// The options a personal note set's own fonts replace while it loads.
class TPersonalFonts {
public:
    // The three options are saved before the early return, so the destructor can put them back in
    // every case, also when nothing was replaced.
    TPersonalFonts(TNoteType noteType, TNotePtr notePtr, const TModuleFacts &facts)
        : font_(KyvTypes::Opt.FontName), fixed_(KyvTypes::Opt.FixedFontName), style_(KyvTypes::Opt.FontStyle)
    {
        if (!facts.Found || !Common::PersonalNotes(noteType, notePtr))
            return;
        TOpt &opt = KyvTypes::Opt;
        // The note font is compared with the option for personal notes, the fixed font below with
        // the current fixed font. The style is taken over only together with the font name, so a
        // module whose font equals the option leaves the style as it is.
        if (!facts.FontName.isEmpty() && facts.FontName != opt.PersonalNotesFontName) {
            opt.FontName = facts.FontName;
            opt.FontStyle = TFontStyles::FromBits(facts.FontStyle);
        }
        if (!facts.FixedFontName.isEmpty() && facts.FixedFontName != opt.FixedFontName)
            opt.FixedFontName = facts.FixedFontName;
    }
    // Runs on each way out of the load, exceptions included, so that the module's fonts do not
    // stay behind in the program-wide options.
    ~TPersonalFonts()
    {
        KyvTypes::Opt.FontName = font_;
        KyvTypes::Opt.FixedFontName = fixed_;
        KyvTypes::Opt.FontStyle = style_;
    }

private:
    TFontName font_;
    TFontName fixed_;
    TFontStyles style_;
};

TWindowTypes WindowTypeOf(TNoteType noteType)
{
    switch (noteType) {
    case GRK:
    case HEB: return wcLexiconWindow;
    case NTS: return wcNoteWindow;
    default: return wcBookWindow;
    }
}

// Turns raw module lines into what the box takes, in a fixed order: footnote marks, prefixes,
// Greek and Hebrew letters, RTF, and last the punctuation spaces. An exception in the middle part
// skips the rest of that part, but the spaces are still put in.
void PrepareLines(TMdiChild *child, TStringList &lines, bool rightToLeft)
{
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = MwpCntrl::FormatFootNoteBolding(lines[i]);
        if (rightToLeft)
            line = DLLCallsSearch::FormatFootnoteForHebrew(line);
        lines.Put(i, line);
    }
    try {
        // Line by line, so that the verse lists some lines carry stay with them.
        QStringList plain = lines.ToQStringList();
        // The results are matched by index, so the mapping has to keep the number of lines. Only
        // changed lines are written back.
        Analytical::MapToExternalUntranslatedPrefix(child->NoteType, child->NotePtr, plain);
        for (int i = 0; i < lines.Count(); ++i)
            if (plain[i] != lines[i])
                lines.Put(i, plain[i]);
        GrkHeb::ConvertKYVGreekHebrewToUnicode(lines, rightToLeft);
        DLLNotes::NoteConvertToRTF(lines, child->WordWrapFlg, child->NoteType, child->NotePtr, child->GetNoteNmbr());
    } catch (const std::exception &) {
        // Reported where it failed; the lines are shown as far as they came.
    }
    UniCode::UnicodeInsertPunctuationSpaces(lines);
}

// Paragraphs 1..n of the document.
void InsertLines(TMdiChild *child, const TStringList &lines)
{
    const int count = lines.Count();
    for (int i = 0; i < count; ++i) {
        // Progress is reported at every hundredth line after the first, so short items show none.
        if (i > 0 && i % 100 == 0)
            Strtstat::ProgressFormStatus(QString::number(i) + QLatin1Char('/') + QString::number(count));
        QString line = lines[i];
        MwpCntrl::MWPBox_ParaInsert(child->MwpCntrl, i + 1, line);
    }
}

// At most MaxNoteLines of the item's own lines are shown. They are counted
// before the conversion, which puts paragraphs of its own before and after
// them: a note of exactly MaxNoteLines lines is shown whole. The window is
// refreshed often (every move, every change of fonts), so the notice shows
// the first time a note is cut in a session and is only logged after that.
void Truncate(TStringList &lines, TNoteType noteType, TNotePtr notePtr, const QString &moduleTitle, int noteNmbr)
{
    if (lines.Count() <= MaxNoteLines)
        return;
    const QString text = QStringLiteral("Note has too many paragraphs=") + QString::number(MaxNoteLines) +
                         QStringLiteral(" Truncated.");
    // The key holds type, module, title and number, so each cut item gives its own notice once a
    // session.
    const QString key = QStringLiteral("DispNote.Truncated:%1:%2:%3:%4")
                            .arg(static_cast<int>(noteType))
                            .arg(notePtr)
                            .arg(moduleTitle)
                            .arg(noteNmbr);
    if (Msgs::FirstTimeThisSession(key))
        TextWin::SignalContinue(text);
    else
        WinSys::StartupLog(text);
    // Cuts from the end: of 8100 lines the last 4 go.
    while (lines.Count() > MaxNoteLines)
        lines.Delete(lines.Count() - 1);
}

void FocusBox(TMdiChild *child)
{
    if (HasBox(child))
        child->MWPBox->HookRichBoxSetFocus(QStringLiteral("DispNote_FormKeyDown"));
}

// Brings the menu and the tabs into line with the item now shown and gives the keyboard back to
// the text box.
void AfterStep(TMdiChild *child)
{
    MdicformPopup::PopMenuSetup(child);
    MdicformTabs::ShowTabs(child);
    FocusBox(child);
}

// The item's hypertext mark ("Joh 3:16", "G3056").
QString NoteTitle(TMdiChild *Child)
{
    // Without a catalogue, or when formatting fails, the bare item number serves as the title, so
    // that the caption can still be built.
    if (!BibleFil::BibleCtl)
        return QString::number(Child->GetNoteNmbr());
    try {
        return Common::FmtTitle(Child->GetVersionId(), Child->NoteType, Child->NotePtr, Child->GetNoteNmbr());
    } catch (const std::exception &) {
        return QString::number(Child->GetNoteNmbr());
    }
}

// Loads the item the window's fields name. NoSync is false, so a lexicon or commentary window also
// passes its number on to scroll syncing.
void Reload(TMdiChild *child)
{
    DispNote::DispNote_FormLoad(child, child->NoteLang, child->NoteType, child->NotePtr, child->GetNoteNmbr(), false);
}

} // namespace

// ---------------------------------------------------------------- loading

void DispNote_FormLoad(TMdiChild *Child, const QString &Lang, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                       bool NoSync)
{
    // The item comes from the window's own fields and not from these arguments, so callers must
    // set the fields first. NoteNmbr is used only as the start of the topic search below.
    Q_UNUSED(Lang);
    Q_UNUSED(NoteType);
    Q_UNUSED(NotePtr);
    if (HasBox(Child))
        Child->MWPBox->HookRichBoxReload(QStringLiteral("DispNote_FormLoad"));
    const bool catalogued = BibleFil::BibleCtl != nullptr;
    if (catalogued && Child->NoteType == TPC && NoteNmbr > 0) {
        // The first topic at or after the number, following redirections.
        int next = -1;
        try {
            // One step forward from NoteNmbr - 1 lets the number itself be the answer: for topic
            // 12 the search starts at 11 and gives 12 if it exists, else the next one. A failure
            // or a result below 1 leaves the number as it is.
            next = DLLCalls::NoteNext(TPC, Child->NotePtr, NoteNmbr - 1, 1, true);
        } catch (const std::exception &) {
            next = -1;
        }
        if (next > 0)
            Child->SetNoteNmbr(next);
    }
    const TModuleFacts facts = FactsOf(Child->NoteType, Child->NotePtr);
    TStringList lines;
    // The condition below works in stages. A lexicon entry known to be missing is first sought in
    // the other lexicons, and a hit skips the window's own read. Otherwise the own read runs, and
    // if it fails the other lexicons are asked. For types other than GRK and HEB that last call
    // only clears the lines.
    const bool lexicon = Child->NoteType == GRK || Child->NoteType == HEB;
    // An entry the lexicon lacks is looked for in the others before the
    // lexicon's own read reports it missing.
    if (!(lexicon && !ItemExists(Child->NoteType, Child->NotePtr, Child->GetNoteNmbr()) &&
          DispNote_GetMissingGreekHebrewEntry(Child->NoteType, Child->GetNoteNmbr(), lines)) &&
        !ReadItem(Child->NoteType, Child->NotePtr, Child->GetNoteNmbr(), lines))
        DispNote_GetMissingGreekHebrewEntry(Child->NoteType, Child->GetNoteNmbr(), lines);
    // An index item leaves before DocumentStart, so the text and caption are not rebuilt here.
    if (lines.Count() > 0 && DispNote_Dictionary(Child, lines[0]))
        return;
    if (facts.Storage == dbText)
        for (int i = 0; i < lines.Count(); ++i)
            lines.Put(i, QString(lines[i]).remove(QStringLiteral(" \u00A4 ")));
    Common::DeleteInvalidTokenMarkers(lines, true);
    Truncate(lines, Child->NoteType, Child->NotePtr, facts.Title, Child->GetNoteNmbr());
    Child->notelines = lines.Count() > 0 ? 1 : 0;

    // Has to live to the end of the function: the font table, the conversion and the insertion
    // below all run while the module's fonts stand in the options.
    const TPersonalFonts fonts(Child->NoteType, Child->NotePtr, facts);
    try {
        if (catalogued)
            Common::HTXTBOX(Child->NoteType, Child->NotePtr, tbNote, Child->GetChildFontSize(),
                        KyvTypes::Opt.GetFixedFontSize(), false, false);
    } catch (const std::exception &) {
        // The module was reported; the text keeps the last table.
    }
    Child->WindowType = WindowTypeOf(Child->NoteType);
    // The item is made to begin with a flow control line; one that has its own is left alone, and
    // an empty item gets none.
    if (lines.Count() > 0 && !Common::IsDocumentFlowControl(lines[0]))
        lines.Insert(0, QStringLiteral("\\+"));
    // DocumentStart and DocumentEnd run even when no line was read, so a missing item goes through
    // the same steps and still gets its caption.
    Child->DocumentStart();

    // This is the fixed part of the caption, to which DispNote_ShowTitle adds line and percent; it
    // must be set before that call. The edit hint goes only to dbText modules.
    Child->note_title = QStringLiteral("(") + facts.Title + QStringLiteral(") ") +
                        DispTxt::AddWindowName(Child->FormId, Child->NoteType, NoteTitle(Child)) +
                        (facts.Storage == dbText ? EditHint(Child) : QString());
    if (lines.Count() > 0) {
        try {
            DLLCalls::SetMdsPtr(Child->NoteType, Child->NotePtr, {}, 0);
        } catch (const std::exception &) {
            // Reported by the engine; the item's lines were read already.
        }
        // Replaces the provisional 1 or 0 from above. The count includes the flow control line put
        // in front, but not the paragraphs the conversion may add.
        Child->notelines = lines.Count();
        PrepareLines(Child, lines, HasBox(Child) && Child->MWPBox->IsRightToLeft());
        InsertLines(Child, lines);
    }
    Child->DocumentEnd(1, -1, -1);
    // Comes after DocumentEnd because the caption shows the number of lines in the box.
    DispNote_ShowTitle(Child, 1);
    if (!NoSync && (Child->NoteType == GRK || Child->NoteType == HEB || Child->NoteType == NTS))
        Child->SyncScrollingDebounce(Child->GetNoteNmbr());
}

void DispNote_FormInit(TMdiChild *Child, bool NoSmartMove)
{
    if (HasBox(Child)) {
        // The handler is kept by the box and may be called when the window is gone; QPointer turns
        // null then. Exceptions are reported inside it so that they do not pass into the event
        // handling that called it.
        QPointer<TMdiChild> window(Child);
        Child->MWPBox->OnDoubleClick = [window](TShiftState, QPoint) {
            if (!window)
                return;
            try {
                DispNote_TxtBoxDblClick(window);
            } catch (const std::exception &error) {
                TextWin::SignalContinue(QStringLiteral("DispNote_TxtBoxDblClick: ") + QString::fromUtf8(error.what()));
            }
        };
    }
    // The setting is read before the move below may turn it off, and is put back as the last step.
    const bool sync = Child->GetSyncScrolling();
    if (!NoSmartMove && Child->NoteType == NTS && BibleFil::BibleCtl) {
        int verse = -1;
        try {
            verse = Common::SmartNoteMTst(NTS, Child->NotePtr, Child->GetNoteNmbr());
        } catch (const std::exception &) {
            verse = -1;
        }
        // When the look-up names another verse, the window goes there, and the load runs with
        // syncing off, since the number is then not the one that was asked for.
        if (verse != -1 && verse != Child->GetNoteNmbr()) {
            Child->SetNoteNmbr(verse);
            Child->SetSyncScrolling(false);
        }
    }
    DispNote_FormLoad(Child, Child->NoteLang, Child->NoteType, Child->NotePtr, Child->GetNoteNmbr(), NoSmartMove);
    if (!Child->QuitFlg && Child->noteline > 1 && HasBox(Child)) {
        Child->MWPBox->SetSelStart(Child->MWPBox->LineNumberToSelStart(Child->noteline - 1) +
                                   qMax(0, Child->NoteChar - 1));
    }
    Child->SetSyncScrolling(sync);
}

void DispNote_FormRefresh(TMdiChild *Child)
{
    // Read before the reload, which builds the document anew, and written back after it. A start
    // of 0 is not sent to the box.
    const int selStart = Child->MwpCntrl.MemoSelStart;
    Reload(Child);
    Child->MwpCntrl.MemoSelStart = selStart;
    if (selStart != 0 && HasBox(Child))
        Child->MWPBox->SetSelStart(selStart);
}

// Follows a number sent by another window. A commentary first maps the verse to one it has a note
// for, and keeps the given verse when the look-up fails; the result is at least 1. Window types
// that do not take part return unchanged.
void DispNote_FormSync(TMdiChild *Child, int VerseNo)
{
    int verse = VerseNo;
    if (Child->NoteType == NTS && BibleFil::BibleCtl) {
        int smart = -1;
        try {
            smart = Common::SmartNoteMTst(NTS, Child->NotePtr, verse);
        } catch (const std::exception &) {
            smart = -1;
        }
        if (smart != -1)
            verse = smart;
        verse = qMax(1, verse);
    }
    if (Child->NoteType != GRK && Child->NoteType != HEB && Child->NoteType != NTS)
        return;
    // The same item again would only cost a reload and the user's place in it.
    if (verse == Child->GetNoteNmbr())
        return;
    Child->SetNoteNmbr(verse);
    Child->noteline = 1;
    Reload(Child);
}

void DispNote_ShowTitle(TMdiChild *Child, int Line)
{
    const int lines = HasBox(Child) ? Child->MWPBox->LinesInRichBox() : 0;
    QString caption = Child->note_title + QStringLiteral(" (") + QString::number(Line) + QLatin1Char('/') +
                      QString::number(lines);
    caption += lines > 0 ? QLatin1Char(' ') + QString::number(Line * 100 / lines) + QStringLiteral("%)")
                         : QStringLiteral(")");
    Child->FormCaption = caption;
    Child->FormCaptionSet(caption);
}

void DispNote_TxtBoxClick(TMdiChild *Child)
{
    if (!HasBox(Child))
        return;
    int column = 0;
    // DispNote_FormInit reads this line and column to set the selection after its load.
    Child->noteline = Child->MWPBox->PointToLineControlPtrAndColumn(column);
    Child->NoteChar = column;
}

bool DispNote_Dictionary(TMdiChild *Child, const QString &FirstLine)
{
    QStringList tokens = FirstLine.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A leading "\\." token is skipped, so the mark may come first or second. An empty line has no
    // tokens; value(0) is then an empty string, and the answer is false.
    if (tokens.value(0) == QLatin1String("\\."))
        tokens.removeFirst();
    const QString token = tokens.value(0);
    const bool library = token.compare(QLatin1String("$Library"), Qt::CaseInsensitive) == 0;
    if (!library && token.compare(QLatin1String("$Index"), Qt::CaseInsensitive) != 0)
        return false;
    DLLCalls::NoteCls();
    // In a loaded window the dictionary view opens at once; otherwise only the flag is set. The
    // answer is true both ways and makes DispNote_FormLoad stop.
    if (Child->MwpCntrl.MemoLoadedFlg)
        MdiChildHooks::Display.OpenDictionaryIndex(Child->NoteType, Child->NotePtr, Child->GetNoteNmbr(), library);
    else
        Child->ReLoadDictionaryFlg = true;
    return true;
}

// Lines is cleared before anything is tested, so a call for a wrong note type also empties it. The
// first module holding the entry is remembered while the loop looks for one in the interface
// language, and it is read only when no such module could be read.
bool DispNote_GetMissingGreekHebrewEntry(TNoteType NoteType, int NoteNmbr, TStringList &Lines)
{
    Lines.Clear();
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if ((NoteType != GRK && NoteType != HEB) || !catalogue)
        return false;
    // Only the modules the catalogue has of the type, and only those that
    // hold the entry are read: a look-up never reports the others' misses.
    const int modules = catalogue->IndexNoteTypesCount(NoteType);
    TNotePtr first = -1;
    for (TNotePtr module = 0; module < modules; ++module) {
        if (!ItemExists(NoteType, module, NoteNmbr))
            continue;
        if (first == -1)
            first = module;
        const QString language = BibleFil::GetLanguageAbr(NoteType, module);
        catalogue->EndAccess();
        if (language.compare(KyvTypes::Opt.Language, Qt::CaseInsensitive) == 0 &&
            ReadItem(NoteType, module, NoteNmbr, Lines))
            return true;
    }
    return first != -1 && ReadItem(NoteType, first, NoteNmbr, Lines);
}

// ---------------------------------------------------------------- keys

void DispNote_FormKeyDown(TMdiChild *Child, int &Key, bool Ctrl, bool Shift, bool Alt)
{
    // Override cursors are stacked in Qt, so each way out of this function needs its own
    // restoreOverrideCursor.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool commentary = Child->NoteType == NTS;
    const int limit = commentary ? CommentarySearchLimit : ItemSearchLimit;
    if (commentary && (Key == VkPrior || Key == VkNext)) {
        // A commentary pages by chapter and book as a passage window does,
        // one note at a time.
        const int target = DispTxt::DispTxt_NextVerseToDisplay(Key, Ctrl, Shift, Alt, VSN,
                                                               KyvTypes::CurrentBibleVersion, Child->GetNoteNmbr(),
                                                               CommentarySearchLimit);
        // The number is set one beside the target so that the step below tries the target first.
        // For target 500, Page Up sets 501 and steps back, Page Down sets 499 and steps forward;
        // if 500 has no note, the search goes on the same way. With target -1 the key becomes a
        // step of one note.
        if (target != -1)
            Child->SetNoteNmbr(Key == VkPrior ? target + 1 : target - 1);
        Key = Key == VkPrior ? VkUp : VkDown;
    }
    // Lets the plain arrow keys step through a commentary. It must follow the paging above, which
    // needs to know whether Ctrl was really held.
    if (commentary)
        Ctrl = true;
    WinSys::TShiftState shift;
    if (Ctrl)
        shift.Include(WinSys::ssCtrl);
    if (Shift)
        shift.Include(WinSys::ssShift);
    if (Alt)
        shift.Include(WinSys::ssAlt);
    uint16_t key = uint16_t(Key);
    Common::ProjectorModeKeys(key, shift);
    // The tests below see whatever code ProjectorModeKeys left in the 16-bit copy.
    Key = key;

    if (Key == VkEscape || (Ctrl && (Key == VkLeft || Key == VkUp))) {
        WindowPositionSave(Child);
        // Ctrl+Left and Ctrl+Up ask for the previous item from the start; Escape does so only when
        // the history entry names no item.
        bool previous = Key != VkEscape;
        bool moved = false;
        if (Key == VkEscape) {
            // Escape with an empty history is used up and changes nothing; this check is also why
            // the result of the pop below is not looked at.
            if (HistoryCount(Child) < 1) {
                Key = 0;
                QGuiApplication::restoreOverrideCursor();
                return;
            }
            QString lang;
            TNoteType noteType = Child->NoteType;
            TNotePtr notePtr = Child->NotePtr, version = Child->GetVersionId();
            int noteNmbr = Child->GetNoteNmbr(), posn = 0;
            DispNote_PopItem(Child, lang, noteType, notePtr, noteNmbr, posn, version);
            Child->SetVersionId(version);
            // A number of -1 stands for no item: the window keeps its own type, module and number,
            // and the step to the previous item starts from them.
            if (noteNmbr == -1) {
                previous = true;
            } else {
                Child->NoteLang = lang;
                Child->NoteType = noteType;
                Child->NotePtr = notePtr;
                Child->SetNoteNmbr(noteNmbr);
                moved = true;
            }
        }
        if (previous) {
            const int item = NextExistingItem(Child->NoteType, Child->NotePtr, Child->GetNoteNmbr(), false, limit);
            if (item != -1) {
                Child->SetNoteNmbr(item);
                moved = true;
            }
        }
        // With no item found the text stays as it is. The position is applied after the reload,
        // since it refers to lines of the new text.
        if (moved) {
            Reload(Child);
            WindowPositionApply(Child);
            AfterStep(Child);
        }
        Key = 0;
    } else if (Ctrl && (Key == VkRight || Key == VkDown)) {
        Key = 0;
        WindowPositionSave(Child);
        const int item = NextExistingItem(Child->NoteType, Child->NotePtr, Child->GetNoteNmbr(), true, limit);
        if (item != -1 && item != Child->GetNoteNmbr()) {
            // Saved while the window still holds the item being left. Steps in a commentary are
            // not recorded, and neither are steps back; otherwise Escape would walk through them
            // one by one.
            if (!commentary)
                DispNote_PushItem(Child);
            Child->SetNoteNmbr(item);
            Reload(Child);
            WindowPositionApply(Child);
        }
        // Runs even when there was no next item, so the focus returns to the text box in either
        // case.
        AfterStep(Child);
    }
    QGuiApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- reading positions

void WindowPositionSave(TMdiChild *Child)
{
    if (!HasBox(Child))
        return;
    // Looking for a record first keeps one per item, so saving again overwrites the old position.
    TWindowPosition *record = FindPosition(Child->NoteType, Child->NotePtr, Child->GetNoteNmbr());
    if (!record) {
        Positions().append({Child->NoteType, Child->NotePtr, Child->GetNoteNmbr(), 0, 0});
        // Fetched after the append, because the list may move its elements when it grows.
        record = &Positions().last();
    }
    record->FirstVisibleLine = Child->MWPBox->GetFirstVisibleLineNumber();
    record->SelStart = Child->MWPBox->GetSelStart();
}

// The stored line number is turned into a text position of the box as it is now. Without a box the
// result is 0, though SelStart still gets the remembered value.
int WindowPositionRestore(TMdiChild *Child, int &SelStart)
{
    const TWindowPosition *record = FindPosition(Child->NoteType, Child->NotePtr, Child->GetNoteNmbr());
    if (!record) {
        SelStart = 0;
        return 0;
    }
    SelStart = record->SelStart;
    return HasBox(Child) ? Child->MWPBox->LineNumberToSelStart(record->FirstVisibleLine) : 0;
}

void WindowPositionApply(TMdiChild *Child)
{
    const TWindowPosition *record = FindPosition(Child->NoteType, Child->NotePtr, Child->GetNoteNmbr());
    if (!record || !HasBox(Child))
        return;
    TRichBox *box = Child->MWPBox;
    // The text may have fewer lines than when the position was saved; the scroll is skipped if the
    // line is not there.
    if (box->IsValidLineControlPtr(record->FirstVisibleLine))
        box->ScrollBarPositionCommand(record->FirstVisibleLine);
    // The remembered selection start may lie off the screen the user left:
    // it is kept without scrolling back to it.
    Child->MwpCntrl.MemoSelStart = record->SelStart;
    // Kept inside the present text: a remembered 900 in a text of 700 characters becomes 700.
    // MemoSelStart keeps the remembered value.
    box->SetSelStartVariable(qBound(0, record->SelStart, box->GetTextSize()));
}

// Changes an existing record only. An item without one needs nothing, as WindowPositionRestore
// answers 0 for it.
void WindowPositionSetToFirstLine(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)
{
    if (TWindowPosition *record = FindPosition(NoteType, NotePtr, NoteNmbr)) {
        record->FirstVisibleLine = 0;
        record->SelStart = 0;
    }
}

// Forgets the positions of all windows, as they share the one list.
void ClearWindowPositions() { Positions().clear(); }

int WindowPositionCount() { return int(Positions().size()); }

} // namespace DispNote
