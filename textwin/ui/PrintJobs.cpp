/*
 * Turns verses, notes, lexicon entries and topics into RTF or HTML lines for the printer, a file
 * or the clipboard text. Verse text is built in prt_buf and note text in a list of lines, and both
 * go out through PrtLine, which tidies a line and picks its destination. The destination is opened
 * before printing and closed after it; file lines stay in memory until CloseFile writes them.
 * PrintNote gathers the verses a note cites and hands them to PrintXrefs, which shares the output
 * path. Verse lists carry their count in element 0, with the verses after it.
 */
#include "textwin/ui/PrintJobs.h"

#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/Strtstat.h"
#include "core/UniCodeMarkup.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "engine/DLLNotesRTF.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "engine/NoteParagraph.h"
#include "platform/StringList.h"
#include "search/Analytical.h"
#include "search/GrkHeb.h"
#include "textwin/Cnvt2HTM.h"
#include "textwin/PrintRTF.h"
#include "textwin/RichBoxTypes.h"
#include "textwin/TextBox.h"
#include "textwin/TextWinServices.h"
#include "textwin/ui/DispTxt.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace PrintJobs {

namespace PrintJobsUnit {

const QString CRLF = QStringLiteral("\r\n");
const QString ParEnd = QStringLiteral("\\par ");
const QString EmDashes = QString(15, QChar(0x2014));

bool IsPlainScript(TCodePage codePage)
{
    return codePage == CDPG_English || codePage == CDPG_Greek || codePage == CDPG_Hebrew;
}

// Gives the word at index, not just the first: index 1 of "\break Sort" is "sort". Past the last
// word the result is empty.
QString FirstWordLower(const QString &line, int index)
{
    const QStringList words = line.trimmed().split(u' ', Qt::SkipEmptyParts);
    return index < words.size() ? words[index].toLower() : QString();
}

// Characters outside 32..127 as numeric references.
QString HtmlReferences(const QString &text)
{
    // Markup characters such as < pass unchanged, so PrintXrefsForNoteBook can put its tags in
    // before calling this.
    QString out;
    for (QChar c : text)
        out += c.unicode() >= 32 && c.unicode() <= 127 ? QString(c)
                                                       : QStringLiteral("&#%1;").arg(int(c.unicode()));
    return out;
}

// The stored count is held to the entries really present: a list {5, 10, 11} counts 2. An empty
// list counts 0.
int Count(const TVerseListArray &list) { return list.isEmpty() ? 0 : qMin<int>(list[0], int(list.size()) - 1); }

// Verses 10 and 11 become {2, 10, 11}.
TVerseListArray ListOf(const QList<int> &verses)
{
    TVerseListArray list{int(verses.size())};
    list.append(verses);
    return list;
}

} // namespace PrintJobsUnit

namespace U = PrintJobsUnit;

TSermonHooks SermonHooks;

// ---- small rules -------------------------------------------------------------

TNoteType PrtTypeToNoteType(TPROpt Kind)
{
    // Kinds without a note type of their own, prALL and prXRF among them, count as VSN.
    switch (Kind) {
    case prGRK: return GRK;
    case prHEB: return HEB;
    case prTPC: return TPC;
    case prNTS: return NTS;
    default: return VSN;
    }
}

QString PrinterOutputToStr(TPrinterOutput Output)
{
    switch (Output) {
    case poClipboard: return QStringLiteral("Clipboard");
    case poFile: return QStringLiteral("File");
    default: return QStringLiteral("WindowsPrinter");
    }
}

// Reverses PrinterOutputToStr. The match is exact, and unknown or empty text means the Windows
// printer.
TPrinterOutput StrToPrinterOutput(const QString &Text)
{
    if (Text == u"Clipboard")
        return poClipboard;
    if (Text == u"File")
        return poFile;
    return poWindowsPrinter;
}

// Cuts at the first point of the file name, not the last, and ignores points in folder names:
// "/a.b/notes.v2.txt" becomes "/a.b/notes.Rtf".
QString OutputFileName(const QString &FileName, bool Html)
{
    const QString extension = Html ? QStringLiteral(".html") : QStringLiteral(".Rtf");
    const qsizetype nameStart = FileName.lastIndexOf(u'/') + 1;
    const qsizetype point = FileName.indexOf(u'.', nameStart);
    return (point < 0 ? FileName : FileName.left(point)) + extension;
}

// Removes the link codes inside braces and keeps their text: {see \\#3:16\\} becomes {see 3:16}.
// The scan runs from the end, so a closing brace starts a footnote and an opening brace ends it,
// and a removal does not shift what is still to be read. The state carries over from line to line,
// because a footnote may span several.
void PurgeFootNoteCrossReferenceBolding(QStringList &Lines)
{
    if (!Lines.join(QString()).contains(u'{'))
        return;
    bool inFootNote = false;
    for (qsizetype l = Lines.size() - 1; l >= 0; --l) {
        QString &line = Lines[l];
        for (qsizetype i = line.size() - 1; i >= 0; --i) {
            if (line[i] == u'}') {
                inFootNote = true;
            } else if (line[i] == u'{') {
                inFootNote = false;
            } else if (inFootNote) {
                const QStringView at = QStringView(line).mid(i);
                // The longest code is tested first; otherwise the # or / of a longer one would
                // stay in the text.
                if (at.startsWith(u"\\\\#/"))
                    line.remove(i, 4);
                else if (at.startsWith(u"\\\\#"))
                    line.remove(i, 3);
                else if (at.startsWith(u"\\\\"))
                    line.remove(i, 2);
            }
        }
    }
}

