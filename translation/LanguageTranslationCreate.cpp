/*
 * Creates and removes translation modules and carries article files into and out of them.
 * CreateNewModule leads: it checks the request, has the note set written and entered in the
 * catalogue, fills the module's "Text" folder from the source folder and finally writes a desktop
 * holding the new module's values. These steps share the workbench's global form values, which it
 * saves at the start and restores on return. CopyFilesFromModule goes the other way, taking
 * translated pages listed in the module's index to a target folder.
 */
#include "translation/LanguageTranslationCreate.h"

#include "core/DllMisc.h"
#include "core/IOLibFolders.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"
#include "shell/Desktop.h"
#include "shell/DesktopFile.h"
#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/LanguageTranslationUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace LanguageTranslationTool {

namespace {

QString CreateFirstWord(const QString &Text) { return DllMisc::Token(Text.trimmed(), 1); }

QString CreateJoined(const QString &Folder, const QString &Name)
{
    if (Folder.isEmpty())
        return Name;
    return Folder.endsWith(QLatin1Char('/')) ? Folder + Name : Folder + QLatin1Char('/') + Name;
}

// Only the part after the last dot counts, in lower case, so "Talk.Esp.HTML" gives "html".
QString CreateExtension(const QString &FileName) { return QFileInfo(FileName).suffix().toLower(); }

// A bare file name: no folder part, no "..", not absolute.
bool CreateIsPlainFileName(const QString &Name)
{
    // The colon test also refuses a drive prefix such as "C:page.html", which holds no slash that
    // would give it away.
    return !Name.isEmpty() && !Name.contains(QLatin1Char('/')) && !Name.contains(QLatin1Char('\\')) &&
           !Name.contains(QLatin1String("..")) && !QDir::isAbsolutePath(Name) && !Name.contains(QLatin1Char(':'));
}

// One copy in the program's text encoding; the message numbers name the
// direction ("12".. into the module, "11".. out of it).
enum class TCreateCopyOutcome { Copied, LoadFailed, SaveFailed };
// The two message numbers stand in the order save, load, although loading happens first; swapping
// them at a call would report the wrong number.
TCreateCopyOutcome CreateCopyText(const QString &Source, const QString &Target, const QString &SaveFailed,
                      const QString &LoadFailed)
{
    TStringList lines;
    if (!StrngLst::LoadFromFileExtended(lines, Source)) {
        DisplayMessage(LoadFailed + QStringLiteral(" Unable to load file <") + Source + QLatin1Char('>'));
        return TCreateCopyOutcome::LoadFailed;
    }
    if (!StrngLst::SaveToFile(lines, Target, false)) {
        DisplayMessage(SaveFailed + QStringLiteral(" File copy failed from <") + Source + QStringLiteral("> to >") +
                       Target + QLatin1Char('>'));
        return TCreateCopyOutcome::SaveFailed;
    }
    return TCreateCopyOutcome::Copied;
}

// The values of a catalogue entry, copied out so that they can be used after the lookup has ended.
// When Found is false the texts are empty and the handle is -1.
struct TCreateCatalogueEntry {
    bool Found = false;
    QString NoteFolder;
    QString Path;
    TModuleHandle Handle = -1;
};
TCreateCatalogueEntry CreateFindEntry(const QString &Abr)
{
    TCreateCatalogueEntry entry;
    if (const BibleFil::TModuleLookup found(Abr, BibleFil::TModuleLookup::AnyEntry); found) {
        entry.Found = true;
        entry.NoteFolder = found->GetModuleNoteControlPath();
        entry.Path = found->GetModulePath();
        entry.Handle = found->GetModuleHandle();
    }
    return entry;
}

} // namespace

// Makes a module name from the first word of Text, with a dot before its last three characters:
// "Genesis_Esp" becomes "Genesis.Esp". The character in that place is overwritten, not moved. On
// failure Name still holds the short word, which the caller shows in its message.
bool NewModuleName(const QString &Text, QString &Name)
{
    Name = CreateFirstWord(Text);
    // Six characters leave at least two in front of the dot, as in "ab.Esp", and keep the index
    // below from falling outside the name.
    if (Name.size() < 6)
        return false;
    // Earlier dots go first so that exactly one remains: "My.Book.Esp" becomes "My_Book_Esp" and
    // then "My_Book.Esp".
    Name.replace(QLatin1Char('.'), QLatin1Char('_'));
    Name[Name.size() - 4] = QLatin1Char('.');
    return true;
}

