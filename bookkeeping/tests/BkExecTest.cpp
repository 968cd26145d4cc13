// The bookkeeping hub offscreen: captions, the report target, the commands
// that hand client files to the editor, and Check Entries.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BkSelect.h"
#include "bookkeeping/Bkxtrct.h"
#include "bookkeeping/ui/BKChequeForm.h"
#include "bookkeeping/ui/BkExec.h"
#include "bookkeeping/ui/BkSelectForm.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QApplication>
#include <QCheckBox>
#include <QTimer>
#include <iostream>
#include <QGuiApplication>
#include <QScreen>
#include <QListWidget>
#include <QPushButton>

namespace {

// One request to open an editor, as the hook in the fixture receives it. The tests compare these
// records instead of looking at a real editor window.
struct TOpened {
    QString file, marker;
    TEditorSource source;
};

// Runs the hub against a small client folder with the call that opens an editor replaced by a
// recorder. What a command did is then read from three places: the opened list, the files in the
// client folder, and the state of the hub itself.
class Hub : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        // The table has to be on disk before BooksCtlInit reads it. A test that needs other
        // accounts writes the file again and repeats the call, as the internet import test does
        // for its loan account.
        Write("Books.Ttl", "t1 Green Acres Farm\r\nopt 12\r\nd0 General\r\na010 Bank\r\ne010 Feed\r\nr010 Milk\r\n");
        ASSERT_TRUE(books->BooksCtlInit());
        books->SetCurrentYear(QString());
        // The lambda captures this fixture, so it may run only while the fixture lives. A test
        // that must look at the file during the opening sets a hook of its own over this one.
        MdiChildHooks::Display.BasicEditorFormInit.Set(
            [this](QObject *, TNoteType, TNotePtr, int, const QString &file, const QString &marker, int, int,
                   TEditorSource source) -> QObject * {
                opened.push_back({file, marker, source});
                // A non-null result tells the hub that an editor took the file; null means that
                // none could be opened, and the hub then stays on screen.
                return editorAvailable ? &editor : nullptr;
            });
    }
    void TearDown() override
    {
        // The flag is reached through the class, not through one hub, so it outlives the hub that
        // set it. Clearing it here keeps an edited account table in one test from causing a reload
        // in the next.
        TBooksProcess::ReloadAccountTable() = false;
        BooksTest::TearDown();
    }
    // The buttons are set from the files present when the hub is built, so a test writes its files
    // first and makes the hub afterwards.
    std::unique_ptr<TBooksProcess> MakeHub() { return std::make_unique<TBooksProcess>(); }
    // A disabled Qt button ignores click() without a word, so the enabled state is asserted first;
    // otherwise a test that expects nothing to happen could pass without running its command. A
    // failed assertion leaves this helper, not the calling test.
    void Click(TBooksProcess &hub, const char *name)
    {
        QPushButton *button = hub.Button(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
    }

    // Stands in for the editor window. It belongs to the fixture, so it outlives the hubs that are
    // local to the test bodies.
    QObject editor;
    bool editorAvailable = true;
    // Grows with each opening during a test. Tests that run several commands and check them one at
    // a time clear it in between.
    std::vector<TOpened> opened;
};

TEST_F(Hub, CaptionAndTheCommandsNotBuiltYet)
{
    auto hub = MakeHub();
    // FTitle holds the title with a leading space, as the reload test shows, while the caption has
    // none after the opening bracket.
    EXPECT_EQ(hub->windowTitle(), hub->InitialCaption + " <Green Acres Farm Jan 2002 " + folder + ">");
    EXPECT_TRUE(hub->Button("CmdEditBooks")->isEnabled());
    EXPECT_TRUE(hub->Button("CmdProcessCheck")->isEnabled());
    // Both commands depend on an input file that this client folder lacks: the import on the file
    // an export writes, the internet command on a download for the month. Later tests supply these
    // files and find the buttons enabled.
    for (const char *name : {"CmdProcessImport", "CmdProcessInternet"})
        EXPECT_FALSE(hub->Button(name)->isEnabled()) << name;
    // No tax set-up: both tax commands are off.
    EXPECT_FALSE(hub->Button("CmdEditTaxStatement")->isEnabled());
    EXPECT_FALSE(hub->Button("CmdPrintTaxStatement")->isEnabled());
    // A control file with nothing but a line break is enough to enable editing. A new hub is made
    // because the first one set its buttons before the file existed.
    Write("TaxStmts.Ttl", "\r\n");
    EXPECT_TRUE(MakeHub()->Button("CmdEditTaxStatement")->isEnabled());
}

