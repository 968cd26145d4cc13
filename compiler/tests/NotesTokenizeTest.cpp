// The tokenizer over a notes database (a commentary in the note-export layout)
// and the end-of-record mark that note lines carry.
#include "compiler/BMBldMod.h"
#include "compiler/BMMkVr.h"
#include "compiler/BMToken.h"
#include "compiler/BMTokens.h"
#include "compiler/tests/CompilerTestSupport.h"
#include "core/IOLibSignal.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// A control character, so it cannot be confused with any printed character of a source.
const QChar kEndOfRecord(0x1F);

// Runs the tokenizer on a few lines in a scratch folder. The build record, the token store and the
// translation tables are reached through static calls and outlive a test, so TearDown resets them
// while the runner still exists.
class NotesTokenize : public ::testing::Test {
protected:
    void SetUp() override { scratch = std::make_unique<ScratchRunner>("notes"); }
    void TearDown() override
    {
        BuildServices::EndBuildRecord();
        BuildServices::CloseAllTemporaryLists();
        BuildServices::InitialUnicodeTranslationTables();
        BMTokens::InitializationBMTokens();
    }

    // Tokenizes Lines as the only source of a module defined by Definition;
    // gives every record the sort store received.
    QStringList tokenize(const QStringList &definition, const QStringList &lines, bool notes)
    {
        TSystemTools &t = *scratch->runner;
        t.SysLogOpen();
        const QString folder = scratch->folder + "/";
        t.Source = folder;
        t.Control = folder;
        // Ends any record still open, so that the definition is read into a fresh one.
        BuildServices::EndBuildRecord();
        BuildServices::BeginBuildRecord();
        QStringList def = definition;
        EXPECT_TRUE(BMMkVr::MakeVersion(def, BuildServices::BuildRecord(), t.NoteEditFlgs, t.AssociatedBibleVersion,
                                        false, true));
        // The flag is inverted: false for a notes database, true for a Bible.
        BMBldMod::NotesTranslateTable(!notes);
        BuildServices::SaveToFile(lines, folder + "work");
        // Books.Inp lists the sources by path. The one source is called "work", hence the "File:
        // work-4" in the errors, where 4 is the line in the file.
        BuildServices::SaveToFile({folder + "work"}, folder + "Books.Inp");
        BMTokens::InitializationBMTokens();
        BMTokens::OpenSortFiles();
        // A SystemError thrown here skips every step below, so the cleanup is left to TearDown and
        // tokenized stays false.
        tokenized = BMToken::Tokenize();
        BMTokens::SortSortFiles();
        QStringList records;
        // Buckets count from 1 and positions from 0. The records come out bucket by bucket, not in
        // source order, so the tests ask only whether a record is present and how often.
        for (int b = 1; b <= BMTokens::kBuckets; ++b)
            for (int p = 0; !BMTokens::IsEndOfFile(b, p); ++p)
                records << BMTokens::ReadSortToken(b, p);
        BMTokens::CloseSortFiles();
        t.SysLogClose();
        t.SaveAutoEdit();
        return records;
    }
    QStringList errors()
    {
        // Cuts the leading time, as in "12:34:56 ", which would differ with every run.
        static const QRegularExpression timed("^\\d\\d:\\d\\d:\\d\\d ");
        QStringList lines, out;
        BuildServices::LoadFromFile(lines, scratch->folder + "/Tools.Err");
        for (const QString &line : lines)
            out << QString(line).remove(timed);
        return out;
    }

    std::unique_ptr<ScratchRunner> scratch;
    bool tokenized = false;
};

const QStringList kCommentary = {"ModuleTitle \"Test Commentary\"", "ModuleShortTitle CMT", "ModuleCode Notes",
                                 "LanguageCode English", "FootnotesFlag", "StrongsBase 0"};

// Builds a record as the sort store gives it back: type, text, a zero character, verse number,
// modifiers. Whole strings are compared, so a record with one more modifier does not match.
QString record(int type, const QString &text, int number, int modifiers = 0)
{
    return QChar(type) + text + QChar(0) + BuildServices::FmtDec(number) + QChar(modifiers | tmNotUsed);
}

} // namespace

