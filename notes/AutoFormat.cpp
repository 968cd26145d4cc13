// The auto formatter's driver: AutoFormat over an editor's work space,
// FormatNote (the paragraph reflow alone) and the step that decides which
// paragraph comes next. The note-set runs are in AutoFormatNoteSet.cpp.
#include "notes/SermonFormat.h"
#include "notes/AutoFormat.h"
#include "core/HookGroup.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/ParagraphMarker.h"
#include "core/StrngLst.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "notes/AutoFmtChars.h"
#include "notes/AutoFmtHooks.h"
#include "notes/AutoFmtLines.h"
#include "notes/AutoFmtLists.h"
#include "notes/AutoFmtNotation.h"
#include "notes/AutoFmtRefs.h"
#include "notes/AutoFormatHooks.h"
#include "notes/EditHooks.h"
#include "notes/Editrtns.h"
#include "search/DictCtl.h"
#include "search/GrkHeb.h"

#include <exception>

namespace AutoFmt {

using NoteParagraph::TTextType;

TAutoFormatHooks &AutoFormatHooks()
{
    static TAutoFormatHooks hooks;
    return hooks;
}
const Services::THookGroup AutoFormatHooksGroup([] { AutoFormatHooks(); });

namespace {

// The sermon collection's layout and verse-number steps, before the text is
// joined; then its hyphen step, the sermon text and hymns and the
// scanned-text clean-up.
void FormatSermonLayout(TStringList &Lines)
{
    QStringList lines = Lines.ToQStringList();
    SermonFormat::FormatSpurgeonSermon(lines);
    SermonFormat::FormatSpurgeonSermonsVerseNumbers(lines);
    Lines.SetLines(lines);
}

void FormatSermonFinish(TStringList &Lines)
{
    QStringList lines = Lines.ToQStringList();
    SermonFormat::FormatSpurgeonHyphens(lines, false);
    SermonFormat::FormatSpurgeonSermonsOCR(lines);
    Lines.SetLines(lines);
}

// The busy cursor for the life of a run, off again on every way out.
class TDriverBusyCursor {
public:
    TDriverBusyCursor() { AutoFormatHooks().BusyCursor(true); }
    ~TDriverBusyCursor() { AutoFormatHooks().BusyCursor(false); }
    TDriverBusyCursor(const TDriverBusyCursor &) = delete;
    TDriverBusyCursor &operator=(const TDriverBusyCursor &) = delete;
};

// A registered list for the life of a scope.
class TDriverList {
public:
    explicit TDriverList(const QString &Owner) : owner_(Owner), list_(StrngLst::TStringListCreate(Owner)) {}
    ~TDriverList() { StrngLst::TStringListFreeAndNil(owner_, list_); }
    TDriverList(const TDriverList &) = delete;
    TDriverList &operator=(const TDriverList &) = delete;
    TStringList &operator*() const { return *list_; }
    TStringList *operator->() const { return list_; }

private:
    QString owner_;
    TStringList *list_;
};

// The rules that take the work space see Lines through it.
void RunDriverRule(TWorkSpace &WorkSpace, TStringList &Lines, void (*Rule)(TWorkSpace &))
{
    QStringList shown = Lines.ToQStringList();
    QStringList *saved = WorkSpace.Lines;
    WorkSpace.Lines = &shown;
    Rule(WorkSpace);
    WorkSpace.Lines = saved;
    Lines.SetLines(shown);
}

// The commentary shorthand of a note on a verse: "ver. 3" and "chap. 2" read
// as references in the note's own book and chapter, and an abbreviation in
// front of a bold verse number dropped.
QString ExpandCommentaryShorthand(QString Text, int NoteNmbr, QString &ReferenceText)
{
    static const QString prefixes[] = {QStringLiteral(" "), QStringLiteral("("), QStringLiteral("\n")};
    static const QString abbreviations[] = {QStringLiteral("ver."), QStringLiteral("vers."), QStringLiteral("v."),
                                            QStringLiteral("vv.")};
    const QString bold = BoldCode();
    for (const QString &prefix : prefixes)
        for (const QString &abbreviation : abbreviations)
            Text.replace(prefix + abbreviation + u' ' + bold, u' ' + bold);
    Text = StripVerseHyperLinks(Text);

    const QString reference = DLLCalls::VrsToRef(VSN, KyvTypes::CurrentBibleVersion, NoteNmbr, fmXrefStandard);
    ReferenceText = reference;
    if (reference.trimmed().isEmpty())
        return Text;
    QString spaced = reference;
    spaced.replace(u':', u' ');
    const QString book = DllMisc::Token(spaced, 1);
    const QString chapter = DllMisc::Token(spaced, 2);
    const QString chapterText = u' ' + book + u'.';
    const QString verseText = u' ' + chapterText + u' ' + chapter + u':';
    for (const QString &prefix : prefixes) {
        Text.replace(prefix + QStringLiteral("chap."), prefix + chapterText);
        for (const QString &abbreviation : abbreviations) {
            Text.replace(prefix + abbreviation + u' ' + bold, u' ' + bold);
            Text.replace(prefix + abbreviation, prefix + verseText);
        }
    }
    return Text;
}

// How many lines above the caret's row stay as they are. A caret on the
// blank lines below the text, or past its end (where the editor has it after
// typing), would leave nothing to format, and the run would report the note
// as HTML it could not read: the paragraph above the caret is formatted then.
int KeptHeadRows(const TStringList &Lines, int CaretRow)
{
    int kept = qBound(0, CaretRow, Lines.Count());
    for (int row = kept; row < Lines.Count(); ++row)
        if (!Lines[row].trimmed().isEmpty())
            return kept;
    while (kept > 0 && Lines[kept - 1].trimmed().isEmpty())
        --kept;
    while (kept > 0 && !Lines[kept - 1].trimmed().isEmpty())
        --kept;
    return kept;
}

bool IsDriverSermonNote(const TWorkSpace &WorkSpace)
{
    return SermonFormat::IsSpurgeonSermon(WorkSpace.NoteType, WorkSpace.NotePtr);
}

// Runs the paragraph formatter once more after a first failure; false when
// the second try fails too (What says why).
bool FormatParagraphGuarded(TWorkSpace &WorkSpace, TStringList &Lines, int Row, TTextType Kind, QString &What)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            AutoFmtHooks.Edit_FormFmt(WorkSpace, Lines, Row, Kind, WorkSpace.AssociatedBibleVersion, false, false);
            return true;
        } catch (const SystemError &error) {
            What = error.Message();
        } catch (const std::exception &error) {
            What = QString::fromLocal8Bit(error.what());
        } catch (...) {
            What = QStringLiteral("unknown error");
        }
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------- paragraphs

int FindFirstLineInParagraph(const TStringList &Lines, int Row, TTextType &TextType)
{
    const int count = Lines.Count();
    TextType = count > 0 && IsInFormattedTextByRow(Lines, qBound(0, Row, count - 1)) ? NoteParagraph::ttProse
                                                                                      : NoteParagraph::ttPoetry;
    if (count == 0 || Row < 0 || Row >= count)
        return Row;
    const auto firstToken = [&](int row) {
        return NoteParagraph::StripLeadingFormattingCodes(DllMisc::Token(Lines[row], 1));
    };
    // A row that opens a paragraph by its own first token.
    const auto opensItself = [&](int row) {
        const QString token = firstToken(row);
        if (!token.isEmpty() && (Common::IsFootNoteMarkerInNote(token) || NoteParagraph::NoteHangingIndentCheck(token)))
            return true;
        const QString &line = Lines[row];
        return Common::IsDocumentFlowControl(line) && line.trimmed().size() > 2 &&
               !line.trimmed().startsWith(QLatin1String("\\&")) &&
               !(row + 1 < count && Common::IsParagraphNumber(Lines[row + 1]));
    };
    if (opensItself(Row))
        return Row;
    for (int row = Row - 1; row >= 0; --row) {
        const QString &line = Lines[row];
        const QString trimmed = line.trimmed();
        if (trimmed == QLatin1String("\\=")) {
            TextType = NoteParagraph::ttPoetry;
            return row + 1;
        }
        if (trimmed.isEmpty() || Common::IsParagraphNumber(line) ||
            (Common::IsDocumentFlowControl(line) && (trimmed.size() <= 2 || trimmed.startsWith(QLatin1String("\\&")))))
            return row + 1;
        if (Common::IsDocumentFlowControl(line))
            return row + 1; // a flow-control row followed by a paragraph number
        if (opensItself(row))
            return row;
    }
    return 0;
}

int FindFirstLineInParagraph(const QStringList &Lines, int Row, TTextType &TextType)
{
    TStringList lines;
    lines.SetLines(Lines);
    return FindFirstLineInParagraph(lines, Row, TextType);
}

// ---------------------------------------------------------------- FormatNote

bool FormatNote(TWorkSpace &WorkSpace, QString *Failure)
{
    if (!WorkSpace.Lines || WorkSpace.Lines->isEmpty())
        return true;
    // The reference look-ups of the formatter leave the program's verse lists as they found them.
    const TVerseListArray searchList = KyvTypes::SearchVerseList;
    TStringList lines;
    lines.SetLines(*WorkSpace.Lines);
    if (!DictCtl::IsIndex(lines[0])) {
        GrkHeb::ConvertUnicodeToKyvGreekHebrew(lines, QStringLiteral("AutoFmt.FormatNote"), true);
        UniCode::ExtendedAnsiToUnicode(lines);
        StrngLst::DeleteExtraneousLines(lines);
    }
    TTextType kind = NoteParagraph::ttProse;
    WorkSpace.CaretY = FindFirstLineInParagraph(lines, lines.Count() - 1, kind);
    bool ok = true;
    while (WorkSpace.CaretY >= 0 && WorkSpace.CaretY < lines.Count()) {
        QString what;
        if (!FormatParagraphGuarded(WorkSpace, lines, WorkSpace.CaretY, kind, what)) {
            if (Failure)
                *Failure = QStringLiteral("AutoFmt.FormatNote: the paragraph at line ") +
                           QString::number(WorkSpace.CaretY + 1) + QStringLiteral(" could not be formatted: ") + what;
            ok = false;
            break;
        }
        WorkSpace.CaretY -= 2;
        if (WorkSpace.CaretY < 0)
            break;
        if (WorkSpace.CaretY < lines.Count() && lines[WorkSpace.CaretY].isEmpty())
            --WorkSpace.CaretY;
        if (WorkSpace.CaretY < 0)
            break;
        WorkSpace.CaretY = qMin(WorkSpace.CaretY, lines.Count() - 1);
        WorkSpace.CaretY = FindFirstLineInParagraph(lines, WorkSpace.CaretY, kind);
    }
    KyvTypes::SearchVerseList = searchList;
    if (ok)
        *WorkSpace.Lines = lines.ToQStringList();
    return ok;
}

bool FormatNote(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, TStringList &Lines)
{
    QStringList working = Lines.ToQStringList();
    TWorkSpace workSpace;
    workSpace.Lines = &working;
    workSpace.AssociatedBibleVersion = KyvTypes::CurrentBibleVersion;
    workSpace.EditType = etNoteSet;
    workSpace.NoteType = NoteType;
    workSpace.NotePtr = NotePtr;
    workSpace.NoteNmbr = NoteNmbr;
    workSpace.LastLine = int(working.size()) - 1;
    const bool ok = FormatNote(workSpace);
    if (ok)
        Lines.SetLines(working);
    return ok;
}

bool FormatNote(TStringList &Lines) { return FormatNote(NTS, 1, 1, Lines); }

// ---------------------------------------------------------------- AutoFormat

// The note belongs to the set "Diary" (any case), whose notes the diary
// formatters lay out.
static bool IsDiaryNote(const TWorkSpace &WorkSpace)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    return catalogue &&
           catalogue->Name(WorkSpace.NoteType, WorkSpace.NotePtr).compare(QLatin1String("Diary"), Qt::CaseInsensitive) == 0;
}

