#pragma once
// A whole note set through the outside machine-translation service (unit
// GoogleToolKit): its notes reduced to translatable paragraphs, everything
// that must come back untouched (note numbers, links, footnotes, Greek and
// Hebrew, index lines, long numbering labels) swapped for numbered
// placeholders kept in a side file, and the text written as HTML part files;
// then the translated parts read back into a note export text whose notes
// are translation items, with their mark-up checked against the English.
//
// Files, all in the conversion folder (LanguageConversion.h):
//   Name + "HyperTxt.Txt" after a point   line k is the text behind placeholder k
//   Name + three digits + ".Eng.html"     English parts for the service
//   Name + three digits + "." + prefix + ".html"   what the user saves back
//   "_" + Name [+ prefix] + ".Exp"        the restored set of translation items
//
// Everything reports through LanguageConversion::LogMessage; a step that
// could not write a file logs it and answers false.
#include "core/KyvTypes.h"
#include "platform/StringList.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace GoogleToolKit {

// ---- shared formats ------------------------------------------------------------------------

// "ᴁ" + five digits + "ᴂ".
QString BuildNoteSeparator(int NoteNumber);
bool IsNoteSeparator(const QString &Line);
// "$$$ " + the five digits of a separator line.
QString BuildEXPSeparator(const QString &Line);
// "VICI[999-" + Id + "-998]".
QString BuildHyperTextMarker(int Id);
QString FileNameForModule(const QString &Name, const QString &Suffix);
// Conversion folder + Name + three-digit Part + ".Eng.html" / "." + prefix + ".html".
QString FileNameForTranslation(const QString &Name, int Part);
QString FileNameAfterTranslation(const QString &Name, int Part);
QString HyperTextFileName(const QString &Name);
// The most parts a set may have: part numbers have three digits.
constexpr int MaxParts = 1000;

// The translation item's separator line "!!{" + 19 em dashes + "}".
QString ItemSeparatorLine();

// ---- preparation ---------------------------------------------------------------------------

bool PrepareNotesetForTranslation(const QString &Module, const QString &Name, int FirstNote, int LastNote);
bool GetNote(TNoteType NoteType, TNotePtr NotePtr, int NoteNumber, TStringList &Lines);
void ExtractTextFromNote(const TStringList &Note, TStringList &Out, const QString &Label, int FirstParagraph);
int FindStartOfLexiconEntryToTranslate(const TStringList &Lines, int &FirstLine);
void FormatPoetryForTranslation(TStringList &Lines);
void FormatIndexForTranslation(TStringList &Lines);
void ExtractHyperTextFromNote(TStringList &Lines, TStringList &HyperText);
void ExtractHyperTextForCodes(TStringList &Lines, TStringList &HyperText, const QString &Opening,
                              const QString &Closing);
QString ConvertEnglishBibleNamesToTargetLanguageInHypertext(const QString &Text);
QString GetTargetLanguageBookName(const QString &Name);
// The abbreviations a target language expands; empty for a language without a table.
struct TAbbreviation {
    QString English;
    QString Target;
};
const QList<TAbbreviation> &AbbreviationTable(const QString &LanguagePrefix);
void ConvertEnglishAbbreviationsToTargetLanguage(TStringList &Lines);
// One line: each entry of the table applied where it begins a word (an
// entry that begins with a mark applies anywhere).
QString ConvertEnglishAbbreviationsInLine(const QString &Line);
void ConvertTextToHTML(TStringList &Lines);
void FormatItalicsForTranslation(TStringList &Lines);
QString ConvertAsciiQuotesToUnicode(const QString &Text);
// Writes Lines as English parts of Name (old parts of Name removed first);
// false, writing and removing nothing, when they would need more than
// MaxParts parts, and false when a part could not be written.
bool SaveFileInPartsForTranslation(const TStringList &Lines, const QString &Name);

// The conversion folder's "Replace.Lst" lies in the module's note-control
// folder while the module is prepared; the module's own list is put aside
// and comes back when the guard ends, also after a failure.
class TReplaceListGuard {
public:
    explicit TReplaceListGuard(const QString &Module);
    ~TReplaceListGuard();
    TReplaceListGuard(const TReplaceListGuard &) = delete;
    TReplaceListGuard &operator=(const TReplaceListGuard &) = delete;
    QString CopyPath() const { return copy_; }

private:
    QString copy_;
    QString kept_;
};

// ---- restoration ---------------------------------------------------------------------------

bool RestoreNotesetAfterTranslation(const QString &Module, const QString &Name, bool LexiconEntry);
// The output note set's file name.
QString RestoredNoteSetFileName(const QString &Name);
void AssembleFileInPartsAfterTranslation(TStringList &Lines, const QString &Module, const QString &Name);
QString FixGoogleTranslateChanges(const QString &Text);
void ConvertHTMLToText(TStringList &Lines);
void FormatItalicsAfterTranslation(TStringList &Lines);
void RestoreHyperTextAfterTranslation(const QString &Module, const QString &Name, TStringList &Lines);
QString RestoreHyperTextForLine(const QString &Line, const TStringList &HyperText, const QString &NoteName);
void FormatPoetryAfterTranslation(TStringList &Lines);
void FormatIndexAfterTranslation(TStringList &Lines);
void FormatNoteSetAfterTranslation(TStringList &Lines);
void FormatTextAfterTranslation(TStringList &Lines);
void FormatLine(const QString &Line, int FirstIndent, int RestIndent, int Width, TStringList &Out, bool Poetry);
void AddEnglishNoteSetToTranslatedNoteSet(const QString &Module, const QString &Name, TStringList &Lines);
bool ExtractTranslation(const QString &Name, int FirstNote, int LastNote);
bool ExtractTranslationFromNote(TStringList &Lines);
QChar FormatQuoteMismatch(QChar EnglishQuote, QChar TranslatedQuote);

// ---- mark-up checks ------------------------------------------------------------------------

struct TMarkupCode {
    int Level = 0;
    QString Code;
    int Count = 0;
};
using TMarkupCodes = QList<TMarkupCode>;

void FlagMissingMarkupsInNote(TStringList &Lines, TMarkupCodes &MarkupCodes, bool LexiconEntry,
                              const QString &NoteName);
void FlagMissingMarkupsInNote(QStringList &Lines, bool LexiconEntry);
void FlagMissingMarkupsInNoteSet(TStringList &Lines, bool LexiconEntry);
void FlagUnicodeCharacters(TStringList &Lines);
// Logs "Missing Header for <file> " + number for each note of the English
// part that the restored part lacks; HyperText resolves separators that
// stand behind placeholders. True when none is missing.
bool CheckForMissingHeaders(const TStringList &EnglishPart, const TStringList &TranslatedPart,
                            const QString &FileName, const TStringList *HyperText = nullptr);

} // namespace GoogleToolKit
