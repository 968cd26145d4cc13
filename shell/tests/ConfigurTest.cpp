// User.Ini: the configuration record, its fonts, [Registry] and the sections
// the record does not own, read and written through real files.
#include "shell/Configur.h"
#include "shell/MemIniFile.h"
#include "shell/tests/ShellTestSupport.h"

#include "core/FormScaling.h"
#include "platform/FileApi.h"
#include "platform/FileFaults.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using Configur::UserConfiguration;
using ShellTest::TScratchInstall;

namespace {

// Every section, with keys the record does not know in [Configure], an
// unknown section, LF line ends and a value written by an older version.
const QByteArray FullFile = "[Install]\n"
                            "ScreenReader=0\n"
                            "InstallAudioCD2HD=0\n"
                            "InstallKyvCD2HD=1\n"
                            "InstallSupplementryCDMaterial=0\n"
                            "[Configure]\n"
                            "DoNotShowSplashMenu=1\n"
                            "DoNotShowTutorialMenu=0\n"
                            "LegacyMdiApplication=1\n"
                            "SandboxSupport=0\n"
                            "RegisterValdrune=Valdrune 6.90.00.01\n"
                            "UseOneDrive=1\n"
                            "OpeningScreenOption=0\n"
                            "UserLanguage=Dut\n"
                            "StandardMenuFontSize=11\n"
                            "FavouriteColour=green\n"
                            "ScalingFactor=125\n"
                            "[Registry]\r\n"
                            "ScanForKyvCD=0\r\n"
                            "SocketsAllowNetwork=1\r\n"
                            "LatinParserCommand=whitaker  --latin \"x y\"\r\n"
                            "CreationDate_Eng.Dct=2024/01/02 \xe9t\xe9\r\n"
                            "\r\n"
                            "[KyvRefWk.Lst]\r\n"
                            "0=/media/usb/modules/\r\n"
                            "[CDOption]\r\n"
                            "CDOptDutch=1\r\n"
                            "[FutureSection]\r\n"
                            "; a comment kept as it is\r\n"
                            "Key = Value with  blanks \r\n";

// Cuts one section out of the file, from its header up to and including the CRLF before the next
// header, or to the end for the last section. A blank line before the next header is part of the
// result. The next header is recognised by the CRLF in front of it, so the section asked for has
// to use CRLF line ends. A missing header gives an empty result.
QByteArray SectionBytes(const QByteArray &file, const QByteArray &header)
{
    const qsizetype start = file.indexOf(header);
    if (start < 0)
        return {};
    const qsizetype next = file.indexOf("\r\n[", start + header.size());
    return file.mid(start, next < 0 ? -1 : next + 2 - start);
}

} // namespace

TEST(ConfigurTest, MissingFileGivesTheDefaultTable)
{
    TScratchInstall install("ConfigurMissing");
    // The configuration is a global shared by all tests. It starts fresh here, with one stale
    // value that loading has to replace by the default.
    UserConfiguration = TUserConfiguration();
    UserConfiguration.OptLanguage = "stale";
    Configur::LoadUserConfiguration();
    const TUserConfiguration &c = UserConfiguration;
    EXPECT_TRUE(c.OptInstallAudioCD2HD);
    EXPECT_FALSE(c.OptInstallSupplementryCDMaterial);
    EXPECT_FALSE(c.OptDoNotShowSplashMenu);
    EXPECT_TRUE(c.OptDoNotShowTutorialMenu);
    EXPECT_TRUE(c.OptSandboxSupport);
    EXPECT_TRUE(c.OptUseOneDrive);
    EXPECT_TRUE(c.OptOpeningScreenOption);
    EXPECT_EQ(c.OptLanguage, "");
    EXPECT_EQ(c.OptScalingFactor, "100");
    // The factor exists twice, as text in the configuration record and as a number in the options;
    // both must show the default.
    EXPECT_EQ(KyvTypes::Opt.FScalingFactor, 100);
    // Missing registry keys do not share one default: the two scan keys read "1",
    // LoadDefaultDesktop reads as empty.
    EXPECT_EQ(Configur::IniRegistryRead("ScanForKyvCD"), "1");
    EXPECT_EQ(Configur::IniRegistryRead("ScanForAudioCD"), "1");
    EXPECT_EQ(Configur::IniRegistryRead("LoadDefaultDesktop"), "");
    EXPECT_FALSE(QFile::exists(install.UserIni())) << "reading creates nothing";
}

