// The spelling checker's word loop over sample notes, without its window:
// where it stops, what each command leaves in the text and the dictionaries,
// and undo.
#include "notes/SpellLoop.h"
#include "notes/tests/SpellFixture.h"
#include "platform/StringList.h"

#include <QFileInfo>

namespace {

using SpellLoop::TSpellLoop;
using SpellLoop::TStop;

// Small dictionaries for four languages, over which the cases drive a TSpellLoop: Run goes to the
// next stop, a command may act on the word there, and the next Run carries on.
class SpellLoopTest : public SpellFixture {
protected:
    void SetUp() override
    {
        SpellFixture::SetUp();
        // These have to be on the disk before ChooseSystemDictionary, which loads all dictionaries
        // at its end.
        Write(SystemFolder() + QStringLiteral("Greek.Dct"), {QStringLiteral("logos"), QStringLiteral("theos")});
        Write(SystemFolder() + QStringLiteral("Hebrew.Dct"), {QStringLiteral("abs")});
        Write(SystemFolder() + QStringLiteral("Latin.Dct"), {QStringLiteral("dominus")});
        // Other cases lean on what is absent here: "of", "see" and "well" are stops only because
        // this list lacks them, so a word added here can change their results.
        ChooseSystemDictionary(QStringLiteral("SpellEng.Dct"),
                               {QStringLiteral("the cat sat on a mat and had a word in it"),
                                QStringLiteral("that was God's love lover loved lovely"), QStringLiteral("God")});
    }

