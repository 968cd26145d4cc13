// The search dialog on the King James module and on a second module compiled
// from part of its text: the hits it puts in the working list and the
// search-results windows it opens.
#include "search/tests/SearchKjvFixture.h"
#include "core/KeyRtns.h"
#include "core/NeighbourServices.h"
#include "textwin/ui/MdiCTL.h"
#include "search/ui/SearchForm.h"
#include "search/ui/SearchUiInstall.h"
#include "shell/ShellCommands.h"
#include "textwin/ui/MdiChildHooks.h"
#include "textwin/ui/MdicformCommands.h"

#include "compiler/KjvModule.h"
#include "engine/BibleFil.h"
#include "engine/DLLSrch.h"
#include "textwin/ui/Mdicform.h"

#include "core/ui/CommonControls.h"
#include "shell/Configur.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimer>

namespace {

using SearchForm::TSearch;
using SearchFormTest = SearchKjvFixture;
// One parameter value, so each TEST_P below runs once, with false. The suite name is an alias of
// SearchKjvFixture, which is where host, engine, made, dialogs and Make come from.
INSTANTIATE_TEST_SUITE_P(Frame, SearchFormTest, ::testing::Values(false));

// The hits the engine gives the query on its own (what "scripts/bench search"
// prints), with the range of the verses given.
TVerseListArray SearchFormTestEngineHits(TNotePtr bible, const QString &query, bool phrase, int low = 1,
                                         int high = 31102)
{
    // The range lies in the engine and not in the call, so it is set before the search and cleared
    // straight after, before the result is checked. Left in place it would narrow the searches
    // that follow.
    DLLSrch::SetRange(low, high);
    TVerseListArray hits{0};
    const int result = phrase ? DLLSrch::SearchPh(VSN, bible, {}, query, hits)
                              : DLLSrch::SearchWd(VSN, bible, {}, query, hits);
    DLLSrch::ClearRange();
    EXPECT_EQ(result, DLLSrch::srFound) << query.toStdString();
    // Entry 0 holds the number of hits and the verse numbers follow. Three hits therefore give
    // four entries, and whatever lies behind them is cut off so that two lists can be compared as
    // a whole.
    return hits.mid(0, hits.isEmpty() ? 0 : hits[0] + 1);
}

// Marks a Bible as chosen in the module preselection, as the search's
// module list offers only those.
void SearchFormTestPreselect(TNotePtr bible)
{
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // The lookup makes the module current, the next call marks that current module, and EndAccess
    // closes the access. A failed assertion leaves only this helper, not the test that called it.
    ASSERT_TRUE(catalogue.FindModuleType(VSN, bible));
    catalogue.SetModuleSelected(true);
    catalogue.EndAccess();
}

TVerseListArray SearchFormTestWorkingVerses()
{
    // A copy in the same form as the engine hits, count first and cut to the count, so the two
    // compare directly.
    const TVerseListArray &list = KyvTypes::SearchVerseList;
    return list.mid(0, list.isEmpty() ? 0 : list[0] + 1);
}

TEST_P(SearchFormTest, HitsOfTheDialogAreTheEngines)
{
    // Each row names a range as typed and the verse numbers it must stand for; an empty range is
    // the whole Bible, 1 to 31102. The last two rows meet at 23145 and 23146 without gap or
    // overlap, and they must stay in this order for the sum checked at the end.
    const struct {
        const char *query;
        bool phrase;
        const char *range;
        int low, high;
    } cases[] = {
        {"love", false, "", 1, 31102},
        {"in the beginning", true, "", 1, 31102},
        {"God & created", false, "", 1, 31102},
        {"begat*", false, "", 1, 31102},
        {"love", false, "Gen 1:1 - Mal 4:6", 1, 23145},
        {"love", false, "Mat 1:1 - Rev 22:21", 23146, 31102},
    };
    int total = 0;
    for (const auto &c : cases) {
        const TVerseListArray expected =
            SearchFormTestEngineHits(0, QString::fromUtf8(c.query), c.phrase, c.low, c.high);
        SearchFormTestPreselect(0);
        TSearch dialog;
        // The second argument opens the dialog for words when true and for a phrase when false;
        // the two radio buttons are set to agree with it further down.
        dialog.FormInit(false, !c.phrase);
        dialog.DLText->setEditText(QString::fromUtf8(c.query));
        dialog.WordSearch->setChecked(!c.phrase);
        dialog.PhraseSearch->setChecked(c.phrase);
        dialog.DLSearchRange->setEditText(QString::fromUtf8(c.range));
        // Only modules marked in the preselection are listed, so there is one entry, and it comes
        // up ticked.
        ASSERT_EQ(dialog.DLSearchDataBase->count(), 1);
        EXPECT_EQ(dialog.DLSearchDataBase->item(0)->checkState(), Qt::Checked);
        dialog.CmdOKClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.query;
        // Two empty lists would be equal as well, so the query must have at least one hit for the
        // comparison to mean anything.
        EXPECT_GT(expected[0], 0) << c.query;
        EXPECT_EQ(SearchFormTestWorkingVerses(), expected) << c.query << " " << c.range;
        EXPECT_EQ(host->search_text, QString::fromUtf8(c.query));
        TMdiChild *child = MdiCTL::GetActiveChild();
        // The results window may be the one of an earlier round, so it is entered in the fixture's
        // list only if it is not there yet.
        ASSERT_NE(child, nullptr);
        if (!made.contains(child))
            made.append(child);
        EXPECT_EQ(child->FormId, ctSCH);
        EXPECT_EQ(child->VerseList.mid(0, child->VerseList[0] + 1), expected);
        // The hits of the first part are kept here. The row for the second part adds its own and
        // must reach the count for the whole Bible, which shows that the border neither drops a
        // verse nor counts one twice.
        if (c.low == 1 && c.high == 23145)
            total += expected[0];
        if (c.low == 23146)
            EXPECT_EQ(total + expected[0], SearchFormTestEngineHits(0, QStringLiteral("love"), false)[0]);
    }
}

// Keys typed into a box of the dialog one by one, as a user types them.
void SearchFormTestTypeKeys(QComboBox *box, const QString &text)
{
    // The events go straight to the line edit, with key code 0 and the character as their text,
    // which is what a line edit inserts. setEditText would skip the key handling, and with it a
    // completion that reacts to single keys.
    box->setFocus();
    for (const QChar c : text) {
        QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box->lineEdit(), &down);
        QKeyEvent up(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box->lineEdit(), &up);
    }
    QApplication::processEvents();
}

