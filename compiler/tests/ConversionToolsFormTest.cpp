// The conversion tools dialog driven as a user does, with recording builders
// in place of the tools, and the developer's custom tool by desktop title.
#include "compiler/ConversionTools.h"
#include "compiler/SysToolActions.h"
#include "compiler/tests/ToolDialogFixture.h"
#include "compiler/ui/ConversionToolsForm.h"
#include "core/MainForm.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace ConversionToolsFormTestUnit {

using namespace ConversionTools;

struct TToolRun {
    TProgram action;
    QString source, destination, parms;
};

// A main window without a window: the custom tool reads its desktop title.
class TTitleWindow : public TMainForm {
public:
    explicit TTitleWindow(const QString &title) : m_saved(MdiForm)
    {
        DeskTopTitle = title;
        MdiForm = this;
    }
    ~TTitleWindow() override { MdiForm = m_saved; }
    QObject *WindowObject() override { return nullptr; }
    void KillTimers() override {}
    void FreeDictionaryForm() override {}
    void CloseWindow() override {}
    bool IsMinimized() const override { return false; }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override {}
    void SignalMultiInstance() override {}

private:
    TMainForm *m_saved;
};

class ConversionDialog : public ToolDialogTest {
protected:
    void SetUp() override
    {
        ToolDialogTest::SetUp();
        for (int tool = 0; tool < kToolCount; ++tool) {
            const TProgram action = ToolRow(tool).Action;
            if (action == TProgram::pgDoNothing)
                continue;
            SysTool::RegisterBuilder(action, [this](TSystemTools &t) {
                runs << TToolRun{t.functionId, t.SourcePathText, t.DestinationPathText, t.Parms};
                if (!failFor.isEmpty() && t.SourcePathText.endsWith(failFor))
                    t.SysLog("Error in " + t.SourcePathText.mid(t.SourcePathText.lastIndexOf(u'/') + 1), miError);
            });
        }
    }
    void TearDown() override
    {
        SysTool::ResetBuilders();
        ResetCustomRoutines();
        BuildServices::SetDeveloperMode(false);
        ToolDialogTest::TearDown();
    }
    std::unique_ptr<TConversionTools> Open()
    {
        auto form = std::make_unique<TConversionTools>();
        form->show();
        return form;
    }
    static QList<int> ListedNumbers(TConversionTools &form)
    {
        QList<int> out;
        for (int i = 0; i < form.Tools->count(); ++i)
            out << form.Tools->item(i)->data(Qt::UserRole).toInt();
        return out;
    }
    static void Choose(TConversionTools &form, int tool)
    {
        for (int i = 0; i < form.Tools->count(); ++i) {
            QListWidgetItem *item = form.Tools->item(i);
            if (item->data(Qt::UserRole).toInt() == tool) {
                QTest::mouseClick(form.Tools->viewport(), Qt::LeftButton, {}, form.Tools->visualItemRect(item).center());
                return;
            }
        }
        ADD_FAILURE() << "tool not listed: " << tool;
    }

    QList<TToolRun> runs;
    QString failFor;
};

TEST_F(ConversionDialog, DeveloperToolsAreListedForDevelopersOnlyAndKeepTheirNumbers)
{
    const QList<int> everyone = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19, 20};
    struct TCase {
        bool developer;
        QList<int> numbers;
    };
    for (const TCase &c : {TCase{false, everyone}, TCase{true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                                                  16, 18, 19, 20, 21}}}) {
        SCOPED_TRACE(c.developer);
        BuildServices::SetDeveloperMode(c.developer);
        auto form = Open();
        EXPECT_EQ(ListedNumbers(*form), c.numbers);
        EXPECT_EQ(form->windowTitle(), "Conversion Tools");
        EXPECT_EQ(form->Tools->item(0)->text(), "Convert HTML to Valdrune Text");
        EXPECT_FALSE(form->CmdOK->isEnabled());
        if (c.developer) {
            EXPECT_EQ(form->Tools->item(16)->text(), "Prepare Unicode Message File");
            EXPECT_EQ(form->Tools->item(17)->text(), "Create Mac Noteset");
            EXPECT_EQ(form->Tools->item(20)->text(), "Virus Proof Program");
        }
    }
}

