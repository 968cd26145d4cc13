// Associated non-standard Bibles, built on the King James module compiled by
// our own compiler with the compiler's own definition parser.
#include "CompiledKjvFixture.h"

#include "compiler/BMMkVr.h"
#include "core/NeighbourServices.h"
#include "engine/NonStdBl.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

using namespace NonStdBl;

// A canon of two books whose counts must agree with each other. Genesis has 2 chapters and 5
// verses, listed as 2 and 3; the Song has 1 chapter of 2 verses. That makes 3 chapters and 7
// verses in the head lines. Verse 6 is therefore the first of the second book, and a percent sign
// in a name comes out as a space.
const QStringList Definition = {"ModuleTitle \"Two Books\"", "ModuleShortTitle TWO", "ModuleCode NonStdBible",
                                "LanguageCode English", "NumberOfBooks 2", "NumberOfChapters 3", "NumberOfVerses 7",
                                "DefineContents", "Genesis%Two Gt 2 5", "2 3", "Song%of%Songs SSong 1 2", "2"};

// Gives each test a compiled King James module to copy from, a user folder of its own and the
// compiler's hooks. Sets are added through AddSet, which returns the note pointer that the
// functions under test take.
class NonStdBlTest : public CompiledKjvTest {
protected:
    void SetUp() override
    {
        CompiledKjvTest::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself before it uses what the base would have prepared.
        if (IsSkipped())
            return;
        savedUD_ = KyvTypes::UDPath;
        // The path is moved under the test's root, so user data built here stays out of the real
        // user folder. Paths are joined to it as plain text, hence the closing slash.
        KyvTypes::UDPath = root_ + QStringLiteral("/User/");
        ASSERT_TRUE(QDir().mkpath(KyvTypes::UDPath));
        BMMkVr::InstallEngineHooks();
    }

    void TearDown() override
    {
        // The hooks go first, while the base fixture they were installed on top of still stands.
        NonStdBl::ResetHooks();
        KyvTypes::UDPath = savedUD_;
        CompiledKjvTest::TearDown();
    }

    // A text note set of Code whose control folder holds its definition
    // (unless WithDefinition is false).
    TNotePtr AddSet(const QString &abbr, TModuleCode code, bool withDefinition = true)
    {
        // A text set's notes lie in its path + "00", "01" ...
        const QString folder = root_ + QLatin1Char('/') + abbr;
        EXPECT_TRUE(QDir().mkpath(folder + QStringLiteral("00")));
        if (withDefinition) {
            // The file carries the set's own abbreviation, as in Bare00/Bare.Def, which is the
            // path the missing-definition message is expected to name.
            QFile def(folder + QStringLiteral("00/") + abbr + QStringLiteral(".Def"));
            EXPECT_TRUE(def.open(QIODevice::WriteOnly));
            def.write(Definition.join(QStringLiteral("\r\n")).toUtf8());
        }
        const TModuleHandle handle = Catalogue(abbr, code, folder, dbText);
        return BibleFil::BibleCtl->Local(handle).ModuleNotePtr;
    }

    // Builds a new QFileInfo for each call, because an existing one may answer with a cached time.
    static QDateTime Modified(const QString &path) { return QFileInfo(path).lastModified(); }

    QString savedUD_;
};

