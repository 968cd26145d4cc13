// The language conversion: its settings, its channels and its form offscreen.
#include "NoteSetConversionFixture.h"

#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "shell/ShellCommands.h"
#include "translation/TranslationInstall.h"
#include "translation/LanguageTranslationTool.h"
#include "translation/ui/LanguageConversionForm.h"
#include "translation/ui/TranslationUiInstall.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using LanguageConversion::ClearFormChannels;
using LanguageConversion::ConversionFolderKey;
using LanguageConversion::DefaultSegmentSize;
using LanguageConversion::IsAddStrongsToBibleNoteSet;
using LanguageConversion::RegisterStepRoutine;
using LanguageConversion::RunStep;
using LanguageConversion::SetTargetLanguage;
using LanguageConversion::Settings;
using LanguageConversion::StepArguments;
using LanguageConversion::StepCount;
using LanguageConversion::Steps;
namespace LC = LanguageConversion;

namespace {

QStringList Items(const QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

class LanguageConversionFormTest : public NoteSetConversionTest {
protected:
    void SetUp() override
    {
        NoteSetConversionTest::SetUp();
        // Registry reads are answered from registry_. A key that is not there gives an empty
        // string, which is how a test plays a computer without a conversion folder.
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) { return registry_.value(key); });
        registry_.insert(ConversionFolderKey, conversion_);
        // Two target Bibles and an English one. The English one must not be offered as a target,
        // so the lists expected below leave KJV out.
        AddBible(QStringLiteral("RVR60"), lcSpanish, QStringLiteral("Reina-Valera 1960"));
        AddBible(QStringLiteral("LSG"), TLanguageCode(3), QStringLiteral("Louis Segond"));
        AddBible(QStringLiteral("KJV"), lcEnglish, QStringLiteral("King James Version"));
    }
    void TearDown() override
    {
        // A test may leave its form open or never open one. The form is closed by its own exit, so
        // that the next test does not find this instance.
        if (TLanguageConversionForm *form = TLanguageConversionForm::Instance())
            form->CmdExitClick();
        // No event loop runs in these tests, so a deletion put off with deleteLater would not
        // happen unless it is delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The reader captures this fixture and must be taken out before the fixture is gone.
        Services::ShellQueries.IniRegistryRead.Reset();
        ShellCommands::ResetAll();
        NoteSetConversionTest::TearDown();
    }

    void AddBible(const QString &abbr, TLanguageCode language, const QString &title)
    {
        CreateSet(abbr, 10, mcBible);
        TBibleCtl *catalogue = BibleFil::BibleCtl;
        // FindModule makes the new set the current one of the shared catalogue, and the two
        // setters below act on that current set until EndAccess.
        ASSERT_TRUE(catalogue->FindModule(abbr));
        catalogue->SetModuleLanguageCode(language);
        catalogue->SetModuleTitle(title);
        catalogue->EndAccess();
    }

    TLanguageConversionForm *Open()
    {
        // The handlers are emptied first, so the one run below is surely the one that
        // InstallUiServices registers.
        ShellCommands::ResetAll();
        Translation::InstallUiServices();
        EXPECT_TRUE(ShellCommands::IsBuilt(miToolsLanguageConversion));
        ShellCommands::Handler(miToolsLanguageConversion)(nullptr);
        TLanguageConversionForm *form = TLanguageConversionForm::Instance();
        // ASSERT cannot be used in a function that returns a value, so a null form is passed on
        // and each caller asserts it again.
        EXPECT_NE(form, nullptr);
        return form;
    }

    QHash<QString, QString> registry_;
};

