#pragma once
// Text windows over the compiled King James module and over text note sets
// that the test writes with the engine's own writer: the engine's note,
// hypertext and note-set services installed as the program installs them.
#include "textwin/tests/KjvWindowFixture.h"

#include "core/CommonNoteSets.h"
#include "core/NeighbourServices.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "engine/tests/NoteStateReset.h"
#include "textwin/TextBox.h"
#include "textwin/ui/DispNote.h"

class KjvNoteSetFixture : public KjvWindowFixture {
protected:
    void SetUp() override
    {
        KjvWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        BibleDatServices::ResetHooks();
        BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
        DLLNotes::ResetHooks();
        DLLNotes::InitializationDLLNotes();
        DispNote::ClearWindowPositions();
        DLLHT::InstallReferenceHooks();
        BibleFil::InstallNoteSetCatalogue();
        // The markup table the engine builds as the program does.
        Services::TextWindowQueries.HTStrings.Set(&TextBox::HTStrings);
        noteSetData_ = KyvTest::ScratchDir(QStringLiteral("note-set-windows")) + QLatin1Char('/');
    }
    void TearDown() override
    {
        DispNote::ClearWindowPositions();
        Services::TextWindowQueries.HTStrings.Reset();
        Common::ResetNoteSetCatalogue();
        MdiFixture::TearDown();
        ResetNoteState();
        BibleDatServices::ResetHooks();
        engine.Stop();
    }

    // A text note set in the catalogue; its pointer.
    TNotePtr CreateSet(const QString &abbr, TModuleCode code, TLanguageCode language = lcEnglish)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.ModuleCode = code;
        control.Language = language;
        control.NoteType = BibleFil::ModuleCodeToNoteType(code);
        control.AssociatedBibleVersion = QStringLiteral("KJV");
        const QString path = noteSetData_ + abbr;
        EXPECT_TRUE(
            BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(control.NoteType) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        BibleFil::BibleCtl->SetModuleTitle(abbr);
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }

    void Write(TNoteType noteType, TNotePtr set, int number, const QStringList &text)
    {
        TStringList lines;
        lines.SetLines(text);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(noteType, set, number, lines, "2024/05/01 10:30", false, true));
    }

    // The folder the sets are written to, ending in "/".
    QString noteSetData_;
};