    // The words the loop stops at over Lines, each skipped on.
    static QStringList Stops(TSpellLoop &loop)
    {
        // Run without a command in between leaves the word as it is and moves on. The prefix tells
        // a repeated word from an unknown one.
        QStringList stops;
        for (TStop stop = loop.Run(); stop != TStop::Finished; stop = loop.Run()) {
            stops << (stop == TStop::RepeatedWord ? QStringLiteral("repeated:") + loop.WordToCheck()
                                                  : loop.NormalCaseProcessedWordToCheck());
            // Ends a loop that never finishes; the overlong list then fails the comparison, where
            // the test would otherwise hang.
            if (stops.size() > 100)
                break;
        }
        return stops;
    }
};

TEST_F(SpellLoopTest, WhereTheLoopStops)
{
    // In the Hebrew row all three words lead to the listed "abs": "abv" by exchanging v for s,
    // "sba" by reversing, and "vba" by both. The number and web address rows pass with the box
    // off, so among these rows only the one with "NASA" depends on it.
    const struct {
        const char16_t *Line;
        bool IgnoreCapitals;
        const char *Stops;
        const char *Why;
    } cases[] = {
        {u"the the cat", false, "repeated:the", "a word written twice"},
        {u"had had a cat", false, "", "\"had had\" is English"},
        {u"that that", false, "", "and so is \"that that\""},
        {u"the\u00A0the cat", false, "", "the second is no repeat without a blank before it"},
        {u"a wrod sat", false, "wrod", "an unknown word"},
        {u"a !!wrod sat", false, "", "a marked word"},
        {u"the NASA cat", false, "NASA", "capitals without the box"},
        {u"the NASA cat", true, "", "capitals with the box"},
        {u"the cat sat 3:16, 1,000 and 2/3", false, "", "numbers"},
        {u"the tHe cat", false, "tHe", "a capital inside a word"},
        {u"\\~logos theos\\~ the cat", false, "", "Greek words in the Greek list"},
        {u"\\~the\\~ cat", false, "the", "an English word in Greek"},
        {u"\\~logos\\~ wrod", false, "wrod", "after the closing code the system list again"},
        {u"\\^abv sba vba\\^", false, "", "Hebrew with s and v exchanged and reversed"},
        {u"\\^xyz\\^", false, "xyz", "an unknown Hebrew word"},
        {u"\\;dominus\\; cat", false, "", "Latin in the Latin list"},
        {u"God\u2019s love, e.g. a cat", false, "", "a possessive, and e.g."},
        {u"the cat{a} sat", false, "", "a footnote letter"},
        {u"a \"http://example.org/wrod\" the cat", false, "", "a web address"},
        {u"the well-loved cat", false, "well", "a hyphen splits words"},
    };
    for (const auto &c : cases) {
        TSpellLoop loop({QString::fromUtf16(c.Line)});
        loop.Options.IgnoreNumbersFilenamesInternetAddresses = c.IgnoreCapitals;
        // Skipping empty parts makes "" an empty list, meaning no stop; otherwise it would be a
        // list holding one empty word.
        const QStringList expected = QString::fromUtf8(c.Stops).split(u',', Qt::SkipEmptyParts);
        EXPECT_EQ(Stops(loop), expected) << c.Why;
    }
}

TEST_F(SpellLoopTest, TheStopKnowsItsLanguagePlaceAndSuggestions)
{
    // "lvoe" follows "the " on the second line, hence line index 1, start 4 and length 4. The
    // "the" between the codes is known in English but is looked up in the Greek list, where
    // nothing resembles it enough to be suggested.
    TSpellLoop loop({QStringLiteral("a cat"), QStringLiteral("the lvoe of the cat, \\~the\\~")});
    ASSERT_EQ(loop.Run(), TStop::UnknownWord);
    EXPECT_EQ(loop.LineIndex(), 1);
    EXPECT_EQ(loop.SelStart(), 4);
    EXPECT_EQ(loop.SelLength(), 4);
    EXPECT_EQ(loop.NoteLanguage(), SpellLoop::nlStandard);
    ASSERT_FALSE(loop.Possibles().isEmpty());
    EXPECT_EQ(loop.Possibles().first(), QStringLiteral("love"));
    ASSERT_EQ(loop.Run(), TStop::UnknownWord);   // "of"
    ASSERT_EQ(loop.Run(), TStop::UnknownWord);   // "the" in Greek
    EXPECT_EQ(loop.NoteLanguage(), SpellLoop::nlGreek);
    EXPECT_TRUE(loop.Possibles().isEmpty());
    EXPECT_EQ(loop.Run(), TStop::Finished);

    // The Latin parser answers for words outside the list.
    TSpellLoop latin({QStringLiteral("\\;amabat\\;")});
    // "amabat" is not in Latin.Dct, so the run can finish only because this function accepts it.
    latin.Options.IsLatinWord = [](const QString &word) { return word == QLatin1String("amabat"); };
    EXPECT_EQ(latin.Run(), TStop::Finished);
    TSpellLoop book({QStringLiteral("see Gen 1")});
    // The function passes "Gen" alone; "see" is still checked against the list and stops the loop.
    book.Options.IsBookAbbreviation = [](const QString &word) { return word == QLatin1String("Gen"); };
    EXPECT_EQ(Stops(book), QStringList{QStringLiteral("see")});
}

TEST_F(SpellLoopTest, CommandsChangeTheTextAndTheLists)
{
    // Ignore marks the word, and the marked word passes afterwards.
    TSpellLoop ignore({QStringLiteral("A Wrod sat")});
    ASSERT_EQ(ignore.Run(), TStop::UnknownWord);
    ignore.Ignore();
    EXPECT_EQ(ignore.Lines.first(), QStringLiteral("A !!Wrod sat"));
    EXPECT_EQ(ignore.Run(), TStop::Finished);
    // A new loop over the same lines shows that the mark in the text lets the word pass, not
    // something the first loop remembers.
    TSpellLoop again(ignore.Lines);
    EXPECT_EQ(again.Run(), TStop::Finished);

    // A suggestion keeps the capital and is remembered for the next time.
    TSpellLoop pick({QStringLiteral("Lvoe and lvoe")});
    ASSERT_EQ(pick.Run(), TStop::UnknownWord);
    pick.ReplaceWord(QStringLiteral("love"));
    EXPECT_EQ(pick.Run(), TStop::Finished);
    EXPECT_EQ(pick.Lines.first(), QStringLiteral("Love and love"));
    EXPECT_EQ(Spell::AutoReplacement(QStringLiteral("lvoe")), QStringLiteral("love"));

    // The repeated word: either of the two goes.
    TSpellLoop first({QStringLiteral("the the cat")});
    ASSERT_EQ(first.Run(), TStop::RepeatedWord);
    EXPECT_EQ(first.SelStart(), 0);
    EXPECT_EQ(first.SelLength(), 7);
    first.DeleteFirstOfRepeated();
    EXPECT_EQ(first.Run(), TStop::Finished);
    EXPECT_EQ(first.Lines.first(), QStringLiteral("the cat"));
    TSpellLoop second({QStringLiteral("on the the mat")});
    ASSERT_EQ(second.Run(), TStop::RepeatedWord);
    second.DeleteSecondOfRepeated();
    EXPECT_EQ(second.Run(), TStop::Finished);
    EXPECT_EQ(second.Lines.first(), QStringLiteral("on the mat"));

    // Skip passes the word for the rest of the dialog only.
    TSpellLoop skip({QStringLiteral("wrod wrod. wrod")});
    ASSERT_EQ(skip.Run(), TStop::UnknownWord);
    skip.Skip();
    EXPECT_EQ(skip.Run(), TStop::Finished);
    EXPECT_LT(Spell::FindWord(QStringLiteral("wrod"), *Spell::Lists().UserSpellDictionary), 0);
    EXPECT_FALSE(skip.UserSpellDictionaryChanged());
}

TEST_F(SpellLoopTest, UndoAfterAddAndAfterIgnore)
{
    // A reference to the live lists, so the checks below see each change as it is made.
    const Spell::TSpellLists &lists = Spell::Lists();
    TSpellLoop add({QStringLiteral("a cat"), QStringLiteral("a wrod sat")});
    ASSERT_EQ(add.Run(), TStop::UnknownWord);
    // The word goes into two lists: the dictionary, and the sound keys as "w630 wrod". In the key
    // the r gives 6, the d gives 3, the vowel nothing, and a zero fills it up.
    add.Add(true);
    EXPECT_TRUE(add.UserSpellDictionaryChanged());
    EXPECT_GE(Spell::FindWord(QStringLiteral("Wrod"), *lists.UserSpellDictionary), 0);
    EXPECT_GE(Spell::FindWord(QStringLiteral("w630 wrod"), *lists.UserSpellDictionarySoundex), 0);
    EXPECT_EQ(add.Run(), TStop::Finished);
    // Undo has to take the word out of both lists and also move the loop back, so that the next
    // Run stops at the same word on line index 1.
    ASSERT_TRUE(add.CheckpointUnDo());
    EXPECT_LT(Spell::FindWord(QStringLiteral("Wrod"), *lists.UserSpellDictionary), 0);
    EXPECT_TRUE(lists.UserSpellDictionarySoundex->IsEmpty());
    ASSERT_EQ(add.Run(), TStop::UnknownWord);
    EXPECT_EQ(add.LineIndex(), 1);
    EXPECT_EQ(add.NormalCaseProcessedWordToCheck(), QStringLiteral("wrod"));

    TSpellLoop ignore({QStringLiteral("a wrod sat")});
    ASSERT_EQ(ignore.Run(), TStop::UnknownWord);
    ignore.Ignore();
    EXPECT_EQ(ignore.Run(), TStop::Finished);
    // Here undo gives back the text, without the mark.
    ASSERT_TRUE(ignore.CheckpointUnDo());
    EXPECT_EQ(ignore.Lines.first(), QStringLiteral("a wrod sat"));
    ASSERT_EQ(ignore.Run(), TStop::UnknownWord);
    EXPECT_EQ(ignore.NormalCaseProcessedWordToCheck(), QStringLiteral("wrod"));
    // The only check point was used up above. Stopping at the word again made no new one; that
    // takes a command.
    EXPECT_FALSE(ignore.CheckpointUnDo());
}

TEST_F(SpellLoopTest, SixtyCheckPointsKeepTheLastFiftyOne)
{
    QStringList words;
    // Sixty different words, "zqaa" to "zqch" (59 / 26 = 2 gives c, 59 % 26 = 7 gives h). Were two
    // the same, the Skip of one would pass the other and the count would fall short.
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("zq") + QChar(u'a' + i / 26) + QChar(u'a' + i % 26);
    TSpellLoop loop({words.join(u' ')});
    int stops = 0;
    for (TStop stop = loop.Run(); stop == TStop::UnknownWord; stop = loop.Run()) {
        loop.Skip();
        ++stops;
    }
    EXPECT_EQ(stops, 60);
    // An ASSERT, because first() and last() below need a list that is not empty. The oldest check
    // points are dropped: with 51 kept of 60, the first left is words[9], "zqaj".
    ASSERT_EQ(loop.Checkpoints().size(), SpellLoop::kMaxCheckpoints);
    EXPECT_EQ(loop.Checkpoints().first().MisSpelledWord, words[60 - SpellLoop::kMaxCheckpoints]);
    EXPECT_EQ(loop.Checkpoints().last().MisSpelledWord, words.last().toLower());
}

TEST_F(SpellLoopTest, ProgressComesLineByLineAndALongRunCanBeCancelled)
{
    const QStringList lines(10, QStringLiteral("the cat sat"));
    // The unknown word on the eleventh line is the proof of the cancel: a run that went on would
    // stop there and not finish.
    TSpellLoop loop(lines + QStringList{QStringLiteral("wrod")});
    QList<int> seen;
    // The reports begin at 1 and the total stays 11. Cancel is called from inside Run and takes
    // effect before a fourth report.
    loop.Options.Progress = [&](int line, int count) {
        seen << line;
        EXPECT_EQ(count, 11);
        if (line == 3)
            loop.Cancel();
    };
    // A cancelled run returns the same value as a completed one; here LineIndex shows how far it
    // came.
    EXPECT_EQ(loop.Run(), TStop::Finished);
    EXPECT_EQ(seen, (QList<int>{1, 2, 3}));
    EXPECT_EQ(loop.LineIndex(), 3);
}

TEST_F(SpellLoopTest, WordPatternLookUp)
{
    // The look-up searches the dictionaries, not the note, so it needs no Run before it.
    TSpellLoop loop({QStringLiteral("x")});
    // Blanks around the pattern and its capitals do not matter, and the matches come in
    // alphabetical order, not in that of the file.
    EXPECT_EQ(loop.LookUp(QStringLiteral(" LOV* ")),
              (QStringList{QStringLiteral("love"), QStringLiteral("loved"), QStringLiteral("lovely"), QStringLiteral("lover")}));
    EXPECT_EQ(loop.LookUp(QStringLiteral("l?ve")), QStringList{QStringLiteral("love")});
    // A star in front finds nothing, although "love" ends in "ove".
    EXPECT_TRUE(loop.LookUp(QStringLiteral("*ove")).isEmpty());
}

} // namespace

