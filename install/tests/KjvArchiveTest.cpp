// The compiled King James module packed into archives the way the backup
// does, installed the way the start-up does, and read back verse by verse;
// and the same archives damaged.
#include "InstallFixture.h"

#include "compiler/KjvModule.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "engine/MarkupCodes.h"

using namespace ArchiveTest;

namespace {

// Adds to the install fixture a compiled King James module and a running text engine. The tests
// pack kjv_ into archives_, install it under the user data folder with Install, and read it back
// through the catalogue with Verses.
class KjvArchiveTest : public InstallTest {
protected:
    void SetUp() override
    {
        InstallTest::SetUp();
        QString error;
        kjv_ = KjvModule::Folder(&error);
        // Skipping leaves SetUp before the engine starts, yet TearDown still runs; that is why it
        // looks at kjv_ before shutting anything down.
        if (kjv_.isEmpty())
            GTEST_SKIP() << "no compiled King James module: " << error.toStdString();
        saved_bible_ = KyvTypes::CurrentBibleVersion;
        // Verses reads through version number 0, so the current version is set to match.
        KyvTypes::CurrentBibleVersion = 0;
        DLLInit::Initial();
    }

    void TearDown() override
    {
        if (!kjv_.isEmpty()) {
            // Databases are closed before the work areas are freed, and the base fixture is torn
            // down last, in the reverse order of SetUp.
            DLLCalls::ShutDownAllDatabases();
            DLLInit::FreeWorkAreas();
            KyvTypes::CurrentBibleVersion = saved_bible_;
        }
        InstallTest::TearDown();
    }

    // Every verse of the catalogue's Bible as marked-up text.
    static QStringList Verses(int first = 1, int last = -1)
    {
        QStringList verses;
        if (!DLLCalls::SetMdsPtr(VSN, 0, {}, 0))
            return verses;
        // The range is inclusive and counts from 1; a negative last means up to the final verse,
        // so Verses(n, n) gives one verse.
        const int total = last < 0 ? DLLVrsn::MdsPtr->Version->TotalVerses() : last;
        for (int n = first; n <= total; ++n) {
            QString text;
            // A verse that can't be built still takes its place in the list, which keeps entry i
            // on verse i + 1 and makes the failure show in a comparison.
            if (DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmRawNothing) != DLLVTxt::vtBuilt)
                text = "<verse not built>";
            verses << text;
        }
        // Closing here makes the next call open the files again, so it sees what an install has
        // changed since.
        DLLCalls::ShutDownAllDatabases();
        return verses;
    }

    // Finds the verse by its opening words and returns its number counted from 1, as Verses
    // expects; 0 means not found.
    static int John316()
    {
        const QStringList &verses = KyvTest::KjvVerses();
        for (int i = 0; i < verses.size(); ++i) {
            if (verses[i].startsWith("For God so loved the world"))
                return i + 1;
        }
        return 0;
    }

    // Installs archive KJV of the archive folder as the start-up does.
    bool Install(TRestore &restore)
    {
        return restore.FormInstall(archives_, "KJV", KyvTypes::UDPath + "KJV/", false);
    }

    QString kjv_;
    TNotePtr saved_bible_ = 0;
};

} // namespace

TEST_F(KjvArchiveTest, PackedInEveryFormItInstallsAndReadsAsTheOriginal)
{
    struct Case {
        ArcTypes::TBackupCompression compression;
        // Expected volume names, where the last volume is numbered from 800 and those before it
        // from 100: two volumes are 101 and 802, a single one is 801. An empty list leaves the
        // names unchecked.
        QStringList volumes;
    } cases[] = {
        {ArcTypes::bcOn, {"KJV.101", "KJV.802"}},
        {ArcTypes::bcOff, {}},
        {ArcTypes::bcInternet, {"KJV.801"}},
    };
    const QMap<QString, QByteArray> original = Tree(kjv_);
    QStringList originalVerses;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.compression));
        // Archives and module of the previous form are removed, or they could pass for this one's.
        QDir(archives_).removeRecursively();
        QDir().mkpath(archives_);
        QDir(KyvTypes::UDPath + "KJV").removeRecursively();
        QString error;
        ASSERT_TRUE(BackupArchive::ArchiveFolder(kjv_, archives_, "KJV", "King James Version", c.compression, &error))
            << error.toStdString();
        const QStringList volumes = FilesIn(archives_);
        if (!c.volumes.isEmpty()) {
            EXPECT_EQ(volumes, c.volumes);
        }
        EXPECT_TRUE(volumes.last().startsWith("KJV.8"));
        for (const QString &volume : volumes) {
            // The bcInternet form is a single volume of any size; the others may exceed the volume
            // size by 512 bytes at most.
            if (c.compression != ArcTypes::bcInternet) {
                EXPECT_LE(QFileInfo(archives_ + volume).size(), ArcTypes::kVolumeSize + 512) << volume.toStdString();
            }
        }
        EXPECT_EQ(RestoreArchive::GetModuleTitle(archives_ + volumes.first()), "King James Version");

        TRestore restore;
        ASSERT_TRUE(Install(restore)) << restore.LastError.toStdString();
        const QString installed = KyvTypes::UDPath + "KJV/";
        EXPECT_EQ(Tree(installed), original);
        for (auto it = original.begin(); it != original.end(); ++it) {
            const qint64 drift = WinSys::FileLastWriteTime(kjv_ + it.key()).secsTo(WinSys::FileLastWriteTime(installed + it.key()));
            // File times may differ by up to two seconds either way: 12:00:01 restored as 12:00:00
            // passes.
            EXPECT_LE(qAbs(drift), 2) << it.key().toStdString();
        }

        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        ASSERT_TRUE(catalogue.FindModule("KJV"));
        EXPECT_EQ(catalogue.GetModulePath(), KyvTypes::UDPath + "KJV");
        EXPECT_EQ(catalogue.GetModuleNoteType(), VSN);
        catalogue.EndAccess();
        // The first pass points the catalogue at the original folder and reads both copies verse
        // by verse; later forms rely on the byte comparison above. The next install has to set the
        // path back, which the GetModulePath check then proves.
        if (originalVerses.isEmpty()) {
            const QStringList installedVerses = Verses();
            ASSERT_TRUE(catalogue.FindModule("KJV"));
            catalogue.SetModulePath(kjv_);
            catalogue.EndAccess();
            originalVerses = Verses();
            // Without this count two empty lists would compare as equal.
            ASSERT_EQ(originalVerses.size(), KyvTest::KjvVerses().size());
            EXPECT_TRUE(installedVerses == originalVerses);
        }
    }
}

