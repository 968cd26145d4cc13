// The compile and check dialog driven as a user does: a catalogue of small
// text note sets, recording builders in place of the note builder, every
// message box answered from a script.
#include "compiler/CompileModule.h"
#include "compiler/SysToolActions.h"
#include "compiler/UsrTools.h"
#include "compiler/tests/ToolDialogFixture.h"
#include "compiler/ui/CompileModuleForm.h"
#include "core/MsgIds.h"
#include "core/NeighbourServices.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace CompileModuleFormTestUnit {

using namespace CompileModule;

// What the recording note builder saw of one run.
struct TRun {
    TProgram action;
    QString source, destination, parms, control, definition;
    bool destinationMade = false;   // the destination folder was there during the run
};

// Holds what the dialog tests share: a builder that records its runs, a fixed reader of note
// controls, and helpers that work the form with mouse clicks. Both replacements are global to the
// process, so SetUp installs them and TearDown has to take them out again.
class CompileDialog : public ToolDialogTest {
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        // The lambda keeps a pointer to the fixture, so it must be gone before the fixture is;
        // ResetBuilders in TearDown sees to that.
        SysTool::RegisterBuilder(TProgram::pgBuildNotes, [this](TSystemTools &t) {
            // The builder writes into a folder beside the destination: the
            // destination the dialog chose is the runner's box.
            TRun run{t.functionId, t.Source, SysTool::DirectoryName(t.DestinationPathText), t.Parms, t.Control, {}};
            // Read while the run is going on, because the dialog may delete or put back the
            // definition afterwards. The same holds for the destination folder, which is removed
            // when no module was made.
            run.definition = QString::fromUtf8(KyvTest::ReadAll(t.Source + t.Parms + ".Def"));
            run.destinationMade = QFileInfo(run.destination).isDir();
            runs << run;
            // The names in failFor are compared with the compiled name, so a set "_CCC" is made to
            // fail with "CCC".
            if (failFor.contains(t.Parms))
                t.SysLog("Error in note 00001 of " + t.Parms, miError);
            // No note builder yet: the build stops here as it does in the program.
            t.CriticalError = true;
        });
        savedReader = UsrTools::NoteControlReader();
        // The fixed title ends up in a definition the dialog writes, so a test can tell such a
        // definition from the user's by looking for "Generated".
        UsrTools::NoteControlReader() = [](const QString &, UsrTools::TDefNoteControl &control, QStringList &) {
            control.Title = QStringLiteral("Generated");
            return true;
        };
    }
    void TearDown() override
    {
        // Restored before the base class cleans up, so later tests get the reader that was there
        // before SetUp.
        UsrTools::NoteControlReader() = savedReader;
        SysTool::ResetBuilders();
        ToolDialogTest::TearDown();
    }
    // The caller owns the form. FormInit runs before show because the action sets the caption and
    // the state of the boxes that a test then finds.
    std::unique_ptr<TCompileModule> Open(TAction action)
    {
        auto form = std::make_unique<TCompileModule>();
        form->FormInit(action);
        form->show();
        return form;
    }
    int Row(TCompileModule &form, const QString &abbr)
    {
        // The blank and dash after the abbreviation are part of the comparison, so a name that
        // only begins with the same letters does not match.
        for (int i = 0; i < form.ModuleName->count(); ++i)
            if (form.ModuleName->item(i)->text().startsWith(abbr + " - "))
                return i;
        // Fails the test without ending it; the caller goes on with -1.
        ADD_FAILURE() << "not listed: " << abbr.toStdString();
        return -1;
    }
    void Click(TCompileModule &form, const QString &abbr, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QListWidgetItem *item = form.ModuleName->item(Row(form, abbr));
        // The click goes to the viewport because visualItemRect gives coordinates of the viewport,
        // not of the list widget with its frame.
        QTest::mouseClick(form.ModuleName->viewport(), Qt::LeftButton, keys,
                          form.ModuleName->visualItemRect(item).center());
    }
    // The compiled names in the order the builder saw them. A refused module leaves no entry,
    // which is how the tests see that a series skipped it.
    QStringList Parms() const
    {
        QStringList out;
        for (const TRun &run : runs)
            out << run.parms;
        return out;
    }

    // One entry per builder call, in order. Tests that compile more than once clear it between the
    // rounds.
    QList<TRun> runs;
    QStringList failFor;
    UsrTools::TNoteControlReader savedReader;
};