namespace {

// Genesis 1-3 of the King James text checked against Debian's British word
// list: the loop stops at exactly these words, and once they are added a
// second run stops nowhere and the saved user dictionary loads again.
class SpellKjvTest : public SpellFixture {};

// The included file supplies the array's entries. Their order counts, since the test compares
// whole lists.
const char *const kGenesisStops[] = {
#include "SpellKjvGenesisStops.inc"
};

TEST_F(SpellKjvTest, GenesisOneToThreeStopsAtTheGoldenWordsAndNotAfterAdd)
{
    const QString british = QStringLiteral("/usr/share/dict/british-english");
    const QStringList &verses = KyvTest::KjvVerses();
    // Both texts come from system packages, so a machine without them skips the case. Eighty
    // verses are needed for the slice taken below.
    if (!QFileInfo::exists(british) || verses.size() < 80)
        GTEST_SKIP() << "wbritish or bible-kjv is not installed";
    // QFile::copy does not overwrite, so it needs a folder without a SpellEng.Dct. That is why the
    // two names are entered by hand here: ChooseSystemDictionary would write a file of its own.
    ASSERT_TRUE(QFile::copy(british, SystemFolder() + QStringLiteral("SpellEng.Dct")));
    Registry.insert(QStringLiteral("SystemSpellingDictionaryFileName"), QStringLiteral("SpellEng.Dct"));
    Registry.insert(QStringLiteral("UserSpellingDictionaryFileName"), QStringLiteral("User.Dct"));
    Spell::UpdateAllSpellingDictionaries();
    Spell::LoadAllDictionaries();
    const QStringList note = verses.mid(0, 80);   // Genesis 1 (31), 2 (25), 3 (24)

    TSpellLoop first(note);
    QStringList stops;
    for (TStop stop = first.Run(); stop != TStop::Finished; stop = first.Run()) {
        stops << (stop == TStop::RepeatedWord ? QStringLiteral("repeated:") + first.WordToCheck()
                                              : first.NormalCaseProcessedWordToCheck());
        // Adding the word at its first stop keeps later uses from stopping, so the golden list
        // names it once. A repeated word gets no command and stays in the text.
        if (stop == TStop::UnknownWord)
            first.Add(false);
    }
    QStringList golden;
    for (const char *word : kGenesisStops)
        golden << QString::fromUtf8(word);
    EXPECT_EQ(stops, golden) << stops.join(u' ').toStdString();
    ASSERT_TRUE(first.UserSpellDictionaryChanged());
    ASSERT_TRUE(Spell::SaveUserDictionary());

    // A new loop has no memory of the first, so it can finish only through the words now in the
    // user dictionary.
    TSpellLoop second(note);
    EXPECT_EQ(second.Run(), TStop::Finished);

    // The next program run reads the saved words back.
    Spell::ClearUserDictionary();
    EXPECT_FALSE(Spell::UpdateUserDictionaries());
    Spell::LoadAllDictionaries();
    TSpellLoop third(note);
    EXPECT_EQ(third.Run(), TStop::Finished) << third.NormalCaseProcessedWordToCheck().toStdString();
}

} // namespace
