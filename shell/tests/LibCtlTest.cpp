// Library index notes: the line format, the outline parsed from a note of a
// real note set, pruning, and the tree that shows it; the main window's
// View Dictionary command.
#include "search/tests/DictionaryFixture.h"

#include "core/HelpIds.h"
#include "shell/DictLib.h"
#include "shell/LibCtl.h"
#include "shell/MdiFormState.h"
#include "shell/ShellCommands.h"
#include "shell/ui/DictionaryWindows.h"
#include "shell/ui/LibraryTree.h"
#include "textwin/ui/MdiChildHooks.h"

#include <QListWidget>
#include <QTreeWidget>

namespace {

class LibCtlTest : public DictionaryWorldTest {
protected:
    void TearDown() override
    {
        Services::ResetAll();
        DictionaryWorldTest::TearDown();
    }

    // A library module whose index note is Lines; its note pointer.
    TNotePtr CreateLibrary(const QString &abbr, const QStringList &lines)
    {
        const TNotePtr ptr = CreateTextSet(abbr, mcLibraryIndex);
        WriteNote(ptr, 0, lines);
        return ptr;
    }

    // Shows library Lib in the fixture's list and tree.
    bool Show(TNotePtr lib)
    {
        view_.Libraries = &libraries_;
        view_.LibraryItems = &tree_;
        TNoteType type = TPC;
        TNotePtr ptr = lib;
        int nmbr = 0;
        return LibraryTree::ShowLibrary(type, ptr, nmbr, view_);
    }

    static QStringList Outline(const TStringList &outline)
    {
        QStringList lines = outline.ToQStringList();
        for (QString &line : lines)
            line.replace(LibCtl::OutlineSeparator, QLatin1Char('|')).replace(QLatin1Char('\t'), QLatin1Char('>'));
        return lines;
    }

    TLibrary view_;
    QListWidget libraries_;
    QTreeWidget tree_;
    const QStringList libraryNote_{"$Library",
                                   "Bibles",
                                   "  King James \\\\==> KJV 0\\\\",
                                   "   Lost work \\\\==> GONE 3\\\\",
                                   "Empty heading",
                                   "Deep start",
                                   "              Six levels down \\\\==> KJV 1\\\\",
                                   "Last heading"};
};

} // namespace

