// Note export in batch mode: the selected notes of a text note set written
// as one text file "<ABR>.Exp". Each note begins with a header line:
//   "$$$ " + reference + " " + time stamp   verse notes (NTS, VSN)
//   "$$$ " + number + " " + time stamp      the other kinds
//   "$$$"                                   the note after the previous one
// A note line whose first token is "$$$" is written behind U+0001. Topic
// notes written as "$$$" alone are listed in "Notes.Map" (old -> new number).
#include "notes/In_Notes.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/IOLibFolders.h"
#include "core/MDialog.h"
#include "core/Msgs.h"
#include "core/MsgIds.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "notes/AutoFormat.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"
#include "search/GrkHebText.h"

#include <QFile>
#include <QHash>
#include <algorithm>

namespace In_Notes {

namespace {

const QChar kEscape(0x0001);
const QString kSeparator = QStringLiteral("$$$");

// What the export needs of the set's catalogue entry.
struct TSetFacts {
    QString Bible;        // the associated Bible version
    bool Compiled = false;
    QString ModuleDate;   // a compiled module's date, "yyyy/mm/dd"; may be empty
};

TSetFacts SetFacts(TNoteType noteType, TNotePtr notePtr)
{
    TSetFacts facts;
    if (const BibleFil::TModuleLookup entry(noteType, notePtr); entry) {
        facts.Bible = entry->GetModuleAssociatedBibleVersion();
        facts.Compiled = entry->GetModuleDBCode() == dbBinary;
        // The date may carry notes of the compile (",Errors=12", ",User").
        facts.ModuleDate = entry->GetModuleDate().section(QLatin1Char(','), 0, 0).trimmed();
    }
    return facts;
}

// A compiled module's notes carry no stamps: each note is read through the
// engine's reader, and the module's date stands for its date. A note the
// module's notes map does not mark is not there (no message); one that is
// marked but cannot be read is reported and skipped.
bool ReadCompiledNote(const TNoteTransfer &t, int n, TStringList &note)
{
    note.Clear();
    if (!DLLNotes::NoteMTst(t.NoteType, t.NotePtr, DLLNotes::NoteMap(t.NoteType, t.NotePtr, n)))
        return false;
    if (DLLNotes::NoteRead(t.NoteType, t.NotePtr, n, note))
        return true;
    MDialog::MessageDialogRtn(QStringLiteral("Error reading Note: ") + DLLNotes::NotePth(t.NoteType, t.NotePtr, n),
                              QStringLiteral("Invalid Path"), 0, MDialog::mtError, {MDialog::mbOK});
    return false;
}

// The lines of a compiled note as the export writes them: the reader gives
// each line behind the blank of a body line and ends a verse's record with
// the line-break code; neither belongs to the note's text.
void TrimCompiledNote(TStringList &note)
{
    QStringList lines = note.ToQStringList();
    for (QString &line : lines)
        if (line.startsWith(QLatin1Char(' ')))
            line.remove(0, 1);
    while (!lines.isEmpty() && (lines.last().trimmed().isEmpty() || lines.last().trimmed() == QLatin1String("\\&")))
        lines.removeLast();
    note.SetLines(lines);
}

// The reference of verse V in the set's Bible; empty when it has none.
QString VerseReference(const QString &bibleAbbr, int verse)
{
    DLLCalls::TSavedModule saved;
    const TDBControl *bible = DLLNotes::SelectBible(bibleAbbr);
    const TDBControl &numbering = bible ? *bible : DLLNotes::StandardBible();
    if (verse < 1 || verse > numbering.TotalVerses())
        return {};
    return DLLNotes::BibleReference(numbering, verse);
}

// A from-date whose time has one hour digit ("9:30") compares as "09:30".
QString NormalisedFromDate(const QString &text)
{
    const QString date = DllMisc::Token(text, 1);
    const QString time = DllMisc::Token(text, 2);
    if (time.size() == 4)
        return date + QStringLiteral(" 0") + time;
    return time.isEmpty() ? date : date + QLatin1Char(' ') + time;
}

void Show(const TNoteTransfer &t, const QString &text)
{
    if (t.Status)
        t.Status(text);
}

// Inside "$Index"/"$Library" sections the five-digit numbers of renumbered
// notes become their new numbers.
void ReMapBatchFile(TStringList &lines, const QStringList &renumbered)
{
    QHash<QString, QString> newNumber;
    for (const QString &line : renumbered)
        newNumber.insert(line.left(5), DllMisc::Token(line, 3));
    bool inIndex = false;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines[i];
        if (Common::IsBatchSeparator(line)) {
            inIndex = false;
            continue;
        }
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("$Index"), Qt::CaseInsensitive)
            || trimmed.startsWith(QLatin1String("$Library"), Qt::CaseInsensitive)) {
            inIndex = true;
            continue;
        }
        if (!inIndex || line.size() < 5)
            continue;
        const QString head = line.left(5);
        bool digits = true;
        for (QChar c : head)
            digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const auto found = newNumber.constFind(head);
        if (digits && found != newNumber.constEnd())
            lines.Put(i, *found + line.mid(5));
    }
}

} // namespace

