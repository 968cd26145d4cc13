// Note sets: valid numbers, the commentary numbering, paths of note files,
// header lines and time stamps.
#include "engine/DLLNotes.h"

#include "core/CommonNoteSets.h"
#include "core/HookGroup.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/UniCode.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"

namespace DLLNotes {

// The catalogue entry is read and closed before anything is selected, so an unknown, empty or
// non-compiled abbreviation returns nullptr with the current module unchanged. The record returned
// belongs to MdsPtr: callers must not delete it, and should use it only while that selection
// stands.
const TDBControl *SelectBible(const QString &abbr)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || abbr.isEmpty() || !catalogue->FindModule(abbr))
        return nullptr;
    const TNoteType noteType = catalogue->GetModuleNoteType();
    const TNotePtr notePtr = catalogue->GetModuleNotePtr();
    const bool compiled = catalogue->GetModuleDBCode() == dbBinary;
    catalogue->EndAccess();
    if (!compiled || !DLLCalls::SetMdsPtr(noteType, notePtr, KyvTypes::DataBaseOptions, 0))
        return nullptr;
    return DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version.get() : nullptr;
}

QString DefaultBibleAbbr()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModuleType(VSN, KyvTypes::CurrentBibleVersion))
        return QString();
    const QString abbr = catalogue->GetModuleAbr();
    catalogue->EndAccess();
    return abbr;
}

// The words of entry Record of the current module, as raw marked-up text.
bool BuildFromWordCodes(TNoteType noteType, TNotePtr notePtr, int record, QString &text)
{
    text.clear();
    try {
        if (!DLLVTxt::VerseChk(record))
            return false;
        // Emptying the array first keeps codes of an earlier entry from being taken for this one:
        // value(0) of an empty array is zero, which the count test below relies on.
        DLLInit::TextArea.verse_data.clear();
        DLLVTxt::Getext(noteType, notePtr, record);
        if (DLLVTxt::BldVerse(noteType, notePtr, record, text, QString(), false, {}, true) != DLLVTxt::vtBuilt)
            return false;
    } catch (const SystemError &) {
        return false;
    }
    // A count of zero means the entry has no words, so whatever BldVerse put into the text is
    // dropped. The result is still true: an empty entry is not a failure.
    if (DLLInit::TextArea.verse_data.value(0) == 0)
        text.clear();
    return true;
}

namespace {

TDBControl MakeStandardBible()
{
    TDBControl bible;
    const TBuiltInBookSet &set = BookTables::BibleSet();
    bible.SetModuleCode(mcBible);
    bible.SetTotalBooks(set.TotalBooks());
    bible.SetTotalChapters(set.TotalChapters());
    bible.SetTotalVerses(set.TotalVerses());
    // Book indexes count from 0, so 39 is the fortieth book, Matthew, where the New Testament
    // begins.
    bible.SetFirstNTVerseBase(set.BookIndex.value(39));
    return bible;
}

// The associated Bible of a commentary, or "" when the entry is missing.
QString AssociatedBibleOf(TNoteType noteType, TNotePtr notePtr)
{
    // An empty result makes SelectBible return nullptr, and the callers then fall back on
    // StandardBible.
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModuleType(noteType, notePtr))
        return QString();
    const QString abbr = catalogue->GetModuleAssociatedBibleVersion();
    catalogue->EndAccess();
    return abbr;
}

// The numbers of a Bible that the commentary rule uses.
struct TNumbering {
    int first = 23146;
    int total = 31102;
};

// Both numbers are taken from the Bible or neither is. A Bible without a New Testament base, or
// with a total below it, keeps the standard pair, so the New Testament count worked out from them
// is at least 1.
TNumbering NumberingOf(const TDBControl &bible)
{
    TNumbering numbering;
    if (bible.FirstNTVerseBase() > 0 && bible.TotalVerses() >= bible.FirstNTVerseBase()) {
        numbering.first = bible.FirstNTVerseBase();
        numbering.total = bible.TotalVerses();
    }
    return numbering;
}

