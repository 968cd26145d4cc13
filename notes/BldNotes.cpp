// Note-set maintenance (see BldNotes.h).
#include "notes/BldNotes.h"
#include "core/HookGroup.h"

#include "core/DllMisc.h"
#include "core/CommonNoteSets.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "core/WinSysLog.h"
#include "engine/BibleCtlCatalogueFiles.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "platform/FileApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace BldNotes {

namespace {

struct TSet {
    QString path;       // module path, no trailing "/"
    QString controlFile;
    QChar letter;
    TNoteType noteType = ntUndefined;
    TDataBaseType dbCode = dbText;
    int radix = 50;
};

bool FindSet(const QString &name, TSet &set)
{
    const BibleFil::TModuleLookup entry(name, BibleFil::TModuleLookup::AnyEntry);
    if (!entry)
        return false;
    set.path = entry->GetModulePath();
    while (set.path.endsWith(QLatin1Char('/')))
        set.path.chop(1);
    set.noteType = entry->GetModuleNoteType();
    set.dbCode = entry->GetModuleDBCode();
    set.controlFile = entry->GetModuleNoteControlFile(set.noteType);
    set.radix = entry->GetModuleRadix() > 0 ? entry->GetModuleRadix() : 50;
    const QString suffix = TBibleCtl::GetModuleSuffix(set.noteType);
    set.letter = suffix.isEmpty() ? QChar() : suffix.at(0);
    return true;
}

QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The note files of the set named Letter + five characters (no extension) in
// its folders "00" to "99", the control file left out; Prefix replaces the
// letter (for the "$" files of a re-index).
QStringList NoteFiles(const TSet &set, const QString &prefix = QString())
{
    QStringList files;
    const QString control = QFileInfo(set.controlFile).fileName();
    for (int n = 0; n < 100; ++n) {
        const QDir folder(set.path + TwoDigits(n));
        if (!folder.exists())
            continue;
        QStringList names = folder.entryList(QDir::Files, QDir::Name);
        for (const QString &name : names) {
            if (name.size() != 6 || (n == 0 && name.compare(control, Qt::CaseInsensitive) == 0))
                continue;
            const bool matches = prefix.isEmpty() ? name.at(0).toLower() == set.letter.toLower()
                                                  : name.startsWith(prefix);
            if (matches)
                files << folder.filePath(name);
        }
    }
    return files;
}

void Show(const TStatus &status, const QString &text)
{
    if (status)
        status(text);
}

bool AllDigits(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

} // namespace

bool UpdateRadix(const QString &Name, int Radix)
{
    TSet set;
    if (!FindSet(Name, set)) {
        IOLib::SignalContinue(QStringLiteral("BldNotes.UpdateIndex Module does not exist: ") + Name);
        return false;
    }
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    if (!BibleFil::LoadNotesCtl(set.controlFile, control)) {
        IOLib::SignalContinue(QStringLiteral("BldNotes.UpdateIndex Error Reading Control File: ") + set.controlFile);
        return false;
    }
    control.Radix = Radix;
    if (!BibleFil::SaveNotesCtl(set.controlFile, control))
        return false;
    if (const BibleFil::TModuleLookup entry(Name, BibleFil::TModuleLookup::AnyEntry); entry)
        entry->SetModuleRadix(Radix);
    return true;
}

bool DeleteExtraneousNotesetFiles(const QString &Name)
{
    TSet set;
    if (!FindSet(Name, set)) {
        IOLib::SignalContinue(QStringLiteral("BldNotes.DeleteExtraneousNotesetFiles Module does not exist: ") + Name);
        return false;
    }
    if (set.dbCode != dbText || (set.noteType != TPC && set.noteType != NTS))
        return true;
    for (const QString &file : NoteFiles(set)) {
        const QString name = QFileInfo(file).fileName();
        const QChar kind = name.at(0).toLower();
        if ((kind != QLatin1Char('t') && kind != QLatin1Char('v')) || !AllDigits(name.mid(1, 5)))
            continue;
        if (name.mid(1, 5).toInt() % set.radix == 0)
            continue;
        if (QFile::remove(file))
            WinSys::StartupLog(QStringLiteral("BldNotes. DeleteExtraneousNotesetFiles Extraneosu file deleted <") + name
                               + QLatin1Char('>'));
    }
    return true;
}

namespace {

// The new files of a re-index, each written to a temporary file beside the
// note file it becomes; the set of the change is made of them, the old note
// files that go and the control file with the new radix.
class TReIndex {
public:
    TReIndex(const TSet &set, int radix, const TStatus &status) : set_(set), radix_(radix), status_(status) {}
    ~TReIndex()
    {
        for (const QString &temp : std::as_const(temps_))
            WinSys::FileDelete(temp, false);
    }