TLanguageCode LanguageOfText(const QString &Text) { return BibleFil::IsLanguageAbr(Text.trimmed()); }

bool IsValidFileForTranslate(const QString &FileName)
{
    const QString ext = CreateExtension(FileName);
    return ext == QLatin1String("html") || ext == QLatin1String("ttm") || ext == QLatin1String("srt");
}

bool IsFileClosedCaption(const QString &FileName) { return CreateExtension(FileName) == QLatin1String("srt"); }

// Copies the translatable files of Source into the module, all with one extension, and sets the
// HTML preparation options to suit them. Kinds, when given, is filled on failure too.
bool CopyFilesToModule(const QString &Source, const QString &Module, const QString &TargetLanguage,
                       TCopyKinds *Kinds)
{
    TCopyKinds kinds;
    IOLib::MakeDir(Module);
    // Sorting by name makes it predictable which file comes first, and the first one copied
    // settles the extension for the rest.
    QStringList names = QDir(Source).entryList(QDir::Files, QDir::Name);
    QString firstExtension;
    bool result = false;
    bool stopped = false;
    for (const QString &name : names) {
        // A name containing the target language, in upper or lower case, is taken for a
        // translation: with "Esp", "Talk.Esp.html" is left behind and "Talk.html" is copied.
        if ((!TargetLanguage.isEmpty() && name.contains(TargetLanguage, Qt::CaseInsensitive)) ||
            !IsValidFileForTranslate(name))
            continue;
        // Files with another extension are passed over before they are counted: a.html, b.srt and
        // c.html copy a and c, with Other at 2 and ClosedCaption at 0.
        if (!firstExtension.isEmpty() && CreateExtension(name) != firstExtension)
            continue;
        // The kind is counted before the copy is tried and Copied only afterwards, so a file that
        // fails raises the first but not the second.
        if (IsFileClosedCaption(name))
            ++kinds.ClosedCaption;
        else
            ++kinds.Other;
        const TCreateCopyOutcome outcome =
            CreateCopyText(CreateJoined(Source, name), CreateJoined(Module, name), QStringLiteral("34"), QStringLiteral("45"));
        result = outcome == TCreateCopyOutcome::Copied;
        if (!result) {
            stopped = true;
            break;
        }
        ++kinds.Copied;
        firstExtension = CreateExtension(name);
    }
    // The message about zero files is kept for a folder with nothing suitable. After a failed copy
    // CreateCopyText has already told the user why.
    if (kinds.Copied > 0)
        DisplayInformation(QStringLiteral("Files copied to Path <") + Module + QStringLiteral("> ") +
                       QString::number(kinds.Copied));
    else if (!stopped)
        DisplayMessage(QStringLiteral("56 Copied Zero Files for path <") + CreateJoined(Source, QStringLiteral("*.*")) +
                       QLatin1Char('>'));
    QList<bool> options = SetHTMLPrepareOptions(HTMLPrepareOptionsValue);
    // The stored value may yield fewer options than there are now, so the list is padded with
    // false before it is indexed.
    while (options.size() < PrepareOptionCount)
        options << false;
    options[poBasicGoogleTranslate] = true;
    // The caption option changes only when files of one kind were found; with none at all the
    // earlier setting stays.
    if (kinds.ClosedCaption > 0 && kinds.Other == 0)
        options[poClosedCaption] = true;
    else if (kinds.Other > 0 && kinds.ClosedCaption == 0)
        options[poClosedCaption] = false;
    // The options are stored before the failure returns below, so they change even when the copy
    // did not succeed.
    HTMLPrepareOptionsValue = GetHTMLPrepareOptions(options);
    if (Kinds)
        *Kinds = kinds;
    if (stopped)
        return false;
    if (kinds.ClosedCaption == 0 && kinds.Other == 0) {
        DisplayMessage(QStringLiteral("67 No Files copied"));
        return false;
    }
    if (kinds.ClosedCaption > 0 && kinds.Other > 0) {
        DisplayMessage(QStringLiteral("78 CC Files mixed with HTML files. Eliminate one type"));
        return false;
    }
    return result;
}

