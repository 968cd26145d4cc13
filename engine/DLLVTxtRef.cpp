// References of entries, paragraph starts and error locations.
#include "engine/DLLVTxt.h"

#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVrsn.h"
#include "engine/TextAppender.h"

#include <algorithm>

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
        // "1John" reads "1 John". (Read through at(): indexing would copy
        // the table's shared name.)
        if (!name.isEmpty() && name.at(0) <= u'3' && name.size() > 1 && name.at(1) != u' ')
            name.insert(1, u' ');
        return name;
    }
    default: return QString();
    }
}

// The book tables of a version record, looked up once per reference: each
// read falls back to the record's own getter (and its range error) when the
// index lies outside the table.
class TBookTables {
public:
    explicit TBookTables(const TDBControl &v) : v_(v)
    {
        const TVersionExt &e = v.FVersionExt;
        const TBuiltInBookSet *set = v.BuiltInBookSet();
        bookIndex_ = !e.BookIndex.isEmpty() ? &e.BookIndex : set ? &set->BookIndex : nullptr;
        bookChapterIndex_ = !e.BookChapterIndex.isEmpty() ? &e.BookChapterIndex : set ? &set->BookChapterIndex : nullptr;
        versesPerChapter_ = !e.VersesPerChapter.isEmpty() ? &e.VersesPerChapter : set ? &set->VersesPerChapter : nullptr;
    }

    int BookIndex(int id) const { return Inside(bookIndex_, id) ? (*bookIndex_)[id] : v_.GetBookIndex(id); }
    int BookChapterIndex(int id) const
    {
        return Inside(bookChapterIndex_, id) ? (*bookChapterIndex_)[id] : v_.GetBookChapterIndex(id);
    }
    int VersesPerChapter(int chapter) const
    {
        return Inside(versesPerChapter_, chapter - 1) ? (*versesPerChapter_)[chapter - 1]
                                                      : v_.GetVersesPerChapter(chapter);
    }

    // The last book from Last down to 1 that starts at or before N; 0 when
    // there is none.
    int LastBookStartingBy(int n, int last) const
    {
        if (last >= 1 && Inside(bookIndex_, last)) {
            const int *starts = bookIndex_->constData();
            for (int b = last; b > 0; --b)
                if (starts[b] <= n)
                    return b;
            return 0;
        }
        for (int b = last; b > 0; --b)
            if (BookIndex(b) <= n)
                return b;
        return 0;
    }

    // Moves from chapter At on past the chapters Offset runs over, counting
    // them in Chapter; true when it passes the last chapter (TotalChapters).
    bool PassChapters(int &at, int &offset, int &chapter, int totalChapters) const
    {
        if (at >= 1 && versesPerChapter_ && qMax(at, totalChapters) <= versesPerChapter_->size()) {
            const int *perChapter = versesPerChapter_->constData();
            while (offset > perChapter[at - 1]) {
                offset -= perChapter[at - 1];
                ++at;
                ++chapter;
                if (at > totalChapters)
                    return true;
            }
            return false;
        }
        while (offset > VersesPerChapter(at)) {
            offset -= VersesPerChapter(at);
            ++at;
            ++chapter;
            if (at > totalChapters)
                return true;
        }
        return false;
    }

private:
    static bool Inside(const QList<int> *table, int index) { return table && index >= 0 && index < table->size(); }

    const TDBControl &v_;
    const QList<int> *bookIndex_ = nullptr;
    const QList<int> *bookChapterIndex_ = nullptr;
    const QList<int> *versesPerChapter_ = nullptr;
};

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
    ref.title.truncate(0);   // keeps the buffer for the next reference
    ref.verse = 0;
    if (!VerseChk(n))
        return QString();
    if (DLLVrsn::MdsPtr->Kyv.NoteType == TPC)
        return QString::number(n);
    const TDBControl &v = Version();
    const TBookTables tables(v);
    const int books = v.TotalBooks();
    // The first verses of the books ascend: the last book that starts at or
    // before N is found from the end.
    const int book = tables.LastBookStartingBy(n, books - 1);
    ref.book = book;
    int chapter = v.ModuleCode() == mcBook ? 0 : 1;
    int at = tables.BookChapterIndex(book);
    int offset = n - tables.BookIndex(book) + 1;
    const bool passedEnd = tables.PassChapters(at, offset, chapter, v.TotalChapters());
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
    // Text may be CurrentRef's own title: only the numbers are read from it.
    const TRef &ref = DLLInit::CurrentRef;
    const QString name = BookName(ref.book, format);
    const TextAppender::TDecimal chapter(ref.chapter), verse(ref.verse);
    // "name chapter:verse", written in one piece.
    text.resize(name.size() + 1 + chapter.size() + 1 + verse.size());
    char16_t *out = reinterpret_cast<char16_t *>(text.data());
    out = std::copy_n(reinterpret_cast<const char16_t *>(name.constData()), name.size(), out);
    *out++ = u' ';
    out = std::copy(chapter.begin(), chapter.end(), out);
    *out++ = u':';
    std::copy(verse.begin(), verse.end(), out);
    if (text.front().isSpace() || text.back().isSpace())
        text = std::move(text).trimmed();
}

namespace {

// True when the paragraph map speaks for entry N; it knows only the verses
// of a Bible of the standard numbering.
bool MapCovers(TNoteType noteType, int n)
{
    return !DLLInit::ParagraphMap.isEmpty() && noteType == VSN && n >= 1 && n <= StandardBibleVerses &&
           Version().TotalVerses() == StandardBibleVerses;
}

// The paragraph map counts verses as the commentaries number them.
bool MapMarks(int n)
{
    const TDBControl *bible = DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version.get() : nullptr;
    return DLLInit::IsParagraphStart(DLLNotes::CommentaryNoteOfVerse(bible ? *bible : DLLNotes::StandardBible(), n));
}

} // namespace

bool IsNewParagraph(TNoteType noteType, int n)
{
    return !MapCovers(noteType, n) || MapMarks(n);
}

bool IsMarkedParagraph(TNoteType noteType, int n)
{
    return MapCovers(noteType, n) && MapMarks(n);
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
