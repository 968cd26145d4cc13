// The audio control file: time texts, the builder's checks, the exact file
// size, and timing list -> control file -> dump -> control file round trips
// through real files over the King James numbering.
#include "textwin/BmAudio.h"
#include "textwin/tests/KjvEngine.h"
#include "textwin/tests/TestOptions.h"

#include "core/Services.h"
#include "engine/DLLHT.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace BmAudioTestUnit {

using namespace BmAudio;

// A text is minutes, a colon and seconds, with the minutes optional; -1 marks a bad one. Digits
// past the third decimal are cut, not rounded (3.14159 gives 3141), and an empty text counts as 0.
// The limit is exact: 35791 minutes and 23.647 seconds are 2147483647 ms, the largest 32-bit int,
// and one millisecond more is refused.
TEST(BmAudioTime, TextToMilliseconds)
{
    const struct {
        const char *text;
        int ms;
    } cases[] = {
        {"2.5", 2500},     {"9.75", 9750},  {"0:12.250", 12250}, {"1:5.500", 65500}, {"12", 12000},
        {"1:", 60000},     {".5", 500},     {"3.14159", 3141},   {"", 0},            {"1a.5", -1},
        {"-1", -1},        {"1,5", -1},     {"2:03", 123000},    {"0.007", 7},
        // Past what an int holds: a bad time, not a wrapped one.
        {"7003090", -1},   {"99999:0", -1}, {"35791:23.647", 2147483647}, {"35791:23.648", -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertTimeToMilliSeconds(c.text), c.ms) << c.text;
}

// Minutes appear only when there are some, the seconds are not padded and there are three
// decimals: 65500 gives 1:5.500. The texts are read back as well, since a dump has to be usable as
// a timing list.
TEST(BmAudioTime, MillisecondsToText)
{
    const struct {
        int ms;
        const char *text;
    } cases[] = {{65500, "1:5.500"}, {12250, "12.250"}, {0, "0.000"}, {7, "0.007"}, {60000, "1:0.000"}};
    for (const auto &c : cases) {
        EXPECT_EQ(ConvertMillsecondToTime(c.ms), c.text) << c.ms;
        EXPECT_EQ(ConvertTimeToMilliSeconds(c.text), c.ms) << c.text;
    }
    EXPECT_EQ(ConvertMillsecondToTime(QStringLiteral("65500")), "1:5.500");
}

// What follows a single colon must be exactly 1: the 11 of Ge 1:11 also ends in a 1 but is another
// verse, and a second colon rules a reference out.
TEST(BmAudioTime, NewChapterIsTheOnlyColonOneAtTheEnd)
{
    EXPECT_TRUE(IsNewChapter("Ge 1:1"));
    EXPECT_TRUE(IsNewChapter("Ps 119:1"));
    EXPECT_FALSE(IsNewChapter("Ge 1:11"));
    EXPECT_FALSE(IsNewChapter("Ge 1:2"));
    EXPECT_FALSE(IsNewChapter("1Jo 1:1:1"));
    EXPECT_FALSE(IsNewChapter(""));
}

TEST(BmAudioFile, EncodeDecodeRestoresEveryValue)
{
    QList<qint16> values(kAudioValues, 0);
    // The remainder keeps the values within 0 to 32767, so none turns negative as a qint16. Two
    // bytes for each of the 31103 values make the 62206 bytes of the file.
    for (int i = 0; i < kAudioValues; ++i)
        values[i] = qint16((i * 37) % 32768);
    const QByteArray bytes = EncodeAudioControl(values);
    ASSERT_EQ(bytes.size(), kAudioControlBytes);
    EXPECT_EQ(quint8(bytes[0]), 0) << "element 0 is stored plain";
    EXPECT_NE(bytes.mid(2, 64), EncodeAudioControl(QList<qint16>(kAudioValues, 0)).mid(2, 64))
        << "the rest is scrambled";
    EXPECT_EQ(DecodeAudioControl(bytes), values);
}

// Only a file of exactly 62,206 bytes is a control file: a shorter one would
// have its last values read past its end.
TEST(BmAudioFile, OnlyTheExactSizeIsRead)
{
    const QString dir = KyvTest::ScratchDir("bmaudio-size");
    QList<qint16> values(kAudioValues, 0);
    values[0] = 1200;
    // The last element is not 0, so a read that stopped early would be noticed.
    values[kLastVerseLength] = 4321;
    const QByteArray whole = EncodeAudioControl(values);
    const struct {
        qint64 size;
        TControlRead expected;
    } cases[] = {{0, TControlRead::Damaged},
                 {62203, TControlRead::Damaged},
                 {62204, TControlRead::Damaged},
                 {62205, TControlRead::Damaged},
                 {62206, TControlRead::Ok},
                 {62207, TControlRead::Damaged}};
    for (const auto &c : cases) {
        const QString path = dir + "/Av" + QString::number(c.size) + ".Ctl";
        // The shorter sizes are cut from a good file and the longer one gets one zero byte more,
        // so only the size is wrong. 62204 bytes would be 31102 whole values, with just the last
        // one missing.
        QByteArray bytes = whole.left(c.size);
        if (c.size > whole.size())
            bytes.append(QByteArray(c.size - whole.size(), '\0'));
        ASSERT_TRUE(KyvTest::WriteAll(path, bytes));
        QList<qint16> read;
        EXPECT_EQ(ReadAudioControlFile(path, read), c.expected) << c.size;
        if (c.expected == TControlRead::Ok)
            EXPECT_EQ(read, values);
        else
            EXPECT_TRUE(read.isEmpty());
    }
    // A file that does not exist gives the same answer as a damaged one.
    QList<qint16> read;
    EXPECT_EQ(ReadAudioControlFile(dir + "/Missing.Ctl", read), TControlRead::Damaged);
}

// Works on real files in a scratch folder with the engine running, as the builder and the dump
// have to turn references into verse numbers and back.
class BmAudioKjv : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTestOptions();
        Services::ResetAll();
        QString error;
        if (!engine.Start(error)) {
            if (error.isEmpty())
                GTEST_SKIP() << "bible-kjv is not installed";
            FAIL() << error.toStdString();
        }
        DLLHT::InstallReferenceHooks();
        dir = KyvTest::ScratchDir("bmaudio");
    }
    void TearDown() override
    {
        // The self-check's reader is global. A test that swaps it could end before its own last
        // line, so it is put back here as well.
        SelfCheckReader() = &DecodeAudioControl;
        engine.Stop();
        Services::ResetAll();
    }

    QString Write(const QString &name, const QByteArray &text)
    {
        const QString path = dir + "/" + name;
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(KyvTest::WriteAll(path, text));
        return path;
    }

    // Builds Text into "Av.Ctl"; the errors logged land in Errors.
    bool Build(const QByteArray &text, const QString &control = "Av.Ctl")
    {
        // The list is emptied first, so a test sees the errors of the latest build only.
        Errors.clear();
        return BuildAudioControlFile(Write("Timing.Txt", text), dir + "/" + control, 0,
                                     [this](const QString &e) { Errors.append(e); });
    }

    QList<qint16> Values(const QString &control = "Av.Ctl")
    {
        QList<qint16> values;
        EXPECT_EQ(ReadAudioControlFile(dir + "/" + control, values), TControlRead::Ok);
        return values;
    }

    TKjvEngine engine;
    QString dir;
    QStringList Errors;
};

