/*
 * Tests how a catalogue entry is filled from the version record of the module that is current. The
 * fixture holds that record as a TDBControl and hands it to the code under test through the hooks
 * of BibleDatServices, which also collect error messages and decide which categories are valid. A
 * test changes the record, calls AddModuleFromVersionData with a folder and reads the new entry
 * back through the catalogue's getters. The hooks are shared state, so they are reset before and
 * after each test of the fixture.
 */
#include "CatalogueFixture.h"

#include "core/MsgIds.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"

#include <QDateTime>
#include <QFile>

namespace {

class AddFromVersionTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        BibleDatServices::ResetHooks();
        // Hands out the address of the member, not a copy, so a change that a test makes to
        // version counts for its next call.
        BibleDatServices::Hooks().CurrentVersion.Set([this]() -> const TDBControl * { return &version; });
        // Keeps the message number and its argument as one string, so that a test can compare both
        // at once.
        BibleDatServices::Hooks().ErrMsgRtn.Set([this](int id, const QString &argument) {
            errors << QString::number(id) + " " + argument;
        });
        // Accepts just the two categories given to the record below.
        BibleDatServices::Hooks().IsValidCategory.Set([](int n) { return n == 10 || n == 20; });
        version.SetModuleAbr("KJV");
        version.SetModuleCode(mcBible);
        version.SetCodePage(CDPG_Greek);
        version.SetLanguageCode(lcGerman);
        version.SetModuleTitle("King James Version");
        version.SetFontName("Gentium");
        version.SetFixedFontName("Courier");
        version.SetModuleNoteIndex(3);
        version.SetReverseTextFlg(true);
        version.SetTotalCompileErrors(12);
        version.SetAuthor("User Generated Module");
        // In falling order on purpose of the check: the catalogue must give "020 010", which shows
        // that the order is kept and each number is padded to three digits.
        version.FVersionExt.Categories = {20, 10};
        version.SetSmartScrollingFlg(true);
        version.SetUnicodeTokens(true);
        version.SetUseModuleFont(true);
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they must go before it is destroyed.
        BibleDatServices::ResetHooks();
        CatalogueTest::TearDown();
    }

    TDBControl version;
    QStringList errors;
};

TEST_F(AddFromVersionTest, EntryIsFilledFromTheVersionRecord)
{
    const QString path = Folder("KJV");
    ASSERT_TRUE(KyvTest::WriteAll(path + "Text.Dat", "x"));
    QFile text(path + "Text.Dat");
    ASSERT_TRUE(text.open(QIODevice::ReadWrite));
    // A fixed past time on "Text.Dat" makes the expected date independent of the day the test
    // runs. "Version.Dat" is written afterwards with the current time, and the expected 2021/03/04
    // shows that it is not the file dated.
    ASSERT_TRUE(text.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(12, 0)), QFileDevice::FileModificationTime));
    text.close();
    ASSERT_TRUE(KyvTest::WriteAll(path + "Version.Dat", "newer but not a data file"));

    TBibleCtl catalogue;
    ASSERT_TRUE(catalogue.AddModuleFromVersionData(path));
    EXPECT_EQ(catalogue.GetModuleAbr(), "KJV");
    EXPECT_EQ(catalogue.GetModuleCode(), mcBible);
    EXPECT_EQ(catalogue.GetModuleNoteType(), VSN);
    EXPECT_EQ(catalogue.GetModuleCodePage(), CDPG_Greek);
    EXPECT_EQ(catalogue.GetModuleLanguageCode(), lcGerman);
    EXPECT_EQ(catalogue.GetModuleDBCode(), dbBinary);
    EXPECT_EQ(catalogue.GetModuleIndex(), 0);
    EXPECT_EQ(catalogue.GetModulePath(), path.chopped(1));   // the catalogue keeps folders without the separator
    EXPECT_EQ(catalogue.GetModuleTitle(), "King James Version");
    EXPECT_EQ(catalogue.GetModuleStoredFontName(), "Gentium");
    EXPECT_EQ(catalogue.GetModuleFixedFontName(), "Courier");
    EXPECT_EQ(catalogue.GetModuleAssociatedBibleVersion(), "KJV");   // a Bible is its own associated Bible
    EXPECT_TRUE(catalogue.GetModuleExtension());
    EXPECT_EQ(catalogue.GetModuleNoteIndex(), 3);
    EXPECT_TRUE(catalogue.GetModuleReverseText());
    // Follows from the author "User Generated Module"; the next test sets another author and
    // expects false.
    EXPECT_TRUE(catalogue.GetModuleUserCompiled());
    EXPECT_EQ(catalogue.GetModuleErrorCount(), 12);
    EXPECT_EQ(catalogue.GetModuleDate(), "2021/03/04");   // the stored date keeps its first 10 characters
    EXPECT_EQ(catalogue.GetModuleAuthor(), "User Generated Module");
    EXPECT_EQ(catalogue.GetModuleCategories(), "020 010");
    EXPECT_TRUE(catalogue.GetModuleSmartScrolling());
    EXPECT_TRUE(catalogue.GetModuleUnicode());
    EXPECT_TRUE(catalogue.GetModuleUseSpecialFont());
    EXPECT_FALSE(catalogue.GetModuleBibleSquareBracketsAsBrackets());
    EXPECT_TRUE(catalogue.FindModule("KJV"));
    EXPECT_TRUE(errors.isEmpty());
}