void PurgeTextCrossReferenceBolding(QStringList &Lines)
{
    // Lines are worked on as one text so a link may close on a later line.
    QString text = Lines.join(QChar(0));
    qsizetype from = 0;
    for (;;) {
        const qsizetype mark = text.indexOf(QStringLiteral("\\\\#"), from);
        if (mark < 0)
            break;
        const qsizetype close = text.indexOf(QStringLiteral("\\\\"), mark + 3);
        if (close < 0) {
            from = mark + 3;  // no closing code: the mark stays
            continue;
        }
        // The closing code goes first; it lies behind the opening one, so mark still points to the
        // right place.
        text.remove(close, 2);
        const int length = mark + 3 < text.size() && text[mark + 3] == u'/' ? 4 : 3;
        text.remove(mark, length);
        from = mark;
    }
    // Splitting at the same NUL that joined the lines puts the line ends back where they were,
    // also inside a link.
    Lines = text.split(QChar(0));
}

// One module with a note on the verse is enough; with no modules the answer is false.
bool IsNoteForVerse(const TNotePtrs &NotePtrs, int Verse)
{
    return std::any_of(NotePtrs.begin(), NotePtrs.end(),
                       [Verse](TNotePtr module) { return DLLCalls::NoteMTst(NTS, module, Verse); });
}

// ---- destinations ------------------------------------------------------------

TPrintJobs::TPrintJobs() = default;
TPrintJobs::~TPrintJobs() = default;

// A printer that did not open is dropped at once, so a non-null iPrintRTF means an open printer,
// and the other methods test just that.
bool TPrintJobs::OpenPrinter(TPrintCanvas *Canvas)
{
    iPrintRTF = std::make_unique<TPrintRTF>(Canvas);
    if (!iPrintRTF->PrinterOpenFlg) {
        iPrintRTF.reset();
        return false;
    }
    return true;
}

void TPrintJobs::ClosePrinter()
{
    if (!iPrintRTF)
        return;
    iPrintRTF->PrintEnd();
    iPrintRTF.reset();
}

// Nothing is written to disk yet. Lines left from a file that was not closed are dropped.
void TPrintJobs::OpenFile(const QString &FileName)
{
    fileName_ = FileName;
    fileLines_.clear();
    fileOpen_ = true;
}

bool TPrintJobs::CloseFile(QString &Error)
{
    // A second call is harmless: with no file open there is nothing to write and no error.
    if (!fileOpen_)
        return true;
    fileOpen_ = false;
    // The name tells the main file from a note's own file, which PrintNoteHTML opens under another
    // name and which is written below.
    if (Choices.HTMLFormat && Choices.SplitFile && fileName_ == Choices.File) {
        // Split into files: every note went to a file of its own, and the
        // main file is not written.
        fileLines_.clear();
        return true;
    }
    if (Choices.HTMLFormat) {
        // Every note was converted as a document of its own: one document.
        TStringList lines;
        lines.AddStrings(fileLines_);
        Cnvt2HTM::DeleteHtmlHeaders(lines);
        fileLines_.clear();
        for (int i = 0; i < lines.Count(); ++i)
            fileLines_.append(lines[i]);
    }
    // The whole file is put together in memory as UTF-8, with CRLF after each line, and replaces
    // the old one in a single call.
    QByteArray bytes;
    for (const QString &line : fileLines_)
        bytes += (line + U::CRLF).toUtf8();
    fileLines_.clear();
    if (!SafeSave::ReplaceFile(fileName_, bytes)) {
        Error = fileName_;
        return false;
    }
    FilesWritten.append(fileName_);
    return true;
}

// ---- the output path ---------------------------------------------------------

