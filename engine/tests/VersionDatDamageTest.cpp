// A damaged version record or frequent-word cache: each damage is refused or
// reported with the file named, never read as some other module.
#include "EngineFixture.h"

#include "engine/VersionStd.h"

#include <QFile>

#include <functional>

namespace {

// The byte at Offset, counted from 0, is overwritten with Value, and the open must then fail. The
// flag rows all use a value above 1. Hot tokens run from code 5 to 127 in cells of 10 bytes, a
// length byte and 9 characters, so the cell of code N starts at 13 + (N - 5) * 10: code 127 is at
// 1233, and its last byte, 1242, lies just before the token base at 1243.
struct TRecordDamage {
    const char *What;
    int Offset;
    quint8 Value;
    const char *Expected;   // a part of the reason given
};

// Offsets of the record's fields (Version.Dat as the compiler writes it).
const TRecordDamage RecordDamages[] = {
    {"alternate readings flag of 2", 1, 2, "byte 1 (AlternateReadingsFlg) holds 2"},
    {"case flag of 255", 2, 255, "byte 2 (CaseSensitiveSearchesFlg) holds 255"},
    {"footnotes flag of 7", 12, 7, "byte 12 (FootNotesFlg) holds 7"},
    {"large database flag of 128", 1376, 128, "byte 1376 (LargeDatabaseFlg) holds 128"},
    {"LORD/GOD flag of 3", 1377, 3, "byte 1377 (LordGodFlg) holds 3"},
    {"medium database flag of 2", 1378, 2, "byte 1378 (MediumDataBaseFlg) holds 2"},
    {"notes flag of 9", 1398, 9, "byte 1398 (NotesDataBaseFlg) holds 9"},
    {"reverse text flag of 2", 1399, 2, "byte 1399 (ReverseTextFlg) holds 2"},
    {"smart scrolling flag of 16", 1400, 16, "byte 1400 (SmartScrollingFlg) holds 16"},
    {"Strong's flag of 255", 1405, 255, "byte 1405 (StrongsNumbersFlg) holds 255"},
    {"hot token 5 longer than its cell", 13, 10, "length of hot token 5) holds 10"},
    {"hot token 127 longer than its cell", 13 + 122 * 10, 200, "length of hot token 127) holds 200"},
    {"hot-token base past the last code", 1243, 129, "HotTokensBase) holds 129"},
    {"hot-token base below the first code", 1243, 4, "HotTokensBase) holds 4"},
};

class VersionDatDamageTest : public EngineTest {
protected:
    // A fresh module with one byte of Version.Dat set to Value.
    TNotePtr DamagedModule(const QString &abbr, int offset, quint8 value, bool unicodeWords = false)
    {
        auto source = Source(abbr, SampleVerses());
        source.UnicodeWords = unicodeWords;
        const TNotePtr handle = AddModule(source);
        const QString path = Folder(abbr) + QStringLiteral("Version.Dat");
        QByteArray bytes = KyvTest::ReadAll(path);
        // EXPECT and not ASSERT, because ASSERT leaves with a bare return and this method has a
        // handle to give back.
        EXPECT_GT(bytes.size(), offset);
        bytes[offset] = char(value);
        EXPECT_TRUE(KyvTest::WriteAll(path, bytes));
        return handle;
    }
};

} // namespace

// Every row gets a module and folder of its own, DV0, DV1 and so on, so one row's damage cannot
// show up in another's. The checks are EXPECTs, which lets the remaining rows run after one fails.
TEST_F(VersionDatDamageTest, EachDamagedFieldIsRefusedNamingTheFile)
{
    int n = 0;
    for (const TRecordDamage &damage : RecordDamages) {
        const QString abbr = QStringLiteral("DV%1").arg(n++);
        const TNotePtr notePtr = DamagedModule(abbr, damage.Offset, damage.Value);
        EXPECT_FALSE(DLLCalls::SetMdsPtr(VSN, notePtr, {}, 0)) << damage.What;
        const QString error = DLLVrsn::LastDoInitError();
        EXPECT_TRUE(error.contains(Folder(abbr) + QStringLiteral("Version.Dat"))) << damage.What << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(damage.Expected))) << damage.What << ": " << error.toStdString();
        EXPECT_TRUE(QFile::exists(Folder(abbr) + QStringLiteral("Version.Dat"))) << "the files stay where they are";
    }
    // The user hears of it once, with the file's path.
    EXPECT_TRUE(Reported().join('\n').contains(Folder("DV0")));
}

