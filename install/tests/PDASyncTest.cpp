// The device file layer and the module transfer to the companion reader's data
// folder: canonical names, the clean-up after a deletion, the hyper-index
// pairs made from fast indexes, fonts, text note sets with their synthesised
// version record, and the removal of one module.
#include "InstallFixture.h"

#include "compiler/KjvModule.h"
#include "core/CommonNoteSets.h"
#include "core/IOLibFolders.h"
#include "core/NeighbourServices.h"
#include "engine/BibleDat.h"
#include "engine/BibleFilNoteControl.h"
#include "install/PDASync.h"
#include "install/PocketPC.h"

#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ArchiveTest;

namespace {

// Keeps each status line in order of arrival, so a test can look for the exact path a transfer or
// removal reported. Progress values are dropped.
class TRecordedStatus : public PDASync::TPDAStatus {
public:
    void UpdateStatus(const QString &text) override { Lines << text; }
    void SetProgress(int) override {}
    QStringList Lines;
};

// Base of the device tests. It points XDG_DATA_HOME at a scratch folder, below which the sandbox
// device has its data folder, and fills the note set catalogue. Tests put sources in the catalogue
// through Compiled or TextSet, run a transfer, and then compare what lies below Root().
class DeviceTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        // qgetenv gives an empty array for an unset variable as well as for an empty one, so
        // whether it was set is kept apart. Without the flag TearDown could not tell whether to
        // restore or to unset it.
        hadXdg_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        savedXdg_ = qgetenv("XDG_DATA_HOME");
        // This must come before the first device call of a test, because the paths the tests
        // expect from PocketPC are built on this folder.
        qputenv("XDG_DATA_HOME", Made(QStringLiteral("/xdg/")).toUtf8());
        BibleFil::InstallNoteSetCatalogue();
    }

    void TearDown() override
    {
        Common::ResetNoteSetCatalogue();
        if (hadXdg_)
            qputenv("XDG_DATA_HOME", savedXdg_);
        else
            qunsetenv("XDG_DATA_HOME");
        InstallTest::TearDown();
    }

    // Ends with a slash, so callers append relative names directly.
    QString Root() const { return root_ + QStringLiteral("/xdg/ValdruneLite/"); }

    // A compiled module in the catalogue: its files (name -> bytes) in a new
    // folder Source/Abr/.
    QString Compiled(const QString &abr, const QMap<QString, QByteArray> &files, bool unicode = false)
    {
        const QString folder = source_ + abr + u'/';
        WriteFolder(folder, files);
        Catalogue(abr, folder, unicode);
        return folder;
    }

    // The setters take no abbreviation. They rely on the entry just added being the current one,
    // so they must stay between the add and EndAccess.
    static void Catalogue(const QString &abr, const QString &folder, bool unicode = false, TModuleCode code = mcDictionary)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        catalogue.AddModuleWithModuleCode(abr, code);
        catalogue.SetModuleCode(code);
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModulePath(folder);
        catalogue.SetModuleUnicode(unicode);
        catalogue.EndAccess();
    }

    // A text note set Abr in Home: control file, two note files in its
    // first note folder, and its note map.
    void TextSet(const QString &home, const QString &abr, TNoteType type, TModuleCode code)
    {
        // The ASSERT lines leave only this helper when they fail. The calling test is marked as
        // failed but runs on, so later failures in the same test may only be a consequence.
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abr;
        control.NoteType = type;
        control.ModuleCode = code;
        control.Title = abr + QStringLiteral(" notes");
        // The radix is the number of notes that share a file: note 26137 belongs in the file
        // 26100, since 26137 / 50 gives 522 and 522 * 50 is 26100. The same 50 is expected back
        // from the synthesised version record.
        control.Radix = 50;
        // The letter depends on the note type: the tests find "v" files for an NTS set and "t"
        // files for a TPC set.
        const QString letter = BibleFil::GetModuleSuffix(type);
        ASSERT_TRUE(BibleFil::SaveNotesCtl(home + abr + QStringLiteral("00/") + letter + QStringLiteral("03000"), control));
        ASSERT_TRUE(Write(home + abr + QStringLiteral("01/") + letter + QStringLiteral("26100"), "note 26137"));
        ASSERT_TRUE(Write(home + abr + QStringLiteral("01/") + letter + QStringLiteral("00000"), "note 1"));
        // Only the presence and the bytes of the map matter here. A commentary must carry it over
        // as Index.Dat, while a topic set must leave it behind.
        ASSERT_TRUE(Write(home + abr + QStringLiteral(".Map"), QByteArray(3890, '\x11')));
        ASSERT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, home + abr));
        BibleFil::BibleCtl->EndAccess();
    }

    static QStringList Names(const QString &folder)
    {
        // Sorting by QDir::Name respects case, so the expected lists put capitals before small
        // letters ("Text.Dat" before "t00000"). Hidden entries are left out, and a folder that
        // does not exist gives an empty list.
        return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Identifies the file behind a name, with 0 for one that cannot be read. A target that was
    // replaced by a new file shows another number even when its bytes are the same, which is how
    // the King James test notices a needless copy.
    static quint64 Inode(const QString &path)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
    }

    // Writes a file, making its folders.
    static bool Write(const QString &path, const QByteArray &bytes)
    {
        // mkpath also succeeds for a folder that is already there, so several files can be written
        // to one folder in turn.
        return QDir().mkpath(QFileInfo(path).absolutePath()) && KyvTest::WriteAll(path, bytes);
    }

    bool hadXdg_ = false;
    QByteArray savedXdg_;
};