void TPrintJobs::PrtLine(QString Line)
{
    // A lone paragraph code means nothing in an HTML file and becomes an empty line.
    if (Choices.HTMLFormat && fileOpen_ && Line == U::ParEnd)
        Line.clear();
    Line = RemoveControlCharactersFromText(Line);
    if (DLLCalls::CodePage(VSN, prt_version) == CDPG_English && Line.contains(u'#')) {
        // Character 5 holds the place of the # in numeric references and character 2 that of a #
        // which stays, so the search below sees just the marks still to be decided. Both are
        // turned back after the loop.
        const QChar protect(5), kept(2);
        Line.replace(QStringLiteral("&#"), QString(2, protect));
        Line.replace(QStringLiteral("#/"), QStringLiteral("#"));
        const QString colourOn = QStringLiteral("\\cf18 ");
        // A # behind the colour code \cf18 marks a coloured link; mark and colour codes go and the
        // text stays: "\cf18 #3:16\cf17 " becomes "3:16".
        for (qsizetype at = Line.indexOf(u'#'); at >= 0; at = Line.indexOf(u'#', at)) {
            qsizetype removeAt = -1;
            if (at >= 6 && QStringView(Line).mid(at - 6, 6) == colourOn)
                removeAt = at - 6;
            else if (at >= 7 && QStringView(Line).mid(at - 7, 6) == colourOn)
                removeAt = at - 7;
            if (removeAt < 0) {
                // Without this change the next search would find the same # again and the loop
                // would not end.
                Line[at] = kept;
                continue;
            }
            Line.remove(at, 1);
            Line.remove(removeAt, 6);
            // With the six characters of the colour code gone, the text behind the mark now starts
            // at at - 6.
            const qsizetype off = Line.indexOf(QStringLiteral("\\cf17 "), at - 6);
            if (off >= 0)
                Line.remove(off, 6);
            at = removeAt;
        }
        Line.replace(kept, u'#');
        Line.replace(QStringLiteral("{ "), QStringLiteral("{"));
        Line.replace(QString(2, protect), QStringLiteral("&#"));
    }
    // An open printer takes precedence over an open file. The clipboard is separate and can
    // collect the same line as well, with no line end added.
    if (iPrintRTF) {
        iPrintRTF->PrintText(Line);
    } else if (fileOpen_) {
        fileLines_.append(Choices.HTMLFormat ? Line : UniCode::ConvertStringToUniCodeRTF(Line));
    }
    if (clipboard_)
        ClipBoardText += Line;
}

// Prints one line per CRLF piece and keeps empty lines in the middle, but drops the empty piece
// after a final CRLF: "a", CRLF, CRLF, "b", CRLF gives "a", an empty line and "b".
void TPrintJobs::PrtLongLine(const QString &Text)
{
    const QStringList pieces = Text.split(U::CRLF);
    for (qsizetype i = 0; i < pieces.size(); ++i)
        if (i + 1 < pieces.size() || !pieces[i].isEmpty())
            PrtLine(pieces[i]);
}

// BufChop takes each piece off the front of prt_buf, so the buffer is empty afterwards and ready
// for the next verse.
void TPrintJobs::SendBuffer()
{
    while (!prt_buf.isEmpty())
        PrtLine(Common::BufChop(prt_buf, PrtLineSize, 255));
}

// Sets up the text for verses or for notes. PrintAll switches to the note setup before a verse's
// notes and back again, since the next verse would otherwise be printed with the setup for notes.
void TPrintJobs::SetupPrinter(TPROpt Kind, TNotePtr Version)
{
    const TOpt &opt = KyvTypes::Opt;
    if (Kind == prALL || Kind == prVSN || Kind == prXRF)
        Common::HTXTBOX(VSN, Version, Kind == prXRF ? tbNoteSearch : tbClipBoard, opt.GetPrinterFontSize(),
                        opt.PrinterFixedFontSize, true, false);
    else
        Common::HTXTBOX(NTS, 0, tbNote, opt.GetPrinterFontSize(), opt.PrinterFixedFontSize, true, false);
}

// ---- verses ------------------------------------------------------------------

bool TPrintJobs::IsRightToLeft(TNotePtr Version) const { return Common::ReverseTextFlg(VSN, Version); }

// Builds one verse and returns false when there is nothing to print. Text may then hold anything,
// so both callers clear prt_buf before they return.
bool TPrintJobs::GetVerseText(TNotePtr Version, int Verse, QString &Text, bool MoreVersions, TFormatType Format)
{
    Format = DispTxt::VersionLabelled(Format, !KyvTypes::AlternateVersions.isEmpty());
    int result = DLLVTxt::vtNotBuilt;
    try {
        result = DLLVTxt::VerseTxt(VSN, Version, Verse, VersionOptions, Text, Format, MoreVersions,
                                   KyvTypes::AlternateVersions, false, false);
    } catch (const std::exception &) {
        result = DLLVTxt::vtNotBuilt;  // a damaged module: this verse is not printed
    }
    if (result != DLLVTxt::vtBuilt)
        return false;
    // Brackets in an English text become italics: "[was]" turns into "\i1 was\i0 ".
    if (DLLCalls::CodePage(VSN, Version) == CDPG_English) {
        Text.replace(u'[', QStringLiteral("\\i1 "));
        Text.replace(u']', QStringLiteral("\\i0 "));
    }
    return true;
}

