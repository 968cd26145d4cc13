// The Farsi Bible converter on a small prepared text of a few books: the
// export text and its log as the tool writes them into the work folder.
#include "builders/BuildersInstall.h"
#include "builders/CnvtFarsi2.h"
#include "compiler/BMChkVrs.h"
#include "compiler/ConversionTools.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/StrngLstFiles.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// As the developer's preparation leaves it: headers written straight after
// "$$$", the XML Bible's markup, a module heading and blank lines.
const char *const FarsiSource =
    "Leading text before the first header\r\n"
    "[ Module Heading ]\r\n"
    "$$$[ Testament 1 Heading ]\r\n"
    "$$$Genesis 0:0\r\n"
    "<title type=\"main\">\u067E\u06CC\u062F\u0627\u06CC\u0634</title>\r\n"
    "$$$Genesis 1:1\r\n"
    "<div type=\"section\"><title subType=\"x-preverse\" type=\"section\">\u0622\u0641\u0631\u06CC\u0646\u0634</title>"
    "\u062F\u0631 \u0627\u0628\u062A\u062F\u0627 \u062E\u062F\u0627 \u0622\u0633\u0645\u0627\u0646\u0647\u0627 "
    "\u0631\u0627 \u0622\u0641\u0631\u06CC\u062F.</div>\r\n"
    "$$$Genesis 1:2\r\n"
    "   <lb type=\"x-begin-paragraph\"/>\u0648 \u0632\u0645\u06CC\u0646 \u062A\u0647\u06CC \u0628\u0648\u062F"
    "<lb type=\"x-end-paragraph\"/>  \r\n"
    "$$$Genesis 1:10\r\n"
    "\u0648 \u062E\u062F\u0627 \u062E\u0634\u06A9\u06CC \u0631\u0627 \u0632\u0645\u06CC\u0646 \u0646\u0627\u0645\u06CC\u062F\r\n"
    "\r\n"
    "$$$I Kings 1:1\r\n"
    "\u0648 \u062F\u0627\u0648\u062F \u067E\u0627\u062F\u0634\u0627\u0647 \u067E\u06CC\u0631 \u0634\u062F\r\n"
    "$$$ II Kings 1:1\r\n"
    "\u0648 \u0645\u0648\u0622\u0628 \u0639\u0627\u0635\u06CC \u0634\u062F\u0646\u062F\r\n"
    "$$$Psalms 3:0\r\n"
    "<title>\u0645\u0632\u0645\u0648\u0631 \u062F\u0627\u0648\u062F</title>\r\n"
    "$$$Psalms 3:1\r\n"
    "\u0627\u06CC \u062E\u062F\u0627\u0648\u0646\u062F\r\n"
    "$$$Psalms 3:2\r\n"
    "$$$Psalms 3:3\r\n"
    "\u0627\u0645\u0627 \u062A\u0648 \u0633\u067E\u0631 \u0647\u0633\u062A\u06CC\r\n"
    "$$$Psalms 4:0\r\n"
    "$$$Psalms 4:1\r\n"
    "\u0627\u06CC \u062E\u062F\u0627\u06CC \u0639\u062F\u0627\u0644\u062A \u0645\u0646\r\n"
    "$$$Song of Solomon 1:1\r\n"
    "<title type=\"parallel\">\u063A\u0632\u0644 \u063A\u0632\u0644\u0647\u0627</title>\r\n"
    "$$$[ Testament 2 Heading ]\r\n"
    "$$$III John 1:1\r\n"
    "\u0645\u0646 \u06A9\u0647 \u067E\u06CC\u0631\u0645\r\n"
    "$$$Revelation of John 1:1\r\n"
    "\u0645\u06A9\u0627\u0634\u0641\u0647 \u0639\u06CC\u0633\u06CC \u0645\u0633\u06CC\u062D\r\n";

