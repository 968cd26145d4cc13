// The travel log of the fixture client: the checks that write error lines
// into it, the fuel arithmetic in tenths of a litre and cents, and the
// report of a two-vehicle month.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BkPrtTvl.h"
#include "bookkeeping/tests/RtfTextBox.h"
#include "core/KyvTypes.h"

#include <iostream>

using namespace BkRtns;

namespace {

// A vehicle's first line holds its name and a six-digit date, the lines below it only the day, and
// an end line closes it before the next vehicle starts. The last figure on the second gas line is
// the exchange, given because that fill-up is priced in US gallons.
const char *const TwoVehicles = "* January travel\r\n"
                                "Van 020101 opt 45\r\n"
                                "03 bus 12000 Feed store in Brandon\r\n"
                                "05 gas 12100 132.9 60.15\r\n"
                                "07 per 12300 Hockey game\r\n"
                                "12 gas 12450 349.9 50.00 135\r\n"
                                "20 bus 12500 Co-op meeting\r\n"
                                "31 end 13000\r\n"
                                "Truck 020104 gas 50000 128.5 90.00\r\n"
                                "06 bus 50000 Cattle to market\r\n"
                                "15 gas 50400 130.0 85.00\r\n"
                                "31 end 50800\r\n";

// The helpers write a log into a copy of the farm client, print it and read back both results: the
// report file, and the log itself, into which the checks put their error lines.
class Travel : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        CopyFarm();
    }
    // The report of a log, empty when it was not printed.
    QStringList Report(const QByteArray &log)
    {
        Write("Trvlg02.Jan", log);
        // The report of the case before goes first, so a run that writes nothing cannot be judged
        // by an old file.
        QFile::remove(folder + "Travel.txt");
        if (!BkPrtTvl::PrintTravelExpenseReport(folder + "Travel.txt", false))
            return {};
        // Empty parts are kept, so joining with the same line ends gives back the exact text for
        // the golden comparison.
        return Read("Travel.txt").split("\r\n");
    }
    QStringList Log() { return Read("Trvlg02.Jan").split("\r\n", Qt::SkipEmptyParts); }
    static bool Has(const QStringList &report, const QString &start, const QString &end)
    {
        for (const QString &line : report)
            if (line.startsWith(start) && line.endsWith(end))
                return true;
        return false;
    }
};

TEST(TravelFigures, Litres)
{
    // 60.15 at 132.9 cents a litre is 6015 * 100 / 1329 = 452.6, cut to 452 tenths. An exchange of
    // 0 means a price per litre. In the next call 14.29 gallons make 54.0 litres; cutting the
    // gallons to 14.2 first would give 53.7.
    EXPECT_EQ(BkPrtTvl::FillUpLitres(6015, 1329, 0), 452);
    // 3.785 litres to the US gallon, cut once.
    EXPECT_EQ(BkPrtTvl::FillUpLitres(5000, 3499, 135), 540);
    EXPECT_EQ(BkPrtTvl::FillUpLitres(5000, 0, 0), 0);
    EXPECT_EQ(BkPrtTvl::FormatInt(453), "45.3");
    EXPECT_EQ(BkPrtTvl::FormatInt(5), ".5");
    EXPECT_EQ(BkPrtTvl::ReferenceCodeType("B"), BkPrtTvl::rcBusiness);
    EXPECT_EQ(BkPrtTvl::ReferenceCodeType("Per"), BkPrtTvl::rcPersonal);
    EXPECT_EQ(BkPrtTvl::ReferenceCodeType("trip"), BkPrtTvl::rcInvalid);
}

TEST_F(Travel, TwoVehicleMonthGolden)
{
    const QStringList report = Report(TwoVehicles);
    ASSERT_FALSE(report.isEmpty()) << Log().join("\n").toStdString();
    const QString text = report.join("\r\n");
    EXPECT_EQ(text, Golden("Travel.txt")) << text.toStdString();
    // The trip starts at 12300 and runs to the next trip at 12500, past the fill-up at 12450.
    EXPECT_TRUE(Has(report, "Jan 07  Van      Hockey game", "200"));
    EXPECT_TRUE(Has(report, "Jan 03  Van      Feed store in Brandon", "300")) << "the fill-up between does not end the trip";
    // The figures fit 45 cents a kilometre: 200 personal ones make $90.00, and 300 + 500 + 800
    // business ones make $720.00.
    EXPECT_TRUE(Has(report, QString(47, ' ') + "Travel Cost:", "$90.00   $720.00"));
    EXPECT_EQ(Log().size(), 12) << "a good log gets no lines";
}

