// Re-wrapping one paragraph of note text to the line width.
#include "notes/Editrtns.h"

#include "compiler/BMChkVrs.h"
#include "compiler/SysTool.h"
#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/Msgs.h"
#include "core/ParagraphMarker.h"
#include "core/StrPos.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "notes/AutoFmtChars.h"
#include "notes/AutoFmtRefs.h"
#include "notes/EditCheck.h"
#include "notes/EditHooks.h"
#include "notes/EditTokens.h"
#include "notes/LibCtlFormat.h"
#include "platform/StringList.h"

#include <QHash>
#include "search/Analytical.h"
#include "search/DictCtl.h"
#include "search/GrkHebText.h"
#include "search/Vlform.h"

namespace Editrtns {

using NoteParagraph::TTextType;

namespace {

const QString kBold = QStringLiteral("\\\\");
const QString kGreek = QStringLiteral("\\~");

int LeadingBlanks(const QString &s)
{
    int n = 0;
    while (n < s.size() && s[n] == u' ')
        ++n;
    return n;
}

QString TrimBlanksRight(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    return s.left(end);
}

QString ReduceBlanks(const QString &s)
{
    QString t = s.trimmed();
    for (qsizetype at = t.indexOf(QLatin1String("  ")); at >= 0; at = t.indexOf(QLatin1String("  "), at))
        t.remove(at, 1);
    return t;
}

bool IsAnalyticalModule(TNoteType NoteType, TNotePtr NotePtr) { return Analytical::IsAnalytical(NoteType, NotePtr); }

QString ModuleAbbreviation(TNoteType NoteType, TNotePtr NotePtr)
{
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Name(NoteType, NotePtr) : QString();
}

// The paired codes; the first odd count adds an error line.
bool CheckPairedCodes(const QString &text, QStringList &errors)
{
    if (!text.contains(u'\\'))
        return true; // no code at all
    QString copy = text;
    EditTokens::ReplaceIfPresent(copy, QStringLiteral("\\\\~"), QStringLiteral("\u0001\\~"));
    for (const QString &code : AutoFmt::PairedCodes()) {
        int count = 0;
        if (!CheckCode(copy, code, count)) {
            errors << Msgs::GetMessage(Msgs::ErrorUnmatchedFormattingCodes) + QStringLiteral(": \"") + code
                          + QStringLiteral("\" Count=") + QString::number(count) + QStringLiteral(" <<") + copy
                          + QStringLiteral(">>");
            return false;
        }
        if (code == kBold)
            EditTokens::ReplaceIfPresent(copy, kBold, QStringLiteral("  "));
    }
    return true;
}

// Orphans glued to their words, with verse links and (in Bible text) the
// verse-number zero kept out of the rules.
QString FormatOrphansProtected(const QString &text, bool bibleText)
{
    QString s = text;
    EditTokens::ReplaceIfPresent(s, QStringLiteral("\\\\#"), QStringLiteral("___"));
    if (bibleText)
        EditTokens::ReplaceIfPresent(s, QStringLiteral(" 0 "), QStringLiteral(" \u0001 "));
    s = AutoFmt::FormatOrphans(s);
    EditTokens::ReplaceIfPresent(s, QStringLiteral("___"), QStringLiteral("\\\\#"));
    if (bibleText)
        EditTokens::ReplaceIfPresent(s, QStringLiteral(" \u0001 "), QStringLiteral(" 0 "));
    return s;
}

// Bold (or italic) stretches that only a blank separates become one.
void JoinDuplicateCodes(QString &s)
{
    if (!s.contains(u'\\'))
        return; // every rule below works on codes
    const QList<std::pair<QString, QString>> protectedTexts = {
        {QStringLiteral("\\\\See"), QStringLiteral("\\\\S*ee")},
        {QStringLiteral("\\\\see"), QStringLiteral("\\\\s*ee")},
        {QStringLiteral(">\\! \\!("), QStringLiteral(">\\! *\\!(")}};
    for (const auto &[text, held] : protectedTexts)
        EditTokens::ReplaceIfPresent(s, text, held);
    s = AutoFmt::ReplaceBoldingAfterBoldedReference(AutoFmt::ReplaceBoldingBeforeBoldedReference(s));
    for (;;) {
        const bool a = DeleteDuplicateLineCodes(s, kBold, QStringLiteral("\\\\#"));
        const bool b = DeleteDuplicateLineCodes(s, QStringLiteral("\\@"), QStringLiteral("\\@#"));
        const bool c = DeleteDuplicateLineCodes(s, QStringLiteral("\\\\}"), QStringLiteral("{\\\\#"));
        bool changed = a && b && c;
        if (!changed)
            for (const QString &code : AutoFmt::PairedCodes())
                if (DeleteDuplicateLineCodes(s, code, code)) {
                    changed = true;
                    break;
                }
        if (!changed)
            break;
        s = ReduceBlanks(s);
    }
    for (const auto &[text, held] : protectedTexts)
        EditTokens::ReplaceIfPresent(s, held, text);
}

// The next output line of Text at the effective width.
QString TakeLine(QString &text, int width)
{
    QString candidate = text;
    const DllMisc::TTokenSpan first = DllMisc::FindToken(text, 1, DllMisc::IsTokenSeparator);
    if (first.start >= 0 && text.mid(first.start, first.length) == QLatin1String("\\+")) {
        const DllMisc::TTokenSpan second = DllMisc::FindToken(text, 2, DllMisc::IsTokenSeparator);
        if (second.start >= 0)
            candidate = text.left(second.start);
    }
    if (candidate.size() > width) {
        const qsizetype blank = candidate.indexOf(u' ', width);
        if (blank >= 0)
            candidate = candidate.left(blank + 1);
        if (candidate.size() > width) {
            const qsizetype back = candidate.lastIndexOf(u' ', candidate.size() - 2);
            if (back >= 0)
                candidate = candidate.left(back + 1);
        }
    }
    text.remove(0, candidate.size());
    return TrimBlanksRight(candidate).replace(NoBreakMark, u' ');
}

} // namespace

bool CheckCode(const QString &Text, const QString &Code, int &Count)
{
    QString text = Text;
    if (Code != kGreek)
        EditTokens::ReplaceIfPresent(text, kGreek, QStringLiteral("  "));
    Count = int(text.count(Code));
    return Count % 2 == 0;
}

bool DeleteDuplicateLineCodes(QString &Text, const QString &CodeA, const QString &CodeB)
{
    if (!Text.contains(CodeA))
        return false;
    const QString pattern = CodeA + u' ' + CodeB;
    const bool guard = !pattern.contains(u'#');
    if (guard)
        EditTokens::ReplaceIfPresent(Text, QStringLiteral("\\\\#"), QStringLiteral("__#"));
    const bool found = Text.contains(pattern);
    EditTokens::ReplaceIfPresent(Text, pattern, QStringLiteral(" "));
    if (guard)
        EditTokens::ReplaceIfPresent(Text, QStringLiteral("__#"), QStringLiteral("\\\\#"));
    return found;
}

QString FormatQuotes(const QString &Text, bool BibleText)
{
    const qsizetype quotes = Text.count(u'"');
    if (BibleText || quotes == 0 || quotes % 2 == 1)
        return Text;
    QString s = Text;
    QList<bool> closing = {true}; // per footnote level: the next quote closes
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        const QChar c = s[i];
        if (c == u'}') {
            closing.append(true);
        } else if (c == u'{') {
            if (closing.size() == 1)
                break;
            closing.removeLast();
        } else if (c == u'"') {
            if (closing.last()) {
                if (i > 0 && s[i - 1] == u' ') {
                    s.remove(i - 1, 1);
                    --i;
                }
            } else if (i + 1 < s.size() && s[i + 1] == u' ') {
                s.remove(i + 1, 1);
            }
            closing.last() = !closing.last();
        }
    }
    return s;
}

