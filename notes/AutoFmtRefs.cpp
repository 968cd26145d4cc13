/*
 * Turns citations in the plain text of a paragraph into links of the form bold code, "#",
 * reference, bold code. HyperTextVerses drives it: links already there are opened up to plain
 * text, a scan from right to left gathers numbers until it meets their book name, and
 * FormatPassage rewrites each find and has it looked up in the Bible version. WordType and
 * GetBookName decide for both the scan and the formatter what a word is, and share a cache that
 * lasts for one paragraph. The steps of HyperTextVerses depend on their order, since early ones
 * plant marks that later ones take out.
 */
#include "notes/AutoFmtRefs.h"

#include "core/Common.h"
#include "core/DllMisc.h"
#include "core/ModuleBookAccess.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/UniCode.h"
#include "core/debug.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLHT.h"
#include "engine/HebrewVerseMapping.h"
#include "notes/AutoFmtChars.h"
#include "notes/AutoFmtHooks.h"
#include "notes/AutoFmtNotation.h"

#include <QHash>
#include <QRegularExpression>

#include <array>

namespace AutoFmt {

namespace {

// Put before the paragraph so that a citation at its very start has a blank before it. The scan
// links nothing that starts at position 1; with the guard, "Joh 3:16" begins at position 5 and its
// candidate at the blank in position 4.
const QString Guard = QStringLiteral("~~~ ");
// The scan's own delimiters of a bolded citation; a "()" of the text itself
// is held meanwhile by noncharacters, which no text holds.
const QString ScanPair = QStringLiteral("()");
const QString HeldPair = QStringLiteral("\uFDD1\uFDD2");

struct TApocryphalBook {
    const char *Abbreviation;
    const char *Name;
};
// Names are matched as prefixes in table order, so where two names share a beginning the earlier
// row wins. "Eccl" has a row only to be recognized; the lookup answers "Sir" for it.
const std::array<TApocryphalBook, 18> ApocryphalBooks = {{
    {"1Es", "1Esdras"},    {"2Es", "2Esdras"},       {"Tob", "Tobit"},       {"Jdt", "Judith"},
    {"Est", "Esther"},     {"Wis", "Wisdom"},        {"Sir", "Sirach"},      {"Bar", "Baruch"},
    {"Aza", "Azariah"},    {"Sus", "Susanna"},       {"Bel", "Bel"},         {"Man", "Manasses"},
    {"1Ma", "1Maccabees"}, {"2Ma", "2Maccabees"},    {"3Ma", "3Maccabees"},  {"4Ma", "4Maccabees"},
    {"2Ps", "2Psalm"},     {"Eccl", "Ecclesiasticus"},
}};

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// While one paragraph is linked, the scan and the passage formatter ask for
// the same few words again and again; the module's book tables do not change
// meanwhile, so each answer is kept for the rest of that paragraph.
struct TBookNameAnswer {
    QString Abbreviation;
    bool FullName = false;
    bool Apocryphal = false;
    bool JoinedPrevious = false;
};
using TBookNameCache = QHash<QString, TBookNameAnswer>;
// Null outside a TBookNameCacheScope, and GetBookName then looks up each word directly. One
// pointer per thread keeps paragraphs linked on different threads apart.
thread_local TBookNameCache *ParagraphBookNames = nullptr;

class TBookNameCacheScope {
public:
    // Scopes may nest: the inner one starts with an empty cache and its destructor puts the outer
    // one back. The pointer refers to a member of this object, hence no copying.
    TBookNameCacheScope() : outer_(ParagraphBookNames) { ParagraphBookNames = &cache_; }
    ~TBookNameCacheScope() { ParagraphBookNames = outer_; }
    TBookNameCacheScope(const TBookNameCacheScope &) = delete;
    TBookNameCacheScope &operator=(const TBookNameCacheScope &) = delete;

private:
    TBookNameCache cache_;
    TBookNameCache *outer_;
};

// The book's abbreviation and name, and whether it has more than one
// chapter, in Bible version VersionPtr.
struct TBookFacts {
    QString Abbreviation;
    QString Name;
    bool MultiChapter = false;
};
// The chapter count is the distance between this book's first chapter index and the next book's,
// so the last book needs an index entry after it. When the module is not available or Id is out of
// range, the facts stay empty.
TBookFacts BookFacts(TNotePtr VersionPtr, int Id)
{
    TBookFacts facts;
    ModuleBookAccess::Hooks().WithModule(VSN, VersionPtr, [&](const TModuleBookAccess *module) {
        if (!module || Id < 0 || Id >= module->TotalBooks())
            return;
        facts.Abbreviation = module->GetBookAbr(Id);
        facts.Name = module->GetBooks(Id);
        facts.MultiChapter = module->GetBookChapterIndex(Id + 1) - module->GetBookChapterIndex(Id) > 1;
    });
    return facts;
}

// The book of Word (after Previous) in Bible version VersionPtr, looked up.
QString LookUpBookName(const QString &Previous, const QString &Word, TNotePtr VersionPtr, bool &FullName,
                       bool &Apocryphal, bool &JoinedPrevious)
{
    // A single digit before the word is tried together with it first, so that "1" and "Cor" are
    // found as "1Cor" before "Cor" is tried alone. In both rounds the Bible's own books go before
    // the apocryphal ones. JoinedPrevious tells the caller that the digit is now part of the
    // abbreviation. The flags are only ever raised here; GetBookName clears them beforehand.
    if (Previous.size() == 1 && Previous[0] >= u'1' && Previous[0] <= u'9') {
        const int id = DllMisc::BookId(VSN, VersionPtr, Previous + Word);
        if (id != DllMisc::NoBookId) {
            JoinedPrevious = true;
            return BookFacts(VersionPtr, id).Abbreviation;
        }
        const QString apocryphal = GetApocryphaBookAbr(Previous + Word);
        if (!apocryphal.isEmpty()) {
            Apocryphal = JoinedPrevious = true;
            return apocryphal;
        }
    }
    const int id = DllMisc::BookId(VSN, VersionPtr, Word);
    if (id == DllMisc::NoBookId) {
        const QString apocryphal = GetApocryphaBookAbr(Word);
        Apocryphal = !apocryphal.isEmpty();
        return apocryphal;
    }
    const TBookFacts facts = BookFacts(VersionPtr, id);
    // Books of one chapter never count as full names, so FormatPassage does not turn away such a
    // name with a single number as a mere chapter.
    FullName = facts.MultiChapter && Word == facts.Name;
    return facts.Abbreviation;
}

// The Bible verse of a commentary note: commentaries number the New
// Testament first.
int CommentaryNoteToVerse(int NoteNmbr)
{
    // NewTestament comes to 7957. Note 1 is verse 23146 and note 7957 is verse 31102; note 7958
    // goes back to verse 1.
    constexpr int OldTestament = 23145, NewTestament = 31102 - 23145;
    return NoteNmbr <= NewTestament ? NoteNmbr + OldTestament : NoteNmbr - NewTestament;
}

// The standard abbreviation of the book of a commentary note and its chapter.
bool CommentaryNotePlace(int NoteNmbr, QString &BookAbr, int &Chapter)
{
    // False when there is no default Bible, the note number lies outside 1 to 31102, or the book
    // has no abbreviation. Callers must then leave BookAbr and Chapter unused, as they may be
    // unset or only partly set.
    const TModuleBookAccess *bible = ModuleBookAccess::Hooks().DefaultBible();
    if (!bible || NoteNmbr < 1 || NoteNmbr > 31102)
        return false;
    const int verse = CommentaryNoteToVerse(NoteNmbr);
    const TNotePtr version = KyvTypes::CurrentBibleVersion;
    const int book = DLLCalls::ReferenceToBookNumber(VSN, version, verse);
    Chapter = DLLCalls::ReferenceToChapterNumber(VSN, version, verse);
    BookAbr = book >= 1 ? bible->DefaultBookAbbreviation(book - 1) : QString();
    return !BookAbr.isEmpty();
}

// Separates the first word from what is attached to it: "3:16" becomes "3 16", which classifies as
// the number 3, where "3:16" as a whole would not count as a plain number.
QString WithPunctuationAsBlanks(QString Text, bool EmDash)
{
    for (QChar &c : Text)
        if (c == u'.' || c == u',' || c == u':' || c == u';' || c == u'-' || (EmDash && c == QChar(0x2014)))
            c = u' ';
    return Text.trimmed();
}


// The right-to-left scan over one paragraph (positions from 1; position 0
// reads as a blank).
class TCitationScan {
public:
    TCitationScan(QString Text, TNotePtr VersionPtr, TNotePtr ApocryphaPtr, const TBookNameReplacements &Names,
                  bool HebrewMapping)
        : t_(std::move(Text)), version_(VersionPtr), apocrypha_(ApocryphaPtr), names_(Names), hebrew_(HebrewMapping)
    {
    }

