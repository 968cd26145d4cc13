// Old version records: synthetic version-6 and version-7 module folders whose
// records are written field by field, read back through the version record's
// loader and the engine's module opening.
#include "EngineFixture.h"

#include "compiler/BMMkVr.h"
#include "core/IOLibFileDates.h"
#include "engine/Legacy.h"
#include "testing/LegacyRecords.h"

#include <QDir>
#include <QFile>

namespace {

using namespace Legacy;
using namespace Legacy::Offset;

// A version-7 record of the standard Bible, unscrambled, with three errors
// of its compile on record.
TVersion7 StandardRecord(int version)
{
    TVersion7 r = LegacyRecords::StandardBible(version, 120, QStringLiteral("hot"));
    // The version-7 test expects this 3 back from TotalCompileErrors().
    r.SetLong(TotalCompileErrors, 3);
    return r;
}

using LegacyRecords::Scrambled;

class LegacyTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // The hooks are shared by the whole program. They supply the owner names that the tests
        // compare with Author(), and TearDown resets them so that no later test inherits them.
        BMMkVr::InstallEngineHooks();
    }
    void TearDown() override
    {
        Legacy::ResetHooks();
        EngineTest::TearDown();
    }

    // Returns the folder with its closing slash, because callers append file names directly to it.
    // A null id leaves Id.Dat out altogether, while an empty but non-null one would still create
    // the file.
    QString WriteFolder(const QString &name, const QByteArray &record, const QByteArray &id = QByteArray())
    {
        const QString folder = root_ + QLatin1Char('/') + name + QLatin1Char('/');
        // EXPECT rather than ASSERT, since a fatal assertion can only return from a function
        // without a result.
        EXPECT_TRUE(QDir().mkpath(folder));
        Write(folder + QStringLiteral("Version.Dat"), record);
        // The other module files, each one byte: opening reaches the version record.
        for (const char *file : {"Text.Dat", "TextNdx.Dat", "TextOpt.Dat", "Tokens.Dat", "Xref.Dat", "XrefNdx.Dat"})
            Write(folder + QLatin1String(file), "x");
        if (!id.isNull())
            Write(folder + QStringLiteral("Id.Dat"), id);
        return folder;
    }

    // A failed open ends only this helper, not the test that called it. The QFile closes on
    // return, so the bytes are on file before a loader reads them.
    static void Write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Opening the catalogued folder as the program does: 0, or DoInit's failure.
    int Open(const QString &name, const QString &folder)
    {
        Catalogue(name, mcBible, folder);
        // SetMdsPtr tells only success or failure, so a failure is 1 whatever its cause; the
        // reason is read from LastDoInitError.
        return DLLCalls::SetMdsPtr(VSN, 0, {}, 0) ? 0 : 1;
    }
};

TEST_F(LegacyTest, VersionSixWithItsIdFileAndAbbreviationFixes)
{
    const QString folder = WriteFolder(QStringLiteral("Luther"), StandardRecord(6).Bytes, "LV12-Luther_1912\r\n");
    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(folder, folder));
    EXPECT_EQ(loaded.ModuleAbr(), QStringLiteral("LU"));
    // The title comes from the line in Id.Dat: "LV12-Luther_1912" loses its line end, its hyphen
    // and underscore become blanks, and "/Legacy6" is added for the source version.
    EXPECT_EQ(loaded.ModuleTitle(), QStringLiteral("LV12 Luther 1912/Legacy6"));
    // An old record is presented as version 8 once loaded; only SourceVersionDatNumber still tells
    // that it was 6 on disk.
    EXPECT_EQ(loaded.VersionNumber(), 8);
    EXPECT_EQ(loaded.SourceVersionDatNumber, 6);
    EXPECT_TRUE(loaded.LegacyVersion);
    EXPECT_EQ(loaded.TotalBooks(), 66);
    EXPECT_EQ(loaded.TotalVerses(), 31102);
    EXPECT_EQ(loaded.StrongsBase(), -1);
    EXPECT_TRUE(loaded.FootNotesFlg());
    EXPECT_EQ(loaded.GetHotTokens(121), QStringLiteral("hot121"));
    // Neighbouring tokens must differ in their case flag, so a table read one place off would show
    // here.
    EXPECT_TRUE(loaded.GetHotTokensCase(121));
    EXPECT_FALSE(loaded.GetHotTokensCase(122));
    EXPECT_EQ(loaded.GetBooks(0), QStringLiteral("Genesis"));
    EXPECT_EQ(loaded.Author(), Legacy::Hooks().OwnerName(15));
    // The compile date is expected from the creation date of Text.Dat, so that file has to exist
    // even though its content is a single byte.
    EXPECT_EQ(loaded.ModuleCompileDate(), IOLib::FileCreationDate(folder + QStringLiteral("Text.Dat")));
}

