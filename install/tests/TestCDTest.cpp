// Disc verification on a disc image: the image is locked (its file list and
// CRC words written), verified, and then damaged in the ways a disc goes bad.
#include "InstallFixture.h"

#include "compiler/KjvModule.h"
#include "install/TestCD.h"

namespace {

// Writes a file, making its folder first.
bool PutImage(const QString &path, const QByteArray &bytes)
{
    // Damaging and restoring a file both go through here, since an existing file is simply
    // rewritten. A folder that cannot be made shows only as the write below failing.
    QDir().mkpath(QFileInfo(path).path());
    return KyvTest::WriteAll(path, bytes);
}

// Each test gets a fresh image below the scratch root. Both paths end in a slash because the tests
// append file names to them directly.
class TestCDTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        image_ = Made("/Image/");
        // The program folder lies one level inside the image, and list lines count from the image:
        // Kyv/Bible/KJV/Text.Dat is listed as \kyv\bible\kjv\text.dat.
        program_ = Made("/Image/Kyv/");
    }

    // A small disc image: two module folders and a few loose files.
    void SmallImage()
    {
        PutImage(program_ + "Bible/KJV/Text.Dat", "In the beginning God created the heaven and the earth.");
        // The third line is the title that the update test expects in the summary.
        PutImage(program_ + "Bible/KJV/Version.Ext", "KJV\r\n1\r\nKing James Version\r\n");
        // This is the only file in its folder, so removing it also empties the module; the update
        // test relies on that.
        PutImage(program_ + "Notes/Sermons00/n00001", "A sermon on Genesis 1");
        PutImage(program_ + "Kyv.Exe", "program");            // left out by name
        PutImage(program_ + "Manual.pdf", "manual");          // left out by type
        PutImage(image_ + "Autorun.inf", "[autorun]");        // outside the program folder
        PutImage(image_ + "Other/Readme.txt", "elsewhere");   // another top folder
        PutImage(program_ + "Bible/KJV/Old.Bak", "old");      // a backup file
    }

    // Locks the image through the caller's own object, so that the test can read ErrorList,
    // StatusText and CDSize afterwards.
    bool Lock(TestCD::TDiscCheck &check)
    {
        if (!check.SetDiscFolder(program_)) {
            // A new image has no list yet: the list names the folder.
            PutImage(program_ + TestCD::ListFileName, "");
            // The second try works because the empty list now marks the folder as a disc. LockDVD
            // then replaces that list with the real one.
            if (!check.SetDiscFolder(program_))
                return false;
        }
        return check.LockDVD();
    }

    // Every call uses a new checker, so errors of an earlier run cannot leak into this one. If the
    // folder is refused, the result is false and errors keeps its old content; a test that expects
    // a failure should therefore look at the errors too.
    bool Verify(QStringList *errors = nullptr)
    {
        TestCD::TDiscCheck check;
        // The path of the list file is given here and the bare folder in Lock; SetDiscFolder takes
        // either.
        if (!check.SetDiscFolder(program_ + "filechk.lst"))
            return false;
        const bool passed = check.Verify();
        if (errors)
            *errors = check.ErrorList;
        return passed;
    }

    QString image_, program_;
};

} // namespace

TEST(TestCDWord, IsModbusOverNameAndBytesFoldedIntoATime)
{
    // CRC-16/MODBUS of "123456789" is 0x4B37, already a valid time.
    EXPECT_EQ(TestCD::CrcWord("", "123456789"), 0x4B37);
    // The name is part of the word, so two files with equal bytes but different names still get
    // different words.
    EXPECT_NE(TestCD::CrcWord("text.dat", "123456789"), TestCD::CrcWord("text.dau", "123456789"));
    // Blocks do not change the word.
    const QByteArray big(100000, 'x');
    EXPECT_EQ(TestCD::CrcWord("big.dat", big), TestCD::CrcWord("big.dat", big));
    for (const char *name : {"a", "text.dat", "Version.Ext"}) {
        const uint16_t word = TestCD::CrcWord(name, big);
        // The word has the layout of a DOS file time: five bits of hours, six of minutes, five of
        // two-second units. 0x4B37 splits into 9, 25 and 23, which is 09:25:46. An unfolded 0xFFFF
        // would give 31, 63 and 31, all out of range.
        EXPECT_LT(word >> 11, 24);
        EXPECT_LT((word >> 5) & 63, 60);
        EXPECT_LT(word & 31, 30);
    }
}