TEST_F(Hub, ReportTarget)
{
    struct Case {
        bool printer, file;
        QString expected;   // "" for a new temporary report name
        bool toFile;
    };
    // The printer wins when both boxes are checked. The placeholder in the third row is replaced
    // by the client folder when the names are compared.
    const Case cases[] = {
        {true, false, "PRN", false},
        {true, true, "PRN", false},   // printed, never saved as a file named "PRN"
        {false, true, "<folder>Journal.Rtf", true},
        {false, false, "", false},
    };
    for (const Case &c : cases) {
        // click() toggles a check box, so each case begins with a new hub rather than with the
        // boxes the previous case left behind.
        auto hub = MakeHub();
        if (c.printer)
            hub->PrinterOutput->click();
        if (c.file)
            hub->FileOutput->click();
        hub->SetOutputFile("Journal.Rtf");
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(books->PrintFileName.startsWith(QDir::tempPath())) << books->PrintFileName.toStdString();
            // The editor's caption names the report, not a temporary file.
            EXPECT_TRUE(books->PrintFileName.endsWith("/Journal.Txt")) << books->PrintFileName.toStdString();
            // SetOutputFile chose a name for a report that is never shown here, so the test clears
            // up what showing it would have removed.
            BkRtns::RemoveReportFile(books->PrintFileName);
        }
        else
            EXPECT_EQ(books->PrintFileName, QString(c.expected).replace("<folder>", folder));
        // The two flags differ on purpose. PrintToFile follows the check box alone, while
        // ReportToFile also needs the printer to be off: with both boxes checked they are true and
        // false.
        EXPECT_EQ(books->PrintToFile, c.file);
        EXPECT_EQ(TBooksProcess::ReportToFile(), c.toFile);
    }
}

TEST_F(Hub, EditCommandsOpenTheirFiles)
{
    // Two statement files for January and one for February. The statement command must open both
    // January files, one editor each, and leave February's to the command for the next statements.
    Write("Stmts02.Jan", "\r\n");
    Write("Stm02A18.Jan", "\r\n");
    Write("Stmts02.Feb", "\r\n");
    struct Case {
        const char *button;
        QStringList files;
    };
    // The client stands at January 2002, which gives the suffixes 02.Jan. The budget comes from
    // December 2001, the month before, and the cheque list carries the year without a month.
    const Case cases[] = {
        {"CmdEditAccountTable", {"Books.Ttl"}},
        {"CmdEditBooks", {"Books02.Jan"}},
        {"CmdEditStmts", {"Stmts02.Jan", "Stm02A18.Jan"}},
        {"CmdEditTravelLog", {"Trvlg02.Jan"}},
        {"CmdEditBudget", {"Budgt01.Dec"}},
        {"CmdEditMissingChequeList", {"Mis02.dat"}},
        {"CmdEditAutoCodes", {"AutoCode.Dat"}},
        {"CmdEditVendors", {"Vendor.Ctl"}},
        {"CmdEditNextStatements", {"Stmts02.Feb"}},
    };
    for (const Case &c : cases) {
        opened.clear();
        auto hub = MakeHub();
        hub->show();
        Click(*hub, c.button);
        // Asserted rather than expected, because the loop below indexes opened by the number of
        // expected files.
        ASSERT_EQ(opened.size(), size_t(c.files.size())) << c.button;
        for (qsizetype i = 0; i < c.files.size(); ++i) {
            EXPECT_EQ(opened[i].file, folder + c.files[i]) << c.button;
            EXPECT_EQ(opened[i].marker, "*** Error ");
            EXPECT_EQ(opened[i].source, esAccounting);
        }
        // Handing over to an editor closes the hub with Accepted and keeps the client open. Exit,
        // by contrast, closes with Rejected and drops the client.
        EXPECT_FALSE(hub->isVisible()) << c.button;
        EXPECT_EQ(hub->result(), QDialog::Accepted) << c.button;
        EXPECT_TRUE(BkRtns::ClientOpen()) << "the client stays open for the editor";
    }
}

TEST_F(Hub, AMonthWithoutStatementsOpensNothing)
{
    auto hub = MakeHub();
    hub->show();
    // No statement file exists for January, so there is nothing to hand over. The hub must not
    // close in that case, or the user would be left with neither hub nor editor.
    Click(*hub, "CmdEditStmts");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(hub->isVisible());
}

TEST_F(Hub, WithoutAnEditorTheHubStays)
{
    // Makes the hook return null. The request is still recorded, but the hub has to stay and name
    // the file in a message.
    editorAvailable = false;
    auto hub = MakeHub();
    hub->show();
    Click(*hub, "CmdEditBooks");
    EXPECT_TRUE(hub->isVisible());
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(dialogs->Shown().last().Text.contains(folder + "Books02.Jan"));
}

TEST_F(Hub, MissingChequeListSample)
{
    auto hub = MakeHub();
    // The list does not exist yet, so the command writes a sample for the user to edit. Every line
    // of it starts with an asterisk, and the comparison covers the line ends too.
    Click(*hub, "CmdEditMissingChequeList");
    EXPECT_EQ(KyvTest::ReadAll(folder + "Mis02.dat"),
              "* List of missing/postdated cheque numbers for this year, one per line.\r\n"
              "* Place any comments after the cheque number\r\n*\r\n* 224 Jan. Rent\r\n* 225 Feb. Rent\r\n*\r\n");
}