    // First pass: the notes of every old file into the blocks of the new
    // radix, each block in the folder of the file its first note came from (a
    // block whose notes sit in several old files continues).
    bool Distribute(const QStringList &oldFiles)
    {
        QString block;
        int blockEnd = -1;
        for (const QString &path : oldFiles) {
            QFile input(path);
            if (!input.open(QIODevice::ReadOnly))
                return Failed(path, QStringLiteral("cannot be read"), 0);
            Show(status_, QFileInfo(path).fileName());
            const QString folder = QFileInfo(path).path() + QLatin1Char('/');
            QByteArray bytes = input.readAll();
            if (input.error() != QFileDevice::NoError)
                return Failed(path, QStringLiteral("cannot be read"), 0);
            // A file of Unicode notes begins with its byte-order mark, which
            // is no part of its first note header; its blocks begin with it.
            static const QByteArray mark("\xEF\xBB\xBF");
            const bool marked = bytes.startsWith(mark);
            if (marked)
                bytes.remove(0, mark.size());
            for (qsizetype at = 0; at < bytes.size();) {
                qsizetype end = bytes.indexOf('\n', at);
                end = end < 0 ? bytes.size() : end + 1;
                const QByteArray line = bytes.mid(at, end - at);
                at = end;
                const bool continuation = line.at(0) == ' ' || line.at(0) == '\r' || line.at(0) == '\n';
                if (!continuation) {
                    const int number = QString::fromLatin1(line.left(5)).toInt();
                    if (block.isEmpty() || number > blockEnd) {
                        const int start = radix_ * (number / radix_);
                        blockEnd = start + radix_ - 1;
                        block = folder + set_.letter + DllMisc::FmtDec(start);
                        if (!blocks_.contains(block)) {
                            order_ << block;
                            if (marked)
                                blocks_[block] = mark;
                        }
                    }
                }
                if (block.isEmpty())
                    return Failed(path, QStringLiteral("does not begin with a note"), 0);
                blocks_[block] += line;
            }
        }
        return true;
    }

    // The change as one set: the new blocks over their names, the old files
    // that no block replaces removed, the control file with the new radix.
    bool Commit(const QStringList &oldFiles)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        if (!BibleFil::LoadNotesCtl(set_.controlFile, control))
            return Failed(set_.controlFile, QStringLiteral("cannot be read"), 0);
        control.Radix = radix_;
        // The journal lies in the catalogue's folder (the user data folder),
        // which the start recovers before it reads the catalogue.
        SafeSave::TFileSet files(KyvTypes::UDPath.isEmpty() ? QFileInfo(set_.path).path()
                                                            : WinSys::MakePath(KyvTypes::UDPath));
        QStringList replaced;
        for (const QString &target : std::as_const(order_)) {
            Show(status_, QFileInfo(target).fileName());
            if (!WriteBeside(files, target, blocks_.value(target)))
                return false;
            replaced << WinSys::ResolveFileName(target);
        }
        if (!WriteBeside(files, set_.controlFile, BibleFil::NotesCtlBytes(control)))
            return false;
        for (const QString &old : oldFiles)
            if (!replaced.contains(old, Qt::CaseInsensitive)) {
                Show(status_, QFileInfo(old).fileName());
                files.Add(QString(), old);
            }
        // The saved catalogue holds the set's radix as well: it goes with the
        // files, or a start would read them with the radix they no longer have.
        if (!KyvTypes::UDPath.isEmpty() && BibleFil::BibleCtl)
            for (const SafeSave::TNewFile &file : BibleFil::CatalogueFiles(*BibleFil::BibleCtl, KyvTypes::UDPath))
                if (!WriteBeside(files, file.Target, file.Bytes))
                    return false;
        if (!files.Commit())
            return Failed(set_.path, QStringLiteral("could not take its new files"), Platform::GetLastError());
        temps_.clear();
        files.Finish();
        return true;
    }

private:
    bool WriteBeside(SafeSave::TFileSet &files, const QString &target, const QByteArray &bytes)
    {
        const QString temp = SafeSave::TempNameBeside(target);
        temps_ << temp;
        if (!SafeSave::WriteNewFile(temp, bytes))
            return Failed(target, QStringLiteral("was not saved"), Platform::GetLastError());
        files.Add(temp, target);
        return true;
    }

