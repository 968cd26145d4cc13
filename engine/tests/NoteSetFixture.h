#pragma once
// A catalogue world with text note sets: the note-set catalogue installed,
// the notes engine started, and sets made on disk and registered; the notes'
// program-wide state is put back afterwards.
#include "CatalogueFixture.h"
#include "NoteStateReset.h"

#include "core/CommonNoteSets.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"

class NoteSetCatalogueTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        BibleDatServices::ResetHooks();
        BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
        BibleFil::FreeBibleCtl();
        BibleFil::BibleCtl = new TBibleCtl;
        BibleFil::InstallNoteSetCatalogue();
        DLLNotes::ResetHooks();
        DLLNotes::InitializationDLLNotes();
        data_ = Folder(QStringLiteral("Data"));
    }
    void TearDown() override
    {
        ResetNoteState();
        Common::ResetNoteSetCatalogue();
        BibleDatServices::ResetHooks();
        CatalogueTest::TearDown();
    }

    // A text note set registered in the program's catalogue; its NotePtr.
    TNotePtr CreateSet(const QString &abbr, int radix, TModuleCode code = mcNotes)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.Radix = radix;
        control.ModuleCode = code;
        control.NoteType = BibleFil::ModuleCodeToNoteType(code);
        const QString path = data_ + abbr;
        EXPECT_TRUE(BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(control.NoteType) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }

    QString data_;
};
