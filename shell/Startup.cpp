/*
 * Takes the program from the choice of interface language to an initialised engine, and holds the
 * option defaults and the notices around that. PStartUp checks file access and the user data
 * folder, then WinInit loads the messages, clears install leftovers, shows the first notice and
 * ends in SetupWin; after that KyvInit supplies the return code. The steps share the options and
 * folder paths in KyvTypes, the catalogue pointer BibleFil::BibleCtl, which may be null, and the
 * file-local ui and state. SetState has to come before PStartUp, because the notice and the
 * options form are skipped while state is null. After a failed start, ReportStartupFailure
 * normally deletes the catalogue files, which sends the next start down SetupWin's rebuild branch.
 */
#include "notes/BasicEdHooks.h"
#include "shell/Startup.h"
#include "core/HookGroup.h"

#include "core/Colours.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MDialog.h"
#include "core/MainForm.h"
#include "core/Strtstat.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/Services.h"
#include "core/WinSys.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "platform/FileApi.h"
#include "shell/Configur.h"
#include "shell/DesktopLoad.h"
#include "shell/MdiFormState.h"
#include "shell/ModuleDiscovery.h"
#include "textwin/Audio.h"
#include "textwin/TstSound.h"
#include "platform/FindFiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace Startup {

namespace {

TStartupUi ui;
// Not owned here. It is null until SetState is called, so each dereference below follows a null
// test.
TMdiFormState *state = nullptr;

const QString InitialisationCaption = QStringLiteral("Initialisation");

void ErrorBox(const QString &text, const QString &caption = InitialisationCaption)
{
    Msgs::MessageBox(text, MDialog::mtError, {MDialog::mbOK}, caption);
}

bool IsEnglish(const QString &language) { return language.compare(QLatin1String("Eng"), Qt::CaseInsensitive) == 0; }

// A path inside Folder once "." and ".." are resolved and links followed.
bool LiesInside(const QString &path, const QString &folder)
{
    // An unset data folder contains nothing, so no path can pass before the folder is known.
    if (folder.isEmpty())
        return false;
    // canonicalFilePath is empty for a folder that does not exist, so a missing root, like a
    // missing parent below, refuses the path.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return false;
    const QFileInfo info(path);
    // A file that is itself a link is deleted as the link; where the link
    // lies decides, not where it points.
    const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (parent.isEmpty())
        return false;
    const QString full = parent + QLatin1Char('/') + info.fileName();
    // The slash added to the root makes the match end at a folder name: with root /data/user, the
    // file /data/user2/x is outside.
    return full.startsWith(root + QLatin1Char('/')) && info.fileName() != QLatin1String("..") &&
           info.fileName() != QLatin1String(".");
}

// Refuses a path with ".." anywhere in it, even inside a name such as a..b, and otherwise wants
// the file below the user or shared data folder. DeleteMask and ProcessSetupDel both ask this
// before they remove anything.
bool MayDelete(const QString &path)
{
    return !path.contains(QLatin1String("..")) &&
           (LiesInside(path, KyvTypes::UDPath) || LiesInside(path, KyvTypes::SDPath));
}

// Deletes the files matching a "*" mask line; true when at least one went.
bool DeleteMask(const QString &line)
{
    // Only the last part of the line works as a mask; a star in the folder part is taken
    // literally.
    const QFileInfo info(line);
    QDir dir(info.absolutePath());
    bool deleted = false;
    for (const QString &name : Platform::EntryList(dir, {info.fileName()}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = dir.filePath(name);
        // The caller has tested only the folder, with a placeholder name, so each match is tested
        // again under its own name.
        if (MayDelete(path) && QFile::remove(path)) {
            WinSys::StartupLog(QStringLiteral("Startup.BldMsg Install file deleted <") + path + QLatin1Char('>'));
            deleted = true;
        }
    }
    // False when nothing matched or no removal succeeded; ProcessSetupDel then keeps the line for
    // the next start.
    return deleted;
}

void RemoveEmptyFolder(const QString &path)
{
    QDir dir(path);
    // Hidden and system entries count as content, so a folder holding just a hidden file stays.
    if (dir.exists() && dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QDir().rmdir(path);
}

// A file the program must both read and write: an existing one must open
// for both, a missing one needs a writable folder (a missing folder is the
// next step's to create).
bool ReadWriteAccess(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists()) {
        // A real open is tried because file attributes do not show a lock held by another program.
        // OpenExisting keeps the test from creating a file.
        const Platform::FileHandle handle = Platform::OpenFile(path, Platform::FileAccess::ReadWrite,
                                                               Platform::FileShare::DenyNone,
                                                               Platform::FileDisposition::OpenExisting);
        if (handle == Platform::kInvalidHandle)
            return false;
        Platform::CloseFile(handle);
        return true;
    }
    const QFileInfo folder(info.absolutePath());
    return !folder.exists() || (folder.isDir() && folder.isWritable());
}

// A file of the shared data folder that the start only reads: an existing
// one must open for reading; a missing one, or a folder the user cannot
// write (the shared folder of another user's installation), stops nothing.
bool ReadAccess(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    const Platform::FileHandle handle = Platform::OpenFile(path, Platform::FileAccess::Read, Platform::FileShare::DenyNone,
                                                           Platform::FileDisposition::OpenExisting);
    if (handle == Platform::kInvalidHandle)
        return false;
    Platform::CloseFile(handle);
    return true;
}

} // namespace

TStartupUi &Ui() { return ui; }

THooks &Hooks()
{
    // A function-local static is built at the first call, so code in other files can use it during
    // static initialisation whatever the order.
    static THooks hooks;
    return hooks;
}
const Services::THookGroup HooksGroup([] { Hooks(); });
// A hook added to TStartupUi has to join this list too, or it keeps its handler after a reset.
void ResetUi()
{
    for (Services::THookBase *hook : std::initializer_list<Services::THookBase *>{
             &ui.ChooseLanguage, &ui.ShowOpeningNotice, &ui.ShowConfigureUserSystem, &ui.FormShow, &ui.MenuTitleLoad})
        hook->Reset();
}

void SetState(TMdiFormState *State) { state = State; }

// ---------------------------------------------------------------- options

void OptInit()
{
    TOpt &o = KyvTypes::Opt;
    Colours::SetDefaultColours();
    KyvTypes::DefaultFontNames[0] = o.FontName;
    o.UseUSSpellingsFlg = false;
    // The page and printer defaults apply only while no printer font is assigned, so running
    // OptInit again leaves an existing printer set-up alone.
    if (!Configur::IsPrinterFontAssigned()) {
        o.LeftMargin = 6;
        o.TopMargin = 6;
        o.LineSize = 65;
        o.PageSize = 59;
        o.LineSpacing = 100;
        o.PrinterIndex = -1;
        o.PrinterForKYV = QStringLiteral("PRN");
    }
    KyvTypes::DataBaseOptions = TDataBaseOptions{};
    KyvTypes::CurrentBibleVersion = 0;
}

// Defaults come first and the user's file second; the other way round, OptInit would overwrite
// loaded settings.
void InitialStartUp()
{
    OptInit();
    Configur::LoadUserConfiguration();
}

void OptSave()
{
    Configur::SaveUserConfiguration();
    // The desktop is saved under its own title, so without a main window or a title there is no
    // file name to save to and the step is skipped.
    if (MdiForm && !MdiForm->DeskTopTitle.isEmpty())
        Services::Shell.EnvDeskTopSave(Services::Shell.GetDeskTopPathAndFileName(MdiForm->DeskTopTitle),
                                       QStringLiteral("Startup.OptSave"));
}

// Does nothing without a catalogue. PStartUp calls it only after KyvInit has returned 0.
void NtsInit()
{
    if (!BibleFil::BibleCtl)
        return;
    for (const TNoteType type : {GRK, HEB, TPC, IMG, NTS, VSN})
        BibleFil::BibleCtl->SetModuleDefault(type, 0);
}

bool ShowSplashMenu()
{
    // The reload replaces the configuration held in memory, so a change must be saved before this
    // call. PStartUp does so with its registration text before it enters WinInit.
    Configur::LoadUserConfiguration();
    return !Configur::UserConfiguration.OptDoNotShowSplashMenu;
}

// --------------------------------------------------------- message file

bool Loadmsgs()
{
    QString &language = KyvTypes::Opt.Language;
    // This value ends the load at once without a message box, and WinInit then fails.
    if (language == QLatin1String("***"))
        return false;
    const QString folder = KyvTypes::HDPath;
    const uint8_t result = Msgs::LoadMessages(folder + QStringLiteral("Messages.") + language, false);
    bool loaded = result == Msgs::lmLoaded;
    // The English fallback serves only a check mismatch in another language. Other failures take
    // the last branch and do not try a second file.
    if (result == Msgs::lmCheckMismatch && !IsEnglish(language)) {
        // language is a reference to the option itself, so the change to English holds for the
        // rest of the run and not just for this load.
        language = QStringLiteral("Eng");
        ErrorBox(QStringLiteral("AA-Message File Corrupted, using English Message File Instead."));
        const QString english = folder + QStringLiteral("Messages.Eng");
        const uint8_t second = Msgs::LoadMessages(english, false);
        loaded = second == Msgs::lmLoaded;
        if (!loaded) {
            ErrorBox(QStringLiteral("BB-Unable to Load Message File: ") + english);
            if (second == Msgs::lmCheckMismatch) {
                ErrorBox(QStringLiteral("CC-English Message File CRC Corrupted. See Tools.Err"));
                // There is no further file to fall back on, so an English file that fails only its
                // check is used after the report.
                loaded = true;
            }
        }
    } else if (!loaded) {
        ErrorBox(QStringLiteral("DD-Message File CRC Corrupted. See Tools.Err."));
        // A mismatch that gets here belongs to the English file, since other languages were
        // handled above. It counts as loaded; any other failure does not.
        loaded = result == Msgs::lmCheckMismatch;
    }
    if (loaded) {
        // The calls read one message line by line, so their number and order matter: the first
        // line is skipped, the second is the revision, the third the maps module and the fourth
        // the web help base.
        Msgs::GetMessage(Msgs::Control);
        const QString revision = Msgs::GetMessage(Msgs::mgNextMessage);
        Msgs::GetMessage(Msgs::mgNextMessage); // the maps module, read by the study commands
        Msgs::SetWebHelpBase(Msgs::GetMessage(Msgs::mgNextMessage));
        Msgs::ClearExcessMessageLines();
        WinSys::StartupLog(QStringLiteral("Message file revision ") + revision + QStringLiteral(" loaded for ") + language);
        // The required text may stand anywhere in the revision line. If it is missing, the answer
        // to the question becomes the result, so a No turns a loaded file into a failure.
        if (!revision.contains(RequiredMessageRevision))
            loaded = Msgs::MessageBox(QStringLiteral("EE-Wrong Revision of Message File, Requires 6.90 Version Loaded is ") +
                                          revision + QStringLiteral(" OK to Ignore error?"),
                                      MDialog::mtError, {MDialog::mbYes, MDialog::mbNo},
                                      InitialisationCaption + QStringLiteral(" <") + revision + QLatin1Char('>'));
    }
    // Developer level gets a last chance here, also after a No to the revision question. A Yes
    // returns true even if no message file was loaded.
    if (!loaded && KyvTypes::Userlevel(ulDeveloper))
        loaded = Msgs::MessageBox(QStringLiteral("FF-Ok to ignore errors?"), MDialog::mtError,
                                  {MDialog::mbYes, MDialog::mbNo}, InitialisationCaption);
    return loaded;
}

// ------------------------------------------------------------- Setup.Del

void ProcessSetupDel()
{
    const QString listPath = KyvTypes::UDPath + QStringLiteral("Setup.Del");
    QFile file(listPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    file.close();
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    // Runs from the end so that removeAt does not shift the entries still to be visited: dropping
    // entry 2 of 0 to 2 leaves 0 and 1 in place.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString line = QDir::fromNativeSeparators(lines[i]);
        // A relative entry is taken from the user data folder, not from the current folder:
        // Old/a.txt becomes UDPath followed by Old/a.txt.
        const QString path = QFileInfo(line).isRelative() ? KyvTypes::UDPath + line : line;
        if (path.contains(QLatin1Char('*'))) {
            if (!MayDelete(QFileInfo(path).absolutePath() + QStringLiteral("/x"))) {
                WinSys::StartupLog(QStringLiteral("Startup.BldMsg Setup.Del line dropped (outside the data folders) <") +
                                   lines[i] + QLatin1Char('>'));
                lines.removeAt(i);
            } else if (DeleteMask(path)) {
                lines.removeAt(i);
            }
            // A mask line must not reach the single-file steps below, whether it was removed or
            // kept.
            continue;
        }
        if (!MayDelete(path)) {
            WinSys::StartupLog(QStringLiteral("Startup.BldMsg Setup.Del line dropped (outside the data folders) <") +
                               lines[i] + QLatin1Char('>'));
            lines.removeAt(i);
            continue;
        }
        // A failed removal keeps the line, so a file that is in use now is tried again at the next
        // start.
        if (QFile::remove(path)) {
            WinSys::StartupLog(QStringLiteral("Startup.BldMsg Install file deleted <") + path + QLatin1Char('>'));
            lines.removeAt(i);
        }
    }
    // With nothing left to do the list itself goes. Otherwise it is rewritten with the remaining
    // lines in their old order, trimmed and without blank ones.
    if (lines.isEmpty()) {
        QFile::remove(listPath);
        return;
    }
    SafeSave::ReplaceFile(listPath, (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

void BldMsg()
{
    ProcessSetupDel();
    QDir program(KyvTypes::HDPath);
    // The question mark stands for one character, so Desktop_.901 matches and Desktop_.90 followed
    // by two characters does not.
    for (const QString &name : Platform::EntryList(program, {QStringLiteral("Desktop_.90?")}, QDir::Files))
        program.remove(name);
    ui.MenuTitleLoad();
}

// ---------------------------------------------------------- notes module

void BldNote(const QString &ModuleAbr, int32_t Value, const QString &Folder)
{
    // Tries eleven folders with two-digit numbers in steps of three; for Notes these are Notes00,
    // Notes03 and so on to Notes30. This runs even when the map already exists, and a folder with
    // content stays.
    for (int n = 0; n <= 30; n += 3)
        RemoveEmptyFolder(Folder + ModuleAbr + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    const QString path = Folder + ModuleAbr + QStringLiteral(".Map");
    // An existing map is left as it is, so a different Value has no effect on it.
    if (QFile::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The file is 3892 bytes long: 3888 zeros and the four bytes of Value. For 80 the last four
    // are 50 00 00 00 in hexadecimal, on any processor.
    QByteArray bytes(3888, '\0');
    char value[4];
    qToLittleEndian<qint32>(Value, value);
    bytes.append(value, 4);
    if (!SafeSave::ReplaceFile(path, bytes))
        IOLib::SignalContinue(QStringLiteral("Startup:BldNote - Unable to create file: ") + path);
}

void BldDir()
{
    // Has to run before the control file is written, since it removes an empty Notes00. Once the
    // file is there the folder is no longer empty and later runs keep it.
    BldNote(QStringLiteral("Notes"), 80, KyvTypes::UDPath);
    // The personal notes module: without its control file discovery would
    // report the map as no valid notes module.
    const QString notesControl = KyvTypes::UDPath + QStringLiteral("Notes00/v03000");
    if (!QFileInfo::exists(notesControl)) {
        TNoteControl control;
        // Initialise first, then set the two names, so that the initialisation cannot overwrite
        // them.
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = QStringLiteral("Notes");
        control.Title = QStringLiteral("Notes");
        BibleFil::SaveNotesCtl(notesControl, control);
    }
    const QString program = KyvTypes::HDPath;
    for (int n = 0; n <= 30; n += 3)
        RemoveEmptyFolder(program + QStringLiteral("2topic%1").arg(n, 2, 10, QLatin1Char('0')));
    for (const char *name : {"2greek00", "2greek03", "2hebre00", "2hebre03", "2hebre06"})
        RemoveEmptyFolder(program + QString::fromLatin1(name));
    // The image folders are numbered without gaps from 00 to 28, unlike the steps of three above.
    for (int n = 0; n <= 28; ++n)
        RemoveEmptyFolder(program + QStringLiteral("2image%1").arg(n, 2, 10, QLatin1Char('0')));
}

// ------------------------------------------------------------- set-up

bool SetupWin()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    bool discCopyDue = false;
    if (catalogue && Hooks().SharedPathChanged()) {
        WinSys::StartupLog(QStringLiteral("Startup.SetupWin: shared data folder changed, catalogue rebuilt"));
        // With the control file gone the next test fails, so this same run takes the full set-up
        // branch.
        catalogue->DeleteControlFile();
    }
    if (catalogue && catalogue->GetControlFileExists()) {
        catalogue->EndAccess();
        // Archives handed over since the last run (AutoLoad.Lst) are
        // installed before the catalogue is used.
        if (Services::Install.AutoLoadModule(0) > 0) {
            DLLCalls::ShutDownAllDatabases();
            // The catalogue is read back only after a successful save; otherwise an older file
            // could replace the entries held in memory.
            if (catalogue->FileSave(KyvTypes::UDPath))
                catalogue->FileLoad(KyvTypes::UDPath);
            Services::Install.MoveTextFilesToUserDirectory();
        }
    } else {
        if (catalogue)
            catalogue->EndAccess();
        WinSys::StartupLog(QStringLiteral("Startup.SetupWin: Language Selection: ") + KyvTypes::Opt.Language);
        // Set-up decisions never take the administrator's road here (tests may
        // run as root): the options form shows only in developer mode.
        if (KyvTypes::Userlevel(ulDeveloper) && state) {
            ui.ShowConfigureUserSystem(*state);
            // The form reports its result through state. Leaving here comes before BldDir, so no
            // folders or notes files have been created yet.
            if (state->AbortInstallation)
                return false;
            Hooks().ReconfigureSharedPath();
        } else {
            Services::TextWindows.InitialAudio(false, QStringLiteral("Startup.SetupWin"));
            // These flags are for BuildSystemDictionaryAndLibrary near the end of this same call,
            // so they must be written before it runs.
            Configur::IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
            Configur::IniRegistryWrite(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("1"));
        }
        if (Configur::UserConfiguration.OptScreenReaderMode)
            Hooks().ShowVIReadMe();
        BldDir();
        if (Configur::UserConfiguration.OptInstallSupplementryCDMaterial) {
            Hooks().AddSupplementaryMaterial();
            // Cleared and saved at once, so a later rebuild does not add the material a second
            // time.
            Configur::UserConfiguration.OptInstallSupplementryCDMaterial = false;
            Configur::SaveUserConfiguration();
        }
        // Runs after BldDir so that discovery finds the personal notes module with its control
        // file in place.
        ModuleDiscovery::GetModuleInfo();
        // The count is not needed here, because an existing catalogue is saved and reloaded below
        // whatever was installed.
        Services::Install.AutoLoadModule(0);
        ModuleDiscovery::InstallLatinParser();
        ModuleDiscovery::InstallPocketPC();
        Audio::InstallAudioBible();
        Audio::AudioBibleStartupLog();
        if (catalogue) {
            // This program's name replaces the reset mark, so the next start
            // is an ordinary one; the reload files the entries in order.
            catalogue->SetPgm(ProductName + QLatin1Char(' ') + ProgramVersionText);
            DLLCalls::ShutDownAllDatabases();
            if (catalogue->FileSave(KyvTypes::UDPath))
                catalogue->FileLoad(KyvTypes::UDPath);
        }
        Services::Install.MoveTextFilesToUserDirectory();
        Configur::UserIniLog(QStringLiteral("IniFile"));
        Hooks().CopySharedPathDate();
        Services::Install.KYVLiteInstall(false);
        WinSys::StartupLog(QStringLiteral("Audio Status\r\n") + TstSound::AudioStatus());
        // Only notes that a copy is due; the copy waits until the databases are shut below. It
        // needs a known CD path, no filechk.idx found there, and the user's option. On an ordinary
        // start the flag stays false.
        discCopyDue = !KyvTypes::CDPath.isEmpty() &&
                      !QFileInfo::exists(WinSys::ResolveFileName(KyvTypes::CDPath + QStringLiteral("filechk.idx"))) &&
                      Configur::UserConfiguration.OptInstallKyvCD2HD;
    }
    DLLCalls::ShutDownAllDatabases();
    if (discCopyDue) {
        Hooks().CopyCDToHardDisk();
        if (catalogue)
            catalogue->BibleWinLog(QStringLiteral(" After CD Copy"));
        Configur::UserIniLog(QStringLiteral("Startup.SetupWin:B"));
    }
    // The system dictionary and library, when the [Registry] flags ask for them.
    Services::ShellQueries.BuildSystemDictionaryAndLibrary();
    if (Services::Install.IsWine())
        Services::Install.WineInstallGreekHebrewFont();
    // Leaves the databases shut after the builds above, before PStartUp goes on to KyvInit.
    DLLCalls::ShutDownAllDatabases();
    return true;
}

// The messages come first because later steps show texts from them. A failed load, a rejected
// notice or an aborted set-up each gives false.
bool WinInit()
{
    if (!Loadmsgs())
        return false;
    Msgs::SetUpSystemHelpPath();
    Strtstat::InitialStartupStatus();
    BldMsg();
    Hooks().InitialAddCD();
    ui.FormShow();
    // ShowSplashMenu stands first in the condition so that the configuration is reloaded even when
    // there is no state.
    if (ShowSplashMenu() && state) {
        ui.ShowOpeningNotice(*state);
        // A rejection leaves before SetupWin, so the catalogue is neither rebuilt nor saved.
        if (state->RejectFlg)
            return false;
    }
    return SetupWin();
}

int PStartUp()
{
    const int languages = ui.ChooseLanguage();
    if (languages < 1)
        return -1;
    // The user's configuration must open for reading and writing, the shared path file for reading
    // only. Both tests accept a missing shared file or a configuration file yet to be created in a
    // writable folder.
    const bool usable = ReadWriteAccess(Configur::UserConfigurationFileName()) &&
                        ReadAccess(KyvTypes::SDPath + QStringLiteral("SDPath.Txt"));
    if (!usable)
        return -1;
    if (!QFileInfo(KyvTypes::UDPath).isDir()) {
        if (!QDir().mkpath(KyvTypes::UDPath))
            IOLib::SignalContinue(QStringLiteral("Startup.PStartup: Directory <") + KyvTypes::UDPath +
                                  QStringLiteral("> Does not exist."));
        if (state)
            state->RejectFlg = true;
        return -1;
    }
    const QString registered = ProductName + QLatin1Char(' ') + ProgramVersionText;
    // Saved only when the text differs, so the file is written once after a version change and not
    // at every start.
    if (Configur::UserConfiguration.OptRegisterValdrune != registered) {
        Configur::UserConfiguration.OptRegisterValdrune = registered;
        Configur::SaveUserConfiguration();
    }
    if (!WinInit())
        return -1;
    const int result = DLLCalls::KyvInit();
    // Only a zero result clears the search text and sets the module defaults. Other codes, such as
    // 301, go back to the caller unchanged.
    if (result == 0) {
        if (MdiForm)
            MdiForm->search_text.clear();
        NtsInit();
    }
    return result;
}

// ------------------------------------------------------------- failures

void ReportStartupFailure(int Result, bool Rejected)
{
    // A user who rejected the notice is spared the help page and the failure box, but the clean-up
    // and the last message still follow.
    if (!Rejected) {
        Msgs::TB_Help(Msgs::HelpInstallFailure);
        ErrorBox(QStringLiteral("FormShow: Initialisation failed; Restart Program <") + KyvTypes::HDPath +
                 QLatin1Char('>'));
        WinSys::StartupLog(QStringLiteral("Initialisation Failed; Restart Program"));
    }
    if (BibleFil::BibleCtl) {
        // The log is written before the deletion, while the catalogue still has contents to list.
        BibleFil::BibleCtl->BibleWinLog(KyvTypes::UDPath + QStringLiteral("BibleCtl File"));
        // In the translation workbench's debug mode a failed start keeps the
        // catalogue files for the developer to look at.
        if (!BasicEd::Hooks().IsTranslationDebugMode() && !KyvTypes::UDPath.isEmpty()) {
            BibleFil::BibleCtl->DeleteControlFile();
            TBibleCtl::DeleteBibleCtlFiles(KyvTypes::UDPath);
        }
    }
    // Set in every case, even when there is no catalogue or its files were kept.
    for (const char *key : {"ScanForAudioCD", "ScanForKyvCD", "RebuildSystemLibrary", "RebuildSystemDictionary"})
        Configur::IniRegistryWrite(QString::fromLatin1(key), QStringLiteral("1"));
    Msgs::MessageBox(QStringLiteral("System initialization failed with Return Code: ") + QString::number(Result),
                     MDialog::mtError, {MDialog::mbOK}, QStringLiteral("System Initialize"));
}

int ChooseCurrentBible()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return -1;
    TNotePtr chosen = -1;
    // FindActiveModule selects the entry that the next two calls read. The type test rejects a
    // module of that name that is no Bible version.
    if (!KyvTypes::LanguageBibleVersion.isEmpty() && catalogue->FindActiveModule(KyvTypes::LanguageBibleVersion) &&
        catalogue->GetModuleNoteType() == VSN)
        chosen = catalogue->GetModuleNotePtr();
    catalogue->EndAccess();
    // The test of chosen comes first, so a hit above skips the search. Otherwise pointers are
    // tried from 0: if 0 has another module code and 1 is mcBible, the result is 1. When
    // FindModuleType finds no more, -1 remains.
    for (TNotePtr ptr = 0; chosen < 0 && catalogue->FindModuleType(VSN, ptr); ++ptr)
        if (catalogue->GetModuleCode() == mcBible)
            chosen = ptr;
    catalogue->EndAccess();
    return chosen;
}

bool LoadStartupDesktop()
{
    if (Configur::IniRegistryRead(QStringLiteral("LoadDefaultDesktop")) == QLatin1String("1")) {
        Services::RecordCall("env.DeskTopRestoreDefault");
        // The flag is cleared before the restore, so a restore that breaks off is not repeated at
        // each later start.
        Configur::IniRegistryWrite(QStringLiteral("LoadDefaultDesktop"), QStringLiteral("0"));
        DesktopLoad::RestoreDefaultDesktop(false);
        return true;
    }
    Services::RecordCall("env.DeskTopLoad");
    DesktopLoad::EnvDeskTopSetUp(true);
    return false;
}

void ReportNoCurrentBible()
{
    Msgs::ErrMsgRtn(Msgs::ErrorInsertCDRestartProgram, QString());
    Configur::IniRegistryWrite(QStringLiteral("ScanForAudioCD"), QStringLiteral("1"));
    Configur::IniRegistryWrite(QStringLiteral("ScanForKyvCD"), QStringLiteral("1"));
}

QString DeveloperNotice(const QString &UserName, bool DeveloperComputer, const QString &ProgramDate)
{
    QString notice;
    const QString developer = Configur::IniRegistryRead(QStringLiteral("DeveloperUserName"));
    // An unset developer name must not match, or an empty user name would count as the developer.
    if (!developer.isEmpty() && UserName == developer)
        notice = QStringLiteral("System Tools Activated (") + ProgramDate + QLatin1Char(')');
    if (DeveloperComputer)
        notice += QStringLiteral("\r\n\r\nWhen updating program use \"?\" in Parm to force access to \"B:\\\" drive for "
                                 "debugging.");
    return notice;
}

void ShowDeveloperNotices(bool InterMachineCommunication)
{
    if (!KyvTypes::Userlevel(ulDeveloper))
        return;
    const auto inform = [](const QString &text) {
        Msgs::MessageBox(text, MDialog::mtInformation, MDialog::TMsgDlgButtons{MDialog::mbOK}, QString());
    };
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // The date shown is the last change of the program file on disk, not a date built into the
    // program.
    const QString date = program.lastModified().toString(QStringLiteral("yyyy/MM/dd"));
    const QString notice = DeveloperNotice(WinSys::SysGetUserName(), KyvTypes::IsMyComputer(), date);
    if (!notice.isEmpty())
        inform(notice);
    if (InterMachineCommunication)
        inform(QStringLiteral("Intermachine Communication Support Activated. All Windows minimized."));
    if (Configur::UserConfiguration.OptScreenReaderMode)
        inform(QStringLiteral("Screen Reader Activated."));
}

TMessageItemRules MessageItemRules(TMdiFormState &State)
{
    TMessageItemRules rules;
    // Reads the same message as Loadmsgs and in the same order: the second line, the revision, is
    // read and discarded to reach the maps module on the third.
    rules.HallOfShame = Msgs::GetMessage(Msgs::Control).contains(QLatin1Char(':'));
    Msgs::GetMessage(Msgs::mgNextMessage);
    const QString maps = Msgs::GetMessage(Msgs::mgNextMessage).trimmed();
    Msgs::ClearExcessMessageLines();
    using BibleFil::BibleCtl;
    if (BibleCtl && !maps.isEmpty() && BibleCtl->FindActiveModule(maps)) {
        rules.Maps = true;
        // Written only when the module is active. Otherwise State keeps its earlier map pointer,
        // so callers must look at Maps before using it.
        State.MapNotePtr = BibleCtl->GetModuleNotePtr();
        State.MapNoteNmbr = 0;
        BibleCtl->EndAccess();
    }
    return rules;
}

} // namespace Startup
