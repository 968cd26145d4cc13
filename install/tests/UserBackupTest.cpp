// Backup reminders on a clock of the test's own: when the shut-down offers a
// backup, when a record is dropped, and the value kept in User.Ini.
#include "InstallFixture.h"

#include "core/BackupServices.h"
#include "core/NeighbourServices.h"
#include "install/Backup.h"
#include "install/InstallServices.h"
#include "install/UserBackup.h"

using namespace UserBackup;

namespace {

// Each test gets a catalogue holding one active module, "Notes", of type NTS, an empty reminder
// list and a clock that reads today_. The tests move time by assigning today_ and then watch two
// things: opened_, how often the backup form was asked for, and saved_, the reminder value as it
// stood when the configuration was last saved.
class UserBackupTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        ClearBackupReminderList();
        // The lambda reads today_ on every call, so a later assignment moves the clock with no
        // second SetClock. It holds this, and TearDown therefore puts an empty clock back before
        // the fixture goes.
        SetClock([this] { return today_; });
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        ASSERT_TRUE(catalogue.AddModuleWithNoteType("Notes", NTS));
        catalogue.SetModuleCode(mcNotes);
        catalogue.EndAccess();
        // Stands in for the backup form. With backUpWhenOpened_ set it reports the default backup
        // module as backed up, so ExecModuleBackups must have named that module before it opens
        // the form; otherwise the third shut-down case would not end with an empty value.
        Hooks().OpenBackupForm.Set([this] {
            ++opened_;
            if (backUpWhenOpened_)
                ModuleBackedUp(Backup::DefaultBackupModule());
        });
        Services::Shell.SaveUserConfiguration.Set([this] { saved_ = ReadModuleUpdateData(); });
    }

    void TearDown() override
    {
        Hooks().OpenBackupForm.Reset();
        SetClock({});
        ClearBackupReminderList();
        Backup::SetDefaultBackupModule(QString(), false);
        InstallTest::TearDown();
    }

    // An edit on day D after a backup that day, as the editor reports it.
    void EditedAfterBackupOn(const QDate &d)
    {
        today_ = d;
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        ASSERT_TRUE(catalogue.FindModule("Notes"));
        const TNotePtr notePtr = catalogue.GetModuleNotePtr();
        catalogue.EndAccess();
        ModuleUpdatedByEditor(NTS, notePtr);
        // The edit alone would leave a record with both dates on d. This value replaces the whole
        // list and puts the backup one day earlier: for d = 2024/05/01 it reads LastBackupDate
        // 2024/04/30 and LastEditDate 2024/05/01.
        WriteModuleUpdateData(QStringLiteral("\"Notes LastBackupDate %1 LastEditDate %2\"")
                                  .arg(d.addDays(-1).toString("yyyy/MM/dd"), d.toString("yyyy/MM/dd")));
    }

    QDate today_ = QDate(2024, 5, 1);
    int opened_ = 0;
    bool backUpWhenOpened_ = false;
    QString saved_;
};

const QDate D(2024, 5, 1);

} // namespace

TEST_F(UserBackupTest, TheEditorStartsARecordAndTheBackupFlagsIt)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.FindModule("Notes"));
    const TNotePtr notePtr = catalogue.GetModuleNotePtr();
    catalogue.EndAccess();
    ModuleUpdatedByEditor(NTS, notePtr);
    ASSERT_EQ(List().size(), 1);
    // With no earlier backup known, the first edit fills both dates with the clock's day. The
    // second edit, three days on, must move LastEditDate of that same record to 2024/05/04.
    EXPECT_EQ(List()[0], (TModuleData{false, "Notes", "2024/05/01", "2024/05/01"}));
    today_ = D.addDays(3);
    ModuleUpdatedByEditor(NTS, notePtr);
    EXPECT_EQ(List()[0].LastEditDate, "2024/05/04");
    // Names match without regard to case: "NOTES" here and "notes" below both reach "Notes". A
    // backup leaves the record in the list with its drop flag set, and a flagged record is left
    // out of the value to be saved; a restore takes the record out of the list at once.
    ModuleBackedUp("NOTES");
    EXPECT_TRUE(List()[0].DropModuleFlg);
    EXPECT_EQ(ReadModuleUpdateData(), "");
    ModuleUpdatedByRestore("notes");
    EXPECT_TRUE(List().isEmpty());
}

TEST_F(UserBackupTest, AnEditInAnUnreachableSetStartsNoRecordAndGivesTheCatalogueBack)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.FindModule("Notes"));
    const TNotePtr notePtr = catalogue.GetModuleNotePtr();
    catalogue.SetModuleHeader(mhInactiveHeader);
    catalogue.EndAccess();
    ModuleUpdatedByEditor(NTS, notePtr);
    EXPECT_TRUE(List().isEmpty());
    // A handle of -1 shows that the early way out also ended its access to the catalogue, as the
    // normal way does.
    EXPECT_EQ(catalogue.GetModuleHandle(), -1);
}