// ---- the device file layer

TEST_F(DeviceTest, LocalFolderAnswersAndSpecialFolders)
{
    EXPECT_TRUE(PocketPC::IsSandbox());
    EXPECT_TRUE(PocketPC::GetMenuItemCaption().isEmpty());
    EXPECT_TRUE(PocketPC::Connect());
    // The sandbox answers with its no-error text even though the code passed in is not zero.
    EXPECT_EQ(PocketPC::GetError("CeCopyFile", "x", 5), "Sandbox: No Error");
    for (const int id : {2, 5, 38})
        EXPECT_EQ(PocketPC::GetSpecialFolderPath(id), Root()) << id;
    EXPECT_EQ(PocketPC::GetSpecialFolderPath(20), Root() + "Fonts/");
    EXPECT_EQ(PocketPC::GetShortCutNamePath("Valdrune"), Root() + "Valdrune.Lnk");
    PDASync::InstallServiceHooks();
    EXPECT_TRUE(Services::InstallQueries.IsPocketPCExist());
}

// The cases pin down how a name is spelled on the device. The first letter and the first letter of
// the last extension become capitals, known names get their inner capitals (XrefNdxs), and a file
// named like its folder takes the folder's spelling. A letter with exactly five digits stays
// small, so x00100 keeps its "x" while x0010, one digit short, becomes X0010. The folder part is
// left as given.
TEST_F(DeviceTest, CanonicalNames)
{
    const struct {
        const char *given, *wanted;
    } cases[] = {
        {"/d/KJV/KJV.DAT", "/d/KJV/KJV.Dat"},         {"/d/KJV/text.dat", "/d/KJV/Text.Dat"},
        {"/d/Com01/T00001", "/d/Com01/t00001"},       {"/d/KJV/xrefndxs.dat", "/d/KJV/XrefNdxs.Dat"},
        {"/d/KJV/TEXTOPT.DAT", "/d/KJV/TextOpt.Dat"}, {"/d/KJV/paragrap.map", "/d/KJV/Paragrap.Map"},
        {"/d/Dct/X00100", "/d/Dct/x00100"},           {"/d/Dct/y00100.DAT", "/d/Dct/y00100.Dat"},
        {"/d/Dct/fonts.map", "/d/Dct/Fonts.Map"},     {"/d/Kjv/KJV.ext", "/d/Kjv/Kjv.Ext"},
        {"/d/KJV/readme", "/d/KJV/Readme"},           {"/d/KJV/x0010", "/d/KJV/X0010"},
        {"/d/KJV/a.b.c", "/d/KJV/A.b.C"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PocketPC::CanonicalFileName(c.given), c.wanted) << c.given;
}

TEST_F(DeviceTest, TargetInAnotherCaseTakesTheCanonicalNameNeverASecondFile)
{
    const QString source = source_ + "text.dat";
    ASSERT_TRUE(Write(source, "new bytes"));
    // On a file system that tells case apart, TEXT.DAT and text.dat would be two files. The copy
    // has to replace the old one, whatever its spelling, and leave a single Text.Dat.
    ASSERT_TRUE(Write(Root() + "KJV/TEXT.DAT", "old"));
    ASSERT_TRUE(PocketPC::CopyFileToDevice(source, Root() + "KJV/text.dat"));
    EXPECT_EQ(Names(Root() + "KJV"), QStringList{"Text.Dat"});
    EXPECT_EQ(KyvTest::ReadAll(Root() + "KJV/Text.Dat"), "new bytes");
}

// An existing but empty file would look like a delivered one, so a copy whose source cannot be
// opened must not leave its target behind.
TEST_F(DeviceTest, FailedCopyLeavesNoEmptyTarget)
{
    EXPECT_FALSE(PocketPC::CopyFileToDevice(source_ + "missing.dat", Root() + "KJV/Text.Dat"));
    EXPECT_FALSE(QFileInfo::exists(Root() + "KJV/Text.Dat"));
}

TEST_F(DeviceTest, DeletingAFileSparesItsSiblingsAndTheTopFolders)
{
    for (const char *file : {"A/B/C/one", "A/B/C/two", "A/B/three", "A/four"})
        ASSERT_TRUE(Write(Root() + file, "x"));
    // C still holds "two", so only the file goes. Deleting "two" then empties C, and the climb
    // removes C but stops at B, which still holds "three".
    EXPECT_TRUE(PocketPC::DeleteFileAndDirectoryOnDevice(Root() + "A/B/C/one"));
    EXPECT_TRUE(QFileInfo::exists(Root() + "A/B/C/two"));
    EXPECT_TRUE(PocketPC::DeleteFileAndDirectoryOnDevice(Root() + "A/B/C/two"));
    EXPECT_FALSE(QFileInfo::exists(Root() + "A/B/C"));
    EXPECT_TRUE(QFileInfo::exists(Root() + "A/B/three"));
    EXPECT_TRUE(PocketPC::DeleteFileAndDirectoryOnDevice(Root() + "A/B/three"));
    EXPECT_FALSE(QFileInfo::exists(Root() + "A/B"));
    EXPECT_TRUE(PocketPC::DeleteFileAndDirectoryOnDevice(Root() + "A/four"));
    // The folder directly under the root stays, and the root itself.
    EXPECT_TRUE(QFileInfo(Root() + "A").isDir());
    EXPECT_TRUE(QFileInfo(Root()).isDir());
}

TEST_F(DeviceTest, FileSizesBeyondTwoGibibytes)
{
    QFile big(Root() + "big.dat");
    ASSERT_TRUE(QDir().mkpath(Root()));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // The cast comes before the shift because 3 << 30 does not fit a 32-bit int. The result,
    // 3221225477, is above the largest signed 32-bit value, so a size cut to 32 bits would not
    // match.
    const qint64 size = (qint64(3) << 30) + 5;
    ASSERT_TRUE(big.resize(size)); // sparse: no disk space used
    big.close();
    EXPECT_EQ(PocketPC::GetFileSize(Root() + "big.dat"), size);
    // A missing file gives -1, which keeps it distinct from an empty file of size 0.
    EXPECT_EQ(PocketPC::GetFileSize(Root() + "none.dat"), -1);
}

// ---- fast indexes and hyper-index pairs

TEST_F(DeviceTest, FastIndexEntries)
{
    const QString seventy = QString(70, u'w');
    // The first line is a heading and makes no entry. Each "$Index" line adds a module, and
    // entries after it go into one common list. The first later line without a leading blank ends
    // the reading, so key 4 does not appear. Bracketed references and trailing blanks are cut off
    // the entry text.
    const PDASync::THyperIndex index = PDASync::ConvertFastIndex(
        {"Index of the dictionary", " $Index 1 KJV", " 12 Abraham [Gen 17:5]", " 5 x", " 7 " + seventy,
         " 9 Trailing   ", " $Index 2 ASV", "end of the entries", " 4 never read"},
        "x00100");
    EXPECT_TRUE(index.Ok);
    EXPECT_EQ(index.Modules, (QStringList{"KJV", "ASV"}));
    EXPECT_EQ(index.Keys, (QList<qint32>{12, 5, 7, 9}));
    const QString texts = "Abraham" "x" + seventy.left(63) + "Trailing";
    EXPECT_EQ(index.Text, texts);
    // Each word is offset * 64 + length, which leaves six bits for the length and is why the text
    // of 70 letters is cut to 63. Offsets count characters in the joined text: "Abraham" fills 0
    // to 6, "x" is at 7, the long text starts at 8 and the last one at 8 + 63 = 71.
    EXPECT_EQ(index.OffsetAndLength, (QList<quint32>{0 * 64 + 7, 7 * 64 + 1, 8 * 64 + 63, 71 * 64 + 8}));
}

TEST_F(DeviceTest, FastIndexWithABadNumberIsLoggedAndMakesNoPair)
{
    // The unreadable number takes its place as key -1 and reading goes on to key 2. Ok alone tells
    // the caller that no pair may be written.
    const PDASync::THyperIndex index = PDASync::ConvertFastIndex({"head", " $Index 1 KJV", " 1 a", " xyz b", " 2 c"}, "x00100");
    EXPECT_FALSE(index.Ok);
    EXPECT_EQ(index.Keys, (QList<qint32>{1, -1, 2}));
}

TEST_F(DeviceTest, EmptyFastIndexCountsZero)
{
    const PDASync::THyperIndex index = PDASync::ConvertFastIndex({"head", " $Index 1 KJV"}, "x00100");
    EXPECT_TRUE(index.Ok);
    // With no entries the file is just its 32-bit count. An empty index is valid and differs from
    // a failed one by Ok.
    EXPECT_EQ(PDASync::HyperIndexBytes(index), QByteArray::fromHex("00000000"));
}

TEST_F(DeviceTest, HyperIndexGoldenBytes)
{
    const PDASync::THyperIndex index = PDASync::ConvertFastIndex({"head", " $Index 1 KJV", " 12 Ab", " 5 x"}, "x00100");
    // The layout is the count, then all keys, then all offset words, then the text, with the low
    // byte first. Keys stay in the order of the lines, 12 before 5. The words are 0 * 64 + 2 = 2
    // and 2 * 64 + 1 = 129 (0x81), and the text is UTF-16 with two bytes for each character.
    EXPECT_EQ(PDASync::HyperIndexBytes(index), QByteArray::fromHex("02000000"
                                                                   "0c000000"
                                                                   "05000000"
                                                                   "02000000"
                                                                   "81000000"
                                                                   "41006200"
                                                                   "7800"));
    // Only the leading letter changes to "y". The number stays, so an index and its pair can be
    // matched by name.
    EXPECT_EQ(PDASync::HyperIndexName("x00100"), "y00100");
    EXPECT_EQ(PDASync::HyperIndexName("t00000"), "y00000");
}

// A fast index is "x" with exactly five digits, or "t" with five zeros, in either case and with or
// without a folder before it. An extension rules it out. Audio is told by its extension alone, so
// a file called plain "mp3" still counts as supported.
TEST_F(DeviceTest, FileKinds)
{
    for (const char *name : {"x00100", "X12345", "t00000", "T00000", "/a/b/x00000"})
        EXPECT_TRUE(PDASync::IsFastInd(name)) << name;
    for (const char *name : {"x0010", "x001000", "t00001", "y00100", "x0010a", "x00100.Dat"})
        EXPECT_FALSE(PDASync::IsFastInd(name)) << name;
    for (const char *name : {"a.wav", "B.MP3", "c.Mp3"})
        EXPECT_FALSE(PDASync::IsFileTypeSupported(name)) << name;
    for (const char *name : {"Text.Dat", "a.wave", "mp3", "x00100"})
        EXPECT_TRUE(PDASync::IsFileTypeSupported(name)) << name;
}

// A small index that several tests share. It has two entries, 12 and 5, and the bracketed note
// must not reach the pair, so the joined text is "Abrahamx".
const QByteArray kFastIndex = "Dictionary index\r\n $Index 1 KJV\r\n 12 Abraham [note]\r\n 5 x\r\n";

TEST_F(DeviceTest, CompiledModuleWithFastIndexesGetsPairsAndLeavesAudioAndForeignFonts)
{
    // The module is not Unicode, so its font must reach neither the module folder nor the Fonts
    // folder. The audio files stay behind too, and TEXT.DAT has to arrive under its canonical
    // name.
    Compiled("Dct", {{"TEXT.DAT", "text"},
                     {"x00100", kFastIndex},
                     {"x00200", kFastIndex},
                     {"t00000", kFastIndex},
                     {"x00300", "No index\r\n 1 plain\r\n"},
                     {"song.wav", "riff"},
                     {"talk.MP3", "id3"},
                     {"Abc.ttf", "font"}});
    // x00300 had its "$Index" line once: its old pair goes.
    ASSERT_TRUE(Write(Root() + "Dct/y00300.Dat", "old"));
    ASSERT_TRUE(Write(Root() + "Dct/y00300.Ext", "old"));
    TRecordedStatus status;
    PDASync::TPDATransfer transfer(&status);
    EXPECT_TRUE(transfer.CopyDirectory("Dct"));
    EXPECT_EQ(Names(Root() + "Dct"), (QStringList{"Text.Dat", "t00000", "x00100", "x00200", "x00300", "y00000.Dat",
                                                  "y00000.Ext", "y00100.Dat", "y00100.Ext", "y00200.Dat", "y00200.Ext"}));
    EXPECT_EQ(KyvTest::ReadAll(Root() + "Dct/x00100"), kFastIndex);
    EXPECT_EQ(KyvTest::ReadAll(Root() + "Dct/y00100.Ext"), "KJV\r\n");
    // The words are 0 * 64 + 7 = 7 and 7 * 64 + 1 = 449 (0x1c1). The length 16 is passed
    // explicitly because the text holds zero bytes, at the first of which a plain C string would
    // end.
    EXPECT_EQ(KyvTest::ReadAll(Root() + "Dct/y00100.Dat"),
              QByteArray::fromHex("02000000" "0c000000" "05000000" "07000000" "c1010000") + QByteArray("A\0b\0r\0a\0h\0a\0m\0x\0", 16));
    EXPECT_FALSE(QFileInfo::exists(Root() + "Fonts"));
    // The status line joins the device folder with the source's own spelling, not with the
    // canonical name that lands.
    EXPECT_TRUE(status.Lines.contains("Copying " + Root() + "Dct/TEXT.DAT"));
    // The local halves are gone.
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "PDASync.$$$"));
}