TEST_F(ConversionDialog, ToolZeroRunsOncePerMatchingFileAndShowsEveryFilesErrorsThenTheLog)
{
    const QString source = folder + "Src/", out = folder + "Out/";
    QDir().mkpath(source);
    QDir().mkpath(out);
    for (const char *name : {"b.htm", "a.htm", "c.htm", "d.xml"})
        ASSERT_TRUE(KyvTest::WriteAll(source + name, "<p>x</p>"));
    failFor = ".htm";
    auto form = Open();
    Choose(*form, tlConvertHtml2Kyv);
    EXPECT_EQ(form->windowTitle(), "Conversion Tools <Convert HTML to Valdrune Text>");
    EXPECT_TRUE(form->CmdOK->isEnabled());
    EXPECT_FALSE(form->OutputFile->isEnabled());
    form->InputFile->setEditText(source + "*.htm");
    form->OutputFile->setEditText(out + "Result.txt");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 3);
    const QStringList names = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[i].action, TProgram::pgConvertHtml2Kyv);
        EXPECT_EQ(runs[i].source, source + names[i] + ".htm");
        EXPECT_EQ(runs[i].destination, out + names[i] + ".txt");
    }
    ASSERT_EQ(edited, QStringList{QString()}) << "one listing, without a module";
    const QStringList shown = editedText.split("\r\n");
    for (const QString &name : names) {
        EXPECT_TRUE(shown.contains("*" + source + name + ".htm"));
        EXPECT_TRUE(shown.indexOf(QRegularExpression("   .*Error in " + name + "\\.htm")) >= 0);
    }
    // The collected errors come first, then the runs' log.
    EXPECT_EQ(shown.value(0), "*" + source + "a.htm");
    const int logStart = shown.indexOf(QRegularExpression("[^* ].*"));
    ASSERT_GT(logStart, 0);
    EXPECT_GT(logStart, shown.indexOf(QRegularExpression("   .*Error in c\\.htm")));
    EXPECT_TRUE(shown.mid(logStart).join('\n').contains("Running Program"));
    EXPECT_FALSE(QFile::exists(folder + "Tools.Err"));
}