    // Going from right to left meets the numbers before their book, and the edits of Link fall at
    // or to the right of the scan position, so the positions still to be read stay valid.
    QString Run()
    {
        for (p_ = int(t_.size()); p_ >= 0; --p_)
            Step();
        return t_;
    }

private:
    QChar At(int Position) const
    {
        return Position >= 1 && Position <= t_.size() ? t_[Position - 1] : QChar(u' ');
    }
    // Both ends are included and count from 1; an end before the start gives an empty string.
    QString Mid(int From, int To) const { return From > To ? QString() : t_.mid(From - 1, To - From + 1); }

    // The end of a candidate that a closing bracket (or quote) at Closing
    // ends: the character before it, or before a bold code that closes a
    // reference set in bold inside the bracket ("{\\Ro 10:9\\}"), so that
    // the code stays out of the reference and closes its link.
    int EndBefore(int Closing) const
    {
        const int end = Closing - 1;
        return Mid(end - 1, end) == BoldCode() ? end - 2 : end;
    }

    void DropCandidate()
    {
        e_ = -1;
        n_ = b_ = false;
    }

    // Classifies the first word of Text and keeps N and B; the class, with
    // a book name that no number follows counted as no citation.
    quint8 Classify(const QString &Text)
    {
        quint8 kind = WordType(FirstWordOf(Text), version_, apocrypha_, names_);
        if (kind == wcNumber || kind == wcRoman)
            n_ = true;
        if (kind == wcBook) {
            if (n_) {
                b_ = true;
                n_ = false;
            } else {
                kind = wcOther;
            }
        }
        return kind;
    }