    // The one report of a failed re-index: the file and, for a write, what
    // the file system said (Code; 0: a read); nothing of the set has changed.
    bool Failed(const QString &file, const QString &what, int code)
    {
        const QString cause = code != 0 ? StrngLst::SaveFailureCause(file, code) + u' ' : QString();
        IOLib::SignalContinue(QStringLiteral("BldNotes.ReIndexNote: the file <") + file + QStringLiteral("> ") + what +
                              QStringLiteral(". ") + cause + QStringLiteral("The notes are as they were."));
        return false;
    }

    const TSet &set_;
    int radix_;
    const TStatus &status_;
    QMap<QString, QByteArray> blocks_;  // target -> its notes
    QStringList order_;                 // the targets in the order their blocks began
    QStringList temps_;
};

} // namespace

bool ReIndexNote(const QString &Name, int NewRadix, const TStatus &StatusText, const QString &Folder)
{
    Q_UNUSED(Folder);
    TSet set;
    if (!FindSet(Name, set) || NewRadix <= 0)
        return false;
    const QStringList oldFiles = NoteFiles(set);
    TReIndex reIndex(set, NewRadix, StatusText);
    if (!reIndex.Distribute(oldFiles))
        return false;
    // The entry takes the new radix first, so that the catalogue written with
    // the files holds it; a re-index that fails puts the old one back.
    const auto setRadix = [&Name](int radix) {
        if (const BibleFil::TModuleLookup entry(Name, BibleFil::TModuleLookup::AnyEntry); entry)
            entry->SetModuleRadix(radix);
    };
    const bool wasChanged = BibleFil::BibleCtl && BibleFil::BibleCtl->ChangeFlg;
    setRadix(NewRadix);
    if (!reIndex.Commit(oldFiles)) {
        setRadix(set.radix);
        if (BibleFil::BibleCtl)
            BibleFil::BibleCtl->ChangeFlg = wasChanged;
        return false;
    }
    if (BibleFil::BibleCtl && !KyvTypes::UDPath.isEmpty())
        BibleFil::BibleCtl->ChangeFlg = false;
    DeleteExtraneousNotesetFiles(Name);
    return true;
}

TRenameHooks &RenameHooks()
{
    static TRenameHooks hooks;
    return hooks;
}
const Services::THookGroup RenameHooksGroup([] { RenameHooks(); });

namespace {

// The new control file and catalogue of a rename, written beside their
// targets, and the set of every entry the rename changes: its folders, its
// map, its picture and document, its control file and the saved catalogue go
// in together (their journal lies in the catalogue's folder, which the start
// reads before the catalogue), so that a kill at any step leaves the set under
// its old name or its new one, never between. Each temporary file is named
// beside a target that is there while the run lasts, so that the sweep of its
// folder at the next start (or open of the set) knows it for the temporary
// file of a live file and removes it when a run was killed before its journal
// was written, instead of keeping it as all that is left of a missing file.
class TRenameSet {
public:
    TRenameSet(const QString &oldName, const QString &newName, const QString &parent)
        : oldName_(oldName), newName_(newName), parent_(parent),
          set_(KyvTypes::UDPath.isEmpty() ? QString() : WinSys::MakePath(KyvTypes::UDPath))
    {
    }
    ~TRenameSet()
    {
        for (const QString &temp : std::as_const(temps_))
            WinSys::FileDelete(temp, false);
    }

    QString OldFolder(int n) const { return parent_ + oldName_ + TwoDigits(n); }
    QString NewFolder(int n) const { return parent_ + newName_ + TwoDigits(n); }
    // A change of letter case only: the folders keep their spelling on the
    // disk (every name is found whatever its case), since a journal entry
    // cannot tell a name from the same name in other letters.
    bool CaseOnly() const { return oldName_.compare(newName_, Qt::CaseInsensitive) == 0; }