// Runs Work with the commentary's associated Bible selected, and puts the
// previous selection back.
template <class Work>
auto WithAssociatedBible(TNoteType noteType, TNotePtr notePtr, Work work)
{
    // Work runs between the push and the pop because the Bible it is given may be the record of
    // the temporary selection. Its result is held by value, so nothing of that record is needed
    // once the previous module is back.
    DLLCalls::MdsPtrPush();
    const TDBControl *bible = SelectBible(AssociatedBibleOf(noteType, notePtr));
    auto result = work(bible ? *bible : StandardBible());
    DLLCalls::MdsPtrPop();
    return result;
}

// Inverse of NoteOfVerse for numbers from 1. With the standard numbering ntCount is 31102 - 23146
// + 1 = 7957: note 1 is verse 23146, note 7957 is verse 31102, and note 7958 wraps to verse 1.
int VerseOfNote(const TNumbering &numbering, int n)
{
    const int ntCount = numbering.total - numbering.first + 1;
    return n > ntCount ? n - ntCount : n + numbering.first - 1;
}

// With the standard numbering verse 23146 gives note 1, verse 1 gives 7957 + 1 = 7958 and verse
// 23145 gives 31102. A verse below 1 gives 0; there is no upper check.
int NoteOfVerse(const TNumbering &numbering, int v)
{
    const int ntCount = numbering.total - numbering.first + 1;
    if (v >= numbering.first)
        return v - numbering.first + 1;
    if (v >= 1)
        return ntCount + v;
    return 0;
}

struct TVerseRef {
    int book = 0;
    int chapter = 0;
    int verse = 0;
};

// Book, chapter and verse of verse N of a Bible (the engine's decoding).
TVerseRef DecodeVerse(const TDBControl &bible, int n)
{
    TVerseRef ref;
    const int books = bible.TotalBooks();
    int b = 0;
    // Stops at the last book that begins at or before N, and never goes past the final book, so a
    // number that is too high is decoded within that book.
    while (b + 1 < books && bible.GetBookIndex(b + 1) <= n)
        ++b;
    ref.book = b;
    int offset = n - bible.GetBookIndex(b) + 1;
    int chapterIndex = bible.GetBookChapterIndex(b);
    int chapter = bible.ModuleCode() == mcBook ? 0 : 1;
    // The offset counts from 1 within the book and loses the length of each chapter passed. Verse
    // 32 of a standard Bible has offset 32 in Genesis; chapter 1 takes 31, leaving chapter 2 verse
    // 1.
    while (chapterIndex <= bible.TotalChapters() && offset > bible.GetVersesPerChapter(chapterIndex)) {
        offset -= bible.GetVersesPerChapter(chapterIndex);
        ++chapterIndex;
        ++chapter;
    }
    // The number lies past the last verse, so it is held to the last verse of the last chapter.
    // The chapter number is the difference between two neighbouring chapter indexes, which needs
    // an index entry one past the last book.
    if (chapterIndex > bible.TotalChapters()) {
        ref.chapter = bible.GetBookChapterIndex(books) - bible.GetBookChapterIndex(books - 1);
        ref.verse = bible.GetVersesPerChapter(bible.TotalChapters());
    } else {
        ref.chapter = chapter;
        ref.verse = offset;
    }
    return ref;
}

// Built-in abbreviations win over the module's own, so note labels do not follow a module's own
// spelling when it uses a built-in book set. BibleReference takes the module's abbreviations
// instead.
QString DefaultAbbreviationOf(const TDBControl &bible, int book)
{
    if (const TBuiltInBookSet *set = bible.BuiltInBookSet())
        return set->Abbreviations.value(book);
    return bible.GetBookAbr(book);
}

} // namespace

THooks &Hooks()
{
    // Built on the first call, so start-up code in another unit can use the hooks whatever the
    // order of initialisation.
    static THooks hooks;
    return hooks;
}
namespace {
const Services::THookGroup HooksGroup([] { Hooks(); });
}

void ResetHooks()
{
    Hooks().Now.Reset();
    Hooks().BuildCompiledNote.Reset();
}

