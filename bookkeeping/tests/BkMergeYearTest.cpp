// Consolidation of a fiscal year (July 2001 to June 2002) on a scratch
// client: one file per kind, the months in a scratch trash, and a refused
// month or write that changes nothing.
#include "bookkeeping/tests/BooksFixture.h"

#include "bookkeeping/BkMerge.h"
#include "platform/FileFaults.h"

#include <QDirIterator>

namespace {

class Consolidate : public BooksTest {
protected:
    void SetUp() override
    {
        BooksTest::SetUp();
        trash = KyvTest::ScratchDir("books-trash");
        oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", trash.toUtf8());
        // The trash of the home folder takes a file only from the home
        // folder's volume; any other file goes to the trash at the top of its
        // own volume. The home folder is pinned beside the client, so that
        // the months land in the scratch trash whatever volume HOME is on.
        oldHome = qgetenv("HOME");
        qputenv("HOME", trash.toUtf8());
        Write("Books.Ttl", "t1 Green Acres Farm\r\nopt 06\r\nd0 General\r\na010 Bank\r\na020 Savings\r\n"
                           "r010 Milk sales\r\ne010 Feed\r\n");
        ASSERT_TRUE(books->BooksCtlInit());
        books->Year = "2002";
        books->Month = "Jun";
        books->NumericYear = "02";
        books->NumericMonth = "06";
        books->SetCurrentYear(QString());
        for (int i = 0; i < 12; ++i) {
            const int month = (6 + i) % 12 + 1;
            const QString yy = month >= 7 ? "01" : "02";
            const QString mon = BkRtns::MonthNames[month - 1];
            const QString mm = QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
            // Every month after the first opens with its brought-forward block.
            QByteArray book;
            if (i > 0)
                book += (yy + mm + "01 da010      100.00 YTD\r\n" + yy + mm + "01 aa         100.00 BTD -END-\r\n")
                            .toUtf8();
            book += ((i == 0 ? yy + mm : QString()) + "05 ea " + QString::number(10 + i) + " " + QString::number(101 + i) + " Hay for " + mon +
                     "\r\n* InternetStart a010\r\n" + "07 ar 50 DEP Milk\r\n* InternetEnd a010\r\n")
                        .toUtf8();
            Write("Books" + yy + "." + mon, book);
            Write("Stmts" + yy + "." + mon,
                  (yy + mm + "01 Balance 100.00 -END-\r\n" + yy + mm + "09 Cheque 101 " + QString::number(10 + i) +
                   ".00\r\n")
                      .toUtf8());
            if (i % 3 == 0)
                Write("Stm" + yy + "A02." + mon,
                      (yy + mm + "01 Savings -END-\r\n" + yy + mm + "28 Interest 0." + QString::number(10 + i) + "\r\n")
                          .toUtf8());
            Write("Trvlg" + yy + "." + mon, (mm + "03 Feed store 42 km " + mon + "\r\n").toUtf8());
        }
        Write("Int02A01.Mar", "OFXHEADER:100\r\n");
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", oldDataHome);
        qputenv("HOME", oldHome);
        BooksTest::TearDown();
    }
    QStringList ClientFiles() const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    // Names of the files in the trash ("files/") and their records ("info/").
    QStringList Trashed(const char *part) const
    {
        QStringList names;
        QDirIterator it(trash, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(QStringLiteral("/Trash/") + part + "/"))
                names << QFileInfo(path).fileName();
        }
        names.sort();
        return names;
    }
    void ExpectGolden(const QString &name, const QString &goldenName)
    {
        const QByteArray written = KyvTest::ReadAll(folder + name);
        const QString golden = KyvTest::SourceDir() + "/bookkeeping/tests/golden/" + goldenName;
        EXPECT_EQ(written, KyvTest::ReadAll(golden)) << name.toStdString() << "\n" << written.toStdString();
    }

    QString trash;
    QByteArray oldDataHome;
    QByteArray oldHome;
};

TEST_F(Consolidate, TwelveMonthsBecomeOneFileEach)
{
    ASSERT_TRUE(BkMerge::MergeBooks());
    EXPECT_EQ(ClientFiles(), QStringList({"Books.Ttl", "Books02.Jun", "Stm02A02.Apr", "Stmts02.Jun", "Trvlg02.Jun"}));
    ExpectGolden("Books02.Jun", "MergedBooks.txt");
    ExpectGolden("Stmts02.Jun", "MergedStmts.txt");
    ExpectGolden("Stm02A02.Apr", "MergedStmA02.txt");
    ExpectGolden("Trvlg02.Jun", "MergedTrvlg.txt");
    const QStringList files = Trashed("files");
    EXPECT_EQ(files.size(), 12 * 3 + 4 + 1);
    EXPECT_TRUE(files.contains("Books01.Jul"));
    EXPECT_TRUE(files.contains("Int02A01.Mar"));
    EXPECT_EQ(Trashed("info").size(), files.size());
}

TEST_F(Consolidate, AMonthBeginningWithACommentMerges)
{
    Write("Books02.Feb", "*\r\n* February, from the co-op sheet\r\n020205 ea 12 120 Hay\r\n");
    ASSERT_TRUE(BkMerge::MergeBooks());
    EXPECT_TRUE(KyvTest::ReadAll(folder + "Books02.Jun").contains("* February, from the co-op sheet"));
}

TEST_F(Consolidate, ACopiedMonthIsRefusedAndNothingChanges)
{
    const QStringList before = ClientFiles();
    Write("Trvlg01.Sep", KyvTest::ReadAll(folder + "Trvlg01.Aug"));
    Write("Books02.Mar", KyvTest::ReadAll(folder + "Books02.Feb"));
    const QByteArray march = KyvTest::ReadAll(folder + "Books02.Mar");
    EXPECT_FALSE(BkMerge::MergeBooks());
    EXPECT_EQ(ClientFiles(), before);
    EXPECT_EQ(KyvTest::ReadAll(folder + "Books02.Mar"), march);
    EXPECT_TRUE(Trashed("files").isEmpty());
}

TEST_F(Consolidate, ARefusedWriteLeavesEveryOriginal)
{
    const QStringList before = ClientFiles();
    Platform::FileFaults::Scope faults;
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Open && path.contains("Stmts02.Jun.merging") ? 5 : 0;
    });
    EXPECT_FALSE(BkMerge::MergeBooks());
    Platform::FileFaults::SetHook({});
    EXPECT_EQ(ClientFiles(), before);
    EXPECT_TRUE(Trashed("files").isEmpty());
}

} // namespace
