// The byte layouts of the compiled module files: golden bytes and round trips.
#include "engine/ModuleLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>

using namespace ModuleLayout;

namespace {

QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

// Running sums from 0, one more than there are steps: {10, 255, 1} gives 0, 10, 265, 266. Entry n
// then has the length of step n.
QList<quint32> OffsetsWithSteps(const QList<quint32> &steps)
{
    QList<quint32> offsets{0};
    for (quint32 step : steps)
        offsets.append(offsets.last() + step);
    return offsets;
}

} // namespace

TEST(ModuleLayoutTest, FileNamesInFileNumberOrder)
{
    const QStringList expected{"Text.Dat", "TextNdx.Dat", "Tokens.Dat", "Version.Dat", "Xref.Dat", "XrefNdx.Dat", "XrefNdxs.Dat"};
    for (int n = 0; n < FileCount; ++n)
        EXPECT_EQ(FileName(n), expected[n]);
}

TEST(ModuleLayoutTest, FieldsAreLittleEndianAndRangeChecked)
{
    QByteArray bytes;
    PutU8(bytes, 0x12);
    PutU16(bytes, 0x3456);
    PutU24(bytes, 0x789ABC);
    PutU32(bytes, 0xDEF01234);
    EXPECT_EQ(bytes, Hex("125634BC9A783412F0DE"));
    EXPECT_EQ(GetU16(bytes, 1), 0x3456u);
    EXPECT_EQ(GetU24(bytes, 3), 0x789ABCu);
    EXPECT_EQ(GetU32(bytes, 6), 0xDEF01234u);
    // The buffer has 10 bytes: 4 bytes from 6 end exactly at 10, while 4 bytes from 7 would end at
    // 11.
    EXPECT_TRUE(Fits(bytes, 6, 4));
    EXPECT_FALSE(Fits(bytes, 7, 4));
    EXPECT_FALSE(Fits(bytes, -1, 1));
    // Adding this count to the offset would overflow, so the check must not be a plain sum
    // compared with the size.
    EXPECT_FALSE(Fits(bytes, 1, std::numeric_limits<qint64>::max()));
}

TEST(ModuleLayoutTest, IndexHeaderBytes)
{
    TIndexHeader header;
    header.Form = ifPackedLarge;
    header.Part1Length = 35;
    header.Part2Length = 67;
    header.TokenWorkUnits = 1024;
    header.LongCount = 70000;
    const QByteArray record = EncodeIndexHeader(header, 102);
    ASSERT_EQ(record.size(), 102);
    // Form 2, part lengths 0x23 = 35 and 0x43 = 67, a zero short count, then 1024 and 70000 as
    // 4-byte fields. The rest of the record, whose length is 35 + 67 = 102, is zero.
    EXPECT_EQ(record.left(13), Hex("022343" "0000" "00040000" "70110100"));
    EXPECT_EQ(record.mid(13), QByteArray(89, '\0'));
    EXPECT_EQ(ReadIndexHeader(record), header);
    EXPECT_EQ(ReadIndexHeader(record).EntryCount(), 70000u);
    header.ShortCount = 12;
    // A short count that is not zero wins over the long count, which still holds 70000 here.
    EXPECT_EQ(header.EntryCount(), 12u);
}

TEST(ModuleLayoutTest, ShortHeaderReadsAsUnpackedForm)
{
    // Fields beyond the end read as 0. An unpacked file has no header but starts with offset 0, so
    // its first byte also reads as the unpacked form.
    const TIndexHeader header = ReadIndexHeader(Hex("0000"));
    EXPECT_EQ(header.Form, ifUnpacked);
    EXPECT_EQ(header.Part1Length, 0);
    EXPECT_EQ(ReadIndexHeader(QByteArray()).EntryCount(), 0u);
}

TEST(ModuleLayoutTest, TwelveBitDeltasShareThreeBytes)
{
    std::array<quint32, 32> deltas{};
    deltas[0] = 0x123;
    deltas[1] = 0x456;
    QByteArray record;
    QString why;
    ASSERT_TRUE(EncodePackedRecord(0x010203, deltas, Packed12, record, why)) << why.toStdString();
    ASSERT_EQ(record.size(), 51);
    // The base comes first, low byte first. Then 0x123 and 0x456 share 23 61 45: the middle byte
    // holds the top digit of the first delta in its low half and the last digit of the second in
    // its high half. A record is 3 + 32 * 12 / 8 = 51 bytes.
    EXPECT_EQ(record.left(6), Hex("030201" "236145"));
    EXPECT_EQ(PackedDelta(record, Packed12, 0), 0x123u);
    EXPECT_EQ(PackedDelta(record, Packed12, 1), 0x456u);
    EXPECT_EQ(DecodePackedEntry(record, Packed12, 1), (TIndexEntry{0x010203 + 0x123, 0x456}));
}

