// Desktops with real text windows over the compiled King James module: a
// window saved and loaded again, many times over, comes back where it was,
// also when the desktop is read while the main window is still hidden (as at
// start-up) and saved once it shows; loading a desktop closes the windows of
// the one before; a passage window and a search window come back showing
// what they showed.
#include "shell/Desktop.h"
#include "shell/DesktopLoad.h"
#include "shell/DesktopState.h"
#include "shell/tests/MainWindowFixture.h"
#include "shell/ui/DesktopWindows.h"
#include "textwin/tests/KjvEngine.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"
#include "textwin/ui/Tiling.h"

#include "core/Colours.h"
#include "core/CommonNoteSets.h"
#include "core/NeighbourServices.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFil.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLHT.h"
#include "engine/DLLNotes.h"
#include "engine/tests/NoteStateReset.h"
#include "textwin/TextBox.h"
#include "textwin/ui/DispNote.h"
#include "core/Initial.h"
#include "core/KyvTypes.h"
#include "engine/DLLSrch.h"
#include "testing/TestSupport.h"
#include "core/Services.h"

#include <QApplication>
#include <algorithm>
#include <functional>
#include <QImage>
#include <QPixmap>

namespace {

// Calls back with each widget that is raised.
class TRaiseWatch : public QObject {
public:
    explicit TRaiseWatch(std::function<void(QWidget *)> Raised) : raised_(std::move(Raised)) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ZOrderChange && watched->isWidgetType())
            raised_(static_cast<QWidget *>(watched));
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(QWidget *)> raised_;
};

class DesktopWindowsTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        QString error;
        if (!engine.Start(error)) {
            if (error.isEmpty())
                GTEST_SKIP() << "bible-kjv is not installed";
            FAIL() << error.toStdString();
        }
        savedTitle = Initial::ApplicationTitle();
        Initial::SetApplicationTitle("Valdrune");
        MdiCTL::InstallServiceHooks();
        Tiling::InstallTiling();
        DesktopWindows::Install();
        QDir().mkpath(Desktop::GetDeskTopPath());
        form->DeskTopTitle = "Windows";
        // As after start-up: a load clears EnvLoaded while it reads.
        form->FormShowExitCompleted = true;
        form->move(40, 30);
    }
    void TearDown() override
    {
        if (form) {
            MdiCTL::MdiCloseAll(true);
            QApplication::processEvents();
        }
        TMainWindowTest::TearDown();
        Services::ResetAll();
        DesktopState::Current() = DesktopFile::TDesktop();
        engine.Stop();
        Initial::SetApplicationTitle(savedTitle);
    }

    // The area the text windows take (screen coordinates in the plain frame).
    static WinSys::TWindow ChildArea() { return Tiling::GetWindowChildSize(QStringLiteral("test")); }
    // John 3:16 at Left, Top (desktop coordinates).
    static DesktopFile::TDesktopWindow John316(int left, int top)
    {
        DesktopFile::TDesktopWindow w;
        w.FormId = ctVSN;
        w.NoteType = VSN;
        w.NotePtr = "KJV";
        w.VersionId = "KJV";
        w.NoteNmbr = 26137;
        w.Left = left;
        w.Top = top;
        w.Width = 420;
        w.Height = 260;
        return w;
    }
    // The "Top=" and "Left=" lines of the saved desktop's windows.
    QList<QPoint> SavedPlaces() const
    {
        QStringList lines;
        DesktopFile::LoadDesktopLines(Desktop::GetDeskTopPathAndFileName(form->DeskTopTitle), lines);
        QList<QPoint> places;
        int top = 0;
        for (const QString &line : lines) {
            if (line.startsWith("Top="))
                top = line.mid(4).toInt();
            else if (line.startsWith("Left="))
                places << QPoint(line.mid(5).toInt(), top);
        }
        return places;
    }

    TKjvEngine engine;
    QString savedTitle;
};

