// Notes as rich text: the preparation of a note's lines and the conversion
// of its paragraphs.
#include "engine/DLLNotesRTF.h"

#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/CommonScreen.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/StrPos.h"
#include "core/StrngLst.h"
#include "core/StrngLstHelpers.h"
#include "core/Strtstat.h"
#include "core/UniCodeMarkup.h"
#include "engine/BibleFil.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLNotes.h"
#include "engine/NoteParagraph.h"

#include <algorithm>
#include <memory>

namespace DLLNotes {

namespace {

using namespace NoteParagraph;
using StrPos::Trim;
using StrPos::TrimLeft;
using StrPos::TrimRight;

// Control words are written with U+0001 for their backslash, so that NoteFmt
// does not take them for markup; NoteFmtParagraph puts the backslash back.
const QChar Escape(1);
// Par and Li0 end in the blank that closes an RTF control word. Fi0, Fi and Li have none, because
// a number, another control word or an explicit blank is put after them.
const QString Par = QString(Escape) + QStringLiteral("par ");
const QString Fi0 = QString(Escape) + QStringLiteral("fi0");
const QString Li0 = QString(Escape) + QStringLiteral("li0 ");
const QString Fi = QString(Escape) + QStringLiteral("fi");
const QString Li = QString(Escape) + QStringLiteral("li");

// One leading blank of a note line counts as 80 twips, so PoetryIndent equals four blanks.
constexpr int TwipsPerBlank = 80;
constexpr int PoetryIndent = 320;
constexpr int ProgressLines = 1000;

QString FirstToken(const QString &line) { return DllMisc::Token(line, 1); }

// The first token with double quotes as ordinary characters.
QString PlainFirstToken(const QString &line)
{
    QString masked = line;
    // U+0001 stands in for the quote while Token cuts the line, so that a quoted phrase is not
    // taken as one token. It is turned back in the result.
    masked.replace(QLatin1Char('"'), Escape);
    return FirstToken(masked).replace(Escape, QLatin1Char('"'));
}

bool EndsIndexBlock(const QString &line)
{
    const QString token = FirstToken(line);
    return token.isEmpty() || token == QLatin1String("&&&") || token == QLatin1String(">>") ||
           Common::IsDocumentFlowControl(line);
}

bool BeginsIndexBlock(const QString &token) { return token == QLatin1String("&&&") || token == QLatin1String(">>"); }

// An empty line gives false: it has no text that could lack the body blank.
bool BeginsWithNonBlank(const QString &line) { return !line.isEmpty() && line[0] != u' '; }

bool AnyLineContains(const TStringList &lines, const QString &text)
{
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i].contains(text))
            return true;
    return false;
}

// Lines keeps the blanks of every line after the first one, for tables. Prose joins lines until a
// test finds a new paragraph. Poetry makes a hanging paragraph of each line.
enum class TMode { Lines, Prose, Poetry };

// One conversion's state.
class TConversion {
public:
    TConversion(TStringList &lines, TStringList &output, bool wordWrap, TNoteType noteType, TNotePtr notePtr)
        : lines_(lines), output_(output), wordWrap_(wordWrap), noteType_(noteType), notePtr_(notePtr),
          mode_(wordWrap ? TMode::Prose : TMode::Poetry)
    {
        const DLLCalls::TStringTypes current = DLLCalls::Reps().Key;
        using DLLCalls::stFormatted;
        using DLLCalls::stUnformatted;
        // The two masks differ from the current selection only in the formatted and unformatted
        // bits, which exclude each other. Other bits that were set stay set in both.
        normal_ = DLLCalls::TStringTypes((current | (1u << stFormatted)) & ~(1u << stUnformatted));
        table_ = DLLCalls::TStringTypes((current | (1u << stUnformatted)) & ~(1u << stFormatted));
    }

    void SelectNormal() { DLLCalls::HTSelect(normal_); }