// Works in three passes: the index gives the names, the pages are searched for open error marks,
// and only then is anything copied. A refused name or a "no" from the user therefore leaves the
// target folder without new pages.
bool CopyFilesFromModule(const QString &Module, const QString &Target, const QString &TargetLanguage)
{
    if (!IOLib::MakeDir(Target)) {
        DisplayMessage(QStringLiteral("00 Unable to make directory \"") + Target + QLatin1Char('"'));
        return false;
    }
    const QString articles = CreateJoined(Module, QStringLiteral("Articles.Txt"));
    TStringList index;
    StrngLst::LoadFromFile(index, articles, false);
    bool result = false;
    QStringList names;
    QString firstExtension;
    for (int i = 0; i < index.Count(); ++i) {
        QString word = CreateFirstWord(index[i]);
        // The length is tested because a single quotation mark both starts and ends with one, and
        // there would be no pair to strip.
        if (word.size() >= 2 && word.startsWith(QLatin1Char('"')) && word.endsWith(QLatin1Char('"')))
            word = word.mid(1, word.size() - 2);
        if (word.isEmpty())
            continue;
        // The index is a file the publisher edits: its names stay inside the
        // two folders.
        if (!CreateIsPlainFileName(word)) {
            LogMessage(QStringLiteral("*** Article name refused <") + word + QStringLiteral("> in <") + articles +
                       QLatin1Char('>'));
            // One refused name drops the names already gathered as well, so nothing is copied and
            // the function ends with message 55 and false.
            names.clear();
            break;
        }
        // Combining lists each article by the stem of its ".html" page.
        const QFileInfo info(word);
        // Builds the name of the translated page: with "Esp", both "Talk" and "Talk.html" become
        // "Talk.Esp.html", and "Talk.1.srt" becomes "Talk.1.Esp.srt", because only the last suffix
        // is split off.
        const QString suffix = info.suffix().isEmpty() ? QStringLiteral("html") : info.suffix();
        const QString name =
            info.completeBaseName() + QLatin1Char('.') + TargetLanguage + QLatin1Char('.') + suffix;
        if (!IsValidFileForTranslate(name))
            continue;
        // The first usable name fixes the extension here too, so one call does not mix pages with
        // captions.
        if (!firstExtension.isEmpty() && CreateExtension(name) != firstExtension)
            continue;
        names << name;
        firstExtension = CreateExtension(name);
    }
    // A page that still holds the checks' reports ("???") is not what its
    // readers should get: the translator says whether it goes all the same.
    QStringList unchecked;
    for (const QString &name : std::as_const(names)) {
        TStringList page;
        // A page that cannot be loaded is not listed here; the copy loop below meets it again and
        // reports it with number 44.
        if (StrngLst::LoadFromFileExtended(page, CreateJoined(Module, name)) &&
            page.ToQStringList().join(QLatin1Char('\n')).contains(QLatin1String("???")))
            unchecked << name;
    }
    // The second argument makes the message a question. It is asked only when a marked page
    // exists, and a "no" ends the call with nothing copied.
    if (!unchecked.isEmpty() &&
        !DisplayMessage(QString::number(unchecked.size()) +
                            QStringLiteral(" translated page(s) hold unprocessed error lines (\"???\"): ") +
                            unchecked.join(QStringLiteral(", ")) + QStringLiteral(". Copy the pages to <") + Target +
                            QStringLiteral("> all the same?"),
                        true)) {
        LogMessage(QStringLiteral("*** Translated pages not copied to <") + Target +
                   QStringLiteral(">: unprocessed error lines in ") + unchecked.join(QStringLiteral(", ")));
        return false;
    }
    int copied = 0;
    for (const QString &name : std::as_const(names)) {
        result = CreateCopyText(CreateJoined(Module, name), CreateJoined(Target, name), QStringLiteral("33"),
                                QStringLiteral("44")) == TCreateCopyOutcome::Copied;
        // Copying stops at the first failure. Pages copied before it stay in the target and are
        // still logged, but the result is false.
        if (!result)
            break;
        ++copied;
    }
    if (copied > 0)
        LogMessage(QStringLiteral("Files copied to Path <") + Target + QStringLiteral("> ") + QString::number(copied));
    else
        DisplayMessage(QStringLiteral("55 Copied Zero Files for path <") + articles + QLatin1Char('>'));
    return result;
}

