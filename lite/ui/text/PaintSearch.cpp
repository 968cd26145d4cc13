/*
 * Runs a search over a range of verses, turns the verses found into page text and puts that page
 * into the painter's text box. ProcessSearch does the search and owns the painter's state;
 * FormatVerses rereads each verse, checks it again and appends its line to ChapterText. The
 * painter and the caller's phrase flag take their new values only after at least one verse has
 * been written.
 */
#include "lite/ui/text/PaintSearch.h"

#include "lite/data/core/Global.h"
#include "lite/data/db/DBFontsMap.h"
#include "lite/data/db/DBSearch.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/PaintXrefs.h"

namespace PaintSearch {

namespace {

// More found verses than this are not looked at: the window is a reading
// list, not a concordance.
constexpr int kMostExamined = 256;

} // namespace

// Element 0 is the count and must not exceed the elements behind it. Works in place, as kept never
// passes i: with base 9000, [4, 12, 9005, 30, 9001] becomes [2, 12, 30].
void EliminateStrongsNumbersNotInSearch(QList<qint32> &vector, int strongsBase)
{
    if (vector.isEmpty())
        return;
    int kept = 0;
    const int count = vector[0];
    for (int i = 1; i <= count; ++i)
        if (vector[i] < strongsBase)
            vector[++kept] = vector[i];
    vector.resize(kept + 1);
    vector[0] = kept;
}

bool FormatVerses(TPaint &paint, TDataBase &database, const QList<qint32> &list, bool strongs, bool phraseMode,
                  const QList<TSearchCtl> &ctls, int first, int count)
{
    Global::TRoutine trace("PaintSearch.FormatVerses");
    const bool include = database.FIncludeStrongsNumbers;
    // Must be set before the verses are fetched, so that their vectors carry the numbers the check
    // looks for; the old value is put back after the loop.
    if (strongs)
        database.FIncludeStrongsNumbers = true;
    // The stored count is capped by the real length, so a short list is not read past its end.
    const int found = list.isEmpty() ? 0 : std::min<int>(list[0], int(list.size()) - 1);
    const int examined = std::min(found, kMostExamined);
    const int strongsBase = database.Version.StrongsBase();
    bool shown = false;
    for (int i = 1; i <= examined; ++i) {
        const int verse = list[i];
        QList<qint32> vector = database.GetBinaryTextVectorForVerse(verse);
        if (DBSearch::CheckVerseTextForWordOrPhrase(database, vector, ctls, first, count, phraseMode) == 0)
            continue;
        // Comes after the check, which needs the numbers, and before the line is built, so they do
        // not show.
        if (strongs)
            EliminateStrongsNumbersNotInSearch(vector, strongsBase);
        paint.ChapterText += PaintXrefs::VerseLine(database, vector, verse);
        shown = true;
    }
    database.FIncludeStrongsNumbers = include;
    return shown;
}

// A search that finds nothing leaves the page, its verses and its caption as
// they were: the caller says so in a box.
bool ProcessSearch(TPaint &paint, TDataBase *database, int low, int high, const QString &text, bool &phraseMode)
{
    Global::TRoutine trace("PaintSearch.ProcessSearch");
    if (!database)
        return false;
    const QString converted = DBFontsMap::ConvertKyvHebrewStyleToUnicode(DBFontsMap::ConvertKyvGreekStyleToUnicode(text));
    DBSearch::TSearchResult result;
    // A copy, because the search may change it and the caller's flag has to survive a failure.
    bool phrase = phraseMode;
    if (!DBSearch::ExecuteSearch(*database, converted, low, high, nullptr, phrase, result))
        return false;
    // FormatVerses appends, so the old page is set aside and put back when no verse is shown.
    const QString chapterText = paint.ChapterText;
    paint.ChapterText.clear();
    if (!FormatVerses(paint, *database, result.Verses, result.Strongs, phrase, result.Ctls, result.FirstCtl,
                      result.CtlCount)) {
        paint.ChapterText = chapterText;
        return false;
    }
    phraseMode = phrase;
    // Keeps the text as entered, not the converted form used for searching.
    paint.CurrentSearchText = text;
    paint.Caption.clear();
    paint.SearchVerses = result.Verses;
    paint.HyperTextVerses = paint.SearchVerses;
    if (paint.TextBox)
        paint.TextBox->TextBoxInitial(paint.Window, database->FDBModuleAbr, DBVersionText::ntVSN, paint.ChapterText);
    paint.OriginalCaption = text;
    return true;
}

} // namespace PaintSearch
