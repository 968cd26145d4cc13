/*
 * Turns the cross-reference note of a verse, or a list of verses made elsewhere, into one running
 * text for the painter's text box. For a verse, the note is first rewritten as plain references by
 * ExtractAllXrefsFromNote, then parsed into a list by DBHyperText::VerseList, and the list goes to
 * the second ProcessCrossReferences. That overload limits the list, keeps it in the painter and
 * lets FormatVerses build ChapterText one VerseLine after another. It also clears the caption, so
 * a caller that wants its own must set it afterwards.
 */
#include "lite/ui/text/PaintXrefs.h"

#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DBHyperText.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/text/Fonts.h"
#include "lite/ui/text/Format.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/Producers.h"

namespace PaintXrefs {

namespace {

// Limits list entries, not verses: a 0 entry counts once, however many verses it stands for.
constexpr int kMostShown = 127;
constexpr QChar kParagraph(0xFF47);
constexpr QChar kLinkMark(0xFF51);

void FormatVerse(TPaint &paint, TDataBase &database, int verse)
{
    // A number the module does not have is skipped and the rest of the list still shows.
    if (database.IsValidVerseNumber(verse))
        paint.ChapterText += VerseLine(database, database.GetBinaryTextVectorForVerse(verse), verse);
}

// Module codes whose windows have cross references: Bible, notes, cross
// references, Bible text and themes.
bool HasCrossReferences(int moduleCode)
{
    return moduleCode == 0 || moduleCode == 6 || moduleCode == 7 || moduleCode == 20 || moduleCode == 21;
}

// The database pointer is this function's own copy: a negative entry changes it for the entries
// that follow, while the caller keeps its module. When no module is found for a handle the loop
// ends, and the text built so far stays.
void FormatVerses(TPaint &paint, TDataBase *database, const QList<qint32> &list)
{
    paint.ChapterText.clear();
    // An empty list gives min(0, -1), so the loop does not run; a count larger than the list is
    // cut to what is there.
    const int count = std::min<int>(list.value(0), int(list.size()) - 1);
    for (int i = 1; i <= count && database; ++i) {
        const qint32 entry = list.at(i);
        if (entry < 0) {
            DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
            database = catalogue ? catalogue->DatabaseForHandle(-entry) : nullptr;
        } else if (entry == 0) {
            const int next = i < count ? list.at(i + 1) : 0;
            // The list {3, 5, 0, 9} shows 5, then 6 to 8 for the 0, then 9. At i = 1 the element
            // before is the count and no verse, hence i > 1; a 0 at the end has next = 0 and adds
            // nothing.
            for (int v = list.value(i - 1) + 1; i > 1 && v < next; ++v)
                FormatVerse(paint, *database, v);
        } else {
            FormatVerse(paint, *database, entry);
        }
    }
}

} // namespace

QString VerseLine(TDataBase &database, const QList<qint32> &vector, int verse)
{
    QString text = database.VerseNumberToPassage(verse, TDataBase::pfVersionAbbreviation, true) + u' ' +
                   database.GetTextForVerseFromBinaryVector(vector, verse) + u' ';
    Producers::DeleteFormattingCodes(text);
    return text;
}

bool IsXrefLine(const QString &text, qsizetype position)
{
    // Counting starts outside link text, so Position must not lie within a link.
    bool link = false;
    for (qsizetype i = position + 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == kParagraph)
            return false;
        if (c == kLinkMark)
            link = !link;
        else if (c == u'#' && !link)
            return true;
    }
    return false;
}

void AddBookAndChaptertoFirstToken(QString &result, const QString &note, qsizetype &position, int chapter,
                                   const QString &bookAbr)
{
    qsizetype end = position;
    while (end < note.size() && note.at(end) != u' ' && note.at(end) != u'\\' && !Fonts::IsFormatCode(note.at(end)))
        ++end;
    const QString token = note.mid(position, end - position);
    if (token.isEmpty())
        return;
    // The first colon, period or letter decides. With book "Joh" and chapter 3, "4:7" adds only
    // "Joh " and the caller then copies "4:7" itself; "1Co" has a letter and adds nothing; "16"
    // reaches the end and becomes "Joh 3:16".
    for (const QChar c : token) {
        if (c == u':' || c == u'.') {
            result += bookAbr + u' ';
            return;
        }
        if (c.isLetter())
            return;
    }
    result += bookAbr + u' ' + QString::number(chapter) + u':' + token;
    position = end;
}

