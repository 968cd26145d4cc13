#pragma once
// What the publisher's tab of the workbench decides without its widgets
// (unit LanguageTranslationTool): module abbreviations and the file names
// derived from them, the five publisher options and the word limit, which
// publisher commands the files in the working folder allow, and the
// repairs of part names the translation service hands back.
#include "core/KyvTypes.h"

#include <QString>
#include <QStringList>

namespace LanguageTranslationTool {

// The language of the module in work (lcUndefined before a choice).
extern TLanguageCode TargetLanguageCode;

// ---- abbreviations: stem, ".", three-letter language
bool IsValidTranslationModuleAbr(const QString &Abr);
// "Esp" of "_A_230306_01.Esp"; empty for an invalid abbreviation.
QString ExtractTargetLanguage(const QString &Abr);
// The English HTML file's name (no folder): the abbreviation up to its
// first "." and ".html"; empty for an invalid abbreviation.
QString ExtractEnglishHTMLFile(const QString &Abr);

// The three files the publisher commands look for in the working folder.
struct TPublisherFiles {
    QString English;          // prefix.html
    QString JoinedEnglish;    // prefix.Xlate.html
    QString JoinedTranslated; // prefix.Xlate.Esp.html
};
TPublisherFiles PublisherFileNames(const QString &WorkingDirectory, const QString &Abr);
// Part n of a joined file (Language may be empty): prefix[.Lang].nnn + Ext.
QString FilePartName(const QString &JoinedFile, const QString &Ext, const QString &Language, int PartNmbr);

// ---- options: five "1"/"0" words, one per check box
enum TPrepareOption {
    poDebugMode,
    poBasicGoogleTranslate,
    poClosedCaption,
    poLowerCaseFileName,
    poRadioScript,
    PrepareOptionCount
};
const QStringList &PrepareOptionCaptions();
QString GetHTMLPrepareOptions(const QList<bool> &Checked);
// Checked[n] from word n+1 of Text; a word other than a truth value is
// reported and reads as unchecked.
QList<bool> SetHTMLPrepareOptions(const QString &Text);
// The file type rule of the check boxes: closed captions when the working
// folder holds "*.srt" files, never together with a radio script.
void ApplyPrepareOptionRules(QList<bool> &Checked, bool ClosedCaptionFiles);
bool IsBasicGoogleTranslate();
bool IsClosedCaption();
bool IsUseLowerCaseFileName();
bool IsRadioScript();
bool IsFrench();
bool IsSpanish();

// ---- word limit
// An empty, non-numeric or "0" limit reads as 4750 and is stored so.
int GetWordLimit();
void SetWordLimit(int Limit);

// ---- publisher commands allowed by the files present
struct TPublisherCommands {
    bool Prepare = false;
    bool Assemble = false;
    bool Create = false;
    bool PublisherTab = false;
};
struct TPublisherCaptions {
    QString Prepare = QStringLiteral("Prepare HTLM/CC Files For Google Translate");
    QString Assemble = QStringLiteral("Assemble HTML/CC after Google Translation into Module for Checking");
    QString Create = QStringLiteral("Create Formatted and Translated HTML/CC for Publishing");
};
// Logs why each command stays disabled. ItemIndexBuilt: the module's item
// index is in place. Renames returned parts as the options ask.
TPublisherCommands EnableDisablePublisherCommands(const QString &WorkingDirectory, const QString &Abr,
                                                  const QString &TargetLanguage, bool ItemIndexBuilt,
                                                  const TPublisherCaptions &Captions = {});

// ---- part names the service hands back
// Every file of Dir with an all-digit extension other than ".801" gets
// ".html" appended; the result is that of the last rename.
bool AddHtmlSuffixes(const QString &Dir);
// Basic service only: translated parts that came back without ".Txt" get it.
bool AddTextExtToGoogleTranslatedFileParts(const QString &JoinedEnglish, const QString &Language);
// Translated part 1 of JoinedEnglish exists (".Txt" for the basic service,
// ".html" otherwise); PartName receives its name.
bool GoogleTranslatedFilePartsExists(const QString &JoinedEnglish, const QString &Language, QString &PartName);

// Removes stray note files (t + digits off the note radix) from the
// module's note folder; other unknown files stay and are logged once.
void CleanupDirectory(const QString &Abr);
// Back to a fresh run: language undefined, no unknown file reported yet.
void ResetPublisherState();

} // namespace LanguageTranslationTool
