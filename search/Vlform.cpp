/*
 * Turns verse lists into compact reference text and back. Writing a file and cleaning a reference
 * both go through BuildVerseList, which first lets Compress replace the inside of each run by a
 * single 0 and then prints that 0 as a hyphen. Reading goes the other way: each line is parsed
 * against the last verse gathered so far, and the result reaches the two program-wide lists after
 * the whole file has been read. The paragraph routine cuts out each link, passes it through the
 * single-reference routine and puts the result back between the same marks. Element 0 is the count
 * in each list handled here.
 */
#include "search/Vlform.h"

#include "core/Common.h"
#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/StrngLstLineFiles.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/BibleFil.h"

#include <QScopeGuard>

#include <limits>


namespace Vlform {

namespace {

// A run of consecutive verses keeps its first and last verse with a 0 for
// the verses between; a run stops before verse 1 of a chapter (Genesis 1:31
// and 2:1 are consecutive numbers but two chapters) and, unless IgnoreBooks,
// at a change of book in the module.
TVerseListArray Compress(const TVerseListArray &list, TNoteType noteType, TNotePtr notePtr, bool ignoreBooks)
{
    // A search's hit list carries the description of its query after the
    // verses: only the counted elements are verses.
    const int n = list.isEmpty() ? 0 : qBound(0, int(list[0]), int(list.size()) - 1);
    // The list must hold at least its count element, because the count is written back into the
    // copy. BuildVerseList passes {0} on instead of an empty list.
    TVerseListArray copy = list.mid(0, n + 1);
    copy[0] = n;
    // Two verses have none between them, so there is nothing to replace. For the same reason a run
    // of two inside a longer list is printed with a comma, as "1,2", not as "1-2".
    if (n <= 2)
        return copy;
    const auto continues = [&](int first, int second) {
        if (second != first + 1)
            return false;
        // The chapter test asks the current Bible, while the book test below asks the module the
        // caller named.
        if (DLLCalls::ReferenceToVerseNumber(VSN, KyvTypes::CurrentBibleVersion, second) == 1)
            return false;
        return ignoreBooks || DLLCalls::ReferenceToBookNumber(noteType, notePtr, first) ==
                                  DLLCalls::ReferenceToBookNumber(noteType, notePtr, second);
    };
    // Runs are zeroed behind the scan: Continues reads only positions the
    // zeroing has not reached yet.
    int runStart = 1;
    // Both ends of the run stay, only the inside is zeroed. With 10, 11, 12, 14 the run closes at
    // position 3 and leaves 10, 0, 12, 14; a single verse or a pair is left as it is.
    const auto closeRun = [&copy, &runStart](int runEnd) {
        for (int k = runStart + 1; k < runEnd; ++k)
            copy[k] = 0;
    };
    for (int i = 1; i < n; ++i) {
        if (!continues(copy[i], copy[i + 1])) {
            closeRun(i);
            runStart = i + 1;
        }
    }
    // The last run has no break after it, so it is closed here.
    closeRun(n);
    TVerseListArray compressed{0};
    // Neighbouring zeros shrink to one: 10, 0, 0, 0, 14 becomes 10, 0, 14. The test on i keeps the
    // first verse from being compared with the count in element 0.
    for (int i = 1; i <= n; ++i)
        if (!(copy[i] == 0 && i > 1 && copy[i - 1] == 0))
            compressed.append(copy[i]);
    compressed[0] = int(compressed.size()) - 1;
    return compressed;
}

// Returns null when the file cannot be opened. Otherwise the caller has the list and must hand it
// to CloseList, as the scope guard in VLGet does.
StrngLst::TStrngLst *OpenForReading(const QString &fileName)
{
    StrngLst::TStrngLst *list = nullptr;
    if (!StrngLst::OpenList(fileName, StrngLst::ioInputText, list, StrngLst::kfPermanent))
        return nullptr;
    return list;
}

} // namespace

QStringList BuildVerseList(const QString &Title, const TVerseListArray &VerseList, int Width, TNoteType NoteType,
                           TNotePtr NotePtr, bool IgnoreBooks)
{
    // Stands ahead of the call to Compress, so that the module queries made there are covered as
    // well as the ones in the loop.
    DLLCalls::TSavedModule saved;
    QStringList lines;
    if (!Title.isEmpty())
        lines.append(Title);
    const TVerseListArray compressed =
        VerseList.isEmpty() ? TVerseListArray{0} : Compress(VerseList, NoteType, NotePtr, IgnoreBooks);
    const int count = qMin<int>(compressed[0], int(compressed.size()) - 1);
    QString buffer, lastBook, lastChapter;
    bool newLine = false;
    for (int i = 1; i <= count; ++i) {
        const int verse = compressed[i];
        if (verse == 0) {
            buffer += u'-';
            continue;
        }
        // The reference is cut at its first blank and at the first colon after it: "Ge 1:3" gives
        // book "Ge", chapter "1" and verse "3". Without a colon the whole rest counts as the
        // chapter and the verse text is empty.
        const QString reference = DLLCalls::VrsToRef(NoteType, NotePtr, verse, fmXref);
        const qsizetype blank = reference.indexOf(u' ');
        const QString book = blank < 0 ? reference : reference.left(blank);
        const QString rest = blank < 0 ? QString() : reference.mid(blank + 1);
        const qsizetype colon = rest.indexOf(u':');
        const QString chapter = colon < 0 ? rest : rest.left(colon);
        const QString verseText = colon < 0 ? QString() : rest.mid(colon + 1);
        const bool inRun = buffer.endsWith(u'-');
        // The width is tested before the piece is added, so a line can run past Width by its last
        // piece. The end of a run never starts a line, which keeps it next to its hyphen.
        if (!inRun && (buffer.size() > Width || book != lastBook)) {
            // For the first verse the buffer is still empty and lastBook differs, so this adds the
            // empty line that stands before the references.
            lines.append(buffer);
            buffer = QStringLiteral("#");
            newLine = true;
        }
        QString piece;
        // After a break for width the book is the same but is written again, and clearing
        // lastChapter makes the chapter follow too, so each line can be read by itself. Verses
        // 1:1, 1:2, 1:3, 1:5 and 2:4 of one book build up as "# Ge 1:1", "-", "3", ",5", "  2:4".
        if (newLine || book != lastBook) {
            newLine = false;
            piece = u' ' + book + u' ';
            lastBook = book;
            lastChapter.clear();
        } else if (chapter != lastChapter) {
            piece = QStringLiteral("  ");
        } else if (!inRun) {
            piece = QStringLiteral(",");
        }
        if (chapter != lastChapter) {
            lastChapter = chapter;
            piece += chapter + u':';
        }
        piece += verseText;
        if (inRun)
            piece = piece.trimmed();
        buffer += piece;
    }
    // An empty list never enters the loop, so the buffer is still empty and one empty line is
    // added here after the title, if there is one.
    if (buffer.trimmed() != QStringLiteral("#"))
        lines.append(buffer);
    return lines;
}

bool VLGet(const QString &FileName, bool Append)
{
    // The file is opened before either list changes, so a file that cannot
    // be read leaves both lists as they were.
    StrngLst::TStrngLst *file = OpenForReading(FileName);
    if (!file) {
        IOLib::SignalContinue(QStringLiteral("Unable to Open File ") + FileName);
        return false;
    }
    // Closed on every way out, an error raised by a damaged line included.
    const auto closeFile = qScopeGuard([&file] {
        if (file)
            StrngLst::CloseList(file);
    });
    // Work goes on in a copy. If an error leaves the loop early, neither program-wide list has
    // been touched.
    TVerseListArray working = Append && !KyvTypes::UserVerseList.isEmpty() ? KyvTypes::UserVerseList
                                                                          : TVerseListArray{0};
    DLLCalls::TSavedModule saved;
    // References are read as if they stood in a note of the first notes
    // module at the last verse read, so that "#3:5" follows on from it; where
    // no notes module is installed, in the default Bible.
    const bool notesModule = BibleFil::BibleCtl && BibleFil::BibleCtl->FindModuleType(NTS, 0);
    if (BibleFil::BibleCtl)
        BibleFil::BibleCtl->EndAccess();
    QString line;
    while (StrngLst::GetLine(line, file)) {
        // With Append the first line of the file can follow on from the last verse of the existing
        // user list. For {2, 5, 9} that verse is 9; with no verse yet it is 0.
        const int last = working[0] > 0 ? working[working[0]] : 0;
        THT ht;
        const bool parsed = notesModule ? Common::HTPARSE(line, ht, NTS, 0, last)
                                        : Common::HTPARSE(line, ht, VSN, KyvTypes::CurrentBibleVersion, last);
        // A line that parses as something other than verse references is passed over without a
        // message.
        if (parsed && ht.XrefType == xtXrefs)
            Common::HTCOPY(working, ht);
        else if (!parsed && line.trimmed().startsWith(u'#'))
            Msgs::ErrMsgRtn(Msgs::ErrorInvalidVerseReference, line);
    }
    KyvTypes::SearchVerseList = working;
    KyvTypes::UserVerseList = working;
    return true;
}

bool VLPut(const QString &FileName, bool Append, const TVerseListArray &VerseList, const QString &Title)
{
    StrngLst::TStrngLst *file = nullptr;
    if (!StrngLst::OpenList(FileName, Append ? StrngLst::ioAppendText : StrngLst::ioOutputText, file,
                            StrngLst::kfPermanent))
        return false;
    const QStringList lines = BuildVerseList(Title, VerseList, KyvTypes::Opt.LineSize, VSN,
                                             KyvTypes::CurrentBibleVersion, true);
    for (const QString &line : lines)
        StrngLst::PutLine(line, file);
    // The result of the close is what the caller learns about the writing, so it must not be
    // dropped.
    return StrngLst::CloseList(file);
}

QString UserVerseListTitle(int Count)
{
    return QStringLiteral("* User Verse List of ") + QString::number(Count) + QStringLiteral(" Verses");
}

QString FormatHyperTextVerseReference(const QString &Text, TNotePtr NotePtr, QStringList *Errors)
{
    QString result = Text;
    if (!Text.contains(u'/')) {
        THT ht;
        if (Common::HTPARSE(Text, ht, VSN, NotePtr, 0)) {
            TVerseListArray verses{0};
            Common::HTCOPY(verses, ht);
            // With this width only a change of book can begin a new line. The line breaks and
            // number signs that BuildVerseList adds are taken out again below, so the result is
            // one plain line.
            result = BuildVerseList(QString(), verses, std::numeric_limits<int>::max(), VSN, NotePtr, true)
                         .join(QStringLiteral("\r\n"));
        } else if (Errors) {
            Errors->append(Msgs::GetMessage(Msgs::ErrorInvalidVerseReference) + QStringLiteral(" <<") + Text +
                           QStringLiteral(">>"));
        } else {
            Msgs::ErrMsgRtn(Msgs::ErrorInvalidVerseReference, Text);
        }
    }
    result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    result.replace(u'\r', u' ');
    result.replace(u'\n', u' ');
    result.replace(u'#', u' ');
    return Common::RemoveExcessBlanks(result);
}

QString FormatParagraphHyperTextVerseReference(const QString &Paragraph, TNotePtr NotePtr, QStringList *Errors)
{
    static const QString open = QStringLiteral("\\\\#");
    static const QString close = QStringLiteral("\\\\");
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype start = Paragraph.indexOf(open, from);
        if (start < 0)
            break;
        const qsizetype end = Paragraph.indexOf(close, start + open.size());
        // A link that is never closed ends the search. Its opening mark and the text after it are
        // copied unchanged by the last append, since from still points behind the previous link.
        if (end < 0)
            break;
        result += Paragraph.mid(from, start - from);
        QString link = u'#' + Paragraph.mid(start + open.size(), end - start - open.size());
        if (!DLLHT::IsXrefComments(link))
            link = FormatHyperTextVerseReference(link, NotePtr, Errors);
        from = end + close.size();
        const bool debug = MdiForm && MdiForm->DebugFlg;
        // The text before the link has been added already and from stands behind its closing mark,
        // so both neighbours can be tested here. Both parentheses must touch the link: two links
        // inside one pair keep the round ones. Stepping from on by one drops the ")" that the "}"
        // replaces.
        if (!debug && result.endsWith(u'(') && Paragraph.mid(from).startsWith(u')')) {
            result[result.size() - 1] = u'{';
            result += QStringLiteral("\\\\#") + link + close + u'}';
            ++from;
            continue;
        }
        result += QStringLiteral("\\\\#") + link + close;
    }
    result += Paragraph.mid(from);
    return result;
}

} // namespace Vlform
