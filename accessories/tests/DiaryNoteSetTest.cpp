// The diary formatters over a "Diary" note set on disk: the notes are written
// with the engine's own writer, read back through the catalogue as Auto
// Format reads them, formatted, written again and compared with golden notes.
// The pedometer summary is read from the whole set, as a user's run makes it.
#include "accessories/Diary.h"
#include "accessories/Pedometer.h"
#include "accessories/Weather.h"
#include "engine/tests/NoteSetFixture.h"

#include "core/NeighbourServices.h"
#include "core/debug.h"
#include "platform/StringList.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString GoldenFolder() { return KyvTest::SourceDir() + QStringLiteral("/accessories/tests/golden/"); }

// Set KYV_WRITE_GOLDEN=1 to write the golden files afresh (then read them!).
bool WriteGolden() { return qEnvironmentVariableIsSet("KYV_WRITE_GOLDEN"); }

QStringList SplitLines(const QByteArray &bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray JoinLines(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// The diary of the test: four days with years of weather lines, the station's
// extremes, normals and sun times, pedometer readings of 2023 and 2024 and two
// pasted reports, one of either layout. Note numbers count 29 February in.
struct TDiaryDay {
    int Note;
    const char *Golden;
    QStringList Lines;
};

QList<TDiaryDay> DiaryDays()
{
    return {
        {1,
         "Diary-0101.txt",
         {"January 1",
          "*Extremes 62.1/2005 -24.0/1979 1.2/1998",
          "*Normals 31.0 16.0",
          "*Sun 7:51 4:42",
          "*2022 28.4 12.2 0.0",
          "*2023 35.1 22.8 0.1",
          "   *Pedometer 2023/01/01 6400 0 Bike 00.0 00.0 BP 124/80/68 W 183.5 0",
          "",
          "January 1, 2024",
          "Actual",
          "2.5°C -6.0°C",
          "Historic",
          "Average High: -0.5°C",
          "Average Low: -8.9°C",
          "Extreme High: 16.7°C",
          "2005",
          "Extreme Low: -31.1°C",
          "1979",
          "Highest Precip: 30.5mm",
          "1998",
          "24h Precip: 0.4mm",
          "Maximum Wind: 31km/h",
          "\\+",
          "New Year's Day at my sister's; roads icy on the way home."}},
        {60,
         "Diary-0229.txt",
         {"February 29",
          "*Sun 7:01 5:53",
          "*2016 41.0 30.2 0.3",
          "*2020 45.3 28.9 0.0",
          "   *Pedometer 2024/02/29 10400 0 Bike 3.5 0 BP 118/76/64 W 181.0 0",
          "\\+",
          "Leap day. Paid the seed order."}},
        {157,
         "Diary-0605.txt",
         {"June 5",
          "*Extremes 95.4/1988 20.2/1994 2.1/2004",
          "*Normals 72.0 50.0",
          "*Sun 5:25 8:58",
          "*2022 68.0 49.1 0.2",
          "*2023 70.1 50.2 0.0",
          "   *Pedometer 2023/06/05 12500 0 Bike 6.25 0 BP 130/84/70 W 181.5 0",
          "Search Results: June 05, 2024 Riverside Airport",
          "Max Temp: 24.5 °C",
          "Min Temp: 12.0 °C",
          "Mean Temp: 18.2 °C",
          "Precip Accumulation: 3.0 mm",
          "Maximum Wind: 22 km/h",
          "\\+",
          "Walked to the river after supper."}},
        {320,
         "Diary-1115.txt",
         {"November 15",
          "*Extremes 70.2/2001 4.1/1995 1.9/1982",
          "*Normals 45.0 29.0",
          "*Sun 7:12 4:49",
          "*2021 44.6 30.0 0.0",
          "*2022 39.2 27.5 0.5",
          "*2023 48.0 33.1 0.0",
          "   *Pedometer 2023/11/15 0 0 Bike 00.0 00.0 BP 000/00/00 W 183.5 0",
          "Search Results: November 15, 2024 Hillcrest",
          "Max Temp: 8.5 °C",
          "Min Temp: -1.5 °C",
          "Mean Temp: 3.5 °C",
          "Precip Accumulation: 1.0 mm",
          "\\+",
          "Weighed in at the clinic; no walk, rain all day."}},
    };
}

class DiaryNoteSet : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        NoteSetCatalogueTest::SetUp();
        debug::InitializationDebug();
        settings_[Diary::StationKey(1)] = QStringLiteral("Riverside Airport");
        settings_[Diary::StationKey(2)] = QStringLiteral("Hillcrest");
        settings_[QString::fromLatin1(Diary::PedometerNameKey)] = QStringLiteral("Marten Holloway");
        settings_[QString::fromLatin1(Diary::PedometerCutOffKey)] = QStringLiteral("2023/01/01");
        Services::ShellQueries.IniRegistryRead.Set([this](const QString &key) { return settings_.value(key); });
        Diary::SetClock([] { return QDate(2024, 11, 20); });
        // The engine's catalogue is the source, as in the program.
        Diary::SetSource({});
        diary_ = CreateSet(QStringLiteral("Diary"), 50, mcTopics);
        noteType_ = BibleFil::ModuleCodeToNoteType(mcTopics);
        for (const TDiaryDay &day : DiaryDays()) {
            ASSERT_TRUE(Write(day.Note, day.Lines)) << day.Golden;
            ASSERT_EQ(Read(day.Note), day.Lines) << day.Golden;
        }
        savedClipboard_ = QGuiApplication::clipboard()->text();
        QGuiApplication::clipboard()->setText(Clipboard);
    }
    void TearDown() override
    {
        QGuiApplication::clipboard()->setText(savedClipboard_);
        Services::ShellQueries.IniRegistryRead.Reset();
        Diary::SetClock({});
        Diary::SetSource({});
        debug::FinalizationDebug();
        NoteSetCatalogueTest::TearDown();
    }

    bool Write(int note, const QStringList &text)
    {
        TStringList lines;
        lines.SetLines(text);
        return DLLNotes::NoteTextWrite(noteType_, diary_, note, lines, QString(), false, true);
    }
    QStringList Read(int note)
    {
        QString header;
        TStringList lines;
        EXPECT_TRUE(DLLNotes::NoteTextRead(noteType_, diary_, note, header, lines)) << note;
        return lines.ToQStringList();
    }

    // One Auto Format of a diary note as the editor runs it: the pedometer
    // summary, then weather passes until one answers false or sets the flag;
    // the note is written back. The number of passes.
    int AutoFormat(int note, bool &flag)
    {
        QStringList lines = Read(note);
        Pedometer::RecordPedometer();
        int passes = 0;
        flag = false;
        while (passes < 10) {
            ++passes;
            if (!Weather::AutoFormatWeather(lines, flag) || flag)
                break;
        }
        EXPECT_TRUE(Write(note, lines)) << note;
        return passes;
    }

    void ExpectGolden(const QString &name, const QStringList &lines)
    {
        const QString path = GoldenFolder() + name;
        if (WriteGolden())
            KyvTest::WriteAll(path, JoinLines(lines));
        EXPECT_EQ(lines, SplitLines(KyvTest::ReadAll(path))) << name.toStdString() << "\n"
                                                             << lines.join('\n').toStdString();
    }

    const QString Clipboard = QStringLiteral("Search Results: a report the user copied");
    QHash<QString, QString> settings_;
    TNotePtr diary_ = -1;
    TNoteType noteType_ = ntUndefined;
    QString savedClipboard_;
};

} // namespace

