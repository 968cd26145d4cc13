/*
 * Turns clipboard text holding the translation of one English part into a saved part file.
 * UpdateTranslatedPart works out the file names, then CheckAndSave loads the English, splits the
 * clipboard text into lines, cleans them and has RefusalOf compare the result with the English.
 * The cleaning has to come before the comparison, because the line counts and the first and last
 * lines are judged on the cleaned text. The translated part is written only after the checks have
 * passed, and a failure at any step ends the chain with false.
 */
#include "translation/LanguageTranslationUpdate.h"

#include "core/StrngLstFiles.h"
#include "translation/GoogleHTMLTranslateFormatter.h"
#include "translation/GoogleHTMLTranslatePrepare.h"
#include "translation/TranslationHooks.h"
#include "translation/LanguageTranslationMarkers.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace LanguageTranslationTool {

int PartNumberOfFile(const QString &PartFile)
{
    // Just the last extension is cut before the three characters are taken: "Doc.v2.007.Txt"
    // leaves "Doc.v2.007", then "007", so part 7.
    return QFileInfo(PartFile).completeBaseName().right(3).toInt();
}

namespace {

// The checks of a returned part; empty when it may be saved.
QString RefusalOf(const TStringList &English, TStringList &Translated, const QString &TranslatedFile)
{
    QString word;
    if (GoogleHTMLTranslateFormatter::MissingLineCheck(English.Count(), Translated.Count(), word))
        return QStringLiteral("Lines ") + word + QStringLiteral(" in translation of file <") + TranslatedFile +
               QStringLiteral(">") + QStringLiteral(" Original ") + QString::number(English.Count()) +
               QStringLiteral(" Translated ") + QString::number(Translated.Count());
    // Only the two ends are compared: a part whose first and last lines both equal the English
    // counts as untranslated, whatever stands between them.
    if (English.Count() > 0 && English[0] == Translated[0] &&
        English[English.Count() - 1] == Translated[Translated.Count() - 1])
        return QStringLiteral("Translated File not on the Clipboard but the text is the original untranslated English "
                              "text.");
    if (TranslationHooks::Hooks().IsTranslationLimitExceded(English, Translated, TranslatedFile))
        return QStringLiteral("Untranslated English in file <") + TranslatedFile + QLatin1Char('>');
    return QString();
}

bool CheckAndSave(const QString &EnglishPart, const QString &ClipboardText, const QString &TranslatedFile)
{
    TStringList english;
    if (!StrngLst::LoadFromFileExtended(english, EnglishPart)) {
        DisplayMessage(QStringLiteral("Original Translated File not found <") + EnglishPart + QLatin1Char('>'));
        return false;
    }
    if (ClipboardText.isEmpty()) {
        DisplayMessage(QStringLiteral("Translated File not on the Clipboard. Clipboard is empty."));
        return false;
    }
    // "\r\n" has to be tried first, or a Windows line end would count as two breaks and add a
    // blank line. Empty pieces are kept, so "a\r\nb\r\n" splits into "a", "b" and an empty last
    // line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    TStringList translated;
    translated.SetLines(ClipboardText.split(lineEnd));
    if (IsClosedCaption() && !CheckCCForBlankLines(translated))
        return false;
    if (!DeleteTranslationHeaders(translated))
        return false;
    FixTranslatedTextAfterTranslation(translated);
    // Any result but -1 stops the part here, before it is compared or saved.
    if (MarkerDel(translated) != -1)
        return false;
    const QString refusal = RefusalOf(english, translated, TranslatedFile);
    if (!refusal.isEmpty()) {
        DisplayMessage(refusal);
        return false;
    }
    if (!StrngLst::SaveToFile(translated, TranslatedFile, false)) {
        DisplayMessage(QStringLiteral("Unable to save Translated File <") + TranslatedFile + QLatin1Char('>'));
        return false;
    }
    return true;
}

} // namespace

bool UpdateTranslatedPart(const QString &EnglishPart, const QString &ClipboardText, const QString &EnglishHTMLFile,
                          const QString &TargetLanguage, QString &TranslatedFile)
{
    QString workFile, translatedWork, corrected, target;
    GoogleHTMLTranslateFormatter::SetFileNames(nullptr, EnglishHTMLFile, workFile, translatedWork, corrected, target,
                                               TargetLanguage);
    // The name is handed out before the checks run, so the caller has it after a failure too and
    // the messages can show it.
    TranslatedFile = FilePartName(workFile, QStringLiteral(".Txt"), TargetLanguage, PartNumberOfFile(EnglishPart));
    // An empty target skips the checks and the save, leaving only the message below.
    if (!target.isEmpty() && CheckAndSave(EnglishPart, ClipboardText, TranslatedFile))
        return true;
    DisplayMessage(QStringLiteral("Contact supervisor about being unable to Translated File <") + TranslatedFile +
                   QStringLiteral(">") + QStringLiteral(" Translate as many of the remaining files as possible."));
    return false;
}

} // namespace LanguageTranslationTool
