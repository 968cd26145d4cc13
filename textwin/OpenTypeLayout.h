#pragma once
// What the substitution and positioning tables of an OpenType font (GSUB,
// GPOS, GDEF) can do to plain text. The text box measures a word by adding
// the widths of its characters when no rule of the font can start at any of
// them; these readers find the glyphs at which a rule of a feature that is on
// by default may start, and the glyphs the font classes as marks (their width
// is taken away when shaped).
//
// The readers are conservative: a table they cannot read completely, or a
// form of rule they do not know, makes them answer false, and the caller then
// measures every word of that font by shaping it.
#include <QByteArray>

#include <vector>

namespace OpenTypeLayout {

// GSUB (Positioning false) or GPOS (true) in Table: marks in StartGlyphs
// (indexed by glyph id, grown as needed) every glyph at which a lookup of a
// feature that shaping turns on for horizontal text may start in a text made
// only of PossibleGlyphs (empty: of any glyph); a rule that needs a glyph
// outside them before, within or after it cannot start. Kerning is left out:
// the text box turns it off. An empty table adds nothing. False when the
// table cannot be read or holds a rule this reader does not know.
bool AddShapingStartGlyphs(const QByteArray &table, bool positioning, const std::vector<bool> &possibleGlyphs,
                           std::vector<bool> &startGlyphs);

// GDEF (Table): marks every glyph of the mark class. False when damaged.
bool AddMarkGlyphs(const QByteArray &table, std::vector<bool> &glyphs);

// True for the four-letter feature tags shaping turns on by default for
// horizontal left-to-right text, kerning excepted.
bool IsDefaultFeature(const char tag[4]);

} // namespace OpenTypeLayout
