/*
 * Carries the user's settings between User.Ini, the UserConfiguration record and the running
 * options in KyvTypes::Opt. Loading fills the record from the file and then parses its font texts
 * into the options; saving rebuilds those texts from the options and writes the record back. A
 * font text is a line of tokens read by position, so each writer and its reader must agree on the
 * order. The [Registry] section bypasses the record and is read and written key by key. While
 * restored settings are kept, neither kind of write touches the file.
 */
#include "shell/Configur.h"

#include "core/FormScaling.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/BackupServices.h"
#include "core/NeighbourServices.h"
#include "core/SafeSaveJournal.h"
#include "core/Services.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "shell/MemIniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

// The one record of settings as the file words them: fonts stay texts here, and their parsed
// values live in KyvTypes::Opt.
TUserConfiguration Configur::UserConfiguration;

namespace Configur {

// Names and descriptions only; the values are not stored here. The length is fixed at 27, so a new
// entry needs the number raised with it.
const TRegistryKey LinuxRegistryKeys[27] = {
    {"SocketsAllowNetwork", "the request server: listen beyond loopback"},
    {"LatinParserCommand", "the Latin parser's program and arguments"},
    {"DeveloperSourceFolder", "developer tools: the folder of the module sources"},
    {"MessageReferenceFile", "the message-file reference used by the internet transfer"},
    {"DeveloperOldWorkFolder", "developer mode: the work folder desktops name, replaced as they are read"},
    {"DeveloperNewWorkFolder", "developer mode: the work folder put in its place"},
    {"DeveloperUserName", "developer mode: the user name that gets the system-tools notice"},
    {"AccountingSearchFolders", "bookkeeping: the folders (\";\" between them) where the search for clients starts"},
    {"DiaryWeatherStation1", "diary weather reports: the home station, whose reports update the records"},
    {"DiaryWeatherStation2", "diary weather reports: a further station"},
    {"DiaryWeatherStation3", "diary weather reports: a further station"},
    {"DiaryWeatherStation4", "diary weather reports: a further station"},
    {"DiaryWeatherStation5", "diary weather reports: a further station"},
    {"DiaryWeatherStation6", "diary weather reports: a further station"},
    {"DiaryWeatherStation7", "diary weather reports: a further station"},
    {"DiaryWeatherStation8", "diary weather reports: a further station"},
    {"DiaryWeatherStation9", "diary weather reports: a further station"},
    {"DiaryWeatherStation10", "diary weather reports: a further station"},
    {"DiaryWeatherStation11", "diary weather reports: a further station"},
    {"DiaryWeatherStation12", "diary weather reports: a further station"},
    {"DiaryCountdownStart", "diary year lines: the start of the 70-year countdown, yyyy/mm/dd"},
    {"DiaryPedometerName", "diary pedometer summary: the name in its heading"},
    {"DiaryPedometerCutOff", "diary pedometer summary: readings before this yyyy/mm/dd are left out"},
    {"LanguageConversionFolder", "language conversion: the folder of every file of a conversion; no step runs without it"},
    {"LanguageConversionDevotional", "language conversion: the morning-and-evening devotional note set"},
    {"LanguageConversionEnglishDoctrine", "language conversion: the English doctrine note set"},
    {"LanguageConversionTargetDoctrine", "language conversion: the target-language doctrine note set"},
};

namespace {

const QString Install = QStringLiteral("Install");
const QString Configure = QStringLiteral("Configure");
const QString Registry = QStringLiteral("Registry");

// Both probes may be unset: the windowing probe then counts as false, and the scale probe as 100.
std::function<bool()> legacyMdiProbe;
std::function<int()> systemScaleProbe;
// Owns the list that KyvTypes::Opt.PrinterModules points to between InitializationConfigur and
// FinalizationConfigur.
QStringList printerModules;

bool DeveloperMode() { return KyvTypes::Userlevel(ulDeveloper); }

// The disc copy is offered only when the shared data folder's drive has room.
bool SharedDriveHasRoom()
{
    // Without a shared data folder the current folder's drive is measured. The limit is more than
    // 1 MiB, and a drive that cannot be read counts as having no room.
    const QStorageInfo storage(KyvTypes::SDPath.isEmpty() ? QDir::currentPath() : KyvTypes::SDPath);
    return storage.isValid() && storage.bytesAvailable() > 1024 * 1024;
}

// The user data folder's counterpart outside a cloud folder.
bool CloudCounterpartExists()
{
    // True only when the lookup gives a different folder that exists; an empty answer, or the same
    // path back, means there is no counterpart.
    const QString local = Services::InstallQueries.FixOneDrivePathToPathOnComputer(KyvTypes::UDPath);
    return !local.isEmpty() && local != KyvTypes::UDPath && QFileInfo(local).isDir();
}

int SystemScaleFactor() { return systemScaleProbe ? systemScaleProbe() : 100; }

// The text must not contain a quote itself, because SplitFontTokens ends the token at the next one
// it meets.
QString Quoted(const QString &text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// Bold and italic together give "BI". No style gives "N" rather than nothing, because an empty
// unquoted token would vanish between the spaces and move every later token one place forward.
QString StyleToString(TFontStyles style)
{
    QString text;
    if (style.Contains(fsBold))
        text += QLatin1Char('B');
    if (style.Contains(fsItalic))
        text += QLatin1Char('I');
    if (style.Contains(fsUnderline))
        text += QLatin1Char('U');
    if (style.Contains(fsStrikeOut))
        text += QLatin1Char('S');
    return text.isEmpty() ? QStringLiteral("N") : text;
}

// Looks for the capital letters anywhere in the text, so "N", an empty text and unknown letters
// give a plain style.
TFontStyles StringToStyle(const QString &text)
{
    TFontStyles style;
    style.Set(fsBold, text.contains(QLatin1Char('B')));
    style.Set(fsItalic, text.contains(QLatin1Char('I')));
    style.Set(fsUnderline, text.contains(QLatin1Char('U')));
    style.Set(fsStrikeOut, text.contains(QLatin1Char('S')));
    return style;
}

QString Flag(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }

// Token I of a font text; a missing token is empty, and a number that is not
// one reads as 0, so that a short or damaged text never stops the reading.
struct TTokens {
    QStringList List;
    QString Text(int i) const { return i < List.size() ? List[i] : QString(); }
    int Number(int i) const { return Text(i).toInt(); }
    bool Bool(int i) const { return Number(i) != 0; }
};

QString SizeText(int32_t size) { return QString::number(size); }

} // namespace

// The name is simply appended, so UDPath has to end with its separator.
QString UserConfigurationFileName() { return KyvTypes::UDPath + QStringLiteral("User.Ini"); }

void SetLegacyMdiProbe(std::function<bool()> Probe) { legacyMdiProbe = std::move(Probe); }
void SetSystemScaleFactorProbe(std::function<int()> Probe) { systemScaleProbe = std::move(Probe); }

// ------------------------------------------------------------------ fonts

QStringList SplitFontTokens(const QString &Text)
{
    // Splits at spaces, except inside quotes. For example "Courier New" 12 B, with the name in
    // quotes, gives the three tokens Courier New, 12 and B. A quoted empty text still yields an
    // empty token, which keeps the positions of those after it.
    QStringList tokens;
    qsizetype i = 0;
    const qsizetype n = Text.size();
    while (i < n) {
        while (i < n && Text[i] == QLatin1Char(' '))
            ++i;
        if (i >= n)
            break;
        if (Text[i] == QLatin1Char('"')) {
            // A quote that is never closed takes the rest of the text as its token; the index then
            // lies past the end and the loop stops.
            const qsizetype close = Text.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            tokens.append(Text.mid(i + 1, end - i - 1));
            i = end + 1;
        } else {
            qsizetype end = Text.indexOf(QLatin1Char(' '), i);
            if (end < 0)
                end = n;
            tokens.append(Text.mid(i, end - i));
            i = end;
        }
    }
    return tokens;
}

QString EditorFontToString()
{
    const TOpt &o = KyvTypes::Opt;
    // Seven tokens, numbered 0 to 6 by StringToEditorFont: name, size, style, memory stick save,
    // right margin, tab size and wrapping. Texts already stored rely on this order, so a new value
    // belongs at the end.
    return QStringList{Quoted(o.EditorFontName), SizeText(o.FEditorFontSize), StyleToString(o.EditorFontStyle),
                       Flag(o.EditorAutoMemoryStickSave), QString::number(o.EditorRightMargin),
                       QString::number(o.EditorTabSize), Flag(o.PreferencesWrapEditorText)}
        .join(QLatin1Char(' '));
}

void StringToEditorFont(const QString &Text)
{
    // Every token is applied, present or not: a text that stops after the style sets the right
    // margin and tab size to 0 and turns the memory stick save off.
    TOpt &o = KyvTypes::Opt;
    const TTokens t{SplitFontTokens(Text)};
    o.EditorFontName = t.Text(0);
    o.SetEditorFontSize(FormScaling::ScaleForMonitor(t.Number(1)));
    o.EditorFontStyle = StringToStyle(t.Text(2));
    o.EditorAutoMemoryStickSave = t.Bool(3);
    o.EditorRightMargin = t.Number(4);
    o.EditorTabSize = t.Number(5);
    // A developer's editor keeps its own wrapping while module sources are edited.
    if (!DeveloperMode())
        o.PreferencesWrapEditorText = t.Bool(6);
}

QString PrinterModulesToString()
{
    // The names are joined by spaces and split at spaces again, so a module name must not contain
    // one. With no list attached the result is empty.
    const TOpt &o = KyvTypes::Opt;
    return o.PrinterModules ? o.PrinterModules->join(QLatin1Char(' ')) : QString();
}

void StringToPrinterModules(const QString &Text)
{
    TOpt &o = KyvTypes::Opt;
    // Before InitializationConfigur there is no list to fill, and the names are dropped.
    if (!o.PrinterModules)
        return;
    o.PrinterModules->clear();
    for (const QString &item : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        o.PrinterModules->append(item);
}

QString PrinterFontToString()
{
    const TOpt &o = KyvTypes::Opt;
    // Indexed by the PrinterOutput value, so the order must follow the enumeration. A value beyond
    // poFile is written as the first name.
    static const char *const kinds[] = {"WindowsPrinter", "Clipboard", "File"};
    // These fifteen tokens are numbers 0 to 14 for StringToPrinterFont. The modules may follow as
    // number 15 but are left out when there are none, so a value added after them would not have a
    // fixed place.
    QStringList parts{Quoted(o.PrinterFontName),
                      SizeText(o.FPrinterFontSize),
                      StyleToString(o.PrinterFontStyle),
                      Quoted(o.PrinterFixedFontName),
                      QString::number(o.PrinterFixedFontSize),
                      Flag(o.PrintInColour),
                      QString::number(o.LeftMargin),
                      QString::number(o.TopMargin),
                      QString::number(o.LineSize),
                      QString::number(o.PageSize),
                      QString::number(o.LineSpacing),
                      QString::number(o.PrinterIndex),
                      Quoted(o.PrinterForKYV),
                      Quoted(o.PrinterOutputFile),
                      QString::fromLatin1(kinds[o.PrinterOutput <= poFile ? o.PrinterOutput : 0])};
    const QString modules = PrinterModulesToString();
    // Quoting the whole list keeps its inner spaces from splitting it: modules A and B travel as
    // the single token "A B".
    if (!modules.isEmpty())
        parts.append(Quoted(modules));
    return parts.join(QLatin1Char(' '));
}

void StringToPrinterFont(const QString &Text)
{
    TOpt &o = KyvTypes::Opt;
    const TTokens t{SplitFontTokens(Text)};
    o.PrinterFontName = t.Text(0);
    // The printer size is taken as stored, without the ScaleForMonitor step that the screen fonts
    // go through.
    o.SetPrinterFontSize(t.Number(1));
    o.PrinterFontStyle = StringToStyle(t.Text(2));
    o.PrinterFixedFontName = t.Text(3);
    o.PrinterFixedFontSize = t.Number(4);
    o.PrintInColour = t.Bool(5);
    o.LeftMargin = t.Number(6);
    o.TopMargin = t.Number(7);
    o.LineSize = t.Number(8);
    o.PageSize = t.Number(9);
    o.LineSpacing = t.Number(10);
    o.PrinterIndex = t.Number(11);
    o.PrinterForKYV = t.Text(12);
    o.PrinterOutputFile = t.Text(13);
    const QString kind = t.Text(14);
    // Anything other than the exact words "Clipboard" and "File", a missing token included,
    // selects the Windows printer.
    o.PrinterOutput = kind == QLatin1String("Clipboard") ? poClipboard
                      : kind == QLatin1String("File")    ? poFile
                                                         : poWindowsPrinter;
    // Token 15 has lost its quotes by now and is split once more into the separate names. When it
    // is missing, the list is left empty.
    StringToPrinterModules(t.Text(15));
    // A layout of zeros would print nothing readable.
    if (o.LeftMargin == 0)
        o.LeftMargin = 6;
    // Each layout number is tested on its own. A text with only a name and a size has no tokens 6
    // to 10, so it ends with both margins at 6, lines of 65, pages of 66 and a spacing of 100; a
    // text that gives a top margin of 3 keeps the 3.
    if (o.TopMargin == 0)
        o.TopMargin = 6;
    if (o.LineSize == 0)
        o.LineSize = 65;
    if (o.PageSize == 0)
        o.PageSize = 66;
    if (o.LineSpacing == 0)
        o.LineSpacing = 100;
}

QString StandardMenuFontToString()
{
    const TOpt &o = KyvTypes::Opt;
    return QStringList{Quoted(o.StandardMenuFontName), SizeText(o.FStandardMenuFontSize),
                       StyleToString(o.StandardMenuFontStyle)}
        .join(QLatin1Char(' '));
}

void StringToStandardMenuFont(const QString &Text)
{
    TOpt &o = KyvTypes::Opt;
    const TTokens t{SplitFontTokens(Text)};
    o.StandardMenuFontName = t.Text(0);
    // Name and style are set before the size is looked at, so they apply even when the size is
    // missing.
    o.StandardMenuFontStyle = StringToStyle(t.Text(2));
    // A size of 0 stands for a missing or unreadable number and leads to the default fonts below.
    if (t.Number(1) != 0) {
        o.SetStandardMenuFontSize(FormScaling::ScaleForMonitor(t.Number(1)));
        return;
    }
    // The default fonts read this file again, and would come back here.
    static bool choosingDefaults = false;
    // On the nested call the name and style have been taken over and the size is left alone, which
    // ends the recursion after one round.
    if (choosingDefaults)
        return;
    choosingDefaults = true;
    KyvTypes::SetDefaultFonts(0);
    choosingDefaults = false;
}

QString MonitorFontToString()
{
    const TOpt &o = KyvTypes::Opt;
    return QStringList{Quoted(o.FontName), SizeText(o.FFontSize), StyleToString(o.FontStyle)}.join(QLatin1Char(' '));
}

void StringToMonitorFont(const QString &Text)
{
    TOpt &o = KyvTypes::Opt;
    const TTokens t{SplitFontTokens(Text)};
    o.FontName = t.Text(0);
    o.FontStyle = StringToStyle(t.Text(2));
    // No test for 0 here, unlike the menu font and the fixed font: a text without a readable size
    // passes 0 to ScaleForMonitor.
    o.SetFontSize(FormScaling::ScaleForMonitor(t.Number(1)));
}

QString MonitorFixedFontToString()
{
    const TOpt &o = KyvTypes::Opt;
    return QStringList{Quoted(o.FixedFontName), SizeText(o.FFixedFontSize), StyleToString(o.FontStyle)}.join(
        QLatin1Char(' '));
}

void StringToMonitorFixedFont(const QString &Text)
{
    TOpt &o = KyvTypes::Opt;
    const TTokens t{SplitFontTokens(Text)};
    // Only the name and the size are read from this text. A size of 0 or less leaves the size in
    // the options as it was.
    o.FixedFontName = t.Text(0);
    if (t.Number(1) > 0)
        o.SetFixedFontSize(FormScaling::ScaleForMonitor(t.Number(1)));
    // The old bitmap font is gone from current systems; its name alone (exact case) is replaced.
    if (o.FixedFontName.isEmpty() || o.FixedFontName == QLatin1String("Courier"))
        o.FixedFontName = QStringLiteral("Courier New");
}

// A value of blanks alone counts as not assigned.
bool IsIniValueAssigned(const QString &Value) { return !Value.trimmed().isEmpty(); }
// Looks at the text in the record, not at the options, so the answer is meaningful only once the
// record's EditorFont has been read.
bool IsEditorFontAssigned() { return IsIniValueAssigned(UserConfiguration.OptEditorFont); }
void ApplyNewUserEditorSettings()
{
    // An existing font line carries its own margin, tab size and wrapping, which these values must
    // not replace.
    if (IsEditorFontAssigned())
        return;
    TOpt &o = KyvTypes::Opt;
    o.EditorRightMargin = 70;
    o.EditorTabSize = 8;
    o.PreferencesWrapEditorText = true;
}

bool IsPrinterFontAssigned() { return IsIniValueAssigned(UserConfiguration.OptPrinterFont); }

void UpdateOptFontValues()
{
    // A blank text is skipped, so those options keep what they had. The monitor fonts come after
    // the menu font because that one may call SetDefaultFonts; this way their own stored texts are
    // applied last.
    const TUserConfiguration &c = UserConfiguration;
    if (IsIniValueAssigned(c.OptEditorFont))
        StringToEditorFont(c.OptEditorFont);
    if (IsIniValueAssigned(c.OptPrinterFont))
        StringToPrinterFont(c.OptPrinterFont);
    if (IsIniValueAssigned(c.OptStandardMenuFont))
        StringToStandardMenuFont(c.OptStandardMenuFont);
    if (IsIniValueAssigned(c.OptMonitorFont))
        StringToMonitorFont(c.OptMonitorFont);
    if (IsIniValueAssigned(c.OptMonitorFixedFont))
        StringToMonitorFixedFont(c.OptMonitorFixedFont);
}

// A font the options record does not name yet keeps the text that was read,
// so that a save before the fonts are set up writes no empty font.
void UpdateUserIniFontValues()
{
    TUserConfiguration &c = UserConfiguration;
    const TOpt &o = KyvTypes::Opt;
    // The font name is the sign that a group of options has been set up. All other values in the
    // text, such as margins, are taken or left together with it.
    if (!o.EditorFontName.isEmpty())
        c.OptEditorFont = EditorFontToString();
    if (!o.PrinterFontName.isEmpty())
        c.OptPrinterFont = PrinterFontToString();
    if (!o.StandardMenuFontName.isEmpty())
        c.OptStandardMenuFont = StandardMenuFontToString();
    if (!o.FontName.isEmpty())
        c.OptMonitorFont = MonitorFontToString();
    if (!o.FixedFontName.isEmpty())
        c.OptMonitorFixedFont = MonitorFixedFontToString();
}

// ------------------------------------------------------------ load and save

// A set of files replaced together in the user data folder (a whole
// restore) and cut short by a kill is finished or undone from its journal
// before the settings are read from it, once for each data folder.
namespace {
void RecoverUserFolderOnce()
{
    static QString recovered;
    // Without a data folder nothing is marked, so a later call with a folder still does the
    // recovery.
    if (KyvTypes::UDPath.isEmpty() || recovered == KyvTypes::UDPath)
        return;
    // Noted before the recovery starts, so a failed recovery is not tried again for the same
    // folder in this run.
    recovered = KyvTypes::UDPath;
    SafeSave::RecoverFileSets(QDir::cleanPath(KyvTypes::UDPath));
}
} // namespace

void LoadUserConfiguration()
{
    RecoverUserFolderOnce();
    TUserConfiguration &c = UserConfiguration;
    TOpt &o = KyvTypes::Opt;
    // Only the default for InstallKyvCD2HD; a stored value wins even when the drive is full.
    const bool room = SharedDriveHasRoom();
    const TMemIniFile ini(UserConfigurationFileName());

    // The screen reader query supplies only the default. Once a choice is stored, that choice is
    // used.
    c.OptScreenReaderMode = ini.ReadBool(Install, QStringLiteral("ScreenReader"), Services::ShellQueries.IsScreenReader());
    c.OptInstallAudioCD2HD = ini.ReadBool(Install, QStringLiteral("InstallAudioCD2HD"), true);
    c.OptInstallKyvCD2HD = ini.ReadBool(Install, QStringLiteral("InstallKyvCD2HD"), room);
    c.OptInstallSupplementryCDMaterial = ini.ReadBool(Install, QStringLiteral("InstallSupplementryCDMaterial"), false);

    c.OptDoNotShowSplashMenu = ini.ReadBool(Configure, QStringLiteral("DoNotShowSplashMenu"), false);
    c.OptDoNotShowTutorialMenu = ini.ReadBool(Configure, QStringLiteral("DoNotShowTutorialMenu"), true);
    // The stored value only records the last run: the windowing system decides.
    c.OptLegacyMdiApplication = legacyMdiProbe && legacyMdiProbe();
    c.OptSandboxSupport = ini.ReadBool(Configure, QStringLiteral("SandboxSupport"), true);
    c.OptRegisterValdrune = ini.ReadString(Configure, QStringLiteral("RegisterValdrune"), QString());
    // A stored or default yes is overruled when a counterpart folder exists on this computer. The
    // next save then writes the resulting no into the file.
    c.OptUseOneDrive = ini.ReadBool(Configure, QStringLiteral("UseOneDrive"), true) && !CloudCounterpartExists();
    c.OptOpeningScreenOption = ini.ReadBool(Configure, QStringLiteral("OpeningScreenOption"), true);
    c.OptEditorFont = ini.ReadString(Configure, QStringLiteral("EditorFont"), QString());
    // A user without an editor font of their own gets the new user's editor
    // settings now, before the first start's own saves write the font line.
    ApplyNewUserEditorSettings();
    c.OptPrinterFont = ini.ReadString(Configure, QStringLiteral("PrinterFont"), QString());
    c.OptStandardMenuFont = ini.ReadString(Configure, QStringLiteral("StandardMenuFont"), QString());
    c.OptLanguage = ini.ReadString(Configure, QStringLiteral("UserLanguage"), QString());
    c.OptUserBackupReminder = ini.ReadString(Configure, QStringLiteral("UserBackupReminder"), QString());
    // Hands the text over to the reminders; SaveUserConfiguration asks for the current value again
    // before it writes.
    Services::BackupServices.UserBackupReminderLoaded(c.OptUserBackupReminder);
    c.OptAutoPathSkipDrives = ini.ReadString(Configure, QStringLiteral("AutoPathSkipDrives"), QString());
    c.OptScalingFactor = ini.ReadString(Configure, QStringLiteral("ScalingFactor"), QStringLiteral("100"));
    // The default is the menu font size at this moment, before the stored sizes below are applied,
    // and it is a number in text form, so the conversion further down accepts it.
    c.OptFloatingWindowFontSize = ini.ReadString(Configure, QStringLiteral("FloatingWindowFontSize"),
                                                 QString::number(o.FStandardMenuFontSize));
    c.OptMonitorFixedFont = ini.ReadString(Configure, QStringLiteral("MonitorFixedFont"), QString());
    c.OptMonitorFont = ini.ReadString(Configure, QStringLiteral("MonitorFont"), QString());

    // SaveUserConfiguration clears the section and does not write this key back, so it counts only
    // in a file that has not been saved that way. A size in the StandardMenuFont text is applied
    // later and replaces it.
    o.SetStandardMenuFontSize(
        ini.ReadInteger(Configure, QStringLiteral("StandardMenuFontSize"), o.GetStandardMenuFontSize()));

    bool ok = false;
    const int floating = c.OptFloatingWindowFontSize.toInt(&ok);
    // Text that is no number falls back on the menu font size, with 12 as the least: a menu size
    // of 10 gives 12, and 14 gives 14. A stored number is used as it is.
    o.FFloatingWindowFontSize = ok ? floating : (o.FStandardMenuFontSize < 13 ? 12 : o.FStandardMenuFontSize);
    // Reuses ok for the second conversion. " 150 " gives 150, while "0", "-5" and "abc" all take
    // the branch with the system factor.
    const int factor = c.OptScalingFactor.trimmed().toInt(&ok);
    if (ok && factor > 0) {
        o.SetScalingFactor(factor);
    } else {
        // A value that is no factor would scale every form to nothing.
        o.SetScalingFactor(SystemScaleFactor());
        WinSys::StartupLog(QStringLiteral("Configur.LoadUserConfiguration: ScalingFactor <") + c.OptScalingFactor +
                           QStringLiteral("> is not a number; the system factor ") +
                           QString::number(o.FScalingFactor) + QStringLiteral(" is used"));
    }
    // Has to come after the reads above, because it works from the font texts in the record.
    UpdateOptFontValues();
}

namespace {
// While this is set, SaveUserConfiguration and IniRegistryWrite leave User.Ini alone, so that the
// running program's older settings do not overwrite a restored file.
bool restoredSettingsKept = false;
} // namespace

void KeepRestoredSettings(bool keep) { restoredSettingsKept = keep; }

bool RestoredSettingsKept() { return restoredSettingsKept; }

bool SaveUserConfiguration()
{
    if (restoredSettingsKept) {
        // Answered with true, so a caller does not take the skipped save for a failure. The record
        // is not refreshed from the options either.
        WinSys::StartupLog(QStringLiteral("Configur.SaveUserConfiguration: not saved over the restored <") +
                           UserConfigurationFileName() + u'>');
        return true;
    }
    TUserConfiguration &c = UserConfiguration;
    const TOpt &o = KyvTypes::Opt;
    // The fonts, the scaling factor and the floating window size may have changed in the options
    // since the load, so the record is brought up to date before it is written.
    UpdateUserIniFontValues();
    c.OptScalingFactor = QString::number(o.FScalingFactor);
    c.OptFloatingWindowFontSize = QString::number(o.FFloatingWindowFontSize);

    TMemIniFile ini(UserConfigurationFileName());
    // Clearing both sections drops keys that are no longer written below. [Registry] is not
    // cleared, so its values stay in the file. A setting that is read in LoadUserConfiguration but
    // not written here is lost at the first save.
    ini.EraseSection(Configure);
    ini.EraseSection(Install);
    ini.WriteBool(Install, QStringLiteral("ScreenReader"), c.OptScreenReaderMode);
    ini.WriteBool(Install, QStringLiteral("InstallAudioCD2HD"), c.OptInstallAudioCD2HD);
    ini.WriteBool(Install, QStringLiteral("InstallKyvCD2HD"), c.OptInstallKyvCD2HD);
    ini.WriteBool(Install, QStringLiteral("InstallSupplementryCDMaterial"), c.OptInstallSupplementryCDMaterial);
    ini.WriteBool(Configure, QStringLiteral("DoNotShowSplashMenu"), c.OptDoNotShowSplashMenu);
    ini.WriteBool(Configure, QStringLiteral("DoNotShowTutorialMenu"), c.OptDoNotShowTutorialMenu);
    ini.WriteBool(Configure, QStringLiteral("LegacyMdiApplication"), c.OptLegacyMdiApplication);
    ini.WriteBool(Configure, QStringLiteral("SandboxSupport"), c.OptSandboxSupport);
    ini.WriteString(Configure, QStringLiteral("RegisterValdrune"), c.OptRegisterValdrune);
    ini.WriteBool(Configure, QStringLiteral("UseOneDrive"), c.OptUseOneDrive);
    ini.WriteBool(Configure, QStringLiteral("OpeningScreenOption"), c.OptOpeningScreenOption);
    ini.WriteString(Configure, QStringLiteral("EditorFont"), c.OptEditorFont);
    ini.WriteString(Configure, QStringLiteral("PrinterFont"), c.OptPrinterFont);
    ini.WriteString(Configure, QStringLiteral("StandardMenuFont"), c.OptStandardMenuFont);
    ini.WriteString(Configure, QStringLiteral("UserLanguage"), c.OptLanguage);
    // The reminders' list is the value while their unit is installed.
    if (Services::BackupServices.UserBackupReminderValue.IsInstalled())
        c.OptUserBackupReminder = Services::BackupServices.UserBackupReminderValue();
    // An empty reminder leaves no key at all, and the load reads a missing key as empty again.
    if (!c.OptUserBackupReminder.isEmpty())
        ini.WriteString(Configure, QStringLiteral("UserBackupReminder"), c.OptUserBackupReminder);
    ini.WriteString(Configure, QStringLiteral("AutoPathSkipDrives"), c.OptAutoPathSkipDrives);
    ini.WriteString(Configure, QStringLiteral("ScalingFactor"), c.OptScalingFactor);
    ini.WriteString(Configure, QStringLiteral("FloatingWindowFontSize"), c.OptFloatingWindowFontSize);
    ini.WriteString(Configure, QStringLiteral("MonitorFixedFont"), c.OptMonitorFixedFont);
    ini.WriteString(Configure, QStringLiteral("MonitorFont"), c.OptMonitorFont);
    // The result of UpdateFile decides the answer; a failure is also reported to the user's side
    // through SignalContinue, so callers need not report it again.
    if (ini.UpdateFile())
        return true;
    IOLib::SignalContinue(QStringLiteral("Configur.SaveUserConfiguration. Unable to save configuration file <") +
                          ini.FileName() + QStringLiteral("> ") + SaveFailureReason());
    return false;
}

void ResetConfiguration()
{
    // Loading first means that the settings not reset below go back into the file unchanged when
    // the whole record is saved at the end.
    LoadUserConfiguration();
    UserConfiguration.OptDoNotShowSplashMenu = false;
    // These go straight to [Registry], one file update at a time, and the save below keeps that
    // section. "1" asks for the default desktop, the two scans and the two rebuilds.
    for (const char *key : {"LoadDefaultDesktop", "ScanForAudioCD", "ScanForKyvCD", "RebuildSystemLibrary",
                            "RebuildSystemDictionary"})
        IniRegistryWrite(QString::fromLatin1(key), QStringLiteral("1"));
    UserConfiguration.OptAutoPathSkipDrives.clear();
    SaveUserConfiguration();
}

// ---------------------------------------------------------------- [Registry]

QString IniRegistryRead(const QString &Key)
{
    // The two scan keys count as "1" until something is stored, so a new user's first start has
    // them on. Every other missing key reads as empty.
    const bool scan = Key == QLatin1String("ScanForKyvCD") || Key == QLatin1String("ScanForAudioCD");
    return TMemIniFile(UserConfigurationFileName()).ReadString(Registry, Key, scan ? QStringLiteral("1") : QString());
}

void IniRegistryWrite(const QString &Key, const QString &Value)
{
    // The same protection as in SaveUserConfiguration, but silent: the caller is not told that the
    // value was dropped.
    if (restoredSettingsKept)
        return;
    // These three are written even when the value is the same as before.
    const bool always = Key == QLatin1String("LoadDefaultDesktop") || Key == QLatin1String("RebuildSystemLibrary") ||
                        Key == QLatin1String("RebuildSystemDictionary");
    // Spares a file update for an unchanged value. The comparison includes the default from
    // IniRegistryRead: writing "1" to a missing ScanForKyvCD stores nothing, since it already
    // reads as "1".
    if (!always && IniRegistryRead(Key) == Value)
        return;
    TMemIniFile ini(UserConfigurationFileName());
    ini.WriteString(Registry, Key, Value);
    if (!ini.UpdateFile())
        IOLib::SignalContinue(QStringLiteral("Configur.IniRegistryWrite. Unable to save configuration file <") +
                              ini.FileName() + QStringLiteral("> ") + Key + QLatin1Char('=') + Value + u' ' +
                              SaveFailureReason());
}

QString SaveFailureReason()
{
    // Uses the last recorded error, so it has to be called directly after the failed operation,
    // before another call can change that error.
    const QString reason = WinSys::ProcessWindowsErrorGetMessage(WinSys::GetLastError());
    return u'<' + reason + u'>';
}

bool IniRegistryFlag(const QString &Key) { return BibleFil::StrToBool(IniRegistryRead(Key)); }

QString GetFileNameKey(const QString &Path, const QString &Prefix)
{
    // Builds the key from the prefix and the bare file name: C:\Notes\a.txt with the prefix Last
    // gives Last_a.txt. Both kinds of slash count as separators. A name without a folder is used
    // whole, because lastIndexOf gives -1 and the copy then starts at 0. Files of the same name in
    // different folders share one key.
    QString name = Path;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return Prefix + QLatin1Char('_') + name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
}

// ------------------------------------------------------------------ sandbox

void SandBoxFlgSave(bool Flag)
{
    // False does nothing at all; in particular it does not remove a marker that is already there.
    if (!Flag)
        return;
    // Only the existence of this file matters; it stays empty. SandBoxFlgRestore looks for the
    // same name and removes it.
    QFile marker(KyvTypes::UDPath + QStringLiteral("Sandbox"));
    if (!marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        WinSys::StartupLog(QStringLiteral("Configur.SandBoxFlgSave: unable to create <") + marker.fileName() +
                           QLatin1Char('>'));
}

void SandBoxFlgRestore()
{
    const QString marker = KyvTypes::UDPath + QStringLiteral("Sandbox");
    if (!QFileInfo::exists(marker))
        return;
    // The marker overrules the stored setting once: it is removed and the setting saved, so later
    // starts go by User.Ini. The save writes the whole record, so the settings must have been
    // loaded before this runs.
    UserConfiguration.OptSandboxSupport = true;
    QFile::remove(marker);
    SaveUserConfiguration();
}

// ------------------------------------------------------------------ logging

void DumpUserIniToStartupLog(const QString &Caller)
{
    WinSys::StartupLog(QString());
    WinSys::StartupLogWithTime(QStringLiteral("User.Ini path <") + UserConfigurationFileName() +
                               QStringLiteral("> called from ") + Caller);
    WinSys::StartupLog(QString());
    // The lines come from the file and not from the record, so changes that have not been saved do
    // not appear in the log.
    for (const QString &line : TMemIniFile(UserConfigurationFileName()).Lines())
        WinSys::StartupLog(line);
    WinSys::StartupLog(QString());
}

void UserIniLog(const QString &Text)
{
    // The shorter form, with the caller's text in front of the path and no time or blank lines.
    WinSys::StartupLog(Text + QStringLiteral(" <") + UserConfigurationFileName() + QLatin1Char('>'));
    for (const QString &line : TMemIniFile(UserConfigurationFileName()).Lines())
        WinSys::StartupLog(line);
}

// ------------------------------------------------------------- life cycle

void InitializationConfigur()
{
    printerModules.clear();
    // The options hold only a pointer; the list itself belongs to this unit. Until this has run,
    // StringToPrinterModules ignores what it is given, so it must come before the first load.
    KyvTypes::Opt.PrinterModules = &printerModules;
    UserConfiguration.OptUseOneDrive = true;
}

void FinalizationConfigur()
{
    // Detaches the list only if the options still point to this one; a list that someone else has
    // put there is left in place.
    if (KyvTypes::Opt.PrinterModules == &printerModules)
        KyvTypes::Opt.PrinterModules = nullptr;
    printerModules.clear();
    // Back to a fresh record, so the settings must be loaded again before anything is saved.
    UserConfiguration = TUserConfiguration();
}

void InstallServiceHooks()
{
    using namespace Services;
    // Lets the core reach these functions through the service tables without including this unit.
    // A second call simply sets the same hooks again.
    Shell.LoadUserConfiguration.Set(&LoadUserConfiguration);
    // The hook drops the result, so callers that come this way learn of a failed save only through
    // the signal it raises.
    Shell.SaveUserConfiguration.Set([] { SaveUserConfiguration(); });
    Shell.IsPrinterFontAssigned.Set(&IsPrinterFontAssigned);
    Shell.IsEditorFontAssigned.Set(&IsEditorFontAssigned);
    // Reads the record at the time of the call, so the answer follows later loads and changes.
    Shell.OptLanguage.Set([] { return UserConfiguration.OptLanguage; });
    // Changes the record only; the language reaches the file with the next SaveUserConfiguration.
    Shell.SetOptLanguage.Set([](const QString &language) { UserConfiguration.OptLanguage = language; });
    Shell.ScreenReaderMode.Set([] { return UserConfiguration.OptScreenReaderMode; });
    ShellQueries.IniRegistryRead.Set(&IniRegistryRead);
    ShellQueries.IniRegistryWrite.Set(&IniRegistryWrite);
}

} // namespace Configur
