#include "notes/EditrtnsReplace.h"

#include "core/Common.h"
#include "core/CommonMarkup.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/IOLibRecordFiles.h"
#include "core/IOLibSignal.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "core/WinSysFiles.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "engine/NoteParagraph.h"
#include "notes/BasicEdFind.h"
#include "notes/EditHooks.h"
#include "notes/Editrtns.h"
#include "search/Analytical.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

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

struct TWrittenFile {
    QString Temp, Path;
};

// The new note files go in as one set: each old file is kept as its undo copy
// (its name + ".UnDo") and the new one takes its place, with a journal in the
// set's folder, so that a kill leaves every file old or new (and the undo
// copies of the new ones) once the set is next opened. When the set cannot
// go in, every file is left as it was.
void SwapChangedFiles(const QList<TWrittenFile> &written)
{
    if (written.isEmpty())
        return;
    QStringList temps;
    for (const TWrittenFile &file : written)
        temps << file.Temp;
    QString failed;
    SafeSave::TFileSet set(JournalFolderOf(written.first().Path));
    for (const TWrittenFile &file : written)
        set.Add(file.Temp, file.Path, file.Path + UndoSuffix());
    if (!SafeSave::FlushWritten(temps, failed) || !set.Commit()) {
        for (const QString &temp : std::as_const(temps))
            WinSys::FileDelete(temp, false);
        IOLib::SignalContinue(QStringLiteral("Edit_ReplaceInNoteSet: cannot put the changed note files in place (<") +
                              (failed.isEmpty() ? written.first().Path : failed) +
                              QStringLiteral(">); every file is left unchanged"));
        return;
    }
    set.Finish();
}

} // namespace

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
    for (int index = first; index <= last; ++index) {
        if (Status && Status->Cancelled && Status->Cancelled())
            break;
        if (index % 10 == 0)
            ShowProgress(Status, index, last);
        const QString path = files[index];
        if (path.isEmpty() || !Common::IsNoteTextFile(QFileInfo(path).fileName(), WS.NoteType))
            continue;
        TStringList text;
        if (!StrngLst::LoadFromFile(text, path))
            continue;

        bool fileHit = false;
        bool fileChanged = false;
        QList<int> rewrap;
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
                    rewrap.append(i);
            }
        }
        // Prose paragraphs that hold a changed line are re-wrapped, the last
        // first so that the earlier line numbers stay true.
        for (int r = int(rewrap.size()) - 1; r >= 0; --r) {
            const int row = rewrap[r];
            int header = row;
            for (QString h = text[header]; header > 0 && !DLLNotes::IsHeader(h);)
                h = text[--header];
            int end = row + 1;
            for (; end < text.Count(); ++end) {
                QString h = text[end];
                if (DLLNotes::IsHeader(h))
                    break;
            }
            QStringList note;
            for (int k = header + 1; k < end; ++k)
                note << text[k];
            NoteParagraph::TTextType kind = NoteParagraph::ttProse;
            const int firstRow = EditHooks::Hooks().FindFirstLineInParagraph(note, row - header - 1, kind);
            if (kind != NoteParagraph::ttProse || firstRow < 0 || firstRow >= note.size())
                continue;
            TStringList noteLines;
            noteLines.SetLines(note);
            Edit_FormFmt(WS, noteLines, firstRow, kind, WS.AssociatedBibleVersion, false, false);
            for (int k = end - 1; k > header; --k)
                text.Delete(k);
            for (int k = 0; k < noteLines.Count(); ++k)
                text.Insert(header + 1 + k, noteLines[k]);
        }
        if (Preview) {
            if (fileHit)
                hitFiles << path;
            continue;
        }
        if (!fileChanged)
            continue;
        StrngLst::DeleteExtraneousLines(text);
        const QString temp = SafeSave::TempNameBeside(path);
        if (!SafeSave::WriteNewFileUnflushed(temp, StrngLst::EncodeLines(text))) {
            IOLib::SignalContinue(QStringLiteral("Edit_ReplaceInNoteSet: cannot write the changes of <") + path +
                                  QStringLiteral(">; the file is left unchanged"));
            continue;
        }
        written << TWrittenFile{temp, path};
    }
    if (!Preview)
        SwapChangedFiles(written);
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
    QStringList copies;
    for (int i = 1; i < files.size(); ++i)
        if (files[i].endsWith(UndoSuffix(), Qt::CaseInsensitive))
            copies << files[i];
    if (copies.isEmpty())
        return false;
    if (Mode == nsrCommit) {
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
        IOLib::SignalContinue(QStringLiteral("Edit_ReplaceInNoteSetUndo: cannot put the undo copies back (<") +
                              copies.first() + QStringLiteral(">); the changed files stay"));
        return true;
    }
    set.Finish();
    return true;
}

} // namespace Editrtns
