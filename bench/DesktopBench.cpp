// Loading a desktop of eight King James passage windows (release build):
// the desktop file is written once through the program's own save, then
// read again and again, each load closing the eight windows of the one
// before and making and painting eight new ones. Median and worst of the
// loads; the target is under 500 ms.
//
//   desktop_bench
#include "bench/BenchTiming.h"
#include "shell/Desktop.h"
#include "shell/DesktopLoad.h"
#include "shell/DesktopState.h"
#include "shell/tests/MainWindowFixture.h"
#include "shell/ui/DesktopWindows.h"
#include "textwin/tests/KjvEngine.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"

#include "core/Initial.h"
#include "core/Services.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

namespace {

constexpr int benchRuns = 10;

TEST(DesktopLoadBench, EightKjvWindows)
{
    struct TWorld : TMainWindowTest {
        void TestBody() override {}
        using TMainWindowTest::form;
        using TMainWindowTest::SetUp;
        using TMainWindowTest::TearDown;
    } world;
    world.SetUp();
    TKjvEngine engine;
    QString error;
    if (!engine.Start(error)) {
        world.TearDown();
        GTEST_SKIP() << (error.isEmpty() ? "bible-kjv is not installed" : error.toStdString());
    }
    Initial::SetApplicationTitle("Valdrune");
    MdiCTL::InstallServiceHooks();
    DesktopWindows::Install();
    QDir().mkpath(Desktop::GetDeskTopPath());
    TMdiForm &form = *world.form;
    form.DeskTopTitle = "Eight";
    form.FormShowExitCompleted = true;
    form.resize(1200, 900);
    form.show();
    // Eight windows on eight books, in two rows.
    const int verses[8] = {1, 1534, 12934, 14946, 23146, 26137, 28102, 30173};
    for (int i = 0; i < 8; ++i) {
        DesktopFile::TDesktopWindow w;
        w.FormId = ctVSN;
        w.NoteType = VSN;
        w.NotePtr = "KJV";
        w.VersionId = "KJV";
        w.NoteNmbr = verses[i];
        w.Left = (i % 4) * 290;
        w.Top = (i / 4) * 300;
        w.Width = 280;
        w.Height = 290;
        ASSERT_TRUE(DesktopWindows::MakeWindow(w));
    }
    QApplication::processEvents();
    ASSERT_TRUE(DesktopLoad::SaveCurrentDesktop());
    const QString path = Desktop::GetDeskTopPathAndFileName("Eight");
    const auto load = [&] {
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            MdiCTL::GetChildren(i)->CloseFlg = true;
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(DesktopLoad::EnvDeskTopLoad(path, false));
        for (int i = 0; i < MdiCTL::GetChildCount(); ++i)
            MdiCTL::GetChildren(i)->Frame()->show();
        QApplication::processEvents();
        const double ms = timer.nsecsElapsed() / 1e6;
        EXPECT_EQ(MdiCTL::GetChildCount(), 8);
        return ms;
    };
    const std::vector<double> times = BenchTiming::WarmRuns(benchRuns, load);
    std::printf("desktop_bench: load of 8 KJV windows, %d runs: median %.1f ms, worst %.1f ms, best %.1f ms %s\n",
                benchRuns, BenchTiming::Median(times), *std::max_element(times.begin(), times.end()),
                BenchTiming::Fastest(times), BenchTiming::Target(BenchTiming::Median(times), 500, "ms").c_str());
    MdiCTL::MdiCloseAll(true);
    QApplication::processEvents();
    world.TearDown();
    Services::ResetAll();
    DesktopState::Current() = DesktopFile::TDesktop();
    engine.Stop();
}

} // namespace