// A longer pattern and range in the histories stay in the drop-downs: Enter
// searches what was typed ("love", not "loved"), in the typed range.
TEST_P(SearchFormTest, TypedPatternAndRangeAreSearchedAsTypedWithLongerOnesInTheHistory)
{
    KeyRtns::InitialKeyRtns();
    // The guard finalizes the histories even when an assertion leaves the test early.
    const auto histories = qScopeGuard([] { KeyRtns::FinalizeKeyRtns(); });
    // Both entries begin with what is typed later, "love" and "Gen 1:1 - Mal 4", so a box that
    // completes in place would put the longer text there. They are pushed before FormInit, which
    // offers them in the drop-downs.
    KeyRtns::KeyPush(QStringLiteral("loved"), ksSearch);
    KeyRtns::KeyPush(QStringLiteral("Gen 1:1 - Mal 4:6"), ksSearchRange);
    SearchFormTestPreselect(0);
    TSearch dialog;
    dialog.FormInit(false, true);
    ASSERT_NE(dialog.DLText->findText(QStringLiteral("loved")), -1) << "the history is offered";
    ASSERT_NE(dialog.DLSearchRange->findText(QStringLiteral("Gen 1:1 - Mal 4:6")), -1);
    dialog.show();
    dialog.activateWindow();
    dialog.WordSearch->setChecked(true);
    // The box is emptied first, since the keys are added to whatever it holds.
    dialog.DLSearchRange->setEditText(QString());
    SearchFormTestTypeKeys(dialog.DLSearchRange, QStringLiteral("Gen 1:1 - Mal 4"));
    EXPECT_EQ(dialog.DLSearchRange->currentText(), QStringLiteral("Gen 1:1 - Mal 4"));
    dialog.DLText->setEditText(QString());
    // Capitals are tried as well: a completion that ignores case could turn them into the
    // lower-case entry of the history.
    SearchFormTestTypeKeys(dialog.DLText, QStringLiteral("LOVE"));
    EXPECT_EQ(dialog.DLText->currentText(), QStringLiteral("LOVE"));
    dialog.DLText->setEditText(QString());
    SearchFormTestTypeKeys(dialog.DLText, QStringLiteral("love"));
    EXPECT_EQ(dialog.DLText->currentText(), QStringLiteral("love"));
    // Enter goes to the line edit and not to the OK handler, so the whole way from the key to the
    // accepted dialog is covered.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(dialog.DLText->lineEdit(), &enter);
    QApplication::processEvents();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(host->search_text, QStringLiteral("love"));
    // The pattern and the range that were searched now lead their histories, ahead of the longer
    // entries pushed at the start.
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksSearch), QStringLiteral("love"));
    EXPECT_EQ(KeyRtns::KeyGetTopEntry(ksSearchRange), QStringLiteral("Gen 1:1 - Mal 4"));
    // A range ending in "Mal 4" takes in the whole chapter, so it reaches verse 23145 just as "Mal
    // 4:6" does.
    EXPECT_EQ(SearchFormTestWorkingVerses(), SearchFormTestEngineHits(0, QStringLiteral("love"), false, 1, 23145));
}