TEST(TestCDNames, SkippedFilesAndListLines)
{
    // Case does not matter, and a whole name has to match: Install.exe is left out but
    // Installer.txt is not. The CRC file is left out, while the list itself is kept and so gets a
    // word of its own.
    const struct {
        const char *name;
        bool skipped;
    } names[] = {{"KyvSetup.exe", true}, {"kyv.ini", true},      {"cdverify.exe", true}, {"langDEUCommon.801", true},
                 {"Common.801", true},   {"Guide.PDF", true},    {"app.apk", true},      {"filechk.crc", true},
                 {"Install.exe", true},  {"Text.Dat", false},    {"filechk.lst", false}, {"Installer.txt", false},
                 {"\\kyv\\kjv\\text.dat", false}};
    for (const auto &n : names)
        EXPECT_EQ(TestCD::SkipFile(n.name), n.skipped) << n.name;

    // A usable line starts with a single backslash at the image root and goes down from there.
    // Climbing up, a drive letter, a server name and an empty path part are each refused.
    const struct {
        const char *line;
        bool safe;
    } lines[] = {{"\\kyv\\kjv\\text.dat", true}, {"\\kyv\\..\\..\\etc\\passwd", false}, {"\\..\\secret", false},
                 {"c:\\kyv\\text.dat", false},   {"\\\\server\\share\\x", false},      {"\\kyv/../x", false},
                 {"\\kyv\\\\x", false}};
    for (const auto &l : lines)
        EXPECT_EQ(TestCD::IsSafeListLine(l.line), l.safe) << l.line;

    // Text from the list's file name onwards is cut off, and a folder without a closing slash gets
    // one.
    EXPECT_EQ(TestCD::FixPath("/media/disc/Kyv/filechk.lst extra"), "/media/disc/Kyv/");
    EXPECT_EQ(TestCD::FixPath("/media/disc/Kyv"), "/media/disc/Kyv/");
    EXPECT_TRUE(TestCD::IsEnglishModule("/media/disc/Kyv/BibleUsr/KJV/Version.Ext"));
    EXPECT_FALSE(TestCD::IsEnglishModule("/media/disc/Kyv/BibleDEU/LUT/Version.Ext"));
}

TEST_F(TestCDTest, ALockedImagePassesAndListsItsFilesInLowerCase)
{
    SmallImage();
    TestCD::TDiscCheck check;
    ASSERT_TRUE(Lock(check)) << check.ErrorList.join('\n').toStdString();
    const QStringList listed = TestCD::DecodeList(KyvTest::ReadAll(program_ + "filechk.lst"));
    // Of the eight files put on the image three are listed, and the list names itself as the
    // fourth line.
    EXPECT_EQ(listed, (QStringList{"\\kyv\\bible\\kjv\\text.dat", "\\kyv\\bible\\kjv\\version.ext", "\\kyv\\filechk.lst",
                                   "\\kyv\\notes\\sermons00\\n00001"}));
    EXPECT_TRUE(KyvTest::ReadAll(program_ + "filechk.lst").contains("\r\n"));
    // Each line has one two-byte word, so four lines make a CRC file of 8 bytes.
    EXPECT_EQ(QFileInfo(program_ + "filechk.crc").size(), 2 * listed.size());
    // Files left out are reported, never deleted.
    EXPECT_TRUE(check.ErrorList.join('\n').contains("DVD Cleanup: File left out <" + image_ + "Kyv/Bible/KJV/Old.Bak>"));
    EXPECT_TRUE(QFileInfo::exists(program_ + "Bible/KJV/Old.Bak"));
    EXPECT_TRUE(check.StatusText.startsWith(check.CD_Passed + " "));

    QStringList errors;
    EXPECT_TRUE(Verify(&errors)) << errors.join('\n').toStdString();
}