bool IN_BatchOUT(TNoteTransfer &t)
{
    t.ErrorFlg = false;
    const QString fromDate = NormalisedFromDate(t.FromDate);
    int first = 0;
    int last = -1;
    if (!t.UseVerseList) {
        if (DLLCalls::GetRange(t.NoteType, t.NotePtr, t.Range, first, last) != 0) {
            Msgs::ErrMsgRtn(Msgs::ErrorInvalidModuleRange, t.Range);
            t.ErrorFlg = true;
            return false;
        }
        if (!IsValidDate(fromDate.left(10))) {
            Msgs::ErrMsgRtn(Msgs::ErrorInvalidDate, fromDate);
            t.ErrorFlg = true;
            return false;
        }
    }
    const TSetFacts facts = SetFacts(t.NoteType, t.NotePtr);
    const QString &bibleAbbr = facts.Bible;
    const bool verseNotes = t.NoteType == NTS || t.NoteType == VSN;
    const bool everyNumber = fromDate == QLatin1String("2000/01/02");

    QList<int> numbers;
    if (t.UseVerseList) {
        numbers = t.VerseList;
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    } else {
        for (int n = first; n <= last; ++n)
            numbers << n;
    }

    const QString target = t.DefaultDirectory + t.BatchFile();
    TStringList out;
    if (t.Append && QFile::exists(target) && !StrngLst::LoadFromFileExtended(out, target)) {
        IOLib::SignalContinue(QStringLiteral("In_Notes.IN_BatchOUT Unable to read <") + target + QLatin1Char('>'));
        t.ErrorFlg = true;
        return false;
    }
    QStringList renumbered;
    int exported = 0;
    TStringList note;
    for (int n : numbers) {
        QString stamp;
        QString date;
        if (facts.Compiled) {
            if (!ReadCompiledNote(t, n, note))
                continue;
            TrimCompiledNote(note);
            date = facts.ModuleDate;
        } else {
            // A number without a note reads as an empty note: nothing to export.
            if (!DLLNotes::NoteTextRead(t.NoteType, t.NotePtr, n, stamp, note))
                continue;
            date = DLLNotes::GetDateAndTimeFromTimeStamp(stamp);
        }
        if (note.Count() == 0)
            continue;
        if (!date.isEmpty() && QString::compare(date, fromDate) < 0)
            continue;
        if (IOLib::IsStatusUpdate())
            Show(t, t.Caption + QLatin1Char(' ') + DLLNotes::NotePth(t.NoteType, t.NotePtr, n));
        QStringList lines = note.ToQStringList();
        GrkHebText::ExportLegacyVersion(lines);
        if (t.UnicodeConversion)
            for (QString &line : lines)
                line = UniCode::UnicodeToExtentedAnsi(line);
        QString header;
        if (verseNotes) {
            const QString reference = VerseReference(bibleAbbr, n);
            if (reference.isEmpty()) {
                // Nothing is saved: an older export file stays as it was.
                IOLib::SignalContinue(QStringLiteral("In_Notes.IN_BatchOUT Invalid Verse Number: ")
                                      + QString::number(n) + QStringLiteral(" for module: ") + bibleAbbr);
                t.ErrorFlg = true;
                return false;
            }
            header = kSeparator + QLatin1Char(' ') + reference;
        } else if (exported == 0 || everyNumber) {
            header = kSeparator + QLatin1Char(' ') + QString::number(n);
        } else {
            header = kSeparator;
            renumbered << DllMisc::FmtDec(n) + QStringLiteral(" -> ") + DllMisc::FmtDec(exported);
        }
        if (header != kSeparator && !stamp.isEmpty())
            header += QLatin1Char(' ') + DLLNotes::AddNoteTimeStampDelimiters(stamp);
        out.Add(header);
        TStringList formatted;
        formatted.SetLines(lines);
        AutoFmt::FormatNote(t.NoteType, t.NotePtr, n, formatted);
        for (int i = 0; i < formatted.Count(); ++i) {
            QString line = formatted[i];
            if (DllMisc::Token(line, 1) == kSeparator)
                line.prepend(kEscape);
            line.remove(QChar(0xFF44)); // fullwidth "d"
            out.Add(GrkHeb::ConvertUnicodeToKyvHebrew(line, QString()));
        }
        ++exported;
    }
    if (exported == 0 && !numbers.isEmpty())
        IOLib::SignalContinue(QStringLiteral("In_Notes.IN_BatchOUT No verses exported. Check export date: ") + fromDate);
    if (everyNumber && exported > 0)
        out.Add(QStringLiteral("LastItem: ") + QString::number(exported - 1));
    if (!renumbered.isEmpty()) {
        TStringList map;
        map.SetLines(renumbered);
        if (!StrngLst::SaveToFile(map, t.DefaultDirectory + QStringLiteral("Notes.Map"), true)) {
            t.ErrorFlg = true;
            return false;
        }
        ReMapBatchFile(out, renumbered);
    }
    const bool saved = t.UnicodeConversion && !t.Append ? StrngLst::SaveToFileRaw(out, target)
                                                        : StrngLst::SaveToFile(out, target, true);
    if (!saved)
        t.ErrorFlg = true;
    return saved;
}

} // namespace In_Notes
