// Bookmarks on the King James module: the lines, the dialog's list, Go To,
// the digit keys, and the bookmarks of modules that are not active.
#include "search/tests/SearchKjvFixture.h"
#include "search/ui/BookMark.h"

#include "platform/StringList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// The host's bookmark list is replaced by lines_, from which the dialog takes its bookmarks and to
// which it saves them. A test fills lines_ before it builds the dialog and reads the outcome from
// the dialog or from lines_.
class BookMarkTest : public SearchKjvFixture {
protected:
    void SetUp() override
    {
        SearchKjvFixture::SetUp();
        // After a skip or a fatal failure in the base class the host may not exist, so it must not
        // be touched. TearDown still runs then, hence its own check of the host.
        if (IsSkipped() || HasFatalFailure())
            return;
        host->BookMarks = &lines_;
    }
    void TearDown() override
    {
        // The host holds a plain pointer to a member of this fixture. It is cleared before the
        // base class takes its world down, so that nothing there reaches a list about to be
        // destroyed.
        if (host)
            host->BookMarks = nullptr;
        SearchKjvFixture::TearDown();
    }

    // Builds a line for the King James module at slot 0. The expected values use it too, so most
    // tests do not depend on how a line is written; the first test fixes that.
    QString Line(const char *name, int verse) const
    {
        return BookMark::BookMarkCreate(QString::fromUtf8(name), QString(), VSN, 0, verse, QStringLiteral("SelStart=7"));
    }
    QStringList MainLines() const
    {
        QStringList lines;
        for (int i = 0; i < lines_.Count(); ++i)
            lines << lines_[i];
        return lines;
    }
    static void Press(QWidget *widget, Qt::Key key, const QString &text)
    {
        // sendEvent delivers the key before it returns and does not take ownership, so the event
        // can live on the stack and the effect can be checked at once.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(widget, &press);
    }

    TStringList lines_;
};
INSTANTIATE_TEST_SUITE_P(Frame, BookMarkTest, ::testing::Values(false));

TEST_P(BookMarkTest, LinesAreMadeAndReadBack)
{
    const QString line = Line("My place", 1234);
    // The name stands in quotes, followed by the module, the number and the locator, with a blank
    // at the end of the line.
    EXPECT_EQ(line, QStringLiteral("\"My place\" KJV 1234 SelStart=7 "));
    QString description, language, locator;
    int number = 0;
    TNotePtr notePtr = -1;
    TNoteType noteType = ntUndefined;
    ASSERT_TRUE(BookMark::BookMarkExtract(line, description, language, locator, number, notePtr, noteType));
    EXPECT_EQ(description, QStringLiteral("My place"));
    EXPECT_EQ(locator, QStringLiteral("SelStart=7"));
    EXPECT_EQ(number, 1234);
    EXPECT_EQ(noteType, VSN);
    EXPECT_EQ(notePtr, 0);
    // No active module is called GONE. The type and pointer still hold VSN and 0 from the call
    // before, so the checks below show that a failed call resets them.
    EXPECT_FALSE(BookMark::BookMarkExtract(QStringLiteral("\"x\" GONE 5 SelStart=0 "), description, language,
                                           locator, number, notePtr, noteType));
    EXPECT_EQ(noteType, ntUndefined);
    EXPECT_EQ(notePtr, -1);

    const struct {
        const char *text, *removed;
    } prefixes[] = {{"3-Name", "Name"}, {"12-Name", "12-Name"}, {"-Name", "-Name"}, {"3Name", "3Name"}, {"3-", ""}};
    for (const auto &p : prefixes)
        EXPECT_EQ(BookMark::ShortCutRemove(QString::fromUtf8(p.text)), QString::fromUtf8(p.removed)) << p.text;
    // The input is a whole bookmark line, but the result is only the text shown in the list: the
    // number, a hyphen and the name.
    EXPECT_EQ(BookMark::ShortCutAdd(line, 4), QStringLiteral("4-My place"));
}

TEST_P(BookMarkTest, AddKeepsOneListInNameOrder)
{
    // Beta is added first on purpose: the dialog sorts by name, so Alpha takes row 0 and with it
    // the shortcut 0.
    lines_.Add(Line("Beta", 100));
    lines_.Add(Line("Alpha", 50));
    BookMark::TBookMarks dialog(QString(), VSN, 0, 31102, 9);
    // The proposed name: the module's title and the place's reference.
    EXPECT_TRUE(dialog.NewBookMarkName->text().contains(QStringLiteral(" <Re")) &&
                dialog.NewBookMarkName->text().endsWith(QStringLiteral("22:21>")))
        << dialog.NewBookMarkName->text().toStdString();
    EXPECT_EQ(dialog.BookMarkDescriptions->count(), 2);
    EXPECT_EQ(dialog.BookMarkDescriptions->item(0)->text(), QStringLiteral("0-Alpha"));

    // Under an existing name the place changes and the order stays.
    dialog.NewBookMarkName->setText(QStringLiteral(" Beta "));
    dialog.CmdAddClick();
    EXPECT_EQ(dialog.Lines(), (QStringList{Line("Alpha", 50), BookMark::BookMarkCreate(QStringLiteral("Beta"),
                                                                                       QString(), VSN, 0, 31102,
                                                                                       QStringLiteral("SelStart=9"))}));
    EXPECT_EQ(dialog.BookMarkDescriptions->currentRow(), 1);

    // A new name goes to its place by name, and Go To opens that one.
    dialog.NewBookMarkName->setText(QStringLiteral("Aaron"));
    dialog.CmdAddClick();
    ASSERT_EQ(dialog.BookMarkDescriptions->count(), 3);
    EXPECT_EQ(dialog.BookMarkDescriptions->currentRow(), 0);
    EXPECT_EQ(dialog.BookMarkDescriptions->item(0)->text(), QStringLiteral("0-Aaron"));
    QStringList opened;
    // Exec stands in for the opening of a window: it records the line and reports success.
    dialog.Exec = [&](const QString &line, QString &) {
        opened << line;
        return true;
    };
    dialog.CmdGoToClick();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("\"Aaron\" KJV 31102 SelStart=9")));
    // Going to a bookmark saves the list as Exit does.
    EXPECT_EQ(MainLines().size(), 3);
}