// The nearest accepted neighbours of two refused rows: base 128 against 129, and length 9 against
// 10. Base 128 is one past the last code, 127, so no code reaches it; the cell at 13 + 50 * 10 =
// 513 belongs to code 55.
TEST_F(VersionDatDamageTest, SoundValuesAtTheLimitsStillOpen)
{
    const TNotePtr base = DamagedModule(QStringLiteral("HB"), 1243, 128);   // no hot token in use
    EXPECT_TRUE(DLLCalls::SetMdsPtr(VSN, base, {}, 0)) << DLLVrsn::LastDoInitError().toStdString();
    const TNotePtr full = DamagedModule(QStringLiteral("HF"), 13 + 50 * 10, 9);   // a hot token filling its cell
    EXPECT_TRUE(DLLCalls::SetMdsPtr(VSN, full, {}, 0)) << DLLVrsn::LastDoInitError().toStdString();
}

// A Unicode cell is 19 bytes, a length byte and up to 18 bytes of UTF-16, and the length counts
// bytes. So 3 is refused because it splits a two-byte unit, 20 and 19 because they run past the
// cell, while 18, nine whole units, opens. The cell of code N starts (N - 5) * 19 bytes into the
// extension, which makes + 19 code 6 and + 122 * 19 code 127.
TEST_F(VersionDatDamageTest, UnicodeHotTokensMustBeWholeCharacters)
{
    // The Unicode cells follow the short record when its attribute says so;
    // here they are added to a module's record, empty but for one length.
    const struct {
        int Offset;
        quint8 Value;
        const char *Expected;   // empty: the record is sound
    } cases[] = {
        {VersionStd::HotTokensUnicodeOffset, 3, "length of Unicode hot token 5) holds 3"},
        {VersionStd::HotTokensUnicodeOffset + 19, 20, "length of Unicode hot token 6) holds 20"},
        {VersionStd::HotTokensUnicodeOffset + 122 * 19, 19, "length of Unicode hot token 127) holds 19"},
        {VersionStd::HotTokensUnicodeOffset + 19, 18, ""},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString abbr = QStringLiteral("UD%1").arg(n++);
        const TNotePtr notePtr = AddModule(Source(abbr, SampleVerses()));
        const QString path = Folder(abbr) + QStringLiteral("Version.Dat");
        QByteArray bytes = KyvTest::ReadAll(path);
        ASSERT_EQ(bytes.size(), VersionStd::ShortSize);
        // The bit is ORed in so that the module's other attributes stay; without it the cells
        // would not count as part of the record.
        bytes[1422] = char(quint8(bytes[1422]) | SetBit(UnicodeExtension));
        bytes += QByteArray(VersionStd::FullSize - VersionStd::ShortSize, '\0');
        bytes[c.Offset] = char(c.Value);
        ASSERT_TRUE(KyvTest::WriteAll(path, bytes));
        const bool opened = DLLCalls::SetMdsPtr(VSN, notePtr, {}, 0);
        const QString error = DLLVrsn::LastDoInitError();
        if (*c.Expected == 0) {
            EXPECT_TRUE(opened) << error.toStdString();
            continue;
        }
        EXPECT_FALSE(opened) << c.Expected;
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.Expected))) << error.toStdString();
    }
}

// Unlike a damaged record, a bad TextOpt.Dat does not stop the open: the module loads with no
// cached words, and the message has to give the file and the cause.
TEST_F(VersionDatDamageTest, AMissingEmptyOrOverfullCacheIsReported)
{
    const struct {
        const char *What;
        std::function<void(const QString &path)> Damage;
        const char *Expected;
    } cases[] = {
        {"missing", [](const QString &path) { QFile::remove(path); }, "Unable to Open File"},
        {"empty", [](const QString &path) { KyvTest::WriteAll(path, QByteArray()); }, "the file is empty"},
        {"counting past its slots",
         [](const QString &path) {
             QByteArray bytes = KyvTest::ReadAll(path);
             // The count is in the first two bytes, low byte first: 0x00 and 0x08 give 0x0800,
             // which is 2048.
             bytes[0] = char(0x00);
             bytes[1] = char(0x08);   // 2048 words
             KyvTest::WriteAll(path, bytes);
         },
         "it counts 2048 words"},
    };
    int n = 0;
    for (const auto &c : cases) {
        const QString abbr = QStringLiteral("TO%1").arg(n);
        const TNotePtr notePtr = AddModule(Source(abbr, SampleVerses()));
        const QString path = Folder(abbr) + QStringLiteral("TextOpt.Dat");
        ASSERT_TRUE(QFile::exists(path));
        c.Damage(path);
        // Reports pile up over the cases, so the size taken here lets mid(before) keep only what
        // this open adds.
        const qsizetype before = Reported().size();
        // A current module opens without its cache, but not in silence.
        EXPECT_TRUE(DLLCalls::SetMdsPtr(VSN, notePtr, {}, 0)) << c.What;
        // Holds for the overfull cache too: its 2048 must not be left behind as the count.
        EXPECT_EQ(DLLVrsn::MdsPtr->TextOpt->Count, 0) << c.What;
        const QString said = Reported().mid(before).join('\n');
        EXPECT_TRUE(said.contains(path)) << c.What << ": " << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String(c.Expected))) << c.What << ": " << said.toStdString();
        ++n;
    }
}