// The image is put back after each kind of damage, so each error list holds that one fault alone.
TEST_F(TestCDTest, DamageIsFound)
{
    SmallImage();
    TestCD::TDiscCheck lock;
    ASSERT_TRUE(Lock(lock));
    const QByteArray text = KyvTest::ReadAll(program_ + "Bible/KJV/Text.Dat");
    const QByteArray crc = KyvTest::ReadAll(program_ + "filechk.crc");
    QStringList errors;

    // One flipped byte.
    QByteArray flipped = text;
    // Byte 5 is the e of "the", 0x65, which becomes 0x64, a d. The length stays the same, so only
    // the CRC can tell.
    flipped[5] = char(flipped[5] ^ 0x01);
    PutImage(program_ + "Bible/KJV/Text.Dat", flipped);
    EXPECT_FALSE(Verify(&errors));
    EXPECT_EQ(errors, QStringList{"File is damaged: \\kyv\\bible\\kjv\\text.dat"});
    PutImage(program_ + "Bible/KJV/Text.Dat", text);
    EXPECT_TRUE(Verify());

    // One renamed file.
    ASSERT_TRUE(QFile::rename(program_ + "Notes/Sermons00/n00001", program_ + "Notes/Sermons00/n00002"));
    EXPECT_FALSE(Verify(&errors));
    // Just the listed name that cannot be opened counts; the unlisted n00002 adds no error.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Cannot open file: ")) << errors[0].toStdString();
    ASSERT_TRUE(QFile::rename(program_ + "Notes/Sermons00/n00002", program_ + "Notes/Sermons00/n00001"));

    // A CRC file one word longer than the list: the list is corrupted.
    PutImage(program_ + "filechk.crc", crc + QByteArray(2, '\0'));
    // Four lines now face five words, 10 bytes instead of 8.
    EXPECT_FALSE(Verify(&errors));
    EXPECT_EQ(errors, QStringList{"File is damaged: " + program_ + "filechk.lst"});
    PutImage(program_ + "filechk.crc", crc);
    EXPECT_TRUE(Verify());
}

TEST_F(TestCDTest, ListLinesLeavingTheDiscAreErrorsAndNotRead)
{
    PutImage(root_ + "/Outside.txt", "not on the disc");
    const QStringList lines = {"\\..\\outside.txt", "\\kyv\\filechk.lst"};
    PutImage(program_ + "filechk.lst", TestCD::EncodeList(lines));
    // The word for the outside file is correct, so following the line would find a sound file. The
    // error expected below can then only come from refusing the path.
    const uint16_t outside = TestCD::CrcWord("outside.txt", "not on the disc");
    const uint16_t list = TestCD::CrcWord("filechk.lst", TestCD::EncodeList(lines));
    QByteArray words;
    // Words stand in the order of the list lines, low byte first: 0x4B37 is stored as 37 4B.
    for (uint16_t w : {outside, list})
        words.append(char(w & 0xFF)).append(char(w >> 8));
    PutImage(program_ + "filechk.crc", words);
    QStringList errors;
    EXPECT_FALSE(Verify(&errors));
    EXPECT_EQ(errors, QStringList{"File is damaged: \\..\\outside.txt"});
}