// Prints one verse in one version, with a heading where needed. Version is a reference because an
// entry of the list can change the Bible for the entries after it.
void TPrintJobs::PrintPassage(TNotePtr &Version, int Previous, int Verse, int VersionIndex, int Versions,
                              bool VerseListStyle)
{
    if (Verse >= VersionSwitchBase) {
        // Not a verse: the following entries come from another Bible.
        Version = Verse - VersionSwitchBase;
        return;
    }
    // Only the first version prints a heading, at verse 1 of a chapter and wherever the numbers do
    // not follow on: a run of 5, 6, 9 gets one at 5 and at 9, as the callers start with Previous
    // at -1.
    if (VersionIndex == 0 &&
        (DLLCalls::ReferenceToVerseNumber(VSN, Version, Verse) == 1 || Verse != Previous + 1)) {
        QString reference = DLLCalls::VrsToRef(VSN, Version, Verse, fmXrefLong);
        // A running passage is headed by its chapter, "John 3" from "John 3:16"; a verse list
        // keeps the full reference.
        if (!VerseListStyle && reference.contains(u':'))
            reference = reference.left(reference.indexOf(u':'));
        QString heading = "\\li0\\fi0 \\par \\b1 " + reference + "\\b0 " + U::ParEnd + U::ParEnd;
        // The heading itself runs left to right; the codes behind it turn the direction back for
        // the verse.
        if (IsRightToLeft(Version))
            heading = "\\ql \\ltrpar " + heading + "\\qr " + "\\rtlpar";
        if (!U::IsPlainScript(DLLCalls::CodePage(VSN, Version)))
            heading = "\\f10" + heading + "\\f1 ";
        PrtLine(heading);
    }
    if (!GetVerseText(Version, Verse, prt_buf, true, fmTextClipboard)) {
        ErrorFlg = true;
        Msgs::ErrMsgRtn(Msgs::ErrorPrintPassage, DLLCalls::VrsToRef(VSN, Version, Verse, fmXref));
        prt_buf.clear();
        return;
    }
    // With several versions side by side, each verse ends with its version's name in footnote
    // size, so the reader can tell them apart.
    if (Versions > 1) {
        const int size = KyvTypes::Opt.GetPrinterFontSize();
        prt_buf += " " + TextBox::GetFootNoteFontSize(size) + "(" + BibleFil::BibleCtl->Name(VSN, Version) + ")" +
                   TextBox::GetNormalTextFontSize(size);
    }
    prt_buf += U::ParEnd;
    if (Choices.ParagraphMode)
        prt_buf = DLLVTxt::ConvertToParagraphMode(prt_buf, Verse, true);
    const bool rightToLeft = iPrintRTF && IsRightToLeft(Version);
    // The direction belongs to the printer object, not to the line, so it is set before the buffer
    // goes out and set back afterwards; otherwise the next left-to-right text would inherit it.
    if (rightToLeft)
        iPrintRTF->SetPrintDirection(prRightToLeft);
    SendBuffer();
    if (iPrintRTF)
        iPrintRTF->SetPrintDirection(prLeftToRight);
}

// Prints a verse cited in a note. Unlike PrintPassage it prints no heading, removes the paragraph
// sign and, for HTML, turns the verse into plain text with tags.
void TPrintJobs::PrintXrefsForNoteBook(TNotePtr &Version, int Verse, int Versions)
{
    if (Verse >= VersionSwitchBase) {
        Version = Verse - VersionSwitchBase;
        return;
    }
    if (!GetVerseText(Version, Verse, prt_buf, true, Common::ModuleQueryHooks().MenuBookNames())) {
        ErrorFlg = true;
        Msgs::ErrMsgRtn(Msgs::ErrorPrintPassage, DLLCalls::VrsToRef(VSN, Version, Verse, fmXref));
        prt_buf.clear();
        return;
    }
    prt_buf.remove(QStringLiteral("\u00B6 "));
    if (Versions > 1) {
        const int size = KyvTypes::Opt.GetPrinterFontSize();
        prt_buf += " " + TextBox::GetFootNoteFontSize(size) + "(" + BibleFil::BibleCtl->Name(VSN, Version) + ")" +
                   TextBox::GetNormalTextFontSize(size);
    }
    prt_buf += U::ParEnd;
    if (Choices.ParagraphMode)
        prt_buf = DLLVTxt::ConvertToParagraphMode(prt_buf, Verse, true);
    if (Choices.HTMLFormat) {
        QString plain = "<P STYLE=\"margin-top: 0cm;\">" + UniCode::ExtractPlainTextFromRTF(prt_buf);
        // The character U+FF43 both opens and closes small type, and a space after it marks the
        // closing one. That form is replaced first, or it would be taken for an opening.
        // HtmlReferences comes last, as it would turn the character into a number.
        plain.replace(QStringLiteral("\uFF43 "), QStringLiteral("</small>"));
        plain.replace(QChar(0xFF43), QStringLiteral("<small>"));
        plain.replace(u'[', QStringLiteral("<i>"));
        plain.replace(u']', QStringLiteral("</i>"));
        prt_buf = U::HtmlReferences(plain);
    }
    SendBuffer();
    if (iPrintRTF)
        iPrintRTF->SetPrintDirection(prLeftToRight);
}

