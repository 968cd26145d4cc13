#include "translation/TranslationInstall.h"

#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "compiler/ConversionTools.h"
#include "translation/CommentaryComparison.h"
#include "translation/GoogleHTMLTranslateAssemble.h"
#include "translation/GoogleHTMLTranslatePrepare.h"
#include "translation/GoogleHTMLTranslatePublish.h"
#include "translation/Spanish.h"
#include "translation/TranslationHooks.h"
#include "notes/BasicEdHooks.h"
#include "shell/Startup.h"
#include "translation/GoogleHTMLNormalise.h"
#include "translation/GoogleHtmlTextConversionRtns.h"
#include "translation/LanguageTranslationExchange.h"
#include "translation/LanguageTranslationFileSplitter.h"
#include "translation/GoogleToolKit.h"
#include "translation/GoogleToolKitNoteSets.h"
#include "translation/LanguageConversion.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/PrepareWebArticles.h"

namespace Translation {

void InstallHtmlPipelineServices()
{
    // The HTML normalisation steps the preparation and the web articles run.
    TranslationHooks::THooks &pipeline = TranslationHooks::Hooks();
    pipeline.FixHtmlTextMarkupBeforeProcessing.Set([](TStringList &Lines) {
        GoogleHTMLTranslateFormatter::FixHtmlTextMarkupBeforeProcessing(Lines);
        return true;
    });
    pipeline.PrepareEnglishHTMLFileForProcessing.Set([](TStringList &Lines, const QString &ModuleAbr) {
        GoogleHTMLTranslateFormatter::PrepareEnglishHTMLFileForProcessing(Lines, ModuleAbr);
        return true;
    });
    pipeline.ProcessHtmlMetaCharacters.Set(&GoogleHTMLTranslateFormatter::ProcessHtmlMetaCharacters);
    // The parts for the service, the closed captions and the checks of
    // translated text.
    pipeline.GoogleSpiltFiles.Set(&LanguageTranslationFileSplitter::GoogleSpiltFiles);
    pipeline.CalculateWordCount.Set(&GoogleHtmlTextConversionRtns::CalculateWordCount);
    pipeline.ConvertClosedCaptionFilesToHTML.Set(&GoogleHtmlTextConversionRtns::ConvertClosedCaptionFilesToHTML);
    pipeline.ConvertHTMLToClosedCaption.Set(&GoogleHtmlTextConversionRtns::ConvertHTMLToClosedCaption);
    pipeline.FixOrphanPunctuation.Set([](TStringList &Lines) {
        GoogleHtmlTextConversionRtns::FixOrphanPunctuation(Lines);
        return true;
    });
    // The check marks the faults it finds in its own copy; the caller keeps
    // its lines as they are.
    pipeline.CheckForBalancedSpanishPunctuation.Set([](const TStringList &Lines, const QString &FileName) {
        TStringList copy;
        copy.Assign(Lines);
        return GoogleHtmlTextConversionRtns::CheckForBalancedSpanishPunctuation(copy, FileName);
    });
    pipeline.IsTranslationLimitExceded.Set(&GoogleHtmlTextConversionRtns::IsTranslationLimitExceded);
}

void InstallServices()
{
    using namespace LanguageTranslationTool;
    InstallHtmlPipelineServices();
    // The developer conversion tool's Spanish routines, and the steps of the
    // language conversion form they carry out: each step runs with the
    // form's folder, prefix and target Bible, logging to the form.
    TranslationHooks::Hooks().FlagUnicodeCharacters.Set([](TStringList &Lines) {
        GoogleToolKit::FlagUnicodeCharacters(Lines);
        return true;
    });
    TranslationHooks::Hooks().ConvertEnglishBibleNamesToTargetLanguageInHypertext.Set(
        &GoogleToolKit::ConvertEnglishBibleNamesToTargetLanguageInHypertext);
    for (const QString &name : Spanish::StepRoutines())
        LanguageConversion::RegisterStepRoutine(name, [name](const QStringList &Arguments) {
            const LanguageConversion::TConversionSettings &settings = LanguageConversion::Settings();
            Spanish::TContext &context = Spanish::Context();
            context.ConversionFolder = settings.ConversionFolder;
            if (!settings.LanguagePrefix.isEmpty())
                context.LanguagePrefix = settings.LanguagePrefix;
            context.TargetBible = settings.TargetBible;
            context.Log = [](const QString &Text) { LanguageConversion::LogMessage(Text); };
            // The Spanish steps' progress texts begin with their count; their
            // totals ("Count=...") are shown as they stand.
            context.Status = [](const QString &Text) {
                bool counted = false;
                const int n = Text.section(u' ', 0, 0).toInt(&counted);
                if (counted)
                    LanguageConversion::Status(Text.section(u' ', 1), n);
                else
                    LanguageConversion::StatusText(Text);
            };
            return Spanish::RunStep(name, Arguments);
        });
    ConversionTools::CustomRoutines().ConvertRADUSpanish.Set(&Spanish::ConvertRADUSpanish);
    ConversionTools::CustomRoutines().ProcessSpanishBible.Set(&Spanish::ProcessSpanishBible);
    ConversionTools::CustomRoutines().IsSpanishConversion.Set(&Spanish::IsSpanishConversion);
    Services::Translation.InitializationLanguageTranslationTool.Set(&InitializationLanguageTranslationTool);
    Services::Translation.GetLanguageFormValues.Set(&GetLanguageFormValues);
    Services::Translation.SetLanguageFormValues.Set(&SetLanguageFormValues);
    Services::TranslationQueries.IsLanguageTranslationModule.Set(
        [](TNoteType noteType, TNotePtr notePtr) { return IsLanguageTranslationModule(noteType, notePtr); });
    // The note editor's check of a translation item and its Strong's
    // number clicks.
    BasicEd::Hooks().CheckTranslationItem.Set([](QStringList &Lines, bool LexiconEntry) {
        if (!GoogleToolKit::IsLangaugeConversionNote(Lines))
            return false;
        GoogleToolKit::FlagMissingMarkupsInNote(Lines, LexiconEntry);
        return true;
    });
    BasicEd::Hooks().ValidateHtmlTranslationItem.Set([](const QStringList &Lines, QString &Message, int &Line) {
        TStringList lines;
        lines.SetLines(Lines);
        if (!GoogleHTMLTranslateFormatter::IsHtmlForTranslation(lines))
            return true;
        Line = -1;
        return GoogleHTMLTranslateFormatter::ValidateNoteEntryHTMLExt(lines, QString(), Message, Line, true);
    });
    // The Strong's note set, in which a click inside a number selects it.
    SmartMse::Hooks().IsStrongsNoteSet.Set(&LanguageConversion::IsAddStrongsToBibleNoteSet);
    // The editor's hex item, and a failed start keeps the catalogue files,
    // while the workbench is in its debug mode.
    BasicEd::Hooks().IsTranslationDebugMode.Set(&IsDebugMode);
}

void RecoverInterruptedWork()
{
    for (const QString &folder : {KyvTypes::UDPath, KyvTypes::SDPath, KyvTypes::HDPath})
        if (!folder.isEmpty())
            LanguageTranslationTool::RecoverRestoreAsides(folder);
}

} // namespace Translation