TEST(ConfigurTest, SaveRewritesOwnSectionsAndKeepsEveryOtherByteForByte)
{
    TScratchInstall install("ConfigurRoundTrip");
    // Replaces the check of the windowing system. It says false while the file stores 1, so the
    // two sources can be told apart.
    Configur::SetLegacyMdiProbe([] { return false; });
    install.WriteUserIni(FullFile);
    Configur::LoadUserConfiguration();
    const TUserConfiguration &c = UserConfiguration;
    EXPECT_FALSE(c.OptInstallAudioCD2HD);
    EXPECT_TRUE(c.OptDoNotShowSplashMenu);
    EXPECT_FALSE(c.OptDoNotShowTutorialMenu);
    EXPECT_FALSE(c.OptLegacyMdiApplication) << "the windowing system decides, not the stored value";
    EXPECT_FALSE(c.OptSandboxSupport);
    EXPECT_EQ(c.OptRegisterValdrune, "Valdrune 6.90.00.01");
    EXPECT_EQ(c.OptLanguage, "Dut");
    // The text "125" from the file arrives in the options as a number.
    EXPECT_EQ(KyvTypes::Opt.FScalingFactor, 125);
    EXPECT_EQ(KyvTypes::Opt.FStandardMenuFontSize, 11);

    ASSERT_TRUE(Configur::SaveUserConfiguration());
    const QByteArray saved = install.UserIniBytes();
    EXPECT_FALSE(saved.contains("FavouriteColour")) << "unknown [Configure] keys are dropped";
    EXPECT_FALSE(saved.contains("StandardMenuFontSize")) << "read only";
    EXPECT_TRUE(saved.contains("LegacyMdiApplication=0\r\n"));
    EXPECT_TRUE(saved.contains("UserLanguage=Dut\r\n"));
    // The comparison covers bytes that a parse and rewrite would easily change: the double blanks
    // in LatinParserCommand, the \xe9 bytes, the comment line, and the blanks around the value in
    // [FutureSection].
    for (const QByteArray &header : {QByteArray("[Registry]"), QByteArray("[KyvRefWk.Lst]"), QByteArray("[CDOption]"),
                                    QByteArray("[FutureSection]")})
        EXPECT_EQ(SectionBytes(saved, header), SectionBytes(FullFile, header)) << header.constData();
    // The file went in with bare LF in its first two sections. Equal counts mean that no bare LF
    // is left.
    EXPECT_EQ(saved.count("\n"), saved.count("\r\n")) << "every line ends in CRLF";
    // The sections are replaced where they are, not added a second time.
    EXPECT_EQ(saved.count("[Install]"), 1);
    EXPECT_EQ(saved.count("[Configure]"), 1);

    // A second load and save changes nothing.
    Configur::LoadUserConfiguration();
    ASSERT_TRUE(Configur::SaveUserConfiguration());
    EXPECT_EQ(install.UserIniBytes(), saved);
    // An empty function removes the probe, which would otherwise stay in force for later tests.
    Configur::SetLegacyMdiProbe({});
}

TEST(ConfigurTest, LegacyMdiComesFromTheWindowingSystem)
{
    TScratchInstall install("ConfigurMdi");
    for (const bool wayland : {false, true}) {
        // The file always stores the opposite of what the probe answers. With wayland true it
        // holds 0, and both the loaded option and the saved line must become 1.
        install.WriteUserIni(wayland ? "[Configure]\r\nLegacyMdiApplication=0\r\n"
                                     : "[Configure]\r\nLegacyMdiApplication=1\r\n");
        Configur::SetLegacyMdiProbe([wayland] { return wayland; });
        Configur::LoadUserConfiguration();
        EXPECT_EQ(UserConfiguration.OptLegacyMdiApplication, wayland);
        Configur::SaveUserConfiguration();
        EXPECT_TRUE(install.UserIniBytes().contains(wayland ? "LegacyMdiApplication=1" : "LegacyMdiApplication=0"));
    }
    Configur::SetLegacyMdiProbe({});
}

