#pragma once
// Verse reference linking: citations in free text («see 1 John 3:16, 18»,
// «(Gen. 1.5)», «Ps cxix. 105») become verse links of the markup, bold code,
// "#", the reference in normalised form, bold code («\\#1Jo 3:16,18\\»).
// Apocryphal references carry the apocrypha module after the "#"
// («\\#/RAPC Tob 1:3\\»); a reference the resolver rejects keeps "???" at
// the end of its link, for the editor's checks.
#include "core/KyvTypes.h"
#include "notes/AutoFmtLists.h"

#include <QString>

namespace AutoFmt {

// Word classes of WordType.
enum TWordClass : quint8 { wcOther = 0, wcNumber = 1, wcRoman = 2, wcBook = 3, wcEmpty = 4 };

// The paragraph with every recognised citation linked. VersionPtr: the Bible
// the references are read in; NoteType/NotePtr: the module whose book-name
// list applies; NoteNmbr: the verse of a commentary note; HebrewMapping:
// Hebrew verse numbers are turned into English ones.
QString HyperTextVerses(const QString &Text, TNotePtr VersionPtr, TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr,
                        bool HebrewMapping);
// One citation text to "#" + its normalised reference (+ "???" when it does
// not resolve); empty when the text is no reference; Text itself for a
// book's full name with one number («Acts 2»).
QString FormatPassage(const QString &Text, TNotePtr VersionPtr, TNotePtr ApocryphaPtr,
                      const TBookNameReplacements &Replacements, bool HebrewMapping);
quint8 WordType(const QString &Word, TNotePtr VersionPtr, TNotePtr ApocryphaPtr,
                const TBookNameReplacements &Replacements);
// The Bible's abbreviation of the book Word (or Previous + Word, «1» «John»)
// names; empty when none.
QString GetBookName(const QString &Previous, const QString &Word, TNotePtr VersionPtr, TNotePtr ApocryphaPtr,
                    bool &FullName, bool &Apocryphal, bool &JoinedPrevious);

QString GetApocryphaBookAbr(const QString &Name);
// The active apocrypha module ("RAPC", else "APC"); -1 when neither is active.
TNotePtr GetAssociatedApocrypha();
// "/" + the abbreviation of Bible version Index, "/RAPC" when Index is none.
QString GetAssociatedApocryphaName(TNotePtr Index);
// False, after a warning, when no apocrypha module is active.
bool AutoFormatApocryphaCheck();

// Links taken apart so that they are built again; in a commentary note a
// link of bare numbers gets the note's book (and chapter).
QString UnformatReferences(const QString &Text, TNotePtr ApocryphaPtr, TNoteType NoteType, int NoteNmbr);
QString ReplaceBoldingBeforeBoldedReference(const QString &Text);
QString ReplaceBoldingAfterBoldedReference(const QString &Text);
// The first position (from 0) at or after From where Code begins, -1 when
// none; with BlanksOnly the search gives up at the first non-blank.
int FindNextBalancedCode(const QString &Text, const QString &Code, int From, bool BlanksOnly);
// «1 John», «2 Kings»: the citation's start moves onto the book's number.
// Scan and Start count from 1.
void AdjustForNumberedBooknames(const QString &Text, int &Scan, int &Start);
bool IsChapterOnly(const QString &Reference);
QString FormatPassageCommas(const QString &Reference, TNotePtr VersionPtr);

} // namespace AutoFmt