// At start-up the desktop is read before the frame shows, while the frame
// still holds the client offset the run before measured. The window comes
// back where it was saved, cycle after cycle.
TEST_F(DesktopWindowsTest, WindowsStayInPlaceOverManySaveAndLoadCycles)
{
    form->show();
    ASSERT_TRUE(DesktopWindows::MakeWindow(John316(ChildArea().L + 30, 20)));
    ASSERT_EQ(MdiCTL::GetChildCount(), 1);
    QApplication::processEvents();
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    const QList<QPoint> first = SavedPlaces();
    ASSERT_EQ(first, QList<QPoint>{QPoint(ChildArea().L + 30, 20)});
    const QString path = Desktop::GetDeskTopPathAndFileName(form->DeskTopTitle);
    for (const bool hiddenWhileRead : {false, true, true, false, true, true}) {
        SCOPED_TRACE(hiddenWhileRead ? "read while the main window is hidden" : "read while it shows");
        if (hiddenWhileRead) {
            form->hide();
            form->ClientOriginYNonMidFormAdjust = 8;
        }
        // A new window refuses a close for a moment (against accidental
        // clicks); the cycle comes later than that.
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            MdiCTL::GetChildren(i)->CloseFlg = true;
        ASSERT_TRUE(DesktopLoad::EnvDeskTopLoad(path, false));
        QApplication::processEvents();
        EXPECT_EQ(MdiCTL::GetChildCount(), 1) << "the windows of the desktop before were closed";
        if (hiddenWhileRead)
            form->ShowFrameWithChildren();
        QApplication::processEvents();
        ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
        EXPECT_EQ(SavedPlaces(), first);
    }
}

// A frame that moves as it first shows (here pushed onto the screen from
// its edge) takes the windows made meanwhile along: they keep their place
// against its client area.
TEST_F(DesktopWindowsTest, WindowsMadeWhileTheFrameIsHiddenFollowItAsItShows)
{
    form->hide();
    form->setGeometry(0, 0, 1000, 400);
    ASSERT_TRUE(DesktopWindows::MakeWindow(John316(30, 50)));
    ASSERT_EQ(MdiCTL::GetChildCount(), 1);
    QWidget *frame = MdiCTL::GetChildren(0)->Frame();
    const auto place = [&] { return frame->geometry().topLeft() - form->ClientArea->mapToGlobal(QPoint(0, 0)); };
    const QPoint before = place();
    form->ShowFrameWithChildren();
    QApplication::processEvents();
    EXPECT_EQ(place(), before);
}

// Under the custom cascade a desktop's windows take its positions once read:
// a window reaching past the bottom of the child area comes back inside it,
// one that fits stays where it was, and the larger is raised first so that
// the smaller ends on top.
TEST_F(DesktopWindowsTest, UnderTheCustomCascadeReadWindowsAreKeptInsideTheAreaAndRaisedBySize)
{
    form->resize(1000, 700);
    form->show();
    form->MdiWinState = wsCustomCascade;
    const WinSys::TWindow a = ChildArea();
    DesktopFile::TDesktopWindow low = John316(a.L + 300, a.H - 100);
    low.Height = 260;
    DesktopFile::TDesktopWindow high = John316(a.L + 10, 10);
    high.Width = 500;
    high.Height = 300;
    ASSERT_TRUE(DesktopWindows::MakeWindow(low));
    ASSERT_TRUE(DesktopWindows::MakeWindow(high));
    QApplication::processEvents();
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        MdiCTL::GetChildren(i)->CloseFlg = true;

    // Each raise of a text window, by the window's outer size at the time.
    QList<QSize> raised;
    TRaiseWatch watch([&](QWidget *widget) {
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            if (MdiCTL::GetChildren(i)->Frame() == widget)
                raised << Tiling::OuterGeometry(widget).size();
    });
    qApp->installEventFilter(&watch);
    ASSERT_TRUE(DesktopLoad::EnvDeskTopLoad(Desktop::GetDeskTopPathAndFileName(form->DeskTopTitle), false));
    QApplication::processEvents();
    qApp->removeEventFilter(&watch);
    ASSERT_EQ(MdiCTL::GetChildCount(), 2);
    QList<QRect> places;
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        places << MdiCTL::GetChildren(i)->Frame()->frameGeometry();
    std::sort(places.begin(), places.end(), [](const QRect &x, const QRect &y) { return x.left() < y.left(); });
    // Places are the decorated windows' outer rectangles.
    EXPECT_EQ(places[0], QRect(a.L + 10, a.T + 10, 500, 300)) << "a window that fits stays";
    EXPECT_EQ(places[1], QRect(a.L + 300, a.T + a.H - 260, 420, 260)) << "moved up to the area's bottom";
    // The cascade raises the larger window, then the smaller; the desktop's
    // own active window may come to the front after that (when its
    // activation is handled depends on the event loop, so it may add a raise
    // of either window at the end).
    bool cascaded = false;
    for (qsizetype i = 0; i + 1 < raised.size(); ++i)
        cascaded = cascaded || (raised[i] == QSize(500, 300) && raised[i + 1] == QSize(420, 260));
    EXPECT_TRUE(cascaded) << "the larger is raised just before the smaller";
}

