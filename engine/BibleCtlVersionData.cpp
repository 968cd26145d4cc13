// Registering a compiled module in the catalogue from its version record.
#include "engine/BibleFil.h"

#include "core/IOLibSignal.h"
#include "core/MsgIds.h"
#include "core/WinSysLog.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"

using BibleDatServices::Hooks;

namespace {

// Compared with the record's author exactly, letter for letter; a match marks the entry as
// compiled by a user and is also passed on when the module date is worked out.
const QString UserGeneratedAuthor = QStringLiteral("User Generated Module");

} // namespace

// Adds a catalogue entry for the module now open and copies its version record into it. The
// setters name no entry, so the entry must be added and range-checked before the first of them
// runs. Returns false, with nothing added, when no module is open or its code has no note type.
bool TBibleCtl::AddModuleFromVersionData(const QString &path)
{
    const TDBControl *version = BibleDatServices::CurrentVersion();
    if (!version) {
        IOLib::SignalContinue("TBibleCtl.AddModuleFromVersionData: no module is open. Path <" + path + ">");
        return false;
    }
    const QString abbr = version->ModuleAbr();
    const TModuleCode code = version->ModuleCode();
    if (BibleFil::ModuleCodeToNoteType(code) == ntUndefined) {
        Hooks().ErrMsgRtn(Msgs::ErrorInvalidModuleCode, abbr + " - " + QString::number(code));
        return false;
    }
    AddModuleWithModuleCode(abbr, code);
    RangeCheck("AddModuleFromVersionData: " + abbr);

    // The code is set three times on purpose: first as recorded, then with the devotional
    // correction by abbreviation, and last through the text module conversion, which reads back
    // the value set before it.
    SetModuleCode(code);
    SetModuleCodePage(version->CodePage());
    SetModuleDBCode(dbBinary);
    SetModuleIndex(0);
    SetModuleLanguageCode(version->LanguageCode());
    SetModulePath(path);
    SetModuleTitle(version->ModuleTitle());
    SetModuleAbr(version->ModuleAbr());
    SetModuleCode(BibleDat::GetModuleCodeForDevotionals(abbr, code));
    SetModuleFontName(version->FontName());
    SetModuleFixedFontName(version->FixedFontName());
    // A module of note type VSN that names no associated version is associated with itself; for
    // other note types the field is not set here.
    if (!version->AssociatedBibleVersion().isEmpty())
        SetModuleAssociatedBibleVersion(version->AssociatedBibleVersion());
    else if (GetModuleNoteType() == VSN)
        SetModuleAssociatedBibleVersion(version->ModuleAbr());
    SetModuleExtension(true);
    SetModuleCode(BibleFil::ConvertTextModuleCodeToModuleCode(GetModuleCode()));
    SetModuleNoteIndex(version->ModuleNoteIndex());
    SetModuleReverseText(version->ReverseTextFlg());
    const bool userCompiled = version->Author() == UserGeneratedAuthor;
    SetModuleUserCompiled(userCompiled);
    SetModuleErrorCount(version->TotalCompileErrors());
    // Reads the path back from the entry, so SetModulePath must have run before.
    SetModuleDate(BibleDatServices::ModuleDateOfFolder(GetModulePath(), version->TotalCompileErrors(), userCompiled));
    SetModuleAuthor(version->Author());
    SetModuleCategories(version->CategoriesStr());
    SetModuleSmartScrolling(version->SmartScrollingFlg());
    SetModuleUnicode(version->UnicodeTokens());
    SetModuleUseSpecialFont(version->UseModuleFont());
    SetModuleBibleSquareBracketsAsBrackets(version->BibleSquareBracketsAsBrackets());

    WinSys::StartupLog("AddVND Entry: " + FileSaveBibleControlEntry(Record(EntryPtr), Texts(EntryPtr)) + "  \r\n" +
                       GetModuleDate());
    return true;
}