TEST_F(DeviceTest, AFastIndexWithABadEntryFailsTheModuleAndTheOldOneStays)
{
    // "Oops" is not a number, so x00100 cannot be converted. Text.Dat has no fault of its own, yet
    // its new version must not land either: the module is replaced as a whole or left alone.
    Compiled("Dct", {{"x00100", "Index\r\n $Index 1 KJV\r\n 1 a\r\n Oops b\r\n"}, {"Text.Dat", "new text"}});
    // What an earlier transfer left.
    ASSERT_TRUE(Write(Root() + "Dct/x00100", "Index\r\n $Index 1 KJV\r\n 1 a\r\n"));
    ASSERT_TRUE(Write(Root() + "Dct/y00100.Dat", "old"));
    ASSERT_TRUE(Write(Root() + "Dct/y00100.Ext", "old"));
    ASSERT_TRUE(Write(Root() + "Dct/Text.Dat", "old text"));
    const auto before = Tree(Root());
    // The answer has to be queued before the transfer starts, since the question comes up in the
    // middle of it.
    dialogs_->Queue(Platform::dbYes);
    PDASync::TPDATransfer transfer;
    EXPECT_FALSE(transfer.CopyDirectory("Dct"));
    EXPECT_EQ(Tree(Root()), before);
    // The copy error, then the question whether to go on (answered Yes).
    EXPECT_EQ(Shown().size(), 2);
    // Nothing of the transfer is left in the reader's folder.
    EXPECT_EQ(QDir(Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Dct"});
}

// Unlike the module that is not Unicode, this one takes its font along. The font goes to the
// common Fonts folder, and the module's Fonts.Map names it without the extension, so the two must
// agree.
TEST_F(DeviceTest, UnicodeModuleFontGoesToTheFontsFolderWithAMap)
{
    Compiled("Grk", {{"Text.Dat", "t"}, {"Abc.ttf", "glyphs"}}, true);
    PDASync::TPDATransfer transfer;
    EXPECT_TRUE(transfer.CopyDirectory("Grk"));
    EXPECT_EQ(KyvTest::ReadAll(Root() + "Fonts/Abc.ttf"), "glyphs");
    EXPECT_EQ(KyvTest::ReadAll(Root() + "Grk/Fonts.Map"), "DefaultFont \"Abc\"\r\n");
    EXPECT_EQ(Names(Root() + "Grk"), (QStringList{"Fonts.Map", "Text.Dat"}));
}

TEST_F(DeviceTest, MissingModuleIsReported)
{
    PDASync::TPDATransfer transfer;
    EXPECT_FALSE(transfer.CopyDirectory("Nothing"));
    ASSERT_FALSE(Shown().isEmpty());
    EXPECT_TRUE(Shown().last().contains("Module Not Found: <Nothing>"));
}

// ---- text note sets

TEST_F(DeviceTest, CommentaryLandsWithItsMapAndASynthesisedVersionRecord)
{
    const QString home = Made("/abc/");
    TextSet(home, "ABC", NTS, mcNotes);
    PDASync::TPDATransfer transfer;
    EXPECT_TRUE(transfer.CopyDirectory("ABC"));
    // Below the folder that holds the set's numbered folders, not from the
    // first "abc" of the path.
    EXPECT_EQ(Names(Root()), (QStringList{"ABC00", "ABC01"}));
    EXPECT_EQ(Names(Root() + "ABC01"), (QStringList{"v00000", "v26100"}));
    EXPECT_EQ(KyvTest::ReadAll(Root() + "ABC01/v26100"), "note 26137");
    EXPECT_EQ(Names(Root() + "ABC00"), (QStringList{"Index.Dat", "Version.Dat", "Version.Ext"}));
    // The set's note map arrives unchanged under another name, in the folder with the number 00.
    // The control note that was there at home is not copied; its title, radix and code come back
    // through the version record instead.
    EXPECT_EQ(KyvTest::ReadAll(Root() + "ABC00/Index.Dat"), KyvTest::ReadAll(home + "ABC.Map"));
    TDBControl version;
    ASSERT_TRUE(version.VersionLoad(Root() + "ABC00/", Root() + "ABC00/"));
    // The verse counts are those of the King James Bible: 23145 verses in the Old Testament, so
    // the New Testament starts at 23146, and 31102 in all.
    EXPECT_EQ(version.TotalVerses(), 31102);
    EXPECT_EQ(version.FirstNTVerseBase(), 23146);
    EXPECT_EQ(version.ModuleNoteRadix(), 50);
    EXPECT_EQ(version.ModuleTitle(), "ABC notes");
    EXPECT_EQ(version.ModuleAbr(), "ABC");
    EXPECT_EQ(version.ModuleCode(), mcNotes);
}

TEST_F(DeviceTest, TopicSetGetsTheTopicVerseCount)
{
    TextSet(Made("/topics/"), "Top", TPC, mcDictionary);
    PDASync::TPDATransfer transfer;
    EXPECT_TRUE(transfer.CopyDirectory("Top"));
    TDBControl version;
    ASSERT_TRUE(version.VersionLoad(Root() + "Top00/", Root() + "Top00/"));
    // A topic set is not counted in Bible verses, so its record holds another total. Its map
    // exists at home but has no use as a verse index, hence no Index.Dat below.
    EXPECT_EQ(version.TotalVerses(), 99997);
    EXPECT_FALSE(QFileInfo::exists(Root() + "Top00/Index.Dat"));
}

TEST_F(DeviceTest, TopicSetIndexNoteGetsItsPairAndIsCopiedToo)
{
    const QString home = Made("/dict/");
    TextSet(home, "Dic", TPC, mcDictionary);
    // The index note lies in the 00 folder beside the control note. It is converted like an "x"
    // file of a compiled module, and the original must be copied along with its pair.
    ASSERT_TRUE(Write(home + "Dic00/t00000", kFastIndex));
    PDASync::TPDATransfer transfer;
    EXPECT_TRUE(transfer.CopyDirectory("Dic"));
    EXPECT_EQ(Names(Root() + "Dic00"), (QStringList{"Version.Dat", "Version.Ext", "t00000", "y00000.Dat", "y00000.Ext"}));
    EXPECT_EQ(KyvTest::ReadAll(Root() + "Dic00/t00000"), kFastIndex);
    EXPECT_EQ(KyvTest::ReadAll(Root() + "Dic00/y00000.Ext"), "KJV\r\n");
}

TEST_F(DeviceTest, DeviceLibraryAndDictionaryAreBuiltMarkedAndCopied)
{
    const QString home = Made("/device/");
    QStringList askedFor;
    TextSet(home, "Top", TPC, mcDictionary);
    // "Gone" is configured but not in the catalogue. It has to be reported and dropped before the
    // builder is called, without failing the transfer as a whole.
    PDASync::DeviceQueries.ConfiguredTopicModules.Set([] { return QStringList{"Top", "Gone"}; });
    PDASync::DeviceQueries.LibraryResourceLine.Set([] { return QStringLiteral("Prepared by Valdrune"); });
    // Stands in for the real builder and makes both sets only when asked, so the transfer must
    // call it before it looks for them. It captures locals of this test by reference and may run
    // only while the test does.
    PDASync::DeviceQueries.BuildSystemDictionaryAndLibraryPDA.Set([&](const QStringList &topics) {
        askedFor = topics;
        TextSet(home, "KYVDct", TPC, mcDictionary);
        TextSet(home, "KYVLib", TPC, mcBook);
        Write(home + "KYVLib00/t00000", "Library\r\n 1 Books\r\n");
    });
    PDASync::TPDATransfer transfer;
    EXPECT_TRUE(transfer.CopyLibraryAndDictionary());
    EXPECT_EQ(askedFor, QStringList{"Top"});
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().first().contains("Invalid Module: Gone"));
    // The resource line is added to the end of the library's index note, with a leading blank and
    // a CR LF like the entry lines before it.
    EXPECT_EQ(KyvTest::ReadAll(Root() + "KYVLib00/t00000"), "Library\r\n 1 Books\r\n Prepared by Valdrune\r\n");
    EXPECT_TRUE(QFileInfo::exists(Root() + "KYVDct00/Version.Dat"));
    EXPECT_TRUE(QFileInfo::exists(Root() + "KYVDct01/t00000"));
}

// No builder is set here, so neither set comes into being. The transfer must say so and fail
// rather than report an empty success.
TEST_F(DeviceTest, MissingDeviceLibraryIsReported)
{
    PDASync::TPDATransfer transfer;
    EXPECT_FALSE(transfer.CopyLibraryAndDictionary());
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().first().contains("were not built")) << Shown().first().toStdString();
}

