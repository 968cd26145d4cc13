#pragma once
// The steps of the HTML pipeline that the preparation, the web articles and
// the workbench's Update call in the normalisation, splitter and caption
// units. Until those units install them, each stand-in writes
// "<routine> not built" to the publisher log and answers failure, so a run
// that needs one stops instead of writing half-made files.
#include "core/Services.h"
#include "platform/StringList.h"

#include <QString>

namespace HtmlPipelineHooks {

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
};
THooks &Hooks();

} // namespace HtmlPipelineHooks