TEST_F(Hub, ExtractCriteriaMayNameANewFile)
{
    // Plays the user in the file dialogue: the chosen name goes back through the reference
    // parameter, and true means that a choice was made.
    Services::CoreQueries.DialogueOpen.Set([&](QObject *, const QString &, const QString &, const QString &,
                                               const QString &, unsigned options, QString &name) {
        // With this bit set the dialogue would refuse a name that is not on disk, and a new
        // criteria file could not be started from here.
        EXPECT_EQ(options & Services::TCoreQueries::ofFileMustExist, 0u);
        // Given without an extension; the hub adds .Opt, so the sample, the editor and
        // OptionFileName all use Orchard.Opt.
        name = folder + "Orchard";
        return true;
    });
    auto hub = MakeHub();
    Click(*hub, "CmdEditExtract");
    EXPECT_EQ(KyvTest::ReadAll(folder + "Orchard.Opt"),
              "* Sample Extract File\r\n*\r\n* codes a18 to a67 l01 to l99 e12 e34 e88 r77\r\n"
              "* start 020101 stop 021215\r\n* divisions 2 3 4\r\n* subacct \"Lot 5\"\r\n*\r\n");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, folder + "Orchard.Opt");
    EXPECT_EQ(hub->OptionFileName, folder + "Orchard.Opt");
}

TEST_F(Hub, ResetChequeNumberDeletesTheControlFile)
{
    Write("Cheques.Ctl", "120\r\n");
    auto hub = MakeHub();
    // The reset consists of removing the control file. There is nothing to edit afterwards, so no
    // editor may open.
    Click(*hub, "CmdEditResetChequeNo");
    EXPECT_FALSE(Exists("Cheques.Ctl"));
    EXPECT_TRUE(opened.empty());
}

TEST_F(Hub, CheckEntries)
{
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    auto hub = MakeHub();
    hub->show();
    Click(*hub, "CmdProcessCheck");
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(hub->Button("CmdProcessCheck")->isEnabled()) << "a clean month greys the check";
    EXPECT_TRUE(hub->isVisible());

    // The part after the slash is read as the GST amount, so x makes the entry faulty while the
    // rest stays as before.
    Write("Books02.Jan", "020110 ea 10/x 101 Rent\r\n");
    // The clean check has disabled the button on the first hub, so the faulty month needs a new
    // one.
    auto second = MakeHub();
    second->show();
    Click(*second, "CmdProcessCheck");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, folder + "Books02.Jan");
    // The marker handed to the editor is the same text that begins the error line written into the
    // books file below.
    EXPECT_EQ(opened[0].marker, "*** Error ");
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(KyvTest::ReadAll(folder + "Books02.Jan").contains("*** Error Invalid GST amount x"));
}

TEST_F(Hub, AccountTableReloadsWhenTheHubComesBack)
{
    auto hub = MakeHub();
    // Opening the account table marks it for reloading. Writing the file afterwards imitates the
    // user's edit, and the title in memory stays old until the next hub is built, which is when
    // the table is read again.
    Click(*hub, "CmdEditAccountTable");
    Write("Books.Ttl", "t1 Green Acres Farm and Orchard\r\nopt 12\r\nd0 General\r\na010 Bank\r\n");
    EXPECT_EQ(books->FTitle, " Green Acres Farm");
    auto again = MakeHub();
    EXPECT_EQ(books->FTitle, " Green Acres Farm and Orchard");
    EXPECT_TRUE(again->windowTitle().contains("<Green Acres Farm and Orchard Jan 2002"));
}

TEST_F(Hub, ExitLeavesNoClient)
{
    auto hub = MakeHub();
    Click(*hub, "CmdExit");
    // Exit is the command that lets go of the client. Rejecting the hub in another way leaves the
    // client open, as the test of returning from the editor shows.
    EXPECT_FALSE(BkRtns::ClientOpen());
    EXPECT_EQ(hub->result(), QDialog::Rejected);
}