TEST(ModuleLayoutTest, PackedRecordsRoundTripInEveryForm)
{
    struct Case { int length; quint32 maxDelta; };
    for (Case c : {Case{Packed08, 255}, Case{Packed12, 4095}, Case{Packed16, 65535}}) {
        std::array<quint32, 32> deltas{};
        // The deltas differ from place to place, so a value read from the wrong place shows up.
        // For the 8-bit form they are 0, 8, 16 and so on up to 240, and the last place then takes
        // the largest value the form can hold.
        for (int p = 0; p < 32; ++p)
            deltas[size_t(p)] = (c.maxDelta / 31) * quint32(p) % (c.maxDelta + 1);
        deltas[31] = c.maxDelta;
        QByteArray record;
        QString why;
        ASSERT_TRUE(EncodePackedRecord(1000, deltas, c.length, record, why)) << c.length;
        ASSERT_EQ(record.size(), c.length);
        quint32 offset = 1000;
        const auto whole = DecodePackedRecord(record, c.length);
        for (int p = 0; p < 32; ++p) {
            EXPECT_EQ(DecodePackedEntry(record, c.length, p), (TIndexEntry{offset, deltas[size_t(p)]})) << c.length << " " << p;
            EXPECT_EQ(whole[size_t(p)], (TIndexEntry{offset, deltas[size_t(p)]})) << c.length << " " << p;
            offset += deltas[size_t(p)];
        }
        // One above the largest delta, for example 256 in 8 bits, must be refused and not cut down
        // to fit.
        deltas[3] = c.maxDelta + 1;
        EXPECT_FALSE(EncodePackedRecord(1000, deltas, c.length, record, why));
    }
}

TEST(ModuleLayoutTest, EightBitFormKeepsItsBaseBelowEightMiB)
{
    const std::array<quint32, 32> deltas{};
    QByteArray record;
    QString why;
    // 0x7FFFFF is the last base the 8-bit form accepts. The wider forms go on to the limit of the
    // 3-byte field, which 0x1000000 exceeds.
    EXPECT_TRUE(EncodePackedRecord(0x7FFFFF, deltas, Packed08, record, why));
    EXPECT_FALSE(EncodePackedRecord(0x800000, deltas, Packed08, record, why));
    EXPECT_TRUE(EncodePackedRecord(0x800000, deltas, Packed12, record, why));
    EXPECT_FALSE(EncodePackedRecord(0x1000000, deltas, Packed16, record, why));
}

TEST(ModuleLayoutTest, MaskReadsSuffixLengthsOfFrontCodingBytes)
{
    std::array<quint32, 32> deltas{};
    deltas[0] = FrontCodeByte(0, 7);
    deltas[1] = FrontCodeByte(4, 1);
    deltas[2] = FrontCodeByte(2, 5);
    QByteArray record;
    QString why;
    ASSERT_TRUE(EncodePackedRecord(500, deltas, Packed08, record, why));
    // The front coding bytes are 7, 4 * 32 + 1 = 129 and 2 * 32 + 5 = 69. Mask 31 keeps the suffix
    // lengths 7, 1 and 5, so entry 2 starts at 500 + 7 + 1 = 508. With mask 255 the whole bytes
    // are added, which gives 636 and length 69.
    EXPECT_EQ(DecodePackedEntry(record, Packed08, 2, 31), (TIndexEntry{508, 5}));
    EXPECT_EQ(DecodePackedEntry(record, Packed08, 2, 255), (TIndexEntry{500 + 7 + 129, 69}));
}

