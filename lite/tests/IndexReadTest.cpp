// The packed index reader on byte fixtures made by a small encoder of this
// test, for the forms Kyv's compiler may not write; and the word cache.
#include "lite/data/core/Global.h"
#include "lite/data/db/DBIndexRead.h"
#include "lite/data/db/DBTextOpt.h"
#include "lite/tests/LiteTestSupport.h"

namespace {

using LiteTest::ReaderTest;

// Appends the low bytes of value, least significant first, and drops whatever does not fit the
// width: Put(bytes, 300, 2) appends 0x2C and 0x01.
void Put(QByteArray &bytes, qint64 value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes += char((value >> (8 * i)) & 0xFF);
}

// Entry lengths -> a packed index of the given record length (35, 51, 67):
// a header record, then one record of a 24-bit base and 32 deltas per 32 entries.
// Count16 / Count32 go into the header; both 0 make the reader count records.
QByteArray EncodeIndex(const QList<int> &lengths, int recordLength, int count16, int count32)
{
    // The header fields take 13 bytes: 1, the record length, a zero, the 16-bit count at byte 3,
    // four zero bytes, and the 32-bit count at byte 9.
    QByteArray header;
    header += char(1);
    header += char(recordLength);
    header += char(0);
    Put(header, count16, 2);
    Put(header, 0, 4);
    Put(header, count32, 4);
    // The header is padded to the length of a record, so data record r, counted from 1, begins at
    // r * recordLength.
    header.append(QByteArray(recordLength - header.size(), '\0'));
    QByteArray out = header;
    qint64 offset = 0;
    for (int first = 0; first < lengths.size(); first += 32) {
        QByteArray record;
        // The base is the sum of the lengths in the earlier records, so it must be written before
        // this record's deltas are added to offset. Three bytes hold it up to 16777215.
        Put(record, offset, 3);
        QList<int> deltas;
        // A short last record is filled up with zero lengths. The file therefore holds a multiple
        // of 32 slots, and 40 lengths become 64 slots when the reader has to count records.
        for (int j = 0; j < 32; ++j)
            deltas << (first + j < lengths.size() ? lengths.at(first + j) : 0);
        for (int j = 0; j < 32; ++j) {
            // The record length selects the width of a delta after the 3-byte base: 35 = 3 + 32 *
            // 1, 67 = 3 + 32 * 2, and 51 = 3 + 16 * 3, where two 12-bit deltas share three bytes.
            if (recordLength == 35) {
                record += char(deltas[j]);
            } else if (recordLength == 67) {
                Put(record, deltas[j], 2);
            } else if (j % 2 == 0) {
                // The even delta gives the first byte and the low half of the second; the odd
                // delta gives the high half of the second and the third. 4095 and 1 become FF 1F
                // 00. Odd values of j write nothing, their delta having gone out with the one
                // before.
                const int even = deltas[j], odd = deltas[j + 1];
                record += char(even & 0xFF);
                record += char(((even >> 8) & 0x0F) | ((odd & 0x0F) << 4));
                record += char(odd >> 4);
            }
            offset += deltas[j];
        }
        out += record;
    }
    return out;
}

class IndexReadTest : public ReaderTest {
protected:
    // Writes the bytes to a scratch file and opens it as an index. The checks are EXPECT because
    // an ASSERT cannot be used in a function that returns a value, so a failed open still hands
    // back the index.
    TDBIndexRead Load(const QByteArray &bytes)
    {
        const QString path = LiteTest::ScratchDir(QStringLiteral("index")) + "/TextNdx.Dat";
        EXPECT_TRUE(LiteTest::WriteAll(path, bytes));
        TDBIndexRead index;
        EXPECT_TRUE(index.Open(path));
        return index;
    }
};

TEST_F(IndexReadTest, PackedFormsGiveEveryEntry)
{
    // maxLength is the largest delta the record form can store in 8, 12 or 16 bits.
    struct Case {
        int recordLength;
        int maxLength;
    };
    for (const Case &c : {Case{35, 255}, Case{51, 4095}, Case{67, 65535}}) {
        SCOPED_TRACE(c.recordLength);
        QList<int> lengths;
        // The unsigned product wraps, and the remainder keeps its low bits, which gives scattered
        // but repeatable lengths within the form's limit: i = 2 gives 98 for a limit of 255.
        // Seventy entries fill two records and start a third.
        for (int i = 0; i < 70; ++i)
            lengths << (i * 2654435761u) % (c.maxLength + 1);
        lengths[0] = c.maxLength; // entries 0 and 1 of a 51-byte record share their middle byte
        lengths[1] = 1;
        lengths[31] = c.maxLength; // the last delta of a record
        // The count in the header matters here: without it the three records would count as 96
        // entries.
        const TDBIndexRead index = Load(EncodeIndex(lengths, c.recordLength, 70, 0));
        ASSERT_EQ(index.IndexSize, 70);
        // Entry numbers start at 1, and the expected offset is the running sum of the lengths
        // before the entry, so a wrong base or delta shows at the first entry it touches.
        qint64 offset = 0;
        for (int n = 1; n <= 70; ++n) {
            int length = -1;
            EXPECT_EQ(index.IndexOffsetPrimary(n, length), offset) << n;
            EXPECT_EQ(length, lengths.at(n - 1)) << n;
            offset += lengths.at(n - 1);
        }
        // Entry 33 lies at the base of record 2.
        int k = -1;
        // The header and the record of entries 1 to 32 come first, so the expected position is 70,
        // 102 or 134 bytes. k is the entry's place within its record, counted from 0.
        EXPECT_EQ(index.IndexOffset(33, k), 2 * c.recordLength);
        EXPECT_EQ(k, 0);
    }
}

TEST_F(IndexReadTest, TheCountComesFromTheHeaderOrTheFileLength)
{
    const QList<int> lengths(40, 3);
    // The 16-bit count is used when it is set, the 32-bit count when the first is 0. With both 0,
    // the two records after the header give 2 * 32 = 64, padding included.
    EXPECT_EQ(Load(EncodeIndex(lengths, 35, 40, 0)).IndexSize, 40);
    EXPECT_EQ(Load(EncodeIndex(lengths, 35, 0, 40)).IndexSize, 40);
    EXPECT_EQ(Load(EncodeIndex(lengths, 35, 0, 0)).IndexSize, 64);
    // A count the records cannot hold is not believed.
    EXPECT_EQ(Load(EncodeIndex(lengths, 35, 5000, 0)).IndexSize, 64);
}

TEST_F(IndexReadTest, TheUnpackedFormAndItsLastEntry)
{
    // The unpacked form has no header, just 4-byte offsets. A length is the next offset minus the
    // entry's own: 25 - 10 = 15 for entry 2, and 25 - 25 = 0 for entry 3.
    QByteArray bytes;
    for (int offset : {0, 10, 25, 25, 40})
        Put(bytes, offset, 4);
    const TDBIndexRead index = Load(bytes);
    ASSERT_EQ(index.IndexSize, 5);
    int length = -1;
    EXPECT_EQ(index.IndexOffsetPrimary(2, length), 10);
    EXPECT_EQ(length, 15);
    EXPECT_EQ(index.IndexOffsetPrimary(3, length), 25);
    EXPECT_EQ(length, 0);
    EXPECT_EQ(index.IndexOffsetPrimary(5, length), 40); // no end offset after it: nothing past the file
    EXPECT_EQ(length, 0);
}

TEST_F(IndexReadTest, OutOfRangeDamagedAndMissingSecondPart)
{
    const TDBIndexRead index = Load(EncodeIndex(QList<int>(10, 1), 35, 10, 0));
    int length = 0;
    EXPECT_THROW(index.IndexOffsetPrimary(0, length), SystemError);
    EXPECT_THROW(index.IndexOffsetPrimary(11, length), SystemError);
    EXPECT_THROW(index.IndexOffsetSecondary(1, length), SystemError);
    // The three failed calls above left one message apiece, in call order: entry 0, entry 11, then
    // the second part.
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("DBIndexRead: Index value out of range: 0 <") + index.DatabasePath + ">"));
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("DBIndexRead: No Secondary Index:") + index.DatabasePath));

    // A header that promises a record the file does not hold.
    QByteArray cut = EncodeIndex(QList<int>(10, 1), 67, 10, 0);
    // The 67-byte header stays whole but just 20 bytes of the first record remain, so no complete
    // record is left and the promised count of 10 falls to 0.
    cut.truncate(67 + 20);
    const TDBIndexRead damaged = Load(cut);
    EXPECT_EQ(damaged.IndexSize, 0);
    EXPECT_THROW(damaged.IndexOffsetPrimary(1, length), SystemError);
}