TEST_F(Hub, PlainReportFontFollowsTheScreenWidth)
{
    // Pairs of screen width and font size. From 1280 to 1920 the size stays at 18.
    const int cases[][2] = {{640, 10}, {800, 12}, {1024, 15}, {1280, 18}, {1920, 18}};
    for (const auto &c : cases)
        EXPECT_EQ(TBooksProcess::ReportFontSize(c[0]), c[1]) << c[0];
    // The report font is put into the shared editor option just for the opening, so it is read
    // inside the hook, where it must be the report size, and again afterwards, where the user's
    // own value must be back.
    const int saved = KyvTypes::Opt.GetEditorFontSize();
    int sizeWhileOpen = 0;
    MdiChildHooks::Display.BasicEditorFormInit.Set([&](QObject *, TNoteType, TNotePtr, int, const QString &,
                                                       const QString &, int, int, TEditorSource) -> QObject * {
        sizeWhileOpen = KyvTypes::Opt.GetEditorFontSize();
        return &editor;
    });
    const QString report = folder + "report.txt";
    ASSERT_TRUE(KyvTest::WriteAll(report, "Journal\r\n"));
    auto hub = MakeHub();
    hub->ShowReport(report);
    const QScreen *screen = QGuiApplication::primaryScreen();
    EXPECT_EQ(sizeWhileOpen, TBooksProcess::ReportFontSize(screen->geometry().width()));
    EXPECT_EQ(KyvTypes::Opt.GetEditorFontSize(), saved);
    // The editor has to read the report while it is being opened, because the file is gone once
    // ShowReport returns.
    EXPECT_FALSE(QFile::exists(report));

    // A report made for the screen opens under its own name, and its folder
    // goes with it.
    QString opened;
    // Stores the name in the local opened, which hides the fixture's list of the same name for the
    // rest of this test.
    MdiChildHooks::Display.BasicEditorFormInit.Set([&](QObject *, TNoteType, TNotePtr, int, const QString &FileName,
                                                       const QString &, int, int, TEditorSource) -> QObject * {
        opened = FileName;
        return &editor;
    });
    // The name asked for ends in .Rtf, but the report for the screen becomes TaxStmts.Txt in a
    // temporary folder of its own. ShowReport removes that folder as well, so nothing else may be
    // kept in it.
    const QString tax = BkRtns::GetReportFileName(QStringLiteral("TaxStmts.Rtf"));
    ASSERT_TRUE(KyvTest::WriteAll(tax, "Tax statement\r\n"));
    hub->ShowReport(tax);
    EXPECT_EQ(QFileInfo(opened).fileName(), QStringLiteral("TaxStmts.Txt"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(tax).path()));
}

TEST_F(Hub, ClientSelection)
{
    // The years and months on offer come from the books files present: 2002 with January and 2001
    // with December.
    KyvTest::WriteAll(folder + "Books02.Jan", "\r\n");
    KyvTest::WriteAll(folder + "Books01.Dec", "\r\n");
    const QString savedUserData = KyvTypes::UDPath;
    // The selection looks for client folders below this path, so it is pointed at the parent of
    // the fixture's folder. canonicalFilePath resolves the two dots and returns no closing slash,
    // hence the one added. The setting is global and is put back at the end.
    KyvTypes::UDPath = QFileInfo(folder + "..").canonicalFilePath() + "/";
    // Far beyond a list with a single client. The selection must cope with a remembered position
    // that no longer exists, and it ends at 0.
    TBooksSelect::RememberedIndex() = 5;
    {
        TBooksSelect select;
        EXPECT_FALSE(BkRtns::ClientOpen()) << "no client is open while the selection shows";
        ASSERT_EQ(select.Clients->count(), 1);
        EXPECT_EQ(select.Clients->item(0)->text(), "Green Acres Farm");
        EXPECT_EQ(select.Year->item(0)->text(), "2002");
        EXPECT_EQ(select.Month->currentItem()->text(), "Jan");
        select.Year->setCurrentRow(1);
        // Selecting a row from code is not a mouse click, so the handler that refills the months
        // is called by hand. January gives way to December, the month present for 2001.
        select.YearClick();
        EXPECT_EQ(select.Month->currentItem()->text(), "Dec");
        select.CmdOK->click();
    }
    ASSERT_TRUE(BkRtns::ClientOpen());
    // The selection closed the client that the fixture had opened, so the control object is
    // fetched anew instead of using books.
    TBooksCtl *chosen = BkRtns::BooksCtl();
    EXPECT_EQ(chosen->Year, "2001");
    EXPECT_EQ(chosen->Month, "Dec");
    EXPECT_EQ(chosen->NumericMonth, "12");
    EXPECT_EQ(chosen->NumericYear, "01");
    EXPECT_EQ(chosen->FTitle, " Green Acres Farm");
    EXPECT_EQ(TBooksSelect::RememberedIndex(), 0);
    KyvTypes::UDPath = savedUserData;
}

} // namespace

namespace {

// Both forms as pictures beside the test binary, for an eye to check.
TEST_F(Hub, Pictures)
{
    const QString picture = KyvTest::BinaryDir() + "/bookkeeping/pictures";
    QDir().mkpath(picture);
    // The hub is drawn before the selection is created, because creating the selection leaves no
    // client open.
    auto hub = MakeHub();
    hub->show();
    ASSERT_TRUE(hub->grab().save(picture + "/BooksProcess.png"));
    KyvTest::WriteAll(folder + "Books02.Jan", "\r\n");
    const QString savedUserData = KyvTypes::UDPath;
    KyvTypes::UDPath = QFileInfo(folder + "..").canonicalFilePath() + "/";
    {
        TBooksSelect select;
        select.show();
        ASSERT_TRUE(select.grab().save(picture + "/BooksSelect.png"));
    }
    KyvTypes::UDPath = savedUserData;
    std::cout << "pictures: " << picture.toStdString() << "\n";
}

} // namespace