TEST_P(BookMarkTest, GoToOpensThePassage)
{
    const int verse = Verse(QStringLiteral("John 3:16"));
    lines_.Add(Line("Gospel", verse));
    // With an undefined note type there is no current place to mark, so the dialog only serves for
    // going to bookmarks: Add is disabled and the name box hidden.
    BookMark::TBookMarks dialog(QString(), ntUndefined, -1, -1, -1);
    EXPECT_FALSE(dialog.CmdAdd->isEnabled());
    EXPECT_TRUE(dialog.NewBookMarkName->isHidden());
    ASSERT_EQ(dialog.BookMarkDescriptions->currentRow(), 0) << "one bookmark is selected";
    dialog.CmdGoToClick();
    TMdiChild *child = MdiCTL::GetActiveChild();
    ASSERT_NE(child, nullptr);
    // The dialog opened this window, not the fixture, so it is entered in the fixture's list of
    // windows, but not twice.
    if (!made.contains(child))
        made.append(child);
    EXPECT_EQ(child->FormId, ctVSN);
    EXPECT_EQ(child->GetNoteNmbr(), verse);
    // The dialog also keeps the place it went to as a bookmark line of its own, under the name
    // "*".
    EXPECT_TRUE(dialog.BookMarker.startsWith(QStringLiteral("\"*\" KJV ") + QString::number(verse)));
}

TEST_P(BookMarkTest, BookMarksOfInactiveModulesSurviveExit)
{
    const QString gone = QStringLiteral("\"Old notes\" GONE 17 SelStart=0 ");
    lines_.Add(gone);
    lines_.Add(Line("Here", 5));
    BookMark::TBookMarks dialog(QString(), ntUndefined, -1, -1, -1);
    ASSERT_EQ(dialog.BookMarkDescriptions->count(), 1) << "a module that is not active is not offered";
    dialog.CmdExitClick();
    // On exit the list is put together again: the offered bookmarks come first, then the lines of
    // inactive modules, unchanged. If only the offered ones were written back, the others would be
    // lost.
    EXPECT_EQ(MainLines(), (QStringList{Line("Here", 5), gone}));
}

TEST_P(BookMarkTest, BadNamesAreRefused)
{
    BookMark::TBookMarks dialog(QString(), VSN, 0, 1, 0);
    // Blanks alone count as an empty name once trimmed. A quote is refused because quotes mark the
    // ends of the name in a bookmark line. Each refusal shows exactly one message and adds
    // nothing.
    for (const char *name : {"", "   ", "say \"hi\""}) {
        const qsizetype shown = dialogs->Shown().size();
        dialog.NewBookMarkName->setText(QString::fromUtf8(name));
        dialog.CmdAddClick();
        EXPECT_EQ(dialog.BookMarkDescriptions->count(), 0) << name;
        EXPECT_EQ(dialogs->Shown().size(), shown + 1) << name;
    }
}

TEST_P(BookMarkTest, DigitKeysOpenABookMarkButAreTextInTheNameBox)
{
    // The five bookmarks share verse 10, so only the name tells which one a key opened.
    for (const char *name : {"a", "b", "c", "d", "e"})
        lines_.Add(Line(name, 10));
    BookMark::TBookMarks dialog(QString(), VSN, 0, 1, 0);
    QStringList opened;
    dialog.Exec = [&](const QString &line, QString &) {
        opened << line;
        // Exec reports failure here, and the dialog goes on taking keys, which the check of key 9
        // needs.
        return false;
    };
    dialog.NewBookMarkName->clear();
    Press(dialog.NewBookMarkName, Qt::Key_3, QStringLiteral("3"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(dialog.NewBookMarkName->text(), QStringLiteral("3"));

    // Keys count from 0 like the numbers in the list, so 3 means row 3, "d". The rows end at 4,
    // and key 9 therefore opens nothing.
    Press(dialog.BookMarkDescriptions, Qt::Key_3, QStringLiteral("3"));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], Line("d", 10)) << "key 3 opens the fourth bookmark";
    Press(dialog.BookMarkDescriptions, Qt::Key_9, QStringLiteral("9"));
    EXPECT_EQ(opened.size(), 1) << "no tenth bookmark";
}

} // namespace
