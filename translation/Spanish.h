#pragma once
// Steps that prepare a Spanish edition of the program's reference material
// (unit Spanish): the proper-noun replacement list, the chain-reference
// topic index and the theme index around machine translation, and the
// developer's check of wide characters in a dictionary source file.
//
// Each step of the language conversion form is one routine here. The form
// gives the conversion folder, the language prefix and its log and status
// line through Context() before it runs a step.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "platform/StringList.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Spanish {

struct TContext {
    // With a trailing "/".
    QString ConversionFolder;
    QString LanguagePrefix = QStringLiteral("Esp");
    // The abbreviation of the target-language Bible.
    QString TargetBible;
    std::function<void(const QString &Text)> Log;
    std::function<void(const QString &Text)> Status;
};
TContext &Context();

// Settings ([Registry] of User.Ini): the English Bible the conversions
// compare with, and the three target-language Bibles whose names the first
// step compares (primary, secondary, third).
inline const QString EnglishBibleKey = QStringLiteral("ConversionEnglishBible");
inline const QString StandardizeBiblesKey = QStringLiteral("ConversionStandardizeBibles");
QString EnglishBible();
// Three abbreviations: the setting's, else Defaults, else RVR60 1602PS RV2017.
QStringList StandardizeBibles(const QStringList &Defaults = {});
void SysLog(const QString &Text);

// ---- the proper-noun work list
// The first (and last) verse of Token in Module, each quoted; "***" when the
// search fails.
QString GetReferenceForToken(const QString &Token, const QString &Module);
// The verse's text as characters; empty when it cannot be read.
QString GetVerseText(const QString &Bible, const QString &Reference);
// Every capitalised word of a compiled Bible with its references, sorted.
bool GetProperNamesForBible(const QString &Module, TStringList &List);
// Writes the work list "Replace.Txt"; the status line gets the counts.
bool PrepareProperNounReplaceLst(const QString &Unused);
inline const QStringList &StopWords()
{
    static const QStringList words{"De", "El", "En", "Las", "Lo", "Los", "No", "Si", "Y", "Yo"};
    return words;
}
// Every character neither a letter nor "-" a blank; runs of blanks one; trimmed.
QString ExtractAlphaCharacters(const QString &Text);
// The capitalised words of a verse, stop words left out, each once, sorted.
QStringList GetProperNamesForText(const QString &Text);
// The names whose initial is Word's, as written or folded.
QStringList EliminateNames(const QString &Word, const QStringList &Names);
// Each name that occurs at least twice, once, in descending order.
QStringList EliminateNamesThatOnlyOccurOnce(QStringList Names);
QString MapEnglishWordForComparision(const QString &Word);
QString MapSpanishWordForComparision(const QString &Word);
// Text broken into pieces of about Width characters at blanks, the
// continuation lines indented by three blanks; a piece without a blank is
// cut at Width.
QString FormatLongLine(const QString &Text, int Width = 80);
QString ReplaceListFilename();
// Sorts the edited "Replace.Lst" and drops the lines that replace a word by
// itself and the verse lines of the work list.
bool SortProperNounReplaceLst();

// ---- lexicons
// Header receives the lines before the second empty line of an entry that
// holds "AV-"; empty for other entries. False when such an entry has no
// second empty line.
bool ExtractLexiconHeader(const TStringList &Note, TStringList &Header);
// Header in front of Note (nothing for an empty header). Always true.
bool InsertLexiconHeader(TStringList &Note, const TStringList &Header);
// The entries FirstNote..LastNote of EnglishModule, each from its first
// numbered sense on, as parts of Name for the service, with Name's
// hypertext list.
bool PrepareLexicon(const QString &EnglishModule, const QString &Name, int FirstNote, int LastNote);
// "_" + Name + ".Exp" from the restored module "_" + Name: each entry's
// translation under its English header; an entry without lines or without
// a translation takes the English one. False when a module is missing or an
// entry could not be extracted (logged).
bool ExtractTranslationFromLexicon(const QString &EnglishModule, const QString &Name, int FirstNote, int LastNote);