// Both halves use one catalogue. Each add leaves the new entry current, so the getters after the
// second call read "TSK" and not "MHC".
TEST_F(AddFromVersionTest, CommentaryWithoutAssociatedBibleKeepsItEmpty)
{
    version.SetModuleAbr("MHC");
    version.SetModuleCode(mcNotes);
    version.SetAuthor("Henry");
    TBibleCtl catalogue;
    ASSERT_TRUE(catalogue.AddModuleFromVersionData(Folder("MHC")));
    EXPECT_EQ(catalogue.GetModuleAssociatedBibleVersion(), "");
    EXPECT_FALSE(catalogue.GetModuleUserCompiled());

    version.SetModuleAbr("TSK");
    version.SetAssociatedBibleVersion("KJV");
    ASSERT_TRUE(catalogue.AddModuleFromVersionData(Folder("TSK")));
    EXPECT_EQ(catalogue.GetModuleAssociatedBibleVersion(), "KJV");
}

// The same fixture record is added twice with different codes: mcBibleText is entered as mcBible,
// and mcBook under the abbreviation "MornEve" becomes the devotional code.
TEST_F(AddFromVersionTest, TextCodesAndDevotionalsGetTheirCatalogueCodes)
{
    TBibleCtl catalogue;
    version.SetModuleCode(mcBibleText);
    ASSERT_TRUE(catalogue.AddModuleFromVersionData(Folder("KJV")));
    EXPECT_EQ(catalogue.GetModuleCode(), mcBible);
    version.SetModuleAbr("MornEve");
    version.SetModuleCode(mcBook);
    ASSERT_TRUE(catalogue.AddModuleFromVersionData(Folder("MornEve")));
    EXPECT_EQ(catalogue.GetModuleCode(), mcDailyDevotionalMorningEvening);
}

TEST_F(AddFromVersionTest, ACodeWithoutNoteTypeIsRefused)
{
    version.SetModuleCode(mcUndefined);
    TBibleCtl catalogue;
    EXPECT_FALSE(catalogue.AddModuleFromVersionData(Folder("KJV")));
    // Comparing the whole list also proves that the refusal is reported exactly once.
    EXPECT_EQ(errors, QStringList({QString::number(Msgs::ErrorInvalidModuleCode) + " KJV - 9"}));
    EXPECT_FALSE(catalogue.FindModule("KJV"));
}

// Needs no fixture, as the folder, error count and user mark are passed in. The scratch folder
// yields no date, so the result holds the markers alone.
TEST(ModuleDateOfFolder, MarkersFollowTheDate)
{
    const QString path = KyvTest::ScratchDir("dated") + "/";
    EXPECT_EQ(BibleDatServices::ModuleDateOfFolder(path, 0, false), "");
    // Eleven errors are noted and ten, in the next call, are not, so the marker starts above 10.
    EXPECT_EQ(BibleDatServices::ModuleDateOfFolder(path, 11, true), ",Errors=11,User");
    EXPECT_EQ(BibleDatServices::ModuleDateOfFolder(path, 10, false), "");
}

} // namespace