// What the source above has to become. Text ahead of the first header, bracketed headings and
// markup are gone. The title of Genesis 0:0 is dropped, while that of Psalms 3:0 moves to the head
// of verse 1. Psalms 3:2 and 4:0 hold no text and disappear. A title inside a verse entry stays in
// front of its text, as in Genesis 1:1.
const QStringList GoldenExport = {
    "$$$ Genesis 1:1",
    "\u0622\u0641\u0631\u06CC\u0646\u0634 \u062F\u0631 \u0627\u0628\u062A\u062F\u0627 \u062E\u062F\u0627 "
    "\u0622\u0633\u0645\u0627\u0646\u0647\u0627 \u0631\u0627 \u0622\u0641\u0631\u06CC\u062F.",
    "$$$ Genesis 1:2",
    "\u0648 \u0632\u0645\u06CC\u0646 \u062A\u0647\u06CC \u0628\u0648\u062F",
    "$$$ Genesis 1:10",
    "\u0648 \u062E\u062F\u0627 \u062E\u0634\u06A9\u06CC \u0631\u0627 \u0632\u0645\u06CC\u0646 \u0646\u0627\u0645\u06CC\u062F",
    "$$$ 1Kings 1:1",
    "\u0648 \u062F\u0627\u0648\u062F \u067E\u0627\u062F\u0634\u0627\u0647 \u067E\u06CC\u0631 \u0634\u062F",
    "$$$  II Kings 1:1",
    "\u0648 \u0645\u0648\u0622\u0628 \u0639\u0627\u0635\u06CC \u0634\u062F\u0646\u062F",
    "$$$ Psalms 3:1",
    "\u0645\u0632\u0645\u0648\u0631 \u062F\u0627\u0648\u062F",
    "\u0627\u06CC \u062E\u062F\u0627\u0648\u0646\u062F",
    "$$$ Psalms 3:3",
    "\u0627\u0645\u0627 \u062A\u0648 \u0633\u067E\u0631 \u0647\u0633\u062A\u06CC",
    "$$$ Psalms 4:1",
    "\u0627\u06CC \u062E\u062F\u0627\u06CC \u0639\u062F\u0627\u0644\u062A \u0645\u0646",
    "$$$ So 1:1",
    "\u063A\u0632\u0644 \u063A\u0632\u0644\u0647\u0627",
    "$$$ 3John 1:1",
    "\u0645\u0646 \u06A9\u0647 \u067E\u06CC\u0631\u0645",
    "$$$ Re 1:1",
    "\u0645\u06A9\u0627\u0634\u0641\u0647 \u0639\u06CC\u0633\u06CC \u0645\u0633\u06CC\u062D",
};

// Reads a result through the program's own loader. A file that cannot be read is reported with its
// path, and the caller's comparison still runs on whatever was loaded.
QStringList Load(const QString &path)
{
    TStringList lines;
    EXPECT_TRUE(StrngLst::LoadFromFileExtended(lines, path)) << path.toStdString();
    return lines.ToQStringList();
}

// Gives each test an empty work folder inside a scratch directory and makes the converter find it
// through the program's registry query. The query, the note maps and the custom routines are
// global, so TearDown has to undo them.
class FarsiConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scratch = std::make_unique<ScratchRunner>("farsi");
        work = scratch->folder + "/work/";
        ASSERT_TRUE(QDir().mkpath(work));
        // Only the work folder's key gets an answer; other keys read as empty. The function
        // captures this fixture, so it must not stay installed once the fixture is gone, which
        // Services::ResetAll in TearDown sees to.
        Services::ShellQueries.IniRegistryRead.Set(
            [this](const QString &key) { return key == "DeveloperWorkFolder" ? work : QString(); });
    }
    void TearDown() override
    {
        DLLNotes::FreeNoteMaps();
        Services::ResetAll();
        // Needed for the test that installs the builders' services, since the converter would
        // otherwise remain in the custom tool for later tests.
        ConversionTools::ResetCustomRoutines();
        // The scratch runner goes last, after the global state has been released.
        scratch.reset();
    }
    // "_Farsi" as a registered Bible text whose notes map lacks Ge 1:5 and 1:6.
    void RegisterFarsiModule(ScratchCatalogue &catalogue)
    {
        catalogue.AddTextSet("_Farsi", mcBibleText, scratch->folder + "/_Farsi");
        ASSERT_TRUE(BibleFil::BibleCtl->FindModule("_Farsi"));
        // The module itself is asked where its map lies, and access is ended before the file is
        // overwritten.
        const QString map = BibleFil::BibleCtl->GetModuleIndexPath();
        BibleFil::BibleCtl->EndAccess();
        // The map is kept by note number, the New Testament first: Genesis
        // 1:1 is note 7958.
        QByteArray bits(31102 / 8 + 1, char(0xFF));
        // All bits start as set, and two are cleared, the highest bit of a byte standing for its
        // lowest note. Genesis 1:5 is note 7962: bit index 7961 lies in byte 995 with mask 0x40.
        // Genesis 1:6 is the next bit, mask 0x20, so byte 995 ends as 0x9F.
        for (int note : {7957 + 5, 7957 + 6})
            bits[(note - 1) / 8] = char(quint8(bits[(note - 1) / 8]) & ~(0x80 >> ((note - 1) % 8)));
        ASSERT_TRUE(KyvTest::WriteAll(map, bits));
    }

    std::unique_ptr<ScratchRunner> scratch;
    QString work;
};

TEST_F(FarsiConverterTest, PreparedTextBecomesTheExportTextAndItsLog)
{
    ScratchCatalogue catalogue;
    // Must come before the conversion, as the missing verses in the log are taken from this
    // module's map.
    RegisterFarsiModule(catalogue);
    ASSERT_TRUE(KyvTest::WriteAll(work + "Farsi.Txt", QByteArray(FarsiSource)));
    ASSERT_TRUE(CnvtFarsi2::CreateFarsiExpFile());
    EXPECT_EQ(Load(work + "_Farsi.Exp"), GoldenExport);
    // The source text lacks far more than two verses, yet only Genesis 1:5 and 1:6 are listed: the
    // count follows the map's cleared bits and not the gaps in the text. Neighbouring missing
    // verses are written as one range.
    const QStringList log = {
        "Blank Lines Deleted: 4",
        "Empty Entries: $$$ Psalms 4:0",
        "Book Title: $$$ Genesis 0:0",
        "Psalm Titles: $$$ Psalms 3:0",
        "Ge 1:5 to Ge 1:6",
        "Total Missing Verses: 2",
    };
    EXPECT_EQ(Load(work + "Log.Txt"), log);
    // The export text is written with CR LF like every file of the program.
    EXPECT_TRUE(KyvTest::ReadAll(work + "_Farsi.Exp").contains("$$$ Genesis 1:2\r\n"));
}