TEST_F(TestCDTest, TheCheckStopsAfterTheHundredAndFirstDamagedFile)
{
    for (int i = 0; i < 130; ++i)
        PutImage(program_ + QString("Pictures/p%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "picture");
    TestCD::TDiscCheck lock;
    ASSERT_TRUE(Lock(lock));
    // Both texts are seven bytes long, so the sizes give nothing away.
    for (int i = 0; i < 130; ++i)
        PutImage(program_ + QString("Pictures/p%1.jpg").arg(i, 3, 10, QLatin1Char('0')), "damaged");
    TestCD::TDiscCheck check;
    ASSERT_TRUE(check.SetDiscFolder(program_));
    EXPECT_FALSE(check.Verify());
    // All 130 pictures are damaged, so a count of 101 shows that the check broke off early.
    EXPECT_EQ(check.Errors, 101);
    EXPECT_EQ(check.ErrorList.size(), 101);
    EXPECT_EQ(check.StatusText, check.CD_Failed);
}

TEST_F(TestCDTest, AnImageWithTheKingJamesModulePasses)
{
    QString error;
    const QString kjv = KjvModule::Folder(&error);
    // The skip leaves the test here, before the empty folder name could be used to build paths.
    if (kjv.isEmpty())
        GTEST_SKIP() << "no compiled King James module: " << error.toStdString();
    const QString module = Made("/Image/Kyv/Bible/KJV/");
    for (const QString &name : QDir(kjv).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(kjv + name, module + name));
    TestCD::TDiscCheck lock;
    ASSERT_TRUE(Lock(lock));
    EXPECT_GT(lock.CDSize, 0);
    QStringList errors;
    EXPECT_TRUE(Verify(&errors)) << errors.join('\n').toStdString();

    QFile text(module + "Text.Dat");
    ASSERT_TRUE(text.open(QIODevice::ReadWrite));
    text.seek(text.size() / 2);
    char byte = 0;
    text.getChar(&byte);
    // Reading moved the position on by one; without going back, the changed byte would overwrite
    // its neighbour.
    text.seek(text.size() / 2);
    text.putChar(char(byte ^ 0x40));
    // Closing writes the change out before Verify reads the file.
    text.close();
    EXPECT_FALSE(Verify(&errors));
    EXPECT_EQ(errors, QStringList{"File is damaged: \\kyv\\bible\\kjv\\text.dat"});
}

TEST_F(TestCDTest, AnUpdateReportsWhatWentMissingAndSummarisesTheTitles)
{
    SmallImage();
    TestCD::TDiscCheck lock;
    ASSERT_TRUE(Lock(lock));
    // The update brings the new disc's list.
    const QString update = Made("/Update/Kyv/");
    // This list still names the sermon removed below, which is how the loss is noticed.
    PutImage(update + "filechk.lst", KyvTest::ReadAll(program_ + "filechk.lst"));
    PutImage(update + "BibleDEU/LUT/Version.Ext", "LUT\r\n1\r\nLuther Bibel\r\n");
    ASSERT_TRUE(QFile::remove(program_ + "Notes/Sermons00/n00001"));

    TestCD::TDiscCheck check;
    ASSERT_TRUE(check.SetDiscFolder(program_));
    int asked = 0;
    // The question is answered with yes once and the copying goes ahead; the result is still false
    // because of the missing file.
    EXPECT_FALSE(check.UpdateDVD(update, [&asked] {
        ++asked;
        return true;
    }));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFileInfo::exists(program_ + "BibleDEU/LUT/Version.Ext"));
    EXPECT_TRUE(check.ErrorList.contains("Missing File: \\kyv\\notes\\sermons00\\n00001"));
    // The lost file was all its folder held, so the folder is reported as a missing module as
    // well.
    EXPECT_TRUE(check.ErrorList.contains("Missing Module: \\kyv\\notes\\sermons00"));
    const QString summary = QString::fromLatin1(KyvTest::ReadAll(KyvTypes::UDPath + "Summary.Txt"));
    EXPECT_TRUE(summary.startsWith("(-------------------- English Modules -------------------)\r\n\r\nKing James Version\r\n"))
        << summary.toStdString();
    EXPECT_TRUE(QFileInfo::exists(KyvTypes::UDPath + "DVDErrors.Txt"));

    // An update folder without its list copies nothing.
    TestCD::TDiscCheck refused;
    ASSERT_TRUE(refused.SetDiscFolder(program_));
    EXPECT_FALSE(refused.CopyDVDUpdate(root_ + "/Nowhere/", {}));
    // The refusal is shown to the user as a message, with the path following the opening words.
    EXPECT_TRUE(Shown().last().startsWith("Invalid DVD Update Path <"));
}