QString ConvertDOSToUnicode(const QString &Text, const QString &Description, QStringList &Errors,
                            bool QuotesToItalics)
{
    QStringList parts = Text.split(kBold); // odd parts are bold, left alone
    qsizetype quotes = 0;
    bool curly = false;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        quotes += parts[i].count(u'"');
        curly = curly || parts[i].contains(QChar(0x201C)) || parts[i].contains(QChar(0x201D));
    }
    if (quotes == 0 || (curly && !QuotesToItalics))
        return Text;
    if (quotes % 2 == 1) {
        Errors << QStringLiteral("??? Unbalanced Acsii Double Quotes (\") <") + Description + u'>';
        return Text;
    }
    bool opening = true;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString &part = parts[i];
        for (qsizetype at = part.indexOf(u'"'); at >= 0; at = part.indexOf(u'"', at)) {
            if (QuotesToItalics) {
                part.replace(at, 1, QStringLiteral("\\@"));
                at += 2;
                continue;
            }
            part[at] = opening ? QChar(0x201C) : QChar(0x201D);
            if (!opening && at + 1 < part.size() && part[at + 1].isLetter())
                part.insert(at + 1, u' ');
            opening = !opening;
            ++at;
        }
    }
    return parts.join(kBold);
}

QString NoteDescription(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr)
{
    if (NoteType == NTS || NoteType == VSN) {
        bool isDefault = false;
        const TNotePtr bible = DLLCalls::GetAssociatedBibleVersion(NoteType, NotePtr, isDefault);
        return DLLCalls::VrsToRef(VSN, bible, NoteNmbr, fmXref);
    }
    return QString::number(NoteNmbr);
}

