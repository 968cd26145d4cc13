// The compile and check dialog driven as a user does: a catalogue of small
// text note sets, recording builders in place of the note builder, every
// message box answered from a script.
#include "compiler/CompileModule.h"
#include "compiler/SysToolActions.h"
#include "compiler/UsrTools.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "compiler/ui/CompileModuleForm.h"
#include "core/CommonNoteSets.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/WinSysLog.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "platform/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace CompileModuleFormTestUnit {

using namespace CompileModule;

// What the recording note builder saw of one run.
struct TRun {
    TProgram action;
    QString source, destination, parms, control, definition;
};

class CompileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchRunner>(QStringLiteral("compiledlg"));
        scratch->runner.reset();
        SystemTools = nullptr;
        folder = scratch->folder + u'/';
        Msgs::InitializationMsgs();
        Msgs::InstallServiceHooks();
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
        BibleDatServices::Hooks().IsValidCategory = [](int) { return true; };
        Remembered() = TRememberedSettings();
        ResetHooks();
        Hooks().EditFile.Set([this](const QString &file, const QString &module) {
            edited << module;
            editedText = QString::fromUtf8(KyvTest::ReadAll(file));
        });
        SysTool::RegisterBuilder(TProgram::pgBuildNotes, [this](TSystemTools &t) {
            TRun run{t.functionId, t.Source, t.Destination, t.Parms, t.Control, {}};
            run.definition = QString::fromUtf8(KyvTest::ReadAll(t.Source + t.Parms + ".Def"));
            runs << run;
            if (failFor.contains(t.Parms))
                t.SysLog("Error in note 00001 of " + t.Parms, miError);
            // No note builder yet: the build stops here as it does in the program.
            t.CriticalError = true;
        });
        savedReader = UsrTools::NoteControlReader();
        UsrTools::NoteControlReader() = [](const QString &, UsrTools::TDefNoteControl &control, QStringList &) {
            control.Title = QStringLiteral("Generated");
            return true;
        };
    }
    void TearDown() override
    {
        UsrTools::NoteControlReader() = savedReader;
        SysTool::ResetBuilders();
        ResetHooks();
        Remembered() = TRememberedSettings();
        Common::ResetNoteSetCatalogue();
        BibleDatServices::ResetHooks();
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = savedCatalogue;
        Msgs::EndMessages();
        WinSys::SetStartupLogPath(QString());
        KyvTypes::HDPath = savedPaths[0];
        KyvTypes::UDPath = savedPaths[1];
        KyvTypes::SDPath = savedPaths[2];
        KyvTypes::Opt.Language = savedLanguage;
        KyvTypes::CurrentBibleVersion = savedBible;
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
        const QString file = path + "00/" + BibleFil::GetModuleSuffix(control.NoteType) + "03000";
        EXPECT_TRUE(BibleFil::SaveNotesCtl(file, control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
        if (definition)
            EXPECT_TRUE(KyvTest::WriteAll(folder + "Src/" + UserCompiledModuleName(abbr) + ".Def", "user's own\r\n"));
        return file;
    }

    std::unique_ptr<TCompileModule> Open(TAction action)
    {
        auto form = std::make_unique<TCompileModule>();
        form->FormInit(action);
        form->show();
        return form;
    }
    int Row(TCompileModule &form, const QString &abbr)
    {
        for (int i = 0; i < form.ModuleName->count(); ++i)
            if (form.ModuleName->item(i)->text().startsWith(abbr + " - "))
                return i;
        ADD_FAILURE() << "not listed: " << abbr.toStdString();
        return -1;
    }
    void Click(TCompileModule &form, const QString &abbr, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QListWidgetItem *item = form.ModuleName->item(Row(form, abbr));
        QTest::mouseClick(form.ModuleName->viewport(), Qt::LeftButton, keys,
                          form.ModuleName->visualItemRect(item).center());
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
    static QString CaptionOf(int id) { return Msgs::GetMessage(id); }
    QStringList Parms() const
    {
        QStringList out;
        for (const TRun &run : runs)
            out << run.parms;
        return out;
    }

    Platform::TScopedScriptedDialogs dialogs;
    std::unique_ptr<ScratchRunner> scratch;
    QString folder;
    QList<TRun> runs;
    QStringList failFor, edited;
    QString editedText;

private:
    TBibleCtl *savedCatalogue = nullptr;
    std::array<QString, 3> savedPaths;
    QString savedLanguage;
    TNotePtr savedBible = -1;
    UsrTools::TNoteControlReader savedReader;
};

TEST_F(CompileDialog, SavedOptionsLoadIntoTheBoxesAndUnchangedOptionsLeaveTheControlFileAlone)
{
    const QString control = AddSet("CMT", mcNotes, "0 1 1 0 1 0");
    // Written with bare line feeds: the program's own save would change the bytes.
    QByteArray bytes = KyvTest::ReadAll(control);
    bytes.replace("\r\n", "\n");
    ASSERT_TRUE(KyvTest::WriteAll(control, bytes));
    auto form = Open(acCheck);
    EXPECT_EQ(form->windowTitle(), "Check Module");
    EXPECT_FALSE(form->CmdOK->isEnabled());
    Click(*form, "CMT");
    EXPECT_FALSE(form->CheckBlanks->isChecked());
    EXPECT_TRUE(form->CheckAns->isChecked());
    EXPECT_TRUE(form->CheckGrammarErrors->isChecked());
    EXPECT_FALSE(form->AllowImbeddedBrackets->isChecked());
    EXPECT_TRUE(form->CheckOrphans->isChecked());
    EXPECT_FALSE(form->CheckStrict->isChecked());
    ASSERT_TRUE(form->CmdOK->isEnabled());
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].action, TProgram::pgCheckNotes);
    EXPECT_EQ(runs[0].source, folder + "Src/");
    EXPECT_EQ(runs[0].control, folder + "Src/");
    EXPECT_EQ(KyvTest::ReadAll(control), bytes) << "the options were not changed";
    EXPECT_EQ(edited, QStringList{"CMT"}) << "the listing is shown for the module";
    EXPECT_TRUE(editedText.contains("Processing Module: CMT") || editedText.contains("Running Program"));

    // A changed option is saved into the control file.
    runs.clear();
    form = Open(acCheck);
    Click(*form, "CMT");
    Tick(form->CheckBlanks);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    TNoteControl read;
    ASSERT_TRUE(BibleFil::LoadNotesCtl(control, read));
    EXPECT_EQ(read.CompileOptions, "1 1 1 0 1 0");
}