// Absolute verse numbers in the King James numbering.
constexpr int Ge1v1 = 1, Ge1v2 = 2, Ge1v3 = 3, Ge2v1 = 32, Ex1v1 = 1534;

// The list gives start times, the file keeps differences: 1:1 at 2.5 and 1:2 at 9.75 are stored as
// 2500 and 7250. Differences count from 0 again in a new chapter, and a verse without a line gets
// 0. 32.768 seconds is one millisecond past what a qint16 holds. Re 22:22 is no verse: its time is
// the end of 22:21, so 9.5 less 3 gives 6500 in the last element.
TEST_F(BmAudioKjv, TimingListCases)
{
    const struct {
        const char *name;
        const char *text;
        QStringList errors;
        QList<QPair<int, qint16>> values;   // element, value
    } cases[] = {
        {"two verses", "Ge 1:1 2.5\r\nGe 1:2 9.75\r\n", {}, {{Ge1v1 - 1, 2500}, {Ge1v2 - 1, 7250}, {Ge1v3 - 1, 0}}},
        {"blank lines and further tokens", "\n  \nGe 1:1 1.0 extra words\n\nGe 2:1 3.0\n", {},
         {{Ge1v1 - 1, 1000}, {Ge2v1 - 1, 3000}}},
        {"a new chapter starts from 0", "Ge 1:1 0\nGe 1:31 30.0\nGe 2:1 0.5\nGe 2:2 1.5\n", {},
         {{30, 30000}, {Ge2v1 - 1, 500}, {Ge2v1, 1000}}},
        {"more than 32 seconds", "Ge 1:1 0\nGe 1:2 32.768\n", {"Verse Time > 32 seconds at reference: Ge 1:2"}, {}},
        {"a verse twice", "Ge 1:1 0\nGe 1:2 1\nGe 1:2 2\n", {"Sequence Error in times at: Ge 1:2"}, {}},
        {"going back", "Ge 1:1 0\nGe 1:3 1\nGe 1:2 2\n", {"Sequence Error in times at: Ge 1:2"}, {}},
        {"time going back", "Ge 1:1 5\nGe 1:2 4\n", {"Timing sequence error at reference: Ge 1:2"}, {}},
        {"a letter in the time", "Ge 1:1 1x.5\n", {"Invalid Timing Offset: 1x.5"}, {}},
        {"an unknown book", "Xy 1:1 1\n", {"Invalid Verse Reference: Xy 1:1"}, {}},
        {"the end of the Bible", "Re 22:21 3\nRe 22:22 9.5\n", {}, {{31101, 3000}, {kLastVerseLength, 6500}}},
        {"no end line", "Re 22:21 3\n", {}, {{kLastVerseLength, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the file of the case before would still be there, and the check that an
        // error leaves no output would fail.
        QFile::remove(dir + "/Av.Ctl");
        EXPECT_EQ(Build(c.text), c.errors.isEmpty());
        EXPECT_EQ(Errors, c.errors);
        if (!c.errors.isEmpty()) {
            EXPECT_FALSE(QFile::exists(dir + "/Av.Ctl")) << "an error leaves no output";
            continue;
        }
        const QList<qint16> values = Values();
        ASSERT_EQ(values.size(), kAudioValues);
        for (const auto &[element, value] : c.values)
            EXPECT_EQ(values[element], value) << "element " << element;
    }
}

TEST_F(BmAudioKjv, MoreThanTenErrorsStopTheReading)
{
    QByteArray text;
    // There are fifteen bad lines, but the reading stops at the one that passes the limit. That
    // one is logged too, hence one error more than kMaxBuildErrors.
    for (int i = 0; i < 15; ++i)
        text += "Xy 1:1 1\n";
    EXPECT_FALSE(Build(text));
    EXPECT_EQ(Errors.size(), kMaxBuildErrors + 1);
}

TEST_F(BmAudioKjv, AFailedBuildKeepsTheOldFile)
{
    ASSERT_TRUE(Build("Ge 1:1 2.5\nGe 1:2 9.75\n"));
    const QByteArray old = KyvTest::ReadAll(dir + "/Av.Ctl");
    ASSERT_EQ(old.size(), kAudioControlBytes);

    // Verse 2 starts before verse 1 here, so the list itself is refused.
    EXPECT_FALSE(Build("Ge 1:1 1\nGe 1:2 0.5\n"));
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Av.Ctl"), old) << "a counted error";

    // The builder reads its own result back before the old file is replaced. This reader flips the
    // lowest bit of one value, so element 12345, which the list below leaves at 0, comes back as 1
    // and the comparison fails there.
    SelfCheckReader() = [](const QByteArray &bytes) {
        QList<qint16> values = DecodeAudioControl(bytes);
        values[12345] ^= 1;
        return values;
    };
    EXPECT_FALSE(Build("Ge 1:1 7\n"));
    EXPECT_EQ(Errors, QStringList{"Encrption Error at: 12345"});
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Av.Ctl"), old) << "a failed self-check";
    SelfCheckReader() = &DecodeAudioControl;

    Errors.clear();
    // Called directly, as Build would first write a timing file of its own.
    EXPECT_FALSE(BuildAudioControlFile(dir + "/NoSuch.Txt", dir + "/Av.Ctl", 0,
                                       [this](const QString &e) { Errors.append(e); }));
    EXPECT_EQ(Errors, QStringList{"Unabled to open file: " + dir + "/NoSuch.Txt"});
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Av.Ctl"), old);

    ASSERT_TRUE(Build("Ge 1:1 7\n"));
    EXPECT_EQ(Values()[0], 7000) << "a good build replaces it";
    EXPECT_EQ(QDir(dir).entryList({"*.$$$"}, QDir::Files), QStringList()) << "no temporary file stays";
}

// Timing list -> control file -> dump -> control file: the two control files
// are the same bytes, and the dump lists every verse with its start time.
TEST_F(BmAudioKjv, DumpAndBuildAgainGiveTheSameBytes)
{
    // Verses are left out here, 1:3 among them, and no step within a chapter passes the limit of
    // 32 seconds: 119:2 and 119:3 each come 30 seconds after the verse before, and 1:4 comes 25.75
    // seconds after 1:2.
    ASSERT_TRUE(Build("Ge 1:1 2.5\nGe 1:2 9.75\nGe 1:4 0:35.5\nGe 2:1 0.25\nEx 1:1 3\n"
                      "Ps 119:1 0:10\nPs 119:2 0:40\nPs 119:3 1:10\nRe 22:1 0\nRe 22:21 3\nRe 22:22 9.5\n"))
        << Errors.join("\n").toStdString();
    ASSERT_TRUE(CreateAudioTextControlFile(dir + "/Av.Ctl", dir + "/Dump.Txt", 0));
    const QStringList lines = QString::fromLatin1(KyvTest::ReadAll(dir + "/Dump.Txt")).split("\r\n");
    // There are 31103 lines, the verses and Re 22:22, plus the empty string that split leaves
    // after the last line break.
    ASSERT_EQ(lines.size(), kAudioValues + 1);
    EXPECT_EQ(lines[0], "Ge 1:1 2.500");
    EXPECT_EQ(lines[1], "Ge 1:2 9.750");
    EXPECT_EQ(lines[2], "Ge 1:3 9.750") << "a verse not listed starts where the one before did";
    EXPECT_EQ(lines[3], "Ge 1:4 35.500");
    EXPECT_TRUE(lines.contains("Ps 119:3 1:10.000"));
    EXPECT_TRUE(lines.contains("Ps 119:4 1:10.000"));
    // Verse n stands at index n - 1. Its time is the sum of the steps within its own chapter, so
    // Genesis 2 does not carry on from the times of Genesis 1.
    EXPECT_EQ(lines[Ge2v1 - 1], "Ge 2:1 0.250");
    EXPECT_EQ(lines[Ex1v1 - 1], "Ex 1:1 3.000");
    EXPECT_EQ(lines[kLastVerseLength], "Re 22:22 9.500");
    EXPECT_EQ(lines.last(), "");

    // The dump also names the verses that the first list left out, with the time of the verse
    // before. Equal times are accepted and give a step of 0, the value an unlisted verse has, so
    // the bytes come out the same.
    QFile::copy(dir + "/Dump.Txt", dir + "/Again.Txt");
    Errors.clear();
    ASSERT_TRUE(BuildAudioControlFile(dir + "/Again.Txt", dir + "/Again.Ctl", 0,
                                      [this](const QString &e) { Errors.append(e); }))
        << Errors.join("\n").toStdString();
    EXPECT_EQ(KyvTest::ReadAll(dir + "/Again.Ctl"), KyvTest::ReadAll(dir + "/Av.Ctl"));
}

TEST_F(BmAudioKjv, DumpOfADamagedFileWritesNothing)
{
    // 62204 bytes are one two-byte value short of a control file.
    Write("Short.Ctl", QByteArray(62204, '\0'));
    EXPECT_FALSE(CreateAudioTextControlFile(dir + "/Short.Ctl", dir + "/Dump.Txt", 0));
    EXPECT_FALSE(QFile::exists(dir + "/Dump.Txt"));
}

} // namespace BmAudioTestUnit
