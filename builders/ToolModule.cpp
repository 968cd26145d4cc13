#include "builders/ToolModule.h"

#include "compiler/SysTool.h"

namespace ToolModule {

namespace {

bool NotDefined(const QString &Name)
{
    SysTool::SysLog("Note Module not defined: " + Name, miError);
    return false;
}

} // namespace

QString NameOf(const QString &Source) { return SysTool::UnMakePath(Source.trimmed()); }

bool Find(const QString &Source, TEntry &Found)
{
    Found = TEntry();
    Found.Name = NameOf(Source);
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (Found.Name.isEmpty() || !SysTool::IsPlainFileName(Found.Name) || !catalogue)
        return NotDefined(Found.Name);
    const bool known = catalogue->FindActiveModule(Found.Name);
    if (known) {
        Found.NoteType = catalogue->GetModuleNoteType();
        Found.NotePtr = catalogue->GetModuleNotePtr();
        Found.DB = catalogue->GetModuleDBCode();
        Found.Code = catalogue->GetModuleCode();
        Found.CodePage = catalogue->GetModuleCodePage();
        Found.NoteIndex = catalogue->GetModuleNoteIndex();
        Found.ControlFile = catalogue->GetModuleNoteControlFile(Found.NoteType);
    }
    catalogue->EndAccess();
    return known || NotDefined(Found.Name);
}

bool FindNoteSet(const QString &Source, Common::TNoteSetModule &Found, QStringList &Files)
{
    Files.clear();
    const QString name = NameOf(Source);
    const auto &catalogue = Common::NoteSetCatalogue();
    if (name.isEmpty() || !catalogue.FindModule || !catalogue.FindModule(name, Found))
        return NotDefined(name);
    Files = Common::GetNoteFileNames(name);
    if (Files.isEmpty()) {
        SysTool::SysLog("No note files found for " + name, miError);
        return false;
    }
    return true;
}

} // namespace ToolModule