// Prints the verses of a list, each in all the given versions before the next verse. NotePtrs is a
// copy, so a change of Bible inside the list ends with this call.
void TPrintJobs::PrintXrefs(TNotePtrs NotePtrs, TVerseListArray List, bool VerseListStyle, TDataBaseOptions Options,
                            bool NoteBook, bool Sort)
{
    VersionOptions = Options;
    if (NoteBook) {
        PrtLine(U::ParEnd);
        if (Choices.HTMLFormat) {
            PrtLine(QStringLiteral("<html>"));
            PrtLine(QStringLiteral("<FOOTER STYLE=\"margin-top: 0.5cm;\"><HR>"));
        }
    }
    QList<int> verses = List.mid(1, U::Count(List));
    if (Sort) {
        // Sorting also drops repeats: 30, 10, 30 becomes 10, 30. The order matters, since unique
        // removes only neighbouring equals.
        std::sort(verses.begin(), verses.end());
        verses.erase(std::unique(verses.begin(), verses.end()), verses.end());
    }
    const int total = int(verses.size());
    int previous = -1;
    for (int i = 0; i < total; ++i) {
        if (i % 10 == 0)
            Strtstat::ProgressFormStatus(QString::number(i) + "/" + QString::number(total));
        for (int v = 0; v < NotePtrs.size(); ++v) {
            if (NoteBook)
                PrintXrefsForNoteBook(NotePtrs[v], verses[i], int(NotePtrs.size()));
            else
                PrintPassage(NotePtrs[v], previous, verses[i], v, int(NotePtrs.size()), VerseListStyle);
        }
        // Set after the last version, so that each version of a verse is compared with the same
        // predecessor.
        previous = verses[i];
    }
    if (NoteBook && Choices.HTMLFormat) {
        PrtLine(QStringLiteral("</FOOTER>"));
        PrtLine(QStringLiteral("</html>"));
    }
}

// Writes the range out as a list and lets PrintXrefs print it. With From above To the list is
// empty and nothing is printed.
void TPrintJobs::PrintPassages(TNotePtrs NotePtrs, int From, int To, bool VerseListStyle, TDataBaseOptions Options)
{
    QList<int> verses;
    for (int v = From; v <= To; ++v)
        verses.append(v);
    PrintXrefs(NotePtrs, U::ListOf(verses), VerseListStyle, Options, false, false);
}

// Without exegesis or verse notes the work goes straight to PrintXrefs or PrintPassages. Otherwise
// it goes verse by verse, so that the lexicon entries and notes of a verse follow its text.
void TPrintJobs::PrintAll(int From, int To, bool Exegesis, bool XrefVerses, bool VerseNotes, TDataBaseOptions Options)
{
    if (!Exegesis && !VerseNotes) {
        if (Choices.VerseList)
            PrintXrefs(VSN_NotePtrs, KyvTypes::UserVerseList, true, Options, false, false);
        else if (Choices.IncludeVerseText)
            PrintPassages(VSN_NotePtrs, From, To, false, Options);
        return;
    }
    // Without a chosen verse list, prt_VerseList is overwritten with the range, so the loop below
    // has a single source.
    if (!Choices.VerseList) {
        QList<int> verses;
        for (int v = From; v <= To; ++v)
            verses.append(v);
        prt_VerseList = U::ListOf(verses);
    }
    VersionOptions = Options;
    if (Exegesis) {
        VersionOptions.Include(dbStrongs);
        // Cleared before the first verse, and again by PrintExegesis after each one, so that words
        // of an earlier verse do not print under a later one.
        int none = 0;
        DLLCalls::Exegesis(none, eoClear);
    }
    const QList<int> verses = prt_VerseList.mid(1, U::Count(prt_VerseList));
    int previous = -1;
    for (int i = 0; i < verses.size(); ++i) {
        const int verse = verses[i];
        if ((i + 1) % 10 == 0)
            Strtstat::ProgressFormStatus(QString::number(i + 1) + "/" + QString::number(verses.size()));
        // Exegesis prints the text even if it was not asked for. With
        // IncludeVerseTextWithVerseNotes alone, a verse shows its text only when one of the note
        // modules has a note on it.
        if (Choices.IncludeVerseText || Exegesis ||
            (Choices.IncludeVerseTextWithVerseNotes && IsNoteForVerse(NTS_NotePtrs, verse))) {
            for (int v = 0; v < VSN_NotePtrs.size(); ++v)
                PrintPassage(VSN_NotePtrs[v], previous, verse, v, int(VSN_NotePtrs.size()), Choices.VerseList);
        }
        if (Exegesis)
            PrintExegesis();
        if (VerseNotes) {
            SetupPrinter(prNTS, prt_version);
            // The note's title carries the reference only when the verse text is not meant to
            // stand above it.
            PrintNotes(NTS_NotePtrs, verse, verse, XrefVerses, !Choices.IncludeVerseTextWithVerseNotes);
            if (Choices.IncludeVerseTextWithVerseNotes)
                PrtLine(QStringLiteral("\\par \\li0\\fi0 "));
            SetupPrinter(prALL, prt_version);
        }
        previous = verse;
    }
}

