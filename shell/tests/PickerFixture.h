/*
 * Starts a Bible engine and the global services around each test, and gives the tests short ways
 * to make pickers, text windows and note sets. SetUp installs the hooks over a running engine, and
 * TearDown closes the windows first, then drops the hooks and stops the engine last. Picker()
 * returns a picker that is set up but not shown, which tests drive through its controls and click
 * handlers. Note sets are built only when a test asks for one, and a flag tells TearDown to clear
 * what that added.
 */
#pragma once
// The pickers' tests: a main window over the compiled King James module as
// Bible 0, text windows' services and reference decoding installed, input
// histories made, and note sets written with the engine's own writer.
#include "shell/tests/MainWindowFixture.h"
#include "shell/ui/PassagePicker.h"
#include "textwin/tests/KjvEngine.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"

#include "core/CommonNoteSets.h"
#include "core/KeyRtns.h"
#include "core/ModuleBookAccess.h"
#include "core/Services.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "shell/Configur.h"
#include "textwin/ui/DispNote.h"

#include <QApplication>
#include <QComboBox>
#include <QPair>

namespace PickerFixture {

// Verses are numbered from 1 through the whole Bible, so neighbouring verses differ by 1 and a
// test can reach others by adding or subtracting.
constexpr int Genesis1v1 = 1;
constexpr int John3v16 = 26137;
// A row of the book list counted from 0, not the book's usual number, which is 43.
constexpr int John = 42;

class TPickerTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        QString error;
        // An empty error means the module is absent and the test is skipped, while a text means a
        // real failure. Both macros leave SetUp at once and the test body does not run, but
        // TearDown still does.
        if (!engine.Start(error)) {
            if (error.isEmpty())
                GTEST_SKIP() << "bible-kjv is not installed";
            FAIL() << error.toStdString();
        }
        MdiCTL::InstallServiceHooks();
        DLLHT::InstallReferenceHooks();
        KyvTypes::CurrentBibleVersion = 0;
        BibleFil::BibleCtl->SetModuleDefault(VSN, 0);
        KeyRtns::InitialKeyRtns();
        // The option is global to the program, so its value is kept for TearDown and then cleared
        // to give each test the same start.
        savedScreenReader = Configur::UserConfiguration.OptScreenReaderMode;
        Configur::UserConfiguration.OptScreenReaderMode = false;
        // The remembered position outlives a single picker, so it is reset here to keep one test's
        // from reaching the next.
        TShowPass::RememberedPosition() = QPoint(-1, -1);
    }
    void TearDown() override
    {
        // Windows are closed while the engine and hooks still work, and the events are run so that
        // deferred deletions happen before those go.
        if (form) {
            MdiCTL::MdiCloseAll(true);
            QApplication::processEvents();
        }
        Configur::UserConfiguration.OptScreenReaderMode = savedScreenReader;
        KeyRtns::FinalizeKeyRtns();
        if (noteSets) {
            DispNote::ClearWindowPositions();
            Common::ResetNoteSetCatalogue();
            BibleDatServices::ResetHooks();
        }
        TMainWindowTest::TearDown();
        Services::ResetAll();
        ModuleBookAccess::ResetHooks();
        engine.Stop();
    }

    std::unique_ptr<TShowPass> Picker(Msgs::TMessageId use = Msgs::FormViewPassage)
    {
        // The main form is the parent, but the returned pointer is the owner. Held as a local of
        // the test, the picker is destroyed before TearDown takes the form down.
        auto picker = std::make_unique<TShowPass>(form.get());
        picker->FormInit(nullptr, use);
        return picker;
    }
    static void Type(TShowPass &picker, const QString &text)
    {
        picker.DLText->setEditText(text);
        // Lets queued reactions to the new text run, so a test can check the lists on its next
        // line.
        QApplication::processEvents();
    }
    TMdiChild *Passage(int verse)
    {
        // The returned window may be one that was already open, so two calls need not give two
        // windows.
        TMdiChild *child = MdiCTL::TB_Text(nullptr, verse, 0, {}, KyvTypes::DataBaseOptions);
        QApplication::processEvents();
        return child;
    }
    // A note set of the catalogue, written with the engine's own writer
    // (Notes: number and text), chosen for the pickers.
    TNotePtr NoteSet(const QString &abbr, TModuleCode code, const QString &title,
                     const QList<QPair<int, QString>> &notes, int indexNote = 0)
    {
        // Done at the first note set of a test only, since a second reset would undo the set-up
        // the first one relies on.
        if (!noteSets) {
            noteSets = true;
            BibleDatServices::ResetHooks();
            BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
            DLLNotes::ResetHooks();
            DLLNotes::InitializationDLLNotes();
            BibleFil::InstallNoteSetCatalogue();
        }
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.ModuleCode = code;
        control.Language = lcEnglish;
        control.NoteType = BibleFil::ModuleCodeToNoteType(code);
        control.AssociatedBibleVersion = QStringLiteral("KJV");
        control.ModuleNoteIndex = indexNote;
        // The abbreviation is part of the path, so sets with different abbreviations do not
        // overwrite each other.
        const QString path = KyvTest::ScratchDir(QStringLiteral("picker-notes-") + abbr) + QLatin1Char('/') + abbr;
        // The control data is on disk before the module is added from it. EXPECT is used because
        // the ASSERT macros cannot stand in a function that returns a value.
        EXPECT_TRUE(BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(control.NoteType) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        // The calls that set the title and read the pointer name no module: they act on the one
        // just added, so they come before EndAccess.
        BibleFil::BibleCtl->SetModuleTitle(title);
        const TNotePtr set = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        Selected(control.NoteType, set);
        for (const auto &[number, text] : notes) {
            TStringList lines;
            lines.SetLines({text});
            EXPECT_TRUE(DLLNotes::NoteTextWrite(control.NoteType, set, number, lines, "2024/05/01 10:30", false, true));
        }
        return set;
    }
    // A commentary with a note on John 3:16.
    TNotePtr Commentary()
    {
        return NoteSet(QStringLiteral("Com"), mcNotes, QStringLiteral("Commentary"),
                       {{John3v16, QStringLiteral("God so loved the world: a note.")}});
    }
    // A module the user chose to see in the pickers.
    TNotePtr Selected(TNoteType noteType, TNotePtr notePtr)
    {
        // The search also makes the found module the current one, which the next call then marks.
        // If it finds nothing, no module is marked, and the pointer is returned all the same.
        if (BibleFil::BibleCtl->FindModuleType(noteType, notePtr))
            BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }
    static int Count(TChildType kind)
    {
        int n = 0;
        // A window that is still listed but no longer live is left out, so one being closed does
        // not spoil a count.
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            if (TMdiChild *c = MdiCTL::GetChildren(i); c && c->IsLive() && c->FormId == kind)
                ++n;
        return n;
    }

    TKjvEngine engine;
    bool savedScreenReader = false;
    // Set by the first call of NoteSet and read by TearDown, which clears the note catalogue only
    // if there was one.
    bool noteSets = false;
};

} // namespace PickerFixture