    // Handles one line and must be called in ascending order, as the choice depends on the lead,
    // mode and open paragraph left by earlier lines. Mode codes and empty lines are dealt with
    // here; everything else goes to Text. A prose paragraph stays open in paragraph_ until a later
    // line or Finish emits it.
    void Line(int i)
    {
        QString line = lines_[i];
        prevLead_ = lead_;
        lead_ = LeadingSpaces(line);
        ++k_;
        const QString token = PlainFirstToken(line);
        if (token.isEmpty()) {
            // An empty line closes the open paragraph and leaves a lone \par pending. In prose the
            // next text line emits that \par as an entry of its own before it starts its
            // paragraph. Footnote treatment ends here too.
            base_ = 1;
            hang_ = 0;
            newParagraph_ = true;
            k_ = 0;
            Emit();
            paragraph_ = Par;
            footnote_ = false;
        } else if (token == QLatin1String("\\-")) {
            // The open paragraph has to go out before HTSelect, because its in-line codes are
            // converted with whichever table is selected at the time of the Emit. The same order
            // holds for the two branches below.
            Emit();
            base_ = 1;
            // table_on_ keeps a second \- in a row from switching the strings again; RestoreTable
            // then switches them back once.
            if (!table_on_)
                Services::TextWindowQueries.HTStrings(-1, -1, true, noteType_, notePtr_);
            DLLCalls::HTSelect(table_);
            mode_ = TMode::Lines;
            newParagraph_ = true;
            k_ = 0;
            paragraph_ = (i >= 1 ? Par : QString()) + QStringLiteral("\\-") + Fi0 + Li0;
            table_on_ = true;
        } else if (token == QLatin1String("\\+")) {
            Emit();
            RestoreTable();
            SelectNormal();
            mode_ = wordWrap_ ? TMode::Prose : TMode::Lines;
            newParagraph_ = true;
            k_ = 0;
            // Counting the mode change as a paragraph makes the next prose paragraph see j_ above
            // 1 and so begin with \par.
            ++j_;
            paragraph_ = Par + QStringLiteral("\\+") + Fi0 + Li0;
            if (i == 0)
                Text(i, line, token);
        } else if (token == QLatin1String("\\=")) {
            Emit();
            base_ = 1;
            RestoreTable();
            SelectNormal();
            mode_ = TMode::Poetry;
            newParagraph_ = true;
            k_ = 0;
            paragraph_ = (i >= 1 ? Par : QString()) + QStringLiteral("\\+") + Fi0 + Li0;
        } else {
            Text(i, line, token);
        }
        // Gathering comes after the text is handled. In prose, a line that opens a paragraph first
        // emits the previous one with the verses collected up to there, and its own verses then
        // wait for the new paragraph.
        GatherVerses(i);
    }

    // Must follow the last Line call: prose is emitted when the next paragraph begins, so the
    // final one would otherwise be lost. It also undoes a table section that the note never
    // closed.
    void Finish()
    {
        if (j_ > 0)
            paragraph_ += Par;
        Emit();
        RestoreTable();
    }

    // Element 0 above zero means that verses are present; {0} is the empty list.
    TVerseListArray verses{0};

private:
    void Emit() { NoteFmtParagraph(paragraph_, output_, verses); }

    void RestoreTable()
    {
        if (table_on_)
            Services::TextWindowQueries.HTStrings(-1, -1, false, noteType_, notePtr_);
        table_on_ = false;
    }

    // Takes over the heap list of line I: its verses are added to the running list, the original
    // is freed and the slot is zeroed, so that no line keeps a pointer to freed memory.
    void GatherVerses(int i)
    {
        auto *list = reinterpret_cast<TVerseListArray *>(lines_.Objects(i));
        if (!list)
            return;
        Common::ConcatenateVerseList(verses, *list);
        delete list;
        lines_.PutObject(i, 0);
    }

    void Text(int i, QString &line, const QString &token)
    {
        switch (mode_) {
        case TMode::Poetry: {
            // The left indent is set one PoetryIndent too far and the first line pulled back by
            // it, so wrapped text hangs. With base 1 and lead 4 that is (1 + 4) * 80 + 320 = 720
            // twips, and the first line starts at 400.
            const int indent = (base_ + lead_) * TwipsPerBlank + PoetryIndent;
            paragraph_ += (i > 1 ? Par : QString()) + Li + QString::number(indent) + u' ' + Fi +
                          QString::number(-PoetryIndent) + u' ' + Trim(line);
            ++j_;
            Emit();
            break;
        }
        case TMode::Lines:
            if (line.startsWith(u' '))
                line.remove(0, 1);
            paragraph_ += ((i > 1 || (i == 1 && !wordWrap_)) ? Par : QString()) + line;
            ++j_;
            Emit();
            break;
        case TMode::Prose: Prose(i, line, token); break;
        }
    }