// Prints the entries for the words gathered from the verse just printed, Hebrew before Greek. Each
// number is passed as a range of one, and the final clear empties the collection for the next
// verse.
void TPrintJobs::PrintExegesis()
{
    int number = 0;
    while (DLLCalls::Exegesis(number, eoNextHebrew))
        PrintHebrewLexicons(HEB_NotePtrs, number, number, false);
    while (DLLCalls::Exegesis(number, eoNextGreek))
        PrintGreekLexicons(GRK_NotePtrs, number, number, false);
    DLLCalls::Exegesis(number, eoClear);
}

// ---- notes -------------------------------------------------------------------

void TPrintJobs::PrintLexicons(TNoteType NoteType, const TNotePtrs &NotePtrs, int From, int To, bool XrefVerses)
{
    int done = 0;
    for (TNotePtr module : NotePtrs)
        for (int n = From; n <= To; ++n) {
            PrintNote(NoteType, module, n, XrefVerses, true);
            if (++done % 10 == 0)
                Strtstat::ProgressFormStatus(QString::number(done) + "/" + QString::number(To - From));
        }
}

void TPrintJobs::PrintGreekLexicons(const TNotePtrs &NotePtrs, int From, int To, bool XrefVerses)
{
    PrintLexicons(GRK, NotePtrs, From, To, XrefVerses);
}

void TPrintJobs::PrintHebrewLexicons(const TNotePtrs &NotePtrs, int From, int To, bool XrefVerses)
{
    PrintLexicons(HEB, NotePtrs, From, To, XrefVerses);
}

// The numbers are verse numbers. Verses without a note cost a read but print nothing, as PrintNote
// returns before its heading.
void TPrintJobs::PrintNotes(const TNotePtrs &NotePtrs, int From, int To, bool XrefVerses, bool TitleWithReference)
{
    int done = 0;
    for (TNotePtr module : NotePtrs)
        for (int n = From; n <= To; ++n) {
            PrintNote(NTS, module, n, XrefVerses, TitleWithReference);
            if (++done % 10 == 0)
                Strtstat::ProgressFormStatus(QString::number(done) + "/" + QString::number(To - From));
        }
}

// Goes from topic to topic with NoteNext instead of trying each number. For a compiled book To is
// lowered first: with TotalVerses at 50, a To of 100 becomes 49. SetMdsPtr must come before MdsPtr
// is read, as it selects the module.
void TPrintJobs::PrintTopics(TNotePtr NotePtr, int From, int To, bool XrefVerses)
{
    // A compiled book knows its last topic (topic 0 is its title page, so it
    // has TotalVerses - 1 topics after it); a range never runs past it. Past
    // that topic there are no notes to read, and the loop below would step
    // through every number up to To.
    if (BibleFil::BibleCtl && BibleFil::BibleCtl->GetModuleTypeDBCode(TPC, NotePtr) == dbBinary &&
        DLLCalls::SetMdsPtr(TPC, NotePtr, {}, 0) && DLLVrsn::MdsPtr && DLLVrsn::MdsPtr->Version)
        To = std::min(To, DLLVrsn::MdsPtr->Version->TotalVerses() - 1);
    int n = From;
    int done = 0;
    while (n <= To) {
        if (n != From)
            PrtLine(U::ParEnd);
        PrintNote(TPC, NotePtr, n, XrefVerses, true);
        if (++done % 10 == 0)
            Strtstat::ProgressFormStatus(QString::number(done));
        const int next = DLLCalls::NoteNext(TPC, NotePtr, n, To - From + 1, true);
        // No higher number means no further topic; going on would repeat the same one.
        if (next <= n)
            break;
        n = next;
    }
}

// A verse note gives "John 1:1 (Name)", or just the bracketed name without the reference; the
// other note types give their number and the name.
QString TPrintJobs::PrtTitle(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, bool WithReference)
{
    const QString name = " (" + BibleFil::BibleCtl->Name(NoteType, NotePtr) + ")";
    switch (NoteType) {
    case GRK:
    case HEB:
    case TPC: return QString::number(NoteNmbr) + name;
    case NTS:
        return (WithReference ? DLLCalls::VrsToRef(VSN, KyvTypes::CurrentBibleVersion, NoteNmbr, fmXrefLong)
                              : QString()) +
               name;
    default: return QString();
    }
}