TEST(ConfigurTest, FontTexts)
{
    TScratchInstall install("ConfigurFonts");
    struct Case {
        const char *Key;
        const char *Text;
        // Runs after the text has been loaded and looks at the options through the reference o.
        std::function<void()> Check;
    };
    TOpt &o = KyvTypes::Opt;
    // Each row is loaded as the only line of [Configure]. In a printer text the numbers after the
    // second font are colour, left margin, top margin, line size, page size, line spacing and
    // printer index. The first row has 1 0 0 0 0 0 2, so the five zeros turn into the defaults 6,
    // 6, 65, 66 and 100. The fixed font "Courier" is replaced by "Courier New", but only in that
    // exact spelling.
    const std::vector<Case> cases = {
        {"PrinterFont", "\"Times New Roman\" 12 B \"Courier New\" 10 1 0 0 0 0 0 2 \"Laser 1\" \"/tmp/out.pdf\" File",
         [&] {
             EXPECT_EQ(o.PrinterFontName, "Times New Roman");
             EXPECT_EQ(o.LeftMargin, 6) << "a left margin of 0";
             EXPECT_EQ(o.TopMargin, 6) << "a top margin of 0";
             EXPECT_EQ(o.LineSize, 65);
             EXPECT_EQ(o.PageSize, 66);
             EXPECT_EQ(o.LineSpacing, 100);
             EXPECT_EQ(o.PrinterIndex, 2);
             EXPECT_TRUE(o.PrintInColour);
             EXPECT_EQ(o.PrinterForKYV, "Laser 1");
             EXPECT_EQ(o.PrinterOutputFile, "/tmp/out.pdf");
             EXPECT_EQ(o.PrinterOutput, poFile);
             EXPECT_TRUE(o.PrinterFontStyle.Contains(fsBold));
         }},
        {"PrinterFont", "\"Arial\" 10 N \"Mono\" 9 0 7 8 70 60 120 0 \"\" \"\" Plotter \"KJV ASV\"",
         [&] {
             EXPECT_EQ(o.LeftMargin, 7);
             EXPECT_EQ(o.PageSize, 60);
             EXPECT_EQ(o.PrinterOutput, poWindowsPrinter) << "an unknown output kind";
             // PrinterModules is a pointer, so it is checked before the next line follows it. The
             // quoted text "KJV ASV" is split at the blank into two names.
             ASSERT_NE(o.PrinterModules, nullptr);
             EXPECT_EQ(*o.PrinterModules, QStringList({"KJV", "ASV"}));
         }},
        {"MonitorFixedFont", "\"Courier\" 14 N", [&] { EXPECT_EQ(o.FixedFontName, "Courier New"); }},
        {"MonitorFixedFont", "\"courier\" 14 N", [&] { EXPECT_EQ(o.FixedFontName, "courier") << "exact case only"; }},
        {"MonitorFont", "\"DejaVu Sans\" 16 BI",
         [&] {
             EXPECT_EQ(o.FontName, "DejaVu Sans");
             EXPECT_EQ(o.FFontSize, 16);
             // The style letters are read one by one: BI sets italic along with bold and leaves
             // underline off.
             EXPECT_TRUE(o.FontStyle.Contains(fsItalic));
             EXPECT_FALSE(o.FontStyle.Contains(fsUnderline));
         }},
        {"EditorFont", "\"Liberation Mono\" 13 U 1 72 4 0",
         [&] {
             EXPECT_EQ(o.EditorFontName, "Liberation Mono");
             EXPECT_EQ(o.FEditorFontSize, 13);
             // After the size and the style come save flag, right margin, tab size and wrapping,
             // here 1, 72, 4 and 0.
             EXPECT_TRUE(o.EditorAutoMemoryStickSave);
             EXPECT_EQ(o.EditorRightMargin, 72);
             EXPECT_EQ(o.EditorTabSize, 4);
             EXPECT_FALSE(o.PreferencesWrapEditorText);
         }},
        {"EditorFont", "\"Liberation Mono\" 13 U 1 72 4 0",
         [&] {
             // The loop has already loaded this text with the flag off, which cleared the
             // wrapping. It is therefore switched on again and the file loaded a second time as a
             // developer. The flag goes back before the check, so the following rows are not
             // affected.
             KyvTypes::DeveloperMarkerFlg = true;
             o.PreferencesWrapEditorText = true;
             Configur::LoadUserConfiguration();
             KyvTypes::DeveloperMarkerFlg = false;
             EXPECT_TRUE(o.PreferencesWrapEditorText) << "a developer's editor keeps its wrapping";
         }},
        {"EditorFont", "\"Short", [&] { EXPECT_EQ(o.EditorFontName, "Short") << "an unclosed quote ends the text"; }},
    };
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    KyvTypes::DeveloperMarkerFlg = false;
    for (const Case &test : cases) {
        SCOPED_TRACE(test.Text);
        // Switched on before each load, so that a false afterwards can only come from the text's
        // last number.
        o.PreferencesWrapEditorText = true;
        install.WriteUserIni(QByteArray("[Configure]\r\n") + test.Key + "=" + test.Text + "\r\n");
        Configur::LoadUserConfiguration();
        test.Check();
    }
    // The flag and the options are globals; the flag is put back to what it was before the test.
    KyvTypes::DeveloperMarkerFlg = developer;
}

