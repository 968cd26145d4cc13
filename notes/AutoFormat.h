#pragma once
// The auto formatter's driver (unit AutoFmt): the order in which the rule
// families run over a note, and the three ways in which it is started: the
// editor's Auto Format on its work space (AutoFormat), the paragraph reflow
// of Format All Paragraphs, Save Exit and the exporters (FormatNote), and the
// System Tools run over a whole note set (AutoFormatNoteSet).
//
// A failure of the paragraph formatter never leaves these routines as an
// exception: FormatNote answers false and leaves the lines as they were, so
// an editor command or a tool run can report it and go on.
#include "core/KyvTypes.h"
#include "engine/NoteParagraph.h"

#include <QString>
#include <QStringList>

class TStringList;
class TSystemTools;

namespace AutoFmt {

// Formats *WorkSpace.Lines from WorkSpace.NoteLine on (the lines above are
// left as they are). Errors gets the HTML converter's lines of codes it could
// not convert. False when the user declined at the embedded-footnote question
// or the note has an odd number of straight double quotes; the lines are
// then as the first steps left them.
bool AutoFormat(TWorkSpace &WorkSpace, QStringList &Errors);

// Converts Greek and Hebrew and reflows every paragraph of *WorkSpace.Lines,
// the last first. False when the paragraph formatter failed twice on one
// paragraph: the lines are left as they were and Failure (when given) says
// where.
bool FormatNote(TWorkSpace &WorkSpace, QString *Failure = nullptr);
// A work space of the given note over Lines, read in the default Bible.
bool FormatNote(TNoteType NoteType, TNotePtr NotePtr, int NoteNmbr, TStringList &Lines);
bool FormatNote(TStringList &Lines);

// The first line of the paragraph that holds Row and the paragraph's kind:
// prose inside formatted text (and always in a Strong's note set), poetry
// (lines kept as they stand) outside it.
int FindFirstLineInParagraph(const TStringList &Lines, int Row, NoteParagraph::TTextType &TextType);
int FindFirstLineInParagraph(const QStringList &Lines, int Row, NoteParagraph::TTextType &TextType);

// The System Tools action over a whole note set. After the basic-mode
// question: true when any error line was logged. Basic mode: false when a
// write failed.
bool AutoFormatNoteSet(const QString &ModuleAbr);
bool AutoFormatNoteSetBasic(const QString &ModuleAbr);
// Registers the action with the tool runner.
void RegisterAutoFormatNoteSet();

// A note-set run ends after this many missing notes in a row (sets other
// than commentaries).
inline constexpr int MaxMissingNotes = 1000;
inline constexpr int LastNoteNumber = 31102;

} // namespace AutoFmt