namespace {

TEST_F(Hub, PrintJournalToFileWritesTheRtfAndOpensNoEditor)
{
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    auto hub = MakeHub();
    hub->show();
    hub->FileOutput->click();
    Click(*hub, "CmdPrintJournal");
    EXPECT_TRUE(Exists("Journal.Rtf"));
    EXPECT_TRUE(KyvTest::ReadAll(folder + "Journal.Rtf").startsWith("{\\rtf"));
    EXPECT_TRUE(opened.empty());
    // The box clears itself after the report, so the next command does not write to a file unless
    // the user asks again.
    EXPECT_FALSE(hub->FileOutput->isChecked());
    EXPECT_TRUE(hub->isVisible());
}

TEST_F(Hub, PrintExtractWithAFaultyOptionFileOpensItWithItsErrors)
{
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    // Two separate faults, an unknown keyword and a division that is not a number. Both must be
    // reported in one pass, with the good lines kept above them.
    Write("Orchard.Opt", "* Feed bought for the orchard\r\ncodes e010\r\nstart 020101 bogus\r\ndivisions 9x\r\n");
    Services::CoreQueries.DialogueOpen.Set([&](QObject *, const QString &, const QString &, const QString &,
                                               const QString &, unsigned, QString &name) {
        name = folder + "Orchard.Opt";
        return true;
    });
    // What the editor reads when it opens the file.
    QString text;
    // The file is read inside the hook because the error lines are taken out again as soon as the
    // editor has it; a read after the click would miss them.
    MdiChildHooks::Display.BasicEditorFormInit.Set([&](QObject *, TNoteType, TNotePtr, int, const QString &file,
                                                       const QString &marker, int, int,
                                                       TEditorSource source) -> QObject * {
        opened.push_back({file, marker, source});
        text = QString::fromUtf8(KyvTest::ReadAll(file));
        return &editor;
    });
    auto hub = MakeHub();
    hub->show();
    hub->FileOutput->click();
    Click(*hub, "CmdPrintJournalExtract");
    // No report; the option file opens in the editor carrying its errors.
    EXPECT_FALSE(Exists("Extract.Rtf"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, folder + "Orchard.Opt");
    EXPECT_FALSE(hub->isVisible());
    EXPECT_TRUE(text.startsWith("* Feed bought for the orchard\r\ncodes e010\r\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("???Unknown KeyWord: bogus")) << text.toStdString();
    EXPECT_TRUE(text.contains("???Invalid Division: 9x")) << text.toStdString();
    EXPECT_EQ(hub->OptionFileName, folder + "Orchard.Opt");
    // Once the editor holds them, the error lines leave the file on disk.
    EXPECT_FALSE(KyvTest::ReadAll(folder + "Orchard.Opt").contains("???"));

    // Mended, the same command prints the extract to the client folder.
    Write("Orchard.Opt", "* Feed bought for the orchard\r\ncodes e010\r\nstart 020101 stop 021231\r\n");
    opened.clear();
    // The first hub closed when the editor opened. The new one is built before the assignment
    // destroys the old, and its file box has to be checked again.
    hub = MakeHub();
    hub->show();
    hub->FileOutput->click();
    Click(*hub, "CmdPrintJournalExtract");
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(KyvTest::ReadAll(folder + "Extract.Rtf").startsWith("{\\rtf"));
    EXPECT_FALSE(KyvTest::ReadAll(folder + "Orchard.Opt").contains("???"));
    // The dialogue hook refers to this fixture, so it is removed before the test ends.
    Services::CoreQueries.DialogueOpen.Reset();
}

TEST_F(Hub, RollForwardWritesNextMonthAndCloses)
{
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    // February already holds an entry made by hand. Rolling forward must put the carried lines in
    // front of it and leave the entry itself as it is.
    Write("Books02.Feb", "05 ea 3 102 Twine\r\n");
    auto hub = MakeHub();
    hub->show();
    Click(*hub, "CmdProcessForward");
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(hub->Button("CmdProcessForward")->isEnabled());
    EXPECT_FALSE(hub->isVisible());
    // The hub closes although no editor was opened, and it closes with Rejected, unlike the
    // commands that hand over a file.
    EXPECT_EQ(hub->result(), QDialog::Rejected);
    // The single January entry of 10.00 arrives as two lines, a credit to a010 and a debit to
    // e010, each for 10.00. The closing line with -END- separates them from February's own
    // entries.
    EXPECT_EQ(QString::fromUtf8(KyvTest::ReadAll(folder + "Books02.Feb")),
              "020110 ca010       10.00 YTD\r\n"
              "020110 de010       10.00 QTD\r\n"
              "020201 aa          20.00 BTD -END-\r\n"
              "05 ea 3 102 Twine\r\n");
}

TEST_F(Hub, ConsolidateGreysItselfOnSuccessOnly)
{
    // Year end December, period February: January and February merge.
    books->Month = "Feb";
    // The name and the number of the month are separate fields, so both are changed together
    // before the hub is made.
    books->NumericMonth = "02";
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    Write("Books02.Feb", "020110 ea 10 101 Rent\r\n");   // a copy of January
    auto hub = MakeHub();
    // February is a copy of January here, and the merge is refused: January stays on disk and the
    // button stays enabled, which lets the same hub try again below.
    Click(*hub, "CmdProcessConsolidate");
    EXPECT_TRUE(hub->Button("CmdProcessConsolidate")->isEnabled());
    EXPECT_TRUE(Exists("Books02.Jan"));
    Write("Books02.Feb", "020205 ea 12 102 Rent\r\n");
    Click(*hub, "CmdProcessConsolidate");
    EXPECT_FALSE(hub->Button("CmdProcessConsolidate")->isEnabled());
    EXPECT_FALSE(Exists("Books02.Jan"));
    EXPECT_TRUE(Exists("Books02.Feb"));
    // The merged month is moved to the trash rather than erased, so its entries can still be
    // recovered.
    EXPECT_TRUE(QFileInfo::exists(trash + "/Trash/files/Books02.Jan"));
}

TEST_F(Hub, RollForwardWithErrorsOpensTheBooks)
{
    Write("Books02.Jan", "020110 ea3 10 101 Rent\r\n");
    auto hub = MakeHub();
    hub->show();
    // The account ea3 is faulty, so the books open for correction and February is not written. A
    // partly carried month would otherwise look like a finished one.
    Click(*hub, "CmdProcessForward");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, folder + "Books02.Jan");
    EXPECT_FALSE(Exists("Books02.Feb"));
}

TEST_F(Hub, PrintStatementToFileWritesStatemntRtf)
{
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    auto hub = MakeHub();
    hub->show();
    hub->FileOutput->click();
    Click(*hub, "CmdPrintStatement");
    EXPECT_TRUE(KyvTest::ReadAll(folder + "Statemnt.Rtf").startsWith("{\\rtf"));
    // The text after the shift operator is evaluated only when the check fails, and then the list
    // has at least one record, so the index is valid.
    EXPECT_TRUE(opened.empty()) << opened[0].file.toStdString();
    EXPECT_FALSE(hub->FileOutput->isChecked());
}

TEST_F(Hub, PlainJournalIsShownAndDeleted)
{
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    QByteArray shown;
    MdiChildHooks::Display.BasicEditorFormInit.Set([&](QObject *, TNoteType, TNotePtr, int, const QString &file,
                                                       const QString &, int, int, TEditorSource) -> QObject * {
        opened.push_back({file, QString(), esAccounting});
        // The content is copied during the opening, since the temporary report is deleted before
        // the click returns.
        shown = KyvTest::ReadAll(file);
        return &editor;
    });
    auto hub = MakeHub();
    Click(*hub, "CmdPrintJournal");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].file.startsWith(QDir::tempPath()));
    EXPECT_FALSE(QFile::exists(opened[0].file));
    EXPECT_TRUE(shown.contains("Account  E010"));
}

TEST_F(Hub, PrintJournalWithErrorsFallsBackToCheckEntries)
{
    Write("Books02.Jan", "020110 ea3 10 101 Rent\r\n");
    auto hub = MakeHub();
    // Printing stops at the faulty entry and does what Check Entries does: the error goes into the
    // books file, and that file opens instead of a report.
    Click(*hub, "CmdPrintJournal");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].file, folder + "Books02.Jan");
    EXPECT_TRUE(KyvTest::ReadAll(folder + "Books02.Jan").contains("*** Error Unknown Account Format  ea3"));
}

} // namespace

