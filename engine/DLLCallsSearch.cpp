// Search hits as marked-up text, the word wheel and right-to-left reversal.
#include "engine/DLLCallsSearch.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLInit.h"
#include "engine/DLLNotes.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVTxtCodes.h"
#include "engine/DLLVrsn.h"
#include "engine/MarkupCodes.h"

#include <QtEndian>

namespace DLLCallsSearch {

namespace {

constexpr int VerseSchCallSite = 25;
constexpr int DefaultBibleCallSite = 26;
constexpr int WordSXCallSite = 30;

const TDBControl &Version() { return *DLLVrsn::MdsPtr->Version; }

// ---- the hit marks beside the decoded codes

TVerseCodes &Codes() { return DLLInit::TextArea.verse_data; }

// The list has the layout of the codes, with the count in element 0, so position p means the same
// in both. Three codes with the second marked give 3, 0, 1, 0.
QList<qint32> MarksOfCodes()
{
    const int count = Codes().value(0);
    QList<qint32> hits(count + 1, 0);
    hits[0] = count;
    for (int p = 1; p <= count; ++p)
        hits[p] = DLLInit::MarkTst(p) ? 1 : 0;
    return hits;
}

void SetMarks(const QList<qint32> &hits)
{
    // MarkRst clears only what a MarkSet has touched: set one so that the
    // whole array is cleared.
    DLLInit::MarkSet(0);
    DLLInit::MarkRst();
    // Starts at 1 because element 0 is no mark. The whole list replaces the old marks; nothing is
    // merged.
    for (int p = 1; p < hits.size(); ++p)
        if (hits[p] != 0)
            DLLInit::MarkSet(p);
}

// A Strong's number the query did not ask for is no part of a hit shown
// without Strong's numbers: drop every unmarked one, then mark again.
void DropUnmarkedStrongs()
{
    TVerseCodes &codes = Codes();
    // Marks belong to positions, so they are copied before any code moves.
    const QList<qint32> hits = MarksOfCodes();
    QList<qint32> keptHits{0};
    int kept = 0;
    for (int p = 1; p <= codes.value(0); ++p) {
        if (DLLVTxt::IsStrongsCode(codes[p]) && hits[p] == 0)
            continue;
        // The codes are closed up in place. The write position never passes the read position, so
        // no code is lost before it is read. Codes A, S, B with an unmarked Strong's number S
        // become A, B, and the count drops from 3 to 2.
        codes[++kept] = codes[p];
        keptHits.append(hits[p]);
    }
    codes[0] = kept;
    // The marks are moved to the new positions before CheckTxt goes over the shortened text.
    SetMarks(keptHits);
    DLLSrch::CheckTxt();
}

// Dictionaries, topics and commentaries show only the paragraphs around the hits.
void CutToExtract(TNoteType noteType)
{
    TVerseCodes &codes = Codes();
    const int count = codes.value(0);
    // The extract is made on copies, which NoteSearchExtract changes together so that codes and
    // marks still match.
    QList<qint32> shown = codes.mid(0, count + 1);
    QList<qint32> hits = MarksOfCodes();
    DLLNotes::NoteSearchExtract(noteType, shown, hits);
    for (int p = 0; p < shown.size() && p < codes.size(); ++p)
        codes[p] = shown[p];
    // The code array keeps its size, so the count is capped at the last usable position: an array
    // of 100 elements holds at most 99 codes.
    codes[0] = qMin<qint32>(shown.value(0), qint32(codes.size()) - 1);
    SetMarks(hits);
}

bool ShowsExtract(TNoteType noteType) { return noteType == GRK || noteType == HEB || noteType == TPC || noteType == NTS; }

// The reference in front of a Bible verse or commentary note; the hit text
// gets its verse start. Commentaries name the verse in the default Bible.
QString ReferencePrefix(TNoteType noteType, int number, TFormatType format)
{
    const bool commentary = noteType == NTS;
    if (commentary) {
        // The handle is noted before the switch to the default Bible, so that a failed return is
        // reported with the commentary's own handle.
        const TModuleHandle handle = DLLVrsn::MDSGetMdsID();
        DLLCalls::MdsPtrPush();
        DLLCalls::SetMdsPtr(VSN, KyvTypes::CurrentBibleVersion, {}, DefaultBibleCallSite);
        // Calls itself once at most, since a Bible never enters this branch. The push before and
        // the pop after it bring back the commentary, whose text is still to be built.
        QString prefix = ReferencePrefix(VSN, number, format);
        if (!DLLCalls::MdsPtrPop())
            IOLib::Signal(QStringLiteral("DLLCalls:VerseSch - Error on Database Handle ") + QString::number(handle));
        return prefix;
    }
    const QString mark(MarkupCodes::ReferenceMark);
    QString prefix;
    // The screen reader's reference leaves out the style codes that otherwise enclose it.
    if (Services::Shell.ScreenReaderMode())
        prefix = mark + DLLVTxt::Vrs2Ref(number, 3) + mark;
    else
        prefix = QStringLiteral("\\!") + mark + DLLVTxt::ReferenceOf(number, format) + mark + QStringLiteral("\\!");
    // The verse number is read from CurrentRef only after the reference has been made, because
    // decoding is what fills that record.
    prefix = DLLNotes::NoteHighLight(prefix, DLLInit::CurrentRef.verse_no, false);
    return prefix + QLatin1Char(' ');
}

// Bold in the words after the prefix becomes italics: only the hits stand out.
void BoldToItalics(QString &text, qsizetype prefixEnd)
{
    // Two backslashes become a backslash and an at sign. The part before prefixEnd is left alone,
    // which keeps the reference's own codes.
    const QString rest = text.mid(prefixEnd).replace(QLatin1String("\\\\"), QLatin1String("\\@"));
    text.truncate(prefixEnd);
    text += rest;
}

// ---- the word wheel's state: position, Soundex code and first letter

struct TWheel {
    qint32 position = 0;
    qint32 soundex = 0;
    char16_t letter = 0;
};

TWheel LoadWheel()
{
    // The state is ten bytes: position in 0 to 3, Soundex code in 4 to 7, letter in 8 and 9. The
    // values are listed in the order of TWheel's fields, and StoreWheel must use the same offsets.
    const auto &b = DLLInit::WordWheel.Bytes;
    return {qFromLittleEndian<qint32>(b.data()), qFromLittleEndian<qint32>(b.data() + 4),
            qFromLittleEndian<quint16>(b.data() + 8)};
}

void StoreWheel(const TWheel &wheel)
{
    auto &b = DLLInit::WordWheel.Bytes;
    qToLittleEndian<qint32>(wheel.position, b.data());
    qToLittleEndian<qint32>(wheel.soundex, b.data() + 4);
    qToLittleEndian<quint16>(wheel.letter, b.data() + 8);
}

} // namespace

// Tests one verse against the query and, if asked, turns it into finished text. The text stays
// empty for each result except a match with buildText set.
int VerseSch(TNoteType noteType, TNotePtr notePtr, int number, TDataBaseOptions options, QString &text,
             const TVerseListArray &searchList, TFormatType format, bool buildText, bool compiledOnly,
             const QList<TNotePtr> &altVersions)
{
    text.clear();
    // A list of fewer than two elements holds no query, so the module is not even selected.
    if (searchList.size() < 2)
        return vsNoMatch;
    DLLCalls::SetMdsPtr(noteType, notePtr, options, VerseSchCallSite);
    if (!DLLVTxt::VerseChk(number)) {
        WinSys::StartupLog(QStringLiteral("DLLCalls.VerseSch: *Internal Error* Invalid verse number ") +
                           QString::number(number));
        return vsInvalidNumber;
    }
    // Loading comes before Getext because it may turn Strong's numbers on, which affects how the
    // verse is decoded.
    DLLSrch::SrchLoad(QStringLiteral("DllCalls.VerseSch"), searchList, buildText);
    DLLVTxt::Getext(noteType, notePtr, number);
    if (DLLSrch::CheckTxt() == 0)
        return vsNoMatch;
    if (!buildText)
        return vsMatch;

    // The caller's options are asked here, not the module's current ones, which loading the query
    // may have changed.
    if (Version().StrongsNumbersFlg() && !options.Contains(dbStrongs))
        DropUnmarkedStrongs();
    DLLNotes::ResetBuffer();

    QString &hit = DLLInit::SearchHitText;
    QString prefix;
    if (noteType == GRK || noteType == HEB || noteType == TPC) {
        // Entries are shown one lower than they are stored: number 25 appears as 24.
        prefix = TBibleCtl::GetModuleSuffix(noteType) + QString::number(number - 1);
        hit += MarkupCodes::VerseEnd;
    } else if (noteType == NTS || noteType == VSN) {
        prefix = ReferencePrefix(noteType, number, format);
        hit += MarkupCodes::VerseEnd;
    }
    // Measured before BldVerse adds anything, so it marks where the prefix will end and the words
    // begin.
    const qsizetype prefixEnd = hit.size() + prefix.size();
    if (ShowsExtract(noteType))
        CutToExtract(noteType);
    if (DLLVTxt::BldVerse(noteType, notePtr, number, hit, prefix, true, altVersions, compiledOnly) != 0) {
        // The shared text is emptied so that a half-built verse does not get into the next hit.
        hit.clear();
        return vsNotBuilt;
    }
    // One character replaces one character, so prefixEnd still fits afterwards.
    if (noteType == VSN && Version().CodePage() == CDPG_Hebrew)
        hit.replace(QLatin1Char('~'), QLatin1Char(' '));
    QString built = hit;
    hit.clear();
    // Has to run before HTStr, which replaces the very codes it looks for. The smaller value
    // guards against a built text shorter than expected.
    BoldToItalics(built, qMin(prefixEnd, built.size()));
    built = Services::ShellQueries.RemoveFormattingCodes(built, format);
    built = DLLCalls::HTStr(built);
    if (!Services::NotesQueries.ConvertAnnotatedTextToExternalRTFFormat.IsStandIn())
        built = Services::NotesQueries.ConvertAnnotatedTextToExternalRTFFormat(built);
    built = DLLNotes::SuppressFirstBlankLineInNote(built, QString());
    text = built;
    return vsMatch;
}

// Only asks whether the verse matches. With buildText false VerseSch returns right after the
// check, so the format has no effect and SearchHitText ends up empty.
int VerseHit(TNoteType noteType, TNotePtr notePtr, int number, TDataBaseOptions options,
             const TVerseListArray &searchList, const QList<TNotePtr> &altVersions)
{
    // There may be no module selected yet, in which case empty options are what gets restored.
    const TDataBaseOptions before = DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Kyv.Options : TDataBaseOptions{};
    const int result = VerseSch(noteType, notePtr, number, options, DLLInit::SearchHitText, searchList, fmXref,
                                false, true, altVersions);
    // Loading the query may have turned Strong's numbers on for the match.
    if (DLLVrsn::MdsPtr)
        DLLVrsn::MdsPtr->Kyv.Options = before;
    return result;
}

// Used in two stages: a call with start set prepares the wheel from word, then each further call
// puts the next similar-sounding word into it. The position lives in the shared WordWheel, so a
// new start abandons the previous walk.
int WordSX(TNoteType noteType, TNotePtr notePtr, QString &word, bool start)
{
    DLLCalls::SetMdsPtr(noteType, notePtr, {}, WordSXCallSite);
    TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    if (start) {
        DLLSrch::FixWord(word);
        TWheel wheel;
        wheel.letter = word.isEmpty() ? u'\0' : word[0].unicode();
        // Needs the whole word and therefore comes before the cut to one letter. The caller's word
        // is left shortened, because Find looks for the letter alone.
        wheel.soundex = DllMisc::Soundex(word);
        word.truncate(1);
        bool exact = false;
        // One before the first word with the letter, so that the first step
        // reads that word too.
        wheel.position = DLLSrch::Find(word, exact) - 257 - 1;
        StoreWheel(wheel);
        return wxFound;
    }
    TWheel wheel = LoadWheel();
    for (;;) {
        ++wheel.position;
        // Stored before any test, so the next call goes on behind this word whatever the outcome
        // here.
        StoreWheel(wheel);
        // Indexes run 0..indexsize-1: a letter after every word lands at
        // indexsize and must not be read.
        if (wheel.position < 0 || wheel.position >= kyv.indexsize)
            return wxEndOfList;
        DLLVrsn::ReadFil(wheel.position);
        const QString &found = kyv.TokenString;
        // The first word with another initial ends the walk. Letters are compared exactly, so
        // upper and lower case differ.
        if (found.isEmpty() || found[0].unicode() != wheel.letter)
            return wxOtherLetter;
        if (DllMisc::Soundex(found) == wheel.soundex) {
            word = found;
            return wxFound;
        }
    }
}

// With both flags set the letters of each word turn round while the words keep their places: "abc
// def" becomes "fed cba" and then "cba fed".
void Reverse(QString &text, bool characters, bool words)
{
    if (characters)
        std::reverse(text.begin(), text.end());
    if (!words)
        return;
    // A quote must not group words here: it travels with its word.
    QString plain = text;
    // Character 1 takes the quote's place until the words are joined again. It must not occur in
    // the text itself, or it would come back as a quote.
    plain.replace(QLatin1Char('"'), QChar(1));
    QStringList list;
    qsizetype i = 0;
    while (i < plain.size()) {
        while (i < plain.size() && DllMisc::IsTokenSeparator(plain[i]))
            ++i;
        const qsizetype begin = i;
        while (i < plain.size() && !DllMisc::IsTokenSeparator(plain[i]))
            ++i;
        // Adding in front is what reverses the order. Runs of separators shrink to a single space,
        // and those at either end disappear.
        if (i > begin)
            list.prepend(plain.mid(begin, i - begin));
    }
    text = list.join(QLatin1Char(' '));
    text.replace(QChar(1), QLatin1Char('"'));
}

// Reverses the word order inside each pair of braces and copies the rest unchanged: "a {one two}
// b" becomes "a { two one} b".
QString FormatFootnoteForHebrew(const QString &text)
{
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('}'), open + 1);
        // Without a complete pair of braces the remainder is copied as it stands, including a
        // brace that is never closed.
        if (close < 0) {
            result += QStringView(text).mid(from);
            return result;
        }
        result += QStringView(text).mid(from, open - from);
        QString inner = text.mid(open + 1, close - open - 1);
        // The spaces make the doubled style code a word of its own, so it changes places with the
        // words instead of sticking to one of them.
        inner.replace(QLatin1String("\\@\\@"), QLatin1String(" \\@\\@ "));
        inner = inner.trimmed();
        Reverse(inner, false, true);
        result += QLatin1String("{ ") + inner + QLatin1Char('}');
        from = close + 1;
    }
}

} // namespace DLLCallsSearch