// Prints one note in two passes. The first splits the source at its \break lines into sections and
// collects the verses each one cites; the text is then converted to RTF or HTML, and the second
// pass prints it, with each section's verses after its break. Sections and breaks are matched by
// their order alone, so a change that adds or loses a break line puts verses under the wrong
// section.
void TPrintJobs::PrintNote(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, bool XrefVerses,
                           bool TitleWithReference)
{
    TStringList note;
    // A note that cannot be read prints nothing, not even a heading.
    if (!DLLNotes::NoteRead(NoteType, NotePtr, NoteNmbr, note))
        return;
    Common::DeleteInvalidTokenMarkers(note, false);
    if (SermonHooks.IsSpurgeonSermon(NoteType, NotePtr)) {
        SermonHooks.InsertOtherSermonInformationIntoSermon(note);
        SermonHooks.AppendHymnsToSermon(note);
    }
    {
        const QStringList read = note.ToQStringList();
        QStringList mapped = read;
        Analytical::MapToExternalUntranslatedPrefix(NoteType, NotePtr, mapped);
        if (mapped != read)
            note.SetLines(mapped);
    }
    GrkHeb::ConvertKYVGreekHebrewToUnicode(note, true);
    UniCode::UnicodeInsertPunctuationSpaces(note);

    // The heading.
    QString heading;
    if (NoteType == GRK || NoteType == HEB || NoteType == TPC) {
        // A line of dashes sets entries apart, but only when a range is printed and not in HTML.
        if (PrintFromRange < PrintToRange && !Choices.HTMLFormat)
            heading = "\\li0\\fi0 " + U::EmDashes + U::ParEnd;
    } else if (NoteType == NTS) {
        QString title = PrtTitle(NoteType, NotePtr, NoteNmbr, TitleWithReference);
        if (Choices.HTMLFormat) {
            heading = "<H4>" + U::HtmlReferences(title) + "</H4>";
        } else {
            const QString bold = KyvTypes::Opt.FontStyle.Contains(fsBold) ? QStringLiteral("\\f1 \\b1 ")
                                                                          : QStringLiteral("\\f1 \\b0 ");
            // The title of another script is set in font 10; the codes behind it return to font 1.
            if (!U::IsPlainScript(DLLCalls::CodePage(VSN, prt_version)))
                title = "\\f10 " + title + bold;
            heading = "\\li0\\fi0 \\par " + bold + "\\b1 " + title + "\\b0 " + U::ParEnd + U::ParEnd;
            if (IsRightToLeft(prt_version))
                heading = "\\ql \\ltrpar " + heading + "\\qr " + "\\rtlpar";
        }
    }
    note.Add(QString());

    // First pass: the verses each section cites, and its sort mark.
    QList<TVerseListArray> sections{TVerseListArray{0}};
    QList<bool> sortFlags{false};
    bool breaks = false;
    QString paragraph;
    NoteParagraph::TTextType textType = NoteParagraph::ttProse;
    int lineInParagraph = 1;
    // Reads the references of the paragraph gathered so far and adds them to section k. Without
    // XrefVerses the sections stay empty, and the second pass prints no verses.
    const auto collect = [&](int k) {
        if (XrefVerses && !paragraph.isEmpty()) {
            bool isDefault = false;
            // The references are read in the note's Bible, from the note's
            // own place: "#3:16" in a note on John 1:1 is John 3:16.
            const TNotePtr bible = DLLCalls::GetAssociatedBibleVersion(NoteType, NotePtr, isDefault);
            DLLCalls::SetMdsPtr(VSN, bible, {}, 0);
            THT ht;
            const bool ok = Common::HTPARSE(paragraph.trimmed(), ht, NoteType, NotePtr, NoteNmbr);
            if (ok && !ht.xrefs.isEmpty() && ht.xrefs[0] > 0)
                Common::HTCOPY(sections[k], ht);
        }
        // Emptied even when nothing was found, or the next paragraph would be read together with
        // this one.
        paragraph.clear();
    };
    for (int i = 0; i < note.Count(); ++i) {
        const QString line = note[i];
        const NoteParagraph::TTextType previousType = textType;
        // Line i already belongs to the new paragraph, so the one before it is read first.
        // Paragraphs are read whole because a reference may run over a line end.
        if (NoteParagraph::IsParagraph(note, lineInParagraph, i, textType, previousType)) {
            collect(int(sections.size()) - 1);
            lineInParagraph = 1;
        }
        ++lineInParagraph;
        if (U::FirstWordLower(line, 0) == u"\\break") {
            collect(int(sections.size()) - 1);
            if (U::FirstWordLower(line, 1) == u"sort") {
                // The sort mark applies to the section this break closes. The word is then taken
                // out of the line so that it is not printed.
                sortFlags.last() = true;
                note.Put(i, QStringLiteral("\\break"));
            }
            // Each break opens a new section: two breaks make three sections, the last possibly
            // empty.
            sections.append(TVerseListArray{0});
            sortFlags.append(false);
            breaks = true;
        } else {
            paragraph += " " + line;
        }
    }
    collect(int(sections.size()) - 1);

    // Done after the first pass, so the references were read from the text as the note has it.
    if (Common::ModuleQueryHooks().MenuBookNames() == fmXrefLong)
        Services::BuilderQueries.ExpandBookAbbreviations(note);
    QStringList lines;
    for (int i = 0; i < note.Count(); ++i)
        lines.append(note[i]);
    // Footnotes come first: once their codes are gone, the second call cannot pair a mark in the
    // text with a code inside a footnote.
    PurgeFootNoteCrossReferenceBolding(lines);
    PurgeTextCrossReferenceBolding(lines);
    // Runs from the end, so that an inserted line does not shift the breaks still to be found.
    if (breaks)
        for (qsizetype i = lines.size() - 1; i >= 0; --i)
            if (U::FirstWordLower(lines[i], 0) == u"\\break")
                lines.insert(i + 1, QString());

    if (Choices.HTMLFormat) {
        PrintNoteHTML(NoteType, NotePtr, NoteNmbr, lines);
    } else {
        TStringList rtf;
        rtf.AddStrings(lines);
        DLLNotes::NoteConvertToRTF(rtf, true, NoteType, NotePtr, NoteNmbr);
        lines.clear();
        for (int i = 0; i < rtf.Count(); ++i)
            lines.append(rtf[i]);
    }
    if (lines.isEmpty())
        return;
    // Added after the conversion, because the heading is already RTF or HTML. In HTML it goes
    // behind the first line of the converted document.
    if (!heading.isEmpty())
        lines.insert(Choices.HTMLFormat ? 1 : 0, heading);

    // Second pass: the lines, each section followed by the verses it cites.
    int k = -1;
    bool afterBreak = false;
    bool preformatted = false;
    // Goes through the same output as the note, so the verses land right behind the lines already
    // printed.
    const auto printSection = [&](int section, bool sort) {
        if (section < sections.size() && U::Count(sections[section]) > 0)
            PrintXrefs(VSN_NotePtrs, sections[section], true, TDataBaseOptions{}, true, sort);
    };
    for (QString line : lines) {
        // Trailing spaces go first, so that "\par " also matches the test below.
        while (line.endsWith(u' '))
            line.chop(1);
        // The break has itself become a paragraph code; a second one right behind it would leave a
        // gap.
        if (afterBreak && line == u"\\par") {
            afterBreak = false;
            continue;
        }
        bool breakLine = false;
        if (breaks) {
            const qsizetype at = line.indexOf(QStringLiteral("\\break"), 0, Qt::CaseInsensitive);
            if (at >= 0) {
                // The code has six characters, and the one before it goes too: " \break" becomes
                // "\par ". At the line's start the cut begins with the code itself, and qMin keeps
                // it inside a shorter line.
                const qsizetype from = qMax<qsizetype>(0, at - 1);
                line.replace(from, qMin<qsizetype>(7, line.size() - from), U::ParEnd);
                breakLine = true;
            }
        }
        // The printer gets the line whole; for a file or the clipboard it is cut into pieces of
        // PrtLineSize.
        if (iPrintRTF) {
            PrtLine(line);
        } else {
            if (line.contains(QStringLiteral("<PRE>"), Qt::CaseInsensitive))
                preformatted = true;
            // Preformatted text is not cut, since a line end added there would show on the page.
            if (preformatted) {
                PrtLine(line);
                if (line.contains(QStringLiteral("</PRE>"), Qt::CaseInsensitive))
                    preformatted = false;
            } else {
                QString rest = line;
                // The loop below prints nothing for an empty line, so it is sent here.
                if (rest.isEmpty())
                    PrtLine(rest);
                while (!rest.isEmpty())
                    PrtLine(Common::BufChop(rest, PrtLineSize, 255));
            }
        }
        afterBreak = breakLine;
        if (breakLine) {
            // The first break ends section 0, the second section 1, as they were counted in the
            // first pass.
            ++k;
            printSection(k, k < sortFlags.size() && sortFlags[k]);
        }
    }
    // The section behind the last break, or the whole note when it has none, since k is then still
    // -1. No break follows that could carry a sort mark, so it keeps the note's order.
    printSection(k + 1, false);
}

