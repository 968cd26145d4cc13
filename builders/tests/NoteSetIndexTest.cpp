// The subject index of a note set: index markers become entries, the
// entries are sorted, merged and formatted into the index files.
#include "builders/BmFmtNdx.h"
#include "builders/BuildersInstall.h"
#include "builders/tests/NoteSetToolFixture.h"

#include "compiler/SysToolActions.h"
#include "core/DllMisc.h"

#include <QDir>
#include <QFile>

namespace {

using namespace BmFmtNdx;

// The key is taken by value, so the replacement works on a copy. Collected entries hold the sort
// key with blanks where DoSortKey returns "~", so expected entries must pass through here before a
// comparison.
QString blanksFor(QString key) { return key.replace(u'~', u' '); }

// The entries of a set made of Lines, as the builder collects them.
QStringList entriesOf(QStringList lines, const TIndexRun &run = {})
{
    // Continuation lines are joined first, so the alias list and the entries are both drawn from
    // one-line markers. The names must exist before CollectIndexEntries runs, because it takes
    // them as an argument.
    MakeSingleLineIndexEntries(lines);
    const QStringList names = CreateAlias(CreateAliasList(lines));
    return CollectIndexEntries(lines, names, run);
}

// Tests that call the builder functions directly need only the scratch folder and the log. The two
// that run the tool also call makeSet, which puts a module into the process-wide catalogue; the
// fixture's TearDown resets it so that the next test does not find it.
class NoteSetIndex : public NoteSetToolTest {};

TEST_F(NoteSetIndex, SortKeysArePaddedToTwentyAndEndInTwoDigits)
{
    // The number at the end of a key moves behind "%" as two digits, and a key without one gets
    // "%00". The text in front is filled to 17 characters: "Grace " and eleven "~" make 17, and
    // "%05" makes 20.
    const struct {
        const char *key, *sortKey;
    } cases[] = {
        {"Grace 5", "Grace ~~~~~~~~~~~%05"},
        {"Grace", "Grace ~~~~~~~~~~~%00"},
        {"  Grace  ", "Grace ~~~~~~~~~~~%00"},
        {"Grace 12", "Grace ~~~~~~~~~~~%12"},
        {"Justification by faith al", "Justification by faith al %00"},   // 25 characters: not padded
    };
    for (const auto &c : cases)
        EXPECT_EQ(DoSortKey(QString::fromUtf8(c.key)), QString::fromUtf8(c.sortKey)) << c.key;
    // Twenty is a minimum length. The 25-character key above comes out with 29: its text, a blank
    // and "%00".
    EXPECT_EQ(DoSortKey("Grace 5").size(), 20);
}

TEST_F(NoteSetIndex, MarkerLinesBecomeEntries)
{
    const QString grace = blanksFor(DoSortKey("Grace 5"));
    const QString law = blanksFor(DoSortKey("Law"));
    const struct {
        QStringList lines;
        QStringList entries;
    } cases[] = {
        // a reference entry: key, place before the first paragraph number, line counter
        {{"00001 Grace", " &&& Grace 5 - saving faith"}, {'"' + grace + "\" // 0-2 \"saving faith"}},
        // a subject entry: the description keeps the key's words
        {{"00001 Law", " &&& Law * the moral law"}, {'"' + law + "\" $$ 0 \"Law the moral law"}},
        // neither "-" nor "*": stored as it stands
        {{"00001 Grace", " &&& Grace alone"}, {"Grace alone"}},
        // the paragraph number gives the place
        {{"00001 Grace", " \\!\\@7.\\@\\!", " &&& Grace 5 - saving faith."},
         {'"' + grace + "\" // 00007-3 \"saving faith"}},
        // a sermon number goes before the paragraph number
        {{"00001 Grace", " \\!No. 12 (sermon)", " \\!\\@5.\\@\\!", " &&& Grace 5 - saving faith"},
         {'"' + grace + "\" // 0012.00005-4 \"saving faith"}},
        // two continuation lines are joined; the line after the empty one is not
        {{"00001 Grace", " &&& Grace 5 - saving", " faith in", " Christ", "", " next text"},
         {'"' + grace + "\" // 0-2 \"saving faith in Christ"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(entriesOf(c.lines), c.entries) << c.lines.join(" | ").toStdString();
}

TEST_F(NoteSetIndex, AnEmptyDescriptionReadsToDoOnceOneWasGiven)
{
    const QStringList entries = entriesOf({"00001 Grace", " &&& Alpha -", " &&& Beta - described", " &&& Gamma -"});
    // The size is asserted because the checks below index the list, and a shorter one would be
    // read past its end.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_TRUE(entries[0].endsWith("// 0-2 \"")) << entries[0].toStdString();
    EXPECT_TRUE(entries[1].endsWith("\"described"));
    EXPECT_TRUE(entries[2].endsWith("// 0-4 \"ToDo")) << entries[2].toStdString();
}

TEST_F(NoteSetIndex, WarningsNameTheNoteParagraphAndLine)
{
    entriesOf({"00001 Grace", " \\!\\@3.\\@\\!", " &&& Grace alone", " &&&& Broken", " && Broken", " &&& Good - fine"});
    const QStringList log = logged();
    const QString all = log.join('\n');
    EXPECT_TRUE(all.contains("Missing \"*\" or \"-\" in IndexNote at Note.Para Id 00001.3 Note Line No: 3 ->> &&& Grace alone"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("Possible corrupted index marker at Note.Para Id 00001.3 Note Line No: 4 ->> &&&& Broken"));
    EXPECT_TRUE(all.contains("Possible corrupted index marker at Note.Para Id 00001.3 Note Line No: 5 ->> && Broken"));
    // The well-formed marker stands last, after the doubtful ones, and must not be reported with
    // them.
    EXPECT_FALSE(all.contains("Good"));
}

TEST_F(NoteSetIndex, SermonCollectionMarkersAreChecked)
{
    // These two settings switch on the sermon checks: the flag asks for the markers expected in
    // each sermon, and the word is what a publication line is recognised by.
    TIndexRun run;
    run.SermonCollection = true;
    run.PublisherMarker = "Publisher";
    // (a marker line takes the lines up to the next empty one)
    entriesOf({"00001 Sermon One", " &&& Comment", "", " \\!\\@1.\\@\\!", " Text", " Publisher of this",
               "00002 Sermon Two", " &&& Comment \\!\\@1.\\@\\!", "", " \\!\\@1.\\@\\!", " !!Publisher only",
               "00003 Sermon Three"},
              run);
    const QString all = logged().join('\n');
    EXPECT_TRUE(all.contains("Missing Sermon Index at Note.Para Id 00001.0 Note Line No: 4 ->> \\!\\@1.\\@\\!"))
        << all.toStdString();
    EXPECT_FALSE(all.contains("Missing Comment Marker at Note.Para Id 00001"));
    EXPECT_TRUE(all.contains("Misplaced Publication Marker in Sermon 00001"));
    EXPECT_TRUE(all.contains("Misplaced Comment Marker at Note.Para Id 00002.0 Note Line No: 1"));
    // The misplaced comment is counted, so the note has exactly one.
    EXPECT_FALSE(all.contains("Missing Comment Marker at Note.Para Id 00002"));
    // "!!" keeps the word from counting as a publisher marker.
    EXPECT_FALSE(all.contains("Misplaced Publication Marker in Sermon 00002"));

    // Without a publisher word nothing is counted.
    run.PublisherMarker.clear();
    entriesOf({"00001 Sermon One", " Publisher", "00002 Sermon Two"}, run);
    EXPECT_FALSE(logged().join('\n').contains("Misplaced Publication Marker in Sermon 00001 ")) ;
}

TEST_F(NoteSetIndex, AliasesGivePairsAndMarkNamesInDescriptions)
{
    // The markers show three uses of "=": on a later word of the key, on the key's first word, and
    // on a word joined by "_". The Baptism marker has no "=" and adds no name.
    const QStringList lines = {"00001 Supper", " &&& Lord's =Supper - the meal", " &&& =Grace - again",
                               " &&& Baptism - Supper and Apple", " &&& Apple =Apple_Tree - fruit"};
    const QStringList pairs = CreateAliasList(lines);
    // An alias on a later word gives a pair in both directions, so either name leads to the other.
    EXPECT_TRUE(pairs.contains("\"Lord's Supper\" \"Supper\""));
    EXPECT_TRUE(pairs.contains("\"Supper\" \"Lord's Supper\""));
    // The underscore becomes a blank in the alias but stays in the key it was taken from.
    EXPECT_TRUE(pairs.contains("\"Apple Apple_Tree\" \"Apple Tree\""));
    EXPECT_TRUE(pairs.contains("\"Grace\" \"Grace?\?\?<&&& =Grace - again>\"")) << pairs.join('\n').toStdString();
    // The pairs are flattened into one sorted list without repeats: "Supper" and "Lord's Supper"
    // occur in two pairs but are listed once each.
    const QStringList names = CreateAlias(pairs);
    EXPECT_EQ(names, QStringList({"Apple Apple_Tree", "Apple Tree", "Grace", "Grace?\?\?<&&& =Grace - again>",
                                  "Lord's Supper", "Supper"}));

    // The first name of the list is found like any other; a word that would
    // stand before it is not.
    const QStringList sorted = {"Apple", "Supper"};
    EXPECT_EQ(FindAliasName(sorted, "Apple"), 0);
    // The lookup ignores letter case, whereas marking a description does not: "apple" is found at
    // index 0 here but stays unmarked in the table below.
    EXPECT_EQ(FindAliasName(sorted, "apple"), 0);
    EXPECT_EQ(FindAliasName(sorted, "Aardvark"), -1);
    EXPECT_EQ(FindAliasName(sorted, "Zebra"), -1);
    // A name found in running text gets "@" in front. In the last case the "=" is dropped and the
    // "_" turns into a blank, yet neither word is marked.
    const struct {
        const char *text, *marked;
    } cases[] = {
        {"Apple pie and Supper", "@Apple pie and @Supper"},
        {"Aardvark and apple", "Aardvark and apple"},   // letter case must match the list
        {"=Apple and x_Supper", "Apple and x Supper"},   // an alias mark or a joined word is left
    };
    for (const auto &c : cases) {
        QString result;
        MarkAlias(sorted, c.text, result);
        EXPECT_EQ(result, QString::fromUtf8(c.marked)) << c.text;
    }
}

TEST_F(NoteSetIndex, HyphenatedNamesSortFirst)
{
    // The hyphen has to count in the comparison. If it were skipped, "n" would be compared with
    // "l" and the hyphenated name would come second.
    EXPECT_LT(CompareAlias("Ante-Nicene", "Antelope"), 0);
    // By character codes alone "Banana" would come first, since capitals precede small letters, so
    // letter case must be ignored.
    EXPECT_LT(CompareAlias("apple", "Banana"), 0);
}

// ---------------------------------------------------------------- formatting

QString ref(const char *key, const char *place, const char *description)
{
    // The description is left without a closing quote, as in collected entries.
    return '"' + blanksFor(DoSortKey(key)) + "\" // " + place + " \"" + description;
}

QStringList formatted(QStringList entries, QStringList *keys = nullptr, const QString &folder = QString())
{
    // The order of steps matters. Compound descriptions are split first so that their parts are
    // sorted as entries of their own, and sorting brings entries of one key together before they
    // are compressed.
    ExpandIndexDuplicates(entries);
    SortIndex(entries);
    CompressIndices(entries);
    // The folder is a plain prefix and must end in "/", because the file names are appended to it
    // directly. An empty one means the working directory.
    EXPECT_TRUE(FormatIndexNotes(entries, folder));
    QStringList lines;
    BuildServices::LoadFromFile(lines, folder + "Index.Fmt");
    if (keys)
        BuildServices::LoadFromFile(*keys, folder + "Keys.fmt");
    return lines;
}

TEST_F(NoteSetIndex, IndexLinesJoinPlacesUnderOneKey)
{
    // In print a place loses its leading zeros and line counter: "0012.00005-3" becomes "12.5".
    // The percentage is the unprocessed share of the count, here 1 of 2.
    const QString folder = scratch->folder + "/";
    // Two places without descriptions: one line, the last separator removed.
    EXPECT_EQ(formatted({ref("Grace", "0012.00005-3", ""), ref("Grace", "0013.00002-9", "")}, nullptr, folder),
              QStringList({" \\&", " \\&Grace: 12.5, 13.2", "", "Count = 2, Keys = 1, Unprocessed: 1, Yet to do: 50%"}));
    // The same description again is shown by its place alone.
    EXPECT_EQ(formatted({ref("Grace", "00005-3", "saving faith"), ref("Grace", "00007-9", "saving faith")}, nullptr,
                        folder),
              QStringList({" \\&", " \\&Grace: saving faith 5; 7", "", " Count = 2, Keys = 1"}));
    // Places before the first paragraph number print as nothing.
    EXPECT_EQ(formatted({ref("Grace", "0-3", "first")}, nullptr, folder)[1], " \\&Grace: first");
}

TEST_F(NoteSetIndex, CompoundAndRepeatedDescriptionsExpand)
{
    // Each part split at ">>" keeps the place of the whole, and the date at the end is given to
    // every part, not just the last one it stood behind.
    QStringList lines = {ref("Grace", "00005-3", "first >> second >> third (1999)")};
    ExpandIndexDuplicates(lines);
    EXPECT_EQ(lines, QStringList({ref("Grace", "00005-3", "first (1999)"), ref("Grace", "00005-3", "second (1999)"),
                                  ref("Grace", "00005-3", "third (1999)")}));

    // A "*" takes over the description before it. Three in a row check that the text is carried on
    // through entries that were themselves "*".
    lines = {ref("Grace", "00001-1", "told"), ref("Grace", "00002-2", "*"), ref("Grace", "00003-3", "*"),
             ref("Grace", "00004-4", "*")};
    ExpandIndexDuplicates(lines);
    for (const QString &line : lines)
        EXPECT_EQ(ExtractFullDescription(line), "told");
    // Closing brackets count as a date when they hold a year; "(see)" is ordinary text and gives
    // an empty result.
    EXPECT_EQ(ExtractDescriptionDate(ref("Grace", "1-1", "told (1999)")), "(1999)");
    EXPECT_EQ(ExtractDescriptionDate(ref("Grace", "1-1", "told (see)")), "");
}

TEST_F(NoteSetIndex, KeysOfSeveralWordsSuggestSeeMarkers)
{
    const QString folder = scratch->folder + "/";
    QStringList keys;
    formatted({ref("Grace", "00001-1", "a"), ref("Saving Faith Alone", "00002-2", "b")}, &keys, folder);
    // Words after the first one of a key get a suggestion, numbered from 100 in sorted order.
    // "Grace" has one word and gives none, and "Saving" gives none because its key already begins
    // with it.
    EXPECT_EQ(keys, QStringList({"&&& Alone 100 * , See Saving Faith Alone*", "&&& Faith 101 * , See Saving Faith Alone*"}));
}

TEST_F(NoteSetIndex, LongLinesWrapAtFortyThenThirtySix)
{
    QStringList out;
    // The "\&" counts towards the width but the indent does not. The first line has 36 characters
    // and " toward" would make 43, over 40; the second has 35 and " 7" would make 37, over 36.
    FormatIndexNote(out, "\\&Grace: the unmerited favour of God toward sinners 5; the gift of faith 7");
    EXPECT_EQ(out, QStringList({" \\&Grace: the unmerited favour of God", "    toward sinners 5; the gift of faith",
                                "    7"}));
    for (qsizetype i = 0; i < out.size(); ++i)
        EXPECT_LE(out[i].trimmed().size(), i == 0 ? 40 : 36);

    // A piece without a blank is cut at the width.
    out.clear();
    // The first line holds "\&" and 38 letters, which makes 40; then come 36 and the remaining 16,
    // together 90, so no letter is lost at a cut.
    FormatIndexNote(out, "\\&" + QString(90, u'x'));
    EXPECT_EQ(out, QStringList({" \\&" + QString(38, u'x'), "    " + QString(36, u'x'), "    " + QString(16, u'x')}));
}

TEST_F(NoteSetIndex, SubjectEntriesKeepKeyDescriptionAndPlace)
{
    // Both lines have the same key, so the order depends on what follows it. Description and place
    // alike put the second line first.
    QStringList lines = {"\"" + blanksFor(DoSortKey("Law")) + "\" $$ 00009 \"Law the moral law",
                         "\"" + blanksFor(DoSortKey("Law")) + "\" $$ 00002 \"Law and grace"};
    SortIndex(lines);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(ExtractFullDescription(lines[0]), "Law and grace");
    // Tokens count from 1, and the quoted key is a single token despite its blanks: 1 is the key,
    // 2 the "$$", 3 the place.
    EXPECT_EQ(DllMisc::Token(lines[0], 3), "00002");
    EXPECT_EQ(DllMisc::Token(lines[1], 3), "00009");
    EXPECT_EQ(DllMisc::Token(lines[1], 1), blanksFor(DoSortKey("Law")));
}

// ---------------------------------------------------------------- the tool on a set

TEST_F(NoteSetIndex, TheToolWritesTheFourFilesOfASet)
{
    makeSet("Doc", {{"00001 Grace", " \\!\\@1.\\@\\!", " Grace is the favour of God.", " &&& Grace - unmerited favour",
                     " &&& Lord's =Supper - the meal of the Supper", "", " \\!\\@2.\\@\\!", " &&& Grace - unmerited favour",
                     " &&& Saving Faith Alone - trust in Christ", " &&& Law * the moral law"},
                    {"00002 Works", " \\!\\@1.\\@\\!", " &&& Grace -", " &&& Works of the Law - fruit >> evidence (1880)"}});
    // The tool takes no argument; it works on the module that makeSet stored in the runner's
    // SourcePathText. The count of 8 includes both parts of the ">>" description, while the
    // subject entry for Law is not among the 4 keys. One entry of 8 still to do is 12.5 percent,
    // printed as 12.
    ASSERT_TRUE(BuildIndexForNoteSet());
    EXPECT_EQ(fileLines(control + "Index.Fmt"),
              QStringList({" \\&",
                           " \\&Grace: ToDo 1; unmerited favour 1; 2",
                           " \\&",
                           " \\&Law the moral law, 2",
                           " \\&Lord's Supper: the meal of the @Supper",
                           "    1",
                           " \\&",
                           " \\&Saving Faith Alone: trust in Christ 2",
                           " \\&",
                           " \\&Works of the Law: evidence (1880) 1;",
                           "    fruit (1880) 1",
                           "",
                           "Count = 8, Keys = 4, Unprocessed: 1, Yet to do: 12%"}));
    // The numbers run over the words of all keys together, and sorting ignores letter case: "of"
    // stands between "Law" and "Supper".
    EXPECT_EQ(fileLines(control + "Keys.fmt"),
              QStringList({"&&& Alone 100 * , See Saving Faith Alone*", "&&& Faith 101 * , See Saving Faith Alone*",
                           "&&& Law 102 * , See Works of the Law*", "&&& of 103 * , See Works of the Law*",
                           "&&& Supper 104 * , See Lord's Supper*", "&&& the 105 * , See Works of the Law*"}));
    EXPECT_EQ(fileLines(control + "KeyList.fmt"),
              QStringList({"Grace", "Lord's Supper", "Saving Faith Alone", "Works of the Law"}));
    EXPECT_EQ(fileLines(control + "Alias.Fmt"),
              QStringList({" \\&Lord's Supper !!<=> Supper", " \\&Supper !!<=> Lord's Supper", "",
                           " Alias Count = 2, Names = 2"}));
}

TEST_F(NoteSetIndex, AModuleTheCatalogueLacksWritesNothing)
{
    makeSet("Doc", {{"00001 Grace", " &&& Grace - x"}});
    // This replaces the name that makeSet stored. The set exists on disk, so the failure comes
    // from the catalogue lookup alone.
    runner().SourcePathText = "Nothing";
    EXPECT_FALSE(BuildIndexForNoteSet());
    EXPECT_FALSE(QFile::exists(control + "Index.Fmt"));
}

TEST_F(NoteSetIndex, TheRunnerStartsTheNoteSetTools)
{
    // Builders registered by an earlier test would satisfy the checks below, so the registry is
    // emptied before InstallServices fills it.
    SysTool::ResetBuilders();
    Builders::InstallServices();
    for (TProgram action : {TProgram::pgUniqueWordList, TProgram::pgConvertToUniocde, TProgram::pgBuildDictionaryIndex,
                            TProgram::pgCreateIndexEntriesFromList, TProgram::pgBuildIndexForNoteset,
                            TProgram::pgExtractFootnotesFromNoteset, TProgram::pgCreateSpellingDictionary})
        EXPECT_TRUE(SysTool::HasBuilder(action)) << int(action);
}

} // namespace