// A first start (no editor font in User.Ini) wraps at 70 with tabs of 8, and
// the first save keeps those settings; a user's own editor font line wins.
TEST(ConfigurTest, ANewUsersEditorWrapsAtSeventyAndKeepsItOnSave)
{
    TScratchInstall install("ConfigurNewUserEditor");
    TOpt &o = KyvTypes::Opt;
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    KyvTypes::DeveloperMarkerFlg = false;
    // Cleared first, so that 70, 8 and wrapping cannot be left over from an earlier test.
    o.EditorRightMargin = o.EditorTabSize = 0;
    o.PreferencesWrapEditorText = false;
    install.WriteUserIni("[Configure]\r\n");
    Configur::LoadUserConfiguration();
    // Called after loading, because the new user's values apply only when the file brought no
    // editor font line.
    Configur::ApplyNewUserEditorSettings();
    EXPECT_EQ(o.EditorRightMargin, 70);
    EXPECT_EQ(o.EditorTabSize, 8);
    EXPECT_TRUE(o.PreferencesWrapEditorText);
    o.EditorFontName = "DejaVu Sans Mono";
    // Turns the options back into the font texts of the configuration record, which the save then
    // writes out.
    Configur::UpdateUserIniFontValues();
    ASSERT_TRUE(Configur::SaveUserConfiguration());
    // The end of the editor font line: save flag 0, right margin 70, tab size 8, wrapping 1.
    EXPECT_TRUE(install.UserIniBytes().contains(" 0 70 8 1\r\n")) << install.UserIniBytes().constData();

    install.WriteUserIni("[Configure]\r\nEditorFont=\"Liberation Mono\" 13 N 0 72 4 0\r\n");
    Configur::LoadUserConfiguration();
    // The same call as for a new user must now change nothing, since the file has its own editor
    // font line. The values 72, 4 and 0 differ from the defaults in all three places, so an
    // overwrite would show.
    Configur::ApplyNewUserEditorSettings();
    Configur::UpdateOptFontValues();
    EXPECT_EQ(o.EditorRightMargin, 72);
    EXPECT_EQ(o.EditorTabSize, 4);
    EXPECT_FALSE(o.PreferencesWrapEditorText);
    KyvTypes::DeveloperMarkerFlg = developer;
    // The font name is global too and would otherwise leak into the editor line of later tests.
    o.EditorFontName.clear();
}

// The first start saves User.Ini before its main window shows (the choices of
// the first run): that save already carries the new user's editor settings,
// and the next start reads them back.
TEST(ConfigurTest, TheFirstStartsOwnSaveKeepsTheNewUsersEditorSettings)
{
    TScratchInstall install("ConfigurFirstStartSave");
    TOpt &o = KyvTypes::Opt;
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    KyvTypes::DeveloperMarkerFlg = false;
    o.EditorRightMargin = o.EditorTabSize = 0;
    o.PreferencesWrapEditorText = false;
    install.WriteUserIni("[Configure]\r\n");
    Configur::LoadUserConfiguration();
    o.EditorFontName = "DejaVu Sans Mono";
    // Neither ApplyNewUserEditorSettings nor UpdateUserIniFontValues is called before this save.
    // It has to bring the new user's values into the file by itself.
    ASSERT_TRUE(Configur::SaveUserConfiguration());
    EXPECT_TRUE(install.UserIniBytes().contains(" 0 70 8 1\r\n")) << install.UserIniBytes().constData();

    // Stands for the next start: the options are emptied, so 70 and 8 can come back only through
    // the saved file and the calls that follow.
    o.EditorRightMargin = o.EditorTabSize = 0;
    o.PreferencesWrapEditorText = false;
    Configur::LoadUserConfiguration();
    Configur::ApplyNewUserEditorSettings();
    Configur::UpdateOptFontValues();
    EXPECT_EQ(o.EditorRightMargin, 70);
    EXPECT_EQ(o.EditorTabSize, 8);
    EXPECT_TRUE(o.PreferencesWrapEditorText);
    KyvTypes::DeveloperMarkerFlg = developer;
    o.EditorFontName.clear();
}