TEST_F(CompileDialog, SavedOptionsLoadIntoTheBoxesAndUnchangedOptionsLeaveTheControlFileAlone)
{
    // The six flags follow the order of the boxes checked below: blanks, answers, grammar errors,
    // imbedded brackets, orphans, strict. They are mixed so that a swapped pair is likely to show.
    const QString control = AddSet("CMT", mcNotes, "0 1 1 0 1 0");
    // Written with bare line feeds: the program's own save would change the bytes.
    QByteArray bytes = KyvTest::ReadAll(control);
    bytes.replace("\r\n", "\n");
    ASSERT_TRUE(KyvTest::WriteAll(control, bytes));
    auto form = Open(acCheck);
    EXPECT_EQ(form->windowTitle(), "Check Module");
    // Nothing is chosen yet, so the dialog cannot be confirmed; the click on a module is what
    // enables the button.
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
    // Checking goes through the same recording builder as compiling; only the program number in
    // the run tells them apart.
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
    // Tick flips the box, here from off to on, so just the first of the six flags differs from the
    // saved text.
    Tick(form->CheckBlanks);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    TNoteControl read;
    // Loaded through the program's own reader rather than compared as bytes, since a real save may
    // write the line ends differently.
    ASSERT_TRUE(BibleFil::LoadNotesCtl(control, read));
    EXPECT_EQ(read.CompileOptions, "1 1 1 0 1 0");
}

