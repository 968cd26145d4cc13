#pragma once
// A verse list shown as one text in the hypertext (or cross-reference)
// window: each verse with its reference in the version's abbreviation.
// The cross references of a verse come from the note of that number in the
// catalogue's cross-reference module. Entries of the list: a verse number; -h, after which verses come from the
// module of catalogue handle h; 0, every verse strictly between its two
// neighbours. At most 127 entries are shown.
#include <QList>
#include <QString>

class TDataBase;
class TPaint;

namespace PaintXrefs {

// The cross references of Verse for the window of Database (Bibles, notes,
// cross-reference, Bible-text and theme modules have them); the caption
// names the verse. False when there are none or no cross-reference module.
bool ProcessCrossReferences(TPaint &paint, TDataBase *database, int verse);

// Shows List (element 0 the count) in Paint; Text becomes the caption of a
// hypertext list. False when the list is empty or the database missing.
bool ProcessCrossReferences(TPaint &paint, TDataBase *database, const QList<qint32> &list, bool isCrossReference,
                            const QString &text);

// The references of a cross-reference note as one text for VerseList: a
// group's first reference gains the book (and, when bare, the chapter) of
// the verse the note belongs to. Starts with a blank.
QString ExtractAllXrefsFromNote(const QString &note, const QString &bookAbr, int chapter);
// Appends to Result what the reference starting at Position lacks: nothing
// when it names a book, the book before a chapter:verse, the book and
// chapter before a bare verse (Position then moves past it).
void AddBookAndChaptertoFirstToken(QString &result, const QString &note, qsizetype &position, int chapter,
                                   const QString &bookAbr);
// True when a reference mark follows Position on its line (outside link text).
bool IsXrefLine(const QString &text, qsizetype position);
// One verse of a list as the windows show it: reference, text (marked words
// highlighted), a blank; line codes made blanks.
QString VerseLine(TDataBase &database, const QList<qint32> &vector, int verse);

} // namespace PaintXrefs