    // Takes one character and moves the candidate's end, start and brackets. In "Joh 3:16, 18" the
    // last digit sets the end, the blanks before "18" and "3:16" each move the start left because
    // a number follows them, and the blank before "Joh" finds a book, which completes the citation
    // as a whole.
    void Step()
    {
        const QChar c = DLLHT::XrefStandardizeMarkers(At(p_));
        // Whatever was gathered to the right of a "#" is given up, so a reference already marked
        // with it does not become part of a new citation.
        if (c == u'#') {
            e_ = s_ = cb_ = -1;
            n_ = b_ = false;
        } else if (c == u'"' || c == u')' || c == u'>' || c == u']' || c == u'}') {
            if (b_) {
                Complete();
            } else {
                // A quote with a blank before it opens a quotation, so the candidate ends before
                // that blank instead of directly before the quote.
                e_ = c == u'"' && At(p_ - 1) == u' ' ? p_ - 2 : EndBefore(p_);
                s_ = -1;
                cb_ = p_;
                n_ = b_ = false;
            }
        } else if (c == u' ' || c == QChar(0x2014)) {
            if (e_ < 0)
                return;
            if (p_ == 0) {
                s_ = 1;
                Complete();
                return;
            }
            // The text from here to the candidate's end is classified anew at each blank, and its
            // first word alone decides. A word that is neither number nor book ends the candidate,
            // so in "see 3:16" nothing is linked.
            const quint8 kind = Classify(WithPunctuationAsBlanks(Mid(p_ + 1, e_), true));
            if (kind == wcOther || kind == wcEmpty) {
                ob_ = -1;
                if (s_ < 0)
                    DropCandidate();
                else
                    Complete();
            } else {
                // At a blank the start is the blank itself, which Link steps over later. A long
                // dash is left outside, as the start lies after it.
                s_ = c == u' ' ? p_ : p_ + 1;
                if (b_)
                    Complete();
            }
        } else if (c == u'(' || c == u'<' || c == u'[' || c == u'{') {
            if (e_ < 0)
                return;
            if (Classify(WithPunctuationAsBlanks(Mid(p_ + 1, e_), false)) != wcOther)
                s_ = p_ + 1;
            ob_ = p_;
            if (s_ >= 0)
                Complete();
        } else if (c == u'-') {
            // A double hyphen separates phrases, so a candidate does not reach across it; a single
            // one may be part of a range and changes nothing.
            if (At(p_ + 1) == u'-')
                e_ = -1;
        } else if (IsDigit(c) || c == QChar(0xFF00)) {
            if (e_ < 0) {
                const QChar next = At(p_ + 1);
                // Only the last digit of a number opens a candidate, and only when no letter
                // follows: the "3" of "3rd" opens none.
                if (!next.isLetterOrNumber()) {
                    e_ = p_;
                    s_ = -1;
                    n_ = b_ = false;
                }
            } else {
                n_ = true;
            }
        }
    }

    // Ends the current candidate, linked or not, and clears its state. If the scan stands on a
    // closing bracket, that bracket at once ends the next candidate.
    void Complete()
    {
        // Without a book, or with nothing between start and end, there is no
        // citation: the scan starts afresh from here.
        if (b_ && s_ > 1 && e_ >= s_)
            Link();
        n_ = b_ = false;
        ob_ = e_ = -1;
        const QChar c = At(p_);
        if (c == u')' || c == u']' || c == u'}') {
            cb_ = p_;
            e_ = EndBefore(p_);
        } else {
            cb_ = -1;
        }
        s_ = -1;
    }

