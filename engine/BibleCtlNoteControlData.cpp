// The catalogue's view of text note sets: where their control file and note
// map lie, how many notes a folder holds, and registering a set from its
// control data.
#include "engine/BibleFil.h"

#include "core/CommonNoteSets.h"
#include "core/IOLibFileDates.h"
#include "core/IOLibListings.h"
#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/WinSysLog.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"

namespace {

// Derives the file locations of a note set from the selected catalogue entry, and fills such an
// entry from the control data of a text set. The getters depend on the entry's path and storage
// code, so registration has to set both before it asks for the date of the set. The installed
// hooks let the common note set code look up a set and receive a copy of its main facts.
QString WithDelimiter(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// Reads whichever entry the preceding lookup selected. The constant true lets the hooks chain it
// after that lookup with &&.
bool DescribeSelected(TBibleCtl &catalogue, Common::TNoteSetModule &module)
{
    module.Abbr = catalogue.GetModuleAbr();
    module.Path = catalogue.GetModulePath();
    module.TextForm = catalogue.GetModuleDBCode() == dbText;
    module.Active = catalogue.GetModuleHeader() == mhActiveHeader;
    module.NoteType = catalogue.GetModuleNoteType();
    module.NotePtr = catalogue.GetModuleNotePtr();
    // Access ends only after the last getter has read the entry.
    catalogue.EndAccess();
    return true;
}

} // namespace

QString TBibleCtl::GetModuleSuffix(TNoteType noteType) { return BibleFil::GetModuleSuffix(noteType); }

QString TBibleCtl::GetModuleNoteControlPath() const
{
    switch (GetModuleDBCode()) {
    // The suffix goes straight onto the path, which SetModulePath stores without a trailing
    // delimiter: "C:/Notes/Abc" gives "C:/Notes/Abc00/".
    case dbText: return GetModulePath() + QStringLiteral("00/");
    case dbBinary: return WithDelimiter(GetModulePath());
    default: return QString();
    }
}

QString TBibleCtl::GetModuleNoteControlFile(TNoteType noteType) const
{
    // For storage codes other than text and binary the folder is empty, leaving a bare file name.
    return GetModuleNoteControlPath() + GetModuleSuffix(noteType) + QStringLiteral("03000");
}

qint32 TBibleCtl::GetModuleSpan() const
{
    // Tested first, so images get 200 whatever their storage code or radix.
    if (GetModuleCode() == mcImages)
        return 200;
    if (GetModuleDBCode() == dbText && GetModuleRadix() == 4)
        return 1000;
    return 3000;
}

QString TBibleCtl::GetModuleIndexPath() const
{
    const QString abbr = GetModuleAbr();
    // Entries beginning with "&" get a map beside their path whatever their storage code, so this
    // precedes the switch.
    if (abbr.startsWith(QLatin1Char('&')))
        return WinSys::ExtractFilePath(GetModulePath()) + abbr + QStringLiteral(".Map");
    switch (GetModuleDBCode()) {
    case dbBinary: return WithDelimiter(GetModulePath()) + QStringLiteral("Index.Dat");
    // ExtractFilePath drops the last part of the path, so set Abc at "C:/Notes/Abc" has its map at
    // "C:/Notes/Abc.Map".
    case dbText: return WinSys::ExtractFilePath(GetModulePath()) + abbr + QStringLiteral(".Map");
    default: return QString();
    }
}

QString TBibleCtl::GetTextModuleLastAccessDate() const
{
    const QString folder = GetModuleNoteControlPath();
    // Dates are compared as eight-digit text, so this start value is below any real date; if it
    // survives, no dated file was found and the result is empty.
    QString newest = QStringLiteral("00000000");
    // The last argument is true to start the listing and false to continue it. The pattern accepts
    // any one-letter suffix before 03000.
    for (QString name = IOLib::ReadDir(folder + QStringLiteral("?03000"), 0, true); !name.isEmpty();
         name = IOLib::ReadDir(folder + QStringLiteral("?03000"), 0, false)) {
        const QString date = IOLib::FileCreationDate(folder + name);
        if (date > newest)
            newest = date;
    }
    if (newest == QLatin1String("00000000"))
        return QString();
    return newest.left(4) + QLatin1Char('/') + newest.mid(4, 2) + QLatin1Char('/') + newest.mid(6, 2);
}

bool TBibleCtl::AddModuleFromNoteControlData(const TNoteControl &c, const QString &path)
{
    // Both refusals come before the entry is added, so a rejected set leaves the catalogue
    // untouched.
    if (c.ModuleAbr.isEmpty()) {
        IOLib::SignalContinue("TBibleCtl.AddModuleFromNoteControlData: ***Add module with no name. Path <" + path + ">");
        return false;
    }
    if (BibleFil::ModuleCodeToNoteType(c.ModuleCode) == ntUndefined) {
        BibleDatServices::Hooks().ErrMsgRtn(Msgs::ErrorInvalidModuleCode,
                                            c.ModuleAbr + " - " + QString::number(c.ModuleCode));
        return false;
    }
    // The setters below act on the selected entry, so it must be added and checked first.
    AddModuleWithModuleCode(c.ModuleAbr, c.ModuleCode);
    RangeCheck(QStringLiteral("AddModuleFromNoteControlData"));

    SetModuleCode(BibleDat::GetModuleCodeForDevotionals(Common::CreateUserCompiledModuleName(c.ModuleAbr), c.ModuleCode));
    if (!c.Title.isEmpty())
        SetModuleTitle(c.Title);
    // Without a title in the control data an existing one is kept; only an entry with none takes
    // its abbreviation.
    if (GetModuleTitle().isEmpty())
        SetModuleTitle(c.ModuleAbr);
    SetModuleCodePage(CDPG_English);
    SetModuleDBCode(dbText);
    SetModuleIndex(0);
    SetModuleLanguageCode(c.Language);
    SetModuleFontName(c.FontName);
    SetModuleFontStyle(c.FontStyle);
    SetModuleFixedFontName(c.FixedFontName);
    SetModulePath(path);
    SetModuleRadix(c.Radix);
    SetModuleReverseText(c.ReverseDisplay);
    SetModuleExtension(true);
    SetModuleNoteIndex(c.ModuleNoteIndex);
    // Replaces the English code page set above with the one from the control data.
    SetModuleCodePage(c.CodePage);
    // Needs the path and dbText set above, because the date comes from the control files in the
    // folder they determine.
    SetModuleDate(GetTextModuleLastAccessDate());
    SetModuleAssociatedBibleVersion(c.AssociatedBibleVersion);
    SetModuleAuthor(c.Author);
    SetModuleCategories(BibleDat::ConvertToExternalCategories(c.Categories, c.ModuleAbr));
    SetModuleSmartScrolling(c.SmartScrolling);
    SetModuleUseSpecialFont(c.UseModuleFont);
    SetModuleBibleSquareBracketsAsBrackets(c.BibleSquareBracketsAsBrackets);
    // A set the user made or the start found is offered in the pickers at
    // once; the user can untick it in the library's selection.
    SetModuleSelected(true);

    WinSys::StartupLog("AddNCD Entry: " + FileSaveBibleControlEntry(Record(EntryPtr), Texts(EntryPtr)) + "  \r\n" +
                       GetModuleDate());
    return true;
}

void BibleFil::InstallNoteSetCatalogue()
{
    Common::TNoteSetCatalogue &hooks = Common::NoteSetCatalogue();
    hooks.FindModule = [](const QString &abbr, Common::TNoteSetModule &module) {
        // BibleCtl is tested at each call, so the hooks may be installed before the catalogue
        // exists. On a failed lookup module is not filled in.
        return BibleCtl && BibleCtl->FindModule(abbr) && DescribeSelected(*BibleCtl, module);
    };
    hooks.FindModuleType = [](TNoteType noteType, TNotePtr notePtr, Common::TNoteSetModule &module) {
        return BibleCtl && BibleCtl->FindModuleType(noteType, notePtr) && DescribeSelected(*BibleCtl, module);
    };
}