namespace {

// The main window's message after an editor of a client file closed: the
// hub comes back for the client still open, with the same caption.
TEST_F(Hub, ReturningFromTheEditorShowsTheHubAgain)
{
    const QString savedUserData = KyvTypes::UDPath;
    KyvTypes::UDPath = QFileInfo(folder + "..").canonicalFilePath() + "/";
    Services::ShellQueries.IniRegistryRead.Set([](const QString &) { return QString(); });
    BkSelect::ResetAccountingSystemAnswer();
    // This hub is a temporary and is destroyed at the end of the statement, so the search through
    // the windows below cannot find it.
    const QString caption = MakeHub()->windowTitle();
    QStringList shown;
    // Queued before the call that blocks. It runs inside the hub's own event loop, notes the
    // caption and rejects the hub; without that, ShowBooksProcess would not return.
    QTimer::singleShot(0, [&] {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *hub = qobject_cast<TBooksProcess *>(widget); hub && hub->isVisible()) {
                shown << hub->windowTitle();
                hub->reject();
            }
    });
    BkExec::ShowBooksProcess();
    EXPECT_EQ(shown, QStringList{caption});
    EXPECT_TRUE(BkRtns::ClientOpen());

    // With no client open nothing shows.
    BkRtns::ResetBooks("test");
    shown.clear();
    // No timer is waiting this time, so the call has to return by itself.
    BkExec::ShowBooksProcess();
    EXPECT_TRUE(shown.isEmpty());
    BkSelect::ResetAccountingSystemAnswer();
    KyvTypes::UDPath = savedUserData;
}

} // namespace