    void Start() { newParagraph_ = true; }

    // Decides whether the line opens a paragraph, and with what hang, then appends it to
    // paragraph_. The tests form one chain in which the first match wins, so an explicit mark
    // outranks a guess from the indentation. Only the "#" test after the chain is made in every
    // case.
    void Prose(int i, QString &line, const QString &token)
    {
        if (newParagraph_)
            hang_ = 0;
        if (token.startsWith(QLatin1String("+++"))) {
            // The control word is written without its blank; the blank appended after every prose
            // line closes it.
            line += QString(Escape) + QStringLiteral("par");
            hang_ = 0;
            Start();
        } else if (token.startsWith(QLatin1String("\\&"))) {
            hang_ = 0;
            Start();
            // With the mark directly after the body blank, positions 1 and 2 are the mark itself:
            // " \&Text" becomes " Text".
            line.remove(1, 2);
        } else if (token.contains(QChar(0x00B6))) {
            hang_ = 0;
            Start();
            line.remove(line.indexOf(QChar(0x00B6)), 1);
        } else if (!footnote_ && NoteHangingIndent(token, &lines_, i)) {
            // The hang is the label's length plus the blank after it, so wrapped lines stand under
            // the text: "1." gives 3 blanks, or 240 twips. Inside footnotes this test is off and
            // only a token starting with "{" is treated as a label.
            hang_ = int(token.size()) + 1;
            Start();
        } else if (footnote_ && token.startsWith(u'{')) {
            hang_ = int(token.size()) + 1;
            Start();
        } else if (i >= 1 && IsBlockQuoteParagraph(lines_, i) && Trim(lines_[i - 1]).isEmpty()) {
            // The note's line loses its indentation; the copy keeps it, so
            // that the quotation's indentation comes from its lead.
            lines_.Put(i, TrimLeft(lines_[i]));
            hang_ = 1;
            // A jump of more than two blanks in the lead starts a paragraph, but not before its
            // third line (k_ above 2), so the second line may differ from an indented first one.
            // Leads 0, 0, 5 break at the third line.
            Start();
        } else if (i >= 1 && std::abs(lead_ - prevLead_) > 2 && k_ > 2 && !newParagraph_) {
            hang_ = 0;
            Start();
        }
        // A cross-reference line stands alone: it opens a paragraph, and afterXref_ makes the
        // following line open the next one.
        if (token.startsWith(u'#')) {
            Start();
            afterXref_ = true;
        } else if (afterXref_) {
            Start();
            afterXref_ = false;
        }
        QString prefix;
        if (newParagraph_) {
            // Emits the previous paragraph before any state of the new one is set. The counter
            // goes up before the footnote test, so j_ > 1 there means that this is not the note's
            // first paragraph.
            Emit();
            newParagraph_ = false;
            k_ = 1;
            ++j_;
            if (Common::IsFootNoteMarkerInNote(token) && j_ > 1) {
                footnote_ = true;
                hang_ = int(token.size()) + 1;
            }
            prefix = Indentation(i);
        }
        // lead_ was measured before any mark was removed; lead_ + 1 skips the indentation and the
        // body blank. The blank at the end separates this line from the one joined to it.
        paragraph_ += prefix + line.mid(lead_ + 1) + u' ';
    }