    void Link()
    {
        bool skipped = false;
        // Moves the start to the first capital, digit, "/" or letter without case. Lower-case
        // letters are stepped over, so "joh 3:16" shrinks to "3:16", which has no book and gives
        // no link.
        while (s_ <= e_) {
            const QChar c = At(s_);
            if (c.isUpper() || IsDigit(c) || c == u'/')
                break;
            if (!c.isLower() && c.isLetterOrNumber())
                break;
            if (c != u' ')
                skipped = true;
            ++s_;
        }
        // This may also move the scan position past the number of a book such as "1 Cor", so that
        // the number is not read a second time.
        AdjustForNumberedBooknames(t_, p_, s_);
        QString r = DLLHT::XrefRestoreMarkedComments(Mid(s_, e_));
        r = FormatPassage(r, version_, apocrypha_, names_, hebrew_);
        if (IsChapterOnly(r))
            r.clear();
        if (!r.isEmpty()) {
            // The brackets are changed before the reference is replaced, because the replacement
            // shifts the text and the closing position would no longer be right.
            if (ob_ >= 0 && cb_ >= 0 && !debug::DebugMode()) {
                // A bracketed citation becomes a footnote.
                t_[ob_ - 1] = u'{';
                t_[cb_ - 1] = u'}';
            }
            // A citation already set in bold gets only its text replaced, as the codes around it
            // then serve as the link's codes. Otherwise a blank goes before the link unless a
            // blank, a line end or skipped text already separates it.
            if (Mid(s_ - 2, s_ - 1) != BoldCode()) {
                const QChar before = At(s_ - 1);
                const bool separated = before == u'\r' || before == u'\n' || before == u' ' || skipped;
                r = (separated ? BoldCode() : u' ' + BoldCode()) + r + BoldCode();
            }
            t_.replace(s_ - 1, e_ - s_ + 1, r);
            if (ob_ >= 1 && At(ob_ - 1) != u' ')
                t_.insert(ob_ - 1, u' ');
        }
    }

