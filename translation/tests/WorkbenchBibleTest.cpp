// Bible look-up and search of the workbench, and the commentary
// comparison, on the King James module our compiler built. (Built outside the unity files: the engine's own
// replacement list shares its name with the workbench's.)
#include "engine/tests/CompiledKjvFixture.h"

#include "DesktopMainForm.h"
#include "compiler/BuildServices.h"

#include "platform/Dialogs.h"
#include "translation/LanguageTranslationLookUp.h"
#include "compiler/ConversionTools.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "translation/CommentaryComparison.h"
#include "translation/Spanish.h"
#include "translation/SpanishBibleNames.h"
#include "translation/TranslationInstall.h"
#include "translation/ui/LanguageTranslationToolForm.h"
#include "core/KeyRtns.h"
#include "engine/DLLCalls.h"
#include "testing/TestSupport.h"
#include "textwin/TextBox.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace LanguageTranslationTool;

// Runs the workbench's Bible look-up and search, its Look Up tab and the comparison of two
// commentary exports against the compiled King James module. Both fixtures build on
// CompiledKjvTest and stop their own set-up when the base has skipped, then hold scripted dialogs
// so that a message box is recorded instead of waiting for a user. The first fixture points the
// global version settings at version 0. The second answers the registry query with a temporary
// folder; its tests write exports or lists there, run the code and read back the files it leaves.
class WorkbenchBibleTest : public CompiledKjvTest {
protected:
    void SetUp() override
    {
        CompiledKjvTest::SetUp();
        // A skip raised in the base SetUp returns from that function alone, so the state has to be
        // asked for here before anything relies on the module. TearDown still runs after a skip
        // and therefore copes with an empty dialogs_.
        if (IsSkipped())
            return;
        KyvTypes::CurrentBibleVersion = 0;
        KyvTypes::AlternateVersions = {0};
        dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
    }
    void TearDown() override
    {
        // The version list is global and would otherwise carry over into the next test.
        KyvTypes::AlternateVersions.clear();
        dialogs_.reset();
        CompiledKjvTest::TearDown();
    }
    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
};

TEST_F(WorkbenchBibleTest, LookUpShowsAtMostFiftyVerses)
{
    QStringList lines;
    // Psalm 119:1-60.
    ASSERT_TRUE(LookUpPassage(QStringLiteral("Ps 119:1-60"), {0}, lines));
    // Sixty verses are asked for, yet the call succeeds with LookUpVerseLimit lines: the range is
    // cut, not refused. With one version a verse takes one line and no empty line follows it.
    ASSERT_EQ(lines.size(), LookUpVerseLimit);
    EXPECT_TRUE(lines.first().contains(QStringLiteral("Blessed are the undefiled in the way"))) << lines.first().toStdString();
    EXPECT_FALSE(lines.first().contains(QChar(0x00B6)));
    EXPECT_FALSE(lines.first().contains(QStringLiteral("  ")));
    // Two versions: each line names its version, an empty line after each verse.
    ASSERT_TRUE(LookUpPassage(QStringLiteral("John 11:35"), {0, 0}, lines));
    // The same version given twice counts as two: one verse gives two version lines and one empty
    // line, so 3 in all.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" (KJV)"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Jesus wept.")));
    EXPECT_TRUE(lines[2].isEmpty());
    EXPECT_FALSE(LookUpPassage(QStringLiteral("Not a reference"), {0}, lines));
    // The list still held the three lines of the call before, so a failed look-up has to empty it.
    EXPECT_TRUE(lines.isEmpty());
}

