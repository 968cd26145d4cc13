#pragma once
// The tables of the HTML/XML tag interpreter and its small routines: tags,
// attribute keywords, modifiers, fonts, languages, and the format slots whose
// codes open and close bold, italics, underlining and the other formats of
// the note markup.
#include <QString>
#include <QStringList>

namespace Html2kyv {

constexpr int kTagCount = 91;
// The state number (1..91) of a command, looked up by its first word lower-
// cased, cut at "=" and cut after a ":" (o:p looks up o:); 5 for a command
// beginning with "!" or "st1"; 0 for a tag no table knows.
int TagState(const QString &command);
QString TagName(int state); // "" outside 1..91

// Takes the next item off the front of Line: a tag runs from "<" to the
// first ">", a text up to the next "<" or the end. ". . ." becomes "…".
QString GetItem(QString &line);
// An item of three characters or more between "<" and ">".
bool IsTag(const QString &item);

enum TThmlSubClasses { tcTitle, tcClass, tcFont, tcId, tcLang, tcN, tcPassage, tcFace, tcText, tcDictionary };
QString KeyWord(TThmlSubClasses keyword);
// The value of Keyword's attribute in Tag text: "=" reads as a blank, tokens
// are taken in pairs. Title, font, passage and text keep their case, the rest
// is lower-cased; a missing dictionary value reads "1".
QString ScanForKeyWord(const QString &tagText, TThmlSubClasses keyword);
// 1 contents, 2 footnote, 3 foreward, 4 indexes, 5 titlepage, 6 footnotenumber.
int GetModifier(const QString &value);
// The font table's number of the keyword's value (cut before "-" and ","); an
// unknown name other than "Arial" adds "Unknown Font: " + name and gives 0.
int GetFont(const QString &tagText, TThmlSubClasses keyword, QStringList &errors);
enum TThmlLanguage { tlNone, tlGreek, tlHebrew, tlLatin };
TThmlLanguage GetLanguage(const QString &tagText);
bool IsGreekFont(int font);
bool IsHebrewFont(int font);
bool IsTransliterationFont(int font);

// The nine format slots: 0 bold, 1 italics, 2 underline/red, 3 normal size,
// 4 large, 5 small, 6 anchor braces, 7 subscript, 8 superscript.
constexpr int kSlotCount = 9;
struct TFormatSlots {
    bool requested[kSlotCount] = {};
    bool active[kSlotCount] = {};
    int count[kSlotCount] = {};
};
QString SlotCode(int slot, bool closing);
// Opening: the opening codes of the requested and active slots that have not
// emitted text yet. Closing: the closing codes of those that have, whose
// counts go back to 0 (the flags stay, the format opens again with new text).
QString GetFontCodes(TFormatSlots &formats, bool closing);
// Opens Slot (only in no language or Latin) or closes it, the closing code
// going right after the paragraph's last non-blank character when the slot
// emitted text.
void SetState(QString &paragraph, TFormatSlots &formats, TThmlLanguage language, bool closing, int slot);

} // namespace Html2kyv
