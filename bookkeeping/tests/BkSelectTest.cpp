// Finding bookkeeping clients: the search that goes up from each search
// folder, the client list, and the years and months of a client's books.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BkSelect.h"
#include "core/KyvTypes.h"
#include "core/NeighbourServices.h"

namespace {

// Each test builds its clients in a scratch folder. The user data path, the account path, the
// remembered answer and the service handlers belong to the whole process, so TearDown puts them
// back or clears them for the next test.
class ClientSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = KyvTest::ScratchDir("clients");
        savedUserData = KyvTypes::UDPath;
        KyvTypes::UDPath = root + "/userdata/";
        QDir().mkpath(KyvTypes::UDPath);
    }
    void TearDown() override
    {
        KyvTypes::UDPath = savedUserData;
        BkSelect::SetAccountPath(QString());
        BkSelect::ResetAccountingSystemAnswer();
        Services::ResetAll();
    }
    // The table's file name is a parameter so that a test can vary its case. A failed ASSERT
    // leaves only this helper, not the test that calls it.
    void Client(const QString &folder, const QString &table, const QByteArray &title)
    {
        QDir().mkpath(folder);
        ASSERT_TRUE(KyvTest::WriteAll(folder + "/" + table, title + "\r\nopt 06\r\n"));
    }

    QString root;
    QString savedUserData;
};

TEST_F(ClientSearch, TheSearchGoesUpNeverDown)
{
    // The folder found is the one that holds the client's folder. From Farm.acc/old that is two
    // steps up, while from /c the client lies below and is not seen.
    Client(root + "/c/Books/Farm.acc", "Books.Ttl", "t1 Green Acres Farm");
    QDir().mkpath(root + "/c/Books/Farm.acc/old");
    EXPECT_EQ(BkSelect::FindAccountingPath(root + "/c/Books"), root + "/c/Books/");
    EXPECT_EQ(BkSelect::FindAccountingPath(root + "/c/Books/Farm.acc/old"), root + "/c/Books/");
    EXPECT_EQ(BkSelect::FindAccountingPath(root + "/c"), "");
    EXPECT_EQ(BkSelect::FindAccountingPath(root + "/c/missing/folder"), "");
}

TEST_F(ClientSearch, ClientsOfAFolder)
{
    // Farm.acc and FARM.ACC are two clients only on a file system that tells case apart. Paths and
    // titles are filled in step, so equal titles are told apart by their position.
    Client(root + "/c/Books/Farm.acc", "Books.Ttl", "t1 Green Acres Farm");
    Client(root + "/c/Books/FARM.ACC", "BOOKS.TTL", "t1  Hillside Dairy  ");
    Client(root + "/c/Books/Orchard.acc", "Books.Ttl", "t1 Green Acres Farm");   // same title, other folder
    QDir().mkpath(root + "/c/Books/Damaged.acc/Books.Ttl");                      // a table that cannot be read
    QDir().mkpath(root + "/c/Books/Empty.acc");
    QStringList paths, clients;
    BkSelect::GetAccountClients(root + "/c/Books", paths, clients);
    EXPECT_EQ(clients, QStringList({"Hillside Dairy", "Green Acres Farm", "Green Acres Farm"}));
    EXPECT_EQ(paths, QStringList({root + "/c/Books/FARM.ACC/", root + "/c/Books/Farm.acc/",
                                  root + "/c/Books/Orchard.acc/"}));
    // A folder searched twice adds nothing.
    BkSelect::GetAccountClients(root + "/c/Books/", paths, clients);
    EXPECT_EQ(clients.size(), 3);
}

TEST_F(ClientSearch, YearsAndMonthsOfTheBooks)
{
    const QString farm = root + "/Farm.acc/";
    Client(farm, "Books.Ttl", "t1 Green Acres Farm");
    // Years and months come from the Books files alone, newest first: bak is no month, and
    // Stmts02.Mar adds no March. The file books02.feb counts and is listed as Feb.
    for (const char *name : {"Books01.Dec", "Books02.Jan", "books02.feb", "Books02.bak", "Stmts02.Mar"})
        ASSERT_TRUE(KyvTest::WriteAll(farm + name, "\r\n"));
    EXPECT_EQ(BkSelect::ClientYears(farm), QStringList({"2002", "2001"}));
    EXPECT_EQ(BkSelect::ClientMonths(farm, "2002"), QStringList({"Feb", "Jan"}));
    EXPECT_EQ(BkSelect::ClientMonths(farm, "2001"), QStringList({"Dec"}));
    EXPECT_TRUE(BkSelect::ClientYears(root).isEmpty());
}

TEST_F(ClientSearch, SearchFoldersFromTheSettingThenTheUserData)
{
    Client(root + "/work/Farm.acc", "Books.Ttl", "t1 Green Acres Farm");
    QDir().mkpath(root + "/work/2002/receipts");
    // The setting is a list split at semicolons. Its first folder does not exist, which does not
    // stop the search; from receipts it climbs through 2002 to work.
    Services::ShellQueries.IniRegistryRead.Set([&](const QString &key) {
        return key == "AccountingSearchFolders" ? root + "/nowhere;" + root + "/work/2002/receipts" : QString();
    });
    EXPECT_EQ(BkSelect::AccountingSearchFolders(),
              QStringList({root + "/nowhere", root + "/work/2002/receipts", KyvTypes::UDPath}));
    EXPECT_TRUE(BkSelect::IsAccountingSystem());
    EXPECT_EQ(BkSelect::AccountPath(), root + "/work/");
}

TEST_F(ClientSearch, TheUserDataFolderIsSearchedLast)
{
    // With no client in the setting's folder or the user data folder the answer is false, and it
    // is remembered. The client made afterwards counts only once that answer has been reset.
    Services::ShellQueries.IniRegistryRead.Set([&](const QString &) { return root + "/nowhere"; });
    EXPECT_FALSE(BkSelect::IsAccountingSystemOnce());
    Client(KyvTypes::UDPath + "Farm.acc", "Books.Ttl", "t1 Green Acres Farm");
    EXPECT_FALSE(BkSelect::IsAccountingSystemOnce()) << "the first answer holds for the run";
    BkSelect::ResetAccountingSystemAnswer();
    EXPECT_TRUE(BkSelect::IsAccountingSystemOnce());
    EXPECT_EQ(BkSelect::AccountPath(), KyvTypes::UDPath);
}

} // namespace