TEST_F(CompileDialog, ASeriesGoesOnPastARefusedModuleAndShowsEveryRunsErrors)
{
    AddSet("_AAA", mcNotes);
    AddSet("_BBB", mcBook, {}, true, QString());   // a topics book without author
    AddSet("_CCC", mcNotes);
    // The last module fails in the builder and the middle one is refused before it gets there, so
    // both ways of going wrong occur in one series.
    failFor << "CCC";
    auto form = Open(acCompile);
    EXPECT_EQ(form->windowTitle(), "Compile Module");
    EXPECT_EQ(form->ModuleName->selectionMode(), QAbstractItemView::ExtendedSelection);
    Tick(form->SelectAll);
    // The first control click takes _AAA out of the full selection and the second puts it back.
    // All three modules must be selected again, in list order.
    Click(*form, "_AAA", Qt::ControlModifier);
    Click(*form, "_AAA", Qt::ControlModifier);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_EQ(form->SelectedModules, QStringList({"_AAA", "_BBB", "_CCC"}));
    // _BBB is missing because its refusal comes before any builder is called, and the run of _CCC
    // proves that the series went on.
    EXPECT_EQ(Parms(), QStringList({"AAA", "CCC"}));
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[1].action, TProgram::pgCompileNotes);
    EXPECT_EQ(runs[1].destination, KyvTypes::SDPath + "CCC/");
    EXPECT_TRUE(runs[1].destinationMade);
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "CCC")) << "a folder made for a compile that made no module goes";
    EXPECT_EQ(runs[1].definition, "user's own\r\n") << "without Create Control File the user's definition is used";
    // Only the missing author brings up a message box. The failure inside the builder is reported
    // in the listing.
    EXPECT_EQ(Captions().size(), 1);
    EXPECT_TRUE(Captions().value(0).startsWith(CaptionOf(Msgs::ErrorAuthorNotSpecified)));
    EXPECT_TRUE(editedText.contains("Error in note 00001 of CCC"));
    EXPECT_TRUE(editedText.contains("Critical Error. Module NOT COMPILED"));
    // The listing is kept as Tools.Txt, and Tools.Err must not stay beside it.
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
        // Each case needs an empty catalogue and fresh records, so the fixture is taken down and
        // set up by hand. The calls stay balanced: this TearDown ends the SetUp made before the
        // loop or in the previous round, and the last SetUp is ended by the framework.
        TearDown();
        SetUp();
        AddSet("_AAA", mcNotes, {}, c.definition);
        AddSet("_BBB", mcNotes);
        // The base folder a developer picked is a file (a shared folder that
        // cannot be written sends the module to the user's own instead).
        const QString blocker = folder + "AFile";
        if (c.uncreatable) {
            ASSERT_TRUE(KyvTest::WriteAll(blocker, "x"));
            BuildServices::SetDeveloperMode(true);
            // Naming the Src folder as the developer's source folder makes the sets part of the
            // source tree, so the dialog asks for a base folder through the hook below.
            Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) {
                return key == "DeveloperSourceFolder" ? folder + "Src" : QString();
            });
            Hooks().GetRestoreCompilePath.Set(
                [&](const QString &, const QString &, const QString &, const QStringList &, const QStringList &) {
                    // A path below a plain file cannot be created, so making the destination
                    // folder fails.
                    return blocker + "/";
                });
        }
        // Without a definition only a developer who unticked Create Control
        // File is stopped: anyone else's set gets one written.
        if (!c.definition)
            BuildServices::SetDeveloperMode(true);
        auto form = Open(acCompile);
        if (!c.definition) {
            ASSERT_TRUE(form->CreateControlFile->isChecked());
            // The box starts out ticked for a developer, so this flip switches it off and nothing
            // writes the missing definition.
            Tick(form->CreateControlFile);
            ASSERT_FALSE(form->CreateControlFile->isChecked());
        }
        Tick(form->SelectAll);
        QTest::mouseClick(form->CmdOK, Qt::LeftButton);
        // _BBB is sound in both cases, so an empty list shows that the series stopped instead of
        // passing over _AAA.
        EXPECT_TRUE(runs.isEmpty()) << "the series ended at the first module";
        ASSERT_FALSE(Captions().isEmpty());
        EXPECT_TRUE(Captions().last().startsWith(CaptionOf(c.message))) << Captions().last().toStdString();
        EXPECT_TRUE(edited.isEmpty()) << "nothing ran, so no listing";
        // The blocking file must be neither replaced nor removed by the attempt. In the other case
        // it was never made, and reading it gives no bytes.
        EXPECT_EQ(KyvTest::ReadAll(blocker), c.uncreatable ? QByteArray("x") : QByteArray());
        // The hooks are global and one of them refers to a local of this round, so they are reset
        // before the round ends.
        Services::ShellQueries.IniRegistryRead.Reset();
        Hooks().GetRestoreCompilePath.Reset();
        BuildServices::SetDeveloperMode(false);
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
    // The module's text is dated one minute after the control file, which makes the module newer
    // than its source. The file has to be open for the time to be set.
    ASSERT_TRUE(text.setFileTime(QFileInfo(control).lastModified().addSecs(60), QFileDevice::FileModificationTime));
    text.close();

    auto form = Open(acCompile);
    Click(*form, "_AAA");
    // With the box on, the dates would not matter and the module would be compiled.
    form->ForceCompile->setChecked(false);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_TRUE(editedText.contains("Module _AAA not compiled. Already updated.")) << editedText.toStdString();

    // A note file changed on disk after the module was made is a change.
    const QString noteFile = QFileInfo(control).absolutePath().chopped(2) + "01/v00050";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(noteFile).absolutePath()));
    ASSERT_TRUE(KyvTest::WriteAll(noteFile, "00050\r\n A note edited outside the program.\r\n"));
    QFile note(noteFile);
    ASSERT_TRUE(note.open(QIODevice::ReadWrite));
    // Two minutes after the control file is one minute after Text.Dat, so only this note is newer
    // than the module.
    ASSERT_TRUE(note.setFileTime(QFileInfo(control).lastModified().addSecs(120), QFileDevice::FileModificationTime));
    note.close();
    form = Open(acCompile);
    Click(*form, "_AAA");
    form->ForceCompile->setChecked(false);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_EQ(runs.size(), 1);
    runs.clear();
    // Without the edited note the module is up to date again, so the run expected below can come
    // only from the forced compile.
    ASSERT_TRUE(QFile::remove(noteFile));

    form = Open(acCompile);
    EXPECT_FALSE(form->ForceCompile->isChecked()) << "the last confirmed state";
    Click(*form, "_AAA");
    // Ticking this box also ticks the forced compile, which the dialog had opened with switched
    // off.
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
    // The second set has no definition of its own, so the series covers both a definition that
    // must survive and one that must not be left behind.
    AddSet("_BBB", mcNotes, {}, false);
    const QString own = folder + "Src/AAA.Def";
    auto form = Open(acCompile);
    EXPECT_TRUE(form->CreateControlFile->isVisibleTo(form.get())) << "a developer's box";
    Tick(form->SelectAll);
    ASSERT_TRUE(form->CreateControlFile->isChecked());
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 2);
    // The recorded text was read during the run, so it shows the written definition even for _AAA,
    // whose own file is back in place by the time of the next check.
    for (const TRun &run : runs)
        EXPECT_TRUE(run.definition.contains("Generated")) << "the run compiles from the written definition";
    EXPECT_EQ(KyvTest::ReadAll(own), QByteArray("user's own\r\n"));
    EXPECT_FALSE(QFile::exists(folder + "Src/BBB.Def")) << "only a file the dialog wrote is deleted";
    // No temporary file with this ending may stay in the source folder either.
    EXPECT_EQ(QDir(folder + "Src").entryList({"*.$$$"}, QDir::Files), QStringList());

    // Not a developer: no such box, nothing written.
    BuildServices::SetDeveloperMode(false);
    runs.clear();
    form = Open(acCompile);
    EXPECT_FALSE(form->CreateControlFile->isVisibleTo(form.get()));
    Click(*form, "_AAA");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1);
    // With a definition of his own present, an ordinary user's run gets exactly that text and no
    // generated one.
    EXPECT_EQ(runs[0].definition, "user's own\r\n");

    // Not a developer, and no definition of the user's: the set still
    // compiles, from one written for the run and gone after it.
    runs.clear();
    form = Open(acCompile);
    Click(*form, "_BBB");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_TRUE(runs[0].definition.contains("Generated")) << runs[0].definition.toStdString();
    // The definition was there during the run, as the recorded text shows, and is deleted once the
    // run is over.
    EXPECT_FALSE(QFile::exists(folder + "Src/BBB.Def"));
}