    // Builds the control words that open a prose paragraph; hang_ must be final by then. A hang
    // found by the label tests is used as it is, with the line's own lead as base; otherwise
    // NoteFormatType chooses the form.
    QString Indentation(int i)
    {
        QString prefix = j_ > 1 ? Par : QString();
        int type = pfHangingIndent;
        if (hang_ < 1) {
            type = NoteFormatType(lines_, i, hang_, firstIndent_, base_);
        } else {
            firstIndent_ = 0;
            base_ = lead_;
        }
        switch (type) {
        case pfFlat: prefix += Fi0 + u' ' + Li + QString::number(base_ * TwipsPerBlank); break;
        case pfFirstLineIndent:
            // The first line's indentation is written as literal blanks, not as a \fi value.
            prefix += Fi0 + u' ' + Li + QString::number(base_ * TwipsPerBlank) + u' ' + QString(firstIndent_, u' ');
            break;
        default:
            // With lead 0 and hang 3 this gives \li240 and \fi-240: the label starts at the margin
            // and wrapped lines at 240 twips.
            prefix += Li + QString::number((base_ + hang_) * TwipsPerBlank) + u' ' + Fi +
                      QString::number(-hang_ * TwipsPerBlank);
            break;
        }
        // Text that follows a control word directly would be read as part of it: \fi-240 before
        // "1." would become \fi-2401.
        if (!prefix.endsWith(u' '))
            prefix += u' ';
        return prefix;
    }

    TStringList &lines_;
    TStringList &output_;
    const bool wordWrap_;
    const TNoteType noteType_;
    const TNotePtr notePtr_;
    TMode mode_;
    DLLCalls::TStringTypes normal_ = 0;
    DLLCalls::TStringTypes table_ = 0;
    QString paragraph_;
    // Paragraphs begun so far, \+ codes included. At 1 the opening \par is left out, and at 0
    // Finish adds no closing one.
    int j_ = 0;
    // Lines since the current prose paragraph began, its first line being 1; empty lines and mode
    // codes set it back to 0.
    int k_ = 0;
    bool newParagraph_ = true;
    int hang_ = 0;
    int firstIndent_ = 0;
    // Left margin in blanks, not twips; hang_, firstIndent_ and the leads use the same unit.
    int base_ = 1;
    int lead_ = 0;
    int prevLead_ = 0;
    bool afterXref_ = false;
    bool footnote_ = false;
    bool table_on_ = false;
};

// The label serves messages only, so a set that the catalogue does not find gives "Unknown-12" for
// note 12 instead of a failure.
QString NoteLabel(TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    QString label = QStringLiteral("Unknown");
    if (TBibleCtl *catalogue = BibleFil::BibleCtl; catalogue && catalogue->FindModuleType(noteType, notePtr)) {
        label = catalogue->GetModuleAbr();
        catalogue->EndAccess();
    }
    return label + QLatin1Char('-') + QString::number(noteNmbr);
}

// A dictionary index: a title in large text, then its entries as poetry.
void PrepareDictionaryIndex(TStringList &lines)
{
    if (lines.Count() == 0 || Trim(lines[0]) != QLatin1String("$Index"))
        return;
    QStringList message;
    Msgs::GetMessageList(Msgs::FormViewDictionary, message);
    lines.Put(0, QStringLiteral("\\$") + message.value(5).remove(QLatin1Char('&')) + QStringLiteral("\\$"));
    // The code puts all entries below the title in poetry mode. The loop therefore starts at 2 and
    // drops the first six characters of each entry; a shorter entry becomes empty.
    lines.Insert(1, QStringLiteral("\\="));
    for (int i = 2; i < lines.Count(); ++i)
        lines.Put(i, Trim(lines[i]).mid(6));
}

void PrepareFirstLine(TStringList &lines, bool wordWrap)
{
    if (lines.Count() == 0)
        return;
    if (FirstToken(lines[0]) == QLatin1String("\\.")) {
        QString first = lines[0];
        first.remove(first.indexOf(QLatin1String("\\.")), 2);
        lines.Put(0, QLatin1Char(' ') + Trim(first));
    }
    if (!wordWrap && !lines[0].contains(QLatin1String("\\=")))
        lines.Insert(0, QStringLiteral(" \\="));
}

// The preparation rebuilds and deletes lines, which drops their objects: the
// verse lists are taken off first and given back to the same lines after it
// (matched in order by their trimmed text); a list whose line is gone is freed.
struct TDetachedList {
    QString text;
    qintptr object = 0;
};

// The returned entries own the lists until ReattachVerseLists has run; losing them in between
// would leak each one.
QList<TDetachedList> DetachVerseLists(TStringList &lines)
{
    QList<TDetachedList> detached;
    for (int i = 0; i < lines.Count(); ++i) {
        if (lines.Objects(i) == 0)
            continue;
        detached.append({Trim(lines[i]), lines.Objects(i)});
        lines.PutObject(i, 0);
    }
    return detached;
}

