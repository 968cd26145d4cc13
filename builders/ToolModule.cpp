/*
 * Turns the text of a tool's source box into a catalogue entry or a note set with its files. Find
 * and FindNoteSet both reduce the text with NameOf and report an unknown name through NotDefined,
 * whose constant false they hand straight back to the caller.
 */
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
    // Old values are cleared first, so a failed lookup leaves the defaults and the name alone.
    Found = TEntry();
    Found.Name = NameOf(Source);
    if (!SysTool::IsPlainFileName(Found.Name))
        return NotDefined(Found.Name);
    const BibleFil::TModuleLookup entry(Found.Name);
    if (!entry)
        return NotDefined(Found.Name);
    Found.NoteType = entry->GetModuleNoteType();
    Found.NotePtr = entry->GetModuleNotePtr();
    Found.DB = entry->GetModuleDBCode();
    Found.Code = entry->GetModuleCode();
    Found.CodePage = entry->GetModuleCodePage();
    Found.NoteIndex = entry->GetModuleNoteIndex();
    // The control file depends on the note type, which must therefore be read first.
    Found.ControlFile = entry->GetModuleNoteControlFile(Found.NoteType);
    return true;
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