TEST_F(NotesTokenize, ErrorsInNotesAreListedForTheEditor)
{
    const QString longWord(40, u'a');
    // A line with a bare number opens a note and the lines after it are its text. The number is
    // the running verse number: 23146 is Mt 1:1, as the Old Testament has 23145 verses.
    tokenize(kCommentary,
             {"00004", "text", "00005", "and {unclosed footnote", "00006", "word " + longWord, "23146",
              "6000 and 5624"},
             true);
    EXPECT_FALSE(tokenized);
    const QStringList err = errors();
    // Each error names the file and its line, the line within the note and
    // the note's verse. The footnote left open is reported where it opened:
    // file line 4, note 5's line 1.
    EXPECT_TRUE(err.contains(
        "BMToken:TokenizeBook Runaway FootNote (not closed in its verse)  At - File: work-4; Line: 1; Ge 1:5"))
        << err.join(u'\n').toStdString();
    // Notes 6 and 23146 do not report the footnote again, so the open state ends with its own
    // note.
    EXPECT_EQ(err.filter("Runaway").size(), 1);
    EXPECT_TRUE(err.contains("BMToken:TokenizeBook Token Truncated <" + longWord + ">  At - File: work-6; Line: 1; Ge 1:6"));
    EXPECT_TRUE(err.contains("BMToken:TokenizeBook Invalid Strongs Number <6000>  At - File: work-8; Line: 1; Mt 1:1"));
    for (const QString &line : err)
        EXPECT_FALSE(line.contains("Line: 0")) << line.toStdString();
    QStringList autoEdit;
    ASSERT_TRUE(BuildServices::LoadFromFile(autoEdit, scratch->folder + "/AutoEdit.Lst"));
    // Each entry holds the note's number, the line within the note and the message. Comparing the
    // whole list also shows that 5624, the last Greek number in Strong's, raises no error beside
    // 6000.
    EXPECT_EQ(autoEdit, QStringList({"5 1 \"BMToken:TokenizeBook Runaway FootNote (not closed in its verse) \"",
                                     "6 1 \"BMToken:TokenizeBook Token Truncated <" + longWord + "> \"",
                                     "23146 1 \"BMToken:TokenizeBook Invalid Strongs Number <6000> \""}));
    // Skips the first entry and compares the next three, which stand in the order of the errors.
    EXPECT_EQ(BuildServices::ErrorVerseList().mid(1).mid(0, 3), TVerseListArray({5, 6, 23146}));
}

TEST_F(NotesTokenize, NoteLinesEndWithTheEndOfRecordMark)
{
    const QString end = QStringLiteral(" ") + kEndOfRecord;
    const QStringList records = tokenize(kCommentary, {"00001 ", "In the beginning" + end, "God created" + end}, true);
    EXPECT_TRUE(tokenized);
    // Both text lines belong to note 1, so the mark is stored twice under the same number.
    EXPECT_EQ(records.count(record(tkSpecial, QStringLiteral(" +") + kEndOfRecord, 1)), 2);
    // The stored word gets a capital although the source has "beginning"; only the missing
    // tmUpperCase tells that it was written small.
    EXPECT_TRUE(records.contains(record(tkToken, "Beginning", 1)));
    EXPECT_TRUE(records.contains(record(tkToken, "God", 1, tmUpperCase)));
    EXPECT_EQ(errors().filter("Orphan").size(), 0);
}