void ReattachVerseLists(TStringList &lines, const QList<TDetachedList> &detached)
{
    int from = 0;
    for (const TDetachedList &d : detached) {
        int i = from;
        // The search goes forward from the last match, so lines with equal text get their lists
        // back in order. When a text is not found, From stays put and later lists can still match.
        while (i < lines.Count() && Trim(lines[i]) != d.text)
            ++i;
        if (i < lines.Count()) {
            lines.PutObject(i, d.object);
            from = i + 1;
        } else {
            delete reinterpret_cast<TVerseListArray *>(d.object);
        }
    }
}

} // namespace

// NoteFmt has to run while the control words still carry U+0001. The verses move to a heap copy
// that Output's entry carries, and the caller's list is emptied. An empty paragraph returns early
// and leaves the verses for the next one.
void NoteFmtParagraph(QString &paragraph, TStringList &output, TVerseListArray &verses)
{
    if (paragraph.isEmpty())
        return;
    NoteFmt(paragraph);
    paragraph.replace(Escape, QLatin1Char('\\'));
    qintptr object = 0;
    if (verses.value(0) > 0) {
        object = reinterpret_cast<qintptr>(new TVerseListArray(verses));
        verses = TVerseListArray{0};
    }
    output.AddObject(paragraph, object);
    paragraph.clear();
}

void FormatBookIndex(TStringList &lines)
{
    const int last = lines.Count() - 1;
    for (int i = 0; i < last; ++i) {
        if (FirstToken(TrimRight(lines[i])) != QLatin1String("&&&"))
            continue;
        // Three blanks are what FormatDeleteFootNoteIndexEntries takes as the sign of a
        // continuation line. Lines after ">>" are not indented here and must bring the blanks
        // themselves. The last line is left as it is.
        for (int n = i + 1; n < last && !EndsIndexBlock(lines[n]); ++n)
            lines.Put(n, QStringLiteral("   ") + Trim(lines[n]));
    }
}

bool FormatDeleteFootNoteIndexEntries(TStringList &lines, const QString &label)
{
    bool blank = false;
    if (!AnyLineContains(lines, QStringLiteral("&&&"))) {
        for (int i = 0; i < lines.Count(); ++i)
            blank = blank || BeginsWithNonBlank(lines[i]);
        return blank;
    }
    FormatBookIndex(lines);
    bool inBlock = false;
    QString blockFirst;
    int walked = 0;
    for (int i = 0; i < lines.Count() - 1; ++walked) {
        const QString line = TrimRight(lines[i]);
        lines.Put(i, line);
        const QString token = FirstToken(line);
        // The end test comes first because a marker both closes the block before it and opens its
        // own.
        if (EndsIndexBlock(line))
            inBlock = false;
        if (BeginsIndexBlock(token)) {
            inBlock = true;
            blockFirst = line;
            lines.Delete(i);
            continue;
        }
        // The block's first line is gone: every line met in a block is its
        // second or a later one.
        if (inBlock && !line.startsWith(QLatin1String("   "))) {
            inBlock = false;
            IOLib::SignalContinue(QStringLiteral("FormatDeleteFootNoteIndexEntries: Runaway Footnote marker at ") + label +
                                  QLatin1Char(':') + QString::number(walked) + QStringLiteral(" for NoteIndex ") +
                                  blockFirst);
        }
        if (inBlock) {
            lines.Delete(i);
            continue;
        }
        blank = blank || BeginsWithNonBlank(line);
        ++i;
    }
    // The loop stops before the last line, so a marker standing there is removed separately.
    if (lines.Count() > 0 && BeginsIndexBlock(FirstToken(lines[lines.Count() - 1])))
        lines.Delete(lines.Count() - 1);
    return blank;
}