namespace {

// The blanks inside a link ("\\#" up to its closing "\\") or inside a pair of
// the paired codes are held: a hard break there would leave each half of the
// link or pair on a line of its own in the saved note. A code whose partner
// is missing holds nothing (the paragraph is reported and still wrapped).
void HoldBlanksInsidePairs(QString &Text)
{
    // A Greek code right after a bold code is read as the Greek code, as the
    // pair check reads it (same length, so positions stay).
    QString scan = Text;
    EditTokens::ReplaceIfPresent(scan, QStringLiteral("\\\\~"), QStringLiteral("\u0001\\~"));
    QHash<QChar, qsizetype> opened; // a code's second character -> where its text begins
    for (qsizetype i = 0; i + 1 < scan.size(); ++i) {
        if (scan[i] != u'\\' || !AutoFmt::PairedCodes().contains(scan.mid(i, 2)))
            continue;
        const QChar kind = scan[i + 1];
        const auto open = opened.constFind(kind);
        if (open == opened.constEnd()) {
            opened.insert(kind, i + 2);
        } else {
            for (qsizetype j = *open; j < i; ++j)
                if (Text[j] == u' ')
                    Text[j] = NoBreakMark;
            opened.erase(open);
        }
        ++i; // a code's second character opens nothing
    }
}

} // namespace

void PreventLineBreaks(QString &Text)
{
    HoldBlanksInsidePairs(Text);
    auto holdBlanksBefore = [&Text](qsizetype at) {
        for (qsizetype j = at - 1; j >= 0 && (Text[j] == u' ' || Text[j] == NoBreakMark); --j)
            Text[j] = NoBreakMark;
    };
    // One pass from the end: the nearest "}" and blank after each place are
    // known when it is reached, so that a paragraph of any length costs one
    // look at each character (a text after I no longer changes once I is
    // reached: every change is made at I or before it).
    qsizetype nextClose = -1, nextBlank = -1;
    for (qsizetype i = Text.size() - 1; i >= 0; --i) {
        const QChar c = Text[i];
        if (c == u'#') {
            holdBlanksBefore(i >= 2 && Text.mid(i - 2, 2) == kBold ? i - 2 : i);
        } else if (c == u'}') {
            nextClose = i;
        } else if (c == u'{') {
            if (nextClose > i && Common::IsFootNoteMarkerInNote(Text.mid(i, nextClose - i + 1)))
                holdBlanksBefore(i);
        } else if (c == u' ') {
            // A word that would read as a list label at a line's start.
            const qsizetype end = nextBlank;
            if (i + 1 < Text.size() && end >= 0) {
                const QString word = Text.mid(i + 1, end - i - 1);
                if ((word.endsWith(u')') || word.endsWith(u'.')) && NoteParagraph::NoteHangingIndentCheck(word))
                    Text[i] = NoBreakMark;
            }
            if (Text[i] == u' ')
                nextBlank = i;
        }
    }
}