TEST_F(DiaryNoteSet, EveryDayFormatsToItsGoldenNote)
{
    for (const TDiaryDay &day : DiaryDays()) {
        bool flag = true;
        AutoFormat(day.Note, flag);
        EXPECT_FALSE(flag) << day.Golden << "\n" << Shown().join('\n').toStdString();
        const QStringList formatted = Read(day.Note);
        ExpectGolden(QString::fromLatin1(day.Golden), formatted);
        // A second Auto Format changes nothing, on disk either.
        AutoFormat(day.Note, flag);
        EXPECT_FALSE(flag) << day.Golden;
        EXPECT_EQ(Read(day.Note), formatted) << day.Golden;
    }
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), Clipboard);
}

TEST_F(DiaryNoteSet, PedometerSummaryOfTheSet)
{
    // The summary is read from the notes on disk after every day was
    // formatted: two years, a month of weights only (November 2023), a
    // silenced blood pressure, and a last month holding only the template
    // the formatter inserted (November 2024).
    QStringList jan = Read(1);
    jan.replace(jan.indexOf(QRegularExpression(QStringLiteral("^   \\*Pedometer 2023/01/01.*"))),
                QStringLiteral("   *Pedometer 2023/01/01 6400 0 Bike 00.0 00.0 BP !!160/92/71 W 183.5 0"));
    ASSERT_TRUE(Write(1, jan));
    for (const TDiaryDay &day : DiaryDays()) {
        bool flag = true;
        AutoFormat(day.Note, flag);
        EXPECT_FALSE(flag) << day.Golden;
    }
    ASSERT_TRUE(Pedometer::RecordPedometer());
    ExpectGolden(QStringLiteral("Pedometer.Txt"),
                 SplitLines(KyvTest::ReadAll(debug::DebugPathAndFileName(QStringLiteral("Pedometer.Txt")))));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

TEST_F(DiaryNoteSet, AFaultyNoteIsWrittenBackWhole)
{
    // Each fault is reported, sets the flag and leaves the note on disk as
    // the user pasted it; the clipboard the user copies reports from stays.
    const struct {
        int note;
        QStringList lines;
        const char *message;
    } cases[] = {
        {157,
         {"June 5", "*Extremes 95.4/1988 20.2/1994 2.1/2004", "June 5, 2024", "Actual", "24.5°C 12.0°C", "Historic",
          "\\+", "Diary text below the report."},
         "E007 "},
        {157,
         {"June 5", "*Extremes 95.4/1988 20.2/1994 2.1/2004", "Search Results: June 5, 2024 Riverside Airport",
          "Max Temp: 20", "\\+", "Min Temp: in the diary text", "", "Mean Temp: of the garden"},
         "E012 "},
        {320,
         {"November 15", "*Sun 7.12 4:49", "   *Pedometer 2024/11/15 0 0", "\\+", "Frost on the pumpkins."},
         "E014 "},
        {320,
         {"November 15", "*2023 48.0 33.1 0.0", "   *Pedometer 2024/11/15 0 0", "Frost on the pumpkins."},
         "E001 "},
        {157,
         {"June 5", "*Extremes 95.4/1988 20.2/1994 2.1/2004", "Search Results: June 5, 2024 Riverside Airport",
          "Max Temp: 24.5 °C", "Min Temp: 12.0 °C", "Mean Temp: 18.2 °C", "Precip Accumulation: 3.0 mm",
          "Maximum Wind: calm", "\\+", "Still air all day."},
         "E013 "},
    };
    for (const auto &c : cases) {
        const qsizetype before = Shown().size();
        ASSERT_TRUE(Write(c.note, c.lines));
        ASSERT_EQ(Read(c.note), c.lines) << c.message;
        bool flag = false;
        AutoFormat(c.note, flag);
        EXPECT_TRUE(flag) << c.message;
        ASSERT_GT(Shown().size(), before) << c.message;
        EXPECT_TRUE(Shown().at(before).startsWith(QString::fromLatin1(c.message))) << Shown().at(before).toStdString();
        EXPECT_EQ(Read(c.note), c.lines) << c.message;
        EXPECT_EQ(QGuiApplication::clipboard()->text(), Clipboard) << c.message;
    }
}
