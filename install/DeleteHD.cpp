#include "install/DeleteHD.h"

#include "core/CommonScreen.h"
#include "core/KyvTypes.h"
#include "core/MDialog.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/WinSys.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "install/Setup2.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace DeleteHD {

namespace {

void ToTrash(const QString &path)
{
    const bool moved = WinSys::SysSendToRecycleBin(path);
    WinSys::StartupLog(QStringLiteral("DeleteHD.DeleteModule ") + (moved ? QStringLiteral("Moved to recycle bin <") : QStringLiteral("*NOT* moved to recycle bin <")) +
                       path + u'>');
}

QString WithoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

// The folder as one text, links resolved where it exists.
QString Identity(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// Path lies inside (below) one of the program's module folders: the
// program, shared data and user data folders. Those folders themselves are
// never a module's.
bool InsideProgramFolders(const QString &path)
{
    const QString inner = Identity(path);
    for (const QString &folder : {KyvTypes::HDPath, KyvTypes::SDPath, KyvTypes::UDPath}) {
        if (folder.isEmpty())
            continue;
        const QString outer = Identity(folder);
        if (inner.startsWith(outer.endsWith(u'/') ? outer : outer + u'/'))
            return true;
    }
    return false;
}

// The files that are a module's own in a folder the program did not make:
// what the module compiler writes into a module folder (its module files,
// the module's document under its abbreviation, the fast-index files) and,
// in a note folder, the note files (a letter and five digits).
bool IsOwnFile(const QString &name, const QString &abbr, bool noteFolder)
{
    static const QRegularExpression numbered(QStringLiteral("^[A-Za-z][0-9]{5}$"));
    if (noteFolder)
        return numbered.match(name).hasMatch();
    static const char *const moduleFiles[] = {
        "Fonts.Win", "Fonts.Map", "Id.Dat", "Copyrite.Dat", "Control.Dat", "Text.Dat", "TextNdx.Dat",
        "TextOpt.Dat", "Tokens.Dat", "Verse.Dat", "Version.Dat", "Version.Ext", "VerseNdx.Dat", "Xref.Dat",
        "XrefNdx.Dat", "XrefNdxs.Dat", "Version.$$$", "Index.Dat", "Replace.Lst",
    };
    for (const char *file : moduleFiles)
        if (name.compare(QLatin1String(file), Qt::CaseInsensitive) == 0)
            return true;
    return name.compare(abbr, Qt::CaseInsensitive) == 0 ||
           name.compare(abbr + QStringLiteral(".Doc"), Qt::CaseInsensitive) == 0 ||
           (name.size() == 6 && name.startsWith(u'x', Qt::CaseInsensitive) && numbered.match(name).hasMatch());
}

// A module folder inside the program's folders was made for the module and
// goes whole; one elsewhere gives up only the module's own files, and
// stays when anything else is left in it.
void DeleteFolder(const QString &folder, const QString &abbr, bool noteFolder, bool inside)
{
    if (inside) {
        ToTrash(folder);
        return;
    }
    const QDir dir(folder);
    QStringList left;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (IsOwnFile(name, abbr, noteFolder))
            ToTrash(dir.filePath(name));
        else
            left << name;
    }
    if (!left.isEmpty() || !dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        WinSys::StartupLog(QStringLiteral("DeleteHD.DeleteModule: the folder <") + folder +
                           QStringLiteral("> keeps files that are not the module's: ") + left.join(QStringLiteral(", ")));
    else
        QDir().rmdir(folder);
}

// A module kept outside the program's folders is deleted only when the user
// agrees to it (the folder is the user's).
bool MayDeleteOutside(const QString &abbr, const QStringList &folders)
{
    return Msgs::MessageBox(QStringLiteral("The module ") + abbr + QStringLiteral(" lies outside the program's folders, in <") +
                                folders.join(QStringLiteral(">, <")) +
                                QStringLiteral(">. Move its own files to the trash? Other files there stay."),
                            MDialog::mtConfirmation, {MDialog::mbYes, MDialog::mbNo}, QStringLiteral("Delete Files from Disk"));
}

} // namespace

bool DeleteModule(const QString &Abbr)
{
    QString path;
    TDataBaseType storage;
    {
        const BibleFil::TModuleLookup entry(Abbr);
        if (!entry)
            return false;
        path = WithoutSlash(entry->GetModulePath());
        storage = entry->GetModuleDBCode();
    }
    const QFileInfo module(path);
    const QString parent = module.absolutePath();
    const QString name = module.fileName();
    // What the entry names: the note map, then the note folders (the name
    // and exactly two digits) of a text module or the folder of a compiled
    // one.
    const QString map = path + QStringLiteral(".Map");
    QStringList folders;
    if (storage == dbText && !name.isEmpty()) {
        const QRegularExpression own(QStringLiteral("^") + QRegularExpression::escape(name) + QStringLiteral("[0-9]{2}$"),
                                     QRegularExpression::CaseInsensitiveOption);
        for (const QString &entry : QDir(parent).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            if (own.match(entry).hasMatch())
                folders << parent + u'/' + entry;
    } else if (storage == dbBinary && module.isDir()) {
        folders << path;
    }
    const bool inside = InsideProgramFolders(storage == dbBinary ? path : parent + QStringLiteral("/x"));
    QStringList outside = folders;
    if (QFileInfo(map).isFile() && outside.isEmpty())
        outside << parent;
    if (!inside && !outside.isEmpty() && !MayDeleteOutside(Abbr, outside))
        return false;
    if (QFileInfo(map).isFile())
        ToTrash(map);
    for (const QString &folder : std::as_const(folders))
        DeleteFolder(folder, name, storage == dbText, inside);
    {
        const BibleFil::TModuleLookup entry(Abbr);
        if (!entry)
            return false;
        entry->SetModuleHeader(mhInactiveHeader);
    }
    // The folder that held it goes when empty, only inside the program's
    // folders (never one of them, never a folder of the user's).
    if (InsideProgramFolders(parent))
        QDir().rmdir(parent);
    return true;
}

void DeleteModuleShutDown()
{
    if (TBibleCtl *catalogue = BibleFil::BibleCtl) {
        catalogue->DeleteInactiveEntries();
        if (!KyvTypes::UDPath.isEmpty() && !catalogue->FileSave(KyvTypes::UDPath))
            WinSys::StartupLog(QStringLiteral("DeleteHD.DeleteModuleShutDown: catalogue not saved <") + KyvTypes::UDPath + u'>');
    }
    Setup2::ReconfigureSharedPath();
    Msgs::ErrMsgRtn(Msgs::WarningDeleteItemsFromHardDrive, QString());
    Common::ShutDownProgram();
}

void DeleteModuleAndShutDown(const QString &Abbr)
{
    if (!DeleteModule(Abbr))
        WinSys::StartupLog(QStringLiteral("DeleteHD.DeleteModuleAndShutDown: no active module <") + Abbr + u'>');
    DeleteModuleShutDown();
}

} // namespace DeleteHD
