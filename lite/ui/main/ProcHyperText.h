#pragma once
// Following a link: the link tapped in a text window (or chosen in the
// library dialog) is parsed and its target opened: verses in the default
// version's hypertext window, Strong's entries in the lexicons window, topics
// in the dictionaries or books window, notes in the commentaries or themes
// window, pictures in the picture viewer, "$Index" and "$Library" notes in
// the book and library dialogs. A word that is no link is looked up in the
// system dictionary. Web and document links open nothing; no link text ever
// reaches a program or a shell.
#include <QString>

class QWidget;
class TPaint;

namespace ProcHyperText {

// The tapped text as the text box gives it (a link with its leading format
// character, a "{...}" link or a plain word). Caller is the main window or
// the dialog the link was chosen in (only the main window's links go onto
// the back history).
bool ProcessHypertext(TPaint *paint, const QString &text, QWidget *caller);
bool ProcessLink(const QString &text, QWidget *caller);
// Note N of the module as a table of contents or a library, in its dialog.
bool ProcessIndices(const QString &moduleAbr, int noteNumber);

} // namespace ProcHyperText
