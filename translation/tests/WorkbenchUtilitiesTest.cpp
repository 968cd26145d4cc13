// The workbench's utilities: the auto-replace list, the cost estimate, the
// start-up log in note 8, copying items and handing back a translated part.
#include "HtmlJobFixture.h"

#include "core/WinSysLog.h"
#include "translation/LanguageTranslationCopy.h"
#include "translation/LanguageTranslationMarkers.h"
#include "translation/LanguageTranslationUpdate.h"

using namespace LanguageTranslationTool;

namespace {

using TPair = LanguageTranslationTool::TReplaceList;

// Adds nothing to HtmlJobTest. Dir, Settings, WriteLines, Log, Messages and dialogs_ are used here
// without being declared, so a change to the base fixture reaches all the tests below.
class WorkbenchUtilitiesTest : public HtmlJobTest {};

// Checks that one call replaces in a single pass over the text. What a pair has put in is not
// searched again, neither by the same pair nor by a later one, and letter case does not matter
// when a from word is looked for.
TEST_F(WorkbenchUtilitiesTest, AutoReplaceAppliesEachPairOncePerOccurrence)
{
    struct Case {
        const char *name;
        QList<TPair> pairs;
        QString text;
        QString replaced;
    };
    // With Hope to Esperanza and Esperanza to Hope, the text "Hope" must end as "Esperanza";
    // running the pairs one after the other over the whole text would turn it back into "Hope". In
    // "11" each digit is an occurrence of its own, hence "oneone". Deleting "[sic]" leaves the
    // blanks on both its sides, hence two in a row.
    const Case cases[] = {
        {"a to word holding its from word",
         {{"Radio Hope", "Radio Hope (Radio Esperanza)"}},
         "Escuche radio hope y Radio Hope.",
         "Escuche Radio Hope (Radio Esperanza) y Radio Hope (Radio Esperanza)."},
        {"a later pair does not rewrite an earlier to word",
         {{"Hope", "Esperanza"}, {"Esperanza", "Hope"}},
         "Hope",
         "Esperanza"},
        {"an empty to word deletes", {{"[sic]", ""}}, "Dijo [sic] esto", "Dijo  esto"},
        {"a digit and a mark that placeholders once held",
         {{"1", "one"}, {"!", "\u00A1"}},
         "What!? Chapter 1, verse 11!",
         "What\u00A1? Chapter one, verse oneone\u00A1"},
        {"nothing to replace", {{"Hope", "Esperanza"}}, "What!? No change.", "What!? No change."},
        {"an empty from word is passed over", {{"", "x"}}, "Text", "Text"},
    };
    for (const Case &c : cases) {
        // The list is shared state that AutoReplace reads, so each case replaces it whole and no
        // pair is carried over from the case before.
        ReplaceList = c.pairs;
        EXPECT_EQ(AutoReplace(c.text), c.replaced) << c.name;
    }
}

// Checks where the pairs come from and in which order: those of the settings first, then those of
// a Replace.Lst. Quotes hold a word with blanks together, and a word left without a partner, such
// as Hopeline or "de la", gets an empty to word and so deletes.
TEST_F(WorkbenchUtilitiesTest, TheListComesFromTheSettingsAndReplaceLst)
{
    const QString work = Dir(QStringLiteral("Text"));
    const QString module = Dir(QStringLiteral("Module"));
    Settings[ReplacePairsKey] = QStringLiteral("\"Radio Hope\" \"Radio Hope (Radio Esperanza)\" Hopeline");
    Settings[ReplacePairsClosedCaptionKey] = QStringLiteral("\"Radio Esperanza\" \"Radio Hope\"");
    WriteLines(module + QStringLiteral("/Replace.Lst"), {"Esperanza Hope", "\"de la\""});
    // The working folder has no Replace.Lst at this point, so the module's list is read. The
    // second load below passes the same two folders and finds the working folder's list instead.
    AutoReplaceLoadList(work, module);
    EXPECT_EQ(ReplaceList, QList<TPair>({{"Radio Hope", "Radio Hope (Radio Esperanza)"},
                                                {"Hopeline", ""},
                                                {"Esperanza", "Hope"},
                                                {"de la", ""}}));
    // The working folder's list wins; closed captions take their own pairs.
    WriteLines(work + QStringLiteral("/Replace.Lst"), {"uno one"});
    // The third option switched on makes the next load take the closed-caption pairs in place of
    // the ordinary ones. The result then holds neither "Radio Hope" as a from word nor Hopeline.
    HTMLPrepareOptionsValue = QStringLiteral("0 0 1 0 0");
    AutoReplaceLoadList(work, module);
    EXPECT_EQ(ReplaceList, QList<TPair>({{"Radio Esperanza", "Radio Hope"}, {"uno", "one"}}));
}

TEST_F(WorkbenchUtilitiesTest, CostEstimate)
{
    struct Case {
        QList<int> sizes;
        const char *rate;
        QStringList lines;
    };
    const Case cases[] = {
        {{}, "", {"Translation Estimated Hours: 0", "Translation File Size: 0K",
                  "Translation Estimated Cost at $2.25 per hour: $0.00"}},
        {{1}, "", {"Translation Estimated Hours: 1", "Translation File Size: 1K",
                   "Translation Estimated Cost at $2.25 per hour: $2.25"}},
        // 9000 bytes: 9 K, 9216 bytes, two hours.
        {{8000, 1000}, "$3.10", {"Translation Estimated Hours: 2", "Translation File Size: 9K",
                                 "Translation Estimated Cost at $3.10 per hour: $6.20"}},
        {{7999}, "much", {"Translation Estimated Hours: 2", "Translation File Size: 8K",
                          "Translation Estimated Cost at $2.25 per hour: $4.50"}},
        // A rate past any real one, or no number at all, takes the default.
        {{1}, "1e20", {"Translation Estimated Hours: 1", "Translation File Size: 1K",
                       "Translation Estimated Cost at $2.25 per hour: $2.25"}},
        {{1}, "inf", {"Translation Estimated Hours: 1", "Translation File Size: 1K",
                      "Translation Estimated Cost at $2.25 per hour: $2.25"}},
    };
    // Numbers the cases, so that each gets a folder of its own and the files of an earlier case do
    // not add to its size.
    int n = 0;
    for (const Case &c : cases) {
        const QString folder = Dir(QStringLiteral("Cost%1").arg(++n));
        for (int i = 0; i < c.sizes.size(); ++i)
            ASSERT_TRUE(KyvTest::WriteAll(folder + QStringLiteral("/f%1.Txt").arg(i), QByteArray(c.sizes[i], 'x')));
        Settings[HourlyRateKey] = QLatin1String(c.rate);
        // Log() must hold the three lines of this case alone, since it is compared as a whole.
        ClearLog();
        EXPECT_TRUE(TranslationCost(folder));
        EXPECT_EQ(Log(), c.lines) << n;
    }
    // Cost1 exists, but nothing called "none" was made in it, so the estimate has to fail with a
    // message and not report zero hours as it does for an empty folder.
    EXPECT_FALSE(TranslationCost(Dir(QStringLiteral("Cost1")) + QStringLiteral("/none")));
    EXPECT_TRUE(Messages().last().contains(QStringLiteral("TLanguageTranslationToolForm.TranslationCost Failed for <")));
}

TEST_F(WorkbenchUtilitiesTest, StartupLogNoteKeepsTheLast200LinesAndLeavesTheLogWhole)
{
    TLanguageTranslationToolState state;
    CreateModule(state);
    const QString log = WinSys::GetStartupLogPath();
    for (int count : {150, 250}) {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("2024/03/06 14:05:%1 line %2").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i);
        WriteLines(log, lines);
        ASSERT_TRUE(GetTranslationStartupLog(state.NoteType, state.NotePtr));
        DLLNotes::NoteTextReset();
        const QStringList note = ReadNote(state, StartupLogNote);
        // Stops the test on a wrong size, because first() and the index taken from the size below
        // need a note that is not empty.
        ASSERT_EQ(note.size(), qMin(count, 200)) << count;
        EXPECT_EQ(note.first(), lines[count - note.size()]);
        EXPECT_EQ(note.last(), lines.last());
        // The log is copied and not cut: after the note is written the file still has all its
        // lines, also when the note took just the last 200.
        EXPECT_EQ(FileLines(log).size(), count);
    }
    // With the log gone the call must return false.
    QFile::remove(log);
    EXPECT_FALSE(GetTranslationStartupLog(state.NoteType, state.NotePtr));
}