// Look Up on the workbench's Other Functions tab: the verses in the box, in
// the display font of the Bible's code page, the reference on its history.
TEST_F(WorkbenchBibleTest, LookUpOnTheOtherFunctionsTabShowsTheVersesInTheBiblesFont)
{
    // The program's text font stands in for the code page's display font.
    const QString savedFont = KyvTypes::Opt.FontName;
    KyvTypes::Opt.FontName = QStringLiteral("DejaVu Sans Mono");
    QString name;
    int size = 0;
    bool bold = false;
    TextBox::GetFont(DLLCalls::CodePage(VSN, 0), name, size, bold);
    ASSERT_FALSE(name.isEmpty());
    EXPECT_EQ(PassageFontName(), name);
    KeyRtns::InitialKeyRtns();
    // Text and menu sizes as a user's options give them.
    const auto savedText = KyvTypes::Opt.FFontSize;
    const auto savedMenu = KyvTypes::Opt.FStandardMenuFontSize;
    KyvTypes::Opt.FFontSize = 12;
    KyvTypes::Opt.FStandardMenuFontSize = 9;
    auto *form = new TLanguageTranslationToolForm(nullptr);
    form->show();
    // As after a module was chosen.
    form->FormInitializedFlg = true;
    form->EnableDisableFileFunctions(true);
    // The page is made visible and the form marked as initialised before the switch, since an
    // uninitialised workbench goes back to File Functions. The assertion after it makes sure that
    // the page stayed.
    form->PageControl->setTabVisible(form->PageControl->indexOf(form->TabOtherFunctions), true);
    form->PageControl->setCurrentWidget(form->TabOtherFunctions);
    ASSERT_EQ(form->PageControl->currentWidget(), form->TabOtherFunctions);
    form->PassageText->setEditText(QStringLiteral("John 3:16-18"));
    form->CmdLookUpClick();
    const QString shown = form->BiblePassage->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("For God so loved the world"))) << shown.toStdString();
    // John 3:16-18 is three verses on three lines; two line breaks show that none follows the last
    // verse.
    EXPECT_EQ(shown.count(u'\n'), 2);
    EXPECT_EQ(form->BiblePassage->font().family(), name);
    EXPECT_EQ(form->BiblePassage->font().pointSize(), 12);
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksVerseReference), QStringLiteral("John 3:16-18"));
    const QString folder = KyvTest::BinaryDir() + QStringLiteral("/translation/tests/pictures/");
    QDir().mkpath(folder);
    form->grab().save(folder + QStringLiteral("WorkbenchOtherFunctionsLookUp.png"));
    // Clearing the flag lets the form close as an uninitialised one. The close only schedules the
    // deletion, and as no event loop runs here, the deferred delete events have to be sent by hand
    // before the histories and fonts are put back.
    form->FormInitializedFlg = false;
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    KeyRtns::FinalizeKeyRtns();
    KyvTypes::Opt.FontName = savedFont;
    KyvTypes::Opt.FFontSize = savedText;
    KyvTypes::Opt.FStandardMenuFontSize = savedMenu;
}

TEST_F(WorkbenchBibleTest, SearchMarksEachHitAndStopsPastTheLimit)
{
    QStringList lines;
    ASSERT_TRUE(SearchBible(QStringLiteral("love"), fmXrefLong, lines));
    ASSERT_FALSE(lines.isEmpty());
    int total = 0;
    for (const QString &line : lines) {
        EXPECT_TRUE(line.contains(QStringLiteral("***love"), Qt::CaseInsensitive)) << line.toStdString();
        total += int(line.size());
    }
    // The line that passes the limit is the last one.
    EXPECT_GT(total, SearchTextLimit);
    // Without the last line the text is still within the limit. With a limit of 1000, say, lines
    // adding up to 990 let one more in, and a last line of 150 characters ends the search at 1140.
    EXPECT_LE(total - int(lines.last().size()), SearchTextLimit);
    EXPECT_FALSE(SearchBible(QStringLiteral("zzyzx"), fmXrefLong, lines));
}

// The commentary comparison keys notes by their verse in the default Bible.
class CommentaryComparisonTest : public CompiledKjvTest {
protected:
    void SetUp() override
    {
        CompiledKjvTest::SetUp();
        if (IsSkipped())
            return;
        dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
        Conversion = folder_.path() + QStringLiteral("/");
        // The query reads Conversion at the time of the call and gives an empty string for other
        // keys. It holds a pointer to this fixture, so TearDown must reset it before the fixture
        // is destroyed.
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) {
            return key == Spanish::CommentaryComparisonFolderKey ? Conversion : QString();
        });
    }
    void TearDown() override
    {
        Services::ShellQueries.IniRegistryRead.Reset();
        ConversionTools::CustomRoutines().ConvertRADUSpanish.Reset();
        dialogs_.reset();
        CompiledKjvTest::TearDown();
    }
    static void WriteLines(const QString &path, const QStringList &lines)
    {
        TStringList list;
        list.SetLines(lines);
        ASSERT_TRUE(StrngLst::SaveToFile(list, path, false));
    }
    static QStringList FileLines(const QString &path)
    {
        TStringList lines;
        StrngLst::LoadFromFileExtended(lines, path);
        return lines.ToQStringList();
    }
    QStringList Messages() const
    {
        QStringList texts;
        for (const Platform::TDialogRequest &request : (*dialogs_)->Shown())
            texts << request.Text;
        return texts;
    }
    QTemporaryDir folder_;
    QString Conversion;
    std::unique_ptr<Platform::TScopedScriptedDialogs> dialogs_;
};