TEST_F(Travel, Errors)
{
    struct Case {
        const char *name;
        QByteArray log;
        QStringList lines;   // the log afterwards
    };
    // An error line goes below the line at which the fault is noticed, so Van's missing end is
    // reported under the Truck line. Checking goes on after a fault. In the fourth case 05 after
    // 06 breaks the date order and 5 after 10 the odometer order, while 08 at 30 passes.
    const Case cases[] = {
        {"no end line", "020103 bus 12000 Feed\r\n",
         {"020103 bus 12000 Feed", "*** Error Missing End Code for One"}},
        {"a second vehicle before the first one's end",
         "Van 020103 bus 12000 Feed\r\nTruck 020104 bus 500 Hay\r\n05 end 600\r\n",
         {"Van 020103 bus 12000 Feed", "Truck 020104 bus 500 Hay", "*** Error Missing End Code for Van", "05 end 600"}},
        {"a price over 150.0 without its exchange",
         "020103 gas 12000 349.9 50.00\r\n020104 end 12100\r\n",
         {"020103 gas 12000 349.9 50.00", "*** Error Missing Exchange on US Gas - 349.9 50.00 3499",
          "020104 end 12100"}},
        {"a bad date, code, odometer and order",
         "020103 bus 1\r\n020132 bus 2\r\n04 car 3\r\n05 bus x\r\n06 bus 10\r\n05 bus 20\r\n07 bus 5\r\n"
         "08 end 30\r\n",
         {"020103 bus 1", "020132 bus 2", "*** Error Invalid Data Format.", "04 car 3",
          "*** Error Invalid Reference Code - car", "05 bus x", "*** Error Milage not numeric.", "06 bus 10",
          "05 bus 20", "*** Error Date Sequence Error.", "07 bus 5", "*** Error Milage Sequence Error.",
          "08 end 30"}},
        {"a fill-up that is no amount", "020103 gas 12000 1x 50.00\r\n020104 end 12100\r\n",
         {"020103 gas 12000 1x 50.00", "*** Error Invalid Gas Format - 1x 50.00", "020104 end 12100"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Report(c.log).isEmpty());
        // Report has to run first, as it writes the log read back here. Comparing the whole log
        // catches an error line that is misplaced or written twice.
        EXPECT_EQ(Log(), c.lines);
    }
}

TEST_F(Travel, ErrorLinesAreCommentsOnTheNextRun)
{
    EXPECT_TRUE(Report("020103 bus 12000 Feed\r\n").isEmpty());
    // The end line lands below the error line of the first run. The print is then called directly,
    // since Report would write a fresh log over this one.
    Write("Trvlg02.Jan", Read("Trvlg02.Jan").toUtf8() + "04 end 12100\r\n");
    EXPECT_TRUE(BkPrtTvl::PrintTravelExpenseReport(folder + "Travel.txt", false)) << Log().join("\n").toStdString();
}

TEST_F(Travel, FiguresWithoutADivisorPrintADash)
{
    // Two fill-ups at one odometer, the second of nothing; then a fill-up of
    // a third of a litre.
    const QStringList report = Report("020101 gas 100 130.0 10.00\r\n02 gas 100 130.0 0.00\r\n03 end 100\r\n"
                                      "Car 020104 gas 500 130.0 10.00\r\n05 gas 600 130.0 0.40\r\n06 end 600\r\n");
    ASSERT_FALSE(report.isEmpty()) << Log().join("\n").toStdString();
    // The first vehicle goes from 100 to 100, so there is no distance to divide by. The second
    // buys 40 * 100 / 1300 = 3 tenths of a litre at its second fill-up.
    EXPECT_TRUE(Has(report, "   Cost Per Km:", "-"));
    EXPECT_TRUE(Has(report, "   Miles Per Gallon:", "-"));
    EXPECT_TRUE(Has(report, "   Litres Per 100 Km:", "-"));
    EXPECT_TRUE(report.contains("Detailed Gas Statistics"));
}

// Travel.Rtf as the program's text box shows it, for an eye to check that
// the columns stay aligned.
TEST_F(Travel, RtfReportInTheTextBoxPicture)
{
    // Opt is shared by the whole process, so its values are kept here before the fonts are
    // changed. With a fixed-pitch font a column out of place shows at once.
    const TOpt saved = KyvTypes::Opt;
    KyvTypes::Opt.StandardMenuFixedFont = "DejaVu Sans Mono";
    KyvTypes::Opt.PrinterFontName = "DejaVu Sans Mono";
    Write("Trvlg02.Jan", TwoVehicles);
    ASSERT_TRUE(BkPrtTvl::PrintTravelExpenseReport(folder + "Travel.Rtf", true));
    QWidget owner;
    TRichBox *box = ShowRtfInTextBox(owner, folder + "Travel.Rtf", 900, 900);
    ASSERT_NE(box, nullptr);
    const QString picture = KyvTest::BinaryDir() + "/bookkeeping/pictures";
    QDir().mkpath(picture);
    ASSERT_TRUE(box->Canvas().save(picture + "/Travel.png"));
    std::cout << "picture: " << (picture + "/Travel.png").toStdString() << "\n";
    KyvTypes::Opt = saved;
}

TEST_F(Travel, MissingLogIsFalseAndChangesNothing)
{
    // No log was written before this, so the print must return false and must not leave a new log
    // behind.
    EXPECT_FALSE(BkPrtTvl::PrintTravelExpenseReport(folder + "Travel.txt", false));
    EXPECT_FALSE(Exists("Trvlg02.Jan"));
}

} // namespace