    QString t_;
    TNotePtr version_;
    TNotePtr apocrypha_;
    const TBookNameReplacements &names_;
    bool hebrew_;
    int p_ = 0;
    // End and start of the candidate, then its opening and closing bracket; -1 means none. All are
    // positions counted from 1, like p_.
    int e_ = -1, s_ = -1, ob_ = -1, cb_ = -1;
    // Whether a number, and a book with a number after it, have been met in the candidate. A book
    // uses up the number.
    bool n_ = false, b_ = false;
};

} // namespace

// ------------------------------------------------------------------ the paragraph

QString HyperTextVerses(const QString &Text, TNotePtr VersionPtr, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                        bool HebrewMapping)
{
    const TBookNameCacheScope bookNames;
    QString t = Text;
    // Must come first: the next two steps write "()" for bold codes, and a "()" of the text itself
    // could not be told from those afterwards.
    t.replace(ScanPair, HeldPair);
    t = ReplaceBoldingBeforeBoldedReference(t);
    t = ReplaceBoldingAfterBoldedReference(t);
    const TNotePtr apocrypha = GetAssociatedApocrypha();
    // The apocrypha and the note's place are needed here because a bare number in an old link has
    // to get its book back before the scan, which links no number without one.
    t = Guard + UnformatReferences(t, apocrypha, NoteType, NoteNmbr);
    TBookNameReplacements names;
    LoadBookNameReplacements(NoteType, NotePtr, names);
    if (t.size() > 30000)
        AutoFmtHooks.StatusLog(QStringLiteral("Hypertext Verses "));
    t = DLLHT::XrefDeleteCommentsAndMark(t);

    t = TCitationScan(t, VersionPtr, apocrypha, names, HebrewMapping).Run();

    // Two links with only "; " between them become one: the closing code, the separator and the
    // next link's start are replaced by a single blank.
    t.replace(QStringLiteral("\\\\; \\\\#"), QStringLiteral(" "));
    t = DLLHT::XrefRestoreMarkedComments(t);
    t = FormatOrphans(FormatFootnotes(FormatOrphans(t)));
    // This order matters: the scan's "()" become bold codes again before the held pairs return to
    // "()". The other way round, the text's own "()" would turn bold.
    t.replace(ScanPair, BoldCode());
    t.replace(HeldPair, ScanPair);
    // The later steps may have taken the guard's blank, so the guard is removed with or without
    // it.
    if (t.startsWith(Guard))
        t.remove(0, Guard.size());
    else if (t.startsWith(Guard.trimmed()))
        t.remove(0, Guard.trimmed().size());
    return t;
}

// ------------------------------------------------------------------ one citation

QString FormatPassage(const QString &Text, TNotePtr VersionPtr, TNotePtr ApocryphaPtr,
                      const TBookNameReplacements &Replacements, bool HebrewMapping)
{
    const QString apocName = GetAssociatedApocryphaName(ApocryphaPtr);
    // Digits and dots alone, such as "3.16", name no book and are no citation.
    if (Text.size() > 1 && std::all_of(Text.begin(), Text.end(), [](QChar c) { return IsDigit(c) || c == u'.'; }))
        return QString();

    QString text = Text;
    // The dot of an abbreviation goes before the verse style is applied: "Joh. 3:16" becomes "Joh
    // 3:16", while a dot between digits stays for the style step.
    for (qsizetype i = 1; i + 1 < text.size(); ++i)
        if (text[i] == u'.' && text[i - 1].isLetter() && text[i + 1] == u' ')
            text[i] = u' ';
    text = FormatVerseStyleToEnglish(text);
    DLLCalls::SetMdsPtr(VSN, VersionPtr, {}, 0);
    text = DLLHT::ConvertSemiColonsToChapters(text);
    text.replace(u'&', u',');
    text.replace(u'_', u'-');
    for (QChar &c : text)
        if (c == u'.' || c == u';' || c == u'#')
            c = u' ';
    // Makes each colon a word of its own, so that chapter and verse are classified separately. The
    // append helper puts no blank after a colon.
    text.replace(QStringLiteral(":"), QStringLiteral(" : "));

    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    QString r;
    QString previous;
    bool bookSeen = false, numberSeen = false, fullName = false;
    const auto append = [&r](const QString &word) { r += (r.endsWith(u':') ? QString() : QStringLiteral(" ")) + word; };
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = BookNameReplacments(words[i], Replacements);
        if (word == QLatin1String("p") || word == QLatin1String("Ep"))
            return QString();
        // A citation may begin with a one-digit number, as in "2 Cor", but not with a longer one.
        if (i == 0 && word.size() >= 2 && UniCode::IsNumeric(word))
            return QString();
        if (i > 0) {
            QString head = word;
            static const QRegularExpression separator(QStringLiteral("[,:]"));
            const qsizetype cut = head.indexOf(separator);
            if (cut >= 0)
                head = head.left(cut);
            if (UniCode::IsNumeric(head))
                numberSeen = true;
        }
        // Changed before the word is classified, since a Roman numeral would be read as a chapter
        // and get a colon. In "II Cor 13:4" the "2" can then be joined to "Cor" as the previous
        // word.
        if (word == QLatin1String("I"))
            word = QStringLiteral("1");
        else if (word == QLatin1String("II"))
            word = QStringLiteral("2");
        else if (word == QLatin1String("III"))
            word = QStringLiteral("3");
        switch (WordType(word, VersionPtr, ApocryphaPtr, Replacements)) {
        case wcNumber:
            if (word.toInt() > 176)
                return QString();
            append(word);
            numberSeen = true;
            break;
        case wcRoman:
            r += u' ' + DllMisc::RomanNumeralsToArabic(word);
            // A Roman numeral is taken as a chapter, so "Joh IV 7" becomes "Joh 4:7". When the
            // text has its own colon next, none is added.
            if (words.value(i + 1) != QLatin1String(":"))
                r += u':';
            numberSeen = true;
            break;
        case wcBook: {
            bool apocryphal = false, joined = false, full = false;
            const QString abbreviation =
                GetBookName(previous, word, VersionPtr, ApocryphaPtr, full, apocryphal, joined);
            if (abbreviation.isEmpty()) {
                r += u' ' + word;
                break;
            }
            bookSeen = true;
            fullName = fullName || full;
            // The digit was already appended as a word and is contained in the abbreviation, so it
            // is taken off again: "2" and "2Cor" must not both remain.
            if (joined && !r.isEmpty())
                r.chop(1);
            if (apocryphal && !r.contains(apocName))
                r += apocName;
            r += u' ' + abbreviation;
            break;
        }
        default:
            append(word);
            break;
        }
        previous = word;
    }
    // A full book name with one other word, such as "Genesis 3", goes back unchanged and without
    // "#". Link then drops it as a chapter without a verse.
    if (words.size() == 2 && fullName)
        return Text;

    r.replace(QStringLiteral(", "), QStringLiteral(","));
    r.replace(QChar(0x2014), u'-');
    r.replace(QStringLiteral("- "), QStringLiteral("-"));
    r.replace(QStringLiteral(" -"), QStringLiteral("-"));
    if (r.endsWith(u':'))
        r.chop(1);
    if (r.endsWith(u','))
        r.chop(1);

