// Cross-reference lists: "#" followed by references the way printed
// commentaries write them, read into a verse list (unit DLLHT), and the
// cross references of a whole note (unit DLLNotes).
#include "engine/DLLHT.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/UniCode.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatBookAccess.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "platform/StringList.h"

#include <array>
#include <climits>

namespace DLLHT {

namespace {

// Comment words editors write between references; marker i stands for
// entry i in marked text (U+FF00 + i). Entries 5 and 10 are the same text.
const std::array<QString, 22> &CommentMarkers()
{
    // The order matters, as markers are handled one after another: "(?)" must precede "(", or the
    // "?" would remain, and " &c." must precede "&". The position is also the number used in
    // marked text, so moving an entry changes its code.
    static const std::array<QString, 22> markers = {
        QStringLiteral("(?)"), QStringLiteral("("),    QStringLiteral(")"),    QStringLiteral("="),
        QStringLiteral(" cf."), QStringLiteral("ff."), QStringLiteral(" &c."), QStringLiteral("f."),
        QStringLiteral("f;"),  QStringLiteral(" f"),   QStringLiteral("ff."),  QStringLiteral("&"),
        QString(QChar(0x1D20)), QStringLiteral("v."),  QStringLiteral("vv."),  QStringLiteral("vv"),
        QStringLiteral("vgl."), QStringLiteral("Vgl"), QString(QChar(0xA71D)), QString(QChar(0x1D43)),
        QString(QChar(0x1D47)), QString(QChar(0x1D9C)),
    };
    return markers;
}

constexpr char16_t FirstMarker = 0xFF00;

// Token classes of the list reader.
enum TTokenClass : int { tcWord = 0, tcNumber = 1, tcColon = 2, tcDash = 3, tcEnd = 4 };

// Actions by the previous token's class (row) and the current one's (column).
constexpr int Actions[5][5] = {
    {0, 1, 0, 2, 2},
    {3, 4, 5, 6, 4},
    {0, 7, 0, 0, 0},
    {8, 9, 0, 0, 0},
    {10, 10, 10, 10, 10},
};

// "@" counts as a digit because it stands for the last verse. Book names such as "1Joh" contain
// letters and are words; "$" is the end marker that SetRange appends.
TTokenClass ClassOf(const QString &token)
{
    if (token == QLatin1String(":"))
        return tcColon;
    if (token == QLatin1String("-"))
        return tcDash;
    if (token == QLatin1String("$"))
        return tcEnd;
    if (token.isEmpty())
        return tcWord;
    for (QChar c : token)
        if (!((c >= u'0' && c <= u'9') || c == u'@'))
            return tcWord;
    return tcNumber;
}

// The list as the reader walks it: marks and punctuation gone, ";" turned
// into chapter or verse separators, an end marker after it. Empty when
// nothing is left before the end marker.
QString PrepareList(const QString &source)
{
    QString text = FixDashesInPassageReference(source);
    const qsizetype star = text.indexOf(u'*');
    if (star >= 0)
        text.truncate(star);
    // The search starts at 1 to pass over the leading "#"; a second one discards everything before
    // it.
    const qsizetype hash = text.indexOf(u'#', 1);
    if (hash > 0)
        text = text.mid(hash);
    // Joins a slash to the name after it, since SwitchVersion expects both in one token.
    text.replace(QStringLiteral("/ "), QStringLiteral("/"));
    text = XrefDeleteComments(text);
    while (text.endsWith(u'f'))
        text.chop(1);
    // This must run before the end marker is added, because it uses "$" for a finished chapter,
    // and that sign is expanded below.
    text = ConvertSemiColonsToChapters(text);
    for (QChar &c : text) {
        switch (c.unicode()) {
        case u'.': c = u':'; break;
        case u'\\': c = u'|'; break;
        case u',': case u'#': case u'"': case u'(': case u')': case u'[': case u']': case 0x2019: c = u' '; break;
        default: break;
        }
    }
    // A chapter without verses becomes a range up to its last verse: "Joh 3; 5" has turned into
    // "Joh 3$ 5$" and now reads "Joh 3:1-@ 5:1-@".
    text.replace(QStringLiteral("$"), QStringLiteral(":1-@"));
    // The end marker goes after the cut at "|", or a list followed by a
    // bold code would lose its end and fail.
    const qsizetype bar = text.indexOf(u'|');
    if (bar >= 0)
        text.truncate(bar);
    return text;
}

// "3:16-4:2" is the one form a token may hold two ":" in.
bool HasTooManyColons(const QString &text, QString &offending)
{
    for (const QString &token : text.split(u' ', Qt::SkipEmptyParts)) {
        const int colons = int(token.count(u':'));
        if (colons >= 2 && !(colons == 2 && token.count(u'-') == 1)) {
            offending = token;
            return true;
        }
    }
    return false;
}

QString Spaced(const QString &text)
{
    // Dashes and colons become tokens of their own: "3:16-18" gives "3 : 16 - 18".
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text) {
        if (c == u'-' || c == u':')
            out += u' ' + QString(c) + u' ';
        else
            out += c;
    }
    return Common::RemoveExcessBlanks(out);
}

QString Arabic(const QString &token) { return DllMisc::RomanNumeralsToArabic(token); }

// The reader's state between tokens.
struct TListReader {
    THT &ht;
    // These carry over from one reference to the next, so in "Joh 3:16, 18" the 18 is again in
    // chapter 3. "0" means not given yet; a verse of "@" means that the last number was taken as a
    // chapter.
    QString book, chapter, verse;
    bool rangePending = false;
    int rangeFirst = 0;