TEST(ConfigurTest, FontTextsComeBackFromTheOptions)
{
    TScratchInstall install("ConfigurFontRoundTrip");
    // None of the margins and sizes is 0, because a 0 is loaded as a default (a left margin of 0
    // becomes 6) and would not come back as written. The file path contains a blank to show that
    // quoted parts stay together.
    install.WriteUserIni("[Configure]\r\n"
                         "PrinterFont=\"Times New Roman\" 12 BU \"Courier New\" 10 0 8 9 70 60 120 1 \"Laser 1\" "
                         "\"/tmp/a b.pdf\" Clipboard \"KJV ASV\"\r\n"
                         "MonitorFont=\"DejaVu Sans\" 16 I\r\n");
    Configur::LoadUserConfiguration();
    ASSERT_TRUE(Configur::SaveUserConfiguration());
    const QByteArray saved = install.UserIniBytes();
    // The saved line must equal the loaded one in full, including the order of the style letters
    // BU and the list of modules.
    EXPECT_TRUE(saved.contains("PrinterFont=\"Times New Roman\" 12 BU \"Courier New\" 10 0 8 9 70 60 120 1 \"Laser 1\" "
                               "\"/tmp/a b.pdf\" Clipboard \"KJV ASV\"\r\n"))
        << saved.constData();
    EXPECT_TRUE(saved.contains("MonitorFont=\"DejaVu Sans\" 16 I\r\n")) << saved.constData();
}

TEST(ConfigurTest, RegistryWrites)
{
    TScratchInstall install("ConfigurRegistry");
    // Writing the value that the missing key already reads as is no change, so not even the file
    // is created.
    Configur::IniRegistryWrite("ScanForKyvCD", "1");
    EXPECT_FALSE(QFile::exists(install.UserIni())) << "the missing key already reads 1";

    install.WriteUserIni("[Registry]\r\nLoadDefaultDesktop=0\r\n");
    // This key already holds 0 and must not be added twice; the next one is new and goes to the
    // end of the section.
    Configur::IniRegistryWrite("LoadDefaultDesktop", "0");
    Configur::IniRegistryWrite("ScanForAudioCD", "0");
    EXPECT_EQ(Configur::IniRegistryRead("LoadDefaultDesktop"), "0");
    EXPECT_EQ(Configur::IniRegistryRead("ScanForAudioCD"), "0");
    EXPECT_EQ(install.UserIniBytes(), "[Registry]\r\nLoadDefaultDesktop=0\r\nScanForAudioCD=0\r\n");

    // Brings the start-up keys back to 1, the two just written as 0 included, and lets the splash
    // menu show again.
    Configur::ResetConfiguration();
    for (const char *key :
         {"LoadDefaultDesktop", "ScanForAudioCD", "ScanForKyvCD", "RebuildSystemLibrary", "RebuildSystemDictionary"})
        EXPECT_EQ(Configur::IniRegistryRead(key), "1") << key;
    EXPECT_FALSE(UserConfiguration.OptDoNotShowSplashMenu);
}

TEST(ConfigurTest, RegistryFlags)
{
    TScratchInstall install("ConfigurFlags");
    // 1, True and t count as true; 0, False, a blank, an empty value and a missing key count as
    // false.
    install.WriteUserIni("[Registry]\r\nA=1\r\nB=True\r\nC=t\r\nD=0\r\nE=False\r\nF= \r\nG=\r\nH=yes\r\n");
    for (const char *key : {"A", "B", "C"})
        EXPECT_TRUE(Configur::IniRegistryFlag(key)) << key;
    for (const char *key : {"D", "E", "F", "G", "Missing"})
        EXPECT_FALSE(Configur::IniRegistryFlag(key)) << key;
    // Has to come before H is read, because that value does raise a message.
    EXPECT_TRUE(install.NothingReported());
    // A word that is no truth value gives false, but unlike an empty value it is also reported.
    EXPECT_FALSE(Configur::IniRegistryFlag("H"));
    EXPECT_TRUE(install.Shown("StrToBool Conversion Error <yes>"));
}