    bool AddControlFile(const QString &controlFile, const TNoteControl &control)
    {
        const QString firstFolder = WinSys::ResolveFileName(OldFolder(0));
        const QString inFirstFolder = firstFolder + QLatin1Char('/');
        const bool moves = !CaseOnly() && controlFile.startsWith(inFirstFolder, Qt::CaseInsensitive);
        // A control file that stays where it is gets its new copy beside it;
        // one whose folder moves gets it beside that folder (nothing of the
        // set's own is made inside a folder that moves).
        // The copy is written as it stands (a save of its own would put a
        // temporary file of the temporary file beside it).
        const QString temp = SafeSave::TempNameBeside(moves ? firstFolder : controlFile);
        temps_ << temp;
        if (!SafeSave::WriteNewFile(temp, BibleFil::NotesCtlBytes(control)))
            return Refused(controlFile);
        if (!moves) {
            set_.Add(temp, controlFile);
            return true;
        }
        // The old control file leaves its folder before the folder moves,
        // and the new one comes into the moved folder: no entry's old copy is
        // kept inside a folder that moves.
        const QString aside = SafeSave::TempNameBeside(firstFolder);
        set_.AddExisting(controlFile, aside);
        newControl_ = {temp, NewFolder(0) + QLatin1Char('/') + controlFile.mid(inFirstFolder.size())};
        aside_ = aside;
        return true;
    }

    void AddFolders()
    {
        if (CaseOnly())
            return;
        for (int n = 99; n >= 0; --n) {
            const QString folder = WinSys::ResolveFileName(OldFolder(n));
            if (QFileInfo(folder).isDir())
                set_.AddExisting(folder, NewFolder(n));
        }
    }

    void AddMap()
    {
        const QString map = WinSys::ResolveFileName(parent_ + oldName_ + QStringLiteral(".Map"));
        if (!CaseOnly() && QFileInfo(map).isFile())
            set_.AddExisting(map, parent_ + newName_ + QStringLiteral(".Map"));
    }

    // The set's picture and document in its first folder follow its name.
    void AddPictureAndDocument()
    {
        if (CaseOnly())
            return;
        const QString oldBase = Common::CreateUserCompiledModuleName(oldName_);
        const QString newBase = Common::CreateUserCompiledModuleName(newName_);
        for (const QString &extension : {QStringLiteral(".Jpg"), QStringLiteral(".Doc")}) {
            const QString file =
                WinSys::ResolveFileName(WinSys::ResolveFileName(OldFolder(0)) + QLatin1Char('/') + oldBase + extension);
            if (QFileInfo(file).isFile())
                set_.AddExisting(NewFolder(0) + QLatin1Char('/') + QFileInfo(file).fileName(),
                                 NewFolder(0) + QLatin1Char('/') + newBase + extension);
        }
    }

    // Without a user data folder there is no saved catalogue to go with the
    // set (the catalogue in memory stays marked changed).
    bool AddCatalogue(TBibleCtl &catalogue)
    {
        if (KyvTypes::UDPath.isEmpty())
            return true;
        catalogueSaved_ = true;
        const QList<SafeSave::TNewFile> files = BibleFil::CatalogueFiles(catalogue, KyvTypes::UDPath);
        for (const SafeSave::TNewFile &file : files) {
            const QString temp = SafeSave::TempNameBeside(file.Target);
            temps_ << temp;
            if (!SafeSave::WriteNewFile(temp, file.Bytes))
                return Refused(file.Target);
            set_.Add(temp, file.Target);
        }
        return true;
    }

    // The desktops that name the set name it anew in the same set, so that a
    // kill never leaves them naming a set that is gone (the set would then be
    // left out of every list at the next start).
    bool AddDesktops()
    {
        QList<QPair<QString, QString>> staged;
        const bool ok = RenameHooks().StageModuleNameInDesktops(oldName_, newName_, staged);
        for (const auto &[temp, desktop] : std::as_const(staged)) {
            temps_ << temp;
            set_.Add(temp, desktop);
        }
        return ok || Refused(QStringLiteral("the desktops naming ") + oldName_);
    }

    bool Commit()
    {
        if (!newControl_.first.isEmpty()) {
            set_.Add(newControl_.first, newControl_.second);
            // The old control file, moved out of its folder, goes at the end.
            set_.Add(QString(), aside_);
        }
        if (!set_.Commit())
            return Refused(parent_ + newName_);
        temps_.clear();
        set_.Finish();
        return true;
    }