TEST_P(SearchFormTest, AnUnknownWordOpensTheWheelAndSearchesTheChoice)
{
    SearchFormTestPreselect(0);
    TSearch dialog;
    dialog.FormInit(false, true);
    int asked = 0;
    // The callback takes the place of the modal wheel and must be set before OK is clicked. It
    // leaves the choice in host->search_text and returns true, upon which the dialog searches that
    // word instead of the one typed.
    dialog.RunWordWheel = [&](TNoteType, TNotePtr) {
        ++asked;
        // When the wheel opens, the parser's error text is the word that was not found. The
        // comparison ignores case, so it does not depend on how the engine writes the word.
        EXPECT_EQ(DLLCalls::Parserr().compare(QStringLiteral("lovv"), Qt::CaseInsensitive), 0);
        host->search_text = QStringLiteral("Love");
        return true;
    };
    dialog.DLText->setEditText(QStringLiteral("lovv"));
    dialog.CmdOKClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(SearchFormTestWorkingVerses(), SearchFormTestEngineHits(0, QStringLiteral("love"), false));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // Cancelling the wheel keeps the dialog open with the text selected.
    TSearch again;
    again.FormInit(false, true);
    // Returning false stands for Cancel: no second search is made and the typed word stays in the
    // box.
    again.RunWordWheel = [](TNoteType, TNotePtr) { return false; };
    again.DLText->setEditText(QStringLiteral("lovv"));
    again.CmdOKClick();
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(again.DLText->currentText(), QStringLiteral("lovv"));
}

TEST_P(SearchFormTest, CapitalsSearchFootnotesForThatQueryOnly)
{
    // A word in capitals counts wherever it stands, also right after an operator as in "x|GOD".
    // "Lord" has a single capital and "A1" a capital with a digit, which is not enough.
    const struct {
        const char *query;
        bool footnotes;
    } cases[] = {
        {"LORD", true}, {"the LORD God", true}, {"Lord", false}, {"A1", false}, {"x|GOD", true}, {"", false},
    };
    // The query is judged against an empty set of options, so a footnote option in the result can
    // come only from the query.
    for (const auto &c : cases)
        EXPECT_EQ(TSearch::OptionsForQuery(QString::fromUtf8(c.query), {}).Contains(dbFootNotes), c.footnotes)
            << c.query;
    // The shared options start empty. If the search for "LORD" wrote its widened options back, the
    // check after it would find the footnote option there.
    KyvTypes::DataBaseOptions = {};
    SearchFormTestPreselect(0);
    TSearch dialog;
    dialog.FormInit(false, true);
    dialog.DLText->setEditText(QStringLiteral("LORD"));
    dialog.CmdOKClick();
    EXPECT_FALSE(KyvTypes::DataBaseOptions.Contains(dbFootNotes));
}