TEST(ModuleLayoutTest, OffsetListRecordsAndEntries)
{
    // 63 entries fit two records; 64 entries need a third whose deltas are all 0.
    QList<quint32> steps(63, 3);
    QByteArray file;
    QString why;
    ASSERT_TRUE(PackOffsetList(OffsetsWithSteps(steps), Packed08, file, why));
    EXPECT_EQ(file.size(), 3 * 35);
    steps.append(3);
    ASSERT_TRUE(PackOffsetList(OffsetsWithSteps(steps), Packed08, file, why));
    ASSERT_EQ(file.size(), 4 * 35);
    EXPECT_EQ(ReadIndexHeader(file).Form, ifPacked);
    EXPECT_EQ(ReadIndexHeader(file).Part1Length, 35);
    // The base of the extra record, 192, is where entry 64 ends. A reader that takes the end of a
    // block from the next record needs it there.
    EXPECT_EQ(GetU24(file, 3 * 35), 64u * 3);
    EXPECT_EQ(file.mid(3 * 35 + 3), QByteArray(32, '\0'));

    // The arguments after the file are the record length, where the part begins inside each
    // record, and the length of that part. Here the part is the whole record.
    const TPackedIndexView view{file, Packed08, 0, Packed08};
    // Capacity counts places, not entries in use: three records after the header, 32 places each.
    // Entries are numbered from 1, so 0 and 97 fall outside.
    EXPECT_EQ(view.Capacity(), 96u);
    TIndexEntry entry;
    ASSERT_TRUE(view.Entry(32, entry, why));
    EXPECT_EQ(entry, (TIndexEntry{31 * 3, 3}));   // all 31 earlier deltas added
    ASSERT_TRUE(view.Entry(33, entry, why));
    EXPECT_EQ(entry, (TIndexEntry{32 * 3, 3}));   // the next record's base
    EXPECT_FALSE(view.Entry(0, entry, why));
    EXPECT_FALSE(view.Entry(97, entry, why));
}

TEST(ModuleLayoutTest, SmallestPackingFollowsTheLargestStep)
{
    // A step of 255 still fits 8 bits, 300 needs 12 and 5000 needs 16. The flag says whether the
    // 8-bit form may be chosen; without it the same small steps give the 12-bit form. A result of
    // 0 means that no packed form holds the step.
    EXPECT_EQ(SmallestPacking(OffsetsWithSteps({10, 255, 1}), true), Packed08);
    EXPECT_EQ(SmallestPacking(OffsetsWithSteps({10, 255, 1}), false), Packed12);
    EXPECT_EQ(SmallestPacking(OffsetsWithSteps({10, 300, 1}), true), Packed12);
    EXPECT_EQ(SmallestPacking(OffsetsWithSteps({10, 5000, 1}), true), Packed16);
    EXPECT_EQ(SmallestPacking(OffsetsWithSteps({10, 70000, 1}), true), 0);
    QByteArray file;
    QString why;
    // Offsets may not fall, because a delta cannot be negative.
    EXPECT_FALSE(PackOffsetList({5, 4}, Packed16, file, why));
}

TEST(ModuleLayoutTest, PackedFileChecks)
{
    QString why;
    // A packed file is a whole number of records, at least the header and one more: 70 = 2 * 35
    // passes, 35 has the header alone and 71 leaves a byte over. A record length of 0 is refused
    // as well, since nothing can be divided by it.
    EXPECT_TRUE(CheckPackedFile(QByteArray(70, 'x'), 35, why));
    EXPECT_FALSE(CheckPackedFile(QByteArray(35, 'x'), 35, why));
    EXPECT_FALSE(CheckPackedFile(QByteArray(71, 'x'), 35, why));
    EXPECT_FALSE(CheckPackedFile(QByteArray(70, 'x'), 0, why));
    EXPECT_EQ((TPackedIndexView{QByteArray(71, 'x'), 35, 0, 35}).Capacity(), 0u);
}

TEST(ModuleLayoutTest, UnpackedOffsets)
{
    for (int width : {3, 4}) {
        QByteArray file;
        QString why;
        ASSERT_TRUE(EncodeUnpackedOffsets({0, 10, 25}, width, file, why));
        ASSERT_EQ(file.size(), 3 * width);
        EXPECT_EQ(file.at(0), '\0');
        TIndexEntry entry;
        // Three offsets make two entries: entry 2 runs from 10 to 25, so its length is 15. Entry 3
        // would have no closing offset.
        ASSERT_TRUE(UnpackedEntry(file, width, 2, entry, why));
        EXPECT_EQ(entry, (TIndexEntry{10, 15}));
        EXPECT_FALSE(UnpackedEntry(file, width, 3, entry, why));
        EXPECT_FALSE(UnpackedEntry(file, width, 0, entry, why));
    }
    QByteArray file;
    QString why;
    // 0x1000000 is the first offset that needs a fourth byte.
    EXPECT_FALSE(EncodeUnpackedOffsets({0, 0x1000000}, 3, file, why));
    EXPECT_TRUE(EncodeUnpackedOffsets({0, 0x1000000}, 4, file, why));
    TIndexEntry entry;
    EXPECT_FALSE(UnpackedEntry(Hex("000010" "000005"), 3, 1, entry, why));   // ends before it begins
}

