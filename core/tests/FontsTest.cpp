// Module fonts: collecting, moving out of the collection, tidying against
// the user's font folder, and loading for the program.
#include "core/Fonts.h"
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "core/WinSys.h"
#include "core/WinSysFiles.h"
#include "core/tests/FileTestSupport.h"
#include "core/tests/WinSysTestSupport.h"
#include "core/ui/WinSysUi.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>

#include <gtest/gtest.h>

namespace {

// The font is read from a fixed system path, so the one test that uses it skips itself where that
// file does not exist.
const QString kDejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf");

class FontsFixture : public ::testing::Test {
protected:
    FontsFixture() : xdg("fonts")
    {
        KyvTypes::UDPath = xdg.root + "/ud/";
        KyvTypes::HDPath = xdg.root + "/hd/";
        QDir().mkpath(KyvTypes::UDPath);
        // Returning true tells the module that loading succeeded, although Qt is not given the
        // file. The bare file name is kept so that tests can compare it without the scratch path.
        Services::WinSysOs.AddApplicationFont.Set([this](const QString &file) {
            loaded.append(QFileInfo(file).fileName());
            return true;
        });
    }
    ~FontsFixture() override
    {
        // The handler captures this, so it has to be dropped before loaded is destroyed. The
        // destructor body runs ahead of the members' own destruction, which gives that order.
        Services::ResetAll();
        KyvTypes::UDPath.clear();
        KyvTypes::HDPath.clear();
    }
    // Two calls that leave out bytes write equal contents, which the tidying test uses to make a
    // second copy of the same font.
    QString Font(const QString &folder, const QString &name, const QByteArray &bytes = "font bytes")
    {
        QDir().mkpath(folder);
        const QString path = folder + "/" + name;
        KyvTest::WriteAll(path, bytes);
        return path;
    }
    // The time is written back to a as well as to b, so both files go through the same conversion
    // and any precision lost in the 32-bit value is lost on both.
    static void SameTime(const QString &a, const QString &b)
    {
        const quint32 time = WinSys::GetFileDateTime(a);
        WinSys::SetFileDateTime(a, time);
        WinSys::SetFileDateTime(b, time);
    }
    WinSysTest::ScratchXdg xdg;
    FileTest::FastRetries retries;
    QStringList loaded;
};

TEST_F(FontsFixture, FontNames)
{
    // Letter case does not matter, the last extension decides (a.ttf.txt is no font), and a bare
    // "ttf" without a dot is not an extension.
    const std::pair<const char *, bool> table[] = {{"a.TTF", true}, {"b.ttc", true}, {"c.OtF", true}, {"d.otc", true},
                                                   {"a.fon", false}, {"a.ttf.txt", false}, {"ttf", false}};
    for (auto [name, font] : table)
        EXPECT_EQ(Fonts::IsTTFont(name), font) << name;
}

TEST_F(FontsFixture, FolderWithoutFontsGivesFalseAndMakesTheTarget)
{
    const QString source = xdg.root + "/module";
    Font(source, "readme.txt");
    // The parent folder "new" does not exist either, so the whole path has to be made.
    const QString target = xdg.root + "/new/target";
    EXPECT_FALSE(Fonts::CopyTTFonts(source, target));
    EXPECT_TRUE(QFileInfo(target).isDir());
    EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(FontsFixture, CollectingCopiesAndLoadsMovingOutMoves)
{
    const QString module = xdg.root + "/module";
    Font(module, "Script.ttf");
    Font(module, "Other.OTF");
    Font(module, "note.txt");
    ASSERT_TRUE(Fonts::FontLoad(module));
    const QString collection = Fonts::FontCollectionFolder();
    EXPECT_EQ(collection, KyvTypes::UDPath + "Fonts");
    EXPECT_TRUE(QFileInfo::exists(collection + "/Script.ttf"));
    EXPECT_TRUE(QFileInfo::exists(collection + "/Other.OTF"));
    EXPECT_FALSE(QFileInfo::exists(collection + "/note.txt"));
    EXPECT_TRUE(QFileInfo::exists(module + "/Script.ttf"));
    EXPECT_EQ(loaded.size(), 2);
    EXPECT_TRUE(retries.Logged("   CopyTTFonts Copied: <" + module + "/Script.ttf>"));

    // Copying again finds identical files: nothing copied, still loaded.
    loaded.clear();
    // loaded was emptied first, so the two names counted next come from this second run alone.
    ASSERT_TRUE(Fonts::FontLoad(module));
    EXPECT_EQ(loaded.size(), 2);

    const QString elsewhere = xdg.root + "/elsewhere";
    // The function that copied out of the module folder moves the files when its source is the
    // collection itself.
    ASSERT_TRUE(Fonts::CopyTTFonts(collection, elsewhere));
    EXPECT_TRUE(QFileInfo::exists(elsewhere + "/Script.ttf"));
    EXPECT_FALSE(QFileInfo::exists(collection + "/Script.ttf"));
}

TEST_F(FontsFixture, TidyingRemovesOnlyInstalledFonts)
{
    const QString collection = Fonts::FontCollectionFolder();
    const QString userFonts = WinSys::WindowsFontDirectory();
    ASSERT_EQ(userFonts, xdg.root + "/data/fonts/");
    const QString installed = Font(collection, "Installed.ttf", "same");
    Font(userFonts, "Installed.ttf", "same");
    // The files were written one after the other; equal times leave no difference between the two
    // copies in name, contents or time.
    SameTime(installed, userFonts + "Installed.ttf");
    Font(collection, "Missing.ttf");

    Fonts::FontLoadIntoWindows();
    EXPECT_FALSE(QFileInfo::exists(collection + "/Installed.ttf"));
    EXPECT_TRUE(QFileInfo::exists(collection + "/Missing.ttf"));
    EXPECT_EQ(loaded, QStringList({"Missing.ttf"}));

    // Now the last collected font has its twin in the user's folder too, so the second run empties
    // the collection and the folder itself goes.
    Font(userFonts, "Missing.ttf");
    SameTime(collection + "/Missing.ttf", userFonts + "Missing.ttf");
    Fonts::FontLoadIntoWindows();
    EXPECT_FALSE(QFileInfo::exists(collection));
}

TEST_F(FontsFixture, InstallerCleanUpTakesOnlyTheProgramsFonts)
{
    // The font lies one level down, so the Fonts folder has to be removed with its subfolders.
    Font(KyvTypes::HDPath + "Fonts/sub", "a.ttf");
    Font(KyvTypes::HDPath, "b.ttf");
    Font(KyvTypes::HDPath, "keep.otf");
    Font(KyvTypes::UDPath, "c.TTF");
    Fonts::DeleteKYVFontDirectory();
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::HDPath + "Fonts"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::HDPath + "b.ttf"));
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::UDPath + "c.TTF"));
    EXPECT_TRUE(QFileInfo::exists(KyvTypes::HDPath + "keep.otf"));
}

TEST_F(FontsFixture, CollectedDejaVuFontIsLoadedForTheProgram)
{
    if (!QFileInfo::exists(kDejaVu))
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    // This puts the real services in place of the recording handler, so the font now reaches Qt
    // and loaded stays out of the test.
    WinSysUi::InstallWinSysServices();
    const QString module = xdg.root + "/module";
    QDir().mkpath(module);
    ASSERT_TRUE(QFile::copy(kDejaVu, module + "/ModuleScript.ttf"));
    ASSERT_TRUE(Fonts::FontLoad(module));
    // The same family may be installed on the system, so this check alone does not show that the
    // collected copy was loaded; the search through the application fonts does.
    EXPECT_TRUE(QFontDatabase::families().contains("DejaVu Sans"));
    // The collected file itself was loaded: its family is among the
    // application fonts (their ids count up from 0 in this process).
    bool found = false;
    // Qt returns an empty list for an id it does not know, so trying ids beyond the last font is
    // harmless.
    for (int id = 0; id < 64 && !found; ++id)
        found = QFontDatabase::applicationFontFamilies(id).contains("DejaVu Sans");
    EXPECT_TRUE(found);
}

} // namespace