    // Turns the collected book, chapter and verse into verse numbers and adds them to the list.
    // The token after the reference decides whether it opens a range.
    int Emit(const QString &current)
    {
        bool wholeChapter = false;
        const bool single = IsSingleChapterBook(book);
        if (verse == QLatin1String("@")) {
            // In a book of one chapter the number is really a verse, so it moves over; only 1
            // still means the whole chapter.
            if (single) {
                verse = chapter;
                chapter = QStringLiteral("1");
                wholeChapter = verse == QLatin1String("1");
            } else {
                verse = QStringLiteral("1");
                wholeChapter = true;
            }
        }
        if (single && chapter == QLatin1String("0") && verse == QLatin1String("0")) {
            chapter = QStringLiteral("1");
            verse = QStringLiteral("1");
            wholeChapter = true;
        }
        const QString reference = book + u' ' + chapter + u' ' + verse;
        if (Parse(reference) != 0) {
            HypertextText() = reference;
            return srReference;
        }
        // A reference to the global that Parse fills, not a copy: the second Parse below changes
        // ref too, so the first verse is saved before it.
        const TRef &ref = DLLInit::CurrentRef;
        if (ref.chapter == 1 && verse == QLatin1String("0")) {
            verse = chapter;
            chapter = QStringLiteral("1");
        }
        int first = ref.verse_no, last = ref.verse_no;
        if (wholeChapter) {
            // "@" alone moves to the last verse of the chapter just parsed, which gives the end of
            // the range.
            Parse(QStringLiteral("@"));
            last = ref.verse_no;
            rangePending = false;
        } else if (current == QLatin1String("-")) {
            // The end is not known yet, so only the first verse is stored, with 0 as its end. The
            // next reference supplies the end and SetList completes the entry.
            last = 0;
            rangeFirst = first;
            rangePending = true;
        } else if (rangePending) {
            first = rangeFirst;
            rangePending = false;
        }
        SetList(first, last, ht);
        return 0;
    }

