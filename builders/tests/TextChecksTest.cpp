// The text checks the builder shares with the note editor: orphan tokens,
// "a"/"an" and the small grammar check.
#include "builders/BMTextChecks.h"
#include "builders/tests/BuilderTestSupport.h"

namespace {

using namespace BMTextChecks;

// Tries the wording checks on short texts, first each check by itself and then through
// NoteEditCheck, which runs those that the runner's flags enable. A check hands back a message and
// a position, and an empty message means that the text passed. The orphan check also keeps its
// tokens and their counts in the builder's run state, which the calls within a test add to. Tests
// that go through NoteEditCheck therefore set their flags first and depend on the order of their
// calls.
class TextChecks : public BuilderTest {};

TEST_F(TextChecks, AAndAnBeforeWords)
{
    // The choice goes by sound, so "hour" takes "an" and "university" takes "a". Text in braces,
    // in a quoted address or between \~ marks is not checked, and an article isn't paired with a
    // word beyond such a stretch.
    struct {
        const char *text;
        const char *message;   // empty: passes
        // Zero when the text passes. Otherwise it counts from one: in "an one" the flagged word
        // begins at character 4.
        int position;
    } cases[] = {
        {"a hour", "Word <hour> requires <an> not <a> before it.", 3},
        {"an one", "Word <one> requires <a> not <an> before it.", 4},
        {"it is an university", "Word <university> requires <a> not <an> before it.", 10},
        {"an hour", "", 0},
        {"a union", "", 0},
        {"an umbrella", "", 0},
        {"a Euro", "", 0},
        {"a 8th", "", 0},
        {"an apple and a pear", "", 0},
        {"a {an apple} hour", "", 0},   // the footnote's braces stand between them
        {"a {footnote an one} book", "", 0},
        {"see \"http://a.example/an one\" now", "", 0},
        {"a \\~an one\\~ book", "", 0},
        {"a \\~ an one \\~ book", "", 0},
        {"a !!hour", "", 0},
        {"A, hour", "Word <hour> requires <an> not <a> before it.", 3},
        {"an u", "Word <u> requires <a> not <an> before it.", 4},
    };
    for (const auto &c : cases) {
        // Fresh for each row, so a result can't be carried over from the row before.
        int position = 0;
        QString message;
        DoAnACheck(c.text, position, message);
        EXPECT_EQ(message, c.message) << c.text;
        EXPECT_EQ(position, c.position) << c.text;
    }
}

TEST_F(TextChecks, WordsThatTakeAn)
{
    const QStringList an = {"apple", "egg", "ice", "owl", "heir", "honest", "honour", "hour", "umbrella", "ugly"};
    // Words that begin with a "you" or "w" sound, and also "house", whose h is spoken, unlike that
    // of "hour". A digit and an empty word count as taking "a".
    const QStringList a = {"eulogy", "eunuch", "european", "one", "once", "house", "union", "unit", "use", "using",
                           "utopia", "u", "book", "8", ""};
    for (const QString &w : an)
        EXPECT_TRUE(WordRequiresAn(w)) << w.toStdString();
    for (const QString &w : a)
        EXPECT_FALSE(WordRequiresAn(w)) << w.toStdString();
    EXPECT_TRUE(WordRequiresAn("Hour")) << "compared in lower case";
}

TEST_F(TextChecks, WhenOrWhereAfterToBe)
{
    // The verb must stand directly before the word, so "is not when" passes, as do a quoted "is"
    // and the reversed order.
    struct {
        const char *text;
        const char *message;
        int position;
    } cases[] = {
        {"this is when", "Word <when> must not follow the verb--to be", 9},
        {"they were where", "Word <where> must not follow the verb--to be", 11},
        {"Is when", "", 0},
        {"is not when", "", 0},
        {"\"is\" when", "", 0},
        {"when is", "", 0},
    };
    for (const auto &c : cases) {
        int position = 0;
        QString message;
        DoGrammarCheck(c.text, position, message);
        EXPECT_EQ(message, c.message) << c.text;
        EXPECT_EQ(position, c.position) << c.text;
    }
}

TEST_F(TextChecks, OrphanTokens)
{
    // Without this flag NoteEditCheck would skip the orphan check and every row would come back
    // empty.
    runner().NoteEditFlgs.Add(nfOrphanCheck);
    struct {
        // UTF-16 text, so that the ellipsis and the dash reach the check as single characters.
        // Three full stops are reported, while the one-character ellipsis is not.
        const char16_t *text;
        const char16_t *orphan;   // empty: none
    } cases[] = {
        {u"one , two", u","},
        {u"one ... two", u"..."},
        {u"one \u2026 two", u""},
        {u"see e.g. this", u""},
        {u"one \u2014 two", u""},
        {u"one - two", u""},
        {u"one \"quoted\" two", u""},
        {u"one \" two", u"\""},
        {u"one !!, two", u""},
        {u"one +==> two", u""},
        {u"one ; two", u";"},
        {u"00012", u""},
    };
    for (const auto &c : cases) {
        QString message;
        NoteEditCheck(QString::fromUtf16(c.text), false, true, message);
        const QString orphan = QString::fromUtf16(c.orphan);
        EXPECT_EQ(message, orphan.isEmpty() ? QString() : "Orphan Token or Token contains \"..\" <" + orphan + ">")
            << QString::fromUtf16(c.text).toStdString();
    }
    EXPECT_TRUE(logged().filter("Orphan").isEmpty()) << "silent checks log nothing";
    // Each token is kept once, in the order in which the rows first brought it up.
    EXPECT_EQ(BMBldNts::Run().OrphanTokens, QStringList({",", "...", "\"", ";"}));

    QString message;
    NoteEditCheck("a , b , c", false, false, message);
    // The counts run beside the token list, and the comma is at index 0: once in the table above
    // and twice in this text.
    EXPECT_EQ(BMBldNts::Run().OrphanCounts.value(0), 3) << "counted silent or not";
    // One log line for each comma of the call that wasn't silent.
    EXPECT_EQ(logged().filter("Orphan Token").size(), 2);

    BMBldNts::Run().OrphanCheckState = 0;
    NoteEditCheck("x , y", false, false, message);
    EXPECT_TRUE(message.isEmpty()) << "the editor's orphan state turned the check off";
}

TEST_F(TextChecks, NoteEditCheckRunsWhatTheFlagsEnable)
{
    QString message;
    // This text breaks both the grammar rule and the a/an rule, so the message shows which of the
    // checks ran.
    NoteEditCheck("a hour is when", false, false, message);
    EXPECT_TRUE(message.isEmpty()) << "no flags, no checks";

    runner().NoteEditFlgs.Add(nfGrammarCheck);
    NoteEditCheck("a hour is when", false, false, message);
    EXPECT_EQ(message, "Word <when> must not follow the verb--to be");

    runner().NoteEditFlgs.Add(nfAnsCheck);
    NoteEditCheck("a hour is when", false, false, message);
    EXPECT_EQ(message, "Word <hour> requires <an> not <a> before it.") << "the last check that ran";
    NoteEditCheck("a hour", true, false, message);
    EXPECT_TRUE(message.isEmpty()) << "index lines skip the a/an check";

    // Stands in for the note editor's own check and always reports a pair.
    Services::NoteEditorChecks.Edit_CheckForPeriodsForCommas.Set([](const QString &, QString &pair) {
        pair = "one. two";
        return true;
    });
    // This finding is logged although the call is a silent one, unlike those of the orphan check.
    NoteEditCheck("one. two", false, true, message);
    const QStringList log = logged();
    EXPECT_TRUE(log.contains(" Period used where a comma should be <one. two> At - File: t.txt-0; Note: 00000-0"))
        << log.join("\n").toStdString();
}

TEST_F(TextChecks, WebAddressesAreBlankedInsideTheirQuotes)
{
    QString result;
    DeleteWebAddresses("see \"http://x.org/a b\" and \"http://y\"", result);
    EXPECT_EQ(result, "see \"" + QString(16, u' ') + "\" and \"" + QString(8, u' ') + "\"");
    DeleteWebAddresses("open \"http://x", result);
    // Without a closing quote the address runs to the end of the text.
    EXPECT_EQ(result, "open \"        ");
}

} // namespace