TEST_F(UserBackupTest, ShutDownOffersTheBackupOnlyAfterSevenDays)
{
    // The days count from the backup, not from the edit. Seven days after 2024/04/30 is 2024/05/07
    // and nothing is offered; on 2024/05/08 the form opens. If the user then makes no backup, the
    // record is re-dated to yesterday and today, so the next offer again waits more than seven
    // days. If the module is backed up, its record is gone from the saved value.
    struct Case {
        int days;
        bool backUp;
        int opened;
        const char *saved;
    } cases[] = {
        {7, false, 0, "\"Notes LastBackupDate 2024/04/30 LastEditDate 2024/05/01\""},
        {8, false, 1, "\"Notes LastBackupDate 2024/05/07 LastEditDate 2024/05/08\""},
        {8, true, 1, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.days);
        opened_ = 0;
        // A marker that no save can produce. The last case expects an empty string, which would
        // also be found if saving had not happened at all.
        saved_ = "unsaved";
        backUpWhenOpened_ = c.backUp;
        // The backup was on day d - 1 = 2024/04/30, the edit on d.
        EditedAfterBackupOn(D);
        today_ = D.addDays(-1).addDays(c.days);
        ExecModuleBackups();
        EXPECT_EQ(opened_, c.opened);
        EXPECT_EQ(saved_, c.saved);
    }
}

TEST_F(UserBackupTest, AnUneditedModuleIsDroppedAfterThirtyDays)
{
    // The last edit, 2024/04/20, lies before the backup of 2024/05/01, so there is nothing to
    // offer. Thirty days on, 2024/05/31, the record is still saved; at 31 days, 2024/06/01, it is
    // dropped.
    for (const auto &[days, saved] : {std::pair{30, "\"Notes LastBackupDate 2024/05/01 LastEditDate 2024/04/20\""},
                                      std::pair{31, ""}}) {
        WriteModuleUpdateData("\"Notes LastBackupDate 2024/05/01 LastEditDate 2024/04/20\"");
        today_ = D.addDays(days);
        ExecModuleBackups();
        EXPECT_EQ(opened_, 0);
        EXPECT_EQ(saved_, saved) << days;
    }
}

TEST_F(UserBackupTest, AModuleNoLongerInTheCatalogueStays)
{
    // Edited after its backup and more than four years old, this record would be offered if the
    // catalogue knew "Gone". It must be neither offered nor dropped, and its dates stay as they
    // were.
    WriteModuleUpdateData("\"Gone LastBackupDate 2020/01/01 LastEditDate 2020/02/01\"");
    today_ = D;
    ExecModuleBackups();
    EXPECT_EQ(opened_, 0);
    EXPECT_EQ(saved_, "\"Gone LastBackupDate 2020/01/01 LastEditDate 2020/02/01\"");
}

TEST_F(UserBackupTest, TheSavedValueLoadsBackInOrderAndBadGroupsAreDropped)
{
    // The names are deliberately out of alphabetical order, so a list that sorted them would fail.
    // 2024/02/29 is a real leap day and has to survive the round trip.
    const QString value = "\"Notes LastBackupDate 2024/05/01 LastEditDate 2024/05/09\" "
                          "\"Alpha LastBackupDate 2023/12/31 LastEditDate 2024/01/02\" "
                          "\"Zeta LastBackupDate 2024/02/29 LastEditDate 2024/03/01\"";
    WriteModuleUpdateData(value);
    ASSERT_EQ(List().size(), 3);
    EXPECT_EQ(List()[1].ModuleName, "Alpha");
    EXPECT_EQ(ReadModuleUpdateData(), value);

    // One fault to a group: month 13 with letters for the day, a month and day without leading
    // zeros, 29 February in a year that has none, and a name without dates. A bad group must not
    // take its neighbours with it, so the good "Notes" between them is kept.
    WriteModuleUpdateData("\"Bad LastBackupDate 2024/13/xx LastEditDate 2024/05/09\" "
                          "\"Short LastBackupDate 2024/5/1 LastEditDate 2024/05/09\" "
                          "\"Feb LastBackupDate 2023/02/29 LastEditDate 2024/05/09\" "
                          "\"Notes LastBackupDate 2024/05/01 LastEditDate 2024/05/09\" \"Half\"");
    ASSERT_EQ(List().size(), 1);
    EXPECT_EQ(List()[0].ModuleName, "Notes");
    // A bad value must not stop the shut-down either.
    today_ = D.addDays(20);
    ExecModuleBackups();

    WriteModuleUpdateData(QString());
    EXPECT_TRUE(List().isEmpty());
    EXPECT_EQ(ReadModuleUpdateData(), "");
}

TEST_F(UserBackupTest, YesterdayCrossesMonthsAndYears)
{
    // The day before 1 March in a leap year, the day before New Year, and a day below ten that
    // must keep its leading zero.
    for (const auto &[day, expected] : {std::pair{QDate(2024, 3, 1), "2024/02/29"}, std::pair{QDate(2024, 1, 1), "2023/12/31"},
                                        std::pair{QDate(2024, 5, 10), "2024/05/09"}}) {
        today_ = day;
        EXPECT_EQ(Yesterday(), expected);
    }
}

TEST_F(UserBackupTest, InstalledHooksReachTheList)
{
    Installer::InstallServices();
    // Goes in through the service hooks and is then removed by a direct call, which shows that
    // both work on the same list.
    Services::BackupServices.UserBackupReminderLoaded("\"Notes LastBackupDate 2024/05/01 LastEditDate 2024/05/09\"");
    EXPECT_EQ(Services::BackupServices.UserBackupReminderValue(),
              "\"Notes LastBackupDate 2024/05/01 LastEditDate 2024/05/09\"");
    UserBackup::ModuleUpdatedByRestore("Notes");
    EXPECT_TRUE(List().isEmpty());
    EXPECT_TRUE(Services::InstallQueries.IsDefFile("Kjv.DEF"));
    EXPECT_FALSE(Services::InstallQueries.IsDefFile("Kjv.Dat"));
}
