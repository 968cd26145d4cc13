// The workbench's settings as the desktop file keeps them, alone and through
// the shell's desktop save and load.
#include "TranslationModuleFixture.h"

#include "core/FormScaling.h"
#include "notes/BasicEdHooks.h"
#include "core/MainForm.h"
#include "shell/DesktopFile.h"
#include "shell/DesktopState.h"
#include "shell/MdiFormState.h"
#include "shell/Startup.h"
#include "translation/TranslationInstall.h"

#include <QWidget>

using namespace LanguageTranslationTool;

namespace {

class TSettingsMainWindow : public QWidget, public TMainForm, public TMdiFormState {
public:
    QObject *WindowObject() override { return this; }
    void KillTimers() override {}
    void FreeDictionaryForm() override {}
    void CloseWindow() override {}
    bool IsMinimized() const override { return false; }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override {}
    void SignalMultiInstance() override {}
};

class WorkbenchSettingsTest : public TranslationModuleTest {
protected:
    // The two sizes are pinned after the module exists, because the font expectations are worked
    // out from them: the default for an empty value is GetValidFontSize(11).
    void SetUp() override
    {
        TranslationModuleTest::SetUp();
        CreateModule(state_);
        savedMenuSize_ = KyvTypes::Opt.FStandardMenuFontSize;
        savedTextSize_ = KyvTypes::Opt.FFontSize;
        KyvTypes::Opt.FStandardMenuFontSize = 8;
        KyvTypes::Opt.FFontSize = 11;
    }
    void TearDown() override
    {
        // The options are program-wide, so the sizes found at the start go back before the base
        // class takes its own state down.
        KyvTypes::Opt.FStandardMenuFontSize = savedMenuSize_;
        KyvTypes::Opt.FFontSize = savedTextSize_;
        TranslationModuleTest::TearDown();
    }

    // Each value differs from its default, so a setting that was not carried over shows up. The
    // working folder holds a blank, which makes the quotes in the line matter.
    void SetAll()
    {
        ModuleToTranslateValue = QStringLiteral("Words.Esp");
        FormHeightValue = 600;
        FormWidthValue = 800;
        ComputerStatus.WorkingDirectoryValue = QStringLiteral("/home/ana/Work Folder/");
        ComputerStatus.MemoryStickDirectoryValue = QStringLiteral("/media/ana/STICK/");
        FontSizeValue = 14;
        IncludeEnglishTextValue = true;
        HTMLPrepareOptionsValue = QStringLiteral("1 0 0 1 0");
        ComputerStatus.EnglishWordLimit = QStringLiteral("5000");
        LanguagePathValue = QStringLiteral("/home/ana/Sources/");
    }

    // Height and width are left out because they are written but not read back. IsDebugMode needs
    // no setting of its own: it follows from the first token, 1, of the publisher options.
    void ExpectAll()
    {
        EXPECT_EQ(ModuleToTranslateValue, QStringLiteral("Words.Esp"));
        EXPECT_EQ(ComputerStatus.WorkingDirectoryValue, QStringLiteral("/home/ana/Work Folder/"));
        EXPECT_EQ(ComputerStatus.MemoryStickDirectoryValue, QStringLiteral("/media/ana/STICK/"));
        EXPECT_EQ(FontSizeValue, 14);
        EXPECT_TRUE(IncludeEnglishTextValue);
        EXPECT_EQ(HTMLPrepareOptionsValue, QStringLiteral("1 0 0 1 0"));
        EXPECT_EQ(ComputerStatus.EnglishWordLimit, QStringLiteral("5000"));
        EXPECT_EQ(LanguagePathValue, QStringLiteral("/home/ana/Sources/"));
        EXPECT_TRUE(IsDebugMode());
    }

