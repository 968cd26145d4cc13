/*
 * Works out which publisher commands the working folder allows and mends the names of translated
 * parts. EnableDisablePublisherCommands ties most of it together: it derives file names from the
 * module abbreviation, tests for them on disk, renames returned parts on the way and logs why a
 * command is refused. The option queries parse HTMLPrepareOptionsValue again on each call, so that
 * text has to be set before the commands are worked out. CleanupDirectory works apart from this on
 * the module's note folder and shares its set of reported paths with ResetPublisherState.
 */
#include "translation/LanguageTranslationPublisher.h"

#include "core/CommonNoteSets.h"
#include "core/DllMisc.h"
#include "core/IOLibRecordFiles.h"
#include "core/MDialog.h"
#include "core/WinSysFiles.h"
#include "engine/BibleFil.h"
#include "translation/LanguageTranslationTool.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace LanguageTranslationTool {

// IsFrench and IsSpanish answer from this value, so both are false until a language is chosen.
TLanguageCode TargetLanguageCode = lcUndefined;

namespace {

const QString Xlate = QStringLiteral(".Xlate");
const QString Html = QStringLiteral(".html");
const QString Txt = QStringLiteral(".Txt");

// An empty folder gives the bare name; joining it with a slash would point at the root instead.
QString InFolder(const QString &Folder, const QString &Name)
{
    if (Folder.isEmpty())
        return Name;
    return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

// Words count from 1, so Word is the TPrepareOption value plus one: poRadioScript is 4 and is read
// as word 5. A missing word is false without asking StrToBoolEx.
bool OptionWord(int Word)
{
    const QString word = DllMisc::Token(HTMLPrepareOptionsValue, Word);
    return !word.isEmpty() && BibleFil::StrToBoolEx(word);
}

// Empty text is false, so a file without a suffix is not taken for a numbered part. The plain
// range test also keeps out digits of other scripts.
bool IsAllDigits(const QString &Text)
{
    if (Text.isEmpty())
        return false;
    for (const QChar c : Text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Files the module's note folder may hold besides its note files.
bool IsKeptFile(const QString &Name)
{
    // The suffix is what follows the last point, in any case: "Words.old.ZIP" is kept as a zip
    // file.
    const QString suffix = QFileInfo(Name).suffix();
    for (const char *kept : {"Exp", "zip", "801"})
        if (suffix.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0)
            return true;
    for (const char *kept : {"Replace.Lst", "Articles.Txt"})
        if (Name.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Accepts any count of digits and either case, so "t7" and "T00018" both pass. Whether the number
// is a proper one is left to IsNoteFileOnRadix.
bool IsNoteFileName(const QString &Name)
{
    return Name.size() > 1 && Name.at(0).toLower() == QLatin1Char('t') && IsAllDigits(Name.mid(1));
}

// A note file of radix 4: "t" and five digits, a multiple of four.
bool IsNoteFileOnRadix(const QString &Name)
{
    // "t00016" passes as 16 % 4 is 0; "t00018" leaves 2 and "t0016" has five characters, so both
    // fail. The length test also keeps the number well within an int.
    return Name.size() == 6 && IsNoteFileName(Name) && Name.mid(1).toInt() % 4 == 0;
}

// Lives as long as the program, so a path stays known between calls of CleanupDirectory.
QSet<QString> &ReportedStrayFiles()
{
    static QSet<QString> reported;
    return reported;
}

// Announce adds a log line and a box that names both files; it has no effect on a failed rename,
// which the caller sees from the result.
bool RenamePart(const QString &From, const QString &To, bool Announce)
{
    const bool renamed = IOLib::FileRename(From, To);
    if (renamed && Announce) {
        const QString text = QStringLiteral("Translated File part renamed from <") + From + QStringLiteral("> to <") +
                             To + QLatin1Char('>');
        LogMessage(text);
        MDialog::MessageDialogRtn(text, QStringLiteral("Copy To Clipboard"), 0, MDialog::mtInformation,
                                  {MDialog::mbOK});
    }
    return renamed;
}

} // namespace

// ---- abbreviations

bool IsValidTranslationModuleAbr(const QString &Abr)
{
    // The point must stand fourth from the end with at least one character before it: "A.Esp"
    // passes, ".Esp" does not. The three characters after it are not checked against known
    // languages.
    return Abr.size() >= 5 && Abr.at(Abr.size() - 4) == QLatin1Char('.');
}

QString ExtractTargetLanguage(const QString &Abr)
{
    if (!IsValidTranslationModuleAbr(Abr))
        return QString();
    // The search finds the first point, so the stem must hold none of its own for these three
    // characters to be the language.
    return Abr.mid(Abr.indexOf(QLatin1Char('.')) + 1, 3);
}

QString ExtractEnglishHTMLFile(const QString &Abr)
{
    if (!IsValidTranslationModuleAbr(Abr))
        return QString();
    return Abr.left(Abr.indexOf(QLatin1Char('.'))) + Html;
}

TPublisherFiles PublisherFileNames(const QString &WorkingDirectory, const QString &Abr)
{
    const QFileInfo info(Abr);
    const QString prefix = info.completeBaseName();
    // Without a suffix ext stays empty, and the two joined names become the same. With "Words.Esp"
    // in "/work" the results are "/work/Words.html", "/work/Words.Xlate.html" and
    // "/work/Words.Xlate.Esp.html", in the field order of TPublisherFiles.
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    return {InFolder(WorkingDirectory, prefix + Html), InFolder(WorkingDirectory, prefix + Xlate + Html),
            InFolder(WorkingDirectory, prefix + Xlate + ext + Html)};
}

QString FilePartName(const QString &JoinedFile, const QString &Ext, const QString &Language, int PartNmbr)
{
    const QFileInfo info(JoinedFile);
    // Drops the last extension alone: "Words.Xlate.html" leaves "Words.Xlate", which with "Esp",
    // part 7 and ".Txt" becomes "Words.Xlate.Esp.007.Txt".
    QString name = info.completeBaseName();
    if (!Language.isEmpty())
        name += QLatin1Char('.') + Language;
    // Adding 100000 pads with zeros: 7 becomes "100007", whose last three digits are "007". Names
    // stay distinct for parts up to 999. A part number of -1 leaves the number out.
    if (PartNmbr != -1)
        name += QLatin1Char('.') + QString::number(PartNmbr + 100000).right(3);
    // QFileInfo::path gives "." for a bare name, which would put "./" in front of the result.
    const QString folder = JoinedFile.contains(QLatin1Char('/')) ? info.path() : QString();
    return InFolder(folder, name + Ext);
}

// ---- options

const QStringList &PrepareOptionCaptions()
{
    static const QStringList captions{QStringLiteral("Debug Mode"),
                                      QStringLiteral("Use Basic Google Translate Facility (Plain Text Only)"),
                                      QStringLiteral("Closed Caption (CC) File Format not HTML"),
                                      QStringLiteral("Use Lower Case File Names (Web Pages)"),
                                      QStringLiteral("Radio Script File Format")};
    return captions;
}

// The place in the list decides the meaning, so Checked must follow TPrepareOption: false, true,
// false, false, false gives "0 1 0 0 0", the form OptionWord reads.
QString GetHTMLPrepareOptions(const QList<bool> &Checked)
{
    QStringList words;
    for (const bool checked : Checked)
        words << (checked ? QStringLiteral("1") : QStringLiteral("0"));
    return words.join(QLatin1Char(' '));
}

QList<bool> SetHTMLPrepareOptions(const QString &Text)
{
    QList<bool> checked;
    // The result has PrepareOptionCount entries even for empty text, which is the length
    // ApplyPrepareOptionRules asks for.
    for (int n = 0; n < PrepareOptionCount; ++n) {
        const QString word = DllMisc::Token(Text, n + 1);
        checked << (!word.isEmpty() && BibleFil::StrToBool(word));
    }
    return checked;
}

void ApplyPrepareOptionRules(QList<bool> &Checked, bool ClosedCaptionFiles)
{
    // A shorter list is left untouched, as the fixed positions below would lie past its end.
    if (Checked.size() < PrepareOptionCount)
        return;
    // The files present outrank the check boxes: caption files drop a checked radio script, and
    // without them a checked closed caption is cleared.
    if (ClosedCaptionFiles) {
        Checked[poClosedCaption] = true;
        Checked[poRadioScript] = false;
    } else {
        Checked[poClosedCaption] = false;
    }
    if (Checked[poRadioScript])
        Checked[poClosedCaption] = false;
}

bool IsBasicGoogleTranslate() { return OptionWord(2); }
bool IsClosedCaption() { return OptionWord(3); }
bool IsUseLowerCaseFileName() { return OptionWord(4); }
bool IsRadioScript() { return OptionWord(5); }
bool IsFrench() { return TargetLanguageCode == lcFrench; }
bool IsSpanish() { return TargetLanguageCode == lcSpanish; }

// ---- word limit

int GetWordLimit()
{
    bool number = false;
    const int limit = ComputerStatus.EnglishWordLimit.trimmed().toInt(&number);
    // The edit box accepts an empty text; a limit that is no number is the
    // default, as "0" is.
    if (!number || limit <= 0) {
        // Storing the default as well lets the next desktop value carry it.
        ComputerStatus.EnglishWordLimit = DefaultEnglishWordLimit;
        return DefaultEnglishWordLimit.toInt();
    }
    return limit;
}

void SetWordLimit(int Limit) { ComputerStatus.EnglishWordLimit = QString::number(Limit); }

// ---- publisher commands

TPublisherCommands EnableDisablePublisherCommands(const QString &WorkingDirectory, const QString &Abr,
                                                  const QString &TargetLanguage, bool ItemIndexBuilt,
                                                  const TPublisherCaptions &Captions)
{
    TPublisherCommands commands;
    // This comes before the existence tests, which look for names that already end in ".html".
    if (!IsBasicGoogleTranslate() && WorkingDirectory != QLatin1String("*"))
        AddHtmlSuffixes(WorkingDirectory);
    const TPublisherFiles files = PublisherFileNames(WorkingDirectory, Abr);
    // Both commands need the English file; Assemble has further conditions below.
    commands.Prepare = commands.Assemble = QFileInfo::exists(files.English);
    if (!commands.Prepare)
        for (const QString &caption : {Captions.Prepare, Captions.Assemble})
            LogMessage(QLatin1Char('<') + caption + QStringLiteral("> Not enabled. File does not exist <") +
                       files.English + QLatin1Char('>'));
    // A joined translation already on disk is enough. Otherwise translated part 1 has to be found.
    if (commands.Assemble && !QFileInfo::exists(files.JoinedTranslated)) {
        QString first, renamed;
        // The order matters: look first, rename bare parts when that fails, then look again. If
        // nothing was renamed the second look is skipped and renamed stays empty, which is why the
        // log loop passes over empty names.
        commands.Assemble = GoogleTranslatedFilePartsExists(files.JoinedEnglish, TargetLanguage, first) ||
                            (AddTextExtToGoogleTranslatedFileParts(files.JoinedEnglish, TargetLanguage) &&
                             GoogleTranslatedFilePartsExists(files.JoinedEnglish, TargetLanguage, renamed));
        if (!commands.Assemble)
            for (const QString &part : {first, renamed})
                if (!part.isEmpty())
                    LogMessage(QLatin1Char('<') + Captions.Assemble +
                               QStringLiteral("> Not enabled. File does not exist <") + part + QLatin1Char('>'));
    }
    commands.Create = commands.Assemble && ItemIndexBuilt;
    if (!commands.Create)
        LogMessage(QLatin1Char('<') + Captions.Create +
                   QStringLiteral("> not enabled because either form not initialized or HTML Assemble not enabled."));
    commands.PublisherTab = !TargetLanguage.isEmpty();
    return commands;
}

// ---- part names

bool AddHtmlSuffixes(const QString &Dir)
{
    bool result = false;
    // The list is taken before the first rename, so renamed files do not turn up in the loop
    // again.
    const QFileInfoList files = QDir(Dir).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &file : files) {
        // "Words.Xlate.Esp.001" has the suffix "001" and gets ".html"; after that its suffix is
        // "html", so a second run leaves it alone.
        const QString suffix = file.suffix();
        if (!IsAllDigits(suffix) || suffix == QLatin1String("801"))
            continue;
        result = RenamePart(file.filePath(), file.filePath() + Html, true);
    }
    return result;
}

bool AddTextExtToGoogleTranslatedFileParts(const QString &JoinedEnglish, const QString &Language)
{
    if (!IsBasicGoogleTranslate())
        return false;
    bool result = false;
    // Part numbers must run on from 1, since the first number without a bare file ends the loop.
    for (int n = 1;; ++n) {
        const QString part = FilePartName(JoinedEnglish, Txt, Language, n);
        // Cuts the ending off again: "Words.Xlate.Esp.001.Txt" gives "Words.Xlate.Esp.001", the
        // name to look for.
        const QString bare = part.left(part.size() - Txt.size());
        if (!QFileInfo::exists(bare))
            break;
        result = RenamePart(bare, part, false);
    }
    return result;
}

bool GoogleTranslatedFilePartsExists(const QString &JoinedEnglish, const QString &Language, QString &PartName)
{
    // Filled in even when the file is absent, because the caller logs it as the missing one.
    PartName = FilePartName(JoinedEnglish, IsBasicGoogleTranslate() ? Txt : Html, Language, 1);
    return QFileInfo::exists(PartName);
}

// ---- the module's note folder

void CleanupDirectory(const QString &Abr)
{
    const QStringList files = Common::GetNoteFileNames(Abr);
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        const QString &path = files.at(i);
        const QString name = QFileInfo(path).fileName();
        // Must come before the deletion below: IsNoteFileName also matches proper notes such as
        // "t00016".
        if (IsKeptFile(name) || IsNoteFileOnRadix(name))
            continue;
        if (IsNoteFileName(name)) {
            WinSys::FileDelete(path, true);
            LogMessage(QStringLiteral("Stray note file deleted <") + path + QLatin1Char('>'));
        } else if (!ReportedStrayFiles().contains(path)) {
            // Not ours to delete: the translator may have put it there.
            ReportedStrayFiles().insert(path);
            LogMessage(QStringLiteral("Unknown file left in the module folder <") + path + QLatin1Char('>'));
        }
    }
}

void ResetPublisherState()
{
    TargetLanguageCode = lcUndefined;
    ReportedStrayFiles().clear();
}

} // namespace LanguageTranslationTool
