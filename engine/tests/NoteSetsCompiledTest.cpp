/*
 * Checks two kinds of note that do not come from a text note file: commentary numbers that follow
 * an associated Bible, and lexicon notes built from a module or read from an index file. A test
 * puts its modules into the catalogue, opens a note with NoteOpen and then calls NoteGet for one
 * line at a time until it returns false. Where the raw text matters, a hook supplies it in place
 * of the module. Hooks, note cache and open note are program-wide, so the fixture resets them
 * around each test.
 */
#include "EngineFixture.h"
#include "NoteStateReset.h"

#include "core/StrngLst.h"
#include "engine/BibleDat.h"
#include "engine/DLLNotes.h"

using namespace DLLNotes;

namespace {

class CompiledNotesTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Hooks are cleared before the engine starts, so that a builder set by an earlier test
        // cannot supply this test's notes.
        DLLNotes::ResetHooks();
        InitializationDLLNotes();
    }
    void TearDown() override
    {
        // Note state goes first, while the base fixture's world still stands.
        ResetNoteState();
        EngineTest::TearDown();
    }

    // A small Bible whose New Testament starts at verse 3 of 5.
    void AddSmallBible()
    {
        AddModule(Source("SMB", SampleVerses()));
        TDBControl version;
        ASSERT_TRUE(version.VersionStdLoad(Folder("SMB")));
        version.SetFirstNTVerseBase(3);
        ASSERT_TRUE(version.VersionStdSave(Folder("SMB")));
    }

    void AddLexicon()
    {
        // The verses are those of a Bible; the module code alone makes this a lexicon, which the
        // tests open as GRK with note pointer 0.
        ModuleFixture::TSource source = Source("LEX", SampleVerses());
        source.ModuleCode = mcGreek;
        AddModule(source);
    }

    bool Shown(const QString &text) const
    {
        for (const Platform::TDialogRequest &request : dialogs_->Shown())
            if (request.Text.contains(text) || request.Caption.contains(text))
                return true;
        return false;
    }

    TNotePtr AddCommentary(const QString &associatedBible)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        Catalogue("Com", mcNotes, root_ + "/Data/Com", dbText);
        // FindModule selects the module the next two calls work on, as neither takes a name; the
        // pointer is read before EndAccess gives the selection up.
        catalogue.FindModule("Com");
        catalogue.SetModuleAssociatedBibleVersion(associatedBible);
        const TNotePtr notePtr = catalogue.GetModuleNotePtr();
        catalogue.EndAccess();
        return notePtr;
    }
};

TEST_F(CompiledNotesTest, CommentaryNumbersFollowTheAssociatedBible)
{
    AddSmallBible();
    const TNotePtr com = AddCommentary("SMB");
    // Verses 3 to 5 become notes 1 to 3 and the Old Testament follows, so verse 1 is note 3 + 1 =
    // 4.
    EXPECT_EQ(NoteMap(NTS, com, 3), 1);
    EXPECT_EQ(NoteMap(NTS, com, 5), 3);
    EXPECT_EQ(NoteMap(NTS, com, 1), 4);
    EXPECT_EQ(NoteMapHeaderNoToNoteNmbr(NTS, com, 4), 1);
    EXPECT_EQ(NoteMapHeaderNoToNoteNmbr(NTS, com, 1), 3);
    // Reading the associated Bible must leave the module pointer stack balanced.
    EXPECT_EQ(DLLCalls::MdsPtrStackDepth(), 0);

    // Without a Bible that can be opened the standard numbering holds.
    const TNotePtr other = [&] {
        Catalogue("Other", mcNotes, root_ + "/Data/Other", dbText);
        BibleFil::BibleCtl->FindModule("Other");
        BibleFil::BibleCtl->SetModuleAssociatedBibleVersion("Missing");
        const TNotePtr ptr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return ptr;
    }();
    EXPECT_EQ(NoteMap(NTS, other, 23146), 1);
}