bool FormatParagraph(QString &Paragraph, const QString &Indent, TStringList &Lines, int FirstLine, int Width,
                     TNotePtr BibleVersion, bool HyperText, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                     int MinIndent, bool Flag, QStringList &Errors)
{
    const bool result = CheckPairedCodes(Paragraph, Errors);
    QString text = Paragraph;
    if (result)
        text = AutoFmt::AutoFormatItalics(text);
    const QString leading(LeadingBlanks(text), u' ');
    text = ReduceBlanks(text);
    const bool analytical = IsAnalyticalModule(NoteType, NotePtr);
    if (!analytical) {
        text = FormatOrphansProtected(text, EditCheck::IsBibleModule(NoteType, NotePtr));
        text = FormatQuotes(text, EditCheck::IsBibleModule(NoteType, NotePtr));
    }
    if (HyperText)
        text = AutoFmt::HyperTextVerses(text, BibleVersion, NoteType, NotePtr, NoteNmbr, Flag);
    text = Vlform::FormatParagraphHyperTextVerseReference(text, BibleVersion, &Errors);
    if (!analytical)
        JoinDuplicateCodes(text);
    text = leading + text;
    PreventLineBreaks(text);
    text = GrkHebText::PreFormatGreekHebrew(text, NoteType, NotePtr);
    if (!analytical) {
        const QString module = ModuleAbbreviation(NoteType, NotePtr);
        const bool toItalics = module.startsWith(QLatin1String("_Wenk")) || module.startsWith(QLatin1String("_Drosk"));
        text = ConvertDOSToUnicode(text, NoteDescription(NoteType, NotePtr, NoteNmbr), Errors, toItalics);
    }
    const int width = qMax(1, Width - int(Indent.size()));
    const QString margin(qMax(0, MinIndent), u' ');
    QStringList produced;
    while (!text.isEmpty()) {
        QString line = TakeLine(text, width);
        if (produced.isEmpty()) {
            if (line.startsWith(margin))
                line.remove(0, margin.size());
        } else {
            line = Indent + line;
        }
        produced << margin + line;
    }
    GrkHebText::PostFormatGreekHebrew(produced);
    for (int i = 0; i < produced.size(); ++i)
        Lines.Insert(FirstLine + i, produced[i]);
    Paragraph = text;
    return result;
}

// ---- collecting the paragraph

namespace {

// A line that opens with stranded punctuation gives it to the line before.
void MoveStrandedPunctuation(TStringList &Lines)
{
    static const QString stranded = QStringLiteral(".!?,;\u201D\u2019");
    for (int i = 1; i < Lines.Count(); ++i) {
        const QString line = Lines[i];
        const QString first = DllMisc::Token(line, 1);
        if (first.size() != 1 || !stranded.contains(first[0]))
            continue;
        const int blanks = LeadingBlanks(line);
        const QString rest = line.mid(blanks + 1).trimmed();
        Lines.Put(i - 1, TrimBlanksRight(Lines[i - 1]) + first);
        if (rest.isEmpty()) {
            Lines.Delete(i);
            --i;
        } else {
            Lines.Put(i, QString(blanks, u' ') + rest);
        }
    }
}

bool EndsParagraph(const TWorkSpace &WS, const QString &line, int taken)
{
    QString header = line;
    if (Common::IsDocumentFlowControl(line) || DLLNotes::IsHeader(header))
        return true;
    if (WS.EditType != etFile)
        return false;
    if (UniCode::IsNumber((line.left(5) + u' ').trimmed()) && line.size() >= 5)
        return true;
    QString id;
    return taken > 0 && BMChkVrs::CheckVerse(id, line);
}

struct TCollected {
    QString Text;
    QString Indent;
    int MinIndent = -1;
    int Count = 0;
};

void AppendLine(TCollected &c, const QString &line)
{
    if (c.Text.endsWith(u'-') && c.Text.size() >= 2 && c.Text[c.Text.size() - 2] != u' '
        && c.Text[c.Text.size() - 2] != QChar(0x2014))
        c.Text = c.Text.left(c.Text.size() - 1) + (line.startsWith(u' ') ? line.mid(1) : line);
    else
        c.Text += line;
}

} // namespace