// Each header form through the table on its own.
TEST_F(FarsiConverterTest, HeadersOfNumberedBooksAndLongNames)
{
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"$$$I Kings 1:1", "$$$ 1Kings 1:1"},
        {"$$$II Kings 1:1", "$$$ 2Kings 1:1"},
        {"$$$III John 1:1", "$$$ 3John 1:1"},
        {"$$$ II Kings 1:1", "$$$  II Kings 1:1"},
        {"$$$Song of Solomon 2:1", "$$$ So 2:1"},
        {"  $$$Revelation of John 22:21  ", "$$$ Re 22:21"},
        {"$$$Isaiah 1:1", "$$$ Isaiah 1:1"},
    };
    for (const auto &c : cases) {
        // The text line is needed because an entry without text is dropped together with its
        // header. value(0) yields an empty string instead of failing hard should no line be left.
        QStringList lines = {c.in, "text"};
        QStringList log;
        CnvtFarsi2::ConvertLines(lines, log);
        EXPECT_EQ(lines.value(0), QString::fromUtf8(c.out)) << c.in;
    }
}

// Verse 10, 20 ... and chapter 10, 20 ... are ordinary entries: only a verse
// number of 0 makes a title entry.
TEST_F(FarsiConverterTest, TensAreNoTitleEntries)
{
    // Psalms 10:1 has a 0 right before the colon and 20:10 ends in one, so a test for the digit
    // alone would take both for titles; only 20:0 is one.
    QStringList lines = {"$$$Psalms 10:1", "a", "$$$Psalms 20:0", "title", "$$$Psalms 20:1", "b",
                         "$$$Psalms 20:10", "c", "$$$Psalms 20:11", "d"};
    QStringList log;
    CnvtFarsi2::ConvertLines(lines, log);
    // The header of 20:0 goes, and its title becomes the first text line of 20:1, ahead of "b".
    EXPECT_EQ(lines, QStringList({"$$$ Psalms 10:1", "a", "$$$ Psalms 20:1", "title", "b", "$$$ Psalms 20:10", "c",
                                  "$$$ Psalms 20:11", "d"}));
    EXPECT_EQ(log, QStringList({"Blank Lines Deleted: 0", "Psalm Titles: $$$ Psalms 20:0"}));
}

TEST_F(FarsiConverterTest, WithoutInputOrHeaderOnlyTheLogIsWritten)
{
    // SetUp leaves the work folder empty, so this first run finds no Farsi.Txt. It must fail
    // without leaving an export file but still say why in the log.
    EXPECT_FALSE(CnvtFarsi2::CreateFarsiExpFile());
    EXPECT_FALSE(QFileInfo::exists(work + "_Farsi.Exp"));
    QStringList log = Load(work + "Log.Txt");
    // Asserted, since the next line reads the first element.
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("Input file not found: <" + work + "Farsi.Txt>")) << log[0].toStdString();

    ASSERT_TRUE(KyvTest::WriteAll(work + "Farsi.Txt", "Only text,\r\nno header at all\r\n"));
    EXPECT_FALSE(CnvtFarsi2::CreateFarsiExpFile());
    EXPECT_FALSE(QFileInfo::exists(work + "_Farsi.Exp"));
    log = Load(work + "Log.Txt");
    // Two lines and not three: the second run replaces the log of the first.
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[0], "Blank Lines Deleted: 0");
    EXPECT_TRUE(log[1].startsWith("No note header")) << log[1].toStdString();
}

// The builders' installation puts the converter into the custom tool, which
// starts it for a desktop titled with "Farsi".
TEST_F(FarsiConverterTest, InstalledAsTheCustomToolOfAFarsiDesktop)
{
    Builders::InstallServices();
    EXPECT_TRUE(ConversionTools::CustomRoutines().CreateFarsiExpFile.IsInstalled());
    // The routine is chosen by the word in the desktop's title, whatever else the title says.
    EXPECT_EQ(ConversionTools::ConvertTextRoutines("Farsi Bible work"), QStringList({"CreateFarsiExpFile"}));
    ASSERT_TRUE(KyvTest::WriteAll(work + "Farsi.Txt", "$$$Genesis 1:1\r\ntext\r\n"));
    // Called through the installed entry, as the tool does it. RegisterFarsiModule is not used in
    // this test, so the export text does not depend on that module.
    ConversionTools::CustomRoutines().CreateFarsiExpFile();
    EXPECT_EQ(Load(work + "_Farsi.Exp"), QStringList({"$$$ Genesis 1:1", "text"}));
}

} // namespace