TEST(ConversionToolPairs, ToolZeroPatternsName)
{
    const QString src = KyvTest::ScratchDir("pairs") + "/";
    for (const char *name : {"One.htm", "Two.htm", "Three.html"})
        ASSERT_TRUE(KyvTest::WriteAll(src + name, "x"));
    struct TCase {
        int tool;
        QString input, output;
        QList<TIoPair> pairs;
    };
    const QList<TCase> cases = {
        {tlConvertHtml2Kyv, src + "*.htm", "/Out/Result.txt",
         {{src + "One.htm", "/Out/One.txt"}, {src + "Two.htm", "/Out/Two.txt"}}},
        {tlConvertHtml2Kyv, src + "Three.html", "/Out/R", {{src + "Three.html", "/Out/Three"}}},
        {tlConvertHtml2Kyv, src + "*.sgm", "/Out/R.txt", {{src + "*.sgm", "/Out/R.txt"}}},
        {tlConvertBibleText, src + "*.htm", "/Out/R.txt", {{src + "*.htm", "/Out/R.txt"}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(FilePairs(c.tool, c.input, c.output), c.pairs);
    }
}

TEST_F(ConversionDialog, ResultRulesOfTheTools)
{
    AddSet("ABC", mcNotes, {}, false);
    failFor = "ABC/";
    struct TCase {
        int tool;
        QString input;
        QStringList edited;
        bool errFileLeft;
    };
    BuildServices::SetDeveloperMode(true);
    // Tool 3 opens its listing for the module the input names, a trailing
    // separator dropped; tool 16 keeps its error file; tool 21 keeps its
    // errors for the log shown at the end of the series.
    const QList<TCase> cases = {
        {tlConvertAscii2Ansi, "ABC/", {"ABC"}, false},
        {tlConvertAscii2Ansi, "XYZ/ABC/", {QString()}, false},
        {tlPrepareUnicodeMessageFile, "ABC/", {QString()}, true},
        {tlVirusProofFile, "ABC/", {}, false},
        {tlNumberParagraphs, "ABC/", {QString()}, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.tool);
        edited.clear();
        runs.clear();
        QFile::remove(folder + "Tools.Err");
        CompileModule::THeadlessRunnerHost host;
        TToolSeries series(host);
        EXPECT_EQ(series.ExecCommand(c.tool, c.input, QString(), QString()), c.edited.isEmpty());
        EXPECT_EQ(runs.size(), 1);
        EXPECT_EQ(edited, c.edited);
        EXPECT_EQ(QFile::exists(folder + "Tools.Err"), c.errFileLeft);
    }
}

// The stops of the Strong's check, the note-set formatter, the picture
// organiser and the file encoder are errors of the run: they are shown with
// the run's log at the end, not left in the error file unseen.
TEST_F(ConversionDialog, ToolsShowTheirErrorsWithTheLog)
{
    AddSet("ABC", mcBibleText, {}, false);
    failFor = "ABC/";
    BuildServices::SetDeveloperMode(true);
    for (const int tool : {tlCheckStrongsInBible, tlAutoFormatNoteSet, tlOrganizePictures, tlVirusProofFile}) {
        SCOPED_TRACE(tool);
        runs.clear();
        edited.clear();
        editedText.clear();
        CompileModule::THeadlessRunnerHost host;
        TToolSeries series(host);
        series.Run(tool, "ABC/", QString(), QString());
        ASSERT_EQ(runs.size(), 1);
        ASSERT_EQ(edited, QStringList{QString()});
        const QStringList shown = editedText.split("\r\n");
        // The recording builder's error names the text after the input's last "/".
        EXPECT_EQ(shown.filter(QRegularExpression("^\\d\\d:\\d\\d:\\d\\d Error in $")).size(), 1)
            << editedText.toStdString();
        EXPECT_EQ(shown.filter("Process Completed").size(), 1) << editedText.toStdString();
        EXPECT_FALSE(QFile::exists(folder + "Tools.Err"));
    }
}

// The tools that write into a folder take a folder typed without its place
// as one of the user's data folder; a full path stays as typed.
TEST_F(ConversionDialog, ARelativeOutputFolderIsOneOfTheUserDataFolder)
{
    BuildServices::SetDeveloperMode(true);
    const QString user = BuildServices::UserDataFolder();
    for (const int tool : {tlCreateConfigurationSummary, tlRevertBibleText, tlOrganizePictures}) {
        SCOPED_TRACE(tool);
        for (const auto &[typed, expected] : {std::pair<QString, QString>{"Sorted", user + "Sorted/"},
                                              {"Out/Pictures/", user + "Out/Pictures/"},
                                              {folder + "Abs", folder + "Abs/"}}) {
            runs.clear();
            CompileModule::THeadlessRunnerHost host;
            TToolSeries series(host);
            series.ExecCommand(tool, folder, typed, QString());
            ASSERT_EQ(runs.size(), 1);
            EXPECT_EQ(runs[0].destination, expected) << typed.toStdString();
        }
    }
}

// Create Mac Noteset has no parameter of its own: the builder takes the
// module of the input list as its module.
TEST_F(ConversionDialog, CreateMacNotesetTakesTheInputListsModule)
{
    BuildServices::SetDeveloperMode(true);
    CompileModule::THeadlessRunnerHost host;
    TToolSeries series(host);
    series.ExecCommand(tlCreateMacNoteset, "ABC", QString(), QString());
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].action, TProgram::pgCreateMacNoteset);
    EXPECT_EQ(runs[0].parms, "ABC");
}

