/*
 * Gives each tool dialog test its own message texts, paths, catalogue and hooks by replacing the
 * program's global values in SetUp and restoring them in TearDown. A test calls AddSet to put note
 * sets on disk and in the catalogue, works the dialog, and then reads Captions, edited and
 * editedText to see what was shown or opened. Because the state is global, anything new that SetUp
 * changes needs its counterpart in TearDown.
 */
#pragma once
// The world of the tool dialogs' tests: the shipped message file, a scratch
// user data folder, a catalogue of small text note sets, every message box
// answered from a script, and the notes editor's listing recorded.
#include "compiler/CompileModule.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/WinSysLog.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <memory>

class ToolDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchRunner>(QStringLiteral("tooldlg"));
        // The scratch object is kept for its folder; its runner is dropped because the dialogs
        // create their own. The global pointer is cleared with it so that it does not name a
        // destroyed object.
        scratch->runner.reset();
        SystemTools = nullptr;
        // Ends in a slash because the names below are appended to it directly.
        folder = scratch->folder + u'/';
        Msgs::InitializationMsgs();
        Msgs::InstallServiceHooks();
        // Has to be read before the assignments below overwrite the paths.
        savedPaths = {KyvTypes::HDPath, KyvTypes::UDPath, KyvTypes::SDPath};
        savedLanguage = KyvTypes::Opt.Language;
        savedBible = KyvTypes::CurrentBibleVersion;
        KyvTypes::CurrentBibleVersion = 0;
        KyvTypes::HDPath = KyvTypes::UDPath = folder;
        KyvTypes::SDPath = folder + "Shared/";
        KyvTypes::Opt.Language = QStringLiteral("Eng");
        WinSys::SetStartupLogPath(folder);
        ASSERT_EQ(Msgs::LoadMessages(KyvTest::SourceDir() + "/data/Messages.Eng", false), Msgs::lmLoaded);
        savedCatalogue = BibleFil::BibleCtl;
        BibleFil::BibleCtl = new TBibleCtl;
        BibleFil::InstallNoteSetCatalogue();
        BibleDatServices::ResetHooks();
        // Accepts any category, so the 101 used by AddSet needs no category list. It follows
        // ResetHooks, which would drop it.
        BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
        CompileModule::Remembered() = CompileModule::TRememberedSettings();
        CompileModule::ResetHooks();
        // The hook holds a pointer to this fixture, so TearDown resets the hooks before the
        // fixture goes away. The module names add up, while editedText keeps just the latest
        // listing, read during the call.
        CompileModule::Hooks().EditFile.Set([this](const QString &file, const QString &module) {
            edited << module;
            editedText = QString::fromUtf8(KyvTest::ReadAll(file));
        });
    }
    void TearDown() override
    {
        SysTool::ResetBuilders();
        CompileModule::ResetHooks();
        CompileModule::Remembered() = CompileModule::TRememberedSettings();
        Common::ResetNoteSetCatalogue();
        BibleDatServices::ResetHooks();
        // Deletes the test's own catalogue; the program's pointer goes back only afterwards.
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = savedCatalogue;
        Msgs::EndMessages();
        WinSys::SetStartupLogPath(QString());
        KyvTypes::HDPath = savedPaths[0];
        KyvTypes::UDPath = savedPaths[1];
        KyvTypes::SDPath = savedPaths[2];
        KyvTypes::Opt.Language = savedLanguage;
        KyvTypes::CurrentBibleVersion = savedBible;
        // Comes last because the paths and the startup log pointed into the scratch folder until
        // they were restored above.
        scratch.reset();
    }

    // A text note set in "Src", selected in the library; with a definition
    // beside it unless told otherwise. Its control file's path.
    QString AddSet(const QString &abbr, TModuleCode code, const QString &options = {}, bool definition = true,
                   const QString &author = QStringLiteral("A. Writer"), TLanguageCode language = lcEnglish)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.Title = abbr + " notes";
        control.ModuleCode = code;
        control.NoteType = BibleFil::ModuleCodeToNoteType(code);
        control.Author = author;
        control.Language = language;
        control.CompileOptions = options;
        if (control.NoteType == TPC)
            control.Categories = {101};
        const QString path = folder + "Src/" + abbr;
        // For the abbreviation CMT this gives Src/CMT00/, then the suffix for the note type, then
        // 03000. The catalogue gets the path without the 00 part.
        const QString file = path + "00/" + BibleFil::GetModuleSuffix(control.NoteType) + "03000";
        EXPECT_TRUE(BibleFil::SaveNotesCtl(file, control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        // Names no module, so it must directly follow the call that added the set.
        BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
        if (definition)
            EXPECT_TRUE(KyvTest::WriteAll(folder + "Src/" + CompileModule::UserCompiledModuleName(abbr) + ".Def",
                                          "user's own\r\n"));
        return file;
    }

    // A check box is clicked on its indicator: its middle may lie past its text.
    static void Tick(QCheckBox *box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2)); }
    // The first lines of the message boxes shown so far.
    QStringList Captions()
    {
        QStringList out;
        for (const Platform::TDialogRequest &request : dialogs->Shown())
            out << request.Caption;
        return out;
    }
    // Turns a message number into its text, to be compared with the entries of Captions.
    static QString CaptionOf(int id) { return Msgs::GetMessage(id); }

    Platform::TScopedScriptedDialogs dialogs;
    std::unique_ptr<ScratchRunner> scratch;
    QString folder;
    QStringList edited;
    QString editedText;

private:
    TBibleCtl *savedCatalogue = nullptr;
    // Holds HDPath, UDPath and SDPath in that order; TearDown restores them by index.
    std::array<QString, 3> savedPaths;
    QString savedLanguage;
    TNotePtr savedBible = -1;
};

