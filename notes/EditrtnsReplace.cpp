#include "notes/EditrtnsReplace.h"

#include "core/CodePages.h"
#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/IOLibRecordFiles.h"
#include "core/IOLibSignal.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "engine/NoteParagraph.h"
#include "notes/AutoFormat.h"
#include "notes/BasicEdFind.h"
#include "notes/EditHooks.h"
#include "notes/Editrtns.h"
#include "search/Analytical.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace Editrtns {

namespace {

QString UndoSuffix() { return QStringLiteral(".UnDo"); }

// A note set's replacements keep their journal in the folder that holds the
// set's note folders (and its map), where opening the set looks for it.
QString JournalFolderOf(const QString &noteFile)
{
    return QFileInfo(QFileInfo(noteFile).absolutePath()).absolutePath();
}

QString ModuleOf(const TWorkSpace &WS)
{
    return BibleFil::BibleCtl ? BibleFil::BibleCtl->Name(WS.NoteType, WS.NotePtr) : QString();
}

void ShowProgress(TNoteSetStatus *Status, int Index, int Last)
{
    if (Status && Status->Show)
        Status->Show(QString::number(Index) + u'/' + QString::number(Last));
}

QString TrimRight(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

int HeaderNumber(const QString &Header) { return Header.left(5).toInt(); }

QString Key(int NoteNmbr, int &Sequence)
{
    return DllMisc::FmtDec(NoteNmbr) + DllMisc::FmtDec(++Sequence) + u' ';
}

int RadixOf(TNoteType NoteType, TNotePtr NotePtr)
{
    const BibleFil::TModuleLookup entry(NoteType, NotePtr);
    const int radix = entry ? entry->GetModuleRadix() : 0;
    return radix > 0 ? radix : 50;
}

int LeadingBlankCount(const QString &s)
{
    int n = 0;
    while (n < s.size() && s[n] == u' ')
        ++n;
    return n;
}

int WrapWidth() { return KyvTypes::Opt.EditorRightMargin > 0 ? KyvTypes::Opt.EditorRightMargin : 80; }

// Where a line may be broken: at a single blank between two words that
// nothing holds together (a link, a pair of codes, a list label), past the
// line's indentation.
QList<qsizetype> BreakableBlanks(const QString &text)
{
    QString held = text;
    Editrtns::PreventLineBreaks(held);
    QList<qsizetype> blanks;
    for (qsizetype i = LeadingBlankCount(text) + 1; i + 1 < text.size(); ++i)
        if (held[i] == u' ' && text[i - 1] != u' ' && text[i + 1] != u' ')
            blanks << i;
    return blanks;
}

// Whether the end of line K was made by a wrap rather than by the writer: the
// next line goes on with the same text (no header, control, empty line or
// list label) and its first word would not have fitted on line K.
bool SoftBreakAfter(const QStringList &lines, int k, int width)
{
    if (k < 0 || k + 1 >= lines.size())
        return false;
    const QString &line = lines[k];
    const QString &next = lines[k + 1];
    const QString body = TrimRight(line);
    const QString nextBody = next.trimmed();
    if (body.trimmed().isEmpty() || nextBody.isEmpty() || !next.startsWith(u' '))
        return false;
    QString probe = line, nextProbe = next;
    if (DLLNotes::IsHeader(probe) || DLLNotes::IsHeader(nextProbe) || Common::IsDocumentFlowControl(line) ||
        Common::IsDocumentFlowControl(next))
        return false;
    const qsizetype blank = nextBody.indexOf(u' ');
    const QString firstWord = blank < 0 ? nextBody : nextBody.left(blank);
    if (NoteParagraph::NoteHangingIndentCheck(firstWord))
        return false;
    // The wrap ends a line at the width; only a line with nowhere to break
    // it goes beyond. A longer line ends where the writer ended it.
    if (body.size() > width && !BreakableBlanks(body).isEmpty())
        return false;
    return body.size() + 1 + firstWord.size() > width - 1;
}

// Text broken into lines of at most Width characters where it can be: only at
// a breakable blank, which gives way to the line end and Indent. Joining the
// lines again, each without its Indent, with one blank gives Text.
QStringList WrapAtBlanks(const QString &text, const QString &indent, int width)
{
    const QList<qsizetype> blanks = BreakableBlanks(text);
    QStringList lines;
    qsizetype start = 0, prefix = 0;
    qsizetype next = 0; // the first blank after Start
    while (prefix + (text.size() - start) > width && next < blanks.size()) {
        qsizetype fit = -1;
        for (qsizetype j = next; j < blanks.size() && prefix + (blanks[j] - start) <= width; ++j)
            fit = j;
        const qsizetype at = fit >= 0 ? fit : next;
        lines << (lines.isEmpty() ? QString() : indent) + text.mid(start, blanks[at] - start);
        start = blanks[at] + 1;
        prefix = indent.size();
        next = at + 1;
    }
    lines << (lines.isEmpty() ? QString() : indent) + text.mid(start);
    return lines;
}

// The lines around Row that wraps joined (Original tells the line ends the
// writer made, as the file was read) are wrapped again: only line ends move,
// every character stays, and every line end the writer made stays. Top is
// the first line the run may reach, End the line it stops before (the lines
// from End on may have been wrapped again already). The run's first and last
// line.
QPair<int, int> RewrapRun(TStringList &text, const QStringList &original, int top, int row, int end,
                          QStringList *made = nullptr)
{
    const int width = WrapWidth();
    int first = row, last = row;
    while (first > top && SoftBreakAfter(original, first - 1, width))
        --first;
    while (last + 1 < std::min(end, int(text.Count())) && SoftBreakAfter(original, last, width))
        ++last;
    // A line the writer left longer than the width, on its own: the wrap
    // never made it, and it stays one line.
    if (first == last && row < original.size() && TrimRight(original[row]).size() > width &&
        !BreakableBlanks(TrimRight(original[row])).isEmpty())
        return {first, last};
    QString joined = TrimRight(text[first]);
    for (int k = first + 1; k <= last; ++k)
        joined += u' ' + TrimRight(text[k]).mid(LeadingBlankCount(text[k]));
    const int indentSize = last > first ? LeadingBlankCount(text[first + 1])
                                        : std::max(1, first > top ? LeadingBlankCount(text[first]) : 1);
    const QStringList wrapped = WrapAtBlanks(joined, QString(indentSize, u' '), width);
    for (int k = last; k >= first; --k)
        text.Delete(k);
    for (int k = 0; k < wrapped.size(); ++k)
        text.Insert(first + k, wrapped[k]);
    if (made)
        *made = wrapped;
    return {first, last};
}

// Which lines of a note file were read as Windows-1252 (their bytes are no
// UTF-8): one flag a line, or none when the file's lines cannot be told
// apart so simply.
QList<bool> AnsiLinesOf(const QString &path, int count)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray raw = file.readAll();
    if (raw.startsWith("\xEF\xBB\xBF"))
        raw.remove(0, 3);
    QList<QByteArray> lines = raw.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != count)
        return {};
    QList<bool> ansi;
    bool any = false;
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded = utf8.decode(line);
        ansi << utf8.hasError();
        any = any || ansi.last();
    }
    return any ? ansi : QList<bool>();
}