TEST_F(CompileDialog, AControlFileThatDoesNotLoadIsReportedAndKept)
{
    const QString broken = AddSet("_AAA", mcNotes, "1 1 1 1 1 1");
    AddSet("_BBB", mcNotes);
    // One unknown key at the end is enough to make the loader refuse the whole control file.
    const QByteArray damaged = KyvTest::ReadAll(broken) + "NotAKey=1\r\n";
    ASSERT_TRUE(KyvTest::WriteAll(broken, damaged));
    auto form = Open(acCompile);
    Tick(form->SelectAll);
    // A changed box gives the dialog a reason to save options, so the broken file would be
    // rewritten if the failed load did not prevent it.
    Tick(form->CheckBlanks);
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_EQ(Parms(), QStringList({"AAA", "BBB"})) << "the series goes on";
    EXPECT_EQ(KyvTest::ReadAll(broken), damaged) << "never rewritten";
    // The refusal to save is told in the listing with the full path, so the user can find the
    // file.
    EXPECT_TRUE(editedText.contains("Note control file not loaded, options not saved: " + broken));
}

TEST_F(CompileDialog, ANonEnglishInterfaceTurnsTheGrammarBoxesOff)
{
    // Set before the form opens, because the boxes are already off and disabled when the test
    // looks at them.
    KyvTypes::Opt.Language = QStringLiteral("Deu");
    const QString german = AddSet("_GER", mcNotes, "1 1 1 0 1 1", true, QStringLiteral("A"), lcGerman);
    auto form = Open(acCheck);
    // Only the two boxes for English grammar are affected; the module is clicked afterwards, so
    // this is the state before any saved options are loaded.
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
    // The second and third flags are cleared for the run although their boxes showed them ticked,
    // and the other four are kept as saved.
    EXPECT_EQ(read.CompileOptions, "1 0 0 0 1 1") << "a module not in English is checked without them";
}

