// References of entries, paragraph starts and error locations.
#include "engine/DLLVTxt.h"

#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLVrsn.h"

namespace DLLVTxt {

namespace {

constexpr int StandardBibleVerses = 31102;

const TDBControl &Version() { return *DLLVrsn::MdsPtr->Version; }

QString BookName(int book, int format)
{
    const TDBControl &v = Version();
    switch (format) {
    case 1: return v.GetBookAbr(book);
    case 2: {
        const TBuiltInBookSet *set = v.BuiltInBookSet();
        return set ? set->Abbreviations.value(book) : BibleDat::DefaultBookAbbreviation(book);
    }
    case 3: {
        QString name = v.GetBooks(book);
        // "1John" reads "1 John".
        if (!name.isEmpty() && name[0] <= u'3' && name.size() > 1 && name[1] != u' ')
            name.insert(1, u' ');
        return name;
    }
    default: return QString();
    }
}

} // namespace

bool VerseChk(int n)
{
    const TMdsPtr mds = DLLVrsn::MdsPtr;
    const int total = mds->Version->TotalVerses();
    if (n >= 1 && n <= total)
        return true;
    if (n != total + 1)
        return false;
    const TNoteType noteType = BibleFil::ModuleCodeToNoteType(mds->Version->ModuleCode());
    return noteType != NTS && noteType != VSN;
}

QString Vrs2Ref(int n, int format)
{
    TRef &ref = DLLInit::CurrentRef;
    ref.verse_no = n;
    ref.title.clear();
    ref.verse = 0;
    if (!VerseChk(n))
        return QString();
    if (DLLVrsn::MdsPtr->Kyv.NoteType == TPC)
        return QString::number(n);
    const TDBControl &v = Version();
    const int books = v.TotalBooks();
    // The first verses of the books ascend: the last book that starts at or
    // before N is found from the end.
    int book = 0;
    for (int b = books - 1; b > 0; --b)
        if (v.GetBookIndex(b) <= n) {
            book = b;
            break;
        }
    ref.book = book;
    int chapter = v.ModuleCode() == mcBook ? 0 : 1;
    int at = v.GetBookChapterIndex(book);
    int offset = n - v.GetBookIndex(book) + 1;
    bool passedEnd = false;
    while (offset > v.GetVersesPerChapter(at)) {
        offset -= v.GetVersesPerChapter(at);
        ++at;
        ++chapter;
        if (at > v.TotalChapters()) {
            passedEnd = true;
            break;
        }
    }
    if (passedEnd) {
        ref.chapter = v.GetBookChapterIndex(books) - v.GetBookChapterIndex(books - 1);
        ref.verse = v.GetVersesPerChapter(v.TotalChapters());
    } else {
        ref.chapter = chapter;
        ref.verse = offset;
    }
    FmtRef(ref.title, format);
    return ref.title;
}

void FmtRef(QString &text, int format)
{
    const TRef &ref = DLLInit::CurrentRef;
    text = (BookName(ref.book, format) + QLatin1Char(' ') + QString::number(ref.chapter) + QLatin1Char(':') +
            QString::number(ref.verse))
               .trimmed();
}

bool IsNewParagraph(TNoteType noteType, int n)
{
    if (DLLInit::ParagraphMap.isEmpty() || noteType != VSN || n < 1 || n > StandardBibleVerses ||
        Version().TotalVerses() != StandardBibleVerses)
        return true;
    const int commentary = Hooks().NoteMap ? Hooks().NoteMap(n) : n;
    return DLLInit::IsParagraphStart(commentary);
}

QString ConvertToParagraphMode(const QString &source, int n, bool rtf)
{
    QString text = source;
    if (!text.startsWith(QLatin1String("\\li"))) {
        text.prepend(u' ');
    } else {
        const qsizetype blank = text.indexOf(u' ');
        text = blank < 0 ? QString() : text.mid(blank);
    }
    text.remove(QStringLiteral("\\par "));
    while (text.contains(QLatin1String("   ")))
        text.replace(QLatin1String("   "), QLatin1String("  "));
    if (IsNewParagraph(DLLVrsn::MdsPtr->Kyv.NoteType, n))
        text.prepend(QLatin1String("   "));
    if (IsNewParagraph(DLLVrsn::MdsPtr->Kyv.NoteType, n + 1))
        text += rtf ? QStringLiteral("\\par ") : QStringLiteral("\r\n");
    return text;
}

QString ErrorLocation(TNoteType, TNotePtr, int n)
{
    const TMdsPtr mds = DLLVrsn::MdsPtr;
    const QString abbreviation = mds->Version->ModuleAbr();
    const TNoteType noteType = BibleFil::ModuleCodeToNoteType(mds->Version->ModuleCode());
    if (noteType != NTS && noteType != VSN)
        return QString::number(n) + abbreviation;
    // The reference in the default Bible; the module in use is put back.
    QString reference;
    const TRef saved = DLLInit::CurrentRef;
    DLLCalls::MdsPtrPush();
    try {
        if (DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, mds->Kyv.Options, 0))
            reference = Vrs2Ref(n, 1);
    } catch (...) {
    }
    DLLCalls::MdsPtrPop();
    DLLInit::CurrentRef = saved;
    return (reference.isEmpty() ? QString::number(n) : reference) + abbreviation;
}

void BldText(QString &text, const QString &part) { text += part; }

} // namespace DLLVTxt