TEST_F(DeviceTest, TextAreaBeyondWhatAWordCanAddressIsRefused)
{
    // The last offset the limit lets through still fits a positive word.
    EXPECT_LE((PDASync::kMaxHyperIndexText - 1) * 64 + 63, qint64(INT32_MAX));
    const QStringList lines{"head", " $Index 1 KJV", " 1 abcd", " 2 efgh", " 3 ij"};
    // The three texts have 4 + 4 + 2 = 10 characters. A limit of 11 lets them through and a limit
    // of 10 does not, so the total must stay below the limit. The entry that would reach it is not
    // added, which leaves keys 1 and 2.
    const PDASync::THyperIndex fits = PDASync::ConvertFastIndex(lines, "x00100", 11);
    EXPECT_TRUE(fits.Ok);
    EXPECT_EQ(fits.Text, "abcdefghij");
    const PDASync::THyperIndex refused = PDASync::ConvertFastIndex(lines, "x00100", 10);
    EXPECT_FALSE(refused.Ok);
    EXPECT_EQ(refused.Keys, (QList<qint32>{1, 2}));
}

// ---- removal

TEST_F(DeviceTest, RemovalTakesExactlyTheModulesOwnNames)
{
    // The module owns its plain folder, its folders with exactly two digits after the name, and
    // its map, in any case. ABC1 has one digit, ABC0X a letter in place of the second, and ABCDE
    // no digits, so these belong to other modules and must survive.
    for (const char *file : {"ABC/Text.Dat", "ABC00/Version.Dat", "abc01/v26100", "ABC.Map", "ABCD/Text.Dat",
                             "ABC1/Text.Dat", "ABCDE/Text.Dat", "ABC0X/a", "KYVLite.Ini", "Bookmarks/Default.Usr"})
        ASSERT_TRUE(Write(Root() + file, "x"));
    TRecordedStatus status;
    PDASync::TPDATransfer transfer(&status);
    EXPECT_TRUE(transfer.DeleteDirectory("ABC"));
    EXPECT_EQ(Names(Root()), (QStringList{"ABC0X", "ABC1", "ABCD", "ABCDE", "Bookmarks", "KYVLite.Ini"}));
    EXPECT_TRUE(status.Lines.contains("Deleting " + Root() + "ABC.Map"));
    // Absent: nothing to do.
    EXPECT_TRUE(transfer.DeleteDirectory("ABC"));
    EXPECT_TRUE(transfer.DeleteDirectory("Other"));
    EXPECT_TRUE(Shown().isEmpty());
}