// Checks what a copied range looks like. An item with a translation gets a heading, its English
// when asked for, the separator and the translation. Item 3 has no translation and comes out as
// its bare English line, while item 2, a lone tab code, is left out and not counted, so four items
// give 3.
TEST_F(WorkbenchUtilitiesTest, CopyGathersItemsWithTheirEnglish)
{
    TLanguageTranslationToolState state;
    CreateModule(state);
    QStringList note{QStringLiteral("\\=")};
    note << Item(1, {"In the beginning"}, {"En el principio"}) << Item(2, {"&#9;"}, {""})
         << Item(3, {"1:1 &#9; 2"}, {""}) << Item(4, {"And God said"}, {"Y dijo Dios"});
    ASSERT_TRUE(WriteNote(state, FirstItemNote, note));
    // Has to come after the note is written and before the copy, which takes its first and last
    // item numbers from the form status.
    ASSERT_TRUE(state.FormCreateInitialFormStatus());
    // These two values are set to be recognized afterwards: copying goes through items 1 to 4, yet
    // must leave the current item and the time stamp as the workbench had them.
    state.FormStatus.CurrentItemNmbr = 4;
    state.NoteTimeStamp = QStringLiteral("kept");

    QStringList text;
    // The whole module, as 0 to 99999 gives after the bounds.
    const int copied = CopyItemsToText(state, state.FormStatus.FirstItemNmbr, state.FormStatus.LastItemNmbr, true, text);
    EXPECT_EQ(copied, 3);
    EXPECT_EQ(text, QStringList({"*** 1 ***", "In the beginning", CopyEnglishSeparator, "En el principio", "1:1 &#9; 2",
                                 "*** 4 ***", "And God said", CopyEnglishSeparator, "Y dijo Dios"}));
    EXPECT_EQ(state.FormStatus.CurrentItemNmbr, 4);
    EXPECT_EQ(state.NoteTimeStamp, QStringLiteral("kept"));
    text.clear();
    // A range of one item without its English: the heading stays, and the separator goes together
    // with the English.
    EXPECT_EQ(CopyItemsToText(state, 4, 4, false, text), 1);
    EXPECT_EQ(text, QStringList({"*** 4 ***", "Y dijo Dios"}));
}