// Replaces Lines with a complete HTML document. When notes share one file, CloseFile later removes
// the extra headers.
void TPrintJobs::PrintNoteHTML(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, QStringList &Lines)
{
    if (Choices.SplitFile) {
        QString error;
        // Closes the file of the note before, or the main file at the first note. The file opened
        // below stays open until the next note or the caller's CloseFile.
        CloseFile(error);
        QString base = Choices.File;
        for (const QString &ending : {QStringLiteral(".Rtf"), QStringLiteral(".html")})
            if (base.endsWith(ending, Qt::CaseInsensitive))
                base.chop(ending.size());
        // Note 12 of "/out/Book.html" goes to "/out/Book00012.htm"; a sermon keeps the folder and
        // takes its name from the hooks.
        const QString name = SermonHooks.IsSpurgeonSermon(NoteType, NotePtr)
                                 ? base.left(base.lastIndexOf(u'/') + 1) +
                                       SermonHooks.GetSermonFileNameForTopicNumber(NoteNmbr)
                                 : base + QStringLiteral("%1").arg(NoteNmbr, 5, 10, QChar(u'0'));
        OpenFile(name + ".htm");
    }
    TStringList html;
    html.AddStrings(Lines);
    Cnvt2HTM::ConvertToHTML(html, true, false, true);
    Lines.clear();
    for (int i = 0; i < html.Count(); ++i)
        Lines.append(html[i]);
}

} // namespace PrintJobs