bool AutoFormat(TWorkSpace &WorkSpace, QStringList &Errors)
{
    if (!WorkSpace.Lines)
        return false;
    TStringList lines;
    lines.SetLines(*WorkSpace.Lines);
    const auto giveBack = [&] { *WorkSpace.Lines = lines.ToQStringList(); };

    // 1-4: extraneous lines, embedded footnotes, the concise commentary, quotes.
    StrngLst::DeleteExtraneousLines(lines);
    int firstFootnote = -1;
    if (CheckForImbeddedFootNotes(lines, firstFootnote) && firstFootnote >= 0 &&
        !Msgs::QueryMessage(Msgs::QueryEmbeddedFootnotes, lines[firstFootnote])) {
        giveBack();
        return false;
    }
    if (Services::BuilderQueries.IsRADU(WorkSpace.NoteType, WorkSpace.NotePtr))
        Services::BuilderQueries.ConvertRADU(lines);
    if (!FormatDOSNotePunctation(lines)) {
        giveBack();
        return false;
    }

    // 5: characters and references over the whole note.
    UniCode::ExtendedAnsiToUnicode(lines);
    FormatMixedUnicodeReferencesToEnglish(lines);
    RunDriverRule(WorkSpace, lines, &FormatTopicalIndex);
    RunDriverRule(WorkSpace, lines, &FormatVerseLinks);

    // 6: the lines above NoteLine stay as they are; the paragraph mode in
    // force where the formatted part starts is shown to the rules.
    TDriverList formatted(QStringLiteral("Autofmt.AutoFormat:Formatted"));
    QString flowControl = QStringLiteral("\\+");
    int kept = KeptHeadRows(lines, WorkSpace.NoteLine);
    // A diary note's weather part, down to its "\+" marker, is laid out
    // by the diary formatters: its year, record and pedometer lines are
    // never reflowed into a paragraph.
    if (IsDiaryNote(WorkSpace))
        for (int row = 0; row < lines.Count(); ++row)
            if (lines[row].trimmed() == QLatin1String("\\+")) {
                kept = qMax(kept, row + 1);
                break;
            }
    for (int row = 0; row < kept; ++row) {
        if (Common::IsDocumentFlowControl(lines[0]))
            flowControl = lines[0];
        formatted->Add(lines[0]);
        lines.Delete(0);
    }
    const bool flowControlInserted = flowControl != QLatin1String("\\+");
    if (flowControlInserted)
        lines.Insert(0, flowControl);

    // 7-8
    AutoFormatApocryphaCheck();
    TDriverBusyCursor busy;
    Errors.clear();

    // 9-11
    StripLines(lines);
    BoldVerseText(lines);
    InsertBlankLinesAroundHeader(lines);
    const bool sermon = IsDriverSermonNote(WorkSpace);
    if (sermon)
        FormatSermonLayout(lines);
    if (WorkSpace.NoteType == NTS)
        AddBookAndChapterToNoteHyperlinks(lines, WorkSpace.NotePtr, WorkSpace.NoteNmbr);

    // 12-13: the replacement list and the commentary shorthand on the joined text.
    QString text = lines.Text();
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    text = ReplaceStrings(text, WorkSpace.NoteType, WorkSpace.NotePtr);
    QString referenceText = QString::number(WorkSpace.NoteNmbr);
    if (WorkSpace.NoteType == NTS)
        text = ExpandCommentaryShorthand(text, WorkSpace.NoteNmbr, referenceText);

    // 14: Greek and Hebrew, lexicon links.
    lines.SetText(text);
    GrkHeb::ConvertUnicodeToKyvGreekHebrew(lines, referenceText, true);
    FormatGreekHebrewLookups(lines);

    // 15: an HTML note is converted, any other note reflowed.
    if (lines.Count() > 0) {
        if (AutoFormatHooks().IsHTML(lines)) {
            AutoFormatHooks().ConvertHtml2KyvRoutine(lines, Errors, WorkSpace.AssociatedBibleVersion);
        } else {
            FormatParagraphs(WorkSpace, lines);
            DeleteBlankLineAfterParagraphNumber(lines);
            QString joined = lines.Text();
            if (joined.endsWith(QLatin1String("\r\n")))
                joined.chop(2);
            lines.SetText(ReplaceStrings(joined, WorkSpace.NoteType, WorkSpace.NotePtr));
        }
    }

    // 16-17
    FormatIndex(lines);
    AutoFormatHooks().CreatePoetryFormat(lines);
    FormatSmallCaps(lines);
    Services::BuilderQueries.ConvertGodPronounsToLowerCase(lines);
    DeleteBlankLinesAroundHeader(lines);
    if (sermon)
        FormatSermonFinish(lines);

    // 18: a note the steps emptied keeps the text it had before them.
    if (lines.Count() == 0) {
        IOLib::SignalContinue(QStringLiteral("AutoFormat: Error formatting passage: ") + referenceText +
                              QStringLiteral(" May contain valid HTML commands in non-HTML note."));
        lines.SetText(text);
    } else if (flowControlInserted && lines[0].trimmed() == flowControl.trimmed()) {
        lines.Delete(0);
    }

    // 19-21
    FormatFootNotesInNote(lines);
    formatted->AddStrings(lines);
    lines.Assign(*formatted);
    if (Services::ShellQueries.AutoFormatVerseStyleToEnglish() == vsGerman)
        Editrtns::Edit_FormatCommas(lines);
    giveBack();
    return true;
}

} // namespace AutoFmt
