// Strong's working note sets: reference Bibles that carry Strong's numbers
// beside the Bible that is to receive them, one note per verse, and the
// edited receiving texts taken back out as note export files.
#include "builders/bmcvtbbl.h"

#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"
#include "engine/BookTables.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"

#include <list>

namespace bmcvtbbl {

namespace {

// Builds and takes apart a working note set whose verse notes are stacks of marked blocks.
// CreateStrongsNoteset resolves the names and the verse range before it erases anything, then adds
// one block per Bible to the notes of the range. ExtractStrongsNoteSet later walks the same notes
// and lets the markers decide where a line goes: "//" opens reference text, "$$ name" opens the
// text of a receiving Bible. The marker spelling and the block order are therefore a contract
// between the two functions, and a change to one needs the same change in the other.
const QString kDefaultWorkingSet = QStringLiteral("_AddStrongsToBible");
const QString kWholeBible = QStringLiteral("ge - re");

void strongsLog(const QString &text, TToolsMessageType kind) { SysTool::SysLog(text, kind); }

QString reference(int verse) { return StandardReference(verse); }

// Turns the range text into verse numbers of the current Bible version. A blank range is replaced
// in the caller's own string, which CreateStrongsNoteset relies on when it later compares that
// string with kWholeBible.
bool parseRange(QString &range, int &first, int &last)
{
    if (range.trimmed().isEmpty())
        range = kWholeBible;
    first = 0;
    last = 0;
    if (DLLCalls::GetRange(VSN, KyvTypes::CurrentBibleVersion, range, first, last) != 0 || first < 1 || last < first) {
        strongsLog("Invalid Extraction Range: " + range, miError);
        return false;
    }
    return true;
}

// One Bible of the input line; Receives is true for names after the ">" marker.
struct TListed {
    QString Abbreviation;
    TNotePtr NotePtr = -1;
    bool Receives = false;
};

// True only for a module in the catalogue whose note type is NTS. The fields are read before
// EndAccess, which is called only when FindModule has succeeded.
bool catalogued(const QString &abbreviation, TNotePtr &ptr, TModuleCode &code)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModule(abbreviation))
        return false;
    ptr = catalogue->GetModuleNotePtr();
    code = catalogue->GetModuleCode();
    const bool noteSet = catalogue->GetModuleNoteType() == NTS;
    catalogue->EndAccess();
    return noteSet;
}

// A verse that can't be read gives an empty list, so in the working set such a Bible shows only
// its marker line.
QStringList readVerse(TNotePtr ptr, int verse)
{
    TStringList lines;
    if (!DLLNotes::NoteRead(NTS, ptr, verse, lines))
        return {};
    return lines.ToQStringList();
}

// A receiving Bible's export text, saved whole at the end of the run.
struct TReceiver {
    QString Name, Path;
    QStringList Lines;
};

} // namespace

// Blanks out whatever is not a number character, so "God 430 created 1254" gives "430 1254".
// Numbers of any origin count, not only Strong's numbers.
QString ExtractUnassignedStrongsNumbers(const QString &text)
{
    QString out = text;
    for (QChar &c : out)
        if (!UniCode::IsNumber(c))
            c = u' ';
    return Common::RemoveExcessBlanks(out).trimmed();
}