TEST_F(NotesTokenize, BibleSourcesCarryNoEndOfRecordMark)
{
    const QStringList bible = {"ModuleTitle T", "ModuleShortTitle TST", "ModuleCode Bible", "LanguageCode English"};
    scratch->runner->ModuleName = "TST";
    const QStringList records =
        tokenize(bible, {"1:1 In the beginning God created the heaven and the earth." + QString(" ") + kEndOfRecord},
                 false);
    EXPECT_EQ(scratch->runner->FormattingErrors, 2) << "an orphan counts twice";
    // In a Bible the same mark counts as punctuation standing alone. The place has no "Line:"
    // part, since a verse here is one line of the file.
    EXPECT_TRUE(errors().contains(QStringLiteral("BMToken:TokenizeBook Orphan Token Characters << +") + kEndOfRecord
                                  + ">> At - File: work-1; Ge 1:1"));
    EXPECT_TRUE(records.contains(record(tkSpecial, "  .", 1)));
    EXPECT_TRUE(records.contains(record(tkToken, "In", 1, tmUpperCase)));
    EXPECT_TRUE(records.contains(record(tkToken, "The", 1)));
}

namespace {
// Has no StrongsBase; the test of Strong's numbers adds it.
const QStringList kBible = {"ModuleTitle T", "ModuleShortTitle TST", "ModuleCode Bible", "LanguageCode English"};
}

TEST_F(NotesTokenize, StrongsNumbersAndInternalVerseNumbers)
{
    const QStringList records = tokenize(kBible + QStringList({"StrongsBase 0"}),
                                         {"1:1 In 7225 the beginning 430 God (1-1) created 1254 and 0"}, false);
    // Strong's numbers are padded to four digits, so 430 is stored as "0430".
    EXPECT_TRUE(records.contains(record(tkStrongs, "0430", 1)));
    EXPECT_TRUE(records.contains(record(tkStrongs, "7225", 1)));
    EXPECT_TRUE(records.contains(record(tkStrongs, "1254", 1)));
    EXPECT_FALSE(records.contains(record(tkStrongs, "0001", 1))) << "(1-1) is a verse number";
    EXPECT_TRUE(records.contains(record(tkToken, "1", 1)));
    // A 0 in the text gives no Strong's record and, as the next check shows, no formatting error.
    EXPECT_FALSE(records.contains(record(tkStrongs, "0000", 1)));
    EXPECT_EQ(scratch->runner->FormattingErrors, 0);
}

TEST_F(NotesTokenize, WordsAreFoldedAndMarkedByTheirFirstLetter)
{
    const QStringList records = tokenize(kBible, {"1:2 LORD Lord lord McDonald"}, false);
    // LORD and Lord share one record form; lord differs from them only by the modifier.
    EXPECT_EQ(records.count(record(tkToken, "Lord", 2, tmUpperCase)), 2);
    EXPECT_EQ(records.count(record(tkToken, "Lord", 2)), 1);
    EXPECT_TRUE(errors().contains("BMToken:TokenizeBook Mixed Case in Token <McDonald> At - File: work-1; Ge 1:2"));
    // All four words count, McDonald too, though it is reported.
    EXPECT_EQ(scratch->runner->WordRecordCount, 4);
}

TEST_F(NotesTokenize, ChineseTokensAreNeitherStrippedNorFolded)
{
    const QStringList records =
        tokenize({"ModuleTitle T", "ModuleShortTitle TST", "ModuleCode Bible", "LanguageCode Chinese"},
                 {QStringLiteral("1:1 起初，神 ABC.")}, false);
    // The first character becomes a token of its own, while the comma stays inside the next one.
    EXPECT_TRUE(records.contains(record(tkToken, QStringLiteral("起"), 1)));
    EXPECT_TRUE(records.contains(record(tkToken, QStringLiteral("初，神"), 1)));
    // The full stop stays on the letter, and the capital C carries no tmUpperCase.
    EXPECT_TRUE(records.contains(record(tkToken, QStringLiteral("C."), 1))) << "letters are spaced, nothing is folded";
}

TEST_F(NotesTokenize, TextBeforeTheFirstVerseEndsTheRun)
{
    // "Genesis" has no verse number to file its words under. Unlike the listed errors above, this
    // one is thrown and stops the run.
    EXPECT_THROW(tokenize(kBible, {"Genesis", "1:1 In the beginning"}, false), SystemError);
}