TEST(ConfigurTest, ScalingFactorThatIsNoNumberTakesTheSystemFactor)
{
    TScratchInstall install("ConfigurScaling");
    Configur::SetSystemScaleFactorProbe([] { return 150; });
    // Two texts that are no number and two numbers that cannot be a scale; all four fall back to
    // the 150 of the probe.
    for (const char *value : {"abc", "", "0", "-5"}) {
        install.WriteUserIni(QByteArray("[Configure]\r\nScalingFactor=") + value + "\r\n");
        // Reset in each round, so that 150 must come from this load and not from the round before.
        KyvTypes::Opt.FScalingFactor = 100;
        Configur::LoadUserConfiguration();
        EXPECT_EQ(KyvTypes::Opt.FScalingFactor, 150) << value;
    }
    EXPECT_TRUE(install.Log().contains("ScalingFactor <abc> is not a number"));
    // Both the probe and the factor are global, so they are put back for the tests that follow.
    Configur::SetSystemScaleFactorProbe({});
    KyvTypes::Opt.FScalingFactor = 100;
}

TEST(ConfigurTest, DamagedFilesReadAsDefaults)
{
    TScratchInstall install("ConfigurDamaged");
    QByteArray random(64 * 1024, '\0');
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator generator(41);
    for (char &byte : random)
        byte = char(generator.bounded(256));
    // Beside random bytes these are one line of a megabyte, text without any section, a header
    // without its closing bracket, and two-byte characters with zero bytes between them. The last
    // one needs its length of 6 given, because a plain literal would end at the first zero. In the
    // fourth, UserLanguage=Dut belongs to no valid section and so must not be read.
    const QList<QByteArray> files = {random, QByteArray(1024 * 1024, 'x'), "just some text\r\nwithout sections\r\n",
                                     "[Configure\r\nUserLanguage=Dut\r\n", QByteArray("\xFF\xFE[\0C\0", 6)};
    for (const QByteArray &file : files) {
        install.WriteUserIni(file);
        // A fresh record for each file, so values from the one before cannot pass for defaults.
        UserConfiguration = TUserConfiguration();
        Configur::LoadUserConfiguration();
        EXPECT_EQ(UserConfiguration.OptLanguage, "");
        EXPECT_TRUE(UserConfiguration.OptOpeningScreenOption);
        EXPECT_EQ(Configur::IniRegistryRead("ScanForKyvCD"), "1");
        // A damaged file must not block saving either.
        EXPECT_TRUE(Configur::SaveUserConfiguration());
    }
}

TEST(ConfigurTest, FailedSaveLeavesTheOldFileAndIsReported)
{
    TScratchInstall install("ConfigurFailedSave");
    install.WriteUserIni("[Registry]\r\nScanForKyvCD=0\r\n");
    Platform::FileFaults::Scope faults;
    // The hook is asked for each file operation and returns an error code, with 0 letting the
    // operation go ahead. Only writes fail here.
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::Write ? 5 : 0;
    });
    UserConfiguration.OptLanguage = "Eng";
    EXPECT_FALSE(Configur::SaveUserConfiguration());
    // Removed before the file is examined, so the checks run on normal file access.
    Platform::FileFaults::SetHook({});
    // The old content must still be complete, which rules out a save that empties the file before
    // writing to it.
    EXPECT_EQ(install.UserIniBytes(), "[Registry]\r\nScanForKyvCD=0\r\n");
    EXPECT_TRUE(install.Shown("Unable to save configuration file <"));
}