TEST(ModuleLayoutTest, XrefIndexRecordBytes)
{
    QByteArray bytes;
    QString why;
    ASSERT_TRUE(EncodeXrefIndexRecord({0x030201, -5, 0x0A0B0C}, bytes, why));
    // Seven bytes: a 3-byte number, one signed byte and another 3-byte number, each low byte
    // first. FB is -5.
    EXPECT_EQ(bytes, Hex("010203FB0C0B0A"));
    TXrefIndexRecord record;
    ASSERT_TRUE(DecodeXrefIndexRecord(bytes, 0, record, why));
    EXPECT_EQ(record, (TXrefIndexRecord{0x030201, -5, 0x0A0B0C}));
    EXPECT_FALSE(DecodeXrefIndexRecord(bytes, 1, record, why));
    EXPECT_FALSE(EncodeXrefIndexRecord({0x1000000, 1, 0}, bytes, why));
}

TEST(ModuleLayoutTest, FrontCodingOfOneBlock)
{
    TTokenBlock block;
    QString why;
    ASSERT_TRUE(EncodeTokenBlock({"Abraham", "Abram", "Absalom"}, false, block, why));
    // Each word stores what it does not share with the word just before it. "Abram" shares "Abra"
    // and adds "m", giving 4 * 32 + 1 = 129. "Absalom" shares "Ab" and adds "salom", giving 2 * 32
    // + 5 = 69.
    EXPECT_EQ(block.Chars, QByteArray("Abrahammsalom"));
    EXPECT_EQ(block.Entries[0], 7);
    EXPECT_EQ(block.Entries[1], 129);
    EXPECT_EQ(block.Entries[2], 69);
    for (int i = 0; i < 3; ++i) {
        QString word;
        ASSERT_TRUE(DecodeToken(block.Chars, false, block.Entries.data(), i, word, why));
        EXPECT_EQ(word, QStringList({"Abraham", "Abram", "Absalom"})[i]);
    }
}

TEST(ModuleLayoutTest, SharedPrefixIsAtMostSeven)
{
    // Nine characters agree here, but the shared length has three bits of the front coding byte,
    // so 7 is the most it can say.
    EXPECT_EQ(SharedPrefixLength("abcdefghij", "abcdefghik"), 7);
    EXPECT_EQ(SharedPrefixLength("abc", "abcd"), 3);
    EXPECT_EQ(SharedPrefixLength("", "abc"), 0);
}

TEST(ModuleLayoutTest, UnicodeWordsRoundTrip)
{
    const QStringList words{QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2"), QStringLiteral("\u03BB\u03CC\u03B3\u03C9"),
                            QStringLiteral("\u05D3\u05D1\u05E8")};
    TTokenBlock block;
    QString why;
    ASSERT_TRUE(EncodeTokenBlock(words, true, block, why));
    // Lengths count characters and not bytes: the second word shares three letters with the first
    // and adds one.
    EXPECT_EQ(block.Entries[1], FrontCodeByte(3, 1));
    // Greek code units hold no zero byte: the file alone does not tell it is UTF-16.
    EXPECT_FALSE(TokensAreUnicode(block.Chars));
    TTokenBlock punctuated;
    // In UTF-16 the comma is 2C 00, and that zero byte is what gives the encoding away.
    ASSERT_TRUE(EncodeTokenBlock(QStringList{","} + words, true, punctuated, why));
    EXPECT_TRUE(TokensAreUnicode(punctuated.Chars));
    for (int i = 0; i < 3; ++i) {
        QString word;
        ASSERT_TRUE(DecodeToken(block.Chars, true, block.Entries.data(), i, word, why));
        EXPECT_EQ(word, words[i]);
    }
    EXPECT_FALSE(EncodeTokenBlock(words, false, block, why));   // not ANSI
}