TEST_F(CommentaryComparisonTest, KeysCarryTheItalicsCount)
{
    TStringList lines;
    lines.SetLines({"\\@before any note\\@", "$$$ Gen 1:1 2024/03/06 14:05", "In the \\@beginning\\@", "\\@God\\@",
                    "$$$ Gen 1:3 2024/03/06 14:05", "Light", "$$$ John 3:16 2024/03/06", "\\@world\\@"});
    TStringList keys;
    Spanish::ExtractHeaders(lines, keys);
    // The key is the verse number in five digits, then a hyphen and the number of italics codes if
    // there are any, then the reference. Gen 1:1 has two marked words on two lines, 2 + 2 = 4
    // codes; Gen 1:3 has none and gets no suffix. The codes before the first $$$ line belong to no
    // note, and the header's date and time are dropped.
    EXPECT_EQ(keys.ToQStringList(), QStringList({"00001-4 Gen 1:1", "00003 Gen 1:3", "26137-2 John 3:16"}));
    // As the verse numbers are padded to five digits, comparing the keys as text follows the order
    // of the verses.
    EXPECT_EQ(Spanish::StrMin(QStringLiteral("00003"), QStringLiteral("00001-4")), QStringLiteral("00001-4"));
}

TEST_F(CommentaryComparisonTest, NotesInOneExportOnlyOrWithOtherCountsAreListed)
{
    WriteLines(Conversion + Spanish::EnglishCommentaryExport,
               {"$$$ Gen 1:1 2024/03/06", "In the \\@beginning\\@ \\@God\\@ \\@created\\@", "$$$ Gen 1:2 2024/03/06",
                "And the earth", "$$$ Gen 1:4 2024/03/06", "God saw"});
    WriteLines(Conversion + Spanish::SpanishCommentaryExport,
               {"$$$ Gen 1:1 2024/03/06", "En el \\@principio\\@ \\@Dios\\@", "$$$ Gen 1:3 2024/03/06", "Luz",
                "$$$ Gen 1:4 2024/03/06", "Dios vio"});
    // The list comes out in key order, so 00001-4 stands before 00001-6 and the Spanish line is
    // first. Gen 1:4 has the same key in both exports and is left out though the texts differ:
    // verses and counts are compared, not words.
    EXPECT_TRUE(Spanish::CompareEnglishAndSpanishRADU());
    // Each italic word carries two codes: six in English, four in Spanish.
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("Errors.Txt")),
              QStringList({"Spanish+ 00001-4 Gen 1:1", "English+ 00001-6 Gen 1:1", "English+ 00002 Gen 1:2",
                           "Spanish+ 00003 Gen 1:3"}));

    // Identical exports: an empty list.
    WriteLines(Conversion + Spanish::SpanishCommentaryExport, FileLines(Conversion + Spanish::EnglishCommentaryExport));
    EXPECT_TRUE(Spanish::CompareEnglishAndSpanishRADU());
    // The four lines of the first run are gone, so a run without differences does not leave an
    // older list behind.
    EXPECT_TRUE(FileLines(Conversion + QStringLiteral("Errors.Txt")).isEmpty());

    // A missing export is reported, and no list is written.
    QFile::remove(Conversion + QStringLiteral("Errors.Txt"));
    QFile::remove(Conversion + Spanish::SpanishCommentaryExport);
    EXPECT_FALSE(Spanish::CompareEnglishAndSpanishRADU());
    EXPECT_FALSE(QFileInfo::exists(Conversion + QStringLiteral("Errors.Txt")));
    EXPECT_TRUE(Messages().last().contains(QStringLiteral("File not found: <") + Conversion +
                                           Spanish::SpanishCommentaryExport + QLatin1Char('>')));
}

TEST_F(CommentaryComparisonTest, TheDevelopersToolReachesTheComparison)
{
    WriteLines(Conversion + Spanish::EnglishCommentaryExport, {"$$$ Gen 1:1 2024/03/06", "Text"});
    WriteLines(Conversion + Spanish::SpanishCommentaryExport, {"$$$ Gen 1:2 2024/03/06", "Texto"});
    Translation::InstallServices();
    ASSERT_FALSE(ConversionTools::CustomRoutines().ConvertRADUSpanish.IsStandIn());
    ConversionTools::CustomRoutines().ConvertRADUSpanish();
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("Errors.Txt")),
              QStringList({"English+ 00001 Gen 1:1", "Spanish+ 00002 Gen 1:2"}));
    // The same through the custom tool on a desktop named for it.
    QFile::remove(Conversion + QStringLiteral("Errors.Txt"));
    TDesktopMainForm main;
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    // Developer mode is switched on for this one call. EXPECT_TRUE does not leave the test, so the
    // saved state is put back even if the conversion fails.
    BuildServices::SetDeveloperMode(true);
    main.DeskTopTitle = QStringLiteral("Commentary (Spanish)");
    EXPECT_TRUE(ConversionTools::ConvertText());
    BuildServices::SetDeveloperMode(developer);
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("Errors.Txt")),
              QStringList({"English+ 00001 Gen 1:1", "Spanish+ 00002 Gen 1:2"}));
}

