// One-token references, passage ranges and the reference view of the
// current module (unit DLLHT).
#include "engine/DLLHT.h"

#include "core/DllMisc.h"
#include "core/ModuleBookAccess.h"
#include "core/NeighbourServices.h"
#include "core/UniCode.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatBookAccess.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"

#include <climits>

namespace DLLHT {

namespace {

// The book view of whichever version record it is pointed at; the hooks
// re-point it at every call, so a caller's view follows the current module.
class TVersionBooks : public TModuleBookAccess {
public:
    // Only borrows the record, so it must outlive every use of the view. The getters below
    // dereference it without a test, which is why Pointed checks Valid before handing a view out.
    void PointAt(const TDBControl *version) { version_ = version; }
    bool Valid() const { return version_ != nullptr; }

    TModuleCode ModuleCode() const override { return View().ModuleCode(); }
    TCodePage CodePage() const override { return View().CodePage(); }
    int TotalBooks() const override { return View().TotalBooks(); }
    QString GetBooks(int id) const override { return View().GetBooks(id); }
    QString GetBookAbr(int id) const override { return View().GetBookAbr(id); }
    QString DefaultBookAbbreviation(int id) const override { return View().DefaultBookAbbreviation(id); }
    int GetBookIndex(int id) const override { return View().GetBookIndex(id); }
    int GetBookChapterIndex(int id) const override { return View().GetBookChapterIndex(id); }
    int GetVersesPerChapter(int chapter) const override { return View().GetVersesPerChapter(chapter); }

private:
    // Built afresh for every call, so nothing is cached and a new PointAt takes effect with the
    // very next getter.
    TDBControlBookAccess View() const { return TDBControlBookAccess(*version_); }
    const TDBControl *version_ = nullptr;
};

// Borrowed from the current module; null as long as no module is selected.
const TDBControl *CurrentVersion()
{
    return DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version.get() : nullptr;
}

// Turns a missing record into a null view, so whoever asks for a view needs only a null test.
const TModuleBookAccess *Pointed(TVersionBooks &books, const TDBControl *version)
{
    books.PointAt(version);
    return books.Valid() ? &books : nullptr;
}

// Runs Work with (NoteType, NotePtr) selected, putting the current module back.
template <class F>
void WithSelected(TNoteType noteType, TNotePtr notePtr, F &&work)
{
    // Without a catalogue (a tool working on its own) nothing can be selected.
    if (!BibleFil::BibleCtl) {
        work(nullptr);
        return;
    }
    // The push must be matched by exactly one pop, also when Work throws; otherwise the caller
    // would go on with the wrong module selected. Work gets null when the module cannot be
    // selected, and the pop still follows.
    DLLCalls::MdsPtrPush();
    try {
        const bool selected = DLLCalls::SetMdsPtr(noteType, notePtr, {}, 0);
        work(selected ? CurrentVersion() : nullptr);
    } catch (...) {
        DLLCalls::MdsPtrPop();
        throw;
    }
    DLLCalls::MdsPtrPop();
}

// The current module's books, never raising on a damaged table.
TDBControlBookAccess Books() { return TDBControlBookAccess(*DLLVrsn::MdsPtr->Version); }

// A chapter token: decimal, or a Roman numeral.
bool ReadChapter(const QString &token, int &chapter)
{
    bool ok = false;
    // Decimal is tried first and the Roman reading only when that fails, so "4" and "IV" give the
    // same chapter. If both fail, chapter is left at 0.
    chapter = token.toInt(&ok, 10);
    if (!ok)
        chapter = DllMisc::RomanNumeralsToArabic(token).toInt(&ok, 10);
    return ok;
}

// Decodes the verse before Position into CurrentRef (the end of what "@" or
// "*" named).
void DecodeVerseBefore(int position)
{
    DLLVTxt::Vrs2Ref(position - 1, fmXrefLong);
}

// "@": the end of the current chapter.
int EndOfChapter()
{
    TRef &ref = DLLInit::CurrentRef;
    const TDBControlBookAccess books = Books();
    const int from = ref.book;
    // The end of the chapter is the verse before the next chapter's first:
    // keeping the place's verse would miss a shorter next chapter.
    ref.verse = 1;
    ++ref.chapter;
    int position = 0;
    // The single-chapter rule has to be off here: in a one-chapter book it would read the probe
    // for chapter 2 as verse 2 of chapter 1 and report success. Example, with Genesis starting at
    // verse 1: from Gen 3:15 the probe is Gen 4:1, number 81, and decoding 80 gives Gen 3:24.
    if (FndVerse(false)) {
        position = ref.verse_no;
    } else if (from + 1 >= books.TotalBooks()) {
        // The last book has no follower, so a position one past the final verse stands in; the
        // step back by one then lands on the final verse itself.
        position = DLLVrsn::MdsPtr->Version->TotalVerses() + 1;
    } else {
        ref.book = from + 1;
        ref.chapter = 1;
        if (!FndVerse(true))
            return peChapterEnd;
        position = ref.verse_no;
    }
    DecodeVerseBefore(position);
    return 0;
}

// "*": the end of the current book.
int EndOfBook()
{
    TRef &ref = DLLInit::CurrentRef;
    ref.chapter = 1;
    ref.verse = 1;
    // Book indexes start at 0, so reaching TotalBooks means the place was in the last book. When
    // the next book cannot be found, CurrentRef stays moved onto it.
    ++ref.book;
    int position = 0;
    if (ref.book >= Books().TotalBooks()) {
        position = DLLVrsn::MdsPtr->Version->TotalVerses() + 1;
    } else {
        if (!FndVerse(true))
            return peNextBook;
        position = ref.verse_no;
    }
    DecodeVerseBefore(position);
    return 0;
}

// A single chapter or a single verse token in a range's part.
bool IsBareNumber(const QString &token) { return IsDigits(token); }

// The last verse of a book in the current module.
int EndOfBookVerse(int book)
{
    const TDBControlBookAccess books = Books();
    if (book + 1 >= books.TotalBooks())
        return DLLVrsn::MdsPtr->Version->TotalVerses();
    // The last verse is the one before the next book's first. A next book without a start index
    // gives -1, which VerseRange's tests for <= 0 turn into reFollowingBook.
    const int next = books.GetBookIndex(book + 1);
    return next > 0 ? next - 1 : -1;
}

// The text before the last token of a reference ("1 John 3:1" -> "1 John").
QString BookPart(const QString &reference)
{
    const QString text = reference.trimmed();
    const qsizetype blank = text.lastIndexOf(u' ');
    return blank < 0 ? text : text.left(blank).trimmed();
}

// Both ends are inclusive. A single number arrives here as both left and right and so becomes a
// range of one.
int NumberRange(TNoteType kind, const QString &left, const QString &right, int &first, int &last)
{
    bool leftOk = false, rightOk = false;
    // Read as 64 bits so that numbers too large for an int are refused by the bounds tests instead
    // of being cut down.
    qint64 a = left.toLongLong(&leftOk, 10);
    qint64 b = right.toLongLong(&rightOk, 10);
    if (!leftOk || a > INT_MAX || a < INT_MIN)
        return reLeftNotNumber;
    if (!rightOk || b > INT_MAX || b < INT_MIN)
        return reRightNotNumber;
    if (a < 0)
        return reNegative;
    if (b < a)
        return reReversed;
    if (kind == GRK || kind == HEB) {
        if (!DllMisc::ChkStrng(int(a), kind))
            return reLeftNotStrongs;
        if (!DllMisc::ChkStrng(int(b), kind))
            return reRightNotStrongs;
    } else if (kind == TPC) {
        // The leading digit is dropped only when both ends carry one: 200010 to 200020 becomes 10
        // to 20. The limit below is tested on the shortened numbers.
        if (a >= 100000 && a <= 499999 && b >= 100000 && b <= 499999) {
            a %= 100000;
            b %= 100000;
        }
        if (a > 99997 || b > 99997)
            return reTopicTooLarge;
    } else if (kind == IMG) {
        if (a >= 100000 && a <= 299999 && b >= 100000 && b <= 299999) {
            a %= 100000;
            b %= 100000;
        }
        // Image numbers that are too high are pulled down to 1999 rather than refused as topics
        // are, so 1500 to 5000 becomes 1500 to 1999.
        a = qMin<qint64>(a, 1999);
        b = qMin<qint64>(b, 1999);
    }
    first = int(a);
    last = int(b);
    return 0;
}

// A range of verses in the current module.
int VerseRange(QString left, QString right, int &first, int &last)
{
    right.replace(u'.', u':');
    // Completes the left part to its first verse: "Gen" becomes "Gen 1:1" and "Gen 3" becomes "Gen
    // 3:1", while "Gen 3:5" stays as it is.
    const QString leftChapter = DllMisc::Token(left, 2);
    if (leftChapter.isEmpty())
        left += QStringLiteral(" 1:1");
    else if (IsBareNumber(leftChapter))
        left += QStringLiteral(":1");
    first = DllMisc::Ref2Vrs(left);
    if (first <= 0)
        return reFirst;
    // "Gen 3-5": the right part continues the left part's book.
    bool onlyNumbers = true;
    for (QChar c : right)
        onlyNumbers = onlyNumbers && ((c >= u'0' && c <= u'9') || c == u':' || c == u' ');
    // The left part already ends in chapter and verse here, so cutting its last token leaves the
    // book: "Gen 3-5" has the left part "Gen 3:1" and the right part becomes "Gen 5". A lone
    // number on the right therefore counts as a chapter.
    if (onlyNumbers)
        right = BookPart(left) + u' ' + right;
    const QString rightChapter = DllMisc::Token(right, 2);
    // Both flags must be taken before the text is completed below, because afterwards "Gen" and
    // "Gen 1:1" look the same. They decide whether the end is moved on to the end of the book or
    // chapter.
    const bool wholeBook = rightChapter.isEmpty();
    const bool wholeChapter = !wholeBook && IsBareNumber(rightChapter);
    if (wholeBook)
        right += QStringLiteral(" 1:1");
    else if (wholeChapter)
        right += QStringLiteral(":1");
    last = DllMisc::Ref2Vrs(right);
    if (last <= 0)
        return reLast;
    // Ref2Vrs has just decoded the right part, so CurrentRef now holds the place where the range
    // ends, not where it begins.
    const TRef &ref = DLLInit::CurrentRef;
    if (wholeBook) {
        last = EndOfBookVerse(ref.book);
        if (last <= 0)
            return reFollowingBook;
    } else if (wholeChapter) {
        const TDBControlBookAccess books = Books();
        // The chapter index runs on through all books, so the difference between two neighbouring
        // books is this book's chapter count.
        const int chapters = books.GetBookChapterIndex(ref.book + 1) - books.GetBookChapterIndex(ref.book);
        if (ref.chapter < chapters) {
            // The chapter ends one verse before the next chapter begins. If that chapter cannot be
            // found, the range runs to the end of the book.
            const int next = DllMisc::Ref2Vrs(books.GetBookAbr(ref.book) + u' ' +
                                               QString::number(ref.chapter + 1) + QStringLiteral(":1"));
            last = next > 0 ? next - 1 : EndOfBookVerse(ref.book);
        } else {
            last = EndOfBookVerse(ref.book);
        }
        if (last <= 0)
            return reFollowingBook;
    }
    // Equal ends are valid: a single verse is its own first and last.
    return last < first ? reLastBeforeFirst : 0;
}

} // namespace

bool IsDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Compares with the ASCII digits only, so signs, blanks and the digits of other scripts are
    // refused.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Adds up the verses of the chapters before the wanted one, starting from the book's first verse.
// With Genesis starting at 1 and chapters of 31 and 25 verses, Gen 3:5 is 1 + 31 + 25 + 5 - 1 =
// 61. verse_no is written only on success.
bool FndVerse(bool singleChapterRule)
{
    TRef &ref = DLLInit::CurrentRef;
    if (!DLLVrsn::MdsPtr)
        return false;
    const TDBControlBookAccess books = Books();
    if (ref.book < 0 || ref.book >= books.TotalBooks())
        return false;
    const int firstChapter = books.GetBookChapterIndex(ref.book);
    const int chapters = books.GetBookChapterIndex(ref.book + 1) - firstChapter;
    // The chapter number replaces whatever verse was given, and the change stays in CurrentRef
    // even if the verse turns out not to exist.
    if (singleChapterRule && chapters == 1 && ref.chapter > 1) {
        ref.verse = ref.chapter;
        ref.chapter = 1;
    }
    if (ref.chapter < 1 || ref.chapter > chapters)
        return false;
    int verseNo = books.GetBookIndex(ref.book);
    for (int c = firstChapter; c < firstChapter + ref.chapter - 1; ++c)
        verseNo += books.GetVersesPerChapter(c);
    const int verses = books.GetVersesPerChapter(firstChapter + ref.chapter - 1);
    // A start number of 0 or less means the module has no usable position for the book, so no
    // verse number can be formed from it.
    if (ref.verse < 1 || ref.verse > verses || verseNo <= 0)
        return false;
    ref.verse_no = verseNo + ref.verse - 1;
    return true;
}

int Parse(const QString &reference)
{
    QString text = reference;
    // With the separators made blanks, "Gen.3.5", "Gen 3:5" and "Gen#3#5" all split into the same
    // three tokens.
    for (QChar &c : text)
        if (c == u'.' || c == u':' || c == u'#')
            c = u' ';
    text = text.trimmed();
    if (text.isEmpty() || !DLLVrsn::MdsPtr)
        return peNoReference;
    TRef &ref = DLLInit::CurrentRef;
    const QString first = DllMisc::Token(text, 1);
    if (first == QLatin1String("@") || first == QLatin1String("*")) {
        const int result = first == QLatin1String("@") ? EndOfChapter() : EndOfBook();
        if (result != 0)
            return result;
    } else {
        // Set before the tokens are read, so missing parts default to 1 and "Gen" means Gen 1:1.
        // Errors further down leave CurrentRef partly changed.
        ref.chapter = 1;
        ref.verse = 1;
        const int book = DllMisc::GetBookId(first);
        if (book == DllMisc::NoBookId)
            return peNoReference;
        ref.book = book;
        const QString chapter = DllMisc::Token(text, 2);
        if (!chapter.isEmpty() && !ReadChapter(chapter, ref.chapter))
            return peNoReference;
        const QString verse = DllMisc::Token(text, 3);
        if (!verse.isEmpty()) {
            bool ok = false;
            ref.verse = verse.toInt(&ok, 10);
            if (!ok)
                return peVerseNotNumber;
        }
    }
    // Also runs after "@" and "*", so verse_no is worked out from the decoded place in every
    // successful case.
    return FndVerse(true) ? 0 : peNoSuchVerse;
}

int _GetRange(TNoteType noteType, TNotePtr notePtr, const QString &source, int &first, int &last)
{
    const QString text = Services::NotesQueries.FormatVerseStyleToEnglish(source).trimmed();
    if (text.isEmpty())
        return reFirst;
    // Without a dash the whole text serves as both ends. That makes "Gen 3" cover the whole
    // chapter, since the right end is extended to the chapter's last verse.
    const qsizetype dash = text.indexOf(u'-');
    const QString left = (dash < 0 ? text : text.left(dash)).trimmed();
    const QString right = (dash < 0 ? text : text.mid(dash + 1)).trimmed();
    TNoteType kind = noteType;
    // Notes are addressed by passage, but a left part made only of digits is taken as a topic
    // number, so no Bible gets selected.
    if (noteType == NTS && IsDigits(left))
        kind = TPC;
    int result = 0;
    first = 0;
    last = 0;
    switch (kind) {
    case GRK:
    case HEB:
    case TPC:
    case IMG: result = NumberRange(kind, left, right, first, last); break;
    case NTS:
    case VSN: {
        bool isDefault = true;
        // A notes module is read against its associated Bible, a Bible against itself. The
        // selection is not undone here, so a caller that needs its former module must restore it.
        const TNotePtr bible = noteType == NTS ? DLLCalls::GetAssociatedBibleVersion(NTS, notePtr, isDefault) : notePtr;
        result = reFirst;
        if (!left.isEmpty() && DLLCalls::SetMdsPtr(VSN, bible, {}, 0))
            result = VerseRange(left, right, first, last);
        break;
    }
    default: break;
    }
    if (result != 0) {
        // Last lies before First, so a loop from First to Last does nothing.
        first = -1;
        last = -2;
    }
    return result;
}

bool IsSingleChapterBook(const QString &bookName)
{
    // The second test is needed because an unknown book name has no chapter 2 either.
    return DLLCalls::ReferencePassageToVerseNumber(ntUndefined, -1, bookName + QStringLiteral(" 2:1")) <= 0 &&
           DLLCalls::ReferencePassageToVerseNumber(ntUndefined, -1, bookName + QStringLiteral(" 1:1")) > 0;
}

bool IsValidNumberToken(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !DllMisc::Token(trimmed, 2).isEmpty())
        return false;
    const QString token = DllMisc::Token(trimmed, 1);
    if (token.isEmpty())
        return false;
    const QChar head = token.front();
    const uint8_t kind = UniCode::IsCharacterType(head);
    // A character without any class counts as the start of a word too. "G3056" and "#12" are
    // refused for their final digit, while "Gen" passes because it ends in a letter.
    const bool wordLike = head == u'#' || head == u'&' || (kind & (UniCode::ctUpper | UniCode::ctLower)) != 0 || kind == 0;
    const bool endsInDigit = UniCode::IsNumeric(QString(token.back()));
    return !(wordLike && endsInDigit);
}