    // Only a text with both a book and a number is looked up; anything else ends as an empty
    // result.
    if (r.split(u' ', Qt::SkipEmptyParts).size() >= 2 && bookSeen && numberSeen) {
        static const QRegularExpression following(QStringLiteral("(\\d)ff "));
        r.replace(following, QStringLiteral("\\1ff. "));
        r = Common::DeleteSpaces(r.trimmed());
        r.replace(QStringLiteral(": "), QStringLiteral(" "));
        DLLCalls::SetMdsPtr(VSN, VersionPtr, {}, 0);
        THT ht;
        if (DLLCalls::HTGet(u'#' + r, ht, VSN, VersionPtr, 1)) {
            if (HebrewMapping) {
                QString english;
                HebrewVerseMapping::ConvertHebrewVerseNumberToEnglishVerseNumbering(ht, r, english);
                r = english;
            }
        } else if (!r.contains(QLatin1String("???"))) {
            r += QStringLiteral("???");
        }
        r = u'#' + r;
    } else {
        r.clear();
    }
    r = FormatPassageCommas(r, VersionPtr);
    r.replace(u'$', u';');
    return r;
}

quint8 WordType(const QString &Word, TNotePtr VersionPtr, TNotePtr ApocryphaPtr,
                const TBookNameReplacements &Replacements)
{
    QString word = Word;
    // Codes may be stacked before a word, so the search starts over after each one removed until
    // none matches.
    for (bool stripped = true; stripped && !word.isEmpty();) {
        stripped = false;
        for (const QString &code : PairedCodes())
            if (word.startsWith(code)) {
                word.remove(0, code.size());
                stripped = true;
                break;
            }
    }
    if (word.isEmpty())
        return wcEmpty;
    word = BookNameReplacments(word, Replacements);
    if (UniCode::IsNumeric(word)) {
        const int value = word.toInt();
        // A number must lie between 1 and 176 without a leading zero: "16" counts, "016" and "177"
        // do not.
        return word.size() <= 3 && !word.startsWith(u'0') && value >= 1 && value <= 176 ? wcNumber : wcOther;
    }
    // Tested before the books, so a word that is both a Roman numeral and a book name counts as a
    // numeral.
    if (DllMisc::IsRomanNumeral(word))
        return wcRoman;
    bool fullName = false, apocryphal = false, joined = false;
    // The "1" lets a word that is a book only with a number before it count as a book: "Cor"
    // passes through "1Cor". Just the fact that something is found matters here; FormatPassage
    // asks again with the real previous word.
    return GetBookName(QStringLiteral("1"), word, VersionPtr, ApocryphaPtr, fullName, apocryphal, joined).isEmpty()
               ? wcOther
               : wcBook;
}

QString GetBookName(const QString &Previous, const QString &Word, TNotePtr VersionPtr, TNotePtr ApocryphaPtr,
                    bool &FullName, bool &Apocryphal, bool &JoinedPrevious)
{
    Q_UNUSED(ApocryphaPtr);
    FullName = Apocryphal = JoinedPrevious = false;
    const bool numbered = Previous.size() == 1 && Previous[0] >= u'1' && Previous[0] <= u'9';
    QString key;
    if (ParagraphBookNames) {
        // The previous word affects the answer only when it is a single digit from 1 to 9, so
        // other words are left out of the key and share one entry. The version is in the key
        // because each module may name its books differently.
        key = QString::number(VersionPtr) + u'|' + (numbered ? Previous : QString()) + u'|' + Word;
        const auto known = ParagraphBookNames->constFind(key);
        if (known != ParagraphBookNames->constEnd()) {
            FullName = known->FullName;
            Apocryphal = known->Apocryphal;
            JoinedPrevious = known->JoinedPrevious;
            return known->Abbreviation;
        }
    }
    const QString abbreviation = LookUpBookName(Previous, Word, VersionPtr, FullName, Apocryphal, JoinedPrevious);
    if (ParagraphBookNames)
        ParagraphBookNames->insert(key, TBookNameAnswer{abbreviation, FullName, Apocryphal, JoinedPrevious});
    return abbreviation;
}

// ------------------------------------------------------------------ apocrypha

QString GetApocryphaBookAbr(const QString &Name)
{
    QString name = UniCode::ToLower(Name.trimmed());
    // Brings the name to the table's spelling: "TOBIT" becomes "Tobit" and "1es" becomes "1Es".
    // Names of one or two characters stay in lower case, so "to" does not match "Tobit".
    if (name.size() > 2) {
        const int letter = IsDigit(name[0]) ? 1 : 0;
        name[letter] = name[letter].toUpper();
    }
    const auto result = [](const char *abbreviation) {
        const QString a = QLatin1String(abbreviation);
        return a == QLatin1String("Eccl") ? QStringLiteral("Sir") : a;
    };
    if (name.isEmpty())
        return QString();
    // Exact abbreviations go first, and none is longer than four characters. Only then may the
    // name be the beginning of a full one, as "Eccle" is of "Ecclesiasticus".
    if (name.size() <= 4)
        for (const TApocryphalBook &book : ApocryphalBooks)
            if (name == QLatin1String(book.Abbreviation))
                return result(book.Abbreviation);
    for (const TApocryphalBook &book : ApocryphalBooks)
        if (QLatin1String(book.Name).startsWith(name))
            return result(book.Abbreviation);
    return QString();
}

