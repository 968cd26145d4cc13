#pragma once
// The translation tools' hooks. All are seams inside this library, set by
// Translation::InstallServices: the job tests play the normalisation,
// splitter, word count and checks with small stand-ins so that each test's
// document stays a few readable lines, and the Spanish tests give the book
// names and wide-character marks without the conversion's tables.
//
// The steps of the HTML pipeline that the preparation, the web articles and
// the workbench's Update call in the normalisation, splitter and caption
// units. Where no routine is set (a test that leaves a step out), the default
// writes "<routine> not built" to the publisher log and answers failure, so a
// run that needs one stops instead of writing half-made files.
#include "core/Services.h"
#include "platform/StringList.h"

#include <QString>

namespace TranslationHooks {

// Test seams: every member below, for the job and Spanish tests above.
struct THooks {
    THooks();
    // Repairs of the raw English lines before normalisation.
    Services::THook<bool(TStringList &Lines)> FixHtmlTextMarkupBeforeProcessing;
    // Normalisation: afterwards every command stands on a line of its own and
    // every run of text on one line.
    Services::THook<bool(TStringList &Lines, const QString &ModuleAbr)> PrepareEnglishHTMLFileForProcessing;
    // The HTML entities of every line replaced; unknown ones reported.
    Services::THook<bool(TStringList &Lines)> ProcessHtmlMetaCharacters;
    // Writes the parts of the saved work file FileName for the service.
    Services::THook<bool(TStringList &Lines, const QString &FileName, const QString &Language)> GoogleSpiltFiles;
    // The words of Lines; appends the file's count line to Counts.
    Services::THook<int(const TStringList &Lines, TStringList &Counts, const QString &FileName)> CalculateWordCount;
    // Closed captions: an HTML file beside every English caption file.
    Services::THook<bool(const QString &Folder, const QString &Language)> ConvertClosedCaptionFilesToHTML;
    // The translated caption file of one article.
    Services::THook<bool(const TStringList &Html, const QString &FileName, const QString &Language,
                         const QString &Folder)>
        ConvertHTMLToClosedCaption;
    Services::THook<bool(TStringList &Lines)> FixOrphanPunctuation;
    Services::THook<bool(const TStringList &Lines, const QString &FileName)> CheckForBalancedSpanishPunctuation;
    // True when the service left the end of a part untranslated.
    Services::THook<bool(const TStringList &English, const TStringList &Translated, const QString &FileName)>
        IsTranslationLimitExceded;

    // The Spanish conversion's: the book names of a hypertext passage in the
    // target language (until installed the text stays English), and the
    // marks of wide characters in lines (until installed the check logs that
    // it is not built and changes nothing).
    Services::THook<QString(const QString &Text)> ConvertEnglishBibleNamesToTargetLanguageInHypertext;
    Services::THook<bool(TStringList &Lines)> FlagUnicodeCharacters;
};
THooks &Hooks();

} // namespace TranslationHooks
