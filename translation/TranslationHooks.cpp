/*
 * Builds the one shared set of translation hooks and gives each hook a fallback to run until a
 * real routine is set. The constructor pairs each hook's name with its fallback, and Hooks() hands
 * out the same object to the code that installs routines and to the code that calls them. A
 * routine set through one reference is therefore seen through the others.
 */
#include "translation/TranslationHooks.h"
#include "core/HookGroup.h"
#include "translation/Spanish.h"

#include "translation/LanguageTranslationTool.h"

namespace TranslationHooks {

namespace {

// A must be spelled out at each use, references included, since nothing in the arguments lets the
// compiler deduce it. Name is kept as a bare pointer, so pass a string literal or other text that
// outlives the hook.
template <typename R, typename... A>
std::function<R(A...)> NotBuilt(const char *Name, R Result)
{
    // The arguments are unnamed and ignored, so output lists stay as they were: the
    // CalculateWordCount fallback returns 0 and adds no line to Counts.
    return [Name, Result](A...) {
        LanguageTranslationTool::LogMessage(QStringLiteral("*** ") + QLatin1String(Name) +
                                            QStringLiteral(" not built"));
        return Result;
    };
}

} // namespace

// Result must be the value that means failure for that hook. For IsTranslationLimitExceded this is
// true, the reverse of the other bool hooks.
THooks::THooks()
    : FixHtmlTextMarkupBeforeProcessing(
          "GoogleHTMLTranslateFormatter.FixHtmlTextMarkupBeforeProcessing",
          NotBuilt<bool, TStringList &>("FixHtmlTextMarkupBeforeProcessing", false)),
      PrepareEnglishHTMLFileForProcessing(
          "GoogleHTMLTranslateFormatter.PrepareEnglishHTMLFileForProcessing",
          NotBuilt<bool, TStringList &, const QString &>("PrepareEnglishHTMLFileForProcessing", false)),
      ProcessHtmlMetaCharacters("GoogleHTMLTranslateFormatter.ProcessHtmlMetaCharacters",
                                NotBuilt<bool, TStringList &>("ProcessHtmlMetaCharacters", false)),
      GoogleSpiltFiles("GoogleToolKit.GoogleSpiltFiles",
                       NotBuilt<bool, TStringList &, const QString &, const QString &>("GoogleSpiltFiles", false)),
      CalculateWordCount("GoogleHtmlTextConversionRtns.CalculateWordCount",
                         NotBuilt<int, const TStringList &, TStringList &, const QString &>("CalculateWordCount", 0)),
      ConvertClosedCaptionFilesToHTML(
          "GoogleHtmlTextConversionRtns.ConvertClosedCaptionFilesToHTML",
          NotBuilt<bool, const QString &, const QString &>("ConvertClosedCaptionFilesToHTML", false)),
      ConvertHTMLToClosedCaption(
          "GoogleHtmlTextConversionRtns.ConvertHTMLToClosedCaption",
          NotBuilt<bool, const TStringList &, const QString &, const QString &, const QString &>(
              "ConvertHTMLToClosedCaption", false)),
      FixOrphanPunctuation("GoogleHtmlTextConversionRtns.FixOrphanPunctuation",
                           NotBuilt<bool, TStringList &>("FixOrphanPunctuation", false)),
      CheckForBalancedSpanishPunctuation(
          "GoogleHtmlTextConversionRtns.CheckForBalancedSpanishPunctuation",
          NotBuilt<bool, const TStringList &, const QString &>("CheckForBalancedSpanishPunctuation", false)),
      IsTranslationLimitExceded(
          "GoogleHtmlTextConversionRtns.IsTranslationLimitExceded",
          NotBuilt<bool, const TStringList &, const TStringList &, const QString &>("IsTranslationLimitExceded",
                                                                                     true)),
      ConvertEnglishBibleNamesToTargetLanguageInHypertext(
          "GoogleToolKit.ConvertEnglishBibleNamesToTargetLanguageInHypertext",
          [](const QString &Text) {
              Spanish::SysLog(QStringLiteral("*** ConvertEnglishBibleNamesToTargetLanguageInHypertext not built"));
              // The text result has no failure value, so only the log line shows that no names
              // were converted.
              return Text;
          }),
      FlagUnicodeCharacters("GoogleToolKit.FlagUnicodeCharacters", [](TStringList &) {
          Spanish::SysLog(QStringLiteral("*** FlagUnicodeCharacters not built"));
          return false;
      })
{
}

THooks &Hooks()
{
    // Built on the first call, so code running during static initialisation can use it safely
    // whatever the order of the source files.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });

} // namespace TranslationHooks
