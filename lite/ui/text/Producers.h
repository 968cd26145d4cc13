#pragma once
// The texts a painter hands its text box: a slice of a Bible version around
// the current verse, the note of a commentary for a verse, the entry of a
// topical book. The slice starts two verses before the chapter and runs at
// most 19 verses into the next chapters, so that reading on over the chapter
// end needs no new slice at once.
#include <QString>

class TDataBase;
class TPaint;

namespace Producers {

bool ProcessPassage(TPaint &paint, TDataBase *database, int verse, bool force);
void ProcPassageFlush(TPaint &paint);
// The label kind of a verse: 3 at a new book (and at verse 1), 1 at a new chapter, 0 otherwise.
int PassageFormatType(const TDataBase &database, int verse);
// Line and line-state characters become blanks; runs of blanks become one.
void DeleteFormattingCodes(QString &s);
// Every format character becomes a blank; runs of blanks become one (plain copies).
void DeleteAllFormattingCodes(QString &s);
void ProcessCommentary(TPaint &paint, TDataBase *database, int noteNumber);
// False when the entry is an index (left for the book dialog; the window keeps its text).
bool ProcessBook(TPaint &paint, TDataBase *database, int noteNumber);

} // namespace Producers
