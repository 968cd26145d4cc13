// Note-set maintenance (see BldNotes.h).
#include "notes/BldNotes.h"
#include "core/HookGroup.h"

#include "core/DllMisc.h"
#include "core/CommonNoteSets.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/SafeSave.h"
#include "core/SafeSaveJournal.h"
#include "core/WinSysFiles.h"
#include "core/WinSysNames.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "core/WinSysLog.h"
#include "engine/BibleCtlCatalogueFiles.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

bool ReIndexNote(const QString &Name, int NewRadix, const TStatus &StatusText, const QString &Folder)
{
    Q_UNUSED(Folder);
    TSet set;
    if (!FindSet(Name, set) || NewRadix <= 0)
        return false;
    const QStringList oldFiles = NoteFiles(set);
    QStringList made;
    const auto dropMade = [&] {
        for (const QString &file : made)
            QFile::remove(file);
        return false;
    };

    // First pass: the notes into "$" files of the new blocks.
    QFile output;
    int blockEnd = -1;
    for (const QString &path : oldFiles) {
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly))
            return dropMade();
        Show(StatusText, QFileInfo(path).fileName());
        const QString folder = QFileInfo(path).path() + QLatin1Char('/');
        while (!input.atEnd()) {
            const QByteArray line = input.readLine();
            const bool continuation = line.isEmpty() || line.at(0) == ' ' || line.at(0) == '\r' || line.at(0) == '\n';
            if (!continuation) {
                const int number = QString::fromLatin1(line.left(5)).toInt();
                if (number > blockEnd || !output.isOpen()) {
                    output.close();
                    const int start = NewRadix * (number / NewRadix);
                    blockEnd = start + NewRadix - 1;
                    const QString target = folder + QLatin1Char('$') + DllMisc::FmtDec(start);
                    output.setFileName(target);
                    // A block whose notes sit in several old files continues.
                    const bool again = made.contains(target);
                    if (!output.open(again ? QIODevice::Append : QIODevice::WriteOnly))
                        return dropMade();
                    if (!again)
                        made << target;
                }
            }
            if (!output.isOpen() || output.write(line) != line.size()) {
                output.close();
                return dropMade();
            }
        }
    }
    output.close();

    // The radix goes first: a set whose old files are gone must never keep
    // the old radix.
    if (!UpdateRadix(Name, NewRadix))
        return dropMade();

    // Second pass: the old files go; third: the new ones take their names.
    for (const QString &path : oldFiles) {
        Show(StatusText, QFileInfo(path).fileName());
        QFile::remove(path);
    }
    for (const QString &path : made) {
        const QFileInfo info(path);
        const QString target = info.path() + QLatin1Char('/') + set.letter + info.fileName().mid(1);
        Show(StatusText, QFileInfo(target).fileName());
        QFile::rename(path, target);
    }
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
// its old name or its new one, never between. The temporary files carry the
// old name, so that the next open of the set removes those of a run killed
// before its journal was written.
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
        const QString temp = SafeSave::TempNameBeside(parent_ + oldName_ + QStringLiteral(".Ctl"));
        temps_ << temp;
        if (!BibleFil::SaveNotesCtl(temp, control))
            return false;
        const QString inFirstFolder = WinSys::ResolveFileName(OldFolder(0)) + QLatin1Char('/');
        if (CaseOnly() || !controlFile.startsWith(inFirstFolder, Qt::CaseInsensitive)) {
            set_.Add(temp, controlFile);
            return true;
        }
        // The old control file leaves its folder before the folder moves,
        // and the new one comes into the moved folder: no entry's old copy is
        // kept inside a folder that moves.
        const QString aside = SafeSave::TempNameBeside(parent_ + oldName_ + QStringLiteral(".Ctl"));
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
                return false;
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
        return ok;
    }

    bool Commit()
    {
        if (!newControl_.first.isEmpty()) {
            set_.Add(newControl_.first, newControl_.second);
            // The old control file, moved out of its folder, goes at the end.
            set_.Add(QString(), aside_);
        }
        if (!set_.Commit())
            return false;
        temps_.clear();
        set_.Finish();
        return true;
    }

private:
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
    if (!FindSet(OldName, set))
        return false;
    const auto failed = [&] {
        WinSys::StartupLog(QStringLiteral("RenameNoteModule: Failed: <") + OldName + QLatin1Char('>'));
        return false;
    };
    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    if (!BibleFil::LoadNotesCtl(set.controlFile, control))
        return failed();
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
        return failed();
    }
    // The catalogue on the disk is the one in memory now.
    if (rename.CatalogueSaved())
        catalogue->ChangeFlg = false;
    RenameHooks().RenameModuleInButtons(OldName, NewName);
    return true;
}

} // namespace BldNotes