void FormatTemporaryPoetryMode(TStringList &lines)
{
    for (const char *control : {"\\=", "\\-", "\\page"})
        if (AnyLineContains(lines, QString::fromLatin1(control)))
            return;
    // The added empty line closes a block that runs to the end of the note.
    lines.Add(QString());
    for (int i = 0; i < lines.Count() - 2; ++i) {
        if (!Trim(lines[i]).isEmpty() || NoteHangingIndentCheck(FirstToken(lines[i + 1])))
            continue;
        int c = i;
        for (int s = i + 1; s < lines.Count(); ++s) {
            if (LeadingSpaces(lines[s]) >= 8)
                continue;
            if (Trim(lines[s]).isEmpty()) {
                c = s;
                continue;
            }
            if (s > c + 2) {
                lines.Insert(s, QString());
                c = s;
            }
            break;
        }
        if (c > i + 2) {
            lines.Put(i, QStringLiteral(" \\="));
            lines.Put(c, QStringLiteral(" \\+"));
            i = c;
        }
    }
}

void FormatCombineCrossReferences(TStringList &lines)
{
    if (!AnyLineContains(lines, QStringLiteral(" #")))
        return;
    // Going upwards folds a whole run into its first line, because each joined line is in turn
    // joined to the one above it. An upper line that contains "*" takes nothing in.
    for (int a = lines.Count() - 1; a >= 1; --a) {
        const QString &line = lines[a];
        const qsizetype p = LeadingSpacesEx(line);
        const QString &before = lines[a - 1];
        const qsizetype d = LeadingSpacesEx(before);
        if (p >= line.size() || line[p] != u'#' || d >= before.size() || before[d] != u'#' ||
            before.contains(u'*'))
            continue;
        // The joined run starts with eight blanks when its "#" stood at
        // position 9 or earlier.
        const int pad = std::max(0, 9 - int(d + 1));
        lines.Put(a - 1, QString(pad, u' ') + before + u' ' + line.mid(p + 1));
        lines.Delete(a);
    }
}

void NoteConvertToRTF(TStringList &lines, bool wordWrap, TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    const QString label = NoteLabel(noteType, notePtr, noteNmbr);
    TStringList *output = StrngLst::TStringListCreate(QStringLiteral("DLLNOTES.NoteConvertToRTF:Paragraphs"));
    TConversion conversion(lines, *output, wordWrap, noteType, notePtr);
    PrepareDictionaryIndex(lines);
    conversion.SelectNormal();

    // From here until the lists are given back, lines can be deleted, joined or inserted without a
    // list being lost.
    const QList<TDetachedList> verseLists = DetachVerseLists(lines);
    StrngLst::DeleteExtraneousLines(lines);
    const bool blank = FormatDeleteFootNoteIndexEntries(lines, label);
    FormatTemporaryPoetryMode(lines);
    FormatCombineCrossReferences(lines);
    // A second pass, because the steps above delete lines and may add empty ones.
    StrngLst::DeleteExtraneousLines(lines);
    UniCode::ConvertTableToRTFUnicode(lines);
    PrepareFirstLine(lines, wordWrap);
    ReattachVerseLists(lines, verseLists);
    // Lines without the body blank get one, so that leads and the dropped
    // first character stay right.
    if (blank)
        for (int i = 0; i < lines.Count(); ++i)
            lines.Put(i, QLatin1Char(' ') + lines[i]);

    const bool progress = lines.Count() > ProgressLines;
    if (progress)
        Strtstat::ProgressFormBegin(cpConvertNotetoRTFFormat, QStringLiteral("DLLNotes.NoteConvertToRTF"));
    for (int i = 0; i < lines.Count(); ++i) {
        if (progress && Common::IsStatusUpdate(1000))
            Strtstat::ProgressFormStatus(QString::number(i) + QLatin1Char('/') + QString::number(lines.Count()));
        conversion.Line(i);
    }
    conversion.Finish();

    // Every line's object is zero by now, as GatherVerses took each list, so clearing drops no
    // verses.
    lines.Clear();
    for (int i = 0; i < output->Count(); ++i) {
        QString text = output->Strings(i);
        // This backslash is put in after all paragraphs have passed through NoteFmt, which
        // therefore does not meet it as markup.
        text.replace(QString(QChar(5)) + QStringLiteral("u0"), QStringLiteral("\\u0"));
        // The verse lists pass to the caller's lines together with their paragraphs.
        lines.AddObject(text, output->Objects(i));
    }
    StrngLst::TStringListFreeAndNil(output);
    if (progress)
        Strtstat::ProgressFormEnd(cpConvertNotetoRTFFormat);
}

} // namespace DLLNotes
