// The replacement list on a folder of its own: skipped and applied pairs,
// line starts and ends, the file kept sorted and its encoding; the book-name
// list's pairs.
#include "notes/AutoFmtLists.h"

#include "core/KyvTypes.h"
#include "platform/Dialogs.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace AutoFmt;

namespace {

// Runs the replacement list and the book-name list against real files. Each test gets an emptied
// scratch folder, which SetUp makes the user data folder through the global KyvTypes::UDPath, so
// the functions under test find there just what Write put there. Write and Read pass raw bytes,
// which lets a test check line ends, sorting and the byte order mark. TearDown puts the old path
// back for the tests that follow.
class AutoFmtListsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedUserData_ = KyvTypes::UDPath;
        // Write and Read join folder and file name without a separator, so the slash has to be
        // part of folder_.
        folder_ = KyvTest::ScratchDir(QStringLiteral("autofmt-lists")) + QLatin1Char('/');
        // Emptied before it is made again: a Replace.Lst left by an earlier test would break
        // NoListNoChange.
        QDir(folder_).removeRecursively();
        QDir().mkpath(folder_);
        KyvTypes::UDPath = folder_;
    }
    void TearDown() override { KyvTypes::UDPath = savedUserData_; }

    void Write(const QString &name, const QByteArray &bytes)
    {
        QFile file(folder_ + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Read(const QString &name)
    {
        QFile file(folder_ + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString folder_;
    QString savedUserData_;
};

} // namespace

TEST_F(AutoFmtListsTest, ReplaceStringsAppliesSafePairsAtLineEndsToo)
{
    // "the thee" must leave "the" alone, and "lonely" has no second word, so neither changes the
    // text. The last "uvw" in the text has no CR after it, so the entry "uvw " does not match
    // there.
    Write(QStringLiteral("Replace.Lst"), "the thee\r\nLord LORD\r\n\" xyz\" \" abc\"\r\n\"uvw \" \"def \"\r\nlonely\r\n");
    // Lines end in CR LF: a blank at the entry's start also matches after the
    // LF, one at its end before the CR.
    const QString text = QStringLiteral("the Lord said xyz\r\nxyz at start, end uvw\r\nuvw");
    EXPECT_EQ(ReplaceStrings(text, ntUndefined, -1),
              QStringLiteral("the LORD said abc\r\nabc at start, end def\r\nuvw"));
}

TEST_F(AutoFmtListsTest, TheFileIsSortedAfterOneRun)
{
    // Capitals sort by character code, before small letters: "Mid" comes ahead of "alpha".
    Write(QStringLiteral("Replace.Lst"), "zeta omega\r\nalpha beta\r\nMid middle\r\n");
    ReplaceStrings(QStringLiteral("x"), ntUndefined, -1);
    EXPECT_EQ(Read(QStringLiteral("Replace.Lst")), QByteArray("Mid middle\r\nalpha beta\r\nzeta omega\r\n"));
}

TEST_F(AutoFmtListsTest, NonAsciiListIsSavedAsUtf8WithByteOrderMark)
{
    // The two escaped bytes are one letter in UTF-8, in a list without a byte order mark. Read as
    // Latin-1 and saved as UTF-8 they would come back as four bytes, which the contains check
    // would catch.
    Write(QStringLiteral("Replace.Lst"), "ye you\r\nJehovah \"the L\xC3\x96RD\"\r\n");
    ReplaceStrings(QStringLiteral("x"), ntUndefined, -1);
    const QByteArray bytes = Read(QStringLiteral("Replace.Lst"));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("L\xC3\x96RD"));
    // A second run reads it back as it is.
    ReplaceStrings(QStringLiteral("x"), ntUndefined, -1);
    EXPECT_EQ(Read(QStringLiteral("Replace.Lst")), bytes);
}

TEST_F(AutoFmtListsTest, NoListNoChange)
{
    EXPECT_EQ(ReplaceStrings(QStringLiteral("as it was"), ntUndefined, -1), QStringLiteral("as it was"));
    EXPECT_FALSE(QFile::exists(folder_ + QStringLiteral("Replace.Lst")));
}

TEST_F(AutoFmtListsTest, BookNamePairs)
{
    Write(QStringLiteral("BookName.Lst"), "Psalmes Ps\r\nonly\r\n\"Song of\" Song\r\n");
    Platform::TScopedScriptedDialogs dialogs;
    TBookNameReplacements names;
    LoadBookNameReplacements(ntUndefined, -1, names);
    EXPECT_EQ(names.OldName, (QStringList{QStringLiteral("Psalmes"), QStringLiteral("Song of")}));
    EXPECT_EQ(names.NewName, (QStringList{QStringLiteral("Ps"), QStringLiteral("Song")}));
    EXPECT_EQ(BookNameReplacments(QStringLiteral("Psalmes"), names), QStringLiteral("Ps"));
    // The old name is matched with its case.
    EXPECT_EQ(BookNameReplacments(QStringLiteral("psalmes"), names), QStringLiteral("psalmes"));
    // Stops here on an empty list, since back() below needs an element.
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(dialogs->Shown().back().Text.contains(
        QStringLiteral("Old Bookname contains a blank character. Move entry to Replace.Lst. <Song of>")));
}