TEST(ModuleLayoutTest, AnsiStoredFormUsesTheSystemCodePage)
{
    QString stored;
    ASSERT_TRUE(TextToAnsiStored(QStringLiteral("caf\u00E9\u2019"), stored));
    // The stored form is still a QString, with one character for each byte value. The curly quote
    // U+2019 becomes 0x92, its Windows-1252 byte, while the accented letter keeps E9.
    EXPECT_EQ(stored, QString::fromLatin1("caf\xE9\x92"));
    EXPECT_FALSE(TextToAnsiStored(QStringLiteral("\u05D3"), stored));
    EXPECT_FALSE(TokensAreUnicode(QByteArray("Abrahammsalom")));
}

TEST(ModuleLayoutTest, DecodingStopsAtOverflowAndAtTheEndOfTheBlock)
{
    QString word, why;
    // The second word would be 7 + 25 = 32 characters, one more than a word may have. The two
    // suffixes together also need 56 of the 40 bytes, so the message checked below shows that the
    // word length is tested first.
    const quint8 overflow[32] = {FrontCodeByte(0, 31), FrontCodeByte(7, 25)};
    const QByteArray chars(40, 'a');
    EXPECT_TRUE(DecodeToken(chars, false, overflow, 0, word, why));
    EXPECT_FALSE(DecodeToken(chars, false, overflow, 1, word, why));
    EXPECT_TRUE(why.startsWith("Overflow ")) << why.toStdString();
    const quint8 entries[32] = {FrontCodeByte(0, 5), FrontCodeByte(2, 9)};
    // The two suffixes need 5 + 9 = 14 bytes of the 7 there are. In the UTF-16 call below even the
    // first word fails, as 5 characters take 10 bytes.
    EXPECT_FALSE(DecodeToken(QByteArray("abcdefg"), false, entries, 1, word, why));
    EXPECT_FALSE(DecodeToken(QByteArray("abcdefg"), true, entries, 0, word, why));
}

// A word takes each shared character from the last word before it that wrote
// that place: also in a block whose words share more than the word before
// them had (a place nobody wrote reads "*") or share a place that a shorter
// word in between left alone.
TEST(ModuleLayoutTest, SharedCharactersComeFromTheLastWordThatWroteThem)
{
    struct TCase {
        std::array<quint8, 4> entries;
        const char *chars;
        int index;
        const char *word;
    };
    // In the second case "abcd" is followed by "ax", which leaves the third place alone. The last
    // word shares three places and so reads a, x and the old c before its own y. In the third case
    // "loved" and then "loe" leave l, o, e, e in the first four places, and "ao" follows.
    const TCase cases[] = {
        {{FrontCodeByte(0, 2), FrontCodeByte(5, 1)}, "abc", 1, "ab***c"},
        {{FrontCodeByte(0, 4), FrontCodeByte(1, 1), FrontCodeByte(3, 1)}, "abcdxy", 2, "axcy"},
        {{FrontCodeByte(0, 3), FrontCodeByte(3, 2), FrontCodeByte(2, 1), FrontCodeByte(4, 2)}, "lovedeao", 3,
         "loeeao"},
        {{FrontCodeByte(0, 3), FrontCodeByte(0, 2)}, "Godam", 1, "am"},
    };
    for (const TCase &c : cases) {
        // The decoder takes a full block of 32 entry bytes, so the places after the case's own are
        // filled with zero.
        quint8 entries[32] = {};
        std::copy(c.entries.begin(), c.entries.end(), entries);
        for (const bool unicode : {false, true}) {
            QByteArray chars;
            for (const char ch : QByteArray(c.chars)) {
                chars += ch;
                // A zero byte after each ASCII character makes the same text UTF-16 with the low
                // byte first, so one table serves both encodings.
                if (unicode)
                    chars += '\0';
            }
            QString word, why;
            ASSERT_TRUE(DecodeToken(chars, unicode, entries, c.index, word, why)) << c.word << why.toStdString();
            EXPECT_EQ(word, QLatin1String(c.word)) << (unicode ? "unicode" : "ansi");
        }
    }
}

TEST(ModuleLayoutTest, LongWordsAreRefused)
{
    TTokenBlock block;
    QString why;
    // The suffix length has five bits, which allows 31 characters. The last call below fails by
    // number instead: a block takes 32 words, not 33.
    EXPECT_FALSE(EncodeTokenBlock({QString(32, 'a')}, false, block, why));
    EXPECT_TRUE(EncodeTokenBlock({QString(31, 'a')}, false, block, why));
    EXPECT_FALSE(EncodeTokenBlock(QStringList(33, "a"), false, block, why));
}