// Built once and kept until the program ends, so the reference does not depend on which module is
// selected.
const TDBControl &StandardBible()
{
    static const TDBControl bible = MakeStandardBible();
    return bible;
}

// Tells whether the set is in the catalogue and the number is in the range of its type, not
// whether the note has text; NoteMTst answers that. Zero passes for every type handled here. For
// GRK, 3202 and 3303 pass while 2717 and 3203 to 3302 do not.
bool NoteChk(TNoteType noteType, TNotePtr notePtr, int n)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || n < 0 || !catalogue->FindModuleType(noteType, notePtr))
        return false;
    catalogue->EndAccess();
    switch (noteType) {
    case GRK: return n <= 5999 && n != 2717 && (n < 3203 || n > 3302);
    case HEB: return n <= 8853;
    case TPC: return true;
    case IMG: return n <= 1999;
    case NTS:
    case VSN: return n <= 31102;
    default: return false;
    }
}

// Works on the Bible given and leaves the current module alone, so a caller that already holds the
// Bible avoids the selecting and restoring done by NoteMap.
int CommentaryNoteOfVerse(const TDBControl &bible, int verse) { return NoteOfVerse(NumberingOf(bible), verse); }

int NoteMap(TNoteType noteType, TNotePtr notePtr, int verse)
{
    if (noteType != NTS)
        return verse;
    return WithAssociatedBible(noteType, notePtr,
                               [verse](const TDBControl &bible) { return NoteOfVerse(NumberingOf(bible), verse); });
}

// Undoes NoteMap: for a commentary it takes a number in the set's own order and returns the verse
// number. Other types use one numbering and get the number back unchanged.
int NoteMapHeaderNoToNoteNmbr(TNoteType noteType, TNotePtr notePtr, int noteNmbr)
{
    if (noteType != NTS)
        return noteNmbr;
    return WithAssociatedBible(noteType, notePtr, [noteNmbr](const TDBControl &bible) {
        return VerseOfNote(NumberingOf(bible), noteNmbr);
    });
}

// For a commentary the first number is a verse and the second is in the set's own order: with the
// standard numbering, 1 and 7958 are the same note.
bool IsNoteNmbrSameAsHeaderNmbr(TNoteType noteType, TNotePtr notePtr, int noteNmbr, int headerNmbr)
{
    if (noteType == NTS)
        return noteNmbr == NoteMapHeaderNoToNoteNmbr(noteType, notePtr, headerNmbr);
    return noteNmbr == headerNmbr;
}

// Steps around the ring 0 to max: with max 5999, up from 5999 gives 0 and down from 0 gives 5999.
// Numbers that NoteChk refuses are not skipped.
int NoteIncr(int noteNmbr, bool up, int max)
{
    if (up)
        return noteNmbr == max ? 0 : noteNmbr + 1;
    return noteNmbr == 0 ? max : noteNmbr - 1;
}

// Matches the names NotePth builds, a letter and five digits; the first character itself is not
// tested.
bool IsNoteFile(const QString &fileName) { return fileName.size() == 6 && UniCode::IsNumeric(fileName.mid(1)); }

// Overwrites book, chapter, verse and title of the shared CurrentRef, while verse_no comes out as
// it went in. Note 1 in the standard numbering is verse 23146, so the label is Matthew's
// abbreviation followed by "1.1".
void NoteFlnm(const TDBControl &bible, int noteNmbr)
{
    const int verse = VerseOfNote(NumberingOf(bible), noteNmbr);
    const TVerseRef ref = DecodeVerse(bible, verse);
    TRef &current = DLLInit::CurrentRef;
    const int savedVerseNo = current.verse_no;
    current.book = ref.book;
    current.chapter = ref.chapter;
    current.verse = ref.verse;
    current.title = DefaultAbbreviationOf(bible, ref.book);
    DLLInit::Notes.notefile =
        current.title + QString::number(ref.chapter) + QLatin1Char('.') + QString::number(ref.verse);
    current.verse_no = savedVerseNo;
}