// Writes the control file of a module, enters the module in the catalogue and creates its "Text"
// folder. It also serves an abbreviation that already exists, whose entry is then updated and not
// added a second time.
bool LanguageModuleCreateNoteSet(const QString &Abr, const QString &Title, const QString &Path,
                                 TLanguageCode Language, const QString &Bible)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    TNoteControl control;
    // Gives every field its initial value; the assignments below replace only what a translation
    // module needs otherwise, so this has to come first.
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = Abr;
    control.NoteType = TPC;
    control.FontStyle = 0;
    control.Radix = 4;
    control.ModuleCode = mcLanguageTranslation;
    control.ModuleNoteIndex = 0;
    control.AssociatedBibleVersion = Bible;
    control.CodePage = CDPG_English;
    control.StrongsNumbers = control.FootNotes = control.Variants = control.LargeDatabase = false;
    control.ReverseDisplay = control.CaseSensitive = false;
    control.SmartScrolling = true;
    control.Language = Language;
    control.UseModuleFont = control.BibleSquareBracketsAsBrackets = control.NoSpacesBetweenWords = false;
    control.Title = Title;
    // "00" is joined straight to the module path, so "Books/Genesis.Esp" has its notes in
    // "Books/Genesis.Esp00/".
    const QString noteFolder = Path + QStringLiteral("00/");
    const QString controlFile = noteFolder + BibleFil::GetModuleSuffix(TPC) + QStringLiteral("03000");
    // The folder must exist before the control file can be written into it. A failure of either
    // returns while the catalogue is still unchanged.
    if (!IOLib::MakeDir(noteFolder) || !BibleFil::SaveNotesCtl(controlFile, control))
        return false;
    if (!CreateFindEntry(Abr).Found) {
        if (!catalogue->AddModuleFromNoteControlData(control, Path)) {
            catalogue->EndAccess();
            return false;
        }
        catalogue->EndAccess();
    }
    bool registered = false;
    TNotePtr notePtr = -1;
    // Runs for new and existing entries alike, so creating a module again brings its path, title
    // and Bible up to date. The lookup ends with this block.
    if (const BibleFil::TModuleLookup entry(Abr, BibleFil::TModuleLookup::AnyEntry); entry) {
        registered = true;
        entry->SetModuleSelected(true);
        entry->SetModulePath(Path);
        entry->SetModuleTitle(Title);
        entry->SetModuleAssociatedBibleVersion(Bible);
        notePtr = entry->GetModuleNotePtr();
    }
    if (registered) {
        // The date is found through the note pointer taken from the first lookup, which has ended
        // by now; a second lookup then stores it in the entry.
        const QString date = catalogue->GetModuleLastAccessDate(TPC, notePtr);
        if (const BibleFil::TModuleLookup entry(Abr, BibleFil::TModuleLookup::AnyEntry); entry)
            entry->SetModuleDate(date);
    }
    // The changes above are made to the catalogue in memory. Saving comes after the last of them
    // so that the file holds the finished entry.
    catalogue->FileSave(KyvTypes::UDPath);
    // CreateNewModule copies the articles into this folder, and DeleteNewModule goes no further
    // when it is absent.
    IOLib::MakeDir(noteFolder + QStringLiteral("Text"));
    DLLNotes::NoteTextFlushNoteBuffer();
    return true;
}