// A second Bible made of the King James verses that speak of love: three
// books of twelve verses.
template <class Engine> TNotePtr SearchFormTestAddLoveBible(Engine &engine)
{
    QStringList loving;
    // The expression matches the whole word in lower case only, so "loved" and "Love" do not
    // qualify a verse. That is why a search for "love" in this module must later hit all of its
    // verses.
    const QRegularExpression word(QStringLiteral("\\blove\\b"));
    for (const QString &verse : KyvTest::KjvVerses())
        if (verse.contains(word) && loving.size() < 36)
            loving << verse;
    // Three books of twelve verses need 36 entries, since the index b * 12 + v below runs up to
    // 35. The helper returns a value, so the fatal ASSERT form cannot be used here.
    EXPECT_EQ(loving.size(), 36);
    const QString root = KyvTest::ScratchDir(QStringLiteral("search-second-module"));
    // The numbers of books, chapters and verses must agree with the table and the loops below:
    // three books with one chapter each, 36 verses in all.
    QStringList def = {"ModuleTitle \"Love test\"", "ModuleShortTitle LUV", "ModuleCode NonStdBible",
                       "LanguageCode English", "NumberOfBooks 3", "NumberOfChapters 3", "NumberOfVerses 36",
                       "DefineContents"};
    QMap<QString, QString> books;
    const char *const table[][2] = {{"Genesis", "Ge"}, {"Ruth", "Ru"}, {"John", "Joh"}};
    for (int b = 0; b < 3; ++b) {
        def << QStringLiteral("%1 %2 1 12").arg(QLatin1String(table[b][0]), QLatin1String(table[b][1])) << "12";
        QStringList lines;
        // Verses are numbered from 1 while the list counts from 0: the second book's 1:1 is
        // loving[12] and its 1:12 is loving[23].
        for (int v = 0; v < 12; ++v)
            lines << QStringLiteral("1:%1 ").arg(v + 1) + loving[b * 12 + v];
        // The text is filed under the short book name, the same one that the definition line
        // carries.
        books[QLatin1String(table[b][1])] = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    const KjvModule::TCompileResult compiled = KjvModule::CompileSource(
        QStringLiteral("LUV"), def.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), books, root + "/src/",
        root + "/luv/");
    EXPECT_TRUE(compiled.Ok) << compiled.Error.toStdString();
    // A failed compilation gives -1, which callers catch by asserting a value of at least 0 before
    // they use it.
    return compiled.Ok ? engine.AddBible(QStringLiteral("LUV"), mcNonStdBible, compiled.ModuleFolder) : -1;
}

TEST_P(SearchFormTest, EachModuleShowsItsOwnHits)
{
    const TNotePtr second = SearchFormTestAddLoveBible(engine);
    ASSERT_GE(second, 0);
    // Both modules must be marked before FormInit, because the list is filled from the
    // preselection.
    SearchFormTestPreselect(0);
    SearchFormTestPreselect(second);

    TSearch dialog;
    dialog.FormInit(false, true);
    ASSERT_EQ(dialog.DLSearchDataBase->count(), 2);
    // Separate results windows are asked for, so the hits of one module do not replace those of
    // the other.
    dialog.SchWindow->setChecked(true);
    dialog.CmdSelectAllClick();
    EXPECT_FALSE(dialog.CmdSetRange->isEnabled()) << "a Bible and a non-standard Bible share no range";
    dialog.DLText->setEditText(QStringLiteral("love"));
    dialog.CmdOKClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    QList<TMdiChild *> windows;
    // Other windows may be open too, so only those with the form id of search results are
    // collected.
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        if (TMdiChild *child = MdiCTL::GetChildren(i); child && child->FormId == ctSCH)
            windows << child;
    ASSERT_EQ(windows.size(), 2);
    for (TMdiChild *child : windows) {
        if (!made.contains(child))
            made.append(child);
        const TVerseListArray shown = child->VerseList.mid(0, child->VerseList[0] + 1);
        const TNotePtr bible = child->NotePtr;
        // The order of the windows is not assumed: each is compared with the engine's hits for its
        // own module, and the last check makes sure that they belong to different modules.
        EXPECT_TRUE(bible == 0 || bible == second);
        EXPECT_EQ(shown, SearchFormTestEngineHits(bible, QStringLiteral("love"), false, 1, 31102))
            << "module " << bible;
        // Each verse of the second module was picked because it contains the word, hence 36. The
        // King James count of 280 shows that the window did not get the other module's list.
        EXPECT_EQ(shown[0], bible == second ? 36 : 280);
    }
    EXPECT_NE(windows[0]->NotePtr, windows[1]->NotePtr);
}

