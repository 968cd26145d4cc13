// VerseTxt: one entry of a module as marked-up text with its reference prefix.
#include "engine/DLLVTxt.h"

#include "core/HookGroup.h"
#include "core/NeighbourServices.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsHT.h"
#include "engine/DLLCallsSearch.h"
#include "engine/DLLInit.h"
#include "engine/DLLNotes.h"
#include "engine/DLLVrsn.h"
#include "engine/MarkupCodes.h"

#include <algorithm>
#include <cstring>

namespace DLLVTxt {

namespace {

constexpr int VerseTxtCallSite = 27;

bool HasModuleSuffix(TFormatType format)
{
    return format == fmTextAbbr || format == fmXrefAbbr || format == fmXrefLongAbbr;
}

} // namespace

QString ReferenceOf(int number, TFormatType format)
{
    switch (format) {
    case fmText:
    case fmTextAbbr:
    case fmTextClipboard:
        Vrs2Ref(number, 3);
        return QString::number(DLLInit::CurrentRef.verse);
    case fmXref:
    case fmXrefAbbr:
    case fmXrefStandardAbbr: return Vrs2Ref(number, 1);
    case fmXrefStandard: return Vrs2Ref(number, 2);
    case fmXrefLong:
    case fmXrefLongAbbr: return Vrs2Ref(number, 3);
    case fmChapterVerse:
    case fmChapterVerseClipboard: return Vrs2Ref(number, 10);
    case fmNothing:
    case fmRawNothing: return QString();
    }
    return QString();
}

namespace {

QString PrefixOf(TNoteType noteType, int number, TFormatType format)
{
    if (format == fmNothing || format == fmRawNothing)
        return QString();
    const TDBControl &v = *DLLVrsn::MdsPtr->Version;
    const QString reference = ReferenceOf(number, format);
    QString marked;
    marked.reserve(reference.size() + 2);
    marked += MarkupCodes::ReferenceMark;
    marked += reference;
    marked += MarkupCodes::ReferenceMark;
    // Bold where the user's default commentary has a note on the verse.
    marked = DLLNotes::NoteHighLight(marked, DLLInit::CurrentRef.verse_no, false);
    QString prefix;
    prefix.reserve(marked.size() + 8);
    prefix += QLatin1String("\\!");
    prefix += marked;
    const bool paragraph = v.CodePage() == CDPG_English && IsMarkedParagraph(noteType, number);
    prefix += paragraph ? QStringLiteral(" ¶ ") : QStringLiteral(" ");
    prefix += QLatin1String("\\!");
    if (HasModuleSuffix(format))
        prefix += QStringLiteral(" \\!(") + v.ModuleAbr() + QStringLiteral(")\\!");
    return prefix;
}

// Where the next verse end mark ("||") starts at or after From; -1 when none.
// A whole Bible goes through here when it is read out: the first character is
// found by Qt's vectorised character search, where a substring search would
// set itself up again for every mark.
qsizetype NextVerseEnd(QStringView text, qsizetype from)
{
    Q_ASSERT(MarkupCodes::VerseEnd.size() == 2);
    const char16_t first = MarkupCodes::VerseEnd[0].unicode(), second = MarkupCodes::VerseEnd[1].unicode();
    // The character search itself: the general string search costs more
    // than the look for one character that it comes down to.
    const char16_t *const begin = text.utf16(), *const end = begin + text.size();
    for (const char16_t *at = begin + std::max<qsizetype>(from, 0); at < end; ++at) {
        at = QtPrivate::qustrchr(QStringView(at, end), first);
        if (at == end)
            break;
        if (at + 1 < end && at[1] == second)
            return at - begin;
    }
    return -1;
}

// Removes every verse end mark, taken from the left, in place: the text
// between the marks moves down in blocks.
void RemoveVerseEnds(QString &text)
{
    const qsizetype first = NextVerseEnd(text, 0);
    if (first < 0)
        return;
    constexpr qsizetype markSize = 2;
    char16_t *chars = reinterpret_cast<char16_t *>(text.data());
    const QStringView view(chars, text.size());
    qsizetype out = first;
    for (qsizetype from = first + markSize; from < view.size();) {
        // Only characters before From have been written: the search reads
        // the text as it was.
        qsizetype next = NextVerseEnd(view, from);
        if (next < 0)
            next = view.size();
        std::memmove(chars + out, chars + from, size_t(next - from) * sizeof(char16_t));
        out += next - from;
        from = next + markSize;
    }
    text.truncate(out);
}

} // namespace

THooks &Hooks()
{
    static THooks hooks;
    return hooks;
}
namespace {
const Services::THookGroup HooksGroup([] { Hooks(); });
}

void ResetHooks()
{
    Hooks().ReplaceListUS.Reset();
}

namespace {

// Selects the module and empties Text for the verse. Emptied, not freed: a
// caller reading verse after verse gives the same string each time and its
// room is used again. A number the module does not have is a failure, never
// text: false, with Text freed.
bool StartVerse(TNoteType noteType, TNotePtr notePtr, int number, TDataBaseOptions options, QString &text)
{
    DLLCalls::SetMdsPtr(noteType, notePtr, options, VerseTxtCallSite);
    text.truncate(0);
    DLLNotes::ResetBuffer();
    if (VerseChk(number))
        return true;
    text.clear();
    return false;
}

} // namespace

int VerseTxt(TNoteType noteType, TNotePtr notePtr, int number, TDataBaseOptions options, QString &text,
             TFormatType format, bool continued, const QList<TNotePtr> &altVersions, bool compiledOnly,
             bool stripCodes)
{
    if (!StartVerse(noteType, notePtr, number, options, text))
        return vtInvalidNumber;
    DLLInit::MarkRst();
    Getext(noteType, notePtr, number);

    const QString prefix = PrefixOf(noteType, number, format);
    text.truncate(0);
    text += MarkupCodes::VerseEnd;
    if (BldVerse(noteType, notePtr, number, text, prefix, continued, altVersions, compiledOnly) != vtBuilt) {
        text.clear();
        return vtNotBuilt;
    }
    if (text.startsWith(QLatin1String("|| ")))
        text.remove(2, 1);
    if (stripCodes)
        text = Services::ShellQueries.RemoveFormattingCodes(text, format);
    text = DLLNotes::SuppressFirstBlankLineInNote(text, QString());
    if (DLLVrsn::MdsPtr->Version->ReverseTextFlg()) {
        const QString mark(MarkupCodes::StrongsMark);
        text.replace(QStringLiteral("<") + mark, mark + QStringLiteral("<"));
        text.replace(QStringLiteral("(") + mark, mark + QStringLiteral("("));
        text = DLLCallsSearch::FormatFootnoteForHebrew(text);
    }
    if (format == fmRawNothing) {
        RemoveVerseEnds(text);
    } else {
        text = DLLCalls::HTStr(text);
        // The stand-ins of these services leave the text as it is.
        if (!Services::NotesQueries.ConvertAnnotatedTextToExternalRTFFormat.IsStandIn())
            text = Services::NotesQueries.ConvertAnnotatedTextToExternalRTFFormat(text);
    }
    if (!Services::LanguageDataQueries.FlagUniqueWords.IsStandIn())
        text = Services::LanguageDataQueries.FlagUniqueWords(noteType, notePtr, number, text);
    return vtBuilt;
}

int VersePlainText(TNoteType noteType, TNotePtr notePtr, int number, TDataBaseOptions options, QString &text)
{
    // Only the builder's own output: text that an annotation, the literal
    // text or a hook gives or changes goes through the marked-up text.
    const bool ownText = Services::NotesQueries.IsMarkupOnText.IsStandIn() &&
                         Services::LanguageDataQueries.FlagUniqueWords.IsStandIn();
    if (ownText) {
        if (!StartVerse(noteType, notePtr, number, options, text))
            return vtInvalidNumber;
        const bool literal =
            !Services::SearchQueries.IsLiteral.IsStandIn() && Services::SearchQueries.IsLiteral(noteType, notePtr);
        if (!literal) {
            DLLInit::MarkRst();
            Getext(noteType, notePtr, number);
            if (BldVersePlainText(text))
                return vtBuilt;
            text.truncate(0);
        }
    }
    QString marked;
    const int result = VerseTxt(noteType, notePtr, number, options, marked, fmRawNothing);
    if (result != vtBuilt) {
        text.clear();
        return result;
    }
    MarkupCodes::PlainTextInto(marked, text);
    return vtBuilt;
}

} // namespace DLLVTxt
