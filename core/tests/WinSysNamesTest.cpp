#include "core/WinSysNames.h"
#include "core/tests/FileTestSupport.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace WinSys;

namespace {

TEST(WinSysNames, MakePathAndUnMakePath)
{
    EXPECT_EQ(MakePath(""), QString());
    EXPECT_EQ(MakePath("  /a/b  "), QString("/a/b/"));
    EXPECT_EQ(MakePath("/a/b/"), QString("/a/b/"));
    EXPECT_EQ(UnMakePath("/a/b/"), QString("/a/b"));
    EXPECT_EQ(UnMakePath("/a/b"), QString("/a/b"));
}

TEST(WinSysNames, PathCombineCases)
{
    struct Case {
        const char *dir, *name, *result;
    } cases[] = {
        {"/data/", "/file.txt", "/data/file.txt"},
        {"", "  name ", "  name "},
        {"/data", "  file.txt", "/data/file.txt"},
        {"/data///", "x", "/data//x"},   // one pass: a run of three leaves two
        {"//server/share", "x", "/server/share/x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PathCombine(c.dir, c.name), QString(c.result)) << c.dir << " + " << c.name;
}

TEST(WinSysNames, NamePartsAndComparison)
{
    EXPECT_EQ(ExtractFilePrefix("/a/b/Bible.Ctl"), QString("Bible"));
    EXPECT_EQ(ExtractFilePrefix("/a/b.c/name"), QString("name"));
    EXPECT_EQ(ExtractFilePrefix("/a/x.tar.gz"), QString("x.tar"));
    EXPECT_EQ(ExtractFileExt("/a/x.tar.gz"), QString(".gz"));
    EXPECT_EQ(ExtractFilePath("/a/x"), QString("/a/"));
    EXPECT_EQ(CompareFileName("/A/Bible.CTL", "/a/bible.ctl"), 0);
    EXPECT_LT(CompareFileName("a", "b"), 0);
}

TEST(WinSysNames, CreateValidFileNameReplacesForbiddenCharactersInTheNameOnly)
{
    const QString dir = KyvTest::ScratchDir("valid");
    EXPECT_EQ(CreateValidFileName(dir + "/a<b>c:d\"e\\f|g.txt"), dir + "/a[b]c_d_e_f_g.txt");
    EXPECT_EQ(CreateValidFileName("/with:colon/ok.txt"), QString("/with:colon/ok.txt"));
}

TEST(WinSysNames, CreateValidFileNameNeverRenamesAFile)
{
    const QString dir = KyvTest::ScratchDir("norename");
    const QString odd = FileTest::Make(dir, "odd|name.txt", "keep");
    EXPECT_EQ(CreateValidFileName(odd), odd);
    EXPECT_TRUE(QFile::exists(odd));
    EXPECT_FALSE(QFile::exists(dir + "/odd_name.txt"));
}

TEST(WinSysNames, ResolveFindsNamesWhateverTheirCase)
{
    const QString dir = KyvTest::ScratchDir("resolve");
    QDir().mkpath(dir + "/Modules/KJV");
    FileTest::Make(dir + "/Modules/KJV", "Version.Dat", "x");
    EXPECT_EQ(ResolveFileName(dir + "/modules/kjv/VERSION.DAT"), dir + "/Modules/KJV/Version.Dat");
    EXPECT_EQ(ResolveFolderOf(dir + "/modules/kjv/New.Dat"), dir + "/Modules/KJV/New.Dat");
    EXPECT_EQ(ResolveFileName(dir + "/none/x"), dir + "/none/x");
}

} // namespace
