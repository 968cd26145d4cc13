/*
 * Gathers font files in a Fonts folder under UDPath, makes them available to the running program
 * and clears them away once Windows has them. FontLoad copies a folder into that collection
 * through CopyTTFonts, which registers each font at its target. FontLoadIntoWindows later compares
 * the collection with the Windows font folder, deletes what is already there and registers the
 * rest. The folders are derived from KyvTypes::UDPath and HDPath on each call, so both paths must
 * be set beforehand.
 */
#include "core/Fonts.h"

#include "core/Common.h"
#include "core/IOLibFolders.h"
#include "core/IOLibListings.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"

#include <QStringList>

namespace Fonts {

namespace {

QStringList FontFileNames(const QString &dir)
{
    QStringList names;
    IOLib::GetFileNames(WinSys::MakePath(dir) + QStringLiteral("*.tt?"), names);
    IOLib::GetFileNames(WinSys::MakePath(dir) + QStringLiteral("*.ot?"), names);
    return names;
}

void Log(const QString &what, const QString &source)
{
    WinSys::StartupLog(QStringLiteral("   CopyTTFonts ") + what + QStringLiteral(": <") + source + QLatin1Char('>'));
}

} // namespace

QString FontCollectionFolder() { return WinSys::PathCombine(KyvTypes::UDPath, QStringLiteral("Fonts")); }

// True only if at least one font was found and no copy failed; an identical font already in place
// counts as success. A failed copy doesn't stop the others.
bool CopyTTFonts(const QString &SourceDir, const QString &TargetDir)
{
    if (!IOLib::Directory_Exists(TargetDir) && !IOLib::MakeDir(TargetDir))
        return false;
    const QStringList names = FontFileNames(SourceDir);
    bool result = !names.isEmpty();
    // Copying out of the collection acts as a move: each source is deleted, but only after its
    // copy succeeded.
    const bool fromCollection = Common::PosText(WinSys::UnMakePath(FontCollectionFolder()), SourceDir) > 0;
    for (const QString &name : names) {
        const QString source = WinSys::PathCombine(SourceDir, name);
        const QString target = WinSys::PathCombine(TargetDir, name);
        Log(QStringLiteral("Installing"), source);
        // An identical font is there already (size and time): no copy.
        if (!WinSys::FileCompareEx(source, target)) {
            if (!WinSys::FileCopy(source, target, false)) {
                result = false;
                Log(QStringLiteral("Not Copied"), source);
                // Skips the registration below, since the copy to the target failed.
                continue;
            }
            Log(QStringLiteral("Copied"), source);
            if (fromCollection)
                WinSys::FileDelete(source, true);
        }
        // Also reached for a font that was already there, because registration is needed whether
        // or not a copy was made.
        Services::WinSysOs.AddApplicationFont(target);
    }
    return result;
}

bool FontLoad(const QString &Dir) { return CopyTTFonts(Dir, FontCollectionFolder()); }

void FontLoadIntoWindows()
{
    const QString collection = FontCollectionFolder();
    const QStringList names = FontFileNames(collection);
    int notInstalled = 0;
    for (const QString &name : names) {
        const QString collected = WinSys::PathCombine(collection, name);
        if (WinSys::FileCompareEx(collected, WinSys::PathCombine(WinSys::WindowsFontDirectory(), name))) {
            WinSys::FileDelete(collected, true);
        } else {
            ++notInstalled;
            Services::WinSysOs.AddApplicationFont(collected);
        }
    }
    // The folder goes only when every font in it was found in Windows; one that is still
    // registered from here keeps it. A collection without fonts is left alone.
    if (!names.isEmpty() && notInstalled == 0)
        IOLib::DirectoryDelete(collection, true);
}

void DeleteKYVFontDirectory()
{
    // This is the Fonts folder under HDPath, not the collection, which lies under UDPath. The loop
    // then removes only *.ttf files lying directly in the two paths.
    IOLib::DirectoryDeleteTree(WinSys::PathCombine(KyvTypes::HDPath, QStringLiteral("Fonts")), true);
    for (const QString &dir : {KyvTypes::HDPath, KyvTypes::UDPath}) {
        QStringList names;
        IOLib::GetFileNames(WinSys::MakePath(dir) + QStringLiteral("*.ttf"), names);
        for (const QString &name : names)
            WinSys::FileDelete(WinSys::PathCombine(dir, name), true);
    }
}

bool IsTTFont(const QString &FileName)
{
    // Lower-casing makes "ARIAL.TTF" match. The four endings are narrower than the wildcards in
    // FontFileNames, which accept any last letter.
    const QString extension = WinSys::ExtractFileExt(FileName).toLower();
    return extension == QLatin1String(".ttf") || extension == QLatin1String(".ttc") ||
           extension == QLatin1String(".otf") || extension == QLatin1String(".otc");
}

} // namespace Fonts