TEST_F(CompiledNotesTest, CompiledNoteLinesSplitAtUnitSeparatorOrBars)
{
    AddLexicon();
    QList<int> records;
    DLLNotes::Hooks().BuildCompiledNote.Set([&](TNoteType, TNotePtr, int record, QString &text) {
        // A lexicon note is built from the record one above its number: notes 1, 2 and 3 ask for
        // records 2, 3 and 4.
        records << record;
        if (record == 2)
            text = QString("first  ") + QChar(0x1F) + "second" + QChar(0x1F);
        else if (record == 3)
            text = "one||two||";
        else
            text = "no separator";
        return true;
    });
    QString header;
    QString line;
    ASSERT_TRUE(NoteOpen(GRK, 0, 1, header));
    ASSERT_TRUE(NoteGet(line, true));
    // A line comes out with one leading blank, and its trailing blanks are gone.
    EXPECT_EQ(line, " first");
    ASSERT_TRUE(NoteGet(line, true));
    EXPECT_EQ(line, " second");
    EXPECT_FALSE(NoteGet(line, true));

    ASSERT_TRUE(NoteOpen(GRK, 0, 2, header));
    ASSERT_TRUE(NoteGet(line, true));
    EXPECT_EQ(line, " one");
    ASSERT_TRUE(NoteGet(line, true));
    EXPECT_EQ(line, " two");
    EXPECT_FALSE(NoteGet(line, true));

    ASSERT_TRUE(NoteOpen(GRK, 0, 3, header));
    // Text without a separator has no finished line: the open succeeds, but the first read already
    // fails.
    EXPECT_FALSE(NoteGet(line, true));
    EXPECT_EQ(records, QList<int>({2, 3, 4}));
}

TEST_F(CompiledNotesTest, OnlyNotesLongerThan2048CharactersAreCached)
{
    AddLexicon();
    int builds = 0;
    DLLNotes::Hooks().BuildCompiledNote.Set([&](TNoteType, TNotePtr, int record, QString &text) {
        ++builds;
        // The separator counts towards the length: 2047 + 1 = 2048 stays out of the cache, 2048 +
        // 1 = 2049 goes in.
        text = QString(record == 2 ? 2047 : 2048, 'x') + QChar(0x1F);
        return true;
    });
    QString header;
    ASSERT_TRUE(NoteOpen(GRK, 0, 1, header)); // 2048 characters
    ASSERT_TRUE(NoteOpen(GRK, 0, 2, header)); // 2049 characters
    EXPECT_EQ(NoteCacheCount(), 1);
    ASSERT_TRUE(NoteOpen(GRK, 0, 2, header));
    ASSERT_TRUE(NoteOpen(GRK, 0, 1, header));
    // Notes 1 and 2 are built once each, note 2 then comes from the cache, and note 1 has to be
    // built again.
    EXPECT_EQ(builds, 3);
    QString line;
    ASSERT_TRUE(NoteGet(line, true));
    EXPECT_EQ(line.size(), 2048); // the blank and 2047 characters of note 1, built again
}

TEST_F(CompiledNotesTest, FastIndexFileIsReadInsteadOfTheModule)
{
    AddLexicon();
    // The index file and its header carry the note number itself, 4, not the record number 5.
    KyvTest::WriteAll(Folder("LEX") + "x00004", "00004 <2024/05/01 10:30>\r\n from the index\r\nabc\r\n");
    DLLNotes::Hooks().BuildCompiledNote.Set([](TNoteType, TNotePtr, int, QString &) {
        ADD_FAILURE() << "the module was read";
        return false;
    });
    QString header;
    ASSERT_TRUE(NoteOpen(GRK, 0, 4, header));
    EXPECT_EQ(header, "<2024/05/01 10:30>");
    QString line;
    ASSERT_TRUE(NoteGet(line, true));
    EXPECT_EQ(line, " from the index");
    ASSERT_TRUE(NoteGet(line, true));
    // The faulty line is reported but still handed out, so the reader loses no text.
    EXPECT_EQ(line, "abc");
    EXPECT_TRUE(Shown("NoteGet: Invalid Note Text data in first column of note"));
    EXPECT_FALSE(NoteGet(line, true));
}

TEST_F(CompiledNotesTest, WholeNoteOfAMissingModuleIsReported)
{
    TStringList lines;
    EXPECT_FALSE(NoteRead(NTS, 9, 1, lines));
    EXPECT_TRUE(Shown("Unknown NoteType: ntNTS NotePtr: 9 NoteNmbr: 1"));
}

} // namespace

namespace {

TEST_F(CompiledNotesTest, CompiledNotesAreBuiltFromTheirWordCodes)
{
    AddLexicon();
    QString header;
    QString line;
    ASSERT_TRUE(NoteOpen(GRK, 0, 0, header)); // note 0 of a lexicon is its entry 1
    QStringList lines;
    while (NoteGet(line, true))
        lines << line;
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(" In the beginning God created")) << lines.join("|").toStdString();
    // A note built from the module brings no time stamp, so the header stays empty.
    EXPECT_EQ(header, "");

    TStringList whole;
    ASSERT_TRUE(NoteRead(GRK, 0, 2, whole));
    EXPECT_TRUE(whole[0].contains("Spirit of God")) << whole[0].toStdString();
    EXPECT_FALSE(NoteOpen(GRK, 0, 40, header)); // beyond the module's entries
}

} // namespace