// ---- chain index and theme index before translation
// The conversion folder's "Replace.Lst" as a replacement list.
bool LoadEnglishNamesToSpanishReplacementList(::TReplaceList &ReplaceList);
// Word's entry in the list; else the target language's book name; else Word.
QString ConvertEnglishNamesToSpanish(const QString &Word, const ::TReplaceList &ReplaceList);
// N + ".Txt" of IndexModule's control folder as parts of N: each topic
// without its number field, its names in the target language, in
// parentheses.
bool FormatThompsonChainIndexFileForTranslation(const QString &N, const QString &N2, const QString &IndexModule);
// The translated parts of N2 and the English index to the pair file.
bool AssembleThompsonChainIndexFileAfterTranslation(const QString &N, const QString &N2, const QString &IndexModule);
// The reference of a verse of the theme index (keyed by verse): in the
// default Bible's form, else by the built-in book table.
QString ThemeIndexReference(int Verse);
// The title lines of the theme index module T: T + ".Eng.Txt", the parts of
// T and an empty hypertext list of T2.
bool PrepareThemeIndexForTranslation(const QString &T, const QString &T2);
bool FormatThemeIndexForTranslation(const QString &T, const QString &T2, const QString &ChainName);
// The translated parts of T2 and T + ".Eng.Txt" to the pair file.
bool AssembleThemeIndexTitlesAfterTranslation(const QString &T, const QString &T2);
// The themes note set through the note-set conversion.
bool FormatThemesForTranslation(const QString &Name, const QString &Name2, const QString &ChainName, int FirstNote,
                                int LastNote);
bool AssembleThemesAfterTranslation(const QString &Name, const QString &Name2, const QString &ChainName);

// ---- chain index and theme index after translation
// The pair files written once the translated parts are assembled (the
// note-set conversion's assembly gives Translated): per line the English
// line and its translation. False, logged, when the line counts differ.
// Chain index: the translation's first letter upper case, and the bold code
// put back around it when the English had it and the service lost it.
bool WriteChainIndexPairs(const TStringList &English, const TStringList &Translated, const QString &N2);
// Theme titles: the points the service put into an index number removed.
bool WriteThemeTitlePairs(const TStringList &English, const TStringList &Translated, const QString &T2);
// N + "." + prefix + ".Wrk" to N2 + "." + prefix + ".Txt": the translated
// titles in topic order.
bool FormatThompsonChainIndexFileAfterTranslation(const QString &N, const QString &N2, const QString &ChainName);
// Whether a theme-index line is a title to translate.
bool IsLineToTranslate(const QString &Line);
// T2 + "." + prefix + ".Wrk" to T2 + "." + prefix + ".Txt": the checked titles.
bool PrepareThemeIndexTitlesForUseAfterTranslation(const QString &T, const QString &T2);
// The abbreviation of the morning-and-evening devotional note set, whose
// links get the language prefix.
inline const QString DevotionalAbrKey = QStringLiteral("DevotionalNoteSet");
// A theme-index line with its links made for the translated index.
QString ProcessThompsonChainEntry(const QString &Line, const QStringList &ChainTitles, const QString &Reference);
// The chain link of a "See Themes on" entry; empty (logged) for a broken one.
QString ConvertThompsonChainEntry(const QString &Line, const QStringList &ChainTitles, const QString &Reference);
// The translated theme index "_" + T + prefix + ".Exp" from the notes of
// Module, the chain titles and the theme titles.
bool CreateThemeIndexExpFileAfterTranslation(const QString &Module, const QString &T, const QString &ChainName);
// The themes index note "_" + Name2 + prefix + ".Exp" from the chain titles.
bool CreateTranslatedThemesIndexEXPFile(const QString &Name, const QString &Name2, const QString &ChainName);

// ---- the developer's dictionary check
// The setting ([Registry] of User.Ini) naming the developer's Spanish
// dictionary source file, read under the developer work folder.
inline const QString SpanishDictionaryFileKey = QStringLiteral("SpanishDictionarySourceFile");
// Marks the wide characters of a text file in place; a file that cannot be
// read is left as it is. False when it could not be read or written.
bool FlagUnicodeInFile(const QString &FileName);
// The desktop title names a Spanish conversion.
bool IsSpanishConversion(const QString &Title);
void ProcessSpanishBible();

// ---- the language conversion form's steps
// The step routines built here, by the names the form's list gives them.
QStringList StepRoutines();
// Runs one of them with the form's arguments (module names, notes); false
// for a name not built here.
bool RunStep(const QString &Routine, const QStringList &Arguments);

} // namespace Spanish