TEST_F(CompileDialog, TheListHoldsSelectedTextModulesOnly)
{
    AddSet("_AAA", mcNotes);
    // SysLib is a selected text set like the first one, but it must not be offered for compiling.
    AddSet("SysLib", mcBook);
    AddSet("_OFF", mcNotes);
    // FindModule moves the catalogue to the entry that SetModuleSelected then changes, and
    // EndAccess closes the access, so the three calls have to stay in this order.
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("_OFF"));
    BibleFil::BibleCtl->SetModuleSelected(false);
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(EligibleModules(), QStringList({"_AAA - _AAA notes"}));
}

TEST_F(CompileDialog, ARunOfNothingLeavesNoListing)
{
    // The book has no author, so the only module of the run is refused before the builder is
    // called and there is nothing to list.
    AddSet("BBB", mcBook, {}, true, QString());
    auto form = Open(acCompile);
    Click(*form, "BBB");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_FALSE(QFile::exists(folder + "Tools.Err"));
    EXPECT_FALSE(QFile::exists(folder + "Tools.Txt"));
    EXPECT_TRUE(edited.isEmpty());
}

TEST_F(CompileDialog, ADeveloperPicksTheBaseFolderForModulesOfTheSourceTree)
{
    BuildServices::SetDeveloperMode(true);
    AddSet("_BOK", mcBook);
    Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) {
        return key == "DeveloperSourceFolder" ? folder + "Src" : QString();
    });
    QStringList offered, written;
    // Keeps the caption and the choices offered, then answers with a folder below the test's own,
    // so the destination can be compared exactly.
    Hooks().GetRestoreCompilePath.Set([&](const QString &caption, const QString &, const QString &,
                                          const QStringList &captions, const QStringList &) {
        offered = QStringList{caption} + captions;
        return folder + "Picked/";
    });
    // Catches what the dialog stores, so the test can see that this one setting and no other was
    // written.
    Services::ShellQueries.IniRegistryWrite.Set(
        [&](const QString &key, const QString &value) { written << key + "=" + value; });
    auto form = Open(acCompile);
    Click(*form, "_BOK");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    // Reset before the first ASSERT, which would leave the function at once and let the global
    // hooks keep references to its locals.
    Services::ShellQueries.IniRegistryRead.Reset();
    Services::ShellQueries.IniRegistryWrite.Reset();
    EXPECT_EQ(offered, QStringList({"Compile", "KYV Approved Modules", "User Supplied Modules",
                                    "KYV Greek/Hebrew/Misc. Modules", "KYV Tribal and Other Modules"}));
    ASSERT_EQ(runs.size(), 1);
    // The module's folder is the picked base plus the set's name without its leading mark.
    EXPECT_EQ(runs[0].destination, folder + "Picked/BOK/");
    EXPECT_EQ(written, QStringList{"RebuildSystemLibrary=1"}) << "a compiled topics book rebuilds the library";
}

// The default "Notes" set has no "_" before its name: its module would take
// the set's own name and entry. The compile is refused with a message; the
// set stays in the catalogue, and can still be edited and compiled.
TEST_F(CompileDialog, ASetWithoutTheMarkIsNotCompiledOverItsOwnEntry)
{
    const QString control = AddSet("Notes", mcNotes);
    // Kept to prove by bytes that the refusal leaves the set's control file alone.
    const QByteArray controlBytes = KyvTest::ReadAll(control);
    auto form = Open(acCompile);
    Click(*form, "Notes");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_TRUE(runs.isEmpty());
    bool said = false;
    // Looks through all boxes shown for the wording, so the test does not depend on how many
    // appeared or in what order.
    for (const Platform::TDialogRequest &request : dialogs->Shown())
        said = said || request.Text.contains("Notes cannot be compiled under its own name");
    EXPECT_TRUE(said);
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("Notes"));
    // Works on the entry FindModule has just found, so it has to come before EndAccess. A finished
    // compile would have changed the code from text.
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleDBCode(), dbText) << "the set is still a text set";
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(KyvTest::ReadAll(control), controlBytes);
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "Notes"));
    EXPECT_TRUE(EligibleModules().join(u' ').contains("Notes - ")) << "still offered for compiling";
}