namespace {

// Builds the smallest download the import accepts, one debit dated 3 January 2002. The minus sign
// is added here, so callers pass a positive amount: 12.5 becomes -12.5 in the file.
QByteArray OneWithdrawal(const char *amount, const char *name = "FEED")
{
    return QByteArray("OFXHEADER:100\r\n<OFX><BANKTRANLIST><STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20020103<TRNAMT>-") +
           amount + "<NAME>" + name + "</STMTTRN></BANKTRANLIST></OFX>\r\n";
}

TEST_F(Hub, FormatInternetImportsEveryDownloadThenOpensTheBooks)
{
    Write("Books.Ttl", "t1 Green Acres Farm\r\nopt 12\r\na010 Bank\r\nl050 Loan\r\ne010 Feed\r\n");
    ASSERT_TRUE(books->BooksCtlInit());
    Write("Books02.Jan", "020101 ea 1.00 100\r\n");
    // The file name tells the account and the month: A01 is the bank account a010, L05 the loan
    // l050. Each has its own statement file, Stmts02.Jan for the bank and Stm02L05.Jan for the
    // loan.
    Write("Int02A01.Jan", OneWithdrawal("12.5"));
    Write("Int02L05.Jan", OneWithdrawal("3", "LOAN"));
    Write("Int02A01.Feb", OneWithdrawal("4"));
    auto hub = MakeHub();
    Click(*hub, "CmdProcessInternet");
    EXPECT_FALSE(Exists("Int02A01.Jan"));
    EXPECT_FALSE(Exists("Int02L05.Jan"));
    EXPECT_TRUE(Exists("Int02A01.Feb")) << "another month's download waits";
    const QString books02 = QString::fromUtf8(KyvTest::ReadAll(folder + "Books02.Jan"));
    // The date 20020103 is shortened to 020103, the amount 12.5 gets two decimals, and FEED is
    // written as Feed.
    EXPECT_TRUE(books02.contains("020103 l290a 12.50 Feed")) << books02.toStdString();
    EXPECT_TRUE(books02.contains("020103 l290l050 3.00 Loan")) << books02.toStdString();
    EXPECT_TRUE(QString::fromUtf8(KyvTest::ReadAll(folder + "Stmts02.Jan")).contains("= -12.50"));
    EXPECT_TRUE(QString::fromUtf8(KyvTest::ReadAll(folder + "Stm02L05.Jan")).contains("= -3.00"));
    // Two downloads were imported, yet the books open once, after the last of them.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QFileInfo(opened[0].file).fileName(), "Books02.Jan");
}

TEST_F(Hub, ADownloadWhoseImportCannotBeSavedIsKept)
{
    Write("Books02.Jan", "\r\n");
    Write("Int02A01.Jan", OneWithdrawal("12.50"));
    // A folder with the statement's name makes saving it fail. The statement comes first, then the
    // books, and the download is deleted last, so a failure at the start leaves the other two
    // untouched and the import can be repeated.
    ASSERT_TRUE(QDir().mkpath(folder + "Stmts02.Jan"));   // no file can be written there
    auto hub = MakeHub();
    Click(*hub, "CmdProcessInternet");
    EXPECT_TRUE(Exists("Int02A01.Jan"));
    EXPECT_EQ(KyvTest::ReadAll(folder + "Books02.Jan"), "\r\n") << "the books are saved after the statement";
    bool told = false;
    // Other messages may have been shown as well, so the whole list is searched for this one.
    for (const Platform::TDialogRequest &request : dialogs->Shown())
        told = told || request.Text.contains("The download is kept");
    EXPECT_TRUE(told);
}

TEST_F(Hub, PrintChequesHidesTheHubWhileTheChequeFormShows)
{
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    auto hub = MakeHub();
    hub->show();
    bool hubHidden = false;
    // A count is never negative, so a value still at -1 shows that the timer did not reach the
    // form.
    int cheques = -1;
    // The click does not return while the cheque form is open, so the form is examined and closed
    // from a timer that fires in its event loop. If it is not the active modal window, it is
    // looked up among the visible ones.
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TCheques *>(QApplication::activeModalWidget());
        if (!form) {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *found = qobject_cast<TCheques *>(widget); found && found->isVisible())
                    form = found;
        }
        ASSERT_NE(form, nullptr);
        hubHidden = !hub->isVisible();
        cheques = form->ChequeList->count();
        form->CmdExit->click();
    });
    Click(*hub, "CmdPrintCheques");
    EXPECT_TRUE(hubHidden);
    EXPECT_EQ(cheques, 1);
    EXPECT_TRUE(hub->isVisible());
}

