// The module definition of a non-standard Bible: the input is "Odd.Def" in
// the control folder of the text note set "Odd" (module code NonStdBibleText).
// The engine builds the set's Bible from it as a reference into the set asks
// for it (the compiler's definition parser, the default Bible's files copied
// from the small module of the module targets), every verse's reference is
// read through it, and the built Bible is removed again as shut-down removes
// it. Seeds: a definition of two books and one of three with its own names.
#include "compiler/BMMkVr.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/NonStdBl.h"
#include "fuzz/FuzzModule.h"
#include "fuzz/FuzzSupport.h"

namespace {

TNotePtr &Set()
{
    static TNotePtr set = -1;
    return set;
}

QString ControlFolder() { return Fuzz::Scratch() + QStringLiteral("Odd00/"); }

void Read()
{
    const TNotePtr bible = NonStdBl::GetAssociatedNonStandardBibleVersion(NTS, Set());
    if (bible < 0)
        return;
    for (int n = 1; n <= 40; ++n) {
        const QString reference = DLLCalls::VrsToRef(VSN, bible, n, fmXrefLong);
        DLLCalls::ReferenceToBookNumber(VSN, bible, n);
        DLLCalls::ReferencePassageToVerseNumber(VSN, bible, reference);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    FuzzModule::Start();
    BMMkVr::InstallEngineHooks();
    NonStdBl::InstallServiceHooks();
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithModuleCode(QStringLiteral("Odd"), mcNonStdBibleText);
    catalogue.SetModuleCode(mcNonStdBibleText);
    catalogue.SetModuleDBCode(dbText);
    catalogue.SetModulePath(Fuzz::Scratch() + QStringLiteral("Odd"));
    catalogue.SetModuleTitle(QStringLiteral("The Odd Bible"));
    const TModuleHandle handle = catalogue.GetModuleHandle();
    catalogue.EndAccess();
    Set() = catalogue.Local(handle).ModuleNotePtr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Put(ControlFolder(), QStringLiteral("Odd.Def"), data, size);
    FuzzGuard(Read);
    FuzzGuard([] { NonStdBl::DeleteAssociatedNonStandardBibleModule(); });
    FuzzModule::Close();
    Fuzz::EndInput();
    return 0;
}
