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
        return op == Platform::FileFaults::Op::Open && path.contains("Stmts02.Jun-") ? 5 : 0;
    });
    EXPECT_FALSE(BkMerge::MergeBooks());
    Platform::FileFaults::SetHook({});
    EXPECT_EQ(ClientFiles(), before);
    EXPECT_TRUE(Trashed("files").isEmpty());
}

// A run stopped after its set went in leaves the months it retired in the
// held folder; the next open of the client sends the listed ones to the
// trash, and a month brought back from the trash into that folder stays.
TEST_F(Consolidate, MonthsHeldByAnInterruptedRunGoToTheTrashAtTheNextOpen)
{
    const QString held = folder + ".Consolidated/";
    ASSERT_TRUE(QDir().mkpath(held));
    ASSERT_TRUE(QFile::rename(folder + "Books01.Jul", held + "Books01.Jul"));
    Write(".Consolidated/Books01.Sep", "brought back from the trash");
    Write(".Consolidated/.Months", "Books01.Jul\nBooks01.Aug\n../Books.Ttl\n");
    ASSERT_TRUE(books->BooksCtlInit());
    EXPECT_EQ(Trashed("files"), QStringList({"Books01.Jul"}));
    EXPECT_FALSE(QFileInfo::exists(held + ".Months"));
    EXPECT_TRUE(QFileInfo::exists(held + "Books01.Sep"));
    EXPECT_TRUE(Exists("Books.Ttl"));
}

// A set that cannot go in leaves every month where it was and nothing
// beside them.
TEST_F(Consolidate, ASetThatCannotGoInLeavesEveryMonth)
{
    const QStringList before = ClientFiles();
    Platform::FileFaults::Scope faults;
    Platform::FileFaults::SetHook([](Platform::FileFaults::Op op, const QString &path) {
        return op == Platform::FileFaults::Op::Move && path.contains("Trvlg02.Jun") ? 5 : 0;
    });
    EXPECT_FALSE(BkMerge::MergeBooks());
    Platform::FileFaults::SetHook({});
    EXPECT_EQ(ClientFiles(), before);
    EXPECT_FALSE(QFileInfo::exists(folder + ".Consolidated"));
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), before.size());
    EXPECT_TRUE(Trashed("files").isEmpty());
}

} // namespace