TEST(ModuleLayoutTest, TokenFilesGiveOneRecordPerBlockAndTheWorkArea)
{
    QStringList words;
    // The last character climbs from "0" through 64 neighbouring codes, so the words are in order
    // and neighbours differ in that character alone.
    for (int i = 0; i < 64; ++i)
        words.append(QStringLiteral("abcdef") + QChar(char16_t(u'0' + i)));
    TTokenFiles files;
    QString why;
    ASSERT_TRUE(BuildTokenFiles(words, false, files, why)) << why.toStdString();
    ASSERT_EQ(files.TokenIndex.size(), 4 * 35);   // header, two blocks, one empty block
    const TIndexHeader header = ReadIndexHeader(files.TokenIndex);
    EXPECT_EQ(header.Form, ifPackedLarge);
    EXPECT_EQ(header.Part1Length, 35);
    // Each block: its first word in full, then 31 words sharing 6 characters: 7 + 31 = 38 bytes.
    EXPECT_EQ(header.TokenWorkUnits, 19u);
    EXPECT_EQ(files.TokenWorkBytes, 38u);
    EXPECT_EQ(GetU24(files.TokenIndex, 2 * 35), 38u);
    // The empty block's base equals the size of Tokens.Dat and closes the second block.
    EXPECT_EQ(GetU24(files.TokenIndex, 3 * 35), 76u);
    EXPECT_EQ(files.Tokens.size(), 76);
    for (int i = 0; i < 64; ++i) {
        // Word i lies in record i / 32 + 1, because record 0 is the header. Its front coding bytes
        // start after the 3-byte base, and i % 32 is its place among them. Word 40 is place 8 of
        // record 2.
        const QByteArrayView part(files.TokenIndex.constData() + 35 * (i / 32 + 1), 35);
        QString word;
        ASSERT_TRUE(DecodeToken(Slice(files.Tokens, GetU24(part, 0)), false,
                                reinterpret_cast<const quint8 *>(part.data()) + 3, i % 32, word, why));
        EXPECT_EQ(word, words[i]);
    }
}

TEST(ModuleLayoutTest, JoinedXrefIndex)
{
    TTokenFiles tokens;
    QString why;
    ASSERT_TRUE(BuildTokenFiles({"a", "b", "c"}, false, tokens, why));
    QByteArray xrefPart;
    // Four offsets bound three lists of 2, 1 and 4 bytes, one for each word. The third begins at
    // 3, as the entry check below expects.
    ASSERT_TRUE(PackOffsetList({0, 2, 3, 7}, Packed12, xrefPart, why));
    QByteArray joined;
    ASSERT_TRUE(JoinXrefIndex(tokens.TokenIndex, xrefPart, 3, joined, why)) << why.toStdString();
    // Each joined record is a 35-byte token part followed by a 51-byte list part. There are two of
    // them, the header and the one block of three words.
    ASSERT_EQ(joined.size(), 2 * (35 + 51));
    const TIndexHeader header = ReadIndexHeader(joined);
    EXPECT_EQ(header.Form, ifPackedLarge);
    EXPECT_EQ(header.Part1Length, 35);
    EXPECT_EQ(header.Part2Length, 51);
    EXPECT_EQ(header.ShortCount, 0);
    EXPECT_EQ(header.LongCount, 3u);
    // The header record is joined in the same way, so the list part's own header lies behind the
    // token header.
    EXPECT_EQ(joined.mid(35, 51), xrefPart.left(51));
    // The view steps 86 bytes from record to record and reads the 51 bytes that begin at 35,
    // skipping the token part.
    const TPackedIndexView lists{joined, 86, 35, 51};
    TIndexEntry entry;
    ASSERT_TRUE(lists.Entry(3, entry, why));
    EXPECT_EQ(entry, (TIndexEntry{3, 4}));
    QByteArray tooSmall;
    ASSERT_TRUE(PackOffsetList({0, 2}, Packed08, tooSmall, why));
    EXPECT_FALSE(JoinXrefIndex(tokens.TokenIndex, tooSmall, 3, joined, why));
}