TEST_F(DeviceTest, RemovalRefusesNamesThatAreNoModule)
{
    ASSERT_TRUE(Write(Root() + "Bookmarks/Default.Usr", "x"));
    ASSERT_TRUE(Write(Root() + "Fonts/Abc.ttf", "x"));
    PDASync::TPDATransfer transfer;
    // The abbreviation becomes part of a path that is deleted, so it is checked first. An empty
    // name would mean the data folder itself, ".." and slashes lead elsewhere, and "*" could match
    // everything. Bookmarks and Fonts are folders of the reader, refused in any case.
    for (const char *abr : {"", "..", "../xdg", "A/B", "*", "Bookmarks", "fonts", "A B"}) {
        EXPECT_FALSE(transfer.DeleteDirectory(abr)) << abr;
    }
    EXPECT_TRUE(QFileInfo::exists(Root() + "Bookmarks/Default.Usr"));
    EXPECT_TRUE(QFileInfo::exists(Root() + "Fonts/Abc.ttf"));
}

// ---- a disk that runs full

namespace {

// Runs Transfer in a child process whose files cannot grow past Limit bytes,
// as on a small file system that runs full; its exit code (0 for true).
int WithFileSizeLimit(rlim_t limit, const std::function<bool()> &transfer)
{
    // The child works on a copy of the test's memory. Only its exit code and the files it changed
    // reach the parent; its dialogs, catalogue changes and failed expectations do not.
    const pid_t child = ::fork();
    if (child == 0) {
        // A write past the limit fails (EFBIG) instead of ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
        // The hard limit is lowered too, and an ordinary process cannot raise it again. That is
        // why the limit is set in a child and not in the test process.
        const struct rlimit rl {limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &rl);
        ::_exit(transfer() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives 100, which is neither of the two regular results, so a crash
    // is not mistaken for a transfer that returned false.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

} // namespace

TEST_F(DeviceTest, ATransferOntoAFullDiskLeavesTheWholeModuleOrNone)
{
    // A compiled module whose cross references do not fit, and a note set
    // with one note that does not.
    Compiled("KJV", {{"Text.Dat", Text(6000)}, {"Version.Dat", Noise(300, 1)}, {"Xref.Dat", Noise(200'000, 2)}}, false);
    const QString home = Made("/notes/");
    TextSet(home, "ABC", NTS, mcNotes);
    ASSERT_TRUE(Write(home + "ABC01/v26200", Noise(200'000, 3)));
    struct Case {
        const char *what;
        const char *module;
        bool earlierTransfer;
        Platform::TDialogButton goOn;
    } cases[] = {
        {"a new module, stopped at the error", "KJV", false, Platform::dbNo},
        {"a new module, going on after the error", "KJV", false, Platform::dbYes},
        {"over an earlier transfer, stopped", "KJV", true, Platform::dbNo},
        {"over an earlier transfer, going on", "KJV", true, Platform::dbYes},
        {"a new note set", "ABC", false, Platform::dbYes},
        {"over an earlier note set", "ABC", true, Platform::dbYes},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a data folder, so nothing from the case before can be taken for
        // a leftover or an earlier transfer.
        QDir(Root()).removeRecursively();
        if (c.earlierTransfer) {
            // What the reader has: the module as an earlier transfer left it.
            PDASync::TPDATransfer earlier;
            ASSERT_TRUE(earlier.CopyDirectory(c.module));
            for (const QString &name : Names(Root())) {
                if (!QFileInfo(Root() + name).isDir())
                    continue;
                for (const QString &file : Names(Root() + name)) {
                    // The files get marked contents that differ from the source. If the failing
                    // transfer replaced even one of them, the comparison of the trees would show
                    // it.
                    ASSERT_TRUE(Write(Root() + name + "/" + file, "from the earlier transfer: " + file.toUtf8()));
                }
            }
        }
        const auto before = Tree(Root());
        const QStringList listed = Names(Root());
        // The limit is 65536 bytes, below the 200,000 of the large files. The answer is queued
        // inside the child, so one that is not used up cannot spill into the next case.
        const int result = WithFileSizeLimit(64 * 1024, [&] {
            dialogs_->Queue(c.goOn);
            PDASync::TPDATransfer transfer;
            return transfer.CopyDirectory(c.module);
        });
        EXPECT_EQ(result, 1);
        EXPECT_TRUE(Tree(Root()) == before);
        // The reader lists the folders of its data folder but hidden ones:
        // it finds only what was there, and nothing of the transfer is left.
        EXPECT_EQ(Names(Root()), listed);
        // For a new module the data folder did not exist before and may still not exist. Where it
        // does, hidden entries are listed as well, so a working folder with a dot name would be
        // found.
        if (QFileInfo::exists(Root())) {
            EXPECT_EQ(QDir(Root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), listed);
        }
    }

    // With room the same transfer lands whole.
    QDir(Root()).removeRecursively();
    PDASync::TPDATransfer transfer;
    ASSERT_TRUE(transfer.CopyDirectory("KJV"));
    EXPECT_EQ(KyvTest::ReadAll(Root() + "KJV/Xref.Dat"), Noise(200'000, 2));
    EXPECT_EQ(Names(Root() + "KJV"), (QStringList{"Text.Dat", "Version.Dat", "Xref.Dat"}));
}

// ---- the compiled King James module

TEST_F(DeviceTest, KingJamesTransferCopiesOnlyWhatChanged)
{
    QString error;
    const QString kjv = KjvModule::Folder(&error);
    if (kjv.isEmpty())
        GTEST_SKIP() << "no compiled King James module: " << error.toStdString();
    const QString copy = source_ + "KJV/";
    // The test adds files and changes a time, so it works on a copy and leaves the compiled module
    // as it was.
    ASSERT_TRUE(IOLib::DirectoryCopyTree(kjv, copy, {}, "*"));
    ASSERT_TRUE(Write(copy + "Gen1.wav", "RIFF"));
    ASSERT_TRUE(Write(copy + "Gen1.mp3", "ID3"));
    Catalogue("KJV", copy, false, mcBible);

    PDASync::TPDATransfer transfer;
    ASSERT_TRUE(transfer.CopyDirectory("KJV"));
    QStringList expected;
    // The expected names are worked out from the source: audio is taken out and the rest spelled
    // canonically. Both lists are then sorted by the same function, so their order cannot differ.
    for (const QString &name : Names(copy))
        if (PDASync::IsFileTypeSupported(name))
            expected << WinSys::ExtractFileName(PocketPC::CanonicalFileName(Root() + "KJV/" + name));
    expected.sort();
    QStringList landed = Names(Root() + "KJV");
    landed.sort();
    EXPECT_EQ(landed, expected);
    for (const QString &name : Names(copy)) {
        if (PDASync::IsFileTypeSupported(name)) {
            EXPECT_EQ(KyvTest::ReadAll(PocketPC::CanonicalFileName(Root() + "KJV/" + name)), KyvTest::ReadAll(copy + name))
                << name.toStdString();
        }
    }

    QMap<QString, quint64> inodes;
    for (const QString &name : landed)
        inodes[name] = Inode(Root() + "KJV/" + name);
    // Nothing changed in between, so each file must keep its inode. A copy with equal bytes would
    // still be caught.
    ASSERT_TRUE(transfer.CopyDirectory("KJV"));
    for (const QString &name : landed)
        EXPECT_EQ(Inode(Root() + "KJV/" + name), inodes[name]) << "copied again: " << name.toStdString();

    // The source is made older, not newer. It must still be copied, so a file counts as changed
    // when its time differs and not only when it is later.
    SetTime(copy + "Version.Ext", QDateTime::currentDateTime().addSecs(-3600));
    ASSERT_TRUE(transfer.CopyDirectory("KJV"));
    for (const QString &name : landed)
        EXPECT_EQ(Inode(Root() + "KJV/" + name) != inodes[name], name == "Version.Ext") << name.toStdString();
}

} // namespace