void InstallReferenceHooks()
{
    auto &hooks = ModuleBookAccess::Hooks();
    hooks.Current.Set([]() -> const TModuleBookAccess * {
        // Static because the returned pointer must outlive this call. All callers share the one
        // view, and the default Bible has its own so that both can be used side by side.
        static TVersionBooks current;
        return Pointed(current, CurrentVersion());
    });
    hooks.DefaultBible.Set([]() -> const TModuleBookAccess * {
        static TVersionBooks defaultBible;
        const TDBControl *version = nullptr;
        WithSelected(VSN, KyvTypes::CurrentBibleVersion, [&](const TDBControl *v) { version = v; });
        return Pointed(defaultBible, version);
    });
    hooks.WithModule.Set([](TNoteType noteType, TNotePtr notePtr, const ModuleBookAccess::THooks::TWork &work) {
        WithSelected(noteType, notePtr, [&](const TDBControl *version) {
            // This view lives only while Work runs, so Work must not keep the pointer. It is null
            // when the module could not be selected.
            TVersionBooks books;
            work(Pointed(books, version));
        });
    });
    hooks.SetCurrentRef.Set([](int book, int chapter, int verse, int verseNo) {
        // Stores the four values as given; nothing checks here that verseNo fits the book, chapter
        // and verse.
        TRef &ref = DLLInit::CurrentRef;
        ref.book = book;
        ref.chapter = chapter;
        ref.verse = verse;
        ref.verse_no = verseNo;
    });
    hooks.FormatVerseStyleToEnglish.Set([](const QString &reference) {
        return Services::NotesQueries.FormatVerseStyleToEnglish(reference).trimmed();
    });
}

} // namespace DLLHT