    // What could not be written, and the file system's word for it.
    QString RefusedFile() const { return refusedFile_; }
    int RefusedCode() const { return refusedCode_; }

private:
    bool Refused(const QString &file)
    {
        refusedFile_ = file;
        refusedCode_ = Platform::GetLastError();
        return false;
    }

    QString refusedFile_;
    int refusedCode_ = 0;
    QString oldName_, newName_, parent_;
    SafeSave::TFileSet set_;
    QStringList temps_;
    QPair<QString, QString> newControl_;
    QString aside_;
    bool catalogueSaved_ = false;

public:
    bool CatalogueSaved() const { return catalogueSaved_; }
};

} // namespace

bool RenameNoteModule(const QString &OldName, const QString &NewName)
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return false;
    bool taken = false;
    QString found;
    if (const BibleFil::TModuleLookup entry(NewName, BibleFil::TModuleLookup::AnyEntry); entry) {
        taken = true;
        found = entry->GetModuleAbr();
    }
    if (taken) {
        // Only a change of letter case renames a set onto its own name.
        if (NewName == OldName || found.compare(OldName, Qt::CaseInsensitive) != 0) {
            Msgs::ErrMsgRtn(Msgs::ErrorDuplicateNoteName, OldName);
            return false;
        }
    }
    TSet set;
    if (!FindSet(OldName, set)) {
        IOLib::SignalContinue(QStringLiteral("BldNotes.RenameNoteModule Module does not exist: ") + OldName);
        return false;
    }
    const auto failed = [&] {
        WinSys::StartupLog(QStringLiteral("RenameNoteModule: Failed: <") + OldName + QLatin1Char('>'));
        return false;
    };
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    if (!BibleFil::LoadNotesCtl(set.controlFile, control)) {
        IOLib::SignalContinue(QStringLiteral("The note set <") + OldName + QStringLiteral("> was not renamed: <") +
                              set.controlFile + QStringLiteral("> cannot be read."));
        return failed();
    }
    WinSys::StartupLog(QStringLiteral("RenameNoteModule: <") + set.path + QStringLiteral("> to <") + NewName
                       + QLatin1Char('>'));
    const QString parent = QFileInfo(set.path).path() + QLatin1Char('/');
    // The catalogue entry changes in memory first, so that the catalogue
    // written for the set holds the new name; a rename that fails puts it back.
    QString oldPath, oldAbr;
    {
        const BibleFil::TModuleLookup entry(OldName, BibleFil::TModuleLookup::AnyEntry);
        if (!entry)
            return failed();
        oldPath = entry->GetModulePath();
        oldAbr = entry->GetModuleAbr();
        entry->SetModulePath(parent + NewName);
        entry->SetModuleAbr(NewName);
    }
    const bool wasChanged = catalogue->ChangeFlg;
    catalogue->InitialFastIndexing();
    control.ModuleAbr = NewName;
    const QString controlFile = WinSys::ResolveFileName(set.controlFile);

    TRenameSet rename(OldName, NewName, parent);
    bool ok = rename.AddControlFile(controlFile, control);
    if (ok) {
        rename.AddFolders();
        rename.AddMap();
        rename.AddPictureAndDocument();
        ok = rename.AddCatalogue(*catalogue) && rename.AddDesktops() && rename.Commit();
    }
    if (!ok) {
        if (const BibleFil::TModuleLookup renamed(NewName, BibleFil::TModuleLookup::AnyEntry); renamed) {
            renamed->SetModulePath(oldPath);
            renamed->SetModuleAbr(oldAbr);
        }
        catalogue->ChangeFlg = wasChanged;
        catalogue->InitialFastIndexing();
        // The one report of a refused write names what the file system said
        // (the set keeps its old name).
        IOLib::SignalContinue(QStringLiteral("The note set <") + OldName + QStringLiteral("> was not renamed: <") +
                              rename.RefusedFile() + QStringLiteral("> could not be written. ") +
                              StrngLst::SaveFailureCause(rename.RefusedFile(), rename.RefusedCode()));
        return failed();
    }
    // The catalogue on the disk is the one in memory now.
    if (rename.CatalogueSaved())
        catalogue->ChangeFlg = false;
    RenameHooks().RenameModuleInButtons(OldName, NewName);
    return true;
}

} // namespace BldNotes
