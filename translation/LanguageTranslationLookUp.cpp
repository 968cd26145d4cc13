/*
 * Fetches Bible text and hands it back as plain display lines in the caller's list. LookUpVersions
 * chooses the versions, and LookUpPassage parses a reference and builds its verses in each of
 * them. SearchBible works on the current Bible alone: it runs the search first and then renders
 * the hits. Both empty the list at the start, show a message and return false when they find
 * nothing to list, and pass each verse through PassageLine.
 */
#include "translation/LanguageTranslationLookUp.h"

#include "core/Common.h"
#include "core/Msgs.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsSearch.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"
#include "textwin/RichBoxTypes.h"
#include "textwin/TextBox.h"

namespace LanguageTranslationTool {

namespace {

constexpr int LastVerse = 31102;

QString VersionAbr(TNotePtr Version)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return QString();
    const QString abbr = catalogue->FindModuleType(VSN, Version) ? catalogue->GetModuleAbr() : QString();
    // Access is ended whether or not the version was found, and only after the abbreviation has
    // been taken out.
    catalogue->EndAccess();
    return abbr;
}

} // namespace

QList<TNotePtr> LookUpVersions(const QString &ModuleAbr)
{
    QList<TNotePtr> versions;
    QString bible;
    if (const BibleFil::TModuleLookup entry(ModuleAbr, BibleFil::TModuleLookup::AnyEntry); entry)
        bible = entry->GetModuleAssociatedBibleVersion().trimmed();
    if (const BibleFil::TModuleLookup entry(bible, BibleFil::TModuleLookup::AnyEntry);
        entry && entry->GetModuleNoteType() == VSN)
        versions << entry->GetModuleNotePtr();
    // Negative entries are skipped and a version already listed is not repeated, so the associated
    // Bible keeps its place at the front.
    for (TNotePtr version : KyvTypes::AlternateVersions)
        if (version >= 0 && !versions.contains(version))
            versions << version;
    return versions;
}

QString PassageFontName()
{
    QString name;
    int size = 0;
    bool bold = false;
    TextBox::GetFont(DLLCalls::CodePage(VSN, KyvTypes::CurrentBibleVersion), name, size, bold);
    return name;
}

QString PassageLine(const QString &VerseText)
{
    QString text = RemoveControlCharactersFromText(MarkupCodes::PlainText(VerseText));
    text.remove(QChar(0x00B6));
    return Common::DeleteSpaces(text).trimmed();
}

bool LookUpPassage(const QString &Passage, const QList<TNotePtr> &Versions, QStringList &Lines)
{
    Lines.clear();
    THT ht;
    if (!Common::HTPARSE(QStringLiteral("#") + Passage, ht, TNoteType(0), 0, 0)) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidVerseCrossReference, Passage);
        return false;
    }
    // Element 0 holds the number of verses and the verses start at element 1, hence the loop from
    // 1 to count.
    TVerseListArray verses{0};
    Common::HTCOPY(verses, ht);
    Common::HTPRT(VSN, KyvTypes::CurrentBibleVersion);
    const bool several = Versions.size() > 1;
    const int count = qMin(verses.value(0), LookUpVerseLimit);
    for (int i = 1; i <= count; ++i) {
        for (TNotePtr version : Versions) {
            QString text;
            // A version that does not yield this verse adds no line; with several versions the
            // blank line after the verse is still written.
            if (DLLVTxt::VerseTxt(VSN, version, verses[i], KyvTypes::DataBaseOptions, text, fmXref, false, {}, false,
                                  true) != DLLVTxt::vtBuilt)
                continue;
            QString line = PassageLine(text);
            if (several)
                line += QStringLiteral(" (") + VersionAbr(version) + QLatin1Char(')');
            Lines << line;
        }
        if (several)
            Lines << QString();
    }
    return true;
}

bool SearchBible(const QString &Text, TFormatType BookNames, QStringList &Lines)
{
    Lines.clear();
    const TNotePtr bible = KyvTypes::CurrentBibleVersion;
    const TDataBaseOptions options = KyvTypes::DataBaseOptions;
    DLLSrch::SetRange(1, LastVerse);
    TVerseListArray hits{0};
    if (!DLLCalls::SetMdsPtr(VSN, bible, options, 0) || DLLSrch::DoSearch(Text, hits, true) != DLLSrch::srFound ||
        hits.value(0) < 1) {
        Msgs::ErrMsgRtn(Msgs::ErrorVersesNotFoundInSearch, Text);
        return false;
    }
    Common::HTPRT(VSN, bible);
    int total = 0;
    // The limit is tested before a verse is added, so the last one goes in whole: at 19990
    // characters a 200-character line still follows, and the loop ends at 20190.
    for (int i = 1; i <= hits.value(0) && total <= SearchTextLimit; ++i) {
        if (DLLCallsSearch::VerseHit(VSN, bible, hits[i], options, hits, {}) != DLLCallsSearch::vsMatch)
            continue;
        QString text;
        DLLCallsSearch::VerseSch(VSN, bible, hits[i], options, text, hits, BookNames, true, false, {});
        QString line = PassageLine(text);
        // When the cleaned line does not hold Text as typed, case aside, the verse is still
        // listed, without the "***".
        const qsizetype at = line.indexOf(Text, 0, Qt::CaseInsensitive);
        if (at >= 0)
            line.insert(at, QStringLiteral("***"));
        Lines << line;
        total += int(line.size());
    }
    return true;
}

} // namespace LanguageTranslationTool