TEST_F(CompileDialog, ASeriesGoesOnPastARefusedModuleAndShowsEveryRunsErrors)
{
    AddSet("_AAA", mcNotes);
    AddSet("_BBB", mcBook, {}, true, QString());   // a topics book without author
    AddSet("_CCC", mcNotes);
    failFor << "CCC";
    auto form = Open(acCompile);
    EXPECT_EQ(form->windowTitle(), "Compile Module");
    EXPECT_EQ(form->ModuleName->selectionMode(), QAbstractItemView::ExtendedSelection);
    Tick(form->SelectAll);
    Click(*form, "_AAA", Qt::ControlModifier);
    Click(*form, "_AAA", Qt::ControlModifier);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_EQ(form->SelectedModules, QStringList({"_AAA", "_BBB", "_CCC"}));
    EXPECT_EQ(Parms(), QStringList({"AAA", "CCC"}));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].action, TProgram::pgCompileNotes);
    EXPECT_EQ(runs[1].destination, KyvTypes::SDPath + "CCC/");
    EXPECT_TRUE(QFileInfo(KyvTypes::SDPath + "CCC").isDir());
    EXPECT_EQ(runs[1].definition, "user's own\r\n") << "without Create Control File the user's definition is used";
    EXPECT_EQ(Captions().size(), 1);
    EXPECT_TRUE(Captions().value(0).startsWith(CaptionOf(Msgs::ErrorAuthorNotSpecified)));
    EXPECT_TRUE(editedText.contains("Error in note 00001 of CCC"));
    EXPECT_TRUE(editedText.contains("Critical Error. Module NOT COMPILED"));
    EXPECT_TRUE(QFile::exists(folder + "Tools.Txt"));
    EXPECT_FALSE(QFile::exists(folder + "Tools.Err"));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(CompileDialog, SeriesStops)
{
    struct TCase {
        const char *name;
        bool definition;
        bool uncreatable;
        int message;
    };
    for (const TCase &c : {TCase{"missing definition", false, false, Msgs::ErrorMissingNoteControlFile},
                           TCase{"uncreatable destination", true, true, Msgs::ErrorCreateDirectory}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        AddSet("_AAA", mcNotes, {}, c.definition);
        AddSet("_BBB", mcNotes);
        if (c.uncreatable) {
            ASSERT_TRUE(KyvTest::WriteAll(folder + "AFile", "x"));
            KyvTypes::SDPath = folder + "AFile/";
        }
        auto form = Open(acCompile);
        Tick(form->SelectAll);
        QTest::mouseClick(form->CmdOK, Qt::LeftButton);
        EXPECT_TRUE(runs.isEmpty()) << "the series ended at the first module";
        ASSERT_FALSE(Captions().isEmpty());
        EXPECT_TRUE(Captions().last().startsWith(CaptionOf(c.message))) << Captions().last().toStdString();
        EXPECT_TRUE(edited.isEmpty()) << "nothing ran, so no listing";
        EXPECT_EQ(KyvTest::ReadAll(folder + "AFile"), c.uncreatable ? QByteArray("x") : QByteArray());
    }
}

TEST_F(CompileDialog, UpToDateModulesAreSkippedUnlessForced)
{
    const QString control = AddSet("_AAA", mcNotes);
    const QString destination = KyvTypes::SDPath + "AAA/";
    ASSERT_TRUE(QDir().mkpath(destination));
    ASSERT_TRUE(KyvTest::WriteAll(destination + "Text.Dat", "t"));
    QFile text(destination + "Text.Dat");
    ASSERT_TRUE(text.open(QIODevice::ReadWrite));
    ASSERT_TRUE(text.setFileTime(QFileInfo(control).lastModified().addSecs(60), QFileDevice::FileModificationTime));
    text.close();

    auto form = Open(acCompile);
    Click(*form, "_AAA");
    form->ForceCompile->setChecked(false);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(editedText.contains("Module _AAA not compiled. Already updated.")) << editedText.toStdString();

    form = Open(acCompile);
    EXPECT_FALSE(form->ForceCompile->isChecked()) << "the last confirmed state";
    Click(*form, "_AAA");
    Tick(form->CreateDemoModule);
    EXPECT_TRUE(form->ForceCompile->isChecked()) << "a demonstration module is always compiled";
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_EQ(runs.size(), 1);
    EXPECT_TRUE(IsDemoModule());
}

TEST_F(CompileDialog, CreateControlFileKeepsTheUsersDefinition)
{
    BuildServices::SetDeveloperMode(true);
    AddSet("_AAA", mcNotes);
    AddSet("_BBB", mcNotes, {}, false);
    const QString own = folder + "Src/AAA.Def";
    auto form = Open(acCompile);
    EXPECT_TRUE(form->CreateControlFile->isVisibleTo(form.get())) << "a developer's box";
    Tick(form->SelectAll);
    ASSERT_TRUE(form->CreateControlFile->isChecked());
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 2);
    for (const TRun &run : runs)
        EXPECT_TRUE(run.definition.contains("Generated")) << "the run compiles from the written definition";
    EXPECT_EQ(KyvTest::ReadAll(own), QByteArray("user's own\r\n"));
    EXPECT_FALSE(QFile::exists(folder + "Src/BBB.Def")) << "only a file the dialog wrote is deleted";
    EXPECT_EQ(QDir(folder + "Src").entryList({"*.$$$"}, QDir::Files), QStringList());

    // Not a developer: no such box, nothing written.
    BuildServices::SetDeveloperMode(false);
    runs.clear();
    form = Open(acCompile);
    EXPECT_FALSE(form->CreateControlFile->isVisibleTo(form.get()));
    Click(*form, "_AAA");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].definition, "user's own\r\n");
}