// The word cache in its two forms.
TEST_F(IndexReadTest, WordCacheForms)
{
    // entry is the distance from one word to the next: a length byte and nine characters of one
    // byte (10) or of two bytes (19).
    struct Form {
        qint64 size;
        int entry;
    };
    for (const Form &form : {Form{TDBTextOpt::kAnsiSize, 10}, Form{TDBTextOpt::kUnicodeSize, 19}}) {
        SCOPED_TRACE(form.size);
        QByteArray bytes(form.size, '\0');
        const QStringList words = {"Aaron", "Abel", "zeal"};
        auto put32 = [&bytes](int at, qint32 v) {
            for (int i = 0; i < 4; ++i)
                bytes[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        // Count must lie in 128..1023 for the cache to load, so 130 is stored although three slots
        // are filled. After it come the ids from byte 4, the flags from byte 3588 and the words
        // from byte 4484.
        put32(0, 130);
        for (int s = 0; s < 3; ++s) {
            put32(4 + 4 * s, 300 + 10 * s);
            // The stored flag is the reverse of what the lookup reports: the 0 for Abel comes back
            // as lower = true, the 1 for zeal as false.
            bytes[3588 + s] = char(s == 1 ? 0 : 1);
            const int at = 4484 + s * form.entry;
            const QString &w = words[s];
            if (form.entry == 10) {
                bytes[at] = char(w.size());
                for (int i = 0; i < w.size(); ++i)
                    bytes[at + 1 + i] = char(w.at(i).unicode());
            } else {
                // In this form the length byte counts bytes, not characters, so zeal has 8. The
                // high byte of a character stays 0 from the buffer's fill.
                bytes[at] = char(w.size() * 2);
                for (int i = 0; i < w.size(); ++i)
                    bytes[at + 1 + 2 * i] = char(w.at(i).unicode());
            }
        }
        const QString path = LiteTest::ScratchDir(QStringLiteral("cache")) + "/TextOpt.Dat";
        ASSERT_TRUE(LiteTest::WriteAll(path, bytes));
        TDBTextOpt cache;
        ASSERT_TRUE(cache.LoadCache(path));
        EXPECT_EQ(cache.Count, 130);
        bool lower = false;
        QString word;
        EXPECT_TRUE(cache.LookupTokenIdInTextOptCache(320, lower, word)); // the last entry
        EXPECT_EQ(word, QStringLiteral("zeal"));
        EXPECT_FALSE(lower);
        EXPECT_TRUE(cache.LookupTokenIdInTextOptCache(310, lower, word));
        EXPECT_TRUE(lower);
        // 315 lies between two stored ids, and Abe below is the beginning of a stored word; both
        // must miss, not settle for a neighbour.
        EXPECT_FALSE(cache.LookupTokenIdInTextOptCache(315, lower, word));
        EXPECT_EQ(cache.LookupTokenInTextOptCache(QStringLiteral("Abel")), 310);
        EXPECT_EQ(cache.LookupTokenInTextOptCache(QStringLiteral("Abe")), -1);
    }
    // Any other length leaves the cache empty, logged; so does a count outside 128..1023.
    const QString path = LiteTest::ScratchDir(QStringLiteral("odd")) + "/TextOpt.Dat";
    ASSERT_TRUE(LiteTest::WriteAll(path, QByteArray(5000, '\x01')));
    TDBTextOpt cache;
    EXPECT_FALSE(cache.LoadCache(path));
    EXPECT_EQ(cache.Count, 0);
    EXPECT_TRUE(Log().contains(QStringLiteral("is 5000 bytes long; the cache stays empty")));
    QByteArray bad(TDBTextOpt::kAnsiSize, '\0');
    // The length is right this time and the count is 127, one below the lowest accepted, so the
    // count alone causes the refusal.
    bad[0] = char(127);
    ASSERT_TRUE(LiteTest::WriteAll(path, bad));
    EXPECT_FALSE(cache.LoadCache(path));
}

TEST(TokenConversionTest, PunctuationAndFormatTokens)
{
    struct Case {
        QString token;
        bool version;
        QString result;
    };
    // The first two characters of a token come back unchanged and the rest is converted. The
    // version flag matters for the bracket: it becomes a format mark when the flag is true and
    // stays a bracket when it is false.
    const Case cases[] = {
        {QStringLiteral(" -("), false, QStringLiteral(" -(")},
        {QStringLiteral(" +--"), false, QStringLiteral(" +\u2014")},
        {QStringLiteral(" +..."), false, QStringLiteral(" +\u2026")},
        {QStringLiteral(" -["), true, QStringLiteral(" -\uFF54")},
        {QStringLiteral(" -["), false, QStringLiteral(" -[")},
        {QStringLiteral(" +{\\\\"), false, QStringLiteral(" +\uFF56\uFF51{")},
        {QStringLiteral(" +a\x1F"), false, QStringLiteral(" +a\uFF47")},
        {QStringLiteral(" +-"), false, QStringLiteral(" +\u2013")},
        // A possessive apostrophe stays one; the quotes keep their marks.
        {QStringLiteral("  '"), true, QStringLiteral("  \u2019")},
        {QStringLiteral("  ''"), true, QStringLiteral("  \u201D")},
        {QStringLiteral(" -``"), true, QStringLiteral(" -\u201C")},
        {QStringLiteral(" -`"), true, QStringLiteral(" -\u2018")},
        {QStringLiteral("  \u0094"), true, QStringLiteral("  \u201D")},
        {QStringLiteral(" -\u0093"), true, QStringLiteral(" -\u201C")},
        {QStringLiteral(" -\u0092"), true, QStringLiteral(" -\u2018")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DBTextOpt::ConvertToWindowsToken(c.token, c.version), c.result) << c.token.toStdString();
    // A backslash pair becomes one mark character, while the single backslash at the end has no
    // partner and stays as it is.
    EXPECT_EQ(DBTextOpt::BTFormatCodes(QStringLiteral("a\\~b\\\\c\\")), QStringLiteral("a\uFF4Bb\uFF51c\\"));
    EXPECT_EQ(DBTextOpt::MapAnsiToAsciiForSwitchStatement(QChar(0x2019)), QChar('\''));
    EXPECT_EQ(DBTextOpt::MapAnsiToAsciiForSwitchStatement(QChar(0x2026)), QChar(0x2026));
}

} // namespace