// Opened over a passage window of another Bible, with nothing selected in
// it, the search ticks the Bible of that window, not the default one.
TEST_P(SearchFormTest, TheBibleOfThePassageWindowInFrontIsTicked)
{
    const TNotePtr second = SearchFormTestAddLoveBible(engine);
    ASSERT_GE(second, 0);
    SearchFormTestPreselect(0);
    SearchFormTestPreselect(second);
    // The second Bible comes first and the default one after it, so ticking a fixed module could
    // pass one round at most.
    for (const TNotePtr bible : {second, TNotePtr(0)}) {
        SCOPED_TRACE(bible);
        TMdiChild *passage = Make(ctVSN, 1, VSN, bible);
        passage->Frame()->show();
        passage->activateWindow();
        QApplication::processEvents();
        // The dialog chooses its Bible by the window in front, so the passage window must really
        // be the active child before FormInit runs.
        ASSERT_EQ(MdiCTL::GetActiveChild(), passage);
        TSearch dialog;
        dialog.FormInit(false, true);
        ASSERT_EQ(dialog.DLSearchDataBase->count(), 2);
        QStringList ticked;
        for (int i = 0; i < dialog.DLSearchDataBase->count(); ++i)
            if (dialog.DLSearchDataBase->item(i)->checkState() == Qt::Checked)
                ticked << dialog.DLSearchDataBase->item(i)->text();
        ASSERT_EQ(ticked.size(), 1);
        // The abbreviation can be read only while the module is current, between the lookup and
        // EndAccess. It opens the entry's text, followed by " - ".
        BibleFil::BibleCtl->FindModuleType(VSN, bible);
        const QString abbreviation = BibleFil::BibleCtl->GetModuleAbr();
        BibleFil::BibleCtl->EndAccess();
        EXPECT_TRUE(ticked.first().startsWith(abbreviation + QStringLiteral(" - "))) << ticked.first().toStdString();
        // The window goes before the next round, so the Bible of one round cannot influence the
        // choice in the next.
        MdiCTL::DeleteChild(passage);
    }
}

// Up and Down step through the module list within its ends, and Space ticks
// the current module as a click does (one module unless several are asked for).
TEST_P(SearchFormTest, TheModuleListStepsWithUpAndDownAndTicksWithSpace)
{
    const TNotePtr second = SearchFormTestAddLoveBible(engine);
    ASSERT_GE(second, 0);
    SearchFormTestPreselect(0);
    SearchFormTestPreselect(second);
    TSearch dialog;
    dialog.FormInit(false, true);
    QListWidget *list = dialog.DLSearchDataBase;
    ASSERT_EQ(list->count(), 2);
    // The event goes directly to the list, so the list needs no keyboard focus. Space carries its
    // character as text, while the arrow keys have none.
    const auto press = [list](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? QStringLiteral(" ") : QString());
        QCoreApplication::sendEvent(list, &event);
        return event.isAccepted();
    };
    const auto checked = [list] {
        QList<int> rows;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked)
                rows << row;
        return rows;
    };
    list->setCurrentRow(0);
    // Each step gives a key and the row expected after it. Up on row 0 and Down on row 1, the
    // last, stay where they are instead of wrapping round.
    const struct {
        Qt::Key key;
        int row;
    } steps[] = {{Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 1}, {Qt::Key_Up, 0}};
    for (const auto &step : steps) {
        press(step.key);
        EXPECT_EQ(list->currentRow(), step.row);
    }
    const QList<int> before = checked();
    ASSERT_EQ(before.size(), 1);
    // The steps above end on row 0, so this Down reaches row 1. Space ticks it and, in
    // single-module mode, takes the tick away from the other row.
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    EXPECT_EQ(checked(), QList<int>{1}) << "one module: the other is unticked";
    dialog.MultiDataBaseSearch->setChecked(true);
    // Back on row 0 with several modules allowed, Space adds this row to the ticked row 1. The
    // second Space removes only row 0 again.
    press(Qt::Key_Up);
    press(Qt::Key_Space);
    EXPECT_EQ(checked(), QList<int>({0, 1})) << "several modules";
    press(Qt::Key_Space);
    EXPECT_EQ(checked(), QList<int>{1}) << "Space unticks again";
}

