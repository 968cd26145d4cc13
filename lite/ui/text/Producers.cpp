/*
 * Fills a painter's text, caption and text box for a Bible passage, a commentary note or a book
 * entry, and records the place in the user settings. Commentary and book texts are read anew on
 * each call. ProcessPassage keeps its slice of verses: _VerseLoadLow holds the slice's first
 * verse, and while that and the view attributes are unchanged only the line shown moves.
 * ProcPassageFlush spoils that value, so the next call builds the slice again.
 */
#include "lite/ui/text/Producers.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/dialogs/Form_Book.h"
#include "lite/ui/text/Format.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/TextBoxEx.h"
#include "lite/ui/user/User.h"

namespace Producers {

namespace FC = Global::FC;

namespace {

// Captions name verses as the default version writes them; without one, as the module does.
QString Caption(TDataBase *database, int verse)
{
    TDataBase *version = Paint::DefaultVersion();
    return Format::FormatCaption(version ? version : database, verse);
}

// The switches are held by the database object, so they are copied in before the verses of a slice
// are read from it.
void SetDBAttributes(TDataBase &database)
{
    const DBGlobal::TDBGlobalData &current = DBGlobal::GlobalData();
    database.FIncludeFootnotes = current.ViewFootnotes;
    database.FIncludeStrongsNumbers = current.ViewStrongsNumbers;
    database.FIncludeAlternateReadings = current.ViewAlternateReadings;
}

} // namespace

int PassageFormatType(const TDataBase &database, int verse)
{
    int b0, c0, n0, b1, c1, n1;
    // Verse 1 has no verse before it to compare with. A failed lookup also gives 3, so a verse of
    // unknown place gets the fullest label.
    if (verse <= 1 || !database.VerseNumberToBookChapterVerse(verse - 1, b0, c0, n0) ||
        !database.VerseNumberToBookChapterVerse(verse, b1, c1, n1))
        return 3;
    if (b0 != b1)
        return 3;
    return c0 != c1 ? 1 : 0;
}

void DeleteFormattingCodes(QString &s)
{
    // The test is a range: it relies on the codes from NewLine to FixedFormat lying next to each
    // other, and codes outside it stay in the text.
    for (QChar &c : s)
        if (c.unicode() >= FC::NewLine && c.unicode() <= FC::FixedFormat)
            c = u' ';
    Common::DeleteRunsOfBlanks(s);
}

void DeleteAllFormattingCodes(QString &s)
{
    for (QChar &c : s)
        if (Global::IsFormatCode(c))
            c = u' ';
    Common::DeleteRunsOfBlanks(s);
}

// A slice starts at verse 1 or later, so -1 matches none and forces a new one.
void ProcPassageFlush(TPaint &paint) { paint._VerseLoadLow = -1; }

bool ProcessPassage(TPaint &paint, TDataBase *database, int verse, bool force)
{
    Global::TRoutine trace("PaintPassage.ProcessPassage");
    if (!database)
        return true;
    const int total = database->Version.TotalVerses();
    // A number out of range shows verse 1, while CurrentNoteNmbr keeps the number asked for.
    const int current = verse >= 1 && verse <= total ? verse : 1;
    User::Settings().SetCurrentPassage(current);
    paint.CurrentNoteNmbr = verse;

    int book = 0, chapter = 1, n = 1;
    database->VerseNumberToBookChapterVerse(current, book, chapter, n);
    // Every verse of a chapter gives the same start, which is why it can identify the slice. Verse
    // 10 of a chapter at number 100 gives 89, two before the chapter's first verse, 91.
    const int start = std::max(1, current - n - 1);
    int first = 1;
    int last = total;
    // TestAttributes stands first so that it runs on each call, whatever the slice.
    const bool produce = paint.TestAttributes(database) || paint._VerseLoadLow != start;
    if (produce) {
        SetDBAttributes(*database);
        paint.ChapterText.clear();
        paint._VerseLoadLow = start;
        // Counted down before a verse is added, so the twentieth verse after the chapter ends the
        // loop and 19 are kept.
        int counter = 20;
        for (int k = start; k <= total; ++k) {
            int b, c, v;
            if (!database->VerseNumberToBookChapterVerse(k, b, c, v))
                break;
            if (b == book && c == chapter && v == 1)
                first = k;
            if (b > book || (b == book && c > chapter)) {
                // last still being total means the chapter's end has not been found. If the next
                // chapter begins at 106, last becomes 105, and later chapter starts leave it
                // alone.
                if (v == 1 && last == total)
                    last = k - 1;
                if (--counter == 0)
                    break;
            }
            // The verse is compared with its neighbour in the module, not in the slice, so a slice
            // that begins in mid chapter starts with a bare verse number.
            const int kind = PassageFormatType(*database, k);
            const auto format = kind == 3 ? TDataBase::pfVersionAbbreviation
                                : kind == 1 ? TDataBase::pfChapterVerse
                                            : TDataBase::pfVerse;
            QString text = database->VerseNumberToPassage(k, format, true) + u' ' + database->GetVerseText(k) + u' ';
            DeleteFormattingCodes(text);
            paint.ChapterText += text;
        }
        // A slice is one run of verses: no blank before the first label.
        while (paint.ChapterText.startsWith(u' '))
            paint.ChapterText.remove(0, 1);
    }
    paint.Caption = Caption(database, current);
    if (produce && paint.TextBoxEx) {
        paint.TextBoxEx->TextBoxInitialEx(paint.Window, paint.ModuleAbr, paint.ChapterText, DBVersionText::ntVSN, start,
                                          first, last);
        // A new text has to be placed on the current verse even if the caller did not ask for it.
        // With a kept slice and no force, the lines stay where they are.
        force = true;
    }
    if (force && paint.TextBoxEx)
        paint.TextBoxEx->SetLineCtlIndex(paint.TextBoxEx->FindLineCtlIndexForVerseNumber(current));
    return true;
}

void ProcessCommentary(TPaint &paint, TDataBase *database, int noteNumber)
{
    Global::TRoutine trace("PaintCommentary.ProcessCommentary");
    User::Settings().SetCurrentPassage(noteNumber);
    paint.CurrentNoteNmbr = noteNumber;
    // Without a database an empty note goes through the same steps.
    QString text = database ? database->GetTextForNote(noteNumber) : QString();
    paint.Caption = Caption(database, noteNumber);
    Format::InsertFormatCodes(text, paint.ChapterText);
    if (paint.TextBox)
        paint.TextBox->TextBoxInitial(paint.Window, paint.ModuleAbr, DBVersionText::ntNTS, paint.ChapterText);
}

namespace {

// The title the module's own index (its note 0, "$Index" then one entry a
// line: its number and its title) gives note NoteNumber; empty when the
// module has no index or the index does not list the note.
QString IndexTitle(TDataBase &database, int noteNumber)
{
    // Note 0 is the index itself and has no entry to look for.
    if (noteNumber <= 0)
        return QString();
    const QString index = database.GetTextForNote(0);
    if (!index.contains(QLatin1String("$Index")))
        return QString();
    for (const QString &line : Form_Book::NoteLines(index)) {
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        bool ok = false;
        // The text before the first blank must be a whole number, so the "$Index" heading and
        // lines without a title are passed over. Only a key with module index 0 can match, and the
        // first match wins.
        const int key = (blank < 0 ? line : line.left(blank)).toInt(&ok);
        if (ok && blank > 0 && Form_Book::BookModuleIndex(key) == 0 && Form_Book::BookChapterIndex(key) == noteNumber)
            return line.mid(blank + 1).trimmed();
    }
    return QString();
}

} // namespace

bool ProcessBook(TPaint &paint, TDataBase *database, int noteNumber)
{
    Global::TRoutine trace("PaintBook.ProcessBook");
    User::Settings().SetModuleStatus(paint.ModuleIndex, noteNumber, QString());
    QString text = database ? database->GetTextForNote(noteNumber) : QString();
    if (text.startsWith(QStringLiteral("$Index"))) {
        // An index is shown by the book dialog; the window keeps its text.
        Form_Book::ShowBook(mfFormBookPaintBook, paint.ModuleAbr, noteNumber);
        // The status above is already stored by now, but ChapterText, the caption and the text box
        // are untouched.
        return false;
    }
    Format::InsertFormatCodes(text, paint.ChapterText);
    if (paint.TextBox)
        paint.TextBox->TextBoxInitial(paint.Window, paint.ModuleAbr, DBVersionText::ntTPC, paint.ChapterText);
    // An entry is named by its headword or chapter title where the module's
    // index has one, not by its number.
    const QString title = database ? IndexTitle(*database, noteNumber) : QString();
    paint.Caption = title.isEmpty() ? Format::FormatCaption(paint.ModuleAbr, noteNumber) : title;
    return true;
}

} // namespace Producers