TEST_F(CompileDialog, AControlFileThatDoesNotLoadIsReportedAndKept)
{
    const QString broken = AddSet("_AAA", mcNotes, "1 1 1 1 1 1");
    AddSet("_BBB", mcNotes);
    const QByteArray damaged = KyvTest::ReadAll(broken) + "NotAKey=1\r\n";
    ASSERT_TRUE(KyvTest::WriteAll(broken, damaged));
    auto form = Open(acCompile);
    Tick(form->SelectAll);
    Tick(form->CheckBlanks);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_EQ(Parms(), QStringList({"AAA", "BBB"})) << "the series goes on";
    EXPECT_EQ(KyvTest::ReadAll(broken), damaged) << "never rewritten";
    EXPECT_TRUE(editedText.contains("Note control file not loaded, options not saved: " + broken));
}

TEST_F(CompileDialog, ANonEnglishInterfaceTurnsTheGrammarBoxesOff)
{
    KyvTypes::Opt.Language = QStringLiteral("Deu");
    const QString german = AddSet("_GER", mcNotes, "1 1 1 0 1 1", true, QStringLiteral("A"), lcGerman);
    auto form = Open(acCheck);
    for (QCheckBox *box : {form->CheckAns, form->CheckGrammarErrors}) {
        EXPECT_FALSE(box->isChecked());
        EXPECT_FALSE(box->isEnabled());
    }
    Click(*form, "_GER");
    EXPECT_TRUE(form->CheckAns->isChecked()) << "the saved states load into the disabled boxes";
    EXPECT_TRUE(form->CheckGrammarErrors->isChecked());
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    TNoteControl read;
    ASSERT_TRUE(BibleFil::LoadNotesCtl(german, read));
    EXPECT_EQ(read.CompileOptions, "1 0 0 0 1 1") << "a module not in English is checked without them";
}