TEST_F(LanguageConversionFormTest, PrefixRuleAndTheStrongsNoteSet)
{
    // "spa" in whatever case becomes "Esp". Other codes just get a capital first letter, so "Fra"
    // and "fre" stay different prefixes, and empty stays empty.
    struct {
        const char *Typed, *Prefix;
    } cases[] = {{"spa", "Esp"}, {"Spa", "Esp"}, {"SPA", "Esp"}, {"Fra", "Fra"}, {"fre", "Fre"}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(SetTargetLanguage(c.Typed), QString::fromLatin1(c.Prefix)) << c.Typed;
    EXPECT_TRUE(IsAddStrongsToBibleNoteSet("_addstrongstobible"));
    EXPECT_TRUE(IsAddStrongsToBibleNoteSet("_AddStrongsToBible"));
    // Case does not matter, but the leading underscore is part of the name.
    EXPECT_FALSE(IsAddStrongsToBibleNoteSet("AddStrongsToBible"));
}

TEST_F(LanguageConversionFormTest, StepTableAndItsArguments)
{
    // A step's number is its place in this table and also its row in the form's list, so inserting
    // a step shifts the numbers used throughout these tests.
    ASSERT_EQ(Steps().size(), StepCount);
    EXPECT_EQ(Steps()[1].Caption, QStringLiteral("Prepare Files For Translation"));
    EXPECT_EQ(Steps()[8].Caption, QStringLiteral("   Assemble Greek Lexicon After Google Translation into .EXT file"));
    // The arguments are put together from the shared settings at the time of the call: "Grk" with
    // the prefix gives "GrkEsp", and "MornEve" gives "MornEveEsp".
    Settings().LanguagePrefix = QStringLiteral("Esp");
    Settings().DevotionalAbr = QStringLiteral("MornEve");
    EXPECT_EQ(StepArguments(8), (QStringList{"GrkEng", "GrkEsp", "true"}));
    EXPECT_EQ(StepArguments(32), (QStringList{"MornEveEsp", "0", "733"}));
    // The doctrine sets are not set: the step says so and does nothing.
    EXPECT_FALSE(RunStep(33));
    // The fixture's form channel collects the log in log_, so the refusal can be read there
    // without a form.
    EXPECT_EQ(log_, QStringList{"*** PrepareNotesetForTranslation: a module abbreviation is not set"});
    // Through the program's installation every step has its routine.
    Translation::InstallServices();
    for (int i = 0; i < Steps().size(); ++i)
        if (!Steps()[i].Routine.isEmpty())
            EXPECT_TRUE(LC::IsStepRoutineBuilt(Steps()[i].Routine)) << i << " " << Steps()[i].Routine.toStdString();
    bool called = false;
    // Registering a known name replaces its routine. This one refers to a local variable and must
    // not stay registered after the test.
    RegisterStepRoutine(QStringLiteral("SortProperNounReplaceLst"), [&called](const QStringList &) {
        called = true;
        return true;
    });
    EXPECT_TRUE(RunStep(3));
    EXPECT_TRUE(called);
    // The heading and, away from the developer's computer, step 0 do nothing.
    log_.clear();
    KyvTypes::MyComputerFlg = false;
    EXPECT_TRUE(RunStep(1));
    EXPECT_TRUE(RunStep(0));
    EXPECT_TRUE(log_.isEmpty());
    // The program's own routines again in place of this test's.
    Translation::InstallServices();
}

TEST_F(LanguageConversionFormTest, LogGoesToTheFormElseTheWorkbenchElseNowhere)
{
    LC::LogMessage(QStringLiteral("to the form"));
    EXPECT_EQ(log_, QStringList{"to the form"});
    // With the form's channels gone, the log falls through to the workbench list set below.
    ClearFormChannels();
    TStringList workbench;
    LanguageTranslationTool::SetLogList(&workbench);
    LC::LogMessage(QStringLiteral("to the workbench"));
    // An empty message still counts as a line and must show up in the list.
    LC::LogMessage(QString());
    EXPECT_EQ(workbench.ToQStringList(), (QStringList{"to the workbench", ""}));
    // The list is local to the test, so it is withdrawn before it goes out of scope. The messages
    // after this have no receiver and are dropped without harm.
    LanguageTranslationTool::SetLogList(nullptr);
    LC::LogMessage(QStringLiteral("to nobody"));
    LC::Status(QStringLiteral("nobody"), 100);
    EXPECT_EQ(log_, QStringList{"to the form"});
    EXPECT_EQ(workbench.Count(), 2);
}

TEST_F(LanguageConversionFormTest, BibleIdFileChoosesTheBible)
{
    // The file holds an abbreviation and a line end; the line end must not become part of the
    // Bible's name.
    ASSERT_TRUE(KyvTest::WriteAll(conversion_ + "BibleId.Txt", "RVR60\r\n"));
    TLanguageConversionForm *form = Open();
    ASSERT_NE(form, nullptr);
    // A Bible taken from the file stands alone in the list, selected and without its title.
    EXPECT_EQ(Items(form->TargetBible), QStringList{"RVR60"});
    ASSERT_EQ(form->TargetBible->selectedItems().size(), 1);
    EXPECT_EQ(Settings().TargetBible, QStringLiteral("RVR60"));
    EXPECT_EQ(form->LanguagePrefix->text(), QStringLiteral("Esp"));
    EXPECT_EQ(form->SegmentSize->value(), DefaultSegmentSize);
    EXPECT_EQ(form->TranslationFunction->count(), StepCount);
    // The Bible is chosen but no step is, and OK needs both.
    EXPECT_FALSE(form->CmdOK->isEnabled());
    // Going back to a free choice deletes the file, lists the target Bibles with their titles, and
    // clears the setting so that the old Bible is not used by mistake.
    form->CmdChangeBibleClick();
    EXPECT_FALSE(QFile::exists(conversion_ + "BibleId.Txt"));
    EXPECT_EQ(Items(form->TargetBible), (QStringList{"LSG - Louis Segond", "RVR60 - Reina-Valera 1960"}));
    EXPECT_TRUE(Settings().TargetBible.isEmpty());
}

TEST_F(LanguageConversionFormTest, WithoutBibleIdEveryTargetBibleIsListed)
{
    TLanguageConversionForm *form = Open();
    ASSERT_NE(form, nullptr);
    // Sorted by abbreviation: RVR60 was added first but comes second.
    EXPECT_EQ(Items(form->TargetBible), (QStringList{"LSG - Louis Segond", "RVR60 - Reina-Valera 1960"}));
    EXPECT_TRUE(form->TargetBible->selectedItems().isEmpty());
    // Either click enables OK once the other list has a selection.
    form->TranslationFunction->setCurrentRow(1);
    EXPECT_FALSE(form->CmdOK->isEnabled());
    form->TargetBible->setCurrentRow(0);
    // Selecting a row in code is not a mouse click, so the click handler is called by hand.
    form->TargetBibleClick();
    EXPECT_TRUE(form->CmdOK->isEnabled());
    // The prefix proposed for language code 3, which LSG was given in SetUp.
    EXPECT_EQ(form->LanguagePrefix->text(), QStringLiteral("Fre"));
    // The choice is stored as soon as the Bible is clicked, before OK, and as the bare
    // abbreviation.
    EXPECT_EQ(KyvTest::ReadAll(conversion_ + "BibleId.Txt"), QByteArray("LSG\r\n"));
    // A typed prefix wins; the heading runs, the log is saved and OK resets.
    form->LanguagePrefix->setText(QStringLiteral("spa"));
    ASSERT_TRUE(KyvTest::WriteAll(conversion_ + "Old.Bak", "x"));
    form->CmdOKClick();
    // The typed text goes through the same rule as SetTargetLanguage, so "spa" arrives as "Esp"
    // and replaces the proposed "Fre".
    EXPECT_EQ(Settings().LanguagePrefix, QStringLiteral("Esp"));
    // A run clears old .Bak files from the conversion folder before it saves its log there.
    EXPECT_FALSE(QFile::exists(conversion_ + "Old.Bak"));
    EXPECT_TRUE(QFile::exists(conversion_ + "LogFile.Txt"));
    // The run takes away the step's selection, so the same step cannot be started twice by a
    // second click. The Bible stays selected, and the next run needs just a step.
    EXPECT_FALSE(form->CmdOK->isEnabled());
    EXPECT_TRUE(form->TranslationFunction->selectedItems().isEmpty());
    form->LanguagePrefix->setText(QStringLiteral("Fra"));
    form->TranslationFunction->setCurrentRow(1);
    form->CmdOKClick();
    // "Fra" is kept as typed, although the selected Bible proposes "Fre".
    EXPECT_EQ(Settings().LanguagePrefix, QStringLiteral("Fra"));
}

TEST_F(LanguageConversionFormTest, NoConversionFolderRefusesOK)
{
    // Taken out before the form opens, so the form never sees a folder.
    registry_.remove(ConversionFolderKey);
    ASSERT_TRUE(KyvTest::WriteAll(conversion_ + "Old.Bak", "x"));
    TLanguageConversionForm *form = Open();
    ASSERT_NE(form, nullptr);
    form->TranslationFunction->setCurrentRow(1);
    form->TargetBible->setCurrentRow(0);
    form->TargetBibleClick();
    EXPECT_FALSE(form->CmdOKClick());
    ASSERT_EQ((*dialogs_)->Shown().size(), 1u);
    EXPECT_TRUE((*dialogs_)->Shown()[0].Text.startsWith("No conversion folder is set"));
    // The refusal comes before any work on files: the old backup is still there, and the click on
    // the Bible wrote no BibleId.Txt.
    EXPECT_TRUE(QFile::exists(conversion_ + "Old.Bak"));
    EXPECT_FALSE(QFile::exists(conversion_ + "BibleId.Txt"));
}

TEST_F(LanguageConversionFormTest, StepsRunFromTheFormAndLogThere)
{
    // Registers the real step routines, which the runs below go through.
    Translation::InstallServices();
    WriteSet(QStringLiteral("Confession"), 1, {{QStringLiteral(" Of the Holy Scripture.")}});
    TLanguageConversionForm *form = Open();
    ASSERT_NE(form, nullptr);
    // Row 1 is RVR60, whose prefix Esp ends up in the name of the assembled file.
    form->TargetBible->setCurrentRow(1);
    form->TargetBibleClick();
    form->TranslationFunction->setCurrentRow(21);
    EXPECT_TRUE(form->CmdOKClick());
    EXPECT_TRUE(QFile::exists(conversion_ + "Confession000.Eng.html"));
    // Plays the translation service between the two steps: step 21 writes the English parts, and
    // step 22 can assemble the Spanish file only once translated parts are there.
    TranslateParts(QStringLiteral("Confession"));
    form->TranslationFunction->setCurrentRow(22);
    EXPECT_TRUE(form->CmdOKClick());
    EXPECT_TRUE(QFile::exists(conversion_ + "_ConfessionEsp.Exp"));
    // A Spanish step reports in the form's log: here the chain index's
    // module is missing.
    form->TranslationFunction->setCurrentRow(4);
    EXPECT_FALSE(form->CmdOKClick());
    EXPECT_EQ(Items(form->LogFile).last(),
              QStringLiteral("FormatThompsonChainIndexFileForTranslation: Module not found: ThemeIndex"));
    // The log is saved after a failed step too, and holds the same lines as the list.
    EXPECT_EQ(Load(conversion_ + "LogFile.Txt"), Items(form->LogFile));
    form->resize(900, 640);
    // The picture is for looking at. Whether it could be saved is not checked, so a missing
    // picture does not fail the test.
    const QString folder = KyvTest::BinaryDir() + QStringLiteral("/translation/tests/pictures/");
    QDir().mkpath(folder);
    form->grab().save(folder + QStringLiteral("LanguageConversionForm.png"));
}

// A step that logs nothing leaves its totals on the status line.
TEST_F(LanguageConversionFormTest, AStepsTotalsStayOnTheStatusLine)
{
    TLanguageConversionForm *form = Open();
    ASSERT_NE(form, nullptr);
    form->TargetBible->setCurrentRow(1);
    form->TargetBibleClick();
    RegisterStepRoutine(QStringLiteral("SortProperNounReplaceLst"), [](const QStringList &) {
        LC::StatusText(QStringLiteral("Count=3 Manual Count=1"));
        return true;
    });
    form->TranslationFunction->setCurrentRow(3);
    EXPECT_TRUE(form->CmdOKClick());
    // With nothing logged, the form must leave the routine's text alone and not put its closing
    // line over it.
    EXPECT_EQ(form->ProgressStatus->text(), QStringLiteral("Count=3 Manual Count=1"));
    // A step that logged shows where its log is.
    RegisterStepRoutine(QStringLiteral("SortProperNounReplaceLst"), [](const QStringList &) {
        LC::LogMessage(QStringLiteral("a line"));
        return true;
    });
    // The row is chosen again because the run before cleared the selection.
    form->TranslationFunction->setCurrentRow(3);
    EXPECT_TRUE(form->CmdOKClick());
    EXPECT_EQ(form->ProgressStatus->text(), QStringLiteral("0 ") + LC::LogFileName());
    // Puts the program's routine back in place of the one registered above, since the table of
    // routines outlives the test.
    Translation::InstallServices();
}