QString NotePth(TNoteType noteType, TNotePtr notePtr, int n)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue || !catalogue->FindModuleType(noteType, notePtr))
        return QString();
    const int radix = catalogue->GetModuleRadix();
    const int span = catalogue->GetModuleSpan();
    const QString letter = BibleFil::GetModuleSuffix(noteType);
    const QString base = WinSys::ExtractFilePath(catalogue->GetModulePath()) + catalogue->GetModuleAbr();
    catalogue->EndAccess();

    TNotes &notes = DLLInit::Notes;
    // The file holding note n starts at the multiple of radix at or below it: n 12345 with radix
    // 100 gives 12300 to 12399. Radix and span are divisors, so neither may be zero.
    notes.NoteLow = radix * (n / radix);
    notes.NoteHigh = notes.NoteLow + radix - 1;
    notes.notefile = letter + DllMisc::FmtDec(notes.NoteLow);
    QString path = base + QStringLiteral("**/") + notes.notefile;

    // The path already holds the file name, so notefile can now be reused for the single note's
    // label. A commentary's note 0 has no verse and keeps the file name as its label.
    if (noteType != NTS) {
        notes.notefile = letter + DllMisc::FmtDec(n);
    } else if (n > 0) {
        // There is no push and pop here, unlike in WithAssociatedBible, so a Bible selected for
        // the label is still the current module after the return.
        const TDBControl *bible = SelectBible(AssociatedBibleOf(noteType, notePtr));
        NoteFlnm(bible ? *bible : StandardBible(), n);
    }
    // notekey serves first as scratch for the folder digits and only then takes its final value.
    // For n 12345, span 1000 gives 12000 and folder digits "12", while span 100 gives 12300 and
    // "23".
    notes.notekey = DllMisc::FmtDec(span * (n / span));
    const QString digits = span >= 1000 ? notes.notekey.mid(0, 2) : notes.notekey.mid(1, 2);
    path.replace(QStringLiteral("**"), digits);
    notes.notekey = DllMisc::FmtDec(n);
    return path;
}

bool NoteErase(const QString &moduleAbr)
{
    const QStringList files = Common::GetNoteFileNames(moduleAbr);
    bool allDeleted = true;
    // Starts at 1 because the first name is the control file, which must stay; the order of the
    // list matters. A failed deletion does not stop the loop, and a set with no other files counts
    // as erased.
    for (int i = 1; i < files.size(); ++i)
        if (!WinSys::FileDelete(files[i], true))
            allDeleted = false;
    return allDeleted;
}

// ---- headers and time stamps

QString GetHeader(const QString &line) { return line.left(5); }

// Headers start with five digits, or the line is exactly "@@@@@". A leading space marks note text,
// which is how text that begins with digits is kept apart from a header.
bool IsHeaderLine(const QString &line)
{
    if (line.size() < 5)
        return false;
    const QChar first = line.at(0);
    if (first == QLatin1Char(' ') || first == QChar(0x1B) || first == QChar(0x1C))
        return false;
    return UniCode::IsNumeric(line.left(5)) || line == QLatin1String("@@@@@");
}

// May change the line: text without a leading space gets one, so that it reads as a continuation.
// Lines of five or more characters that begin with 0x1B or 0x1C stay as they are; shorter ones get
// the space too.
bool IsHeader(QString &line)
{
    if (IsHeaderLine(line))
        return true;
    if (line.isEmpty() || line.at(0) == QLatin1Char(' '))
        return false;
    const bool control = line.size() >= 5 && (line.at(0) == QChar(0x1B) || line.at(0) == QChar(0x1C));
    if (!control)
        line.prepend(QLatin1Char(' '));
    return false;
}

QString CreateNoteTimeStamp(const QDateTime &dateTime)
{
    return QLatin1Char('<') + dateTime.toString(QStringLiteral("yyyy/MM/dd HH:mm")) + QLatin1Char('>');
}

QString AddNoteTimeStampDelimiters(const QString &s)
{
    // Length alone decides: 16 characters is the bare stamp, so one that already has its
    // delimiters, 18 characters long, passes through unchanged.
    return s.size() == 16 ? QLatin1Char('<') + s + QLatin1Char('>') : s;
}