TEST_F(KjvArchiveTest, DamagedArchivesLeaveTheInstalledModuleReading)
{
    QString error;
    ASSERT_TRUE(BackupArchive::ArchiveFolder(kjv_, archives_, "KJV", "King James Version", ArcTypes::bcOn, &error));
    ASSERT_EQ(FilesIn(archives_), (QStringList{"KJV.101", "KJV.802"}));
    TRestore first;
    ASSERT_TRUE(Install(first)) << first.LastError.toStdString();
    const QString installed = KyvTypes::UDPath + "KJV/";
    // The snapshot covers the whole user data folder, so a stray file beside the module also
    // shows.
    const auto before = Tree(KyvTypes::UDPath);
    const int john316 = John316();
    ASSERT_GT(john316, 0);
    const QStringList expected = Verses(john316, john316);
    ASSERT_TRUE(expected.value(0).contains("loved the world"));

    const QByteArray v1 = KyvTest::ReadAll(archives_ + "KJV.101");
    const QByteArray v2 = KyvTest::ReadAll(archives_ + "KJV.802");
    // The first file header follows the title record, and the offsets below count from it. The
    // block length case adds the negated CName to step past the stored name.
    const int firstHeader = ArcTypes::kShortTitleRecord;
    const auto flip = [](QByteArray bytes, int at) {
        // XOR with a non-zero mask changes any value, and the array is passed by value, so v1 and
        // v2 stay intact for the other rows.
        bytes[at] = char(bytes[at] ^ 0x5A);
        return bytes;
    };
    // The check values cover the data, not the stored names: one flipped
    // byte names the version record "Version.Eat".
    const auto rename = [](QByteArray bytes) {
        const qsizetype at = bytes.indexOf("Version.Dat");
        // The D of ".Dat" is character 8 counted from 0.
        if (at >= 0)
            bytes[at + 8] = 'E';
        return bytes;
    };
    const bool nameInFirst = v1.contains("Version.Dat");
    ASSERT_TRUE(nameInFirst || v2.contains("Version.Dat"));
    struct Case {
        const char *what;
        QByteArray first;
        QByteArray second; // empty: the volume is missing
        const char *secondName;
        // Text the error must contain. A truncated volume is named itself; a missing one is named
        // as the next expected, "KJV.102"; and a last volume numbered 102 doesn't count as last,
        // so the restore goes on to ask for "KJV.103".
        const char *named;
    } cases[] = {
        {"stored name", nameInFirst ? rename(v1) : v1, nameInFirst ? v2 : rename(v2), "KJV.802", "KJV."},
        {"data byte", flip(v1, 700'000), v2, "KJV.802", "KJV."},
        {"header", flip(v1, firstHeader + 13), v2, "KJV.802", "KJV."},
        {"block length", flip(v1, firstHeader + ArcTypes::kHeaderSize + -ArcTypes::DecodeHeader(v1.mid(firstHeader, ArcTypes::kHeaderSize)).CName + 1), v2, "KJV.802",
         "KJV."},
        {"title key", flip(v1, 0), v2, "KJV.802", "KJV."},
        {"last volume truncated", v1, v2.left(v2.size() - 100), "KJV.802", "KJV.802"},
        {"last volume missing", v1, {}, "KJV.802", "KJV.102"},
        {"last volume numbered 1nn", v1, v2, "KJV.102", "KJV.103"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(archives_).removeRecursively();
        QDir().mkpath(archives_);
        ASSERT_TRUE(KyvTest::WriteAll(archives_ + "KJV.101", c.first));
        if (!c.second.isEmpty()) {
            ASSERT_TRUE(KyvTest::WriteAll(archives_ + c.secondName, c.second));
        }
        // The answer is queued before the install, so that a question put during it is declined.
        dialogs_->Queue(Platform::dbNo);
        TRestore restore;
        EXPECT_FALSE(Install(restore));
        EXPECT_TRUE(restore.LastError.contains(c.named)) << restore.LastError.toStdString();
        EXPECT_TRUE(Tree(KyvTypes::UDPath) == before);
        EXPECT_EQ(Verses(john316, john316), expected);
    }
}