// The file's bytes as the editor's save writes them, except that the lines
// a Replace made out of Windows-1252 lines keep that encoding where it holds
// their characters (the save would write them in UTF-8).
QByteArray EncodeKeepingLineEncodings(const TStringList &text, const QString &path, const QSet<QString> &ansiMade)
{
    QByteArray bytes = StrngLst::EncodeLinesKeepingMark(text, path);
    if (ansiMade.isEmpty())
        return bytes;
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    QList<QByteArray> lines = bytes.mid(mark ? 3 : 0).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != text.Count())
        return bytes;
    QByteArray out = mark ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (int k = 0; k < text.Count(); ++k) {
        QByteArray line = lines[k];
        if (ansiMade.contains(text[k]) && line == text[k].toUtf8() + '\r') {
            const QByteArray ansi = CodePages::Encode(text[k], CodePages::kSystemAnsi);
            if (CodePages::Decode(ansi, CodePages::kSystemAnsi) == text[k])
                line = ansi + '\r';
        }
        out += line + '\n';
    }
    return out;
}

struct TWrittenFile {
    QString Temp, Path;
};

void DropWritten(const QList<TWrittenFile> &written)
{
    for (const TWrittenFile &file : written)
        WinSys::FileDelete(file.Temp, false);
}

// The new note files go in as one set: each old file is kept as its undo copy
// (its name + ".UnDo") and the new one takes its place, with a journal in the
// set's folder, so that a kill leaves every file old or new (and the undo
// copies of the new ones) once the set is next opened. False, with every file
// left as it was and the temporary files gone, when the set cannot go in.
bool SwapChangedFiles(const QList<TWrittenFile> &written)
{
    if (written.isEmpty())
        return true;
    QStringList temps;
    for (const TWrittenFile &file : written)
        temps << file.Temp;
    QString failed;
    SafeSave::TFileSet set(JournalFolderOf(written.first().Path));
    for (const TWrittenFile &file : written)
        set.Add(file.Temp, file.Path, file.Path + UndoSuffix());
    if (!SafeSave::FlushWritten(temps, failed) || !set.Commit()) {
        DropWritten(written);
        IOLib::SignalContinue(QStringLiteral("Edit_ReplaceInNoteSet: cannot put the changed note files in place (<") +
                              (failed.isEmpty() ? written.first().Path : failed) +
                              QStringLiteral(">); every file is left unchanged"));
        return false;
    }
    set.Finish();
    return true;
}