    // A "/" word names another Bible; the list goes on in it.
    int SwitchVersion(const QString &previous, const QString &current)
    {
        // Also reached for token pairs that make no sense, such as a colon without a number after
        // it; these end the reading with srWord.
        if (!previous.startsWith(u'/')) {
            HypertextText() = previous + u' ' + current;
            return srWord;
        }
        const TNotePtr version = FindModulePtr(previous.mid(1));
        // A name that is unknown or no Bible is passed over and the list goes on in the present
        // one. The pointer test must come first, as BibleIsActive uses BibleCtl unchecked.
        if (version < 0 || !BibleIsActive(previous.mid(1)))
            return 0;
        // The switch is an entry in the list itself, told apart by its base value, and the count
        // in front has to follow.
        ht.xrefs.append(VersionSwitchBase + version);
        ht.xrefs[0] = int(ht.xrefs.size() - 1);
        if (!DLLCalls::SetMdsPtr(VSN, version, KyvTypes::DataBaseOptions, 0)) {
            HypertextText() = previous;
            return srReference;
        }
        return 0;
    }

    static bool BibleIsActive(const QString &abbreviation)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        const bool bible = FindActiveModule(abbreviation) && catalogue.GetModuleNoteType() == VSN;
        catalogue.EndAccess();
        return bible;
    }

    // Runs the action for a pair of neighbouring tokens; it is the previous token that gets used,
    // the current one only shows what follows. "Joh 3:16-18" runs 1 (book), 5 (chapter 3), 7, 6
    // (verse 16 opens the range), 9 and 4 (verse 18 closes it). Actions 7 to 10 do nothing.
    int Act(int action, const QString &previous, const QString &current)
    {
        switch (action) {
        case 0: return SwitchVersion(previous, current);
        case 1:
        case 2:
            book = previous;
            chapter = QStringLiteral("0");
            verse = QStringLiteral("0");
            return action == 2 ? Emit(current) : 0;
        case 3:
            // A number before a new word is a verse once the chapter is known, or in a book of one
            // chapter; otherwise it is a whole chapter.
            if (chapter != QLatin1String("0")) {
                verse = previous;
            } else if (IsSingleChapterBook(book)) {
                chapter = QStringLiteral("1");
                verse = previous;
            } else {
                chapter = previous;
                verse = QStringLiteral("@");
            }
            return Emit(current);
        case 4:
            // "Jude 5" is verse 5 of chapter 1, while "Jude 1" falls through and is stored as a
            // whole chapter.
            if (IsSingleChapterBook(book) && previous != QLatin1String("1") && previous != QLatin1String("@")) {
                if (chapter == QLatin1String("0"))
                    chapter = QStringLiteral("1");
                verse = previous;
            } else if (chapter != QLatin1String("0")) {
                verse = previous;
            } else {
                chapter = previous;
                verse = QStringLiteral("@");
            }
            return Emit(current);
        case 5:
            chapter = previous;
            verse = QStringLiteral("0");
            return 0;
        case 6:
            // "Jude 3-5" gives no chapter, so 3 is taken as a verse of chapter 1.
            if (chapter == QLatin1String("0"))
                chapter = QStringLiteral("1");
            verse = previous;
            return Emit(current);
        default: return 0;
        }
    }
};

} // namespace

QString FixDashesInPassageReference(const QString &text)
{
    // The reader knows only "-" as the range sign, so long dashes are converted before it starts.
    QString out = text;
    out.replace(QChar(0x2014), u'-');
    return out;
}

QString XrefDeleteComments(const QString &text)
{
    QString out = text;
    for (const QString &marker : CommentMarkers())
        out.remove(marker);
    return out;
}