TEST_F(LibCtlTest, LinesAndHeaders)
{
    struct {
        const char *Line, *Formatted;
    } cases[] = {{"   three", "  three"}, {"  two", "  two"}, {" one", "one"}, {"   ", "   "}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(LibCtl::FormatLibraryLine(c.Line), c.Formatted) << c.Line;
    EXPECT_TRUE(LibCtl::IsLibrary("\\. $LIBRARY"));
    EXPECT_FALSE(LibCtl::IsLibrary("$Index"));
    TStringList lines;
    lines.SetLines({"$Library", "   three", "  two"});
    EXPECT_TRUE(LibCtl::FormatLibrary(lines));
    EXPECT_EQ(lines[1], "  three");
    EXPECT_FALSE(LibCtl::FormatLibrary(lines));
}

TEST_F(LibCtlTest, OutlineDepthsPruningAndDeadLinks)
{
    const TNotePtr lib = CreateLibrary("LIB", libraryNote_);
    ASSERT_TRUE(Show(lib));
    const int cached = DictCtl::FindCached(DictCtl::BuildKey("LIB", 0));
    ASSERT_GE(cached, 0);
    // Three blanks give depth 2; a six-level jump goes one level down; the
    // dead link goes; the empty heading is pruned, the last heading stays.
    EXPECT_EQ(Outline(*DictCtl::CachedEntries(cached)),
              (QStringList{"LIB - LIB words|", ">Bibles|", ">>King James|==> KJV 0", ">Deep start|",
                           ">>Six levels down|==> KJV 1", ">Last heading|"}));
    ASSERT_EQ(tree_.topLevelItemCount(), 1);
    EXPECT_EQ(tree_.topLevelItem(0)->childCount(), 3);
    EXPECT_EQ(tree_.currentItem(), tree_.topLevelItem(0));
    EXPECT_TRUE(tree_.topLevelItem(0)->child(0)->isExpanded() || tree_.topLevelItem(0)->isExpanded());

    // The system library keeps links to modules that are not installed.
    const TNotePtr sysLib = CreateLibrary("SysLib", libraryNote_);
    TStringList outline;
    LibCtl::BuildLibraryOutline("SysLib", libraryNote_.mid(1).replaceInStrings(QRegularExpression("^"), " "), true,
                                outline);
    EXPECT_TRUE(Outline(outline).contains(">>Lost work|==> GONE 3"));
    EXPECT_TRUE(DictLib::IsSystemLibrary(TPC, sysLib));
}

TEST_F(LibCtlTest, AHeadingTogglesAndALinkOpens)
{
    const TNotePtr lib = CreateLibrary("LIB", libraryNote_);
    QStringList followed;
    LibraryTree::FollowLink.Set([&](const QString &link, TNoteType, TNotePtr) {
        followed << link;
        return true;
    });
    ASSERT_TRUE(Show(lib));
    QTreeWidgetItem *bibles = tree_.topLevelItem(0)->child(0);
    tree_.setCurrentItem(bibles);
    const bool expanded = bibles->isExpanded();
    TNoteType outType = ntUndefined;
    TNotePtr outPtr = -1;
    EXPECT_FALSE(LibraryTree::LibraryExec(outType, outPtr, 0, view_));
    EXPECT_NE(bibles->isExpanded(), expanded);
    tree_.setCurrentItem(bibles->child(0));
    EXPECT_TRUE(LibraryTree::LibraryExec(outType, outPtr, 0, view_));
    EXPECT_EQ(followed, QStringList{"==> KJV 0"});
    EXPECT_EQ(outType, TPC);
    EXPECT_EQ(outPtr, lib);
}

// The main window's dictionary commands as the program wires them.
namespace LibCtlTestUnit {

// A main window with the shell's state, for the commands that read it.
class TStateHost : public TDictionaryTestHost, public TMdiFormState {
public:
    QObject *WindowObject() override { return &Sink; }
    void KillTimers() override {}
    void FreeDictionaryForm() override {}
    void CloseWindow() override {}
    bool IsMinimized() const override { return false; }
    void MinimizeForErrorBox() override {}
    void RestoreAfterErrorBox() override {}
    void BringToFrontForSecondCopy() override {}
    void SignalMultiInstance() override {}
    QObject Sink;
};

class ViewDictionaryTest : public DictionaryWorldTest {
protected:
    void SetUp() override
    {
        DictionaryWorldTest::SetUp();
        if (IsSkipped())
            return;
        host_.reset();
        state_ = new TStateHost;
        host_.reset(state_);
        MdiForm = state_;
        KyvTypes::UDPath = root_ + "/Data/";
        DictionaryWindows::Install();
    }
    void TearDown() override
    {
        Dctnry::FinalizationDctnry();
        ShellCommands::ResetAll();
        Services::ResetAll();
        DictionaryWorldTest::TearDown();
    }
    static void ViewDictionary() { ShellCommands::Handler(miViewDictionary)(nullptr); }

    TStateHost *state_ = nullptr;
};

} // namespace LibCtlTestUnit

using LibCtlTestUnit::ViewDictionaryTest;

TEST_F(ViewDictionaryTest, ShowsThePendingIndexOrElseTheDefaultDictionary)
{
    const TNotePtr otw = CreateWordSet("OTW", false);
    const TNotePtr sub = CreateTextSet("SUB");
    WriteNote(sub, 0, {"$Index", "00005 Greek words for love"});
    WriteNote(sub, 5, {"$Index", "00003 agape", "00004 philia"});
    ASSERT_TRUE(ShellCommands::IsBuilt(miViewDictionary));

    // Without a default dictionary and nothing pending, nothing shows.
    BibleFil::BibleCtl->SetDefaultDictionary(-1);
    ViewDictionary();
    TViewDictionary *form = Dctnry::DictionaryForm(false);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());

    // Nothing pending: the default dictionary.
    BibleFil::BibleCtl->SetDefaultDictionary(otw);
    ViewDictionary();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ShownNotePtr(), otw);
    form->hide();

    // An index note opened elsewhere is handed over to the window and shown
    // once; the request is then spent.
    MdiChildHooks::Display.OpenDictionaryIndex(TPC, sub, 5, false);
    EXPECT_EQ(state_->DictionaryNoteType, TPC);
    EXPECT_EQ(state_->DictionaryNoteNmbr, 5);
    ViewDictionary();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ShownNotePtr(), sub);
    EXPECT_EQ(form->ShownNoteNmbr(), 5);
    ASSERT_EQ(form->Dictionary().Items->Count(), 2);
    EXPECT_EQ(form->Dictionary().Items->Strings(0), "agape");
    EXPECT_EQ(state_->DictionaryNoteType, ntUndefined);

    // The maps index of the main window has the maps' help.
    state_->MapNotePtr = sub;
    state_->MapNoteNmbr = 5;
    EXPECT_EQ(form->HelpTopic(), Msgs::HelpViewMapsCharts);
    state_->MapNoteNmbr = 0;
    EXPECT_EQ(form->HelpTopic(), Msgs::HelpViewDictionary);

    // The spent request is not used again: the default dictionary shows.
    form->hide();
    ViewDictionary();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->ShownNotePtr(), otw);
}