// A Replace changes the text of notes, never which notes a set holds: the
// commentary's map is written anew after it, so that no later open takes the
// map for older than its notes and builds it again.
void RenewMap(const TWorkSpace &WS, const QString &noteFile)
{
    if (WS.NoteType != NTS)
        return;
    try {
        Common::BldNoteMap(ModuleOf(WS), RadixOf(WS.NoteType, WS.NotePtr), {}, JournalFolderOf(noteFile) + u'/');
    } catch (const SystemError &) {
        // Reported by the builder; the next open builds the map again.
    }
}

// A set whose Undo Change failed keeps its undo copies until an Undo Change
// or a new Replace goes in: they hold the only text from before the Replace,
// and the commits that an editor's opening or a preview makes would delete
// them. The mark is a file beside the set's journals, so that it outlives
// the program, and a note in memory for when not even that file can be
// written.
QSet<QString> &HeldInMemory()
{
    static QSet<QString> held;
    return held;
}

QString HeldMarkOf(const QStringList &files, const QString &module)
{
    for (const QString &file : files)
        if (!file.isEmpty())
            return JournalFolderOf(file) + QStringLiteral("/.") + module + QStringLiteral(".UnDoHeld");
    return QString();
}

QStringList UndoCopiesOf(const QStringList &files)
{
    QStringList copies;
    for (int i = 1; i < files.size(); ++i)
        if (files[i].endsWith(UndoSuffix(), Qt::CaseInsensitive))
            copies << files[i];
    return copies;
}

bool IsHeld(const QString &mark) { return !mark.isEmpty() && (HeldInMemory().contains(mark) || QFile::exists(mark)); }

void Hold(const QString &mark)
{
    if (mark.isEmpty())
        return;
    HeldInMemory().insert(mark);
    QFile file(mark);
    if (file.open(QIODevice::WriteOnly))
        file.close();
}

void Release(const QString &mark)
{
    if (mark.isEmpty())
        return;
    HeldInMemory().remove(mark);
    if (QFile::exists(mark))
        WinSys::FileDelete(mark, false);
}

} // namespace

bool NoteSetUndoHeld(const TWorkSpace &WS)
{
    if (WS.EditType != etNoteSet)
        return false;
    const QString module = ModuleOf(WS);
    const QStringList files = Common::GetNoteFileNames(module);
    return IsHeld(HeldMarkOf(files, module)) && !UndoCopiesOf(files).isEmpty();
}

bool SearchUserVerseList(int Verse)
{
    const TVerseListArray &list = KyvTypes::UserVerseList;
    const int count = list.isEmpty() ? 0 : std::min<int>(list.first(), int(list.size()) - 1);
    for (int i = 1; i <= count; ++i)
        if (list[i] == Verse)
            return true;
    return false;
}