// One Bible as primary, secondary and third version: every name agrees, so
// nothing is reported, and both frequency files count the same names.
TEST_F(CommentaryComparisonTest, StandardisationOfOneBibleAgainstItselfReportsNothing)
{
    Catalogue(QStringLiteral("AV"), mcBible, kjv_);
    QStringList log;
    Spanish::Context() = {};
    Spanish::Context().ConversionFolder = Conversion;
    // The context is global while the callback holds a reference to the local log, so the context
    // has to be emptied again before the test ends.
    Spanish::Context().Log = [&log](const QString &Text) { log << Text; };
    WriteLines(Conversion + QStringLiteral("Replace.Lst"),
               {"Moses moses", "Aaron aaron", "Israel israel", "Pharaoh pharaoh", "Lord lord"});
    ASSERT_TRUE(Spanish::StandardizeBibleNames(QStringLiteral("KJV"), QStringLiteral("AV"), QStringLiteral("KJV")))
        << log.join(u'\n').toStdString();
    EXPECT_TRUE(log.isEmpty()) << log.mid(0, 20).join(u'\n').toStdString();
    const QStringList primary = FileLines(Conversion + QStringLiteral("KJV.Txt"));
    const QStringList secondary = FileLines(Conversion + QStringLiteral("AV.Txt"));
    ASSERT_EQ(primary.value(0), QStringLiteral("KJV"));
    ASSERT_EQ(secondary.value(0), QStringLiteral("AV"));
    // Only names in which the versions differ are counted: none here.
    EXPECT_EQ(primary.mid(1), secondary.mid(1));
    // The first word of each Replace.Lst pair is listed, and sorted: Moses stood first in that
    // file but comes out fourth.
    EXPECT_EQ(FileLines(Conversion + QStringLiteral("KJVA.Txt")),
              QStringList({"Aaron", "Israel", "Lord", "Moses", "Pharaoh"}));
    // The names are there to be compared: Exodus 4:14 holds LORD and Moses
    // (the list's first entry, Aaron, never counts).
    TStringList valid;
    ASSERT_TRUE(Spanish::LoadValidNames(valid));
    const QStringList &verses = KyvTest::KjvVerses();
    const qsizetype exodus414 = verses.indexOf(QStringLiteral(
        "And the anger of the LORD was kindled against Moses, and he said, Is not Aaron the Levite thy brother? I "
        "know that he can speak well. And also, behold, he cometh forth to meet thee: and when he seeth thee, he will "
        "be glad in his heart."));
    // indexOf gives -1 when the text is not found, and the verse list must not be indexed with
    // that.
    ASSERT_GT(exodus414, 0);
    QStringList names;
    Spanish::GetNamesFromVerse(verses[exodus414], valid, names, {});
    EXPECT_EQ(names, QStringList({"LORD", "Moses"}));
    Spanish::Context() = {};
}

TEST_F(CommentaryComparisonTest, VerseLookUpsThroughTheRequestInterpreter)
{
    // Two references come back, each in its own quotes with a blank between them; a word that is
    // not found gives three asterisks.
    EXPECT_EQ(Spanish::GetReferenceForToken(QStringLiteral("Aaron"), QStringLiteral("KJV")),
              QStringLiteral("\"Exodus 4:14\" \"Hebrews 7:11\""));
    EXPECT_EQ(Spanish::GetReferenceForToken(QStringLiteral("Zzyzx"), QStringLiteral("KJV")), QStringLiteral("***"));
    // The reference may keep the quotes that GetReferenceForToken puts round it. An unknown
    // version, as in the next check, gives an empty text.
    EXPECT_TRUE(Spanish::GetVerseText(QStringLiteral("KJV"), QStringLiteral("\"John 11:35\"")).contains("Jesus wept."));
    EXPECT_EQ(Spanish::GetVerseText(QStringLiteral("None"), QStringLiteral("John 11:35")), QString());
}

} // namespace