// Opened over the note editor the dialog proposes the editor's word and,
// for a notes or topic module, searches that module.
TEST_P(SearchFormTest, TheNoteEditorProposesItsWordAndItsModule)
{
    SearchFormTestPreselect(0);
    // A bare widget plays the note editor: it is registered as the active child, and the query
    // below recognizes it by its address. Both must be in place before the dialogs are
    // initialized.
    QWidget editor;
    MdiCTL::AddChild(&editor);
    MdiCTL::SetChildActive(&editor, QStringLiteral("test"));
    Services::NotesQueries.IsBasicEditorForm.Set([&editor](QObject *form) { return form == &editor; });
    int cleared = 0;
    SearchForm::Hooks().SmartMouseClear.Set([&cleared] { ++cleared; });
    // Blanks around the word are trimmed. With IMG the word is proposed but no module is taken
    // over; with TPC a single letter is too short to propose, yet its module is still searched. An
    // empty text gives neither, even for notes.
    const struct {
        const char *text;
        TNoteType noteType;
        const char *proposed;
        TNoteType searched;
    } cases[] = {
        {"  grace ", NTS, "grace", NTS},
        {"mercy", IMG, "mercy", ntUndefined},
        {"x", TPC, "", TPC},
        {"", NTS, "", ntUndefined},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The proposal is set anew for each row, before FormInit asks for it. It refers to the
        // table row, which outlives the loop.
        SearchForm::Hooks().EditorProposal.Set([&c](SearchForm::TEditorProposal &proposal) {
            proposal.Text = QString::fromLatin1(c.text);
            proposal.NoteType = c.noteType;
            proposal.NotePtr = 0;
            return true;
        });
        TSearch dialog;
        dialog.FormInit(false, true);
        EXPECT_EQ(dialog.DLText->currentText(), QString::fromLatin1(c.proposed));
        EXPECT_EQ(dialog.SearchNoteType, c.searched);
    }
    // One clearing for each dialog initialized, so four rows give four.
    EXPECT_EQ(cleared, 4) << "a pending smart mouse move is dropped";
    // These hooks outlive the test and their callbacks refer to its local variables, so they are
    // reset before it ends.
    SearchForm::Hooks().EditorProposal.Reset();
    SearchForm::Hooks().SmartMouseClear.Reset();
    Services::NotesQueries.IsBasicEditorForm.Reset();
    MdiCTL::DeleteChild(&editor);
}

TEST_P(SearchFormTest, ASecondSearchReusesTheResultsWindowAndKeepsItsHistory)
{
    SearchFormTestPreselect(0);
    // Each call builds a fresh dialog, so whatever connects two searches must lie in the results
    // window and not in the form. It returns the child that is in front afterwards.
    const auto search = [this](const char *query, bool newWindow) {
        TSearch dialog;
        dialog.FormInit(false, true);
        dialog.SchWindow->setChecked(newWindow);
        dialog.DLText->setEditText(QString::fromUtf8(query));
        dialog.CmdOKClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << query;
        TMdiChild *child = MdiCTL::GetActiveChild();
        if (child && !made.contains(child))
            made.append(child);
        return child;
    };
    TMdiChild *first = search("love", false);
    ASSERT_NE(first, nullptr);
    // The first search has no earlier hits to go back to; the same window must have some after the
    // second.
    EXPECT_FALSE(first->PaneHasHistory());
    // Counted after the first search, so the results window is included: reuse keeps the number,
    // and asking for a new window raises it by one.
    const int windows = MdiCTL::GetChildCount();
    TMdiChild *second = search("God & created", false);
    EXPECT_EQ(second, first) << "no new window asked for: the results window is reused";
    EXPECT_EQ(MdiCTL::GetChildCount(), windows);
    EXPECT_TRUE(first->PaneHasHistory()) << "the earlier hits lie in its history";
    EXPECT_EQ(first->VerseList.mid(0, first->VerseList[0] + 1),
              SearchFormTestEngineHits(0, QStringLiteral("God & created"), false));
    TMdiChild *third = search("begat*", true);
    EXPECT_NE(third, first) << "a new window asked for";
    EXPECT_EQ(MdiCTL::GetChildCount(), windows + 1);
}

