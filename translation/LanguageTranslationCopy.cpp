/*
 * Collects the text of a range of items without disturbing the item on show. The public function
 * sets the state's record of the current item aside, has CopyItems read the range, and puts the
 * record back. CopyItems judges each item by its English, which decides whether it is skipped,
 * copied alone or copied with its translation.
 */
#include "translation/LanguageTranslationCopy.h"

#include "translation/GoogleHTMLTranslateFormatter.h"

namespace LanguageTranslationTool {

namespace {
int CopyItems(TLanguageTranslationToolState &State, int Start, int End, bool IncludeEnglish, QStringList &Text,
              const std::function<void(int ItemNmbr)> &Progress);
} // namespace

int CopyItemsToText(TLanguageTranslationToolState &State, int Start, int End, bool IncludeEnglish, QStringList &Text,
                    const std::function<void(int ItemNmbr)> &Progress)
{
    // Reading items moves the state's record of the item read last; the
    // item shown must keep its own for its next save.
    const TFormStatus status = State.FormStatus;
    const int noteNmbr = State.NoteNmbr;
    const int noteLine = State.NoteLine;
    const QString stamp = State.NoteTimeStamp;
    const QString leading = State.TranslationLeadingSpaces;
    const QString trailing = State.TranslationTrailingSpaces;
    // The count is kept until the record is restored, which also happens when reading stopped
    // early.
    const int count = CopyItems(State, Start, End, IncludeEnglish, Text, Progress);
    State.FormStatus = status;
    State.NoteNmbr = noteNmbr;
    State.NoteLine = noteLine;
    State.NoteTimeStamp = stamp;
    State.TranslationLeadingSpaces = leading;
    State.TranslationTrailingSpaces = trailing;
    return count;
}

namespace {

int CopyItems(TLanguageTranslationToolState &State, int Start, int End, bool IncludeEnglish, QStringList &Text,
              const std::function<void(int ItemNmbr)> &Progress)
{
    int count = 0;
    for (int n = Start; n <= End; ++n) {
        // The item number decides, not the number copied: a range of 5 to 25 reports 10 and 20.
        if (Progress && n % 10 == 0)
            Progress(n);
        TStringList item;
        TStringList english;
        QString stamp;
        if (!State.GetNote(item, n, stamp) || !State.GetEnglishFromNote(item, english, n))
            break;
        const QString englishText = english.ToQStringList().join(QLatin1Char('\n'));
        // The codes are removed from a temporary copy, so englishText stays whole for the test
        // below. Skipped items are not counted.
        if (QString(englishText).remove(QLatin1String("&#9;")).trimmed().isEmpty())
            continue;
        if (GoogleHTMLTranslateFormatter::IsTextToCheck(englishText)) {
            TStringList translation;
            Text << QStringLiteral("*** ") + QString::number(n) + QStringLiteral(" ***");
            if (IncludeEnglish)
                Text << english.ToQStringList() << CopyEnglishSeparator;
            // Stopping here leaves the item's heading, and its English if wanted, in Text, but the
            // item is not counted.
            if (!State.GetTranslationFromNote(item, translation, n, english))
                break;
            Text << translation.ToQStringList();
        } else {
            Text << english.ToQStringList();
        }
        ++count;
    }
    return count;
}

} // namespace

} // namespace LanguageTranslationTool
