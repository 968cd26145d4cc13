/*
 * Checks the parser and writer of a module's text description, a list of lines in fixed order that
 * ParseLines turns into a TVersionExt and ToLines turns back. The parsing tests start from the
 * sound lines of MinimalLines and change them by index, so moving a line there shifts what they
 * hit. Lists are stored as a count followed by that many lines, and damage is answered with a
 * TVersionExtError that names the line.
 */
#include "engine/VersionExt.h"

#include <gtest/gtest.h>

namespace {

// By index: 0 to 6 are single fields, 7 tells whether categories follow, and then come the counted
// lists, with book names at 8, abbreviations at 11, book index at 12, chapter index at 16 and
// verses per chapter at 17.
QStringList MinimalLines()
{
    return {"Abr", "", "Title", "Author", "Holder", "Creator", "2024 Here", "0",
            "2", "One", "Two", "0", "3", "1", "5", "9", "0", "2", "4", "5"};
}

TEST(VersionExt, ParsesTheLinesInOrder)
{
    TVersionExt ext;
    QString categories;
    QStringList lines = MinimalLines();
    lines[2] = "  Title  ";
    VersionExt::ParseLines(lines, ext, categories);
    EXPECT_EQ(ext.ModuleAbr, "Abr");
    EXPECT_EQ(ext.ModuleTitle, "Title");
    EXPECT_EQ(ext.CreationDatePlace, "2024 Here");
    EXPECT_EQ(ext.Books, QStringList({"One", "Two"}));
    EXPECT_TRUE(ext.BookAbr.isEmpty());
    EXPECT_EQ(ext.BookIndex, QList<int>({1, 5, 9}));
    EXPECT_TRUE(ext.BookChapterIndex.isEmpty());
    EXPECT_EQ(ext.VersesPerChapter, QList<int>({4, 5}));
    EXPECT_TRUE(categories.isEmpty());

    lines = MinimalLines();
    // A number other than 0 here brings one line with all the categories, not one line for each:
    // after the 2 comes just "010 020", then the book count.
    lines[7] = "2";
    lines.insert(8, "010 020");
    lines << "Gentium" << "Default" << "Courier";
    VersionExt::ParseLines(lines, ext, categories);
    EXPECT_EQ(categories, "010 020");
    EXPECT_EQ(ext.FontName, "Gentium");
    EXPECT_EQ(ext.FixedFontName, "Courier");
}

TEST(VersionExt, DamagedLinesAreNamed)
{
    const struct {
        int line;
        const char *value;
        const char *message;
    } cases[] = {
        {8, "x", "line 9 (book names) is not a number"},
        {8, "-1", "line 9 (book names) gives -1 entries"},
        {8, "99", "line 9 (book names) gives 99 entries"},
        {13, "1.5", "line 14 (book index) is not a number"},
    };
    for (const auto &c : cases) {
        QStringList lines = MinimalLines();
        lines[c.line] = c.value;
        TVersionExt ext;
        QString categories;
        try {
            VersionExt::ParseLines(lines, ext, categories);
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const TVersionExtError &error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
    TVersionExt ext;
    QString categories;
    EXPECT_THROW(VersionExt::ParseLines(MinimalLines().mid(0, 5), ext, categories), TVersionExtError);
}

// A number line reads as QString::toInt reads it in base 10, sign, padding,
// limits of int and all.
TEST(VersionExt, NumbersReadAsTheyAlwaysWere)
{
    const char *values[] = {"9",  "+7", "007", " 12 ", "-0", "2147483647", "2147483648", "-2147483648",
                            "-2147483649", "99999999999999999999", "", "+", "-", "1 2", "0x10", "--1", "1e3"};
    for (const char *value : values) {
        SCOPED_TRACE(value);
        QStringList lines = MinimalLines();
        lines[13] = QString::fromUtf8(value);
        bool ok = false;
        // Qt's own toInt is the measure, not a table of results: 2147483647 must parse and
        // 2147483648 must throw.
        const int expected = lines[13].trimmed().toInt(&ok, 10);
        TVersionExt ext;
        QString categories;
        if (ok) {
            VersionExt::ParseLines(lines, ext, categories);
            EXPECT_EQ(ext.BookIndex.value(0), expected);
        } else {
            EXPECT_THROW(VersionExt::ParseLines(lines, ext, categories), TVersionExtError);
        }
    }
    QStringList lines = MinimalLines();
    // Only agreement is tested: whichever way toInt takes this digit, ParseLines has to take it
    // the same way.
    lines[13] = QString(QChar(0x0663));   // an Arabic-Indic three
    bool ok = false;
    lines[13].toInt(&ok, 10);
    TVersionExt ext;
    QString categories;
    if (ok)
        EXPECT_NO_THROW(VersionExt::ParseLines(lines, ext, categories));
    else
        EXPECT_THROW(VersionExt::ParseLines(lines, ext, categories), TVersionExtError);
}

TEST(VersionExt, LinesRoundTrip)
{
    TVersionExt ext;
    ext.ModuleAbr = "RVA";
    ext.ModuleTitle = "Reina";
    ext.Books = {"Génesis"};
    ext.BookAbr = {"Gn"};
    ext.BookIndex = {1, 1534};
    ext.BookChapterIndex = {1, 51};
    ext.VersesPerChapter = {31};
    ext.FontName = "Gentium";
    // The categories travel beside the struct, as a text and a number, so they are compared apart
    // from it.
    const QStringList lines = VersionExt::ToLines(ext, "010", 1);
    EXPECT_EQ(lines[7], "1");
    EXPECT_EQ(lines[8], "010");
    EXPECT_EQ(lines.mid(lines.size() - 3), QStringList({"Gentium", "Default", ""}));
    TVersionExt back;
    QString categories;
    VersionExt::ParseLines(lines, back, categories);
    EXPECT_EQ(back.Books, ext.Books);
    EXPECT_EQ(back.BookIndex, ext.BookIndex);
    EXPECT_EQ(categories, "010");
}

} // namespace