// A search made through the form from a passage window: once the form
// closes the window that shows the hits is in front with the keyboard (Page
// Down pages them): a new results window when one is asked for, else the
// results window of the first search, reused.
TEST_P(SearchFormTest, TheResultsWindowHasTheKeyboardOnceTheFormCloses)
{
    SearchFormTestPreselect(0);
    // Installs the handlers behind the menu commands, so the form is opened below in the way the
    // shell opens it.
    Search::InstallUiServices();
    TMdiChild *passage = Make(ctVSN, 1);
    passage->Frame()->show();
    // The order matters: the first round opens the results window that the second, without a new
    // one, is to reuse.
    for (const bool newWindow : {true, false}) {
        passage->activateWindow();
        QApplication::processEvents();
        // Unless the passage window starts in front, the checks at the end could pass without the
        // search having moved anything.
        ASSERT_EQ(QApplication::activeWindow(), passage->Frame()) << newWindow;
        // The command runs the form modally and returns only after it closes. The timer is
        // therefore queued beforehand and fires in the form's own event loop, where it fills in
        // the form and clicks OK.
        QTimer::singleShot(0, [newWindow] {
            if (auto *dialog = qobject_cast<TSearch *>(QApplication::activeModalWidget())) {
                dialog->SchWindow->setChecked(newWindow);
                dialog->DLText->setEditText(QStringLiteral("love"));
                dialog->CmdOKClick();
            }
        });
        ShellCommands::Handler(miSearchForWord)(nullptr);
        QApplication::processEvents();
        TMdiChild *active = MdiCTL::GetActiveChild();
        ASSERT_NE(active, nullptr) << newWindow;
        if (!made.contains(active))
            made.append(active);
        EXPECT_NE(active, passage) << newWindow;
        EXPECT_EQ(active->FormId, ctSCH) << "the window shows the hits";
        EXPECT_EQ(QApplication::activeWindow(), active->Frame()) << newWindow;
        ASSERT_NE(QApplication::focusWidget(), nullptr) << newWindow;
        // The active window alone is not enough: the widget that receives the keys must also lie
        // in the results window, or Page Down would go elsewhere.
        EXPECT_EQ(QApplication::focusWidget()->window(), active->Frame()) << newWindow;
    }
    // Handlers and hooks are shared by the whole program, so those installed here are taken out
    // again for the tests that follow.
    ShellCommands::ResetAll();
    MdiChildHooks::Pane.FormSearchActivate.Reset();
    MdicformCommands::Hooks.BookMarks.Reset();
}

TEST_P(SearchFormTest, ModulePickerScreenReaderAndShortScreen)
{
    SearchFormTestPreselect(0);
    // The setting is shared by all dialogs, so it is kept and put back after both values have been
    // tried.
    const bool savedReader = Configur::UserConfiguration.OptScreenReaderMode;
    for (const bool reader : {true, false}) {
        Configur::UserConfiguration.OptScreenReaderMode = reader;
        TSearch dialog;
        dialog.FormInit(false, true);
        // With NoFocus the list can be reached neither by Tab nor by click, so in screen reader
        // mode the module has to be chosen by other means, such as the picker below.
        EXPECT_EQ(dialog.DLSearchDataBase->focusPolicy(), reader ? Qt::NoFocus : Qt::StrongFocus);
    }
    Configur::UserConfiguration.OptScreenReaderMode = savedReader;

    // Select runs the picker (several modules only with the box checked)
    // and searches the first module it ticked.
    TSearch dialog;
    dialog.FormInit(false, true);
    dialog.DLText->setEditText(QStringLiteral("love"));
    // With no module ticked there is nothing to search, so OK is disabled. It has to come back
    // once the picker has ticked one.
    dialog.CmdClearClick();
    EXPECT_FALSE(dialog.CmdOK->isEnabled());
    QList<bool> asked;
    // Takes the place of the modal picker: it records whether several modules were allowed and
    // ticks the first one. The box for several modules is left unchecked, so false is expected.
    dialog.RunModulePicker = [&](bool multiSelect) {
        asked << multiSelect;
        dialog.DLSearchDataBase->item(0)->setCheckState(Qt::Checked);
    };
    dialog.CmdSelectClick();
    EXPECT_EQ(asked, QList<bool>{false});
    EXPECT_EQ(dialog.DLSearchDataBase->currentRow(), 0);
    EXPECT_TRUE(dialog.CmdOK->isEnabled());

    // The module list bears the whole loss of height. On a screen of 400 both the form and the
    // list lose 20; on one of 100 they stop after losing 116, at 304 and 60, so the form never
    // shrinks below its lower limit.
    const struct {
        int screen, height, list;
    } screens[] = {{2000, 420, 176}, {400, 400, 156}, {100, 304, 60}};
    for (const auto &c : screens) {
        TSearch lowered;
        lowered.FitToScreenHeight(c.screen);
        EXPECT_EQ(lowered.height(), c.height) << c.screen;
        EXPECT_EQ(lowered.DLSearchDataBase->height(), c.list) << c.screen;
        EXPECT_EQ(lowered.CmdOK->y(), 30) << "OK stays at the top";
    }
}