// The hub runs modally, as the program shows it: stepping aside for the
// cheque form must not end its loop, or it comes back as a window that
// nothing waits for.
TEST_F(Hub, AfterTheChequeFormTheHubIsStillTheModalForm)
{
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    auto hub = MakeHub();
    bool formSeen = false;
    bool hubBackModal = false;
    // The order of the three timers matters. The outer one runs inside the hub's loop and queues
    // the second before the click, because the click blocks until the form is closed. The third is
    // queued after the click and runs back in the hub's loop.
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (auto *form = qobject_cast<TCheques *>(widget); form && form->isVisible()) {
                    formSeen = true;
                    form->CmdExit->click();
                }
        });
        Click(*hub, "CmdPrintCheques");
        QTimer::singleShot(0, [&] {
            hubBackModal = hub->isVisible() && QApplication::activeModalWidget() == hub.get();
            hub->reject();
        });
    });
    // Rejected alone proves little, since a hidden dialog whose loop ended early gives the same
    // result. The flag set by the last timer shows that the hub was modal again before it was
    // rejected.
    EXPECT_EQ(hub->exec(), QDialog::Rejected);
    EXPECT_TRUE(formSeen);
    EXPECT_TRUE(hubBackModal);
}

TEST_F(Hub, PrintVendorsShowsTheList)
{
    Write("Vendor.Ctl", "#COOP\r\nPrairie Farmers Co-op\r\n");
    auto hub = MakeHub();
    Click(*hub, "CmdPrintVendors");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_FALSE(QFile::exists(opened[0].file)) << "a plain report is deleted once shown";
}

} // namespace

namespace {

TEST_F(Hub, EachNewReportWritesItsRtfNameWithPrintToFile)
{
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    Write("TaxStmts.Ttl", "1000 \"Rent\" e01\r\n");
    // The second line gives just the day. The end entry closes the trip; a log without it is
    // faulty and opens for editing, as the next test shows.
    Write("Trvlg02.Jan", "020103 bus 100 Feed store\r\n04 end 150\r\n");
    // Each command gets a new hub with the box checked once. The files are examined after all four
    // have run, so no report may overwrite or remove another's.
    for (const char *command : {"CmdPrintTaxStatement", "CmdPrintEntries", "CmdPrintCodes", "CmdPrintTravelLog"}) {
        auto hub = MakeHub();
        hub->show();
        hub->FileOutput->click();
        Click(*hub, command);
    }
    for (const char *name : {"TaxStmts.Rtf", "Trans.Rtf", "Accounts.Rtf", "Travel.Rtf"}) {
        EXPECT_TRUE(Exists(name)) << name;
        EXPECT_TRUE(KyvTest::ReadAll(folder + name).startsWith("{\\rtf")) << name;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(Hub, AFaultyTravelLogOpensForEditing)
{
    Write("Trvlg02.Jan", "020103 bus 100 Feed store\r\n");
    auto hub = MakeHub();
    Click(*hub, "CmdPrintTravelLog");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(QFileInfo(opened[0].file).fileName(), "Trvlg02.Jan");
    EXPECT_TRUE(QString::fromUtf8(KyvTest::ReadAll(folder + "Trvlg02.Jan")).contains("*** Error Missing End Code"));
}

TEST_F(Hub, AnsiExportEnablesAnsiImport)
{
    Write("Books02.Jan", "020110 ea 10 101 Rent\r\n");
    auto hub = MakeHub();
    EXPECT_FALSE(hub->Button("CmdProcessImport")->isEnabled());
    // The export enables the import on the hub already open, so the second click needs no new hub.
    Click(*hub, "CmdProcessExport");
    EXPECT_TRUE(Exists("ANSI02Jan.csv"));
    ASSERT_TRUE(hub->Button("CmdProcessImport")->isEnabled());
    Click(*hub, "CmdProcessImport");
    const QString books02 = QString::fromUtf8(KyvTest::ReadAll(folder + "Books02.Jan"));
    // The imported entries come with a start line in the books, and one import must add it exactly
    // once.
    EXPECT_EQ(books02.count("InternetStart 2002 Jan ANSI"), 1) << books02.toStdString();
}

} // namespace
