/*
 * Carries out the copying phase of an installation and keeps the record of what it put into the
 * program folder. RunFileCopy is the driver: it reads from KyvTypes::SPPath and from the folder of
 * the running program, and writes to KyvTypes::HDPath, so those must be set beforehand. Successful
 * copies pass their target to Record, which collects names in g_installed until SaveInstalledList
 * merges them into the record on disk. FailStep and InstallArchive report a failure and clear
 * SetUp::State().Success, but the phase runs on, and later steps look at that flag. An expander
 * for packed files and the clearing of old temporary files complete it.
 */
#include "install/Setup3.h"

#include "install/KYVLite.h"

#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/MDialog.h"
#include "core/Msgs.h"
#include "core/SafeSave.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "core/WinSysRegistry.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNeighbourStandIns.h"
#include "install/Restore.h"
#include "install/SetUp.h"
#include "install/Setup2.h"
#include "platform/FindFiles.h"
#include "platform/Launcher.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Setup3 {

namespace {

// CopyFile tells packed files from plain ones by these eight leading bytes, not by the file's
// name.
const QByteArray kLzMagic("SZDD\x88\xF0\x27\x33", 8);
const QString kAutoLoadList = QStringLiteral("AutoLoad.Lst");

void ErrorBox(const QString &caption, const QString &text)
{
    Msgs::MessageBox(text, MDialog::mtError, {MDialog::mbOK}, caption);
}

QString Quoted(const QString &text) { return u'"' + text + u'"'; }

bool IsArchiveVolume(const QString &name)
{
    return name.endsWith(QLatin1String(".801"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".101"), Qt::CaseInsensitive);
}

// Cuts at the last dot only: "LangEng.801" gives "LangEng", and "My.Notes.801" gives "My.Notes".
QString Stem(const QString &name) { return QFileInfo(name).completeBaseName(); }

// Marks the whole set-up as failed and tells the user, but does not stop the caller, which carries
// on with its next step.
void FailStep(const QString &what)
{
    SetUp::State().Success = false;
    const QString text = SetUp::InstallText(16) + u' ' + Quoted(what) + u' ' + SetUp::InstallText(21);
    ErrorBox(QStringLiteral("Setup3"), text);
}

// The program folder's install record, kept while phase 1 runs.
QStringList g_installed;

void Record(const QString &target)
{
    const QString program = KyvTypes::HDPath;
    // Archives may restore files to other folders; a target outside the program folder is left out
    // of its record.
    if (program.isEmpty() || !target.startsWith(program))
        return;
    // Names are kept relative to the program folder, whose path ends with "/": with "/p/", the
    // target "/p/Help/a.pdf" is recorded as "Help/a.pdf".
    const QString name = target.mid(program.size());
    if (!name.isEmpty() && !g_installed.contains(name))
        g_installed << name;
}

void SaveInstalledList()
{
    // Starts from the names of earlier installations, so that a file this set no longer brings is
    // still known as set-up's own and can be cleared later by PrepareHDPathForInstallation.
    QStringList names = SetUp::InstalledFiles(KyvTypes::HDPath);
    for (const QString &name : g_installed)
        if (!names.contains(name))
            names << name;
    names.sort(Qt::CaseInsensitive);
    SafeSave::ReplaceFile(KyvTypes::HDPath + SetUp::InstalledListName,
                          (names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
}

// A copied program must run for its owner.
void MakeRunnable(const QString &path)
{
    // Adds the right to the bits the file already has, so its other permissions stay as copied.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace

// Names set-up's own archives, which RunFileCopy installs itself. FindRestoreArchiveFiles uses
// this to keep them off the list of archives to load afterwards.
bool IsInstallModule(const QString &Name)
{
    // Seven characters are "Lang" and a three-letter code, as in "LangEng"; a longer name such as
    // "Language" does not match. "Beta" is accepted with any ending, "Common" only as the whole
    // name.
    const bool language = Name.size() == 7 && Name.startsWith(QLatin1String("lang"), Qt::CaseInsensitive);
    const bool install = language || Name.startsWith(QLatin1String("beta"), Qt::CaseInsensitive) ||
                         Name.compare(QLatin1String("common"), Qt::CaseInsensitive) == 0;
    return install && BibleFil::ValidateModuleAbr(Name);
}

// ------------------------------------------------------------ LZ expansion

bool IsLzPacked(const QByteArray &Data) { return Data.startsWith(kLzMagic); }

// Packed data is a run of single bytes and of references into a 4096-byte ring holding the latest
// output. On false, Plain may hold part of the data and must not be used.
bool LzExpand(const QByteArray &Packed, QByteArray &Plain)
{
    Plain.clear();
    // Magic, method 'A', the missing last letter of the name, the length.
    if (Packed.size() < 14 || !IsLzPacked(Packed) || Packed.at(8) != 'A')
        return false;
    const auto *in = reinterpret_cast<const unsigned char *>(Packed.constData());
    // The length is stored lowest byte first: the bytes 00 10 00 00 give 4096.
    const quint32 length = quint32(in[10]) | quint32(in[11]) << 8 | quint32(in[12]) << 16 | quint32(in[13]) << 24;
    // A length far beyond what the packed bytes can give is damage, not data.
    if (qint64(length) > qint64(Packed.size() - 14) * 18 + 18)
        return false;
    Plain.reserve(qsizetype(length));
    unsigned char window[4096];
    // The ring starts as spaces because a reference may point at places not yet written, and the
    // format expects spaces there.
    std::fill(std::begin(window), std::end(window), ' ');
    // Output enters the ring at 4080, as the packer assumes. Any other start would shift every
    // reference.
    unsigned position = 4096 - 16;
    qsizetype at = 14;
    const qsizetype end = Packed.size();
    while (at < end && quint32(Plain.size()) < length) {
        // One flag byte describes the next eight items, lowest bit first: 1 is a single byte, 0 a
        // reference. Both loops also end once the stated length is reached.
        unsigned flags = in[at++];
        for (int bit = 0; bit < 8 && at < end && quint32(Plain.size()) < length; ++bit, flags >>= 1) {
            if (flags & 1) {
                const unsigned char c = in[at++];
                Plain.append(char(c));
                window[position] = c;
                position = (position + 1) & 4095;
                continue;
            }
            // A reference needs two bytes; a single one left over means the data was cut off.
            if (at + 1 >= end)
                return false;
            // Twelve bits give the place and four the count less 3. The bytes F0 F2 give place
            // 0xFF0, which is 4080, and count 2 + 3 = 5.
            unsigned from = unsigned(in[at]) | (unsigned(in[at + 1] & 0xF0) << 4);
            const unsigned count = (in[at + 1] & 0x0F) + 3;
            at += 2;
            // Copies byte by byte on purpose, since source and destination may overlap. With one
            // "a" written at 4080, a reference to 4080 with count 5 reads each "a" just after it
            // was written and yields five of them; a block copy would not.
            for (unsigned k = 0; k < count && quint32(Plain.size()) < length; ++k) {
                const unsigned char c = window[from];
                from = (from + 1) & 4095;
                Plain.append(char(c));
                window[position] = c;
                position = (position + 1) & 4095;
            }
        }
    }
    // False when the input ran out early. A stated length of zero succeeds with empty output, and
    // bytes left over after the full length are ignored.
    return quint32(Plain.size()) == length;
}

// The source is read and expanded in memory before the target is touched, so a damaged packed file
// leaves an existing target as it was. Each failure shows its own message.
bool CopyFile(const QString &Source, const QString &Target)
{
    const QString caption = QStringLiteral("CopyFile");
    QFile source(Source);
    if (!source.open(QIODevice::ReadOnly)) {
        ErrorBox(caption, QStringLiteral("Error opening source file ") + Quoted(Source));
        return false;
    }
    const QByteArray data = source.readAll();
    QByteArray plain;
    if (IsLzPacked(data) && !LzExpand(data, plain)) {
        ErrorBox(caption, QStringLiteral("Error copying file ") + Quoted(Source) + QStringLiteral(" to ") + Quoted(Target));
        return false;
    }
    // A file without the signature is copied byte for byte, even if its name suggests that it is
    // packed.
    if (!IsLzPacked(data))
        plain = data;
    if (!SafeSave::ReplaceFile(Target, plain)) {
        ErrorBox(caption, QStringLiteral("Error opening destination file ") + Quoted(Target));
        return false;
    }
    return true;
}

// ------------------------------------------------------------ archives

bool InstallArchive(const QString &Name, const QString &RestoreFolder, bool InProgramSetup)
{
    const QString setup = KyvTypes::SPPath;
    TRestore restore;
    restore.SetupInstallFlg = true;
    restore.DoNotBuildDictionaryAndLibrary = true;
    if (restore.FormInstall(setup, Name, RestoreFolder, InProgramSetup)) {
        WinSys::StartupLog(QStringLiteral("Loading succeeded for Install Archive: ") + Name);
        // The restore reports the paths it wrote. Record turns them into names in the program
        // folder's record and skips those that lie elsewhere.
        for (const QString &target : restore.Restored)
            Record(target);
        // After a successful load the archive's volumes are removed from the set-up folder, unless
        // that is a disc. The extension test spares other files of the same stem, and a failed
        // load leaves the volumes for another try.
        if (!SetUp::IsDVDPath(setup))
            for (const Platform::FoundEntry &entry : Platform::FindFiles(setup + Name + QStringLiteral(".*")))
                if (IsArchiveVolume(entry.name))
                    WinSys::FileDelete(setup + entry.name, false);
        return true;
    }
    ErrorBox(QStringLiteral("Setup3"), QStringLiteral("Loading FAILED for Install Archive: ") + Name);
    WinSys::StartupLog(QStringLiteral("Setup3.InstallArchive: Failed for ") + Name + u' ' + restore.LastError);
    SetUp::State().Success = false;
    // The message above has fixed wording and needs no message file; this one is shown only when
    // its text is available.
    if (!SetUp::InstallText(16).isEmpty())
        ErrorBox(SetUp::Title(), SetUp::InstallText(16) + u' ' + Quoted(Name) + u' ' + SetUp::InstallText(21));
    return false;
}

int FindRestoreArchiveFiles(const QString &Folder, bool Log)
{
    // The list is kept in the user data folder, so without one there is nothing to do.
    if (KyvTypes::UDPath.isEmpty())
        return 0;
    const QString listPath = KyvTypes::UDPath + kAutoLoadList;
    // A list found in the program folder takes the place of the user's. The old one is removed
    // first because QFile::rename does not overwrite an existing file.
    if (!KyvTypes::HDPath.isEmpty() && QFileInfo(KyvTypes::HDPath + kAutoLoadList).isFile()) {
        QFile::remove(listPath);
        QFile::rename(KyvTypes::HDPath + kAutoLoadList, listPath);
    }
    QStringList list;
    QFile file(listPath);
    if (file.open(QIODevice::ReadOnly))
        for (const QByteArray &line : file.readAll().split('\n')) {
            // Trimming removes the CR left by splitting at LF. The heading line "Setup 2.0" is
            // dropped, and as the list is written back without it, it does not return.
            const QString text = QString::fromUtf8(line).trimmed();
            if (!text.isEmpty() && text != QLatin1String("Setup 2.0"))
                list << text;
        }
    file.close();
    int count = 0;
    for (const QString &name : QDir(Folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        // Counts each entry of the folder, archive or not, so the result is not the number of
        // archives added.
        ++count;
        if (Log)
            WinSys::StartupLog(QStringLiteral("Auto Processing: ") + Folder + name);
        // Takes archive volumes only, leaves out set-up's own, and compares without regard to case
        // so that a second run adds nothing twice. Folder must end with "/" for the joined path to
        // be right.
        if (!IsArchiveVolume(name) || IsInstallModule(Stem(name)) || list.contains(Folder + name, Qt::CaseInsensitive))
            continue;
        list << Folder + name;
        if (Log)
            WinSys::StartupLog(QStringLiteral("Auto Processing: Added <") + Folder + name + u'>');
    }
    list.sort(Qt::CaseInsensitive);
    // An empty list is not written, which leaves any file already there unchanged.
    if (!list.isEmpty() && !SafeSave::ReplaceFile(listPath, (list.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()))
        ErrorBox(QStringLiteral("Setup3"), QStringLiteral("Error saving file <") + listPath + u'>');
    return count;
}

// ------------------------------------------------------------ temporary folder

QStringList OwnTemporaryFiles(const QString &Folder)
{
    QStringList own;
    // Looks at files directly in the folder, hidden ones included; subfolders are not searched.
    for (const QString &name : QDir(Folder).entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (name.endsWith(QLatin1String(".$$$")))
            own << name;
    return own;
}

int CleanupDirectory(const QString &Folder)
{
    const QStringList own = OwnTemporaryFiles(Folder);
    WinSys::StartupLog(QStringLiteral("SetUp3.CleanupDirectory: Temporary File Count: ") + QString::number(own.size()) +
                       QStringLiteral(" for <") + Folder + u'>');
    int moved = 0;
    // Up to 24 files are left alone without a question; from 25 on the user is asked.
    if (own.size() > 24) {
        QString question = SetUp::InstallText(32);
        question.replace(QLatin1String("$1"), Folder).replace(QLatin1String("$2"), QString::number(own.size()));
        if (Msgs::MessageBox(question, MDialog::mtConfirmation, {MDialog::mbOK, MDialog::mbNo}, SetUp::InstallText(33)))
            for (const QString &name : own) {
                // A file that cannot be moved is not counted and does not stop the rest, so the
                // result may be lower than the number in the question.
                if (WinSys::SysSendToRecycleBin(Folder + name)) {
                    ++moved;
                    WinSys::StartupLog(QStringLiteral("SetUp3.CleanupDirectory: Moved to Recycle Bin <") + name + u'>');
                }
            }
    }
    WinSys::StartupLog(QStringLiteral("SetUp3.CleanupDirectory: Finished."));
    return moved;
}

// ------------------------------------------------------------ files

bool InstallFileCopy(const QString &Source, const QString &Target)
{
    // Only a file that really arrived is recorded, as the record decides what a later installation
    // may clear away.
    if (QFileInfo(Source).isFile() && WinSys::FileCopy(Source, Target, false)) {
        Record(Target);
        return true;
    }
    FailStep(Source + QStringLiteral("-->") + Target);
    return false;
}

bool InstallFileRename(const QString &Source, const QString &Target)
{
    // QFile::rename does not overwrite, so an old target is removed first. The source is tested
    // before that, so a missing source does not cost the existing target.
    if (QFileInfo(Source).isFile() && (!QFileInfo::exists(Target) || QFile::remove(Target)) && QFile::rename(Source, Target)) {
        Record(Target);
        return true;
    }
    FailStep(Target);
    return false;
}

bool CheckInstalledFiles()
{
    bool complete = true;
    // Goes on after a miss, so that each absent file gets its own message and the user sees the
    // full extent at once.
    for (const QString &name : {Language::InstallMessageFileBaseName, SetUp::ProgramFileName, QStringLiteral("KyvDel.Exe")}) {
        if (QFileInfo(KyvTypes::HDPath + name).isFile())
            continue;
        FailStep(KyvTypes::HDPath + name);
        complete = false;
    }
    return complete;
}

void RegisterValdrune()
{
    const QString version = QStringLiteral("6.95.00.03");
    // The uninstaller receives the title, the shared folder and the user folder, in that order.
    // Each is put in quotes because a folder name may contain spaces.
    QString uninstall = KyvTypes::HDPath + QStringLiteral("KyvDel.Exe");
    for (const QString &argument : {SetUp::Title(), KyvTypes::SDPath, KyvTypes::UDPath})
        uninstall += u' ' + Quoted(argument);
    // The chain stops at the first value that cannot be written; those before it stay, and the
    // failure is only logged.
    const bool written = WinSys::RegistryWrite(QStringLiteral("InstallPath"), KyvTypes::HDPath, WinSys::ukCurrentUser) &&
                         WinSys::RegistryWrite(QStringLiteral("DisplayName"), SetUp::InstallText(14) + u' ' + version, WinSys::ukCurrentUser) &&
                         WinSys::RegistryWrite(QStringLiteral("DisplayVersion"), version, WinSys::ukCurrentUser) &&
                         WinSys::RegistryWrite(QStringLiteral("Publisher"), QStringLiteral("Valdrune"), WinSys::ukCurrentUser) &&
                         WinSys::RegistryWrite(QStringLiteral("UninstallString"), uninstall, WinSys::ukCurrentUser);
    WinSys::StartupLog(written ? QStringLiteral("Registry Uninstall Entry: ") + Quoted(uninstall)
                               : QStringLiteral("Registry Open Failed on Uninstall Update"));
}

// ------------------------------------------------------------ phase 1

void RunFileCopy(const TCopyProgress &Progress)
{
    const QString setup = KyvTypes::SPPath;
    const QString program = KyvTypes::HDPath;
    // The callbacks are optional; without a form the phase runs the same way.
    auto gauge = [&](int percent) {
        if (Progress.Gauge)
            Progress.Gauge(percent);
    };
    auto paths = [&](const QString &source, const QString &target) {
        if (Progress.Paths)
            Progress.Paths(source, target);
        // The phase runs in one long call, so pending events are handled here to let the form
        // repaint.
        QCoreApplication::processEvents();
    };
    // The list outlives the call; without this a second run would also record the names of the
    // first.
    g_installed.clear();
    // Kept because the language loop below changes the option; it is restored there, and later
    // file names are built from this copy.
    const QString code = KyvTypes::Opt.Language;
    WinSys::StartupLog(QStringLiteral(">>>> Starting Phase 1 of Setup at ") + QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")) +
                       QStringLiteral(" for ") + KyvTypes::ProgramVersion + QStringLiteral(" <<<<"));
    paths(setup, program);
    for (const QString &name : QDir(setup).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
        WinSys::StartupLog(QStringLiteral("Install Directory: ") + setup + name);
    QString beta;
    // The beta archive for the chosen language is preferred to the English one: with the code
    // "Ger", "BetaGer.801" is looked for before "BetaEng.801".
    if (QFileInfo(setup + QStringLiteral("Beta") + code + QStringLiteral(".801")).isFile())
        beta = QStringLiteral("Beta") + code;
    else if (QFileInfo(setup + QStringLiteral("BetaEng.801")).isFile())
        beta = QStringLiteral("BetaEng");
    gauge(10);
    // Language packs, each with the interface language set to its own.
    QStringList languages = Language::ChosenLanguages();
    // With no languages chosen, at least the interface language's pack is installed.
    if (languages.isEmpty())
        languages << code;
    for (const QString &language : languages) {
        WinSys::StartupLog(QStringLiteral("Installing Language pack for ") + language);
        paths(setup + QStringLiteral("Lang") + language, program + QStringLiteral("Lang") + language);
        KyvTypes::Opt.Language = language;
        InstallArchive(QStringLiteral("Lang") + language, program, true);
    }
    // Must follow the loop directly: everything after it has to work in the user's own language
    // again.
    KyvTypes::Opt.Language = code;
    gauge(40);
    paths(setup + Language::InstallMessageFileBaseName, program + Language::InstallMessageFileBaseName);
    if (Language::CopyMessageFile(setup + Language::InstallMessageFileBaseName, program + Language::InstallMessageFileBaseName))
        Record(program + Language::InstallMessageFileBaseName);
    else
        FailStep(setup + Language::InstallMessageFileBaseName + QStringLiteral("-->") + program + Language::InstallMessageFileBaseName);
    // The running program is copied, whatever its file is called, and gets the fixed program name
    // at the target.
    const QString running = WinSys::MakePath(BibleFilNeighbourStandIns::StartupPath()) + BibleFilNeighbourStandIns::ProgramFileName();
    paths(running, program + SetUp::ProgramFileName);
    if (InstallFileCopy(running, program + SetUp::ProgramFileName))
        MakeRunnable(program + SetUp::ProgramFileName);
    for (const QString &name : SetUp::ProgramModuleFileNames) {
        const QString module = WinSys::MakePath(BibleFilNeighbourStandIns::StartupPath()) + name;
        // A module missing from the set is passed over, while one that is there but cannot be
        // copied counts as a failed step.
        if (QFileInfo(module).isFile())
            InstallFileCopy(module, program + name);
    }
    // The help viewer, beside the program in the set as in a build: the
    // program opens its help pages with the one in its own folder.
    {
        const QString viewer = WinSys::MakePath(BibleFilNeighbourStandIns::StartupPath()) + Platform::HelpViewerName;
        const QString installed = program + Platform::HelpViewerName;
        paths(viewer, installed);
        // A missing viewer is only logged and does not mark the set-up as failed.
        if (!QFileInfo(viewer).isFile())
            WinSys::StartupLog(QStringLiteral("Setup3: the install set holds no help viewer <") + viewer + u'>');
        else if (InstallFileCopy(viewer, installed))
            MakeRunnable(installed);
    }
    // The companion reader with its message and help files: the device copy
    // installs the reader from the program folder.
    {
        const QString beside = WinSys::MakePath(BibleFilNeighbourStandIns::StartupPath());
        // The folder holding the reader also supplies its message and help files, so that all of
        // them come from the same set.
        const QString from = QFileInfo(setup + KYVLite::ReaderProgramName).isFile() ? setup : beside;
        const QStringList names = QDir(from).entryList(
            {KYVLite::ReaderProgramName, QStringLiteral("KYVMsgs.???"), QStringLiteral("Help???.Pdf")}, QDir::Files,
            QDir::Name);
        for (const QString &name : names) {
            paths(from + name, program + name);
            if (InstallFileCopy(from + name, program + name) && name == KYVLite::ReaderProgramName)
                MakeRunnable(program + name);
        }
        if (!names.contains(KYVLite::ReaderProgramName))
            WinSys::StartupLog(QStringLiteral("Setup3: the install set holds no companion reader <") + from +
                               KYVLite::ReaderProgramName + u'>');
    }
    // The uninstaller is the set-up program itself.
    for (const QString &name : {QStringLiteral("Setup.Exe"), QStringLiteral("KyvSetup.Exe"), SetUp::ProgramFileName}) {
        // The first of the three names found in the set-up folder is used. The loop then ends even
        // if the copy failed; the uninstaller's absence is noticed further down, before
        // registration.
        if (!QFileInfo(setup + name).isFile())
            continue;
        if (WinSys::FileCopy(setup + name, program + QStringLiteral("KyvDel.Exe"), false)) {
            Record(program + QStringLiteral("KyvDel.Exe"));
            // Started under this name the program uninstalls; it must run.
            MakeRunnable(program + QStringLiteral("KyvDel.Exe"));
            SetUp::State().SetupProgram = name;
            WinSys::StartupLog(QStringLiteral("Uninstall program copied successfully from :") + setup + name + QStringLiteral(" to ") +
                               program + QStringLiteral("KyvDel.Exe"));
        }
        break;
    }
    gauge(50);
    // The general archive comes after the language packs, once the programs are in place.
    paths(setup + QStringLiteral("Common.101"), program + QStringLiteral("Common.101"));
    InstallArchive(QStringLiteral("Common"), program, true);
    // The beta archive after "Common", so that its files win; once.
    gauge(70);
    if (!beta.isEmpty())
        InstallArchive(beta, program, true);
    gauge(85);
    // The English text may stand in under the user's code: with "Ger" and only "WhatsNew.Eng" in
    // the set, the file is installed as "WhatsNew.Ger".
    const QString whatsNew = QStringLiteral("WhatsNew.") + code;
    if (QFileInfo(setup + whatsNew).isFile())
        InstallFileCopy(setup + whatsNew, program + whatsNew);
    else if (QFileInfo(setup + QStringLiteral("WhatsNew.Eng")).isFile())
        InstallFileCopy(setup + QStringLiteral("WhatsNew.Eng"), program + whatsNew);
    // Manuals, expanded when packed.
    for (const auto &[lead, manual] : {std::pair<QString, QString *>{QStringLiteral("Man"), &SetUp::State().UserManual},
                                       std::pair<QString, QString *>{QStringLiteral("Adv"), &SetUp::State().AdvancedManual}}) {
        // Tries the user's language, then English: "ManGer.PD_" before "ManEng.PD_". The first one
        // found ends the search even if it cannot be copied, and the manual's name is stored only
        // after a successful copy.
        for (const QString &stem : {lead + code, lead + QStringLiteral("Eng")}) {
            const QString packed = WinSys::ResolveFileName(setup + stem + QStringLiteral(".PD_"));
            if (!QFileInfo(packed).isFile())
                continue;
            if (CopyFile(packed, program + stem + QStringLiteral(".PDF"))) {
                Record(program + stem + QStringLiteral(".PDF"));
                *manual = stem + QStringLiteral(".PDF");
            }
            break;
        }
    }
    // The uninstall entry is written only when its program exists; otherwise it would point at
    // nothing.
    if (QFileInfo(program + QStringLiteral("KyvDel.Exe")).isFile()) {
        RegisterValdrune();
    } else {
        ErrorBox(QStringLiteral("Setup3"), QStringLiteral("Unable to find Uninstall program:") + program + QStringLiteral("KyvDel.Exe"));
        SetUp::State().Success = false;
    }
    gauge(90);
    // Further archives are queued only if every step so far succeeded. CheckInstalledFiles runs
    // later, so a file it finds missing does not hold this back.
    if (SetUp::State().Success)
        FindRestoreArchiveFiles(setup, true);
    CheckInstalledFiles();
    QDir().mkpath(KyvTypes::UDPath + QStringLiteral("Desktops"));
    // The program gives the shipped default desktop its language's name at
    // its first start; under that name it is still set-up's file.
    if (g_installed.contains(QStringLiteral("Desktop.Idt")))
        for (const QString &language : languages)
            Record(program + QStringLiteral("Desktop.") + language);
    // What the folder form wrote here goes with the program, too.
    for (const QString &path : Setup2::ProgramFolderFiles(program, KyvTypes::UDPath, KyvTypes::SDPath))
        if (QFileInfo(path).isFile())
            Record(path);
    // Must come after the last Record call, since names added later would not reach the file.
    SaveInstalledList();
    gauge(100);
    SetUp::CreateGroup();
    for (const QString &name : QDir(program).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name))
        WinSys::StartupLog(QStringLiteral("Target Directory: ") + program + name);
    // Runs last, when the copying is over and no further step depends on temporary files.
    CleanupDirectory(WinSys::WindowsTempDirectory());
}

} // namespace Setup3
