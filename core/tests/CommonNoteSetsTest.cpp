/*
 * Builds small note sets on disk, runs BldNoteMap over them and reads the resulting map file back
 * to check its bits and its radix word. A set is a group of folders with a two-digit suffix,
 * holding files named by a letter and five digits; the map lies beside those folders. The
 * remaining tests cover the name helpers and the folder walk of GetNextFileName. Where messages
 * matter, a FastRetries object is created before the build so that it can record what would be
 * shown.
 */
#include "core/CommonNoteSets.h"
#include "core/IOLibSignal.h"
#include "core/StrngLst.h"
#include "core/tests/FileTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace CommonNoteSetsTestUnit {

using namespace Common;

namespace {

// Every text a report put on screen (its caption names the faulty line when
// no message file is loaded).
bool Reported(FileTest::FastRetries &reports, const QString &text)
{
    for (const Platform::TDialogRequest &request : reports.dialogs->Shown())
        if (request.Text.contains(text) || request.Caption.contains(text))
            return true;
    return false;
}

// Lines are joined with CR LF, with one more after the last line, and stored as Latin-1. In these
// files a line starting with a five-digit number heads a note and the lines after it are its text.
// The folder may exist already, so several files can be put into one.
QString NoteFile(const QString &root, const QString &folder, const QString &name, const QStringList &lines)
{
    QDir().mkpath(root + "/" + folder);
    const QString path = root + "/" + folder + "/" + name;
    KyvTest::WriteAll(path, (lines.join("\r\n") + "\r\n").toLatin1());
    return path;
}

QByteArray MapOf(const QString &root, const QString &abbr) { return KyvTest::ReadAll(root + "/" + abbr + ".Map"); }

// The radix word lies directly behind the NoteMapBytes bytes of note bits, low byte first: 0x50
// followed by 0x02 gives 0x0250. The quint8 casts keep a byte above 127 from being sign-extended
// into the upper half. The map must hold at least NoteMapBytes + 2 bytes.
quint16 RadixWordOf(const QByteArray &map)
{
    return quint16(quint8(map[NoteMapBytes]) | (quint8(map[NoteMapBytes + 1]) << 8));
}

TEST(CommonNoteSets, FolderAndFileNames)
{
    EXPECT_EQ(CreateNoteDirectory("NOTES", 3), "NOTES03");
    EXPECT_EQ(CreateNoteDirectory("NOTES", 0), "NOTES00");
    EXPECT_EQ(CreateNoteDirectory("NOTES", 99), "NOTES99");
    // A folder number of -1 stands for the bare name without a suffix.
    EXPECT_EQ(CreateNoteDirectory("NOTES", -1), "NOTES");
    EXPECT_EQ(CreateNoteControlDirectory("Mine"), "Mine00");
    // The compiled name loses its underscores at both ends, while the text module name below gets
    // one leading underscore and never a second.
    EXPECT_EQ(CreateUserCompiledModuleName("_ABC_"), "ABC");
    EXPECT_EQ(CreateUserCompiledModuleName("ABC"), "ABC");
    EXPECT_EQ(CreateUserCompiledTextModuleName("_ABC"), "_ABC");
    EXPECT_EQ(CreateUserCompiledTextModuleName("ABC"), "_ABC");
    EXPECT_TRUE(IsUserCompiledTextModuleName("_ABC"));
    EXPECT_FALSE(IsUserCompiledTextModuleName("ABC"));
    EXPECT_EQ(FileRestoredName("v00050"), "v00050.$$$");
}

TEST(CommonNoteSets, NoteTextFileNames)
{
    // The letter may be in either case and must fit the note type; exactly five digits follow it.
    EXPECT_TRUE(IsNoteTextFile("v00123", NTS));
    EXPECT_TRUE(IsNoteTextFile("V00123", NTS));
    EXPECT_FALSE(IsNoteTextFile("v0012", NTS));
    EXPECT_FALSE(IsNoteTextFile("g00123", NTS));
    EXPECT_TRUE(IsNoteTextFile("g00123", GRK));
    EXPECT_FALSE(IsNoteTextFile("v00a23", NTS));
    // VSN and DOC have no letter of their own and yield "*".
    const QList<QPair<TNoteType, QString>> letters = {
        {GRK, "g"}, {HEB, "h"}, {TPC, "t"}, {IMG, "i"}, {NTS, "v"}, {VSN, "*"}, {DOC, "*"}};
    for (const auto &[type, letter] : letters)
        EXPECT_EQ(NoteFileLetter(type), letter) << int(type);
}

TEST(CommonNoteSets, MapBitsCountFromTheMostSignificantBit)
{
    FileTest::FastRetries reports;
    const QString root = KyvTest::ScratchDir("notemap-bits");
    // Text after the number, such as a reference or a date, does not keep the header from being
    // recognised.
    NoteFile(root, "Bits00", "v00000", {"00001-Mat1.1 <2024/05/01 10:30>", " one", "00008-Mat1.8", " eight",
                                        "00009-Mat1.9", " nine"});
    BldNoteMap("Bits", 50, {}, root + "/");
    const QByteArray map = MapOf(root, "Bits");
    ASSERT_EQ(map.size(), NoteMapFileBytes);
    // Note n has bit 128 >> ((n - 1) % 8) in byte (n - 1) / 8. Note 1 gives 128 and note 8 gives
    // 1, both in byte 0; note 9 is the top bit of byte 1.
    EXPECT_EQ(quint8(map[0]), 128 + 1);
    EXPECT_EQ(quint8(map[1]), 128);
    EXPECT_TRUE(reports.NothingShown());
}

TEST(CommonNoteSets, ABlankLineIsNoTextButAnEmptyLineIs)
{
    FileTest::FastRetries reports;
    const QString root = KyvTest::ScratchDir("notemap-blank");
    // Note 2 is followed by a single blank, note 3 by a line of no characters and note 4 by
    // indented text. Just the first of them leaves its bit clear.
    NoteFile(root, "B00", "v00000", {"00002", " ", "00003", "", "00004", "  x"});
    BldNoteMap("B", 50, {}, root + "/");
    const QByteArray map = MapOf(root, "B");
    EXPECT_FALSE(NoteMapTestBit(map, 2));
    EXPECT_TRUE(NoteMapTestBit(map, 3));
    EXPECT_TRUE(NoteMapTestBit(map, 4));
}

TEST(CommonNoteSets, EveryFolderOfARadixFourSetIsScanned)
{
    FileTest::FastRetries reports;
    const QString root = KyvTest::ScratchDir("notemap-radix4");
    // The folder suffix is the file number divided by 1000, so v07956 belongs in R07. File numbers
    // are multiples of the radix, here 4, and the notes inside have higher numbers.
    NoteFile(root, "R00", "v00004", {"00005", " five"});
    NoteFile(root, "R01", "v01000", {"01001", " a thousand and one"});
    NoteFile(root, "R07", "v07956", {"07958", " Genesis 1:1"});
    NoteFile(root, "R31", "v31100", {"31102", " last"});
    BldNoteMap("R", 4, {}, root + "/");
    const QByteArray map = MapOf(root, "R");
    for (int note : {5, 1001, 7958, 31102})
        EXPECT_TRUE(NoteMapTestBit(map, note)) << note;
    // Note 1000 has the last bit of byte 124 and note 1001 the first bit of byte 125, so a bit
    // position wrong by one would show up here.
    EXPECT_FALSE(NoteMapTestBit(map, 1000));
}

TEST(CommonNoteSets, ControlFileOfTheFirstFolderIsNoNoteFile)
{
    FileTest::FastRetries reports;
    const QString root = KyvTest::ScratchDir("notemap-control");
    // Two files share the name v03000. Reading this one as notes would meet lines without a note
    // number, which are reported, so the silence checked below shows that it was skipped.
    NoteFile(root, "C00", "v03000", {"ModuleAbr=C", "Radix=50"});
    NoteFile(root, "C03", "v03000", {"03001", " note"});
    BldNoteMap("C", 50, {}, root + "/");
    EXPECT_TRUE(NoteMapTestBit(MapOf(root, "C"), 3001));
    EXPECT_TRUE(reports.NothingShown());
}

// The stored word carries the decimal digits of the radix as hex digits: a radix of 250 is
// expected as 0x0250, not as 0x00FA.
struct RadixCase {
    QStringList files;
    int given;
    quint16 stored;
};

TEST(CommonNoteSets, StoredRadixFollowsTheFileNumbers)
{
    const QList<RadixCase> cases = {
        {{"v00000", "v00250", "v00500"}, 50, 0x0050},  // every multiple of 250 is one of 50
        {{"v00000", "v00250", "v00500"}, 4, 0x0250},   // 4 is no candidate: the first still open
        {{"v00000", "v00050", "v00100"}, 12, 0x0050},  // 12 fails on 50
        {{"v00000", "v00012", "v00024"}, 12, 0x0012},
        {{"v00000", "v00005", "v00007"}, 25, 0x0025},  // no candidate left: the given radix
        {{"v00000", "v00005", "v00007"}, 4, 0x0050},   // ... and one without a code is stored as 50
        {{}, 25, 0x0025},                              // no file: the given radix
    };
    int n = 0;
    for (const RadixCase &c : cases) {
        FileTest::FastRetries reports;
        const QString root = KyvTest::ScratchDir("notemap-radix-" + QString::number(n++));
        // Made here as well because the last case writes no file and would otherwise have no
        // folder.
        QDir().mkpath(root + "/S00");
        // The note gets the number after the file number: v00250 holds note 00251.
        for (const QString &file : c.files)
            NoteFile(root, "S00", file, {QString("%1").arg(file.mid(1).toInt() + 1, 5, 10, QChar('0')), " x"});
        BldNoteMap("S", c.given, {}, root + "/");
        EXPECT_EQ(RadixWordOf(MapOf(root, "S")), c.stored) << c.files.join(",").toStdString() << " " << c.given;
    }
}

TEST(CommonNoteSets, HeaderFaultsAreReportedAndTheBuildGoesOn)
{
    FileTest::FastRetries reports;
    const QString root = KyvTest::ScratchDir("notemap-faults");
    // Two headers are faulty: "abcde" is no number, and 00005 comes after 00010. Both are reported
    // with the file name, and 00020 must still be reached.
    NoteFile(root, "F00", "v00000", {"00010", " ten", "abcde", " bad header", "00005", " out of order", "00020",
                                     " twenty"});
    NoteFile(root, "F00", "v00050", {"00010", " ten again"});
    QStringList status;
    BldNoteMap("F", 50, [&](const QString &text) { status << text; }, root + "/");
    const QByteArray map = MapOf(root, "F");
    EXPECT_TRUE(NoteMapTestBit(map, 10));
    EXPECT_TRUE(NoteMapTestBit(map, 20));
    EXPECT_FALSE(NoteMapTestBit(map, 5));
    EXPECT_TRUE(Reported(reports, "v00000 - abcde"));
    EXPECT_TRUE(Reported(reports, "v00000 - 00005"));
    // The callback receives the name of a file for each one scanned, and a single blank at the
    // end.
    EXPECT_EQ(status, QStringList({"v00000", "v00050", " "}));
}

TEST(CommonNoteSets, AMapThatCannotBeWrittenIsAnInternalError)
{
    FileTest::FastRetries reports;
    const QString root = KyvTest::ScratchDir("notemap-unwritable");
    NoteFile(root, "U00", "v00000", {"00001", " one"});
    // A folder of that name keeps the file from being opened for writing, without any need to
    // change access rights.
    QDir().mkpath(root + "/U.Map"); // a folder where the map should go
    EXPECT_THROW(BldNoteMap("U", 50, {}, root + "/"), SystemError);
}

TEST(CommonNoteSets, NextFileNameSkipsOnlyTheFirstFoldersControlFile)
{
    const QString root = KyvTest::ScratchDir("nextfile");
    NoteFile(root, "N00", "v03000", {"ModuleAbr=N"});
    NoteFile(root, "N00", "v00000", {"00001", " a"});
    NoteFile(root, "N03", "v03000", {"03001", " b"});
    NoteFile(root, "N30", "v30000", {"30001", " c"});
    // The loop never clears this flag itself; GetNextFileName must do so, and it keeps its place
    // in dirNo between calls.
    bool first = true;
    int dirNo = 0;
    QString name;
    QStringList names;
    while (GetNextFileName(first, "*.*", name, dirNo, root + "/N"))
        names << name.mid(root.size() + 1);
    // The names come back with their path, in folder order. N00/v03000 is left out, but the file
    // of the same name in N03 is listed.
    EXPECT_EQ(names, QStringList({"N00/v00000", "N03/v03000", "N30/v30000"}));
    // The walk goes on past the last existing folder and leaves the number at 200 when it ends.
    EXPECT_EQ(dirNo, 200);
}

} // namespace

} // namespace CommonNoteSetsTestUnit