TEST_F(ConversionDialog, TheDesktopTitlePicksTheCustomRoutine)
{
    ASSERT_EQ(ConvertTextRoutines("Analytical tests"), QStringList{"AnalyticalNTCheck"});
    CustomRoutines().IsSpanishConversion.Set([](const QString &title) { return title.startsWith("Reina"); });
    struct TCase {
        const char *title;
        QStringList routines;
    };
    const QList<TCase> cases = {
        {"my analytical tests", {"AnalyticalNTCheck"}},
        {"fix greek", {}},
        {"Fix Greek lexicon", {"AddAccentsToGreekLexicon"}},
        {"Analytical Hebrew Lexicon", {"AnalyticalNTCheck"}},
        {"Check Against GK", {"VerifyAnalyticalProperSubsetOfGK"}},
        {"Check BDB", {"VerifyBDBStrongsSubsetOfAnalytical"}},
        {"Commentary (Spanish)", {"ConvertRADUSpanish"}},
        {"Stack Trace", {"AddStackTraceToSourceProject"}},
        {"stack trace", {}},
        {"QUIZ night", {"Quizzing"}},
        {"Reina Valera", {"ProcessSpanishBible"}},
        {"Reina Quiz", {"Quizzing"}},
        {"check tr1995", {"CheckTR1995AndTR"}},
        {"Audio and Server", {"CreateAudioTextControlFile"}},
        {"Farsi", {"CreateFarsiExpFile"}},
        {"Spanish Dictionary", {"CheckSpanishDictionary"}},
        {"Greek Accents", {"MergeTR1995IGNTLiteralNT"}},
        {"Thayer", {"FixThayers"}},
        {"Server", {"CheckServerEx", "CheckServer"}},
        {"", {}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(ConvertTextRoutines(c.title), c.routines) << c.title;
}

TEST_F(ConversionDialog, TheCustomToolRunsForDevelopersOnly)
{
    TTitleWindow window("Server check");
    QStringList ran;
    CustomRoutines().CheckServerEx.Set([&] { ran << "CheckServerEx"; });
    CustomRoutines().CheckServer.Set([&] { ran << "CheckServer"; });
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        ran.clear();
        const qsizetype boxes = dialogs->Shown().size();
        BuildServices::SetDeveloperMode(developer);
        EXPECT_TRUE(ConvertText());
        EXPECT_EQ(ran, developer ? QStringList({"CheckServerEx", "CheckServer"}) : QStringList());
        // The item is shown on the developer's computer at any level: below
        // the developer level one box says why nothing ran.
        if (developer) {
            EXPECT_EQ(dialogs->Shown().size(), boxes);
        } else {
            ASSERT_EQ(dialogs->Shown().size(), boxes + 1);
            EXPECT_EQ(dialogs->Shown().last().Text, "Custom Tool: the developer tools run only at the developer level "
                                                    "(no \"Developer.Id\" marker was found)");
        }
    }
    // A format run that reports work done ends the custom tool first.
    ran.clear();
    CustomRoutines().CheckTRParsingsWithTR1995.Set([] { return true; });
    EXPECT_TRUE(ConvertText());
    EXPECT_TRUE(ran.isEmpty());
}

TEST_F(ConversionDialog, TheStackTraceRowNamesTheMissingSourceFolder)
{
    TTitleWindow window("Stack Trace");
    BuildServices::SetDeveloperMode(true);
    SysTool::ResetBuilders();
    InstallBuilders();
    {
        CompileModule::THeadlessRunnerHost host;
        TSystemTools &runner = host.NewRunner();
        host.FormInit(TProgram::pgConvertText, 0);
        host.ShowRunner();
        QStringList log;
        for (const QString &line : runner.SystemLog)
            log << line.mid(9);
        EXPECT_TRUE(log.contains("Stack Trace: no source folder <>")) << log.join('\n').toStdString();
    }
    // From the main window's command, without a runner: a box says so.
    ConvertText();
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_EQ(dialogs->Shown().last().Text, "Stack Trace: no source folder <>");
}

// Convert Bible Text offers the code page 437 reading as a choice; book
// files are read as they are (UTF-8 included) unless the user picks it, and
// the choice, once in the shared history, is not the starting text of the
// tools that read their box as a range.
TEST_F(ConversionDialog, TheDosReadingIsOfferedNotPreset)
{
    const QString books = folder + "Books/";
    QDir().mkpath(books);
    const auto run = [&](bool pickDos) {
        auto form = Open();
        Choose(*form, tlConvertBibleText);
        EXPECT_TRUE(form->Parms->isEnabled());
        EXPECT_EQ(form->Parms->currentText(), QString());
        EXPECT_EQ(form->Parms->findText("DOS Ascii->Unicode"), 0);
        int offered = 0;
        for (int i = 0; i < form->Parms->count(); ++i)
            offered += form->Parms->itemText(i) == "DOS Ascii->Unicode";
        EXPECT_EQ(offered, 1);
        form->InputFile->setEditText(books);
        form->OutputFile->setEditText("KJVText");
        if (pickDos)
            form->Parms->setCurrentIndex(0);
        runs.clear();
        QTest::mouseClick(form->CmdOK, Qt::LeftButton);
        EXPECT_EQ(runs.size(), 1);
        return runs.value(0).parms;
    };
    EXPECT_EQ(run(false), QString()) << "read as they are";
    EXPECT_EQ(run(true), "DOS Ascii->Unicode") << "picked by the user";
    EXPECT_EQ(run(false), QString()) << "the last run's choice is not preset again";

    // The history now holds the choice; the range tools start without it.
    run(true);
    for (int tool : {tlCreateStrongsNoteset, tlExtractStrongsNoteSet}) {
        SCOPED_TRACE(tool);
        auto form = Open();
        Choose(*form, tool);
        EXPECT_TRUE(form->Parms->isEnabled());
        EXPECT_EQ(form->Parms->currentText(), QString());
    }
}

// The output of one tool is not the next tool's: after Convert Bible Text
// into "_MYB", Unique Word List starts with an empty Output box, a full
// path typed there is used as typed, and a folder that climbs out of the
// user data folder is refused by the tool, not placed in it.
TEST_F(ConversionDialog, TheOutputBoxStartsEmptyForEachTool)
{
    const QString books = folder + "Books/";
    QDir().mkpath(books);
    auto form = Open();
    Choose(*form, tlConvertBibleText);
    form->InputFile->setEditText(books);
    form->OutputFile->setEditText("_MYB");
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].destination, "_MYB");

    Choose(*form, tlUniqueWordList);
    EXPECT_EQ(form->OutputFile->currentText(), QString()) << "the last tool's output is not this one's";
    QTest::keyClicks(form->OutputFile, folder + "Words");
    form->InputFile->setEditText("KJV");
    runs.clear();
    QTest::mouseClick(form->CmdOK, Qt::LeftButton);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(runs[0].destination, folder + "Words") << "a full path as typed";

    const QString user = BuildServices::UserDataFolder();
    EXPECT_EQ(SysTool::OutputFolder("Words"), user + "Words/");
    EXPECT_EQ(SysTool::OutputFolder("a/../Words"), user + "Words/");
    EXPECT_EQ(SysTool::OutputFolder(folder + "Words"), folder + "Words/");
    EXPECT_EQ(SysTool::OutputFolder("../Words"), QString()) << "not placed outside the user data folder";
    EXPECT_EQ(SysTool::OutputFolder("a/../../Words"), QString());
}

TEST_F(ConversionDialog, PictureOfTheToolListAsADeveloperSeesIt)
{
    BuildServices::SetDeveloperMode(true);
    auto form = Open();
    Choose(*form, tlConvertBibleText);
    EXPECT_EQ(form->Parms->itemText(0), "DOS Ascii->Unicode");
    EXPECT_TRUE(form->CmdBrowseInput->isEnabled());
    EXPECT_FALSE(form->CmdBrowseOutput->isEnabled());
    const QString out = KyvTest::BinaryDir() + "/pictures";
    QDir().mkpath(out);
    EXPECT_TRUE(form->grab().save(out + "/ConversionTools.png"));
}

} // namespace ConversionToolsFormTestUnit