// Replaces each comment by a single character that XrefRestoreMarkedComments can turn back into
// the same text: "16ff." becomes "16" and U+FF05. Round brackets stay as they are, and so does
// text without "#".
QString XrefDeleteCommentsAndMark(const QString &text)
{
    if (!text.contains(u'#'))
        return text;
    QString out = text;
    const auto &markers = CommentMarkers();
    for (int i = 0; i < int(markers.size()); ++i) {
        if (i == 1 || i == 2)
            continue;
        const QString &marker = markers[size_t(i)];
        // Markers that start with "f" count only after a digit, so "16f." is marked but the end of
        // "of." is not.
        const bool afterDigit = marker.startsWith(u'f');
        // Working from right to left keeps the positions still to be searched valid while the text
        // shrinks. A marker at position 0 is left alone.
        qsizetype at = out.lastIndexOf(marker);
        while (at >= 1) {
            if (!afterDigit || out.at(at - 1).isDigit())
                out.replace(at, marker.size(), QChar(char16_t(FirstMarker + i)));
            at = at >= 1 ? out.lastIndexOf(marker, at - 1) : -1;
        }
    }
    return out;
}

// 21 is the last index of the marker table and has to change with it, as XrefRestoreMarkedComments
// uses the offset as an index without a further check.
bool IsXrefCommentMarker(QChar ch) { return ch.unicode() >= FirstMarker && ch.unicode() <= FirstMarker + 21; }

QString XrefRestoreMarkedComments(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out += IsXrefCommentMarker(c) ? CommentMarkers()[size_t(c.unicode() - FirstMarker)] : QString(c);
    return out;
}

// Maps every marker to the first one, so that texts differing only in their comments compare
// equal.
QChar XrefStandardizeMarkers(QChar ch) { return IsXrefCommentMarker(ch) ? QChar(FirstMarker) : ch; }

bool IsXrefComments(const QString &text)
{
    for (const QString &marker : CommentMarkers())
        if (text.indexOf(marker, 1) >= 1)
            return true;
    return false;
}

QString ConvertSemiColonsToChapters(const QString &source)
{
    QString text = source.trimmed();
    // The closing semicolon makes the last item end like the others; a text without any semicolon
    // stays as it is.
    if (text.contains(u';') && !text.endsWith(u';'))
        text += u';';
    // Tells whether the item before a semicolon ended in a verse. "Joh 3:16; 5" has a colon before
    // the first semicolon, which becomes a blank; the 5 has none, so its semicolon becomes "$" and
    // marks a whole chapter.
    bool verseLast = true;
    for (QChar &c : text) {
        if (c == u'.' || c == u':') {
            verseLast = true;
        } else if (UniCode::IsAlpha(c)) {
            verseLast = false;
        } else if (c == u';') {
            c = verseLast ? u' ' : u'$';
            verseLast = false;
        }
    }
    return text;
}

// Adds a verse or a range. Element 0 holds the number of entries after it, a verse is one entry,
// and a range is its first verse, a 0 and its last verse.
void SetList(int first, int last, THT &ht)
{
    TVerseListArray &list = ht.xrefs;
    if (list.isEmpty())
        list.append(0);
    const int last0 = list.size() > 1 ? list.last() : INT_MIN;
    // A range start was already stored when its dash was read, so it is not added twice: calls
    // with (100, 0) and then (100, 105) give {3, 100, 0, 105}.
    if (!(first == last0 && last != first && last != 0))
        list.append(first);
    // An end that is not beyond the start adds nothing, so a backward range keeps its first verse
    // only.
    if (first < last) {
        list.append(0);
        list.append(last);
    }
    list[0] = int(list.size() - 1);
}