// Follows a part from the clipboard to its file. Three texts and one damaged marker are refused
// without leaving a file, and then the same part is accepted. The order matters, since the
// refusals check that the translated file does not exist yet.
TEST_F(WorkbenchUtilitiesTest, UpdateChecksTheReturnedPartBeforeSavingIt)
{
    const QString work = Dir(QStringLiteral("Text"));
    const QString english = work + QStringLiteral("/Psalms.html");
    WriteLines(english, {"<p>", "Selah", "</p>"});
    GoogleHTMLTranslateFormatter::SetDefaultWorkDirectory(work);
    const QString part = work + QStringLiteral("/Psalms.Xlate.002.Txt");
    const QStringList englishLines{"Blessed is the man", "that walketh not", "in the counsel of the ungodly"};
    WriteLines(part, englishLines);
    // The number is taken from the "002" in the file name, leading zeros dropped.
    EXPECT_EQ(PartNumberOfFile(part), 2);
    // As the service gives it back: the part's name, headers and markers.
    auto returned = [](const QStringList &lines) {
        // The markers are added while the list holds just the text lines, so that the headers and
        // the file name put in afterwards carry none.
        TStringList list;
        list.SetLines(lines);
        MarkerAdd(list);
        AddTranslationHeaders(list);
        list.Insert(0, QStringLiteral("Psalms.Xlate.002.Txt"));
        return list.ToQStringList().join(QLatin1Char('\n'));
    };
    // Upper case serves as the translation: it differs from the English yet keeps the number of
    // lines, and the expected result can be worked out from the source.
    auto pseudo = [](const QStringList &lines) {
        QStringList upper;
        for (const QString &line : lines)
            upper << line.toUpper();
        return upper;
    };
    // Answers true when both texts end in the same line. That holds for the English handed back
    // unchanged, but not for the upper-case text, nor for the one that lost its last line.
    TranslationHooks::Hooks().IsTranslationLimitExceded.Set(
        [](const TStringList &English, const TStringList &Translated, const QString &) {
            return English[English.Count() - 1] == Translated[Translated.Count() - 1];
        });
    // The language code goes between "Xlate" and the part number.
    const QString translatedPart = work + QStringLiteral("/Psalms.Xlate.Spa.002.Txt");
    struct Case {
        const char *name;
        QString clipboard;
        QString refusal;
    };
    const Case refused[] = {
        {"empty clipboard", QString(), "Translated File not on the Clipboard. Clipboard is empty."},
        {"a line dropped", returned(pseudo(englishLines.mid(0, 2))),
         "Lines Dropped in translation of file <" + translatedPart + "> Original 3 Translated 2"},
        {"the English itself", returned(englishLines),
         "Translated File not on the Clipboard but the text is the original untranslated English text."},
    };
    for (const Case &c : refused) {
        // The old script is ended before the new one is made. A plain assignment would construct
        // the new object while the old one was still alive and destroy the old one last. The fresh
        // object also lets the messages be counted per case.
        dialogs_.reset();
        dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
        QString saved;
        EXPECT_FALSE(UpdateTranslatedPart(part, c.clipboard, english, QStringLiteral("Spa"), saved)) << c.name;
        // The target path is handed out on a refusal too, although nothing was written to it.
        EXPECT_EQ(saved, translatedPart);
        EXPECT_FALSE(QFileInfo::exists(translatedPart)) << c.name;
        const QStringList shown = Messages();
        // Two messages are due, the reason and then the advice; the indexes below rely on both
        // being there.
        ASSERT_EQ(shown.size(), 2) << c.name << shown.join(u'\n').toStdString();
        EXPECT_TRUE(shown[0].contains(c.refusal)) << c.name << shown[0].toStdString();
        EXPECT_TRUE(shown[1].contains(QStringLiteral("Contact supervisor about being unable to Translated File <") +
                                      translatedPart + QStringLiteral("> Translate as many")));
    }
    // A marker with a digit too many ("§11" where "§1" is due) is no marker
    // of its line: the part is refused, the line named.
    {
        dialogs_.reset();
        dialogs_ = std::make_unique<Platform::TScopedScriptedDialogs>();
        QString saved;
        // Damages the second line alone, whose marker is §1, and leaves the number of lines right,
        // so that the refusal must come from the marker check.
        const QString wrong =
            returned(pseudo(englishLines)).replace(QStringLiteral("NOT\u00A71"), QStringLiteral("NOT\u00A711"));
        EXPECT_FALSE(UpdateTranslatedPart(part, wrong, english, QStringLiteral("Spa"), saved));
        EXPECT_FALSE(QFileInfo::exists(translatedPart));
        const QStringList shown = Messages();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown[0], QStringLiteral("AA Divided Line <THAT WALKETH NOT\u00A711> at \u00A71"));
        EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Contact supervisor"))) << shown.last().toStdString();
    }
    QString saved;
    EXPECT_TRUE(UpdateTranslatedPart(part, returned(pseudo(englishLines)), english, QStringLiteral("Spa"), saved));
    // The saved file holds the bare text: the name, the headers and the markers that returned()
    // added are gone again.
    EXPECT_EQ(FileLines(translatedPart), pseudo(englishLines));
}

} // namespace
