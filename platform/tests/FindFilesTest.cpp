/*
 * These tests compare two name matchers and two folder listings with known answers. The first test
 * fills a temporary folder and holds Platform::EntryList to what QDir::entryList returns for the
 * same patterns, filters and sort flags, so Qt itself supplies the expected lists. The other two
 * call the matchers directly on plain strings, without touching the disk. They pin the difference
 * between Qt's name filter rules, which know bracket sets, and the rules of the system search.
 */
#include "platform/FindFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Leaves an empty file at the path, closed when the QFile goes out of scope. A failed ASSERT_TRUE
// returns from this helper alone, so the calling test is marked failed but still runs on.
void Touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

// The listing with patterns matched in place gives what QDir's own name
// filters give, in the same order, for the kinds of pattern the program uses.
TEST(EntryList, AgreesWithQtNameFilters)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir dir(temp.path());
    for (const char *name : {"Books24.001", "books24.012", "Books2024.01", "Books24", "Ledger.acc", "OLD.ACC",
                             "Evening Study.Usr", "Daily.usr", "Kyv.USR", "Desktop_.901", "Desktop_.9", "a[1].txt",
                             "x.$$$", "Notes-12-3.$$$", "über.txt", "Über.dat", ".hidden.Usr"})
        Touch(dir.filePath(QString::fromUtf8(name)));
    // This folder's name fits *.acc, so the rows below can tell the type filter from the pattern:
    // with QDir::Files the folder must stay out, with QDir::Dirs it is the sole match.
    // QDir::AllDirs exempts folders from the name patterns, so there Other is listed as well.
    ASSERT_TRUE(dir.mkdir(QStringLiteral("Client.acc")));
    ASSERT_TRUE(dir.mkdir(QStringLiteral("Other")));

    struct Case {
        QStringList patterns;
        QDir::Filters filters;
    };
    const Case cases[] = {
        {{"Books??.???"}, QDir::Files},
        {{"Books24.*"}, QDir::Files},
        {{"*.acc"}, QDir::AllEntries | QDir::NoDotAndDotDot},
        {{"*.acc"}, QDir::Dirs | QDir::NoDotAndDotDot},
        {{"*.acc"}, QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot},
        {{"*.Usr", "*.usr", "*.USR"}, QDir::Files | QDir::Hidden},
        {{"*.Usr"}, QDir::Files | QDir::CaseSensitive},
        {{"Desktop_.90?"}, QDir::Files},
        {{"*.$$$"}, QDir::Files | QDir::Hidden},
        {{"a[1].txt"}, QDir::Files},
        {{"a[[]1].txt"}, QDir::Files},
        {{"[!b]*.0??"}, QDir::Files},
        {{"[a-c]*"}, QDir::Files},
        {{"ü*"}, QDir::Files},
        {{"*"}, QDir::Files},
        {{"nothing*"}, QDir::Files},
    };
    for (const Case &c : cases) {
        // Both sort orders are tried because the names mix capitals and small letters, such as
        // Books24.001 and books24.012, which a case-sensitive sort sets apart.
        for (QDir::SortFlags sort : {QDir::SortFlags(QDir::Name), QDir::SortFlags(QDir::Name | QDir::IgnoreCase)}) {
            EXPECT_EQ(Platform::EntryList(dir, c.patterns, c.filters, sort), dir.entryList(c.patterns, c.filters, sort))
                << c.patterns.join(u' ').toStdString();
        }
    }
    // The two matches are x.$$$ and Notes-12-3.$$$. The dollar sign must count as an ordinary
    // character.
    EXPECT_EQ(Platform::EntryInfoList(dir, {QStringLiteral("*.$$$")}, QDir::Files).size(), 2);
}

TEST(EntryList, NameFilterCases)
{
    struct Case {
        const char16_t *name;
        const char16_t *pattern;
        Qt::CaseSensitivity cs;
        bool matches;
    };
    // In Books2.001 the two question marks take "2" and ".", and the pattern's dot then meets "0",
    // so the row fails. An opening bracket that is never closed stands for itself. The empty name
    // fits a star but not a question mark, which needs one character.
    const Case cases[] = {
        {u"Books24.001", u"Books??.???", Qt::CaseInsensitive, true},
        {u"Books2.001", u"Books??.???", Qt::CaseInsensitive, false},
        {u"OLD.ACC", u"*.acc", Qt::CaseInsensitive, true},
        {u"OLD.ACC", u"*.acc", Qt::CaseSensitive, false},
        {u"Books24", u"Books24.*", Qt::CaseInsensitive, false},
        {u"a1", u"a[0-9]", Qt::CaseInsensitive, true},
        {u"a1", u"a[!0-9]", Qt::CaseInsensitive, false},
        {u"A", u"[a-c]", Qt::CaseInsensitive, true},
        {u"A", u"[a-c]", Qt::CaseSensitive, false},
        {u"a[", u"a[", Qt::CaseInsensitive, true},
        {u"", u"*", Qt::CaseInsensitive, true},
        {u"", u"?", Qt::CaseInsensitive, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Platform::MatchesNameFilter(QStringView(c.name), QStringView(c.pattern), c.cs), c.matches)
            << QString::fromUtf16(c.name).toStdString() << " / " << QString::fromUtf16(c.pattern).toStdString();
}

// The system search's own patterns share the matcher: "[" is an ordinary
// character there, case never counts, and "*.*" or a trailing ".*" also take
// names without an extension.
TEST(FindFiles, WildcardsOfTheSystemSearch)
{
    EXPECT_TRUE(Platform::MatchesWildcard(QStringLiteral("a[1].txt"), QStringLiteral("A[1].*")));
    EXPECT_FALSE(Platform::MatchesWildcard(QStringLiteral("a1.txt"), QStringLiteral("a[1].txt")));
    EXPECT_TRUE(Platform::MatchesWildcard(QStringLiteral("README"), QStringLiteral("read*.*")));
    EXPECT_TRUE(Platform::MatchesWildcard(QStringLiteral("Kjv.Def"), QStringLiteral("*.DEF")));
    // The question mark takes exactly one character: after "K" the pattern wants a dot and finds
    // "j".
    EXPECT_FALSE(Platform::MatchesWildcard(QStringLiteral("Kjv.Def"), QStringLiteral("?.def")));
}