QString DeleteNoteTimeStampDelimiters(const QString &s)
{
    if (s.size() == 18 && s.startsWith(QLatin1Char('<')) && s.endsWith(QLatin1Char('>')))
        return s.mid(1, 16);
    return s;
}

QString GetDateAndTimeFromTimeStamp(const QString &s)
{
    QString result = DeleteNoteTimeStampDelimiters(s);
    result.replace(QLatin1Char('-'), QLatin1Char('/'));
    return result;
}

// Uses the shared Notes as NotePth last filled them, so NotePth must have run for this same note
// first. Commentary headers read key, hyphen, label, blank, stamp; other types leave out the
// hyphen and label.
QString FormatNoteHeader(TNoteType noteType, const QString &timeStamp)
{
    const TNotes &notes = DLLInit::Notes;
    QString header = notes.notekey;
    if (noteType == NTS)
        header += QLatin1Char('-') + notes.notefile;
    const QString stamp = timeStamp.isEmpty() ? CreateNoteTimeStamp(Hooks().Now()) : AddNoteTimeStampDelimiters(timeStamp);
    return header + QLatin1Char(' ') + stamp;
}

QString ExtractNoteTimeStampFromHeader(const QString &headerLine)
{
    const QString line = headerLine.trimmed();
    // The last "<" is searched for, so an earlier one in the line does not matter. One blank
    // directly after it is removed, giving the stamp its usual length.
    if (line.endsWith(QLatin1Char('>'))) {
        const int open = line.lastIndexOf(QLatin1Char('<'));
        if (open < 0)
            return QString();
        QString stamp = line.mid(open);
        if (stamp.size() > 1 && stamp.at(1) == QLatin1Char(' '))
            stamp.remove(1, 1);
        return stamp;
    }
    // Headers without delimiters carry date and time as separate words. They are accepted by
    // length and permitted characters only, not as real calendar values, and come back in the
    // delimited form.
    const QString date = DllMisc::Token(line, 2);
    const QString time = DllMisc::Token(line, 3);
    if (date.size() == 10 && DllMisc::Verify(date, QStringLiteral("0123456789/")) == 0 && time.size() == 5
        && DllMisc::Verify(time, QStringLiteral("0123456789:")) == 0)
        return QLatin1Char('<') + date + QLatin1Char(' ') + time + QLatin1Char('>');
    return QString();
}

// Everything from the first "<" on is replaced, so the key, label and separating blank survive. A
// line without a stamp is kept whole and gets one at its end.
QString NoteHeaderTimeStampUpdate(const QString &headerLine)
{
    const int open = headerLine.indexOf(QLatin1Char('<'));
    const QString head = open < 0 ? headerLine : headerLine.left(open);
    return head + CreateNoteTimeStamp(Hooks().Now());
}

QString BibleReference(const TDBControl &bible, int verse)
{
    const TVerseRef ref = DecodeVerse(bible, verse);
    return (bible.GetBookAbr(ref.book) + QLatin1Char(' ') + QString::number(ref.chapter) + QLatin1Char(':') +
            QString::number(ref.verse))
        .trimmed();
}

bool IsNoteHightlightModule(const QString &moduleAbr)
{
    // The name itself settles it without the catalogue. The lookup below covers a name that
    // differs but that the catalogue resolves to the same module.
    if (BibleFil::CompareModuleAbr(moduleAbr, QStringLiteral("Notes")) == 0)
        return true;
    const BibleFil::TModuleLookup found(moduleAbr);
    return found && found->GetModuleNoteType() == NTS
           && BibleFil::CompareModuleAbr(found->GetModuleAbr(), QStringLiteral("Notes")) == 0;
}

bool IsNoteHightlightModule(TNoteType noteType, TNotePtr notePtr)
{
    // Testing the type first spares other note types the catalogue lookup.
    if (noteType != NTS)
        return false;
    const BibleFil::TModuleLookup found(QStringLiteral("Notes"));
    return found && found->GetModuleNoteType() == NTS && found->GetModuleNotePtr() == notePtr;
}

} // namespace DLLNotes