// At start-up the desktop is read before the main window has ever shown, so
// before it has laid out its areas: the child area is measured for the
// window's real size all the same, and the custom cascade keeps a window
// that fits as it was.
TEST_F(DesktopWindowsTest, ADesktopReadBeforeTheFrameFirstShowsKeepsItsWindowsSizes)
{
    ASSERT_FALSE(form->isVisible());
    form->setGeometry(100, 100, 1000, 700);
    form->MdiWinState = wsCustomCascade;
    const WinSys::TWindow a = ChildArea();
    EXPECT_GT(a.H, 500) << "measured for the main window's size";
    ASSERT_TRUE(DesktopWindows::MakeWindow(John316(a.L + 30, 20)));
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    MdiCTL::GetChildren(0)->CloseFlg = true;
    ASSERT_TRUE(DesktopLoad::EnvDeskTopLoad(Desktop::GetDeskTopPathAndFileName(form->DeskTopTitle), false));
    ASSERT_EQ(MdiCTL::GetChildCount(), 1);
    QWidget *frame = MdiCTL::GetChildren(0)->Frame();
    EXPECT_EQ(Tiling::OuterGeometry(frame).size(), QSize(420, 260));
    const auto place = [&] {
        return Tiling::OuterGeometry(frame).topLeft() - form->ClientArea->mapToGlobal(QPoint(0, 0));
    };
    const QPoint before = place();
    form->ShowFrameWithChildren();
    QApplication::processEvents();
    EXPECT_EQ(frame->frameGeometry().size(), QSize(420, 260)) << "the decorated window has the size it was saved at";
    EXPECT_EQ(place(), before);
}

// Each start makes a new main window and reads the desktop before it has
// ever shown; showing it then adds the window system's border around it.
// The windows keep the places they were saved at, start after start.
TEST_F(DesktopWindowsTest, WindowsKeepTheirPlacesStartAfterStart)
{
    const QString path = Desktop::GetDeskTopPathAndFileName(form->DeskTopTitle);
    QList<QPoint> first;
    for (int start = 0; start < 4; ++start) {
        SCOPED_TRACE(start);
        if (start > 0) {
            MdiCTL::MdiCloseAll(true);
            QApplication::processEvents();
            MakeForm();
            form->DeskTopTitle = "Windows";
        }
        // As at start-up: the frame is given the screen's work area.
        form->setGeometry(0, 0, 1000, 700);
        form->FormShowExitCompleted = true;
        if (start == 0)
            ASSERT_TRUE(DesktopWindows::MakeWindow(John316(ChildArea().L + 30, 20)));
        else
            ASSERT_TRUE(DesktopLoad::EnvDeskTopLoad(path, false));
        ASSERT_EQ(MdiCTL::GetChildCount(), 1);
        form->ShowFrameWithChildren();
        QApplication::processEvents();
        ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
        if (start == 0)
            first = SavedPlaces();
        else
            EXPECT_EQ(SavedPlaces(), first);
        MdiCTL::GetChildren(0)->CloseFlg = true;
    }
}

// What a user sees of a window: its caption, its place and its picture.
struct TDesktopWindowsTestLook {
    QString caption;
    qsizetype history = 0;
    QRect place;
    QImage picture;
};

static QList<TDesktopWindowsTestLook> DesktopWindowsTestLooks(const QString &pictureStem)
{
    QList<TDesktopWindowsTestLook> looks;
    const QString folder = KyvTest::BinaryDir() + "/shell/pictures/";
    QDir().mkpath(folder);
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i) {
        TMdiChild *child = MdiCTL::GetChildren(i);
        QWidget *frame = child->Frame();
        if (child->MWPBox)
            child->MWPBox->PaintRichBoxNow();
        const QImage picture = frame->grab().toImage();
        picture.save(folder + pictureStem + (child->FormId == ctSCH ? "Search" : "Passage") + ".png");
        looks << TDesktopWindowsTestLook{child->FormCaption, child->State.size(), frame->geometry(), picture};
    }
    std::sort(looks.begin(), looks.end(),
              [](const auto &a, const auto &b) { return a.caption < b.caption; });
    return looks;
}