// Writes the desktop of NewAbr from the template's desktop, or from the general template file if
// that cannot be loaded. CreateNewModule passes the same name twice, so a module created again
// starts from its own earlier desktop.
bool LanguageModuleCreateDesktop(const QString &NewAbr, const QString &TemplateAbr, const QString &LanguagePath)
{
    TStringList desktop;
    if (!StrngLst::LoadFromFile(desktop, Desktop::GetDeskTopPathAndFileName(TemplateAbr + QStringLiteral(".Usr")),
                                false) &&
        !StrngLst::LoadFromFile(desktop, KyvTypes::HDPath + LanguageModuleDesktopTemplate, false))
        return false;
    // Has to be set before the form values are gathered on the next line, since they are what the
    // new desktop stores.
    LanguagePathValue = LanguagePath;
    QString values = GetLanguageFormValues();
    // Replacing an empty text would put the new name between all the characters, so an empty
    // template name is left alone.
    if (!TemplateAbr.isEmpty())
        values.replace(TemplateAbr, NewAbr);
    QStringList lines = desktop.ToQStringList();
    // Only lines that are present are rewritten. A template lacking one of the two does not gain
    // it.
    for (QString &line : lines) {
        if (line.startsWith(QLatin1String("DeskTop=")))
            line = QStringLiteral("DeskTop=") + NewAbr;
        else if (line.startsWith(QLatin1String("LanguageTranslateValues=")))
            line = QStringLiteral("LanguageTranslateValues=") + values;
    }
    DesktopFile::DeleteObsoleteItems(lines);
    desktop.SetLines(lines);
    return StrngLst::SaveToFile(desktop, Desktop::GetDeskTopPathAndFileName(NewAbr + QStringLiteral(".Usr")), false);
}

