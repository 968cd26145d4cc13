/*
 * Pins the byte layout of the version record: ToBytes must put each field at a fixed offset, and
 * FromBytes must take short, long and odd images and keep every byte that belongs to the record.
 * The UnicodeExtension attribute in byte 1422 decides the size, 1424 bytes without it and 3761
 * with it, so a test that expects the full size sets that bit first. SampleRecord supplies the
 * filled record for the offset and size checks.
 */
#include "engine/VersionStd.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

TVersionStd SampleRecord()
{
    TVersionStd r;
    r.VersionNumber = 8;
    r.AlternateReadingsFlg = 1;
    r.CaseSensitiveSearchesFlg = 0;
    r.CodePage = CDPG_Greek;
    r.CompileToolsVersion = 0x01020304;
    r.FirstNTVerseBase = 23146;
    r.FootNotesFlg = 1;
    r.AnsiSlot(5).SetValue("the");
    // Twelve characters for a cell that holds nine: the offset test expects length 9 and
    // "abcdefghi".
    r.AnsiSlot(127).SetValue("abcdefghijkl");
    r.HotTokensBase = 5;
    r.HotTokensCase[5] = 255;
    r.HotTokensCase[127] = 255;
    r.LanguageCode = lcGreek;
    r.LargeDatabaseFlg = 1;
    r.LordGodFlg = 1;
    r.ModuleCode = mcNotes;
    r.ModuleCompileDate.SetValue("20240131");
    r.ModuleNoteIndex = -7;
    r.ModuleNoteRadix = 0xBEEF;
    r.ModuleOwnerIndex = 15;
    r.NoteEditFlgs = SetBit(nfAnsCheck) | SetBit(nfAllowImbeddedBrackets);
    r.ReverseTextFlg = 1;
    r.StrongsBase = 2147483647;
    r.TotalBooks = 66;
    r.TotalChapters = 1189;
    r.TotalCompileErrors = 3;
    r.TotalVerses = 31102;
    r.Attributes = SetBit(WindowsAnsiCharSetFlg) | SetBit(UnicodeCompiled);
    r._Extension = 0xA5;
    return r;
}

// Some fields do not start on a multiple of four, 1243 for one; qFromLittleEndian reads from any
// address and on a host of either byte order.
qint32 Int32At(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<qint32>(bytes.constData() + offset);
}

TEST(VersionStd, FieldsLandAtTheirOffsets)
{
    const QByteArray bytes = VersionStd::ToBytes(SampleRecord());
    ASSERT_EQ(bytes.size(), 1424);
    EXPECT_EQ(quint8(bytes[0]), 8);
    EXPECT_EQ(quint8(bytes[1]), 1);
    EXPECT_EQ(quint8(bytes[3]), CDPG_Greek);
    EXPECT_EQ(Int32At(bytes, 4), 0x01020304);
    EXPECT_EQ(quint8(bytes[4]), 0x04);   // little-endian
    EXPECT_EQ(Int32At(bytes, 8), 23146);
    EXPECT_EQ(quint8(bytes[12]), 1);
    EXPECT_EQ(bytes.mid(13, 4), QByteArray("\x03the", 4));
    // The literal is in two parts because the letter a is a hex digit and would be taken into the
    // \x09 escape.
    EXPECT_EQ(bytes.mid(13 + 122 * 10, 10), QByteArray("\x09" "abcdefghi"));
    EXPECT_EQ(Int32At(bytes, 1243), 5);
    // The case bytes are indexed by the code itself, 1247 + 5, while the cells begin with code 5
    // and sit at 13 + (code - 5) * 10.
    EXPECT_EQ(quint8(bytes[1247 + 5]), 255);
    EXPECT_EQ(quint8(bytes[1247 + 127]), 255);
    EXPECT_EQ(quint8(bytes[1375]), lcGreek);
    EXPECT_EQ(quint8(bytes[1376]), 1);
    EXPECT_EQ(quint8(bytes[1377]), 1);
    EXPECT_EQ(quint8(bytes[1379]), mcNotes);
    EXPECT_EQ(bytes.mid(1380, 9), QByteArray("\x08" "20240131"));
    EXPECT_EQ(Int32At(bytes, 1389), -7);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 1393), 0xBEEF);
    EXPECT_EQ(qFromLittleEndian<quint16>(bytes.constData() + 1395), 15);
    EXPECT_EQ(quint8(bytes[1397]), 0x81);
    EXPECT_EQ(quint8(bytes[1399]), 1);
    EXPECT_EQ(Int32At(bytes, 1401), 2147483647);
    EXPECT_EQ(Int32At(bytes, 1406), 66);
    EXPECT_EQ(Int32At(bytes, 1410), 1189);
    EXPECT_EQ(Int32At(bytes, 1414), 3);
    EXPECT_EQ(Int32At(bytes, 1418), 31102);
    EXPECT_EQ(quint8(bytes[1422]), 0x03);
    EXPECT_EQ(quint8(bytes[1423]), 0xA5);
}