bool SearchUserVerseListSkipFiles(TFileNames &FileNames, TNoteType NoteType, TNotePtr NotePtr)
{
    if (NoteType != NTS)
        return !FileNames.isEmpty();
    const TVerseListArray &list = KyvTypes::UserVerseList;
    const int count = list.isEmpty() ? 0 : std::min<int>(list.first(), int(list.size()) - 1);
    QList<int> notes;
    for (int i = 1; i <= count; ++i)
        notes << DLLNotes::NoteMap(NoteType, NotePtr, list[i]);
    const int radix = RadixOf(NoteType, NotePtr);
    TFileNames kept;
    for (int i = 0; i < FileNames.size(); ++i) {
        if (i == 0) {
            kept << FileNames[i];
            continue;
        }
        bool digits = false;
        const int first = QFileInfo(FileNames[i]).fileName().mid(1, 5).toInt(&digits);
        if (digits && std::any_of(notes.begin(), notes.end(), [&](int n) { return n >= first && n < first + radix; }))
            kept << FileNames[i];
    }
    FileNames = kept;
    return FileNames.size() > 1;
}

int Edit_ReplaceInNoteSet(bool FindOnly, TWorkSpace &WS, TNoteSetStatus *Status, bool Preview,
                          const QString &FindText, const QString &ReplaceText, TStringList &Log,
                          TNoteFindResults &Results, TFileNames &FileNames, bool UserVerseList, bool SearchOT,
                          bool SearchNT)
{
    if (WS.EditType != etNoteSet)
        return 0;
    if (Status && Status->Show)
        Status->Show(QString());
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    Results.clear();
    Log.Clear();

    const QString module = ModuleOf(WS);
    QStringList files;
    int first = 0;
    if (!FileNames.isEmpty()) {
        files = FileNames;
    } else {
        files = Common::GetNoteFileNames(module);
        if (!files.isEmpty())
            files[0].clear();
        first = 1;
        if (WS.NoteType == NTS && SearchOT != SearchNT) {
            QStringList kept;
            for (const QString &f : std::as_const(files)) {
                const QString name = QFileInfo(f).fileName();
                const bool ntOnly = SearchNT;
                if (!f.isEmpty() && ntOnly && name.compare(QStringLiteral("v08000"), Qt::CaseInsensitive) >= 0)
                    continue;
                if (!f.isEmpty() && !ntOnly && name.compare(QStringLiteral("v07750"), Qt::CaseInsensitive) < 0)
                    continue;
                kept << f;
            }
            files = kept;
        }
        if (UserVerseList && WS.NoteType == NTS && !SearchUserVerseListSkipFiles(files, WS.NoteType, WS.NotePtr))
            return 0;
    }
    // Only the notes of the user verse list, in a commentary set.
    const bool verseListOnly = UserVerseList && WS.NoteType == NTS;

    QString key;
    BasicEd::TKeyOperator op = BasicEd::koNone;
    QString search;
    BasicEd::GetSearchTextAndKey(FindText, key, op, search);
    if (search.isEmpty())
        return 0;
    const bool severalWords = search.trimmed().contains(u' ');
    const QString replacement = FindOnly ? search : ReplaceText;

    const bool analytical = Analytical::IsAnalytical(WS.NoteType, WS.NotePtr);
    int changes = 0;
    int sequence = 0;
    TFileNames hitFiles;
    QList<TWrittenFile> written;
    const int last = int(files.size()) - 1;
    // A Replace changes the whole set or nothing: a cancel or a file that
    // cannot be written leaves every file as it was and counts nothing. A
    // cancelled preview counts nothing either: the files it would list are
    // not all known.
    bool abandoned = false;
    const auto cancelled = [Status] { return Status && Status->Cancelled && Status->Cancelled(); };
    for (int index = first; index <= last; ++index) {
        if (cancelled()) {
            abandoned = true;
            break;
        }
        if (index % 10 == 0)
            ShowProgress(Status, index, last);
        const QString path = files[index];
        if (path.isEmpty() || !Common::IsNoteTextFile(QFileInfo(path).fileName(), WS.NoteType))
            continue;
        // The note's own characters, as the file holds them: no conversion on
        // the way in, and the same encoding on the way out as the editor's save.
        TStringList text;
        if (!StrngLst::LoadFromFileExtended(text, path))
            continue;
        const QStringList original = text.ToQStringList();
        // Which lines were Windows-1252: asked only of a file with a change.
        std::optional<QList<bool>> ansiLines;
        const auto isAnsi = [&ansiLines, &path, &original](int k) {
            if (!ansiLines)
                ansiLines = AnsiLinesOf(path, int(original.size()));
            return k >= 0 && k < ansiLines->size() && (*ansiLines)[k];
        };
        QSet<QString> ansiMade; // lines made out of Windows-1252 lines

        bool fileHit = false;
        bool fileChanged = false;
        QList<QPair<int, int>> rewrap; // a changed line of prose and its note's header
        bool skipNote = true;
        bool poetry = false;
        bool stampRenewed = false;
        bool noteLogged = false;
        int headerIndex = -1;
        int noteNmbr = 0;
        int lineNo = 0;
        for (int i = 0; i < text.Count(); ++i) {
            QString line = TrimRight(text[i]);
            QString probe = line;
            if (DLLNotes::IsHeader(probe)) {
                const int headerNmbr = HeaderNumber(line);
                skipNote = DLLNotes::IsNoteNmbrSameAsHeaderNmbr(WS.NoteType, WS.NotePtr, WS.NoteNmbr, headerNmbr);
                noteNmbr = WS.NoteType == NTS
                               ? DLLNotes::NoteMapHeaderNoToNoteNmbr(WS.NoteType, WS.NotePtr, headerNmbr)
                               : headerNmbr;
                if (verseListOnly && !SearchUserVerseList(noteNmbr))
                    skipNote = true;
                lineNo = 0;
                poetry = false;
                headerIndex = i;
                stampRenewed = false;
                noteLogged = false;
                continue;
            }
            if (headerIndex < 0)
                continue;
            ++lineNo;
            if (!analytical && Common::IsDocumentFlowControl(line))
                poetry = Common::IsPoetryControl(line);
            if (!FindOnly && poetry && line.startsWith(QLatin1String("   ")))
                continue;
            if (!BasicEd::IsDoFindReplace(line, key, op))
                continue;
            QString newLine = Common::ReplaceStringWithCase(line, search, replacement);
            if (line.startsWith(u' ') && !newLine.startsWith(u' '))
                newLine.prepend(u' ');
            // Finding only: the line stays as it is, but a hit counts as a
            // change (the search text replaced by itself would hide it).
            const bool found = FindOnly && Common::ReplaceStringWithCase(line, search, FindOnlyMark) != line;

            // A phrase broken over two lines.
            bool nextRewritten = false;
            const auto identification = [&] {
                return QStringLiteral(" [[") + text[headerIndex] + QStringLiteral("]]") + QString::number(noteNmbr) +
                       QStringLiteral(" LineNo: ") + QString::number(lineNo);
            };
            if (severalWords && !skipNote && i < text.Count() - 2 && newLine == line) {
                const QString next = text[i + 1];
                QString joined = line + u' ' + next.trimmed();
                if (joined.contains(search, Qt::CaseInsensitive)) {
                    QString result = Common::ReplaceStringWithCase(joined, search, replacement);
                    if (result != joined) {
                        result += u' ';
                        int p = int(result.indexOf(replacement));
                        if (p >= 0 && p < NoteParagraph::LeadingSpaces(result))
                            p = int(result.indexOf(replacement, NoteParagraph::LeadingSpaces(result)));
                        if (p >= 0 && p < line.size()) {
                            const int cut = int(result.lastIndexOf(u' ', p));
                            if (cut <= 0) {
                                IOLib::SignalContinue(QStringLiteral("Edit_ReplaceInNoteSet: Missing Replace for <") +
                                                      search + u'>' + identification());
                            } else {
                                newLine = TrimRight(result.left(cut));
                                QString rest = TrimRight(result.mid(cut));
                                const QString indent(NoteParagraph::LeadingSpaces(next) + 1, u' ');
                                rest = rest.trimmed();
                                if (rest.isEmpty()) {
                                    rest = QStringLiteral(" ???");
                                    IOLib::SignalContinue(
                                        QStringLiteral("Edit_ReplaceInNoteSet: Blank line inserted <") + search +
                                        u'>' + identification());
                                } else {
                                    rest = indent + rest;
                                }
                                text.Put(i + 1, rest);
                                if (isAnsi(i + 1))
                                    ansiMade.insert(rest);
                                nextRewritten = true;
                            }
                        }
                    }
                }
            }
            if ((newLine == line && !found) || skipNote)
                continue;
            // A find-only hit counts, but leaves the note's text and time stamp alone.
            const bool textChanged = newLine != line || nextRewritten;

            const QString k = Key(noteNmbr, sequence);
            if (!noteLogged) {
                Log.Add(k + text[headerIndex]);
                noteLogged = true;
            }
            Log.Add(Key(noteNmbr, sequence) + QStringLiteral("   ") + QString::number(lineNo).leftJustified(4, u' ') +
                    line);
            if (!FindOnly)
                Log.Add(Key(noteNmbr, sequence) + QStringLiteral("     ->") + newLine);
            if (nextRewritten) {
                Log.Add(Key(noteNmbr, sequence) + QString(8, u' ') + text[i + 1]);
                if (i + 2 < text.Count() - 1)
                    Log.Add(Key(noteNmbr, sequence) + QString(8, u' ') + text[i + 2]);
            }
            if (!newLine.startsWith(u' ')) {
                IOLib::SignalContinue(QStringLiteral("Edit_ReplaceInNoteSet: Missing Note Text Marker for <") +
                                      newLine + u'>' + identification() + QStringLiteral(" Problem Corrected"));
                newLine.prepend(u' ');
            }
            fileHit = true;
            if (textChanged) {
                text.Put(i, newLine);
                if (isAnsi(i))
                    ansiMade.insert(newLine);
                fileChanged = true;
            }
            if (std::none_of(Results.begin(), Results.end(),
                             [&](const TNoteFindResult &r) { return r.NoteNmbr == noteNmbr; }))
                Results.append({noteNmbr, lineNo, line});
            ++changes;
            if (!Preview && textChanged) {
                if (!stampRenewed) {
                    text.Put(headerIndex, DLLNotes::NoteHeaderTimeStampUpdate(text[headerIndex]));
                    stampRenewed = true;
                }
                if (!poetry && !analytical)
                    rewrap.append({i, headerIndex});
            }
        }
        // The runs of wrapped lines that hold a changed line of prose are
        // wrapped again, the last first so that the earlier line numbers stay
        // true; a row inside a run already wrapped again is done.
        int doneFrom = text.Count();
        for (int r = int(rewrap.size()) - 1; r >= 0; --r) {
            const auto [row, header] = rewrap[r];
            if (row >= doneFrom)
                continue;
            QStringList note;
            for (int k = header + 1; k <= row; ++k)
                note << text[k];
            NoteParagraph::TTextType kind = NoteParagraph::ttProse;
            const int firstRow = AutoFmt::FindFirstLineInParagraph(note, row - header - 1, kind);
            if (kind != NoteParagraph::ttProse || firstRow < 0 || firstRow >= note.size())
                continue;
            QStringList made;
            const auto [runFirst, runLast] = RewrapRun(text, original, header + 1 + firstRow, row, doneFrom, &made);
            for (int k = runFirst; k <= runLast; ++k)
                if (isAnsi(k)) {
                    for (const QString &line : std::as_const(made))
                        ansiMade.insert(line);
                    break;
                }
            doneFrom = runFirst;
        }
        if (Preview) {
            if (fileHit)
                hitFiles << path;
            continue;
        }
        // Only the changed lines (and the paragraphs wrapped again around
        // them) differ: every other line of the file, the blank lines and
        // their runs in every note among them, stays as the writer left it.
        if (!fileChanged)
            continue;
        const QString temp = SafeSave::TempNameBeside(path);
        if (!SafeSave::WriteNewFileUnflushed(temp, EncodeKeepingLineEncodings(text, path, ansiMade))) {
            IOLib::SignalContinue(QStringLiteral("Edit_ReplaceInNoteSet: cannot write the changes of <") + path +
                                  QStringLiteral(">; every file is left unchanged"));
            abandoned = true;
            break;
        }
        written << TWrittenFile{temp, path};
    }
    // The last chance to cancel: the set goes in whole from here on.
    if (!abandoned && cancelled())
        abandoned = true;
    if (abandoned)
        DropWritten(written);
    if (abandoned || (!Preview && !SwapChangedFiles(written))) {
        Results.clear();
        Log.Clear();
        if (Status && Status->Show)
            Status->Show(QStringLiteral("0"));
        return 0;
    }
    if (!written.isEmpty()) {
        RenewMap(WS, written.first().Path);
        // One generation of copies: those of an earlier Replace that this one
        // did not take the place of (it left their files alone) go now.
        const QStringList all = Common::GetNoteFileNames(module);
        QSet<QString> own;
        for (const TWrittenFile &file : std::as_const(written))
            own.insert(QFileInfo(file.Path + UndoSuffix()).absoluteFilePath());
        for (const QString &copy : UndoCopiesOf(all))
            if (!own.contains(QFileInfo(copy).absoluteFilePath()))
                WinSys::FileDelete(copy, false);
        Release(HeldMarkOf(all, module));
    }
    if (Preview)
        FileNames = hitFiles;
    // A commentary's hits become the program-wide working verse list.
    if (!Results.isEmpty() && WS.NoteType == NTS) {
        KyvTypes::SearchVerseList = {int32_t(Results.size())};
        for (const TNoteFindResult &hit : std::as_const(Results))
            KyvTypes::SearchVerseList << hit.NoteNmbr;
    }

    if (Log.Count() == 0) {
        if (Status && Status->Show)
            Status->Show(QString());
    } else {
        QStringList sorted = Log.ToQStringList();
        std::sort(sorted.begin(), sorted.end());
        for (QString &l : sorted)
            l.remove(0, 11);
        Log.SetLines(sorted);
        if (Status && Status->Show)
            Status->Show(QString::number(changes));
    }
    return changes;
}