TEST_F(LegacyTest, AbbreviationTables)
{
    struct Case {
        const char *given, *folder, *expected;
    } sixes[] = {
        {"AV-LIT-MKJV", "/m/x/", "MKJV"}, {"SV TR", "/m/x/", "SVV_TR"}, {"BHS_BHM", "/m/x/", ""},
        {"anything", "/m/Apcryph/", "APC_RAPC"}, {"KJV", "/m/x/", "KJV"},
    };
    // The folder can outweigh the given name: "anything" under Apcryph becomes APC_RAPC, while KJV
    // in a plain folder passes unchanged. An empty result is a valid answer too, as for BHS_BHM.
    for (const Case &c : sixes)
        EXPECT_EQ(Version6FixModuleAbr(QLatin1String(c.given), QLatin1String(c.folder)), QLatin1String(c.expected)) << c.given;
    // The language option is global, so it is saved here and put back below. The checks between
    // are EXPECTs, which do not return early and skip the restoring.
    const QString saved = KyvTypes::Opt.Language;
    KyvTypes::Opt.Language = QStringLiteral("Eng");
    EXPECT_EQ(Version7FixModuleAbr(QStringLiteral("Greek"), lcGerman, QString()),
              QStringLiteral("Grk") + BibleFil::LanguageAbr(lcGerman));
    EXPECT_EQ(Version7FixModuleAbr(QStringLiteral("Greek"), lcEnglish, QString()), QStringLiteral("Greek"));
    EXPECT_EQ(Version7FixModuleAbr(QStringLiteral("TpcEng"), lcEnglish, QString()), QStringLiteral("Topics"));
    // With the language undefined the folder decides: BibleFra gives the ending Fra, so "hebrew"
    // becomes HebFra. The plain bible folder below offers no such ending and leaves Image as it
    // is.
    EXPECT_EQ(Version7FixModuleAbr(QStringLiteral("hebrew"), lcUndefined, QStringLiteral("/a/KYV/BibleFra/x")),
              QStringLiteral("HebFra"));
    EXPECT_EQ(Version7FixModuleAbr(QStringLiteral("Image"), lcUndefined, QStringLiteral("/a/kyv/bible/")),
              QStringLiteral("Image"));
    KyvTypes::Opt.Language = saved;
    // The flag comes out true for mhc even when it was false, and a flag already true is kept.
    EXPECT_TRUE(Version7FixSmartScrollingFlag(false, QStringLiteral("mhc")));
    EXPECT_TRUE(Version7FixSmartScrollingFlag(true, QStringLiteral("KJV")));
    EXPECT_FALSE(Version7FixSmartScrollingFlag(false, QStringLiteral("KJV")));
}

TEST_F(LegacyTest, ScrambledVersionSevenRecordsLoadFieldByField)
{
    // The fields are set on the plain record, and scrambling comes last, when the folder is
    // written.
    TVersion7 record = StandardRecord(7);
    record.SetShort(ModuleAbr, 32, QStringLiteral("Old"));
    record.SetShort(Title, 49, QStringLiteral("Old Bible"));
    record.SetShort(ReplacementModuleAbr, 9, QStringLiteral("OLDER"));
    record.SetFlag(lfStrongs, true);
    const QString folder = WriteFolder(QStringLiteral("Seven"), Scrambled(record, 0x5A));
    TDBControl loaded;
    ASSERT_TRUE(loaded.VersionLoad(folder, folder));
    // The replacement abbreviation wins over the record's own "Old".
    EXPECT_EQ(loaded.ModuleAbr(), QStringLiteral("OLDER"));
    EXPECT_EQ(loaded.ModuleTitle(), QStringLiteral("Old Bible/Legacy7"));
    EXPECT_EQ(loaded.SourceVersionDatNumber, 7);
    // The base is 24000 with lfStrongs set; the version-6 record, for which the test sets no such
    // flag, gives -1.
    EXPECT_EQ(loaded.StrongsBase(), 24000);
    EXPECT_EQ(loaded.TotalCompileErrors(), 3);
    EXPECT_EQ(loaded.AssociatedBibleVersion(), QStringLiteral("KJV"));
    EXPECT_EQ(loaded.Author(), Legacy::Hooks().OwnerName(75));
}

TEST_F(LegacyTest, DamagedRecordsAreRefusedAndLeftInPlace)
{
    // Each record is sound but for one change, so a refusal can be traced to that field. Here 70
    // books stand in place of 66.
    TVersion7 tooManyBooks = StandardRecord(6);
    tooManyBooks.SetWord(TotalBooks, 70);
    TVersion7 tooManyChapters = StandardRecord(6);
    tooManyChapters.SetWord(TotalChapters, 1500);
    TVersion7 chaptersOutOfOrder = StandardRecord(6);
    // The index holds two-byte entries, so 2 * 5 is the byte offset of entry 5. Its 2000 lies
    // above the entries after it, and the table no longer rises.
    chaptersOutOfOrder.SetWord(BookChapterIndex + 2 * 5, 2000);
    TVersion7 unusable = StandardRecord(6);
    unusable.SetByte(Accepted, 3);
    // WrongKey is scrambled with 7 and then has its key byte replaced by 8, so unscrambling with
    // the stored key yields a wrong record.
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"Short", StandardRecord(6).Bytes.left(4000)},
        {"Books", tooManyBooks.Bytes},
        {"Chapters", tooManyChapters.Bytes},
        {"Order", chaptersOutOfOrder.Bytes},
        {"Unusable", unusable.Bytes},
        {"WrongKey", Scrambled(StandardRecord(7), 7).replace(Key, 1, QByteArray(1, char(8)))},
        {"Version5", [] { TVersion7 r = StandardRecord(6); r.SetByte(Version, 5); return r.Bytes; }()},
    };
    for (const Case &c : cases) {
        // The cases share the same lines, so the trace names the one that failed.
        SCOPED_TRACE(c.name);
        const QString folder = WriteFolder(QLatin1String(c.name), c.bytes);
        TDBControl loaded;
        EXPECT_FALSE(loaded.VersionLoad(folder, folder));
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Version.Dat")));
    }
    // Reuses the folder the loop wrote for the Books case, so this must come after it. The
    // engine's own opening must refuse the record as well, name the file in its error and leave it
    // on disk.
    const QString folder = root_ + QStringLiteral("/Books/");
    EXPECT_NE(Open(QStringLiteral("Books"), folder), 0);
    EXPECT_TRUE(DLLVrsn::LastDoInitError().contains(folder + QStringLiteral("Version.Dat")))
        << DLLVrsn::LastDoInitError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("Version.Dat")));
}

} // namespace
