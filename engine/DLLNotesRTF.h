#pragma once
// A note's lines as rich-text paragraphs (unit DLLNotes, its rich-text part):
// for the note windows, pop-up windows, printing and the clipboard. Index
// entries, cross-reference lines and deeply indented blocks are tidied first;
// the paragraph tests (NoteParagraph) then decide where paragraphs begin and
// how each is indented, table sections and verse lines are set apart, and
// the in-line codes of every paragraph become RTF through NoteFmt and the
// markup replacement table.
//
// A line may carry as its object a heap TVerseListArray* with the verses it
// refers to; the conversion hands each such list to the paragraph the line
// ends up in and frees the original.
#include "core/KyvTypes.h"
#include "platform/StringList.h"

#include <QString>

namespace DLLNotes {

// Replaces Lines by the note's RTF paragraphs. WordWrap: prose (lines joined
// into paragraphs) rather than poetry (every line a paragraph of its own).
void NoteConvertToRTF(TStringList &lines, bool wordWrap, TNoteType noteType, TNotePtr notePtr, int noteNmbr);
// Emits Paragraph (converted) into Output with the verses gathered so far.
void NoteFmtParagraph(QString &paragraph, TStringList &output, TVerseListArray &verses);
// Removes the index-entry blocks ("&&&", ">>"); a block line that runs away
// is reported with Label and kept. True when some kept line lacks the body
// blank.
bool FormatDeleteFootNoteIndexEntries(TStringList &lines, const QString &label);
// Indents the continuation lines of "&&&" index entries.
void FormatBookIndex(TStringList &lines);
// Joins consecutive cross-reference lines ("#" first) into the first.
void FormatCombineCrossReferences(TStringList &lines);
// Sets blocks indented by eight or more blanks after an empty line in poetry
// mode (between " \=" and " \+").
void FormatTemporaryPoetryMode(TStringList &lines);

} // namespace DLLNotes
