// Creation of a text note set from the record the creation dialog fills:
// its folders, catalogue entry, note map (verse sets) and control file.
#include "notes/BldNotes.h"
#include "core/HookGroup.h"

#include "core/CommonNoteSets.h"
#include "core/Fonts.h"
#include "core/IOLibFolders.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleFil.h"

#include <QDir>
#include <QFileInfo>

namespace BldNotes {

// Turns the record filled by the creation dialog into a registered note set, and supplies the kind
// tests, code page, start folder and name list that go with it. CreateNoteSet first cleans the
// record in place and checks it, and only then makes folders. Next it registers the set, builds
// the note map for verse sets, writes the control file and saves the catalogue. The kind tests
// decide which options, required fields and start folder apply. Some steps are called through the
// single hook table that CreateHooks returns.
const std::array<TModuleCode, 16> UserMaterialCodes = {
    mcBibleText, mcApocryphaText, mcKoranText,   mcNonStdBibleText, mcBook,  mcDictionary,
    mcGreek,     mcHebrew,        mcLibraryIndex, mcNotes,          mcXrefs, mcThemes,
    mcLanguageTranslation, mcDailyDevotional, mcDailyDevotionalMorningEvening, mcQuietTimeDiary};

bool IsBibleTextKind(TModuleCode Code)
{
    return Code == mcBibleText || Code == mcNonStdBibleText || Code == mcApocryphaText || Code == mcKoranText;
}

bool IsLibraryKind(TModuleCode Code)
{
    return Code == mcBook || Code == mcDictionary || Code == mcLanguageTranslation || Code == mcDailyDevotional ||
           Code == mcDailyDevotionalMorningEvening;
}

bool IsScrollingKind(TModuleCode Code)
{
    return Code == mcNotes || Code == mcXrefs || Code == mcThemes || Code == mcQuietTimeDiary;
}

// The decimal digits are printed and parsed again in base 16, so 125 becomes 0x125, which is 293.
// Digits whose hexadecimal value does not fit an int give 0.
int32_t GetUserRadixInHex(int Radix) { return int32_t(QString::number(Radix).toInt(nullptr, 16)); }

TCodePage LanguageCodePage(TLanguageCode Language)
{
    switch (Language) {
    case lcArabic: return CDPG_Arabic;
    case lcChinese:
    case lcJapanese: return CDPG_Chinese;
    case lcGreek: return CDPG_Greek;
    case lcHebrew: return CDPG_Hebrew;
    case lcKorean: return CDPG_Korean;
    case lcThai: return CDPG_Thai;
    case lcSpecial: return CDPG_Special;
    default: return CDPG_English;
    }
}

QString DefaultNotePath(TModuleCode Code)
{
    const char *key = IsBibleTextKind(Code) ? BibleTextWorkFolderKey : OtherTextWorkFolderKey;
    QString folder = Services::ShellQueries.IniRegistryRead(QString::fromLatin1(key)).trimmed();
    // An unset entry and one naming a folder that no longer exists are treated alike.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return KyvTypes::UDPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QStringList RightsHolderNames()
{
    TStringList file;
    QStringList names;
    // A list that cannot be loaded is no error: the result is then just the two fixed names. Blank
    // lines and lines starting with "//" are skipped.
    if (StrngLst::LoadFromFile(file, KyvTypes::HDPath + QStringLiteral("RightsHolders.Lst")))
        for (int i = 0; i < file.Count(); ++i)
            if (const QString name = file[i].trimmed(); !name.isEmpty() && !name.startsWith(QLatin1String("//")))
                names << name;
    // The comparison is case-sensitive, so "unknown" in the list does not stand in for "Unknown".
    // Adding these before the sort places them alphabetically among the rest.
    for (const QString &fixed : {QStringLiteral("Public Domain"), QStringLiteral("Unknown")})
        if (!names.contains(fixed))
            names << fixed;
    names.removeDuplicates();
    names.sort(Qt::CaseInsensitive);
    return names;
}

// The table is a function-local static, built on the first call, so it can be used during static
// initialisation in any order. Callers get a reference to the one shared table.
TCreateHooks &CreateHooks()
{
    static TCreateHooks hooks;
    return hooks;
}
const Services::THookGroup CreateHooksGroup([] { CreateHooks(); });

namespace {

int DirectoryError(TNoteType NoteType)
{
    switch (NoteType) {
    case GRK: return Msgs::ErrorCreateGreekLexiconDirectories;
    case HEB: return Msgs::ErrorCreateHebrewLexiconDirectories;
    case TPC: return Msgs::ErrorCreateTopicsBooksDirectories;
    default: return Msgs::ErrorCreateNotesDirectories;
    }
}

// The options a kind does not have are off.
void SettleOptions(TNoteControl &c)
{
    if (IsBibleTextKind(c.ModuleCode)) {
        // The large database option survives only together with Strong's numbers; asking for it
        // alone switches it off.
        c.LargeDatabase = c.LargeDatabase && c.StrongsNumbers;
        c.SmartScrolling = false;
        return;
    }
    c.StrongsNumbers = c.Variants = c.FootNotes = c.ReverseDisplay = false;
    c.BibleSquareBracketsAsBrackets = c.NoSpacesBetweenWords = c.LargeDatabase = false;
}

} // namespace

bool CreateNoteSet(TNoteControl &c, const QString &Path, QString &ModulePath)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    c.ModuleAbr = c.ModuleAbr.trimmed();
    const QString name = c.ModuleAbr;
    if (name.isEmpty() || !catalogue)
        return false;
    if (CreateHooks().IsInstallModule(name)) {
        Msgs::ErrMsgRtn(Msgs::ErrorInvalidNoteName, name);
        return false;
    }
    // Reduces Path to the parent folder. With the name "Abc", both "D:\Notes\Abc\" and "D:/Notes"
    // give "D:/Notes". Trailing slashes must go first, or the name at the end would not be
    // recognised; the name comparison is case-sensitive.
    QString parent = QString(Path).replace(u'\\', u'/').trimmed();
    if (parent.isEmpty())
        parent = KyvTypes::UDPath;
    while (parent.size() > 1 && parent.endsWith(u'/'))
        parent.chop(1);
    if (parent.endsWith(u'/' + name))
        parent.chop(name.size() + 1);
    c.NoteType = BibleFil::ModuleCodeToNoteType(c.ModuleCode);
    SettleOptions(c);
    c.CodePage = LanguageCodePage(c.Language);
    c.Author = c.Author.trimmed();
    c.CopyrightHolder = c.CopyrightHolder.trimmed();
    c.Creator = c.Creator.trimmed();
    c.CreationDatePlace = c.CreationDatePlace.trimmed();
    // Categories are kept for TPC sets alone. The clearing comes before the library check below,
    // which therefore judges the list as it will be stored.
    if (c.NoteType != TPC)
        c.Categories.clear();
    // What the form lacks is asked for before anything is made on disk: a
    // refused set leaves no empty folder behind.
    if (IsLibraryKind(c.ModuleCode) && c.Categories.isEmpty()) {
        Msgs::ErrMsgRtn(Msgs::ErrorCategoriesNotSpecified, name);
        return false;
    }
    if (c.Author.isEmpty()) {
        Msgs::ErrMsgRtn(Msgs::ErrorAuthorNotSpecified, name);
        return false;
    }
    // Keeps only the first word, so "KJV English" becomes "KJV"; leading spaces are ignored.
    c.AssociatedBibleVersion = c.AssociatedBibleVersion.section(u' ', 0, 0, QString::SectionSkipEmpty);
    if (c.AssociatedBibleVersion.isEmpty() && IsBibleTextKind(c.ModuleCode) && c.ModuleCode != mcNonStdBibleText) {
        Msgs::ErrMsgRtn(Msgs::ErrorAssociatedBibleNotSpecified, name);
        return false;
    }
    const QString controlFolder = parent + u'/' + name + QStringLiteral("00");
    // Remembers whether this call makes the folder. The clean-up after a refusal relies on it, so
    // that updating a set never deletes a folder that was already there.
    const bool madeHere = !QFileInfo(controlFolder).isDir() && !BibleFil::IsOnHardDrive(controlFolder);
    if (madeHere && !IOLib::MakeDir(controlFolder)) {
        Msgs::ErrMsgRtn(DirectoryError(c.NoteType), controlFolder);
        return false;
    }
    // A missing Text folder is only signalled; creation goes on.
    if (c.ModuleCode == mcLanguageTranslation && !IOLib::MakeDir(controlFolder + QStringLiteral("/Text")))
        IOLib::SignalContinue(QStringLiteral("TCreateNotes.CmdOKClick-Unable to create directory <") + controlFolder +
                              QStringLiteral("/Text>"));
    bool bibleKnown = false;
    QString biblePath;
    // The lookup object lives only as long as this if statement, so the path is taken out for the
    // font copy that follows.
    if (const BibleFil::TModuleLookup bible(c.AssociatedBibleVersion, BibleFil::TModuleLookup::AnyEntry); bible) {
        bibleKnown = true;
        biblePath = bible->GetModulePath();
    }
    if (bibleKnown)
        Fonts::CopyTTFonts(biblePath, controlFolder);
    // Overrides the radix from the dialog. It must be set before registration so that the
    // catalogue and the control file both receive 4.
    if (c.ModuleCode == mcLanguageTranslation)
        c.Radix = 4;
    ModulePath = parent + u'/' + name;

    // EndAccess is called on both outcomes, and on success the selection is set before it.
    if (!catalogue->AddModuleFromNoteControlData(c, ModulePath)) {
        catalogue->EndAccess();
        // The catalogue refused the set: the folder made for it goes again.
        if (madeHere)
            QDir(controlFolder).removeRecursively();
        return false;
    }
    catalogue->SetModuleSelected(true);
    catalogue->EndAccess();
    if (c.NoteType == NTS) {
        // The hook takes the radix in its hexadecimal form, while BldNoteMap below takes the plain
        // number: for radix 50 they receive 0x50 (80) and 50. The two must not be swapped. This
        // call stands outside the try, so an exception from it leaves the function.
        CreateHooks().BldNote(name, GetUserRadixInHex(c.Radix), parent + u'/');
        try {
            Common::BldNoteMap(name, c.Radix, {}, parent + u'/');
        } catch (const std::exception &) {
            // Reported by the map builder; the set itself is registered.
        }
    }
    bool saved = false;
    bool registered = false;
    QString controlFile;
    TNotePtr notePtr = -1;
    // Looks the new entry up by name and copies out what the save needs. If it is not found, saved
    // stays false and so does the result.
    if (const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry); entry) {
        registered = true;
        entry->SetModulePath(ModulePath);
        controlFile = entry->GetModuleNoteControlFile(c.NoteType);
        notePtr = entry->GetModuleNotePtr();
    }
    if (registered) {
        saved = BibleFil::SaveNotesCtl(controlFile, c);
        const QString date = catalogue->GetModuleLastAccessDate(c.NoteType, notePtr);
        // The date is read after the control file is written, then stored through a second lookup,
        // since the first has ended.
        if (const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry); entry)
            entry->SetModuleDate(date);
    }
    catalogue->FileSave(KyvTypes::UDPath);
    // Only library kinds set the rebuild flag, but the hook below runs for every kind, after the
    // catalogue has been saved.
    if (IsLibraryKind(c.ModuleCode))
        Services::ShellQueries.IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
    CreateHooks().BuildSystemDictionaryAndLibraryForModule(name);
    return saved;
}

} // namespace BldNotes