// A John 3:16 window and the search window of "love" are saved, closed and
// read back: each shows the same verses in the same place under the same
// caption, down to the pixel.
TEST_F(DesktopWindowsTest, APassageAndASearchWindowComeBackShowingWhatTheyShowed)
{
    TOpt &opt = KyvTypes::Opt;
    opt.FontName = "DejaVu Sans";
    opt.SetFontSize(12);
    opt.FixedFontName = "DejaVu Sans Mono";
    opt.SetFixedFontSize(10);
    opt.LineSpacing = 100;
    Colours::SetDefaultColours();
    form->resize(1000, 700);
    form->show();
    ASSERT_TRUE(DesktopWindows::MakeWindow(John316(ChildArea().L + 30, 20)));
    DLLSrch::ClearRange();
    TVerseListArray hits;
    ASSERT_EQ(DLLSrch::SearchWd(VSN, 0, {}, "love", hits), 0);
    ASSERT_GT(hits.size(), 1);
    KyvTypes::SearchVerseList = hits;
    form->search_text = "love";
    MdiCTL::TB_Srch(nullptr, VSN, 0, {}, false);
    ASSERT_EQ(MdiCTL::GetChildCount(), 2);
    TMdiChild *search = MdiCTL::GetActiveChild();
    ASSERT_EQ(search->FormId, ctSCH);
    search->Frame()->setGeometry(470, search->Frame()->y() + 40, 400, 300);
    QApplication::processEvents();
    const QList<TDesktopWindowsTestLook> before = DesktopWindowsTestLooks("DesktopBefore");
    ASSERT_TRUE(before[1].caption.contains("<Joh 3:16>")) << before[1].caption.toStdString();
    ASSERT_TRUE(before[0].caption.contains("love")) << before[0].caption.toStdString();

    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
        MdiCTL::GetChildren(i)->CloseFlg = true;
    MdiCTL::MdiCloseAll(true);
    QApplication::processEvents();
    ASSERT_EQ(MdiCTL::GetChildCount(), 0);
    KyvTypes::SearchVerseList = {0};
    form->search_text.clear();

    ASSERT_TRUE(DesktopLoad::EnvDeskTopLoad(Desktop::GetDeskTopPathAndFileName(form->DeskTopTitle), false));
    QApplication::processEvents();
    ASSERT_EQ(MdiCTL::GetChildCount(), 2);
    const QList<TDesktopWindowsTestLook> after = DesktopWindowsTestLooks("DesktopAfter");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(before[i].caption.toStdString() + " / " + after[i].caption.toStdString());
        EXPECT_EQ(after[i].caption, before[i].caption);
        EXPECT_EQ(after[i].history, before[i].history) << "a load adds nothing to a window's history";
        EXPECT_EQ(after[i].place, before[i].place);
        EXPECT_EQ(after[i].picture, before[i].picture);
    }
}

// A desktop that names a module whose folder is gone (deleted by hand, a
// disc taken out): that window is left out, the engine says why once, and
// the desktop's other windows still come.
TEST_F(DesktopWindowsTest, AModuleWhoseFolderIsGoneIsLeftOutOfTheDesktop)
{
    engine.AddBible("GONE", mcBible, KyvTest::ScratchDir("desktop-gone") + "/GONE/", "Gone Version");
    form->resize(1000, 700);
    form->show();
    DesktopFile::TDesktopWindow gone = John316(ChildArea().L + 30, 20);
    gone.NotePtr = "GONE";
    gone.VersionId = "GONE";
    EXPECT_TRUE(DesktopWindows::MakeWindow(gone)) << "the load goes on";
    EXPECT_EQ(MdiCTL::GetChildCount(), 0);
    EXPECT_TRUE(DesktopWindows::MakeWindow(gone));
    EXPECT_TRUE(DesktopWindows::MakeWindow(John316(ChildArea().L + 30, 20)));
    ASSERT_EQ(MdiCTL::GetChildCount(), 1);
    EXPECT_EQ(MdiCTL::GetChildren(0)->FormId, ctVSN);
}