// A full disk says so; the old file stays whole.
TEST(ConfigurTest, AFullDiskIsNamedAsTheReason)
{
    TScratchInstall install("ConfigurFullDisk");
    install.WriteUserIni("[Registry]\r\nScanForKyvCD=0\r\n");
    Platform::FileFaults::Scope faults;
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &) {
        return op == Platform::FileFaults::Op::Write ? Platform::WinError::DiskFull : 0;
    });
    UserConfiguration.OptLanguage = "Eng";
    EXPECT_FALSE(Configur::SaveUserConfiguration());
    // A registry write goes to the file at once, so it meets the same full disk and raises its own
    // message, naming the key and the value.
    Configur::IniRegistryWrite("LoadDefaultDesktop", "1");
    Platform::FileFaults::SetHook({});
    EXPECT_EQ(install.UserIniBytes(), "[Registry]\r\nScanForKyvCD=0\r\n");
    // The whole message is compared: the failing routine, the path of the file and the reason in
    // words.
    EXPECT_TRUE(install.Shown("Configur.SaveUserConfiguration. Unable to save configuration file <" + install.UserIni() +
                              "> <There is not enough space on the disk.>"));
    EXPECT_TRUE(install.Shown("LoadDefaultDesktop=1 <There is not enough space on the disk.>"));
}

TEST(ConfigurTest, HelpersAndSandbox)
{
    TScratchInstall install("ConfigurHelpers");
    // The key is the prefix, an underscore and the bare file name; the directory is dropped, so
    // both calls give the same key.
    EXPECT_EQ(Configur::GetFileNameKey("/a/b/Eng.Dct", "CreationDate"), "CreationDate_Eng.Dct");
    EXPECT_EQ(Configur::GetFileNameKey("Eng.Dct", "CreationDate"), "CreationDate_Eng.Dct");
    // A text of blanks only counts as not assigned.
    UserConfiguration.OptEditorFont = "  ";
    UserConfiguration.OptPrinterFont = "\"Arial\" 10";
    EXPECT_FALSE(Configur::IsEditorFontAssigned());
    EXPECT_TRUE(Configur::IsPrinterFontAssigned());

    // Starts as false, so that the true seen after the restore must come from the marker file.
    UserConfiguration.OptSandboxSupport = false;
    // Keeps the flag outside User.Ini, as a file named Sandbox in the UDPath directory.
    Configur::SandBoxFlgSave(true);
    ASSERT_TRUE(QFile::exists(KyvTypes::UDPath + "Sandbox"));
    // Takes the flag over from the marker file, deletes that file and saves the option to
    // User.Ini. Once it has run, the marker no longer exists to be applied again.
    Configur::SandBoxFlgRestore();
    EXPECT_TRUE(UserConfiguration.OptSandboxSupport);
    EXPECT_FALSE(QFile::exists(KyvTypes::UDPath + "Sandbox"));
    EXPECT_TRUE(install.UserIniBytes().contains("SandboxSupport=1\r\n"));

    // The text passed in appears in the log as the caller, followed by the content of User.Ini.
    Configur::DumpUserIniToStartupLog("ConfigurTest");
    EXPECT_TRUE(install.Log().contains("> called from ConfigurTest"));
    EXPECT_TRUE(install.Log().contains("SandboxSupport=1"));
}

TEST(ConfigurTest, MemIniFileFindsNamesWithoutCaseAndAppendsKeysInsideTheSection)
{
    const QString dir = KyvTest::ScratchDir("MemIniFile");
    KyvTest::WriteAll(dir + "/a.ini", "[One]\r\nKey=1\r\n\r\n[Two]\r\nx=2\r\n");
    TMemIniFile ini(dir + "/a.ini");
    // Section and key are found whatever their case, although the file spells them One and Key.
    EXPECT_EQ(ini.ReadString("one", "KEY", "d"), "1");
    EXPECT_EQ(ini.ReadInteger("Two", "x", 0), 2);
    EXPECT_EQ(ini.ReadInteger("Two", "missing", 7), 7);
    // ONE matches the existing section, so no second one is made. The new key goes directly behind
    // Key=1, before the blank line that separates the sections.
    ini.WriteString("ONE", "New", "v");
    // An unknown section is added at the end of the file, without a blank line before it.
    ini.WriteString("Three", "k", "w");
    EXPECT_EQ(ini.ToBytes(), "[One]\r\nKey=1\r\nNew=v\r\n\r\n[Two]\r\nx=2\r\n[Three]\r\nk=w\r\n");
    // Lists the key names in file order and in their stored spelling, the key just added included.
    EXPECT_EQ(ini.ReadSection("one"), QStringList({"Key", "New"}));
}
