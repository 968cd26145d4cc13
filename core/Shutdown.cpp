#include "core/Shutdown.h"

#include "core/IOLibSignal.h"
#include "core/IOLibRecordFiles.h"
#include "core/Initial.h"
#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "core/StrngLst.h"
#include "core/Strtstat.h"

#include <exception>

namespace Shutdown {

const char *const FormCloseErrorText = "FormClose: Error closing program, forced Shutdown in Progress";

namespace {

void CloseMainForm(TMainForm &form)
{
    using namespace Services;
    KillMainFormTimers();
    Install.ExecModuleBackups();
    NotesEditor.CloseAllBasicEditors();
    TextWindows.SetActivateLock(false);
    if (form.MdiLoaded) {
        form.MdiLoaded = false;
        if (form.EnvLoaded) {
            const QString desktop = Shell.GetDeskTopPathAndFileName(form.DeskTopTitle);
            if (!IOLibFiles.IsFileReadOnly(desktop))
                Shell.EnvDeskTopSave(desktop, QStringLiteral("Shutdown.PShutDown"));
        }
        TextWindows.MdiCloseAll(true);
    }
    if (form.DictionaryIndices) {
        SearchWindows.UnloadDictionaries();
        ::StrngLst::TStringListFreeAndNil(form.DictionaryIndices);
    }
    form.FreeDictionaryForm();
    for (TStringList **list : {&form.CustomCascadeTypes, &form.SearchModules, &form.BookMarks, &form.MenuDisplayTitles,
                               &form.AssociatedBibleVersionErrors})
        ::StrngLst::TStringListFreeAndNil(*list);
    TextWindows.MultiMediaClose();
    form.AutoSelectModules.clear();
    Shell.CloseServerTransportLayer();
    SearchWindows.FinalizationDctnry();
    MdiForm = nullptr;
}

void SaveOrDeleteCatalogue()
{
    using namespace Services;
    NonStdBL.DeleteAssociatedNonStandardBibleModule();
    if (KyvTypes::ReconfigureOnShutDown) {
        BibleFil.DeleteControlFile();
        BibleFil.DeleteBibleCtlFiles();
        KyvTypes::ReconfigureOnShutDown = false;
    } else {
        BibleFil.FileSave();
    }
    BibleFil.FreeBibleCtl();
}

} // namespace

void KillMainFormTimers()
{
    if (MdiForm)
        MdiForm->KillTimers();
}

void PShutdown()
{
    using namespace Services;
    if (!BibleFil.BibleCtlExists())
        return;
    if (MdiForm)
        CloseMainForm(*MdiForm);
    RecordCall("KeyRtns.FinalizeKeyRtns");
    ::KeyRtns::FinalizeKeyRtns();
    KyvTypes::SearchVerseList.clear();
    KyvTypes::UserVerseList.clear();
    DLLCalls.KyvEnd();
    Shell.HelpQuit();
    if (BibleFil.BibleCtlExists())
        SaveOrDeleteCatalogue();
    KyvTypes::AlternateVersions.clear();
    RecordCall("Msgs.EndMessages");
    ::Msgs::EndMessages();
    BibleDat.FinalBibleDat();
    Shell.FinalDictLib();
    if (Bookkeeping.ClientOpen())
        Bookkeeping.ResetBooks(QStringLiteral("Shutdown"));
    RecordCall("IOLib.VBCloseAll");
    ::IOLib::VBCloseAll();
    RecordCall("IOLib.FinalIOLib");
    ::IOLib::FinalIOLib();
    RecordCall("Strtstat.FinalStartupStatus");
    ::Strtstat::FinalStartupStatus();
    TextWindows.FinalClpBrd();
    TextWindows.FinalRichBox();
    ShellLnk.FinalShellLnk();
    RecordCall("Initial.FinalizationKyvRandom");
    Initial::FinalizationKyvRandom();
}

void ForceReconfigureAndShutDown()
{
    KyvTypes::ReconfigureOnShutDown = true;
    if (MdiForm && MdiForm->FormShowExitCompleted)
        MdiForm->CloseWindow();
}

void MainFormClose()
{
    try {
        PShutdown();
    } catch (const SystemError &e) {
        IOLib::SignalContinue(QString::fromLatin1(FormCloseErrorText));
    } catch (const std::exception &e) {
        IOLib::SignalContinue(QString::fromLatin1(FormCloseErrorText));
    }
    Services::StrngLst.FinalStngLst();
}

} // namespace Shutdown
