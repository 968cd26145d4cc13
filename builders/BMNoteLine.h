#pragma once
// Note line preparation: GetNoteLine turns a raw note-file line into a clean
// line of the program's markup and runs the per-line checks; PutNoteLine cuts
// the line for the compiler's tokeniser (token breaks where one written word
// must become several tokens) and writes it with its terminator.
//
// A token break is blank, U+001E, blank: the tokeniser splits there and the
// display shows nothing. Every written text line ends in blank, U+001F.
#include <QString>

namespace StrngLst {
class TStrngLst;
}

namespace BMNoteLine {

inline constexpr QChar kBreakMark = QChar(0x1E);
inline constexpr QChar kLineEnd = QChar(0x1F);
QString TokenBreak();

bool GetNoteLine(QString &line, int &noteNumber, int &lineNumber, const QString &fileName,
                 StrngLst::TStrngLst *&lineFile, bool &indexNote, bool analytical);
bool PutNoteLine(QString line, int noteNumber, int &lastNote, StrngLst::TStrngLst *output);

// The token-break routines, in the order PutNoteLine applies them.
void FixGrkHeb(QString &line, bool greek);
void FixAbbreviations(QString &line);
QString FixNumericPunctuation(const QString &line);
void FixPunctuationImbedded(QString &line, QChar ch, bool both);
void FixXref(QString &line);
void FixCase(QString &line);
void FixLongToken(QString &line);
void FixBlanks(QString &line);
QString FixFootNotesWithPuctuation(const QString &line);
// The clean-up of markup codes that GetNoteLine applies to selected notes.
void FixOrphanFormatCodes(QString &line);

// The 1-based insertion point right of (Leftwards false) or left of the
// special character(s) at Position..Position+Count-1; -1 when there is none.
int IsSpecialCharacters(const QString &text, int position, int count, bool leftwards);

} // namespace BMNoteLine