TEST(VersionStd, UnicodeExtensionWritesTheFullRecord)
{
    TVersionStd r = SampleRecord();
    r.SetAttribute(UnicodeExtension, true);
    r.UnicodeSlot(5).SetValue(QByteArray("\xB1\x03", 2));   // Greek alpha, UTF-16LE
    // Cut to the 18 bytes that a cell holds; the cell of code 127 starts at 1424 + 122 * 19 =
    // 3742, and its 19 bytes end the record at 3761.
    r.UnicodeSlot(127).SetValue(QByteArray(30, 'x'));
    const QByteArray bytes = VersionStd::ToBytes(r);
    ASSERT_EQ(bytes.size(), 3761);
    EXPECT_EQ(bytes.mid(1424, 3), QByteArray("\x02\xB1\x03", 3));
    EXPECT_EQ(quint8(bytes[1424 + 122 * 19]), 18);
    r.SetAttribute(UnicodeExtension, false);
    EXPECT_EQ(VersionStd::ToBytes(r).size(), 1424);
}

TEST(VersionStd, BytesRoundTripExactly)
{
    // Every byte value in every position, including garbage after a short
    // string's length and Booleans other than 0 and 1, must come back as read.
    QByteArray image(3761, '\0');
    // 37 is odd, so any 256 positions in a row hold each byte value once: 11, 48, 85 and on.
    for (int i = 0; i < image.size(); ++i)
        image[i] = char((i * 37 + 11) & 0xFF);
    // This byte decides the size written back, so the pattern's value gives way to one that asks
    // for the full record.
    image[1422] = char(SetBit(UnicodeExtension) | 0x80);
    EXPECT_EQ(VersionStd::ToBytes(VersionStd::FromBytes(image)), image);

    QByteArray shortImage = image.left(1424);
    shortImage[1422] = char(SetBit(WindowsAnsiCharSetFlg));
    EXPECT_EQ(VersionStd::ToBytes(VersionStd::FromBytes(shortImage)), shortImage);
}

TEST(VersionStd, AShortImageReadsWithAZeroTail)
{
    // The cut at 1410 falls just after TotalBooks (1406 to 1409), so that field is whole and
    // TotalChapters is the first to read as 0.
    const QByteArray head = VersionStd::ToBytes(SampleRecord()).left(1410);
    const TVersionStd r = VersionStd::FromBytes(head);
    EXPECT_EQ(r.TotalBooks, 66);
    EXPECT_EQ(r.TotalChapters, 0);
    EXPECT_EQ(r.TotalVerses, 0);
    EXPECT_EQ(r.Attributes, 0);
    for (const THotTokenUnicodeCell &cell : r.HotTokensUnicode)
        EXPECT_TRUE(cell.Value().isEmpty());
    const TVersionStd empty = VersionStd::FromBytes(QByteArray());
    EXPECT_EQ(VersionStd::ToBytes(empty), QByteArray(1424, '\0'));
}

TEST(VersionStd, ALongerImageIsReadOnlyToTheRecordSize)
{
    QByteArray image(4000, '\x01');
    image[1422] = char(SetBit(UnicodeExtension));
    EXPECT_EQ(VersionStd::ToBytes(VersionStd::FromBytes(image)), image.left(3761));
}

TEST(VersionStd, ShortStringCellsCutAndClearTheirTail)
{
    THotTokenAnsiCell cell;
    cell.Bytes.fill(0x7F);
    cell.SetValue("ab");
    EXPECT_EQ(cell.Value(), "ab");
    EXPECT_EQ(cell.Bytes[3], 0);
    cell.Bytes[0] = 200;   // a damaged length reads no further than the cell
    // The length is held to 9, and the zero bytes after "ab" count as part of the value.
    EXPECT_EQ(cell.Value().size(), 9);
}

} // namespace
