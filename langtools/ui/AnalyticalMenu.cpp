/*
 * Runs one batch tool picked from a menu, with a wait cursor and a Cancel window around it.
 * InstallItems fills a table of routines indexed by item number, and AnalyticalNTCheck lists the
 * filled slots, turns the choice back into an item number and calls its routine. The tools learn
 * of a cancel by calling a query that TCancelWindow lends them for the length of the run. The
 * table has to be filled before the menu opens, or it offers only Exit.
 */
#include "langtools/ui/AnalyticalMenu.h"

#include "langtools/HebrewLexicon.h"

#include "core/ui/MultipleChoice.h"
#include "langtools/AnalyticalTools.h"
#include "langtools/GreekParsingChecks.h"
#include "langtools/Interlinear.h"
#include "langtools/LiteralCompare.h"
#include "langtools/LiteralExport.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

namespace AnalyticalMenu {

const QString MenuTitle = QStringLiteral("Select Analytical Tools (For: Desktop <Analytical New Testament>)");

// A static inside the function is built at first use, so the table can be filled from any start-up
// code without depending on initialisation order.
std::array<TItemRoutine, ItemCount + 1> &Items()
{
    static std::array<TItemRoutine, ItemCount + 1> items;
    return items;
}

void ResetItems() { Items() = {}; }

// The slot number ties a routine to its caption, so the order of these assignments does not
// matter. Installing again simply overwrites the slots.
void InstallItems()
{
    auto &items = Items();
    items[1] = [] { AnalyticalTools::AnalyticalChapterCheck(QStringLiteral("Ge 1:1"), QStringLiteral("Re 22:21")); };
    items[2] = [] { Interlinear::ExhaustiveCheckAnalyticalNT(QStringLiteral("Mt 1:1"), QStringLiteral("Re 22:21")); };
    items[3] = [] { LiteralExport::ExtractLiteral(QStringLiteral("Ge 1:1"), QStringLiteral("Re 22:21")); };
    items[7] = &LiteralCompare::CompareVersionsWithLiteral;
    items[8] = &GreekParsingChecks::CheckForDefiniteArticleErrors;
    items[9] = &GreekParsingChecks::CheckBaseModuleAnotherVersion;
    items[6] = [] {
        AnalyticalTools::CheckOldTestamentVerbsForCorrectGrammarSymbols(QStringLiteral("Ge 1:1"),
                                                                       QStringLiteral("Mal 4:6"));
    };
    items[4] = [] { HebrewLexicon::BuildGreekLexicon(); };
    items[5] = [] { HebrewLexicon::BuildHebrewLexicon(); };
    items[10] = [] { HebrewLexicon::RunHebrewInterlinearConversionAndInitialParsingTable(); };
    items[11] = [] { HebrewLexicon::RunCreateInitialHebrewParsingTable(); };
}

// The index is the item number, and Exit stands at ItemCount + 1. A new item needs a higher
// ItemCount, a caption before Exit and a slot in InstallItems, all in step.
const QStringList &Captions()
{
    static const QStringList captions = {
        QString(),
        QStringLiteral("1 Old and New  Testament Chapter Check and Create Difference File (*.before with *.exp)"),
        QStringLiteral("2 Exhaustive Check of NT (Mt 1:1 - Re 22:21)"),
        QStringLiteral("3 Create Literal EXP file (Ge 1:1 - Re 22:21)"),
        QStringLiteral("4 Build New Testament Greek Lexicon (Mt 1:1 - Re 22:21)"),
        QStringLiteral("5 Build Old Testament Hebrew Lexicon (Ge 1:1 - Mal 4:6)"),
        QStringLiteral("6 Check Old Testament Verbs For Correct Grammar Symbol and Verse Capitals"),
        QStringLiteral("7 Compare Literal with AV/NKJV/RSV using User Verse List"),
        QStringLiteral("8 Check for Definite Article 3588 Errors"),
        QStringLiteral("9 Check Parsings in version against another version"),
        QStringLiteral("10 Hebrew Interlinear Conversion and Initial Parsing Table"),
        QStringLiteral("11 Create Initial Hebrew Parsing Table"),
        QStringLiteral("Exit"),
    };
    return captions;
}

namespace {

// A small window with a Cancel button while an item runs. The tools ask for
// the answer between verses, most of them without letting window messages
// run, so the question itself lets them through (at most every 100 ms): the
// window paints and its click is seen. The window is modal, so the events let
// through start no other command while the item runs.
class TCancelWindow {
public:
    TCancelWindow()
    {
        window_ = new QDialog(QApplication::activeWindow());
        window_->setObjectName(QStringLiteral("AnalyticalToolCancel"));
        window_->setWindowTitle(QStringLiteral("Analytical Tools"));
        window_->setMinimumWidth(260);
        auto *layout = new QHBoxLayout(window_);
        auto *cancel = new QPushButton(QStringLiteral("Cancel"), window_);
        cancel->setObjectName(QStringLiteral("Cancel"));
        layout->addWidget(cancel);
        QObject::connect(cancel, &QPushButton::clicked, [this] { cancelled_ = true; });
        window_->setModal(true);
        window_->show();
        // Lets the window paint before the routine starts, as the first query may come much later.
        QCoreApplication::processEvents();
        since_.start();
        // The timer restarts after the events have run, so the time they take does not count
        // towards the next 100 ms. Once Cancel is clicked the answer stays true for the rest of
        // this run; the next run has a new object.
        const auto query = [this] {
            if (since_.elapsed() >= 100) {
                QCoreApplication::processEvents();
                since_.restart();
            }
            return cancelled_;
        };
        AnalyticalTools::SetCancelQuery(query);
        HebrewLexicon::SetCancelQuery(query);
    }
    // The queries hold a pointer to this object, so they are taken back before it goes; a tool
    // asking later would otherwise read a dead object.
    ~TCancelWindow()
    {
        AnalyticalTools::SetCancelQuery({});
        HebrewLexicon::SetCancelQuery({});
        delete window_.data();
    }
    // A copy would leave the button and the queries pointing at the first object, and both would
    // delete the one window.
    TCancelWindow(const TCancelWindow &) = delete;
    TCancelWindow &operator=(const TCancelWindow &) = delete;

private:
    // The window's parent may delete it first; the pointer is then null and the delete in the
    // destructor does nothing.
    QPointer<QDialog> window_;
    QElapsedTimer since_;
    bool cancelled_ = false;
};

// The hourglass from the menu's showing until the item has ended.
class TBusyCursor {
public:
    // Qt keeps override cursors on a stack, so each set needs its restore. The destructor gives it
    // on the early return for Exit too.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;
};

} // namespace

// Choices count from 1 over the shown lines, not the item numbers. With only items 2 and 7
// installed, numbers is {2, 7}: choice 2 runs item 7, and choice 3, Exit, is past the end and runs
// nothing.
void AnalyticalNTCheck()
{
    QStringList shown;
    QList<int> numbers;
    for (int item = 1; item <= ItemCount; ++item) {
        if (!Items()[item])
            continue;
        shown << Captions()[item];
        numbers << item;
    }
    shown << Captions()[ItemCount + 1];
    TBusyCursor busy;
    const int chosen = MultipleChoice(MenuTitle, shown, int(shown.size()) - 1);
    if (chosen < 1 || chosen > numbers.size())
        return; // Exit, or the menu closed
    // A copy, so the running routine stays alive even if the table is reset or filled again
    // meanwhile.
    const TItemRoutine routine = Items()[numbers[chosen - 1]];
    // Declared after busy and so destroyed before it: the window closes first, then the cursor
    // returns to normal.
    TCancelWindow cancel;
    routine();
}

} // namespace AnalyticalMenu