// The set "_TQB" compiles into the module "TQB"; when "TQB" is a note set of
// the user's (made first under that name, then copied to "_TQB" as the
// refusal above suggests), the compile is refused: the module would take
// that set's entry and the set would drop out of the list.
TEST_F(CompileDialog, AModuleNeverTakesTheEntryOfAnotherSetOfItsName)
{
    // This set already owns the name that "_TQB" would compile into.
    const QString control = AddSet("TQB", mcNotes);
    const QByteArray controlBytes = KyvTest::ReadAll(control);
    AddSet("_TQB", mcNotes);
    auto form = Open(acCompile);
    Click(*form, "_TQB");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    EXPECT_TRUE(runs.isEmpty());
    bool said = false;
    for (const Platform::TDialogRequest &request : dialogs->Shown())
        said = said || request.Text.contains("but TQB is the name of another note set");
    EXPECT_TRUE(said);
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule("TQB"));
    // Checked on the entry of the set that was not compiled, since that is the one a compile would
    // overwrite.
    EXPECT_EQ(BibleFil::BibleCtl->GetModuleDBCode(), dbText) << "the other set keeps its entry";
    BibleFil::BibleCtl->EndAccess();
    EXPECT_EQ(KyvTest::ReadAll(control), controlBytes);
    // Looks for the module's version file rather than the folder, so an empty folder would not
    // count as a module.
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "TQB/Version.Dat"));
}

// A user who cannot write the shared data folder (made by another user)
// compiles a new module into his own data folder.
TEST_F(CompileDialog, ANewModuleGoesToTheUserFolderWhenTheSharedOneCannotBeWritten)
{
    AddSet("_AAA", mcNotes);
    // A file where the shared folder's parent should be: no one can make it.
    ASSERT_TRUE(KyvTest::WriteAll(folder + "NoShare", "a file"));
    KyvTypes::SDPath = folder + "NoShare/Shared/";
    // Asked before the dialog opens, so a wrong choice of base shows up apart from the compile
    // itself.
    EXPECT_EQ(NewModuleBase(), KyvTypes::UDPath);
    auto form = Open(acCompile);
    Click(*form, "_AAA");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].destination, KyvTypes::UDPath + "AAA/");
    // With a shared path that can be made, the answer changes back at once: the base is worked out
    // on each call and not remembered from the refusal.
    KyvTypes::SDPath = folder + "Shared/";
    EXPECT_EQ(NewModuleBase(), KyvTypes::SDPath);
}

TEST_F(CompileDialog, PictureOfTheCompileDialog)
{
    // Nothing is compared with a stored picture; the test fails only if the dialog cannot be drawn
    // and saved. The folder is made first because saving an image does not create it.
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
    // The name query is answered by the compiler's own function only after the hooks are
    // installed.
    InstallHooks();
    // At most one leading underscore is taken off: "__A" becomes "_A", a lone "_" becomes empty,
    // and a name without it is returned as it is.
    for (const auto &[name, compiled] : {std::pair{"_KJV", "KJV"}, {"KJV", "KJV"}, {"_", ""}, {"__A", "_A"}, {"", ""}})
        EXPECT_EQ(Services::CompilerQueries.UserCompiledModuleName(name), compiled) << name;
    EXPECT_FALSE(Services::CompilerQueries.UserCompiledModuleName.IsStandIn());
}

TEST(CompileModuleNames, OptionsTextReadsAndWritesSixFlags)
{
    TModuleOptions options;
    // A text of blanks only is reported as no options at all, which differs from a short text,
    // where the missing flags are filled in.
    EXPECT_FALSE(ParseCompileOptions("  ", options));
    ASSERT_TRUE(ParseCompileOptions("0 True 1 0 yes 0", options));
    // Whether "yes" counts as true is left to StrToBool, so the expected text asks the same
    // function. "True" has to be read as 1 either way.
    EXPECT_EQ(FormatCompileOptions(options), BibleFil::StrToBool("yes") ? "0 1 1 0 1 0" : "0 1 1 0 0 0");
    ASSERT_TRUE(ParseCompileOptions("1 1", options));
    // The same variable still held a third flag of 1 from the previous text, so this also shows
    // that parsing resets the flags it does not find.
    EXPECT_EQ(FormatCompileOptions(options), "1 1 0 0 0 0") << "missing flags read as off";
}

} // namespace CompileModuleFormTestUnit