QString ExtractAllXrefsFromNote(const QString &note, const QString &bookAbr, int chapter)
{
    // The leading blank lets the endsWith test below drop blanks at the start as well as repeated
    // ones.
    QString result(u' ');
    bool inReference = false, groupPending = true, link = false;
    for (qsizetype i = 0; i < note.size(); ++i) {
        const QChar c = note.at(i);
        if (c == u'#') {
            inReference = true;
            // A mark inside link text does not use up the group's turn to gain its book.
            if (!link && groupPending) {
                groupPending = false;
                qsizetype next = i + 1;
                AddBookAndChaptertoFirstToken(result, note, next, chapter, bookAbr);
                // The loop's own increment then lands on next: the first character of the token
                // when it is still to be copied, the one after it when it was already added.
                i = next - 1;
            }
        } else if (c == u'\\') {
            inReference = false;
            result += u' ';
        } else if (c == kParagraph) {
            inReference = false;
            result += u' ';
            // A line with references of its own continues the group; after a line without them the
            // next mark starts a new group and gains the book again.
            if (!IsXrefLine(note, i))
                groupPending = true;
        } else if (c == kLinkMark) {
            link = !link;
        } else if (!inReference) {
            continue;
        } else if (c == u'*') {
            // A remark after the references runs to the line's end or the next backslash.
            qsizetype stop = i + 1;
            while (stop < note.size() && note.at(stop) != kParagraph && note.at(stop) != u'\\')
                ++stop;
            if (stop < note.size())
                i = stop - 1;
        } else if (c == u' ' && result.endsWith(u' ')) {
            continue;
        } else if (Fonts::IsFormatCode(c)) {
            // A format code ends the reference, and what follows is dropped until the next mark.
            inReference = false;
        } else {
            result += c;
        }
    }
    return result;
}

namespace {

// The page of the Xrefs window while no cross-reference module is there:
// what to install, and where, in place of an empty canvas.
void ShowNoCrossReferenceModule(TPaint &paint, TDataBase *database)
{
    QString text = Paint::WhatToInstall(wiXrefs);
    paint.ChapterText.clear();
    Format::InsertFormatCodes(text, paint.ChapterText);
    paint.XrefVerses = {0};
    paint.Caption = QStringLiteral("Cross References");
    if (paint.TextBox)
        paint.TextBox->TextBoxInitial(paint.Window, database->FDBModuleAbr, DBVersionText::ntNTS, paint.ChapterText);
}

} // namespace

bool ProcessCrossReferences(TPaint &paint, TDataBase *database, int verse)
{
    Global::TRoutine trace("PaintXrefs.ProcessCrossReferences");
    paint.Caption.clear();
    if (!database || !HasCrossReferences(database->Version.ModuleCode()))
        return false;
    TDataBase *version = Paint::DefaultVersion();
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    TDataBase *xrefs = catalogue ? catalogue->GetDatabaseForSystemXrefs() : nullptr;
    // The page on what to install counts as shown, hence true; the caller has already checked that
    // database is not null.
    if (!xrefs) {
        ShowNoCrossReferenceModule(paint, database);
        return true;
    }
    int book = 0, chapter = 0, verseInChapter = 0;
    if (!version || !xrefs || !version->VerseNumberToBookChapterVerse(verse, book, chapter, verseInChapter))
        return false;
    // The book is abbreviated as the default version writes it, because the same version is handed
    // to VerseList to read the text back.
    const QString references =
        ExtractAllXrefsFromNote(xrefs->GetTextForNote(verse), version->Version.GetDefaultBookAbbreviation(book), chapter);
    QList<qint32> list{0};
    int context = verse;
    TDataBase *target = version;
    bool found = false;
    if (DBHyperText::VerseList(references, context, target, list) && DBHyperText::VerseCount(list) > 0)
        found = ProcessCrossReferences(paint, version, list, true, QString());
    // Set after the display, which clears the caption, and also when no reference was found.
    paint.Caption = Format::FormatCaption(version, verse);
    return found;
}

bool ProcessCrossReferences(TPaint &paint, TDataBase *database, const QList<qint32> &list, bool isCrossReference,
                            const QString &text)
{
    Global::TRoutine trace("PaintXrefs.ProcessCrossReferences");
    paint.Caption.clear();
    paint.HypertextModuleAbr = text;
    QList<qint32> shown = list.isEmpty() ? QList<qint32>{0} : list;
    // With a list of 200 entries the count becomes 127; a count beyond the list becomes its size
    // less one, a negative one 0. The {0} put in for an empty list keeps element 0 present and the
    // upper bound from falling below 0. The result is stored before the test for emptiness, so an
    // earlier list does not linger in the painter.
    shown[0] = std::clamp<qint32>(shown[0], 0, std::min<qint32>(kMostShown, qint32(shown.size()) - 1));
    (isCrossReference ? paint.XrefVerses : paint.HyperTextVerses) = shown;
    if (!database || shown[0] == 0)
        return false;
    FormatVerses(paint, database, shown);
    if (!isCrossReference)
        paint.Caption = text;
    if (paint.TextBox)
        paint.TextBox->TextBoxInitial(paint.Window, database->FDBModuleAbr, DBVersionText::ntVSN, paint.ChapterText);
    return true;
}

} // namespace PaintXrefs
