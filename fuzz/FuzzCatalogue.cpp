/*
 * Builds a small module catalogue and the folders it points to. SetFolders sets the global paths
 * in KyvTypes and Fill makes its module paths from them, so SetFolders has to run first; UserData
 * hands out one of the same globals. The module folders made at the end of SetFolders must match
 * the paths that Fill enters.
 */
#include "fuzz/FuzzCatalogue.h"

#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNeighbourStandIns.h"

#include <QDir>

namespace FuzzCatalogue {

namespace {

QString Made(const QString &path)
{
    QDir().mkpath(path);
    return path;
}

// The setters name no module and act on the one just added, so they have to follow the add
// directly.
void Add(TBibleCtl &catalogue, const QString &abbr, TModuleCode code, const QString &path, TDataBaseType storage)
{
    catalogue.AddModuleWithModuleCode(abbr, code);
    catalogue.SetModuleCode(code);
    catalogue.SetModuleDBCode(storage);
    catalogue.SetModulePath(path);
    catalogue.SetModuleTitle(abbr + QStringLiteral(" title"));
}

} // namespace

// Root needs a trailing slash, as the folder names are appended to it as they stand.
void SetFolders(const QString &root)
{
    KyvTypes::HDPath = Made(root + QStringLiteral("Program/"));
    KyvTypes::UDPath = Made(root + QStringLiteral("UserData/"));
    KyvTypes::SDPath = Made(root + QStringLiteral("Shared/"));
    KyvTypes::CDPath.clear();
    KyvTypes::SPPath.clear();
    // No developer folder and no command line: the load looks nowhere else.
    BibleFilNeighbourStandIns::SetCommandLineArguments({});
    BibleFil::DeveloperFolders() = {root + QStringLiteral("NoDev/Kyv/"), root + QStringLiteral("NoDev/KyvData/"),
                                    root + QStringLiteral("NoDev/KyvShared/"), root + QStringLiteral("NoDev/KyvDisc/")};
    Made(KyvTypes::SDPath + QStringLiteral("KJV/"));
    Made(KyvTypes::SDPath + QStringLiteral("Webster/"));
    Made(KyvTypes::UDPath + QStringLiteral("Notes/"));
}

QString UserData() { return KyvTypes::UDPath; }

void Fill(TBibleCtl &catalogue)
{
    Add(catalogue, QStringLiteral("KJV"), mcBible, KyvTypes::SDPath + QStringLiteral("KJV/"), dbBinary);
    // These lines fill in KJV and must stay before the next Add, which moves on to Notes. The
    // title set here replaces the "KJV title" from Add with one that has Greek letters.
    catalogue.SetModuleIndex(2);
    catalogue.SetModuleFontStyle(0x05);
    catalogue.SetModuleDate(QStringLiteral("2024/01/31"));
    catalogue.SetModuleTitle(QStringLiteral("King James \u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC"));
    catalogue.SetModuleFontName(QStringLiteral("Gentium"));
    catalogue.SetModuleCategories(QStringLiteral("3 7"));
    Add(catalogue, QStringLiteral("Notes"), mcNotes, KyvTypes::UDPath + QStringLiteral("Notes/"), dbText);
    Add(catalogue, QStringLiteral("Webster"), mcDictionary, KyvTypes::SDPath + QStringLiteral("Webster/"), dbBinary);
    catalogue.SetHardDiskPath(QStringLiteral("/opt/Valdrune/"));
    catalogue.SetPgm(QStringLiteral("Ready"));
    catalogue.EndAccess();
}

} // namespace FuzzCatalogue