// Checks name, language and Bible before anything is written, so those refusals need no clearing
// up. Created is filled only on success and is empty after every other return.
bool CreateNewModule(const TNewModuleRequest &Request, const TAskYesNo &Ask, QString &Created)
{
    Created.clear();
    // The workbench's own values are the same afterwards, whatever happens.
    const QString saved = GetLanguageFormValues();
    // The destructor does the restoring, so each return below is covered without a call of its
    // own. Anything that needs the new module's values has to happen before this function ends.
    struct TRestore {
        QString Values;
        ~TRestore() { SetLanguageFormValues(Values); }
    } restore{saved};

    QString name;
    if (!NewModuleName(Request.Name, name)) {
        DisplayMessage(QStringLiteral("Module Name too short <") + name + QLatin1Char('>'));
        return false;
    }
    ModuleToTranslateValue = name;
    const QString path = CreateJoined(Request.Path, name);
    // Taken before anything is created; undo relies on it to tell an older module from one made by
    // this run.
    const TCreateCatalogueEntry before = CreateFindEntry(name);
    // Without an Ask callback the answer counts as no, so an existing module is not replaced
    // unasked.
    if (before.Found &&
        !(Ask && Ask(QStringLiteral("Module <") + name +
                     QStringLiteral("> already exists. Create it again? Its files to translate in \"Text\" are "
                                    "replaced."))))
        return false;
    const TLanguageCode language = LanguageOfText(Request.Language);
    if (language == lcUndefined) {
        DisplayMessage(QStringLiteral("Module Language does not exist <") + Request.Language + QLatin1Char('>'));
        return false;
    }
    if (Request.Bible.trimmed().isEmpty() || !CreateFindEntry(Request.Bible.trimmed()).Found) {
        DisplayMessage(QStringLiteral("Module Associated Bible does not exist <") + Request.Bible + QLatin1Char('>'));
        return false;
    }
    // Both facts have to be noted before the note set is created, for afterwards the paths exist
    // either way and undo could not tell whose they are.
    const bool pathExisted = QFileInfo::exists(path);
    const QString desktopFile = Desktop::GetDeskTopPathAndFileName(name + QStringLiteral(".Usr"));
    const bool desktopExisted = QFileInfo::exists(desktopFile);
    // Removes what this run made: the new entry, its folders, the desktop.
    auto undo = [&]() {
        // A module that existed before is left standing when creating it again fails, even if some
        // of its files have already been replaced.
        if (before.Found)
            return;
        // Looked up afresh, because a new entry had no handle when "before" was taken.
        const TCreateCatalogueEntry entry = CreateFindEntry(name);
        if (entry.Found && BibleFil::BibleCtl) {
            BibleFil::BibleCtl->DeleteEntry(entry.Handle);
            BibleFil::BibleCtl->FileSave(KyvTypes::UDPath);
        }
        if (!pathExisted) {
            QDir(path + QStringLiteral("00")).removeRecursively();
            QDir(path).removeRecursively();
        }
        // A desktop file that was there earlier is kept, even if no module of that name was in the
        // catalogue.
        if (!desktopExisted)
            QFile::remove(desktopFile);
    };
    if (!LanguageModuleCreateNoteSet(name, Request.Title.trimmed(), path, language, Request.Bible.trimmed())) {
        DisplayMessage(QStringLiteral("Module Path does not exist <") + path + QStringLiteral("00/>"));
        undo();
        return false;
    }
    const TCreateCatalogueEntry entry = CreateFindEntry(name);
    // The folder is checked as the catalogue reports it, since the steps below build the working
    // directory from that value.
    if (!entry.Found || !QFileInfo(entry.NoteFolder).isDir()) {
        DisplayMessage(QStringLiteral("Module Path does not exist <") + entry.NoteFolder + QLatin1Char('>'));
        undo();
        return false;
    }
    const QString working = entry.NoteFolder + QStringLiteral("Text");
    ComputerStatus.WorkingDirectoryValue = working;
    LanguagePathValue = Request.LanguagePath.trimmed();
    // The note set already exists at this point, so a blank source path has to be undone and not
    // merely refused.
    if (LanguagePathValue.isEmpty()) {
        DisplayMessage(QStringLiteral("Path for copying file(s) to Translate Tool is blank"));
        undo();
        return false;
    }
    QDir text(working);
    // Files left from an earlier creation would otherwise mix with the new ones. entryList returns
    // a finished list, so removing files does not upset the loop.
    for (const QString &file : text.entryList(QDir::Files))
        text.remove(file);
    IOLib::MakeDir(working);
    // The last three characters are the target language: "Genesis.Esp" gives "Esp", which keeps
    // existing translations in the source folder from being copied. NewModuleName has made sure of
    // the length.
    if (!CopyFilesToModule(LanguagePathValue, working, name.mid(name.size() - 3))) {
        DisplayMessage(QStringLiteral("Some/none files copied from <") + LanguagePathValue + QLatin1Char('>'));
        undo();
        return false;
    }
    TranslationCost(LanguagePathValue);
    if (!LanguageModuleCreateDesktop(name, name, LanguagePathValue)) {
        DisplayMessage(QStringLiteral("Module Desktop not created <") + name + QLatin1Char('>'));
        return false;
    }
    // The new desktop carries the new module's values; the restore above
    // puts the workbench's own back.
    Created = name;
    DisplayInformation(QStringLiteral("Form shuts down to complete creation process. Load Desktop <") + name +
                   QStringLiteral("> to translate new module"));
    return true;
}

void DeleteNewModule(const QString &NameText, const TAskYesNo &Ask)
{
    // The text is not put through NewModuleName, so the name must be given in its finished form,
    // such as "Genesis.Esp".
    const QString name = CreateFirstWord(NameText);
    const TCreateCatalogueEntry entry = CreateFindEntry(name);
    if (!entry.Found)
        return;
    const QString folder = entry.NoteFolder;
    // A note folder without "Text" does not look like a translation module, so it is reported and
    // left alone before the user is even asked.
    if (!QFileInfo(folder + QStringLiteral("Text")).isDir()) {
        DisplayMessage(QStringLiteral("Module Path <") + folder + QStringLiteral("> not deleted because subdirectory Text no found"));
        return;
    }
    // As in CreateNewModule, a missing Ask callback means no.
    if (!(Ask && Ask(QStringLiteral("Delete Module Path <") + folder + QStringLiteral(">?"))))
        return;
    QDir().rmdir(folder);
    QFile::remove(Desktop::GetDeskTopPathAndFileName(name + QStringLiteral(".Usr")));
}

} // namespace LanguageTranslationTool