// Reads a list into ht.xrefs by walking pairs of tokens, and returns 0 or an error code.
// CurrentRef must hold the place the list stands in and MdsPtr an open Bible. Entries read before
// an error stay in the list.
int SetRange(const QString &source, THT &ht)
{
    const QString prepared = PrepareList(source);
    QString offending;
    if (HasTooManyColons(prepared, offending)) {
        HypertextText() = offending;
        return srReference;
    }
    // Tested before the end marker is added, since afterwards the text is never empty.
    if (Spaced(prepared).isEmpty())
        return srEmpty;
    const QString text = Spaced(prepared + QStringLiteral(" $ "));
    if (text.size() < 2 || !DLLVrsn::MdsPtr)
        return srNoEnd;

    // Book and chapter are copied into the reader before any parsing moves CurrentRef. With them
    // "#16" in a note on John 3 means John 3:16.
    const TRef &place = DLLInit::CurrentRef;
    TListReader reader{ht, TDBControlBookAccess(*DLLVrsn::MdsPtr->Version).GetBookAbr(place.book),
                       QString::number(place.chapter), QStringLiteral("1")};
    // Only a missing or invalid list is reset; an existing one is extended, which lets NoteCxref
    // collect several lines.
    if (ht.xrefs.isEmpty() || ht.xrefs[0] < 0)
        ht.xrefs = {0};
    const QStringList tokens = text.split(u' ', Qt::SkipEmptyParts);
    QString previous = Arabic(tokens.value(0));
    for (int i = 1;; ++i) {
        if (ClassOf(previous) == tcEnd)
            return 0;
        if (i >= tokens.size())
            return srNoEnd;
        const QString current = Arabic(tokens[i]);
        const int result = reader.Act(Actions[ClassOf(previous)][ClassOf(current)], previous, current);
        if (result != 0)
            return result;
        previous = current;
    }
}

bool SetBookRange(const QString &text, THT &ht)
{
    QString spaced = text;
    spaced.replace(u'-', QStringLiteral(" - "));
    const QStringList tokens = spaced.split(u' ', Qt::SkipEmptyParts);
    const bool oneBook = tokens.size() == 1;
    const bool twoBooks = tokens.size() == 3 && tokens[1] == QLatin1String("-");
    if (!oneBook && !twoBooks)
        return false;
    // Both ends must be book names, so that a chapter or verse reference is turned down here.
    for (const QString &name : {tokens.first(), tokens.last()})
        if (DllMisc::BookId(ht.NoteType, ht.NotePtr, name) == DllMisc::NoBookId)
            return false;
    int first = 0, last = 0;
    if (DLLCalls::GetRange(ht.NoteType, ht.NotePtr, text, first, last) != 0)
        return false;
    // Written directly in the form SetList builds, with the range form used for a single book as
    // well.
    ht.xrefs = {3, first, 0, last};
    return true;
}

} // namespace DLLHT

namespace DLLNotes {

// Collects the references of all "#" lines of a note into one list. A note without such lines
// succeeds with an empty list when ht brought none along.
bool NoteCxref(THT &ht)
{
    const DLLCalls::TSavedModule saved;
    const int verse = ht.NoteNmbr;
    const auto fail = [&] {
        // A commentary note that fails still gets a usable list holding just its own verse, and
        // anything collected so far is lost.
        if (ht.NoteType == NTS)
            ht.xrefs = {1, verse};
        return false;
    };
    TStringList lines;
    if (!NoteRead(ht.NoteType, ht.NotePtr, verse, lines))
        return fail();
    // Reopens the current Bible and decodes the note's verse, which puts CurrentRef back to the
    // place from which SetRange starts.
    const auto decodePlace = [&] {
        return DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, {}, 0) &&
               !DLLVTxt::Vrs2Ref(verse, fmXrefLong).isEmpty();
    };
    if (!decodePlace())
        return fail();
    if (ht.xrefs.isEmpty() || ht.xrefs[0] < 0)
        ht.xrefs = {0};
    for (int i = 0; i < lines.Count(); ++i) {
        const QString &line = lines.Strings(i);
        if (!line.contains(u'#')) {
            // Ordinary text returns to the note's own verse and Bible. Directly following "#"
            // lines therefore continue from each other, while one after ordinary text starts
            // afresh.
            if (!decodePlace())
                return fail();
        } else if (DLLHT::SetRange(line, ht) != 0) {
            return fail();
        }
    }
    return true;
}

} // namespace DLLNotes