    TLanguageTranslationToolState state_;
    int savedMenuSize_ = 0;
    int savedTextSize_ = 0;
};

TEST_F(WorkbenchSettingsTest, DesktopValueRoundTrip)
{
    SetAll();
    const QString value = GetLanguageFormValues();
    EXPECT_EQ(value, QStringLiteral("\"Words.Esp\" 600 800 \"/home/ana/Work Folder/\" \"/media/ana/STICK/\" 14 1 "
                                    "\"1 0 0 1 0\" 5000 \"/home/ana/Sources/\""));
    // Without this the globals would still hold what SetAll gave them, and ExpectAll would pass
    // even if nothing were parsed.
    ResetUnitState();
    SetLanguageFormValues(value);
    ExpectAll();
    // The size is not read back: it holds within a run only.
    EXPECT_EQ(FormHeightValue, 0);
}

// The value begins with the bare 600 where newer ones have the quoted module name. The name stays
// empty and the later tokens must still land in their own settings, not one place off.
TEST_F(WorkbenchSettingsTest, OlderValueWithoutTheModuleToken)
{
    SetLanguageFormValues(QStringLiteral("600 800 \"/w/\" \"/s/\" 12 0 \"0 0 0 0 0\" 3000 \"/l/\""));
    EXPECT_EQ(ModuleToTranslateValue, QString());
    EXPECT_EQ(ComputerStatus.WorkingDirectoryValue, QStringLiteral("/w/"));
    EXPECT_EQ(ComputerStatus.MemoryStickDirectoryValue, QStringLiteral("/s/"));
    EXPECT_EQ(FontSizeValue, 12);
    EXPECT_FALSE(IncludeEnglishTextValue);
    EXPECT_EQ(ComputerStatus.EnglishWordLimit, QStringLiteral("3000"));
    EXPECT_EQ(LanguagePathValue, QStringLiteral("/l/"));
    EXPECT_FALSE(IsDebugMode());
}

TEST_F(WorkbenchSettingsTest, EmptyValueResetsTheSettings)
{
    // Filled first, so that the defaults below are the work of the empty value and not left from
    // the start.
    SetAll();
    SetLanguageFormValues(QString());
    EXPECT_EQ(ComputerStatus.EnglishWordLimit, QStringLiteral("4750"));
    EXPECT_EQ(ModuleToTranslateValue, QString());
    EXPECT_EQ(ComputerStatus.WorkingDirectoryValue, QString());
    EXPECT_EQ(ComputerStatus.MemoryStickDirectoryValue, QString());
    EXPECT_EQ(FontSizeValue, GetValidFontSize(11));
    EXPECT_FALSE(IsDebugMode());
}

// A name with no module behind it is dropped. Font size 2 is raised to 8, and 5000 is cut to the
// unscaled 100. An empty word limit gives 4750, and the second line shows that a value may end
// early, after the seventh token.
TEST_F(WorkbenchSettingsTest, UnknownModuleIsClearedAndFontSizeClamped)
{
    SetLanguageFormValues(QStringLiteral("\"Gone.Fra\" 0 0 \"\" \"\" 2 0 \"\" \"\" \"\""));
    EXPECT_EQ(ModuleToTranslateValue, QString());
    EXPECT_EQ(FontSizeValue, 8);
    EXPECT_EQ(ComputerStatus.EnglishWordLimit, QStringLiteral("4750"));
    SetLanguageFormValues(QStringLiteral("\"\" 0 0 \"\" \"\" 5000 0"));
    EXPECT_EQ(FontSizeValue, FormScaling::UnscaleForMonitor(100));
}

TEST_F(WorkbenchSettingsTest, StartUpClearsTheFolders)
{
    SetAll();
    Services::Translation.InitializationLanguageTranslationTool();
    EXPECT_EQ(ComputerStatus.WorkingDirectoryValue, QString());
    EXPECT_EQ(ComputerStatus.MemoryStickDirectoryValue, QString());
    EXPECT_EQ(ComputerStatus.EnglishWordLimit, QStringLiteral("4750"));
}

// The main window's failed start asks the workbench's debug mode (the first
// publisher option of the desktop value) before it deletes the catalogue.
TEST_F(WorkbenchSettingsTest, TheMainWindowsFailedStartAsksTheDebugModeOfTheDesktopValue)
{
    Translation::InstallServices();
    // The first token decides: 1 and t count as on, 0 and an empty option string as off.
    for (const auto &[options, debugMode] : {std::pair<const char *, bool>{"1 0 0 1 0", true},
                                             {"0 1 0 0 0", false},
                                             {"", false},
                                             {"t 0 0 0 0", true}}) {
        SetLanguageFormValues(QStringLiteral("\"\" 0 0 \"\" \"\" 12 0 \"") + QLatin1String(options) +
                              QStringLiteral("\" 4750 \"\""));
        EXPECT_EQ(BasicEd::Hooks().IsTranslationDebugMode(), debugMode) << options;
    }
    // The hook is shared by the whole program, so it is taken out again for the tests that follow.
    BasicEd::Hooks().IsTranslationDebugMode.Reset();
}

TEST_F(WorkbenchSettingsTest, ShellDesktopSaveAndLoadCarryTheValue)
{
    TSettingsMainWindow window;
    SetAll();
    const DesktopFile::TDesktop saved = DesktopState::CaptureGlobals(window, window);
    const QStringList lines = DesktopFile::WriteDesktop(saved);
    EXPECT_TRUE(lines.contains(QStringLiteral("LanguageTranslateValues=") + GetLanguageFormValues()));
    ResetUnitState();
    const DesktopFile::TReadResult read = DesktopFile::ReadDesktop(lines, DesktopFile::TReadContext());
    // Stops here with the reader's own error text, as the checks after it would say nothing about
    // a damaged desktop.
    ASSERT_FALSE(read.Damaged) << read.Error.toStdString();
    DesktopState::ApplyGlobals(read.Desktop, window, window, false);
    ExpectAll();

    // A desktop without the value leaves every setting at its default.
    QStringList without = lines;
    // The settings are still filled from the load above, so the defaults below prove that applying
    // a desktop without the line resets them and does not leave them alone.
    without.removeIf([](const QString &line) { return line.startsWith(QLatin1String("LanguageTranslateValues=")); });
    DesktopState::ApplyGlobals(DesktopFile::ReadDesktop(without, DesktopFile::TReadContext()).Desktop, window, window,
                               false);
    EXPECT_EQ(ModuleToTranslateValue, QString());
    EXPECT_EQ(ComputerStatus.EnglishWordLimit, QStringLiteral("4750"));
}

} // namespace