TEST(ModuleLayoutTest, TextCodesInEveryWidth)
{
    struct Case { TCodeWidth width; QList<qint32> codes; QByteArray bytes; };
    const Case cases[] = {
        {TCodeWidth::Normal, {1, 127, 257, 32767}, Hex("017F" "8102" "FFFF")},
        {TCodeWidth::Large, {5, 257, 70000}, Hex("05" "810200" "F02202")},
        {TCodeWidth::Medium, {5, 257, 65535}, Hex("0500" "0101" "FFFF")},
    };
    for (const Case &c : cases) {
        QByteArray run;
        QString why;
        for (qint32 code : c.codes)
            ASSERT_TRUE(AppendTextCode(run, quint32(code), c.width, why));
        EXPECT_EQ(run.toHex(), c.bytes.toHex());
        QList<qint32> decoded;
        const auto collect = [&decoded](qint32 code) { decoded.append(code); };
        ASSERT_TRUE(ForEachTextCode(run, c.width, collect, why));
        EXPECT_EQ(decoded, c.codes);
        // Without its last byte the final code of each run is incomplete, which must be an error
        // and not a shorter value.
        EXPECT_FALSE(ForEachTextCode(run.left(run.size() - 1), c.width, collect, why));
    }
    QByteArray run;
    QString why;
    // One above the limit of each width: 7 + 8 bits, 7 + 16 bits and 16 bits.
    EXPECT_FALSE(AppendTextCode(run, 32768, TCodeWidth::Normal, why));
    EXPECT_FALSE(AppendTextCode(run, 0x800000, TCodeWidth::Large, why));
    EXPECT_FALSE(AppendTextCode(run, 65536, TCodeWidth::Medium, why));
    // With both flags set the large width wins.
    EXPECT_EQ(CodeWidthOf(true, true), TCodeWidth::Large);
    EXPECT_EQ(CodeWidthOf(false, true), TCodeWidth::Medium);
    EXPECT_EQ(CodeWidthOf(false, false), TCodeWidth::Normal);
}

TEST(ModuleLayoutTest, OccurrenceListGoldenBytes)
{
    QByteArray bytes;
    QString why;
    ASSERT_TRUE(EncodeOccurrenceList({5, 6, 200, 1000}, 31102, bytes, why));
    // A byte with its top bit set begins a full verse number, low 7 bits first: 5 is 85 00. A byte
    // below 128 is a step from the verse before, so 01 makes 6. Verses 200 and 1000 lie 194 and
    // 800 further on, too far for such a step, and are written in full as C8 01 and E8 07.
    EXPECT_EQ(bytes, Hex("850001C801E807"));
    QList<qint32> verses;
    ASSERT_TRUE(DecodeOccurrenceList(bytes, 31102, verses, why));
    EXPECT_EQ(verses, (QList<qint32>{5, 6, 200, 1000}));
    ASSERT_TRUE(EncodeOccurrenceList({1, 2, 200}, 31102, bytes, why));
    EXPECT_EQ(bytes, Hex("810001C801"));
}

TEST(ModuleLayoutTest, OccurrenceListsOfLargeModulesUseThreeByteEntries)
{
    QByteArray bytes;
    QString why;
    ASSERT_TRUE(EncodeOccurrenceList({40000, 40001}, 50000, bytes, why));
    // Verse 40000 = 312 * 128 + 64 is C0 followed by 312 in two bytes, and 40001 is again a step
    // of 1. The module's verse total, not the list, decides how long a full entry is.
    EXPECT_EQ(bytes, Hex("C0380101"));
    QList<qint32> verses;
    ASSERT_TRUE(DecodeOccurrenceList(bytes, 50000, verses, why));
    EXPECT_EQ(verses, (QList<qint32>{40000, 40001}));
    // In a module of 31102 verses a full entry has 15 bits and ends at 32767. The next two lists
    // are refused for a repeated verse and for verse 0, as verses count from 1.
    EXPECT_FALSE(EncodeOccurrenceList({40000}, 31102, bytes, why));   // does not fit 2 bytes
    EXPECT_FALSE(EncodeOccurrenceList({5, 5}, 31102, bytes, why));
    EXPECT_FALSE(EncodeOccurrenceList({0}, 31102, bytes, why));
}