TEST_F(CompileDialog, TheListHoldsSelectedTextModulesOnly)
{
    AddSet("_AAA", mcNotes);
    AddSet("SysLib", mcBook);
    AddSet("_OFF", mcNotes);
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("_OFF"));
    BibleFil::BibleCtl->SetModuleSelected(false);
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(EligibleModules(), QStringList({"_AAA - _AAA notes"}));
}

TEST_F(CompileDialog, ARunOfNothingLeavesNoListing)
{
    AddSet("BBB", mcBook, {}, true, QString());
    auto form = Open(acCompile);
    Click(*form, "BBB");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_FALSE(QFile::exists(folder + "Tools.Err"));
    EXPECT_FALSE(QFile::exists(folder + "Tools.Txt"));
    EXPECT_TRUE(edited.isEmpty());
}

TEST_F(CompileDialog, PictureOfTheCompileDialog)
{
    AddSet("_AAA", mcNotes);
    AddSet("BBB", mcBook);
    BuildServices::SetDeveloperMode(true);
    auto form = Open(acCompile);
    Click(*form, "BBB");
    const QString out = KyvTest::BinaryDir() + "/pictures";
    QDir().mkpath(out);
    EXPECT_TRUE(form->grab().save(out + "/CompileModule.png"));
}

TEST(CompileModuleNames, UserCompiledNamesLoseTheirMark)
{
    InstallHooks();
    for (const auto &[name, compiled] : {std::pair{"_KJV", "KJV"}, {"KJV", "KJV"}, {"_", ""}, {"__A", "_A"}, {"", ""}})
        EXPECT_EQ(Services::CompilerQueries.UserCompiledModuleName(name), compiled) << name;
    EXPECT_FALSE(Services::CompilerQueries.UserCompiledModuleName.IsStandIn());
}

TEST(CompileModuleNames, OptionsTextReadsAndWritesSixFlags)
{
    TModuleOptions options;
    EXPECT_FALSE(ParseCompileOptions("  ", options));
    ASSERT_TRUE(ParseCompileOptions("0 True 1 0 yes 0", options));
    EXPECT_EQ(FormatCompileOptions(options), BibleFil::StrToBool("yes") ? "0 1 1 0 1 0" : "0 1 1 0 0 0");
    ASSERT_TRUE(ParseCompileOptions("1 1", options));
    EXPECT_EQ(FormatCompileOptions(options), "1 1 0 0 0 0") << "missing flags read as off";
}

} // namespace CompileModuleFormTestUnit