bool Edit_ReplaceInNoteSetUndo(TWorkSpace &WS, TNoteSetStatus *Status, TNoteSetReplace Mode)
{
    if (Status && Status->Show)
        Status->Show(QString());
    if (WS.EditType != etNoteSet)
        return false;
    QStringList files = Common::GetNoteFileNames(ModuleOf(WS));
    // A replace or undo that a kill left halfway is finished or undone first.
    if (files.size() > 1 && SafeSave::RecoverFileSets(JournalFolderOf(files[1])) > 0)
        files = Common::GetNoteFileNames(ModuleOf(WS));
    const QString mark = HeldMarkOf(files, ModuleOf(WS));
    const QStringList copies = UndoCopiesOf(files);
    if (copies.isEmpty()) {
        Release(mark);
        return false;
    }
    if (Mode == nsrCommit) {
        // The copies of a failed Undo Change wait for the next one.
        if (IsHeld(mark))
            return true;
        for (int i = 0; i < copies.size(); ++i) {
            ShowProgress(Status, i, int(copies.size()) - 1);
            // A copy whose note file is missing is the only one left: it goes back.
            const QString original = copies[i].chopped(UndoSuffix().size());
            if (WinSys::File_Exists(original))
                WinSys::FileDelete(copies[i], false);
            else
                IOLib::FileRename(copies[i], original);
        }
        return true;
    }
    // The copies return as one set: a kill leaves every file changed or restored.
    SafeSave::TFileSet set(JournalFolderOf(copies.first()));
    for (int i = 0; i < copies.size(); ++i) {
        ShowProgress(Status, i, int(copies.size()) - 1);
        set.AddExisting(copies[i], copies[i].chopped(UndoSuffix().size()));
    }
    if (!set.Commit()) {
        Hold(mark);
        IOLib::SignalContinue(
            QStringLiteral("Edit_ReplaceInNoteSetUndo: cannot put the undo copies back in <") +
            QFileInfo(copies.first()).absolutePath() +
            QStringLiteral(">: the changed note files stay, and so does every copy. Undo Change can be pressed "
                           "again once the cause is mended (a full disk given room)."));
        return false;
    }
    set.Finish();
    Release(mark);
    return true;
}

} // namespace Editrtns