TEST(ModuleLayoutTest, DamagedOccurrenceListsAreRefused)
{
    QList<qint32> verses;
    QString why;
    EXPECT_FALSE(DecodeOccurrenceList(Hex("8500" "81"), 31102, verses, why));   // cut inside an entry
    // The second entry is verse 2, which may not follow verse 5.
    EXPECT_FALSE(DecodeOccurrenceList(Hex("8500" "8200"), 31102, verses, why)); // does not ascend
    // A packed list starts with a full entry, so its first byte has the top bit set. Here 05 has
    // it clear, and the bytes are read as 4-byte verse numbers.
    ASSERT_TRUE(DecodeOccurrenceList(Hex("05000000" "07000000"), 31102, verses, why));   // old plain list
    EXPECT_EQ(verses, (QList<qint32>{5, 7}));
    // Three bytes are no whole 4-byte number. An empty list, by contrast, is valid and gives no
    // verses.
    EXPECT_FALSE(DecodeOccurrenceList(Hex("050000"), 31102, verses, why));
    ASSERT_TRUE(DecodeOccurrenceList(QByteArray(), 31102, verses, why));
    EXPECT_TRUE(verses.isEmpty());
}

TEST(ModuleLayoutTest, TextOptInBothForms)
{
    TTextOptImage image;
    // Count names the last slot in use while the arrays of the image start at slot 128, so three
    // words give 127 + 3 = 130.
    image.Count = 130;
    image.Key = {};
    image.Key[0] = 300;
    image.Key[1] = 400;
    image.Key[2] = 500;
    image.CaseType[1] = 1;
    image.Words[0] = "and";
    image.Words[1] = "Jerusalems";   // cut to 9 characters
    image.Words[2] = "the";
    const QByteArray ansi = EncodeTextOpt(image, false);
    // A 4-byte count, 896 keys of 4 bytes, 896 case bytes and 896 cells of 10 bytes: 4 + 3584 +
    // 896 + 8960 = 13444. The case bytes therefore begin at 3588 and the cells at 4484, as the
    // reads below assume.
    ASSERT_EQ(ansi.size(), 13444);
    EXPECT_EQ(GetU32(ansi, 0), 130u);
    EXPECT_EQ(GetU32(ansi, 8), 400u);
    EXPECT_EQ(GetU8(ansi, 3589), 1u);
    EXPECT_EQ(ansi.mid(4484, 10), QByteArray("\x03" "and\0\0\0\0\0\0", 10));
    TTextOptImage read;
    // Starts with the opposite of the expected answer, so the check fails if the decoder leaves it
    // untouched.
    bool unicode = true;
    QString why;
    ASSERT_TRUE(DecodeTextOpt(ansi, read, unicode, why));
    EXPECT_FALSE(unicode);
    EXPECT_EQ(read.Count, 130);
    EXPECT_EQ(read.Key, image.Key);
    EXPECT_EQ(read.CaseType, image.CaseType);
    EXPECT_EQ(read.Words[1], "Jerusalem");

    image.Words[2] = QStringLiteral("\u03BB\u03CC\u03B3\u03BF\u03C2");
    const QByteArray wide = EncodeTextOpt(image, true);
    // The wide form differs in its cells, a length byte and 9 characters of 2 bytes: 4484 + 896 *
    // 19 = 21508.
    ASSERT_EQ(wide.size(), 21508);
    // The length byte counts bytes: five Greek letters give 10, or 0A. BB 03 is the first of them.
    EXPECT_EQ(wide.mid(4484 + 2 * 19, 3).toHex(), QByteArray("0abb03"));
    ASSERT_TRUE(DecodeTextOpt(wide, read, unicode, why));
    EXPECT_TRUE(unicode);
    EXPECT_EQ(read.Words[2], image.Words[2]);
    EXPECT_EQ(read.Words[0], "and");
}

TEST(ModuleLayoutTest, DamagedTextOptIsRefused)
{
    TTextOptImage image;
    image.Count = 128;
    image.Words[0] = "and";
    TTextOptImage read;
    bool unicode = false;
    QString why;
    // 13000 bytes match neither the 13444 of the ANSI form nor the 21508 of the wide one.
    EXPECT_FALSE(DecodeTextOpt(EncodeTextOpt(image, false).left(13000), read, unicode, why));
    EXPECT_FALSE(DecodeTextOpt(QByteArray(), read, unicode, why));
    QByteArray ansi = EncodeTextOpt(image, false);
    // A cell has room for 9 characters, so a length of 10 would reach into the next cell.
    ansi[4484] = char(10);   // a length past its cell
    EXPECT_FALSE(DecodeTextOpt(ansi, read, unicode, why));
    QByteArray wide = EncodeTextOpt(image, true);
    // Lengths in the wide form count bytes and must be even.
    wide[4484] = char(3);    // half a code unit
    EXPECT_FALSE(DecodeTextOpt(wide, read, unicode, why));
}
