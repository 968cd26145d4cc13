#pragma once
// The status line of the main window and the search range: which default
// modules are in use, whether scrolling is synchronised and which desktop is
// loaded, and the range text searches use, read into its first and last
// verse and written back as references.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

class TMdiFormState;

namespace StatusLine {

// "(" + Bible + "* / " (synchronised) or " / " + the four defaults joined by
// " | " + ")" + four blanks + "[" + desktop title + "]", trimmed.
QString StatusText(const QString &Bible, bool Sync, const QStringList &Defaults, const QString &DeskTopTitle);
// The same from the catalogue: the main Bible version and the default
// modules of NTS, TPC, GRK and HEB (an empty name for a kind without one).
QString StatusUpDtText(bool Sync, const QString &DeskTopTitle);

// The range of RangeText in Bible NotePtr: SearchLow, SearchHigh and the
// two range texts ("first reference - last reference"). A text that cannot
// be read gives the module's default range (apocrypha modules their own,
// an empty text the whole Bible); one that still cannot be read leaves the
// verse numbers as they were and both texts empty.
// The range tried when a module cannot read the text it was given: "APC"
// "1es - 2ma", "RAPC" "1es - 2ps", "Koran" its suras (any case); for other
// modules "ge - re" for an empty text, else the text itself.
QString DefaultRange(const QString &Abbreviation, const QString &RangeText);
void SetRng(TMdiFormState &State, TNotePtr NotePtr, const QString &RangeText);

} // namespace StatusLine