TNotePtr GetAssociatedApocrypha()
{
    // The first of the two that is found wins. Index 0 is a valid module; -1 stands for none.
    for (const char *abbreviation : {"RAPC", "APC"}) {
        const TNotePtr found = DLLHT::FindModulePtr(QLatin1String(abbreviation));
        if (found >= 0)
            return found;
    }
    return -1;
}

QString GetAssociatedApocryphaName(TNotePtr Index)
{
    QString abbreviation;
    if (Index >= 0) {
        if (const BibleFil::TModuleLookup entry(VSN, Index); entry)
            abbreviation = entry->GetModuleAbr();
    }
    return abbreviation.isEmpty() ? QStringLiteral("/RAPC") : u'/' + abbreviation;
}

bool AutoFormatApocryphaCheck()
{
    if (GetAssociatedApocrypha() >= 0)
        return true;
    Msgs::ErrMsgOncePerSession(Msgs::WarningAutoFormatApocrypha, QString());
    return false;
}

// ------------------------------------------------------------------ links already there

QString UnformatReferences(const QString &Text, TNotePtr ApocryphaPtr, TNoteType NoteType, int NoteNmbr)
{
    QString bookPrefix, chapterPrefix;
    if (NoteType == NTS) {
        QString book;
        int chapter = 0;
        // Both prefixes stay empty when the note has no place, and bare numbers in its links are
        // then left as they are.
        if (CommentaryNotePlace(NoteNmbr, book, chapter)) {
            bookPrefix = book + u' ';
            chapterPrefix = QString::number(chapter) + u':';
        }
    }
    QString text = Text;
    text.remove(GetAssociatedApocryphaName(ApocryphaPtr) + u' ');
    text.remove(QStringLiteral("/APC "));

    QString out;
    out.reserve(text.size() + 16);
    bool inLink = false;
    qsizetype i = 0;
    while (i < text.size()) {
        // Outside a link only a link start is sought, inside one only the bold code that closes
        // it. Both are dropped from the output, while bold codes of ordinary text are copied.
        const QString &code = inLink ? BoldCode() : LinkStartCode();
        if (text.mid(i, code.size()) != code) {
            out += text[i++];
            continue;
        }
        i += code.size();
        inLink = !inLink;
        // The resolver marks the link again if it still does not resolve.
        if (!inLink && out.endsWith(QLatin1String("???")))
            out.chop(3);
        if (!inLink || bookPrefix.isEmpty())
            continue;
        qsizetype at = i;
        while (at < text.size() && (text[at] == u' ' || text[at] == u'\r' || text[at] == u'\n'))
            ++at;
        const QChar next = at + 1 < text.size() ? text[at + 1] : QChar();
        // A link that begins with a bare number gets the note's book. The character after the
        // digit tells it from a numbered book: "16" and "4:7" qualify, "2Cor" does not.
        if (at < text.size() && IsDigit(text[at]) &&
            (IsDigit(next) || next == u' ' || next == u',' || next == u'-' || next == u':' || next == u'\\')) {
            out += text.mid(i, at - i);
            i = at;
            out += bookPrefix;
            qsizetype end = at;
            while (end < text.size() && (IsDigit(text[end]) || text[end] == u',' || text[end] == u'-'))
                ++end;
            // A number that runs right up to the closing code has no chapter either. In a note on
            // John 3, "16" becomes the book, then "3:16", while "4:7" stops at its colon and gets
            // the book alone.
            if (end < text.size() && text[end] == u'\\')
                out += chapterPrefix;
        }
    }

    if (out.contains(u'#') && out.contains(u'|')) {
        // Opens up the form "#reference|text": "#Joh 3:16|text" becomes "Joh 3:16 text". The "#"
        // must lie within 100 characters before the bar, with no other bar between. Working from
        // the end keeps the positions on the left valid, and the test for bar > 0 matters because
        // a start of -1 would make lastIndexOf begin at the end again.
        for (qsizetype bar = out.lastIndexOf(u'|'); bar >= 0; bar = bar > 0 ? out.lastIndexOf(u'|', bar - 1) : -1) {
            qsizetype hash = -1;
            for (qsizetype j = bar - 1; j >= 0 && j >= bar - 100; --j) {
                if (out[j] == u'|')
                    break;
                if (out[j] == u'#') {
                    hash = j;
                    break;
                }
            }
            if (hash < 0)
                continue;
            if (bar + 1 < out.size() && out[bar + 1] == u' ')
                out.remove(bar, 1);
            else
                out[bar] = u' ';
            out.remove(hash, 1);
            bar = hash;
        }
    }
    return out;
}