TEST_P(SearchFormTest, RightToLeftTypingAndTheSearchTextFont)
{
    SearchFormTestPreselect(0);
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    // The catalogue flag is switched on and then off again, so the second round also leaves the
    // module as left-to-right for the code below.
    for (const bool reversed : {true, false}) {
        ASSERT_TRUE(catalogue.FindModuleType(VSN, 0));
        catalogue.SetModuleReverseText(reversed);
        catalogue.EndAccess();
        TSearch dialog;
        dialog.FormInit(false, true);
        dialog.show();
        for (const QString &letter : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            // The three events share one key code; the text they carry decides what is inserted.
            // In a reversed module each letter goes in front of the earlier ones: a, ba, cba.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, letter);
            QApplication::sendEvent(dialog.DLText->lineEdit(), &press);
        }
        EXPECT_EQ(dialog.DLText->currentText(), reversed ? QStringLiteral("cba") : QStringLiteral("abc"));
        dialog.hide();
    }

    // The Greek font follows the case of the last letter typed.
    TSearch dialog;
    dialog.FormInit(false, true);
    dialog.GreekFontSpecified = true;
    // Digits and blanks at the end are passed over: in "G agaph 12" the last letter is the small
    // h, so the font is Greek. In "agaph G" the capital comes last and brings the normal font
    // back.
    const struct {
        const char *text;
        bool greek;
    } typed[] = {{"agaph", true}, {"agaph G", false}, {"G agaph 12", true}};
    for (const auto &c : typed) {
        dialog.DLText->setEditText(QString::fromUtf8(c.text));
        EXPECT_EQ(dialog.DLText->font().family(), c.greek ? KyvTypes::GreekFont() : KyvTypes::Opt.FontName) << c.text;
    }
    // A font taller than the box makes the box taller; the colours are the
    // search window's.
    QFont big = dialog.DLText->font();
    big.setPointSize(40);
    dialog.DLText->setFont(big);
    // Setting the version again makes the dialog fit the box to its current font. The expected
    // height is taken from the font the box has afterwards, plus 2 pixels.
    dialog.SetSearchVersion(VSN, 0);
    EXPECT_EQ(dialog.DLText->height(), QFontMetrics(dialog.DLText->font()).height() + 2);
    EXPECT_EQ(dialog.DLText->palette().color(QPalette::Base),
              Common::ToQColor(KyvTypes::Opt.BackColor[wcSearchWindow]));
}

// F5 with no bookmark yet tells the user how to add one in an information
// box: nothing is wrong.
TEST_P(SearchFormTest, BookmarksWithoutOneAreNewsNotAnError)
{
    Search::InstallUiServices();
    // A guard does the resetting because the assertions below may leave the test early, and the
    // installed handlers would then reach the next one.
    const auto reset = qScopeGuard([] {
        ShellCommands::ResetAll();
        MdiChildHooks::Pane.FormSearchActivate.Reset();
        MdicformCommands::Hooks.BookMarks.Reset();
    });
    ASSERT_EQ(host->BookMarks, nullptr);
    // The box is counted from here, so messages shown earlier in the test do not matter.
    const qsizetype before = dialogs->Shown().size();
    ShellCommands::Handler(miSearchBookMark)(nullptr);
    ASSERT_EQ(dialogs->Shown().size(), before + 1);
    EXPECT_EQ(dialogs->Shown().last().Type, Platform::TDialogType::Information)
        << dialogs->Shown().last().Text.toStdString();
}

} // namespace

namespace {

// A plain test without the fixture: it looks only at the command table and the two hooks, and
// needs neither engine nor windows.
TEST(SearchUiInstallTest, TheSearchCommandsAreBuilt)
{
    Search::InstallUiServices();
    EXPECT_TRUE(ShellCommands::IsBuilt(miSearchForWord));
    EXPECT_TRUE(ShellCommands::IsBuilt(miSearchForPhrase));
    EXPECT_TRUE(ShellCommands::IsBuilt(miSearchBookMark));
    EXPECT_TRUE(ShellCommands::IsBuilt(miImportVerseList));
    EXPECT_TRUE(ShellCommands::IsBuilt(miExportVerseList));
    EXPECT_TRUE(ShellCommands::IsBuilt(miEditVerseList));
    EXPECT_FALSE(MdiChildHooks::Pane.FormSearchActivate.IsStandIn());
    EXPECT_FALSE(MdicformCommands::Hooks.BookMarks.IsStandIn());
    // Undoes the installation, so a later test finds the commands and hooks as they were without
    // it.
    ShellCommands::ResetAll();
    MdiChildHooks::Pane.FormSearchActivate.Reset();
    MdicformCommands::Hooks.BookMarks.Reset();
}

} // namespace
