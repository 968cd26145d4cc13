// Note import in batch mode: "<ABR>.Exp" from the chosen folder is checked
// as a whole (headers, order, renamed references through "<ABR>.RMP"), and
// only a file without errors is written into the set. The error list goes to
// "Tools.Err" in the debug folder; a completed import renames the file with
// ".$$$" added so that it is not imported twice.
#include "notes/In_Notes.h"

#include "core/CommonMarkup.h"
#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/Language.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "core/debug.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace In_Notes {

Services::THook<bool(const QString &)> IsErrorInText{
    "In_Notes.IsErrorInText", [](const QString &text) { return text.contains(QLatin1String("???")); }};

namespace {

// The export puts U+0001 before a body line whose first token is "$$$". WritePass takes it off
// again after its separator test.
const QChar kNoteEscape(0x0001);
const QString kHeaderMark = QStringLiteral("$$$");
// CheckPass stops reading once this many errors are logged, which bounds the list shown in the
// message box.
constexpr int kMaxErrors = 11;

void ShowProgress(const TNoteTransfer &t, const QString &text)
{
    // Status may be empty, and calling an empty std::function throws.
    if (t.Status)
        t.Status(text);
}

// Accepts ASCII digits alone. An empty string fails, so a header without a verse token is not
// taken for a bare verse number.
bool AllDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QString StripSpaces(const QString &s)
{
    QString result = s.trimmed();
    // One replace pass shortens a long run but may leave three or more blanks, hence the loop: 7
    // blanks become 5, 4, 3 and then 2. A run of two is kept.
    while (result.contains(QLatin1String("   ")))
        result.replace(QLatin1String("   "), QLatin1String("  "));
    return result;
}

QString InsertSpaceInHeader(const QString &header)
{
    // Leading digits belong to a numbered book such as "1Jn" and must not count as the chapter. A
    // header that is a plain number, such as "12", runs out here and comes back unchanged.
    int i = 0;
    while (i < header.size() && header.at(i).isDigit())
        ++i;
    for (; i < header.size(); ++i) {
        if (!header.at(i).isDigit())
            continue;
        const QChar before = i > 0 ? header.at(i - 1) : QChar(u' ');
        // The first digit after the book decides. If a blank or "<" already stands before it, the
        // header needs no change, so calling this twice adds no second blank.
        if (before == QLatin1Char(' ') || before == QLatin1Char('<'))
            return header;
        return header.left(i) + QLatin1Char(' ') + header.mid(i);
    }
    return header;
}

QString FormatSingleChapterReferenceHeaders(TNoteType noteType, const QString &line)
{
    if (noteType != NTS)
        return line;
    const QString book = DllMisc::Token(line, 2);
    const QString verse = DllMisc::Token(line, 3);
    // "$$$ Jude 1:5" already has its chapter: "1:5" is not all digits, so the line is returned as
    // it is.
    if (!AllDigits(verse) || !DLLHT::IsSingleChapterBook(book))
        return line;
    // TokenPos counts from 1. In "$$$ Jude 5" the verse is at position 10, so the first 9
    // characters stay in front of the inserted "1:".
    const int at = DllMisc::TokenPos(line, 3);
    return line.left(at - 1) + QStringLiteral("1:") + line.mid(at - 1);
}

// The header text of a "$$$" line: after the separator, trimmed, a blank
// between book and chapter.
static QString HeaderText(TNoteType noteType, const QString &line)
{
    // The chapter is added while "$$$" is still in the line, because
    // FormatSingleChapterReferenceHeaders counts the separator as token 1.
    const QString formatted = FormatSingleChapterReferenceHeaders(noteType, line);
    const int at = int(formatted.indexOf(kHeaderMark));
    return InsertSpaceInHeader(formatted.mid(at + kHeaderMark.size()).trimmed());
}

bool LoadRemapFile(const QString &fileName, TStringList &remap)
{
    remap.Clear();
    if (!QFile::exists(fileName))
        return false;
    TStringList raw;
    if (!StrngLst::LoadFromFileExtended(raw, fileName))
        return false;
    QStringList lines;
    for (int i = 0; i < raw.Count(); ++i) {
        QString line = raw[i];
        // Both replacements come before StripSpaces and the sort, so that the order is that of the
        // normalised text: "Gen 1.1,Gen 1.2" is sorted as "Gen 1:1 Gen 1:2".
        line.replace(QLatin1Char('.'), QLatin1Char(':'));
        line.replace(QLatin1Char(','), QLatin1Char(' '));
        line = StripSpaces(line);
        if (!line.isEmpty())
            lines << line;
    }
    // RemapVerses does a binary search that ignores case, so the lines must be sorted by the same
    // comparison. Changing one without the other would make lookups miss.
    std::sort(lines.begin(), lines.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    remap.SetLines(lines);
    if (remap.Count() > 0)
        StrngLst::SaveToFile(remap, fileName, true);
    return remap.Count() > 0;
}

QString RemapVerses(const TStringList &remap, const QString &header)
{
    if (remap.Count() == 0)
        return header;
    // The blank at the end of the key makes the match stop at the end of the reference: "Gen 1:1 "
    // does not match a line starting with "Gen 1:10".
    const QString key = StripSpaces(header) + QLatin1Char(' ');
    int lo = 0;
    int hi = remap.Count() - 1;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const QString prefix = remap[mid].left(key.size());
        const int c = prefix.compare(key, Qt::CaseInsensitive);
        // What follows the key is the new reference: for the line "Gen 1:1 Gen 1:2" and the header
        // "Gen 1:1" the result is "Gen 1:2".
        if (c == 0)
            return remap[mid].mid(key.size()).trimmed();
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return header;
}

// Removes the indentation shared by the non-empty lines and keeps their relative indents: lines
// indented by 4, 2 and 3 blanks end up with 2, 0 and 1. An empty first line, or a line of blanks
// anywhere, leaves the whole note untouched.
QStringList DeleteLeadingSpacesFromNote(const QStringList &lines)
{
    if (lines.isEmpty() || lines.first().isEmpty())
        return lines;
    int common = int(lines.first().size());
    for (const QString &line : lines) {
        // Empty lines have no indentation to measure; counting them as 0 would stop the rest from
        // being shifted.
        if (line.isEmpty())
            continue;
        int blanks = 0;
        while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
            ++blanks;
        if (blanks == line.size())
            return lines; // a line of blanks only
        common = std::min(common, blanks);
    }
    if (common == 0)
        return lines;
    QStringList result;
    for (const QString &line : lines)
        result << line.mid(common);
    return result;
}

QStringList DeleteDuplicateErrorIndicators(const QStringList &imported, const QStringList &existing)
{
    // Collects the unbroken run of error lines at the end of the stored note. An error line
    // further up, with ordinary text after it, does not count.
    QStringList trailing;
    for (int i = int(existing.size()) - 1; i >= 0 && IsErrorInText(existing.at(i)); --i)
        trailing << existing.at(i).trimmed();
    QStringList result = imported;
    // Walking backwards keeps the remaining indexes valid after removeAt. An error line the stored
    // note lacks is kept, and the walk goes on past it to the first ordinary line.
    for (int i = int(result.size()) - 1; i >= 0 && IsErrorInText(result.at(i)); --i)
        if (trailing.contains(result.at(i).trimmed()))
            result.removeAt(i);
    return result;
}

namespace {

// Separator lines are passed over, so headers alone, or no lines at all, also give true.
bool IsErrorIndicatorText(const TStringList &lines)
{
    for (int i = 0; i < lines.Count(); ++i)
        if (!Common::IsBatchSeparator(lines[i]) && !IsErrorInText(lines[i]))
            return false;
    return true;
}

} // namespace

bool IsErrorIndicatorFile(const QString &FileName)
{
    TStringList lines;
    return StrngLst::LoadFromFileExtended(lines, FileName) && IsErrorIndicatorText(lines);
}

// Asks the user only when both dates are known, the imported one is older and the texts differ.
// Otherwise the answer is true without a question, also when no stored note could be read.
bool IsNoteUpdate(TNoteType NoteType, TNotePtr NotePtr, int Number, int &Changed, const QString &NewStamp,
                  const QStringList &NewLines)
{
    QString oldStamp;
    TStringList existing;
    if (!DLLNotes::NoteTextRead(NoteType, NotePtr, Number, oldStamp, existing))
        return true;
    const QString newDate = DLLNotes::GetDateAndTimeFromTimeStamp(NewStamp);
    const QString oldDate = DLLNotes::GetDateAndTimeFromTimeStamp(oldStamp);
    if (newDate.isEmpty() || oldDate.isEmpty() || QString::compare(newDate, oldDate) >= 0)
        return true;
    const QString newText = NewLines.join(QStringLiteral("\r\n"));
    const QString oldText = existing.ToQStringList().join(QStringLiteral("\r\n"));
    if (newText == oldText)
        return true;
    // Counted before the question is asked, so Changed rises whatever the user answers.
    ++Changed;
    Platform::TDialogRequest box;
    box.Kind = Platform::TDialogKind::MessageDialog;
    box.Type = Platform::TDialogType::Confirmation;
    box.Caption = QStringLiteral("In_Notes.IsNoteUpdate");
    box.Text = Language::InstallMessage(37) + QStringLiteral(" <") + DLLNotes::NotePth(NoteType, NotePtr, Number)
               + QStringLiteral(" (") + NewStamp + QStringLiteral(" Size: ") + QString::number(newText.size())
               + QLatin1Char('/') + oldStamp + QStringLiteral(" Size: ") + QString::number(oldText.size())
               + QStringLiteral(" )>");
    box.Buttons = Platform::dbYes | Platform::dbNo;
    return Platform::Dialogs().Show(box) == Platform::dbYes;
}

namespace {

// Holds what the checking and the writing pass share. The transfer is held by reference, so when
// WritePass turns Append on, WriteNote sees it for the notes that follow, and so does the caller.
struct TImport {
    TNoteTransfer &t;
    QString fileName;
    TStringList remap;
    QStringList errors;

    bool Exists(int number) const
    {
        QString header;
        TStringList lines;
        // A number without a note can read successfully as an empty one, so the line count is
        // tested as well.
        return DLLNotes::NoteTextRead(t.NoteType, t.NotePtr, number, header, lines) && lines.Count() > 0;
    }

    // Logged now and shown together in the summary after the check: one
    // box per header would stand between the user and the list of them all.
    void Error(int id, const QString &text)
    {
        errors << Msgs::ErrMsgRtn(id, text, true, false);
    }

    // Checks every header; true when no error was found.
    bool CheckPass(const TStringList &lines, int &existing, int &counted)
    {
        // The number of the last note seen. A bare "$$$" means previous + 1, and -1 says that no
        // note has come yet, in which case a bare separator is an error.
        int previous = -1;
        bool previousUnreferenced = true;
        for (int i = 0; i < lines.Count() && errors.size() < kMaxErrors; ++i) {
            QString line = GrkHeb::ConvertUnicodeToKyvHebrew(lines[i], QString()).trimmed();
            if (t.UnicodeConversion)
                line = UniCode::ExtendedAnsiToUnicode(line);
            if (!Common::IsBatchSeparator(line))
                continue;
            const QString prefix = QStringLiteral("Line number in EXP file: ") + QString::number(i + 1) + QStringLiteral(": ");
            QString header = HeaderText(t.NoteType, line);
            if (header.isEmpty()) {
                previousUnreferenced = true;
                if (previous < 0)
                    Error(Msgs::ErrorMissingBatchSeparatorBeginningDestination, prefix + line);
                ++previous;
                ++counted;
                // Notes already stored are counted in append mode alone; IN_BatchIN uses the count
                // to ask before adding to them.
                if (t.Append && Exists(previous))
                    ++existing;
                continue;
            }
            // Taken before the remapping, to be compared with the remapped header below.
            const QString written = DllMisc::Token(header, 1);
            // The stamp has to leave the header first, or neither the remap lookup nor GetRange
            // would see a plain reference.
            const QString stamp = DLLNotes::ExtractNoteTimeStampFromHeader(header);
            if (!stamp.isEmpty())
                header.remove(stamp);
            header = RemapVerses(remap, header.trimmed());
            if (IOLib::IsStatusUpdate())
                ShowProgress(t, QStringLiteral("Check Note Header: ") + header);
            int first = 0;
            int last = -1;
            const bool parsed = DLLCalls::GetRange(t.NoteType, t.NotePtr, header, first, last) == 0;
            // Until a header has been counted, one with a reference is accepted on the file's
            // first line only, so text ahead of it is reported. The remapped header must also
            // still begin with the first token as written: "Gen 1:1" may become "Gen 1:2" but not
            // "Exo 1:1".
            const bool valid = parsed && (counted > 0 || i == 0)
                               && header.startsWith(written, Qt::CaseInsensitive);
            if (valid && first == last) {
                // A reference after bare separators must carry on their count. With "$$$ 10",
                // "$$$", "$$$ 14" the bare one is 11, so 12 is expected and the error ends in
                // "<14/12>".
                if (t.SequenceCheck && previousUnreferenced && previous >= 0 && first != previous + 1)
                    Error(Msgs::ErrorMissingItemInBatchImport, prefix + line + QStringLiteral(" <")
                                                                   + QString::number(first) + QLatin1Char('/')
                                                                   + QString::number(previous + 1) + QLatin1Char('>'));
                ++counted;
                if (t.Append && Exists(first))
                    ++existing;
                previous = first;
            } else if (valid) {
                // The header parsed, but it names several notes, while a note's text can go to one
                // number only. Counting goes on from the start of the range.
                Error(Msgs::ErrorInvalidNoteHeaderSequence, prefix + line);
                previous = first;
            } else {
                Error(Msgs::ErrorInvalidNoteHeader, prefix + line);
            }
            previousUnreferenced = false;
        }
        // With the sequence check on, a file has to end with a referenced header, since nothing
        // else confirms the count of the bare ones before it. Without any counted header this test
        // is skipped.
        if (t.SequenceCheck && previousUnreferenced && errors.size() < kMaxErrors && counted > 0)
            Error(Msgs::ErrorMissingBatchSeparatorEndingDestination, fileName);
        return errors.isEmpty();
    }

    bool WriteNote(int number, QStringList lines, const QString &stamp)
    {
        // The first separator flushes a note that does not exist yet, as the number is still -1.
        // That is no failure.
        if (number < 0)
            return true;
        lines = DeleteLeadingSpacesFromNote(lines);
        // Text made of blanks alone is stored as a note without lines.
        if (lines.join(QString()).trimmed().isEmpty())
            lines.clear();
        TStringList note;
        if (t.Append) {
            TStringList existingLines;
            // The stored text stays when appending, so error lines it already ends with are
            // dropped from the new text, or repeated imports would pile them up. No question is
            // asked, as nothing is replaced.
            if (DLLNotes::NoteRead(t.NoteType, t.NotePtr, number, existingLines))
                lines = DeleteDuplicateErrorIndicators(lines, existingLines.ToQStringList());
            note.SetLines(lines);
            return DLLNotes::NoteTextWrite(t.NoteType, t.NotePtr, number, note, stamp, true, false);
        }
        int changed = 0;
        // A refusal by the user skips this note but counts as success, so the rest of the import
        // goes on.
        if (!IsNoteUpdate(t.NoteType, t.NotePtr, number, changed, stamp, lines))
            return true;
        note.SetLines(lines);
        return DLLNotes::NoteTextWrite(t.NoteType, t.NotePtr, number, note, stamp, false, false);
    }

    // Collects body lines until the next separator and then writes them under the number set by
    // the header before them. Relies on CheckPass having accepted the headers, since the results
    // of GetRange are not tested here.
    bool WritePass(const TStringList &lines)
    {
        int number = -1;
        QStringList pending;
        QString pendingStamp;
        QString previousWritten;
        bool ok = true;
        // Runs one step past the last line with a made-up "$$$", which flushes the last note
        // through the same path as the others.
        for (int i = 0; i <= lines.Count(); ++i) {
            // Unlike in CheckPass the line is not trimmed here, because
            // DeleteLeadingSpacesFromNote needs the indentation of the body.
            QString line = i < lines.Count() ? GrkHeb::ConvertUnicodeToKyvHebrew(lines[i], QString()) : kHeaderMark;
            // The same conversion as the checking pass.
            if (t.UnicodeConversion)
                line = UniCode::ExtendedAnsiToUnicode(line);
            if (!Common::IsBatchSeparator(line)) {
                // Removed only after the separator test; without its mark, a line starting with
                // "$$$" would be taken for a header.
                if (line.startsWith(kNoteEscape))
                    line.remove(0, 1);
                pending << line;
                continue;
            }
            if (IOLib::IsStatusUpdate() && number >= 0)
                ShowProgress(t, t.Caption + QLatin1Char(' ') + DLLNotes::NotePth(t.NoteType, t.NotePtr, number));
            // WriteNote stands first so that it still runs after an earlier failure; ok keeps that
            // failure, and IN_BatchIN then does not commit.
            ok = WriteNote(number, pending, pendingStamp) && ok;
            pending.clear();
            pendingStamp.clear();
            if (i == lines.Count())
                break;
            QString header = HeaderText(t.NoteType, line.trimmed());
            if (header.isEmpty()) {
                ++number;
                continue;
            }
            pendingStamp = DLLNotes::ExtractNoteTimeStampFromHeader(header);
            if (!pendingStamp.isEmpty())
                header.remove(pendingStamp);
            header = header.trimmed();
            const QString renamed = RemapVerses(remap, header);
            int first = 0;
            int last = -1;
            // A Bible version's set is numbered by its references, as a
            // commentary is.
            if (t.NoteType != NTS && t.NoteType != VSN) {
                // The stamp is already gone at this point; with other text beside the digits toInt
                // would give 0.
                number = renamed.toInt();
                continue;
            }
            DLLCalls::GetRange(t.NoteType, t.NotePtr, renamed, first, last);
            int target = first;
            const QString written = DllMisc::Token(line.trimmed(), 2);
            // A remapped verse of a Bible text keeps its own number if the new one would skip a
            // verse, or if it directly follows the previous note under the same written token.
            // With number 100, a header of its own number 101 remapped to 102 equals number + 2,
            // so the note goes to 101.
            if (t.BibleText && renamed != header) {
                int asWritten = 0;
                int unused = -1;
                DLLCalls::GetRange(t.NoteType, t.NotePtr, header, asWritten, unused);
                if (first == number + 2 || (written == previousWritten && asWritten == number + 1))
                    target = asWritten;
            }
            if (t.BibleText && (target != first || renamed != header || target == number)) {
                // The marker becomes the first line of the new note's text, as pending was emptied
                // just above.
                if (renamed != header || target == number)
                    pending << QStringLiteral("\\!(") + written + QStringLiteral(")\\!");
                // Two headers have landed on the same number. The earlier text is already written
                // under it, so this one must be added or it would replace it.
                if (target == number)
                    t.Append = true;
            }
            previousWritten = written;
            number = target;
        }
        return ok;
    }
};

} // namespace

bool IN_BatchIN(TNoteTransfer &t)
{
    // Set first and cleared only at the end, so the early returns all leave the failure flag on.
    t.ErrorFlg = true;
    TImport import{t, t.DefaultDirectory + t.BatchFile(), {}, {}};
    // The conversion runs only for a Mac export. The result is remembered because the ".$$$" name
    // then holds the original, which must survive the clean-up at the end.
    const bool macOriginalKept =
        IsMacNoteSetExp(import.fileName) && CreateWindowEXPFileFromMacExport(import.fileName, t);
    TStringList lines;
    if (!QFile::exists(import.fileName) || !StrngLst::LoadFromFileExtended(lines, import.fileName)) {
        Msgs::ErrMsgRtn(Msgs::WarningNoItemsImported, import.fileName);
        return false;
    }
    // A file of error lines alone is meant to be added to the notes; replacing them would lose
    // their text.
    if (IsErrorIndicatorText(lines))
        t.Append = true;
    // The count line an export ends with is no part of the last note.
    if (lines.Count() > 0 && lines[lines.Count() - 1].startsWith(QLatin1String("LastItem: ")))
        lines.Delete(lines.Count() - 1);
    // A remap file overrules Append, including the setting made just above. The notes then go
    // through IsNoteUpdate, and no stored notes are counted for the append question.
    if (LoadRemapFile(t.DefaultDirectory + t.ModuleAbr + QStringLiteral(".RMP"), import.remap))
        t.Append = false;
    int existing = 0;
    int counted = 0;
    import.CheckPass(lines, existing, counted);
    bool proceed = import.errors.isEmpty();
    // The question shows stored against counted notes, for example "3/20", and a refusal leaves
    // before anything is written.
    if (proceed && existing > 0)
        proceed = Msgs::QueryMessage(Msgs::QueryImportAppend,
                                     QString::number(existing) + QLatin1Char('/') + QString::number(counted));
    if (!import.errors.isEmpty()) {
        const QString errorFile = debug::DebugPathAndFileName(QStringLiteral("Tools.Err"));
        TStringList list;
        list.SetLines(import.errors);
        // A failed save does not hide the errors: the message lists them anyway and names the file
        // only if it was written.
        const bool saved = StrngLst::SaveToFile(list, errorFile, true);
        IOLib::SignalContinue(import.fileName + QStringLiteral(" was not imported: ") +
                              QString::number(import.errors.size()) +
                              (import.errors.size() == 1 ? QStringLiteral(" error") : QStringLiteral(" errors")) +
                              QStringLiteral(" in its note headers.\n\n") + import.errors.join(u'\n') +
                              (saved ? QStringLiteral("\n\nError list saved in file ") + errorFile : QString()));
    }
    if (!proceed)
        return false;
    // The notes reach the disk together once every one is written: a failed
    // import leaves the set as it was.
    {
        // Commit is reached only when WritePass reports that no note failed.
        DLLNotes::TNoteWriteBatch batch;
        if (!import.WritePass(lines) || !batch.Commit())
            return false;
    }
    DLLNotes::NoteTextReset();
    // The imported file must not be imported again. A Mac export's original
    // already holds the ".$$$" name: its converted form simply goes. An older
    // import's ".$$$" copy from this folder gives way to the newer file.
    const QString imported = Common::FileRestoredName(import.fileName);
    // QDir::rename does not overwrite an existing file, so an older copy has to be removed first.
    const bool renamed = macOriginalKept ? QFile::remove(import.fileName)
                                         : (!QFile::exists(imported) || QFile::remove(imported))
                                               && QDir().rename(import.fileName, imported);
    // The notes are already stored by now, so a failed rename brings a message but the import
    // still counts as done.
    if (!renamed)
        IOLib::SignalContinue(QStringLiteral("In_Notes.IN_BatchIN The imported file could not be renamed <")
                              + import.fileName + QLatin1Char('>'));
    t.ErrorFlg = false;
    return true;
}

} // namespace In_Notes