bool CreateStrongsNoteset(QString workingSet, const QString &bibleList, QString range)
{
    strongsLog("CreateStrongsNoteSet Started", miStatus);
    if (workingSet.trimmed().isEmpty())
        workingSet = kDefaultWorkingSet;
    QString list = bibleList;
    // Padding the marker lets "KJV>ASV" split into three tokens even when it was typed without
    // blanks.
    list.replace(QLatin1String(">"), QLatin1String(" > "));
    // The working set goes in front as token 0, so the loop below checks it against the catalogue
    // like the Bibles.
    const QStringList tokens = (workingSet + " " + list).split(u' ', Qt::SkipEmptyParts);
    int first = 0, last = 0;
    if (!parseRange(range, first, last))
        return false;
    QList<TListed> bibles;
    TNotePtr workPtr = -1;
    bool boundary = false;
    // With "KJV > ASV" as the list, KJV is stored with Receives false and ASV with true. A bad
    // name returns from here, before the erase, and leaves the working set as it was.
    for (int i = 0; i < tokens.size(); ++i) {
        if (tokens[i] == QLatin1String(">")) {
            boundary = true;
            continue;
        }
        TNotePtr ptr = -1;
        TModuleCode code = mcNotes;
        if (!catalogued(tokens[i], ptr, code)) {
            strongsLog("Bible Module not found: " + tokens[i], miError);
            // Say what to make: the working set is the user's own note set.
            if (i == 0)
                strongsLog("The working note set " + tokens[i]
                               + " is needed: create a note set of that name (Tools > User Material Tools > Create "
                                 "User Material), then run this tool again",
                           miStatus);
            return false;
        }
        if (i == 0) {
            workPtr = ptr;
            continue;
        }
        // The working set's notes are replaced: it must not be a Bible of
        // the list.
        if (ptr == workPtr) {
            strongsLog("Working note set is one of the listed Bibles: " + tokens[i], miError);
            return false;
        }
        if (code != mcBibleText) {
            strongsLog("Bible Module is not in text format: " + tokens[i], miError);
            return false;
        }
        bibles.append({tokens[i], ptr, boundary});
    }
    if (!boundary) {
        strongsLog("Missing \">\" Marker in input line", miError);
        strongsLog("Name the Bibles as: reference Bibles > Bibles to receive the numbers (text Bible note sets)",
                   miStatus);
        return false;
    }
    // Only this spelling, in any letter case, counts as the whole Bible and erases without a
    // question. For another range the user may decline, which keeps the notes outside the range.
    const bool wholeBible = range.trimmed().compare(kWholeBible, Qt::CaseInsensitive) == 0;
    if (wholeBible
        || BuildServices::MessageBox(QStringLiteral("Erase Strongs Target Noteset?"), QStringLiteral("Create Strongs Noteset"),
                                     true)) {
        // The buffer is flushed and reset before the erase, so that it doesn't go on holding notes
        // of the erased module.
        DLLNotes::NoteTextFlushNoteBufferAndReset();
        if (!DLLNotes::NoteErase(workingSet))
            strongsLog("Unable to erase module: " + workingSet, miWarning);
    }
    int failedWrites = 0;
    // Each Bible is read whole before the working set is written: the notes
    // engine buffers one note file, and reading and writing in turn would
    // load and save a file for every verse.
    for (int b = 0; b < bibles.size(); ++b) {
        const TListed &bible = bibles[b];
        // Holds one entry per verse, indexed by verse - first: in a range of 101 to 103, verse 102
        // is parts[1].
        QList<QStringList> parts;
        for (int verse = first; verse <= last; ++verse) {
            if (verse % 500 == 0)
                strongsLog("Reading Module: " + bible.Abbreviation + " Passage: " + reference(verse), miStatus);
            QStringList part;
            // For KJV > ASV the note of Ge 1:1 becomes the lines "\=", "// KJV Ge 1:1", the KJV
            // text, "$$ ASV" and the ASV text.
            if (b == 0)
                part << "\\=" << "// " + bible.Abbreviation + " " + reference(verse);
            else if (!bible.Receives)
                part << "// " + bible.Abbreviation;
            else
                part << "$$ " + bible.Abbreviation;
            part << readVerse(bible.NotePtr, verse);
            parts.append(part);
        }
        for (int verse = first; verse <= last; ++verse) {
            if ((verse - first) % 500 == 0)
                strongsLog("Updating to Module: " + workingSet + " Passage: " + reference(verse), miStatus);
            TStringList note;
            note.SetLines(parts[verse - first]);
            // The flag b > 0 is false for the first Bible, which starts the note afresh, and true
            // for later ones, whose blocks join it. A failed write is counted and the run goes on,
            // so one verse can count once per Bible.
            if (!DLLNotes::NoteTextWrite(NTS, workPtr, verse, note, QString(), b > 0, false)) {
                strongsLog("Unable to Write note: " + reference(verse), miError);
                failedWrites += 1;
            }
        }
    }
    // The last notes may still be in the buffer, so it is flushed before the result is reported.
    DLLNotes::NoteTextFlushNoteBuffer();
    QString done = "CreateStrongsNoteSet Finished: " + QString::number(last - first + 1) + " verses of "
        + QString::number(bibles.size()) + " Bibles written to " + workingSet;
    if (failedWrites > 0)
        done += " (" + QString::number(failedWrites) + " notes could not be written)";
    strongsLog(done, miStatus);
    return failedWrites == 0;
}