// The position of Code at or after From, or -1. With BlanksOnly, nothing but blanks may come
// before it, which tests whether two codes are neighbours.
int FindNextBalancedCode(const QString &Text, const QString &Code, int From, bool BlanksOnly)
{
    for (qsizetype i = qMax(0, From); i < Text.size(); ++i) {
        if (QStringView(Text).mid(i).startsWith(Code))
            return int(i);
        if (BlanksOnly && Text[i] != u' ')
            return -1;
    }
    return -1;
}

QString ReplaceBoldingBeforeBoldedReference(const QString &Text)
{
    QString text = Text;
    int i = FindNextBalancedCode(text, BoldCode(), 0, false);
    while (i >= 0) {
        if (QStringView(text).mid(i).startsWith(LinkStartCode())) {
            const int close = FindNextBalancedCode(text, BoldCode(), i + int(LinkStartCode().size()), false);
            if (close < 0)
                break;
            i = FindNextBalancedCode(text, BoldCode(), close + int(BoldCode().size()), false);
            continue;
        }
        // Two bold codes with at most blanks between them, neither of which starts a link, become
        // "()" until HyperTextVerses turns them back. Links are skipped whole, so their closing
        // code is never taken for the first of such a pair.
        const int second = FindNextBalancedCode(text, BoldCode(), i + int(BoldCode().size()), true);
        if (second >= 0 && !QStringView(text).mid(second).startsWith(LinkStartCode())) {
            text.replace(second, BoldCode().size(), ScanPair);
            text.replace(i, BoldCode().size(), ScanPair);
            i = FindNextBalancedCode(text, BoldCode(), second + int(ScanPair.size()), false);
        } else {
            i = FindNextBalancedCode(text, BoldCode(), i + int(BoldCode().size()), false);
        }
    }
    return text;
}

QString ReplaceBoldingAfterBoldedReference(const QString &Text)
{
    QString text = Text;
    for (int start = FindNextBalancedCode(text, LinkStartCode(), 0, false); start >= 0;
         start = FindNextBalancedCode(text, LinkStartCode(), start + 1, false)) {
        const int close = FindNextBalancedCode(text, BoldCode(), start + int(LinkStartCode().size()), false);
        if (close < 0)
            break;
        const int next = FindNextBalancedCode(text, BoldCode(), close + int(BoldCode().size()), true);
        if (next < 0 || QStringView(text).mid(next).startsWith(LinkStartCode()))
            continue;
        const int closing = FindNextBalancedCode(text, BoldCode(), next + int(BoldCode().size()), false);
        if (closing < 0)
            continue;
        // A bold phrase right after a link has both its codes replaced, the later one first so
        // that the earlier position still holds. A phrase without a closing code is left alone.
        text.replace(closing, BoldCode().size(), ScanPair);
        text.replace(next, BoldCode().size(), ScanPair);
    }
    return text;
}

// Takes the number of a book written apart into the citation. In "~~~ 1 Cor 13:4" the scan stops
// at the blank in position 6; the start moves to the "1" in position 5 and the scan to the blank
// in position 4. The number must be one digit from 1 to 5 that stands alone.
void AdjustForNumberedBooknames(const QString &Text, int &Scan, int &Start)
{
    const auto at = [&Text](int position) {
        return position >= 1 && position <= Text.size() ? Text[position - 1] : QChar(u' ');
    };
    const QChar digit = at(Scan - 1);
    if (at(Scan) == u' ' && digit >= u'1' && digit <= u'5' && (Scan - 1 == 1 || at(Scan - 2) == u' ')) {
        Start = Scan - 1;
        Scan -= 2;
    }
}

// Also true for a range of chapters such as "Joh 3-4" and for an empty reference; Link makes no
// link of these.
bool IsChapterOnly(const QString &Reference)
{
    return !Reference.contains(u':') && !Reference.contains(u'.') && !Reference.contains(u',');
}

QString FormatPassageCommas(const QString &Reference, TNotePtr VersionPtr)
{
    Q_UNUSED(VersionPtr);
    QString r = Reference;
    for (qsizetype i = 0; i + 1 < r.size(); ++i) {
        if (r[i] != u',')
            continue;
        const QChar next = r[i + 1];
        // A comma stays between verses of one chapter and becomes a blank where a new reference
        // begins: before a capital, a digit with a capital as in "2Co", or a number with a colon.
        // "#Joh 3:16,18,4:7" becomes "#Joh 3:16,18 4:7".
        bool separates = next == u' ' || next.isUpper() ||
                         (IsDigit(next) && i + 2 < r.size() && r[i + 2].isUpper());
        if (!separates) {
            qsizetype j = i + 1;
            while (j < r.size() && IsDigit(r[j]))
                ++j;
            separates = j > i + 1 && j < r.size() && r[j] == u':';
        }
        if (separates)
            r[i] = u' ';
    }
    return Common::DeleteSpaces(r);
}

} // namespace AutoFmt