// A passage window at John 3:20 and a commentary's notes window, both
// scrolling together, saved and read back start after start: each window's
// history comes back as it was saved. The passage window, made last, takes
// the notes window along to John 3:20, where the commentary has no note;
// reading the desktop restores the histories, and the windows' being made
// and following one another adds nothing.
TEST_F(DesktopWindowsTest, ACommentaryWindowsHistoryStaysTheSameStartAfterStart)
{
    BibleDatServices::ResetHooks();
    BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
    DLLNotes::ResetHooks();
    DLLNotes::InitializationDLLNotes();
    DispNote::ClearWindowPositions();
    DLLHT::InstallReferenceHooks();
    BibleFil::InstallNoteSetCatalogue();
    Services::TextWindowQueries.HTStrings.Set(&TextBox::HTStrings);
    struct TNoteSetsGo {
        ~TNoteSetsGo()
        {
            DispNote::ClearWindowPositions();
            Services::TextWindowQueries.HTStrings.Reset();
            Common::ResetNoteSetCatalogue();
            ResetNoteState();
            BibleDatServices::ResetHooks();
        }
    } noteSetsGo;

    TNoteControl control;
    BibleFil::InitNotesCtl(control);
    control.ModuleAbr = "GNotes";
    control.ModuleCode = mcNotes;
    control.NoteType = NTS;
    control.AssociatedBibleVersion = "KJV";
    const QString set = KyvTest::ScratchDir("desktop-commentary") + "/GNotes";
    ASSERT_TRUE(BibleFil::SaveNotesCtl(set + "00/v03000", control));
    ASSERT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, set));
    BibleFil::BibleCtl->SetModuleTitle("Notes on the Bible");
    const TNotePtr commentary = BibleFil::BibleCtl->GetModuleNotePtr();
    BibleFil::BibleCtl->EndAccess();
    const int genesis11 = 1, matthew11 = 23146, john316 = 26137, john320 = 26141;
    for (const auto &[verse, text] : QList<std::pair<int, QString>>{
             {genesis11, "The beginning of all things."},
             {matthew11, "The generations of Jesus Christ."},
             {john316, "God gave his Son, that the world might live."}}) {
        TStringList lines;
        lines.SetLines({text});
        ASSERT_TRUE(DLLNotes::NoteTextWrite(NTS, commentary, verse, lines, "2024/05/01 10:30", false, true));
    }

    form->resize(1000, 700);
    form->show();
    // Windows scroll together, as the shipped desktop has it.
    form->SetSyncScrolling(true);
    // The notes window read from Genesis on: a history of two entries; then
    // the passage window, which takes it along (and is the active window,
    // saved last and so read back after it).
    for (int verse : {genesis11, matthew11, john316})
        ASSERT_NE(MdiCTL::TB_Note(nullptr, QString(), NTS, commentary, verse, QString(), false), nullptr);
    DesktopFile::TDesktopWindow passage = John316(ChildArea().L + 10, 10);
    passage.NoteNmbr = john320;
    ASSERT_TRUE(DesktopWindows::MakeWindow(passage));
    QApplication::processEvents();
    ASSERT_EQ(MdiCTL::GetChildCount(), 2);

    const QString path = Desktop::GetDeskTopPathAndFileName(form->DeskTopTitle);
    const auto stacks = [&path] {
        QStringList lines, found;
        DesktopFile::LoadDesktopLines(path, lines);
        for (const QString &line : lines)
            if (line.startsWith("FormId=") || line.startsWith("NoteNmbr=") || line.startsWith("NoteStack=") ||
                line.startsWith("TopicNmbr="))
                found << line;
        return found;
    };
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    const QStringList first = stacks();
    ASSERT_TRUE(first.contains("FormId=ctNTS")) << first.join(" ").toStdString();
    ASSERT_TRUE(first.contains("NoteStack=2")) << first.join(" ").toStdString();
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE(start);
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            MdiCTL::GetChildren(i)->CloseFlg = true;
        MdiCTL::MdiCloseAll(true);
        QApplication::processEvents();
        MakeForm();
        form->DeskTopTitle = "Windows";
        form->setGeometry(0, 0, 1000, 700);
        form->FormShowExitCompleted = true;
        form->SetSyncScrolling(true);
        ASSERT_TRUE(DesktopLoad::EnvDeskTopLoad(path, false));
        ASSERT_TRUE(form->GetSyncScrolling());
        form->ShowFrameWithChildren();
        QApplication::processEvents();
        ASSERT_EQ(MdiCTL::GetChildCount(), 2);
        ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
        EXPECT_EQ(stacks(), first);
    }
}

} // namespace
