#pragma once
// Notes in the program's markup as HTML, and translated HTML back to markup
// (unit Cnvt2HTM). The HTML form of a printed note, the remote request for a
// module's text and the translation tools convert a note's lines here; the
// print dialog joins the documents of one output file into one.
//
// Every routine works in place on the lines, one line of text an entry, and
// keeps no state between calls: the paired codes' open/closed flags and the
// poetry state live for one ConvertToHTML call and carry from line to line
// within it.
//
// The way back is knowingly lossy, and the translation tools rely on it:
// HTML that two paired codes share comes back as the later code of the table
// ("\@" italics returns as "\;" Latin, "\~" Greek as "\^" Hebrew), and a
// footnote returns inside two small codes, "\!{...}\!", since its braces
// went out inside "<small>" and "</small>".
#include <QString>

class TStringList;

namespace Cnvt2HTM {

// The open/closed flags of the nine paired codes, one bit a row of the
// table (bold first); all clear at the start of a conversion.
using TCodeState = unsigned;

// Every line of the translation tools' own HTML files holds this line
// without its last two characters.
extern const QString GeneratorLine;
// The paragraph margins that a document without paragraph mode declares.
extern const QString StyleHead;
// An empty paragraph without margins: the space between two poetry blocks.
extern const QString BlankSpacerParagraph;
// The opening of a paragraph without margins, closed by "</P>".
extern const QString ZeroMarginParagraph;

// The HTML of a paired code: its opening HTML when the code's flag is clear,
// its closing HTML when set, and the flag toggled. Empty, State unchanged,
// when Code (backslash and one character, exact case) is no paired code.
QString GetBalancedCode(const QString &code, TCodeState &state);
// Paired-code HTML back to markup; where two codes share their HTML the
// later code of the table wins (see above).
QString RestoreKYVBalancedCodes(const QString &text);
// One line of a poetry block: its leading blanks as non-breaking spaces in a
// paragraph without margins, or (paragraph mode) the line as a paragraph.
// Empty for a blank line. LineNo, the line's number in its block, does not
// change the result.
QString FormatPoetryLine(const QString &line, int lineNo, bool paragraphMode);

// A note's lines as HTML. AddWrapper makes a whole document of them;
// ParagraphMode writes paragraphs as "<p>" ... "</p>" and keeps the "#" of
// bolded links; CharacterReferences writes every character outside 32..127
// as "&#" + decimal code + ";".
void ConvertToHTML(TStringList &lines, bool addWrapper, bool paragraphMode, bool characterReferences);
// Wraps the lines into a document: "<html>", the generator line, the style
// head (outside paragraph mode), the lines, "</html>".
void AddHtmlFileType(TStringList &lines, bool paragraphMode);
// Joins the documents that follow each other in Lines into one: each inner
// boundary ("</html>" then "<html>") goes; the later documents' generator
// lines and style heads stay.
void DeleteHtmlHeaders(TStringList &lines);
// Translated HTML back to markup: every "<p>" inside a line starts a line of
// its own, the document's first and last lines go when they hold nothing but
// tags (a line with text is never dropped), paired-code HTML becomes markup,
// "<p>" and "</p>" go, "&amp " becomes "&", and the note's lines are tidied.
// A list of two lines or fewer is left as it is. Other tags, character
// references and stray brackets stay as they are.
void ConvertFromHTML(TStringList &lines);

} // namespace Cnvt2HTM