TEST_F(NonStdBlTest, BuildsTheBibleOfANonStandardSetOnce)
{
    const TNotePtr set = AddSet(QStringLiteral("Odd"), mcNonStdBibleText);
    EXPECT_TRUE(IsNonStandardBibleModule(NTS, set));
    EXPECT_TRUE(IsNonStandardBibleModule(QStringLiteral("Odd")));
    // Asking whether the Bible exists does not build it; the request on the next line does.
    EXPECT_FALSE(IsAssociatedNonStdBibleExist(NTS, set));
    const TNotePtr bible = GetAssociatedNonStandardBibleVersion(NTS, set);
    ASSERT_GE(bible, 0) << Reported().join('\n').toStdString();
    EXPECT_TRUE(Reported().isEmpty()) << Reported().join('\n').toStdString();
    EXPECT_TRUE(IsAssociatedNonStdBibleExist(NTS, set));
    EXPECT_TRUE(IsNonStandardBibleModule(VSN, bible));
    // A request that starts from the built Bible leads back to the same Bible.
    EXPECT_EQ(GetAssociatedNonStandardBibleVersion(VSN, bible), bible);
    TBibleCtl &c = *BibleFil::BibleCtl;
    // The getters below read the entry found here, so a failed search has to end the test.
    ASSERT_TRUE(c.FindModuleType(VSN, bible));
    EXPECT_EQ(c.GetModuleAbr(), NonStdBibleAbr);
    // The abbreviation is fixed, so the title is what tells which set the Bible was built for.
    EXPECT_EQ(c.GetModuleTitle(), QStringLiteral("Odd"));
    EXPECT_EQ(c.GetModuleCode(), mcNonStdBible);
    c.EndAccess();
    const QString folder = NonStdBibleFolder();
    for (const char *file : {"Text.Dat", "TextNdx.Dat", "TextOpt.Dat", "Tokens.Dat", "Xref.Dat", "XrefNdx.Dat",
                             "Version.Dat"})
        EXPECT_TRUE(QFileInfo::exists(folder + QLatin1String(file))) << file;
    // The module reads its references through the set's own books.
    EXPECT_EQ(DLLCalls::VrsToRef(VSN, bible, 6, fmXrefLong), QStringLiteral("Song of Songs 1:1"));

    // A second request uses the module as it is.
    const QDateTime built = QDateTime(QDate(2020, 2, 2), QTime(2, 2));
    // Both files get a time far in the past. If the second request wrote them again, their time
    // would jump to the present, even where both builds fall within one tick of the clock.
    for (const char *file : {"Tokens.Dat", "Version.Dat"}) {
        QFile f(folder + QLatin1String(file));
        // setFileTime needs an open file, and ReadWrite opens it without emptying it as plain
        // WriteOnly would.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(built, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(GetAssociatedNonStandardBibleVersion(NTS, set), bible);
    EXPECT_EQ(Modified(folder + QStringLiteral("Tokens.Dat")), built);
    EXPECT_EQ(Modified(folder + QStringLiteral("Version.Dat")), built);

    // Shut-down's hook removes it, entry and folder.
    EXPECT_TRUE(DeleteAssociatedNonStandardBibleModule());
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(c.FindModule(NonStdBibleAbr));
    // With nothing left to remove the answer is false, so a repeated call does no harm.
    EXPECT_FALSE(DeleteAssociatedNonStandardBibleModule());
}

TEST_F(NonStdBlTest, OrdinarySetsAndMissingDefinitions)
{
    const TNotePtr plain = AddSet(QStringLiteral("Plain"), mcNotes);
    EXPECT_EQ(GetAssociatedNonStandardBibleVersion(NTS, plain), -1);
    // An ordinary set is turned down before any folder is made.
    EXPECT_FALSE(QFileInfo::exists(NonStdBibleFolder()));
    QString errText;
    EXPECT_FALSE(CreateAssociatedNonStdBible(plain, errText, NonStdBibleFolder()));
    EXPECT_EQ(errText, QStringLiteral("NonStdBl.CreateNonStdBible: Not a NonStandard BiblePlain"));
    // No set has the pointer 77, so there is no abbreviation to show and the message gives the
    // number instead.
    EXPECT_FALSE(CreateAssociatedNonStdBible(77, errText, NonStdBibleFolder()));
    EXPECT_EQ(errText, QStringLiteral("NonStdBl.CreateNonStdBible: Invalid NotePtr: 77"));

    const TNotePtr bare = AddSet(QStringLiteral("Bare"), mcNonStdBibleText, false);
    EXPECT_EQ(GetAssociatedNonStandardBibleVersion(NTS, bare), -1);
    ASSERT_EQ(Reported().size(), 1);
    EXPECT_EQ(Reported().first(), QStringLiteral("NonStdBl.CreateNonStdBible: Version.Def File not found: ") + root_ +
                                      QStringLiteral("/Bare00/Bare.Def"));
}

TEST_F(NonStdBlTest, CopiesFromTheDefaultBible)
{
    // A folder that already has the last file is taken as it is.
    const QString ready = root_ + QStringLiteral("/Ready/");
    ASSERT_TRUE(QDir().mkpath(ready));
    // The unnamed QFile creates an empty file and closes it at the end of the statement.
    QFile(ready + QStringLiteral("XrefNdx.Dat")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(CreateNonStdBible(ready));
    EXPECT_EQ(QDir(ready).entryList(QDir::Files), QStringList{QStringLiteral("XrefNdx.Dat")});

    // A default Bible that lacks a file: the failure names that file.
    const QString broken = root_ + QStringLiteral("/Broken/");
    ASSERT_TRUE(QDir().mkpath(broken));
    // These four are present and Xref.Dat is not, so the copying gets past them and fails at
    // Xref.Dat, the name looked for below.
    for (const char *file : {"Text.Dat", "TextNdx.Dat", "TextOpt.Dat", "Tokens.Dat"})
        ASSERT_TRUE(QFile::copy(kjv_ + QLatin1String(file), broken + QLatin1String(file)));
    TBibleCtl &c = *BibleFil::BibleCtl;
    // The copy takes its source folder from the catalogue entry of Bible 0, so changing that
    // entry's path is enough to swap the source.
    ASSERT_TRUE(c.FindModuleType(VSN, 0));
    c.SetModulePath(broken);
    c.EndAccess();
    QString why;
    EXPECT_FALSE(CreateNonStdBible(root_ + QStringLiteral("/Target/"), why));
    EXPECT_TRUE(why.contains(broken + QStringLiteral("Xref.Dat"))) << why.toStdString();
    const TNotePtr set = AddSet(QStringLiteral("Odd"), mcNonStdBibleText);
    QString errText;
    // The set and its definition are good here, so the failure can only come from the copying.
    EXPECT_FALSE(CreateAssociatedNonStdBible(set, errText, root_ + QStringLiteral("/Target2/")));
    EXPECT_TRUE(errText.startsWith(QStringLiteral(
        "NonStdBl.CreateNonStdBible: Unable to create Associated Version for module: Odd - cannot copy ")))
        << errText.toStdString();
    // A failed build must not leave an entry for a Bible that is not there.
    EXPECT_FALSE(c.FindModule(NonStdBibleAbr));
}

TEST_F(NonStdBlTest, DeletingNeverTouchesAnotherFolder)
{
    // A catalogue entry "~NonStdBible" that names a folder of the user's.
    const QString users = root_ + QStringLiteral("/MyFiles/");
    ASSERT_TRUE(QDir().mkpath(users));
    QFile(users + QStringLiteral("keep.txt")).open(QIODevice::WriteOnly);
    Catalogue(NonStdBibleAbr, mcNonStdBible, users);
    // The module's proper folder exists beside the user's one, so the test can tell which of the
    // two is deleted: the entry goes, its path is not followed.
    ASSERT_TRUE(QDir().mkpath(NonStdBibleFolder()));
    EXPECT_TRUE(DeleteAssociatedNonStandardBibleModule());
    EXPECT_TRUE(QFileInfo::exists(users + QStringLiteral("keep.txt")));
    EXPECT_FALSE(QFileInfo::exists(NonStdBibleFolder()));
    EXPECT_FALSE(BibleFil::BibleCtl->FindModule(NonStdBibleAbr));
}

} // namespace