// Sorts the lines of each verse note by the marker above them and collects the numbers still
// standing in reference text. Numbers left over are reported but are no failure; false means a bad
// range, a missing note set or a file that couldn't be saved.
bool ExtractStrongsNoteSet(QString workingSet, QString range)
{
    strongsLog("ExtractStrongsNoteSet Started", miStatus);
    if (workingSet.trimmed().isEmpty())
        workingSet = kDefaultWorkingSet;
    int first = 0, last = 0;
    if (!parseRange(range, first, last))
        return false;
    TNotePtr workPtr = -1;
    TModuleCode code = mcNotes;
    if (!catalogued(workingSet, workPtr, code)) {
        strongsLog("Strongs Noteset not found: " + workingSet, miError);
        strongsLog("The working note set " + workingSet + " is made by Create Strongs Noteset first", miStatus);
        return false;
    }
    DLLNotes::NoteTextFlushNoteBuffer();
    const QString folder = BuildServices::UserDataFolder();
    // List elements keep their address when others are added, so the pointer current stays good.
    std::list<TReceiver> receivers;
    QStringList unassigned, verses;
    for (int verse = first; verse <= last; ++verse) {
        if (verse % 500 == 0)
            strongsLog("Processing " + reference(verse), miStatus);
        // This state starts anew for each verse, so lines never run on into the next verse's text.
        TReceiver *current = nullptr;
        bool referenceText = false, targetHasNumbers = false;
        QString leftover;
        for (const QString &line : readVerse(workPtr, verse)) {
            const QString token1 = DllMisc::Token(line, 1);
            // Current is not cleared here. That works because the working set has its reference
            // blocks ahead of the receiving ones.
            if (token1 == QLatin1String("//")) {
                referenceText = true;
                continue;
            }
            if (token1 == QLatin1String("$$")) {
                const QString name = DllMisc::Token(line, 2);
                current = nullptr;
                for (TReceiver &r : receivers)
                    if (r.Name == name)
                        current = &r;
                // A receiver is created the first time its name turns up; "ASV" is to be saved as
                // ASV.Exp in the user data folder.
                if (!current) {
                    receivers.push_back({name, folder + name + ".Exp", {}});
                    current = &receivers.back();
                }
                current->Lines << "$$$ " + reference(verse);
                referenceText = false;
                continue;
            }
            // Lines ahead of the first marker, such as "\=", find neither a receiver nor reference
            // text and are dropped.
            if (current) {
                current->Lines << line;
                if (!ExtractUnassignedStrongsNumbers(line).isEmpty())
                    targetHasNumbers = true;
            }
            if (referenceText) {
                const QString numbers = ExtractUnassignedStrongsNumbers(line);
                if (!numbers.isEmpty())
                    leftover = leftover.isEmpty() ? numbers : leftover + " " + numbers;
            }
        }
        // A verse is listed only when a receiving text already has some number. With 430 and 1254
        // left in the reference text of Ge 1:1, the entry is "Ge 1:1 430 1254"; without numbers in
        // a receiving text, nothing is listed.
        if (!leftover.isEmpty() && targetHasNumbers) {
            const QString entry = reference(verse) + " " + leftover;
            unassigned << entry;
            verses << reference(verse);
            strongsLog("Unprocessed Number: " + entry, miStatus);
        }
    }
    QStringList written;
    bool ok = true;
    // Verses.Lst is tried only after Unassigned.Txt was saved, and neither is written when nothing
    // is left over.
    if (!unassigned.isEmpty()
        && !(BuildServices::SaveToFile(unassigned, folder + "Unassigned.Txt")
             && BuildServices::SaveToFile({"# " + verses.join(u' ')}, folder + "Verses.Lst"))) {
        strongsLog("Unable to write file: " + folder + "Unassigned.Txt", miError);
        ok = false;
    }
    // A file that can't be saved makes the result false but doesn't keep the other receivers from
    // being saved.
    for (const TReceiver &r : receivers) {
        if (BuildServices::SaveToFile(r.Lines, r.Path))
            written << r.Path;
        else {
            strongsLog("Unable to write file: " + r.Path, miError);
            ok = false;
        }
    }
    QString done = "ExtractStrongsNoteSet Finished: " + QString::number(written.size()) + " files written";
    if (!written.isEmpty())
        done += " (" + written.join(", ") + ")";
    done += "; " + QString::number(unassigned.size()) + " verses with numbers left over";
    if (!unassigned.isEmpty())
        done += " (" + folder + "Unassigned.Txt)";
    strongsLog(done, miStatus);
    return ok;
}

} // namespace bmcvtbbl