void Edit_FormFmt(TWorkSpace &WS, TStringList &Lines, int Line, TTextType Kind, TNotePtr BibleVersion,
                  bool HyperText, bool Flag)
{
    if (Lines.Count() == 0 || Line < 0 || Line >= Lines.Count())
        return;
    EditHooks::THooks &hooks = EditHooks::Hooks();
    const bool analytical = IsAnalyticalModule(WS.NoteType, WS.NotePtr);
    auto markHyphens = [&](bool set) {
        QStringList lines = Lines.ToQStringList();
        hooks.MarkHypensAndNumericTokenMarker(lines, set);
        Lines.SetLines(lines);
    };
    if (analytical)
        markHyphens(true);
    if (DictCtl::IsDictionary(Lines[0])) {
        if (WS.Lines)
            Edit_DictionaryCheck(WS);
        if (WS.EditType == etFile)
            DictCtl::SortDictionary(Lines, WS.FileName, 0, false);
        else
            DictCtl::SortDictionary(Lines, ModuleAbbreviation(WS.NoteType, WS.NotePtr), WS.NoteNmbr, false);
        if (analytical)
            markHyphens(false);
        return;
    }
    LibCtl::FormatLibrary(Lines);
    int first = Line;
    if (first < Lines.Count() && Common::IsDocumentFlowControl(Lines[first]))
        ++first;
    if (first < Lines.Count() && Common::IsParagraphNumber(Lines[first]))
        ++first;
    MoveStrandedPunctuation(Lines);
    if (first >= Lines.Count()) {
        if (analytical)
            markHyphens(false);
        return;
    }

    TCollected c;
    TTextType kind = Kind;
    for (int i = first; i < Lines.Count(); ++i) {
        const QString raw = Lines[i];
        const TTextType previous = kind;
        const bool starts = NoteParagraph::IsParagraph(Lines, c.Count + 1, i, kind, previous);
        if ((i > first && starts) || EndsParagraph(WS, raw, c.Count))
            break;
        const int blanks = LeadingBlanks(raw);
        c.MinIndent = c.MinIndent < 0 ? blanks : qMin(c.MinIndent, blanks);
        QString line;
        if (c.Count == 0) {
            c.Indent = Edit_StrIndent(raw);
            line = raw;
        } else {
            if (c.Count == 1)
                c.Indent = kind == NoteParagraph::ttFootNote ? QStringLiteral("    ") : QString(blanks, u' ');
            line = u' ' + raw.trimmed();
        }
        AppendLine(c, Edit_DeleteExtraneousSpacesAndPreserveIndent(line));
        ++c.Count;
    }
    if (c.Count > 1 && Lines[first + c.Count - 1].trimmed().isEmpty())
        --c.Count;
    if (c.MinIndent < 0)
        c.MinIndent = 0;
    // The continuation indent counts from the paragraph's smallest indentation.
    c.Indent = c.Indent.mid(qMin<int>(c.MinIndent, int(c.Indent.size())));

    const QString label = NoteParagraph::StripLeadingFormattingCodes(DllMisc::Token(Lines[first], 1));
    if (NoteParagraph::NoteHangingIndentCheck(label)) {
        c.MinIndent = LeadingBlanks(Lines[first]);
        const bool narrow = DllMisc::IsRomanNumeral(label.left(label.size() - 1)) || label.startsWith(u'(')
                            || label.startsWith(u'-') || label.startsWith(QChar(0x2022));
        c.Indent = QString(narrow ? 3 : 3 * (int(label.size()) - 1), u' ');
        c.Text = c.Text.trimmed();
    }

    if (kind == NoteParagraph::ttPoetry) {
        for (int i = first; i < first + c.Count; ++i)
            Lines.Put(i, Edit_DeleteExtraneousSpacesAndPreserveIndent(Lines[i]));
    } else {
        for (int i = 0; i < c.Count; ++i)
            Lines.Delete(first);
        QStringList errors;
        const int width = KyvTypes::Opt.EditorRightMargin > 0 ? KyvTypes::Opt.EditorRightMargin : 80;
        if (!FormatParagraph(c.Text, c.Indent, Lines, first, width, BibleVersion, HyperText, WS.NoteType, WS.NotePtr,
                             WS.NoteNmbr, c.MinIndent, Flag, errors)) {
            const QString firstError = errors.value(0);
            WinSys::StartupLog(QStringLiteral("Note: ") + QString::number(WS.NoteNmbr) + u' '
                               + DLLCalls::VrsToRef(WS.NoteType, WS.NotePtr, WS.NoteNmbr, fmXref) + u' ' + firstError);
            if (!IsSysTools())
                EditCheck::ErrorMessageRoutine(Msgs::ErrorUnmatchedFormattingCodes, firstError);
        }
    }
    if (analytical)
        markHyphens(false);
}

} // namespace Editrtns
