// The dictionary's speed goals on real data (release build). Two word
// dictionaries are made from the King James module compiled by this build
// tree's compiler, as the dictionary tests make them: "OTW" indexes every Old
// Testament word and "NTW" every New Testament word, each headword pointing
// at the first verse that holds it. Measured:
//   - loading the OTW index into the index cache (target under 30 ms), and
//     the dictionary window opening on OTW with its index not yet cached;
//   - positioning the headword list on typed text (target under 1 ms), for
//     words spread over the whole index;
//   - rebuilding the system dictionary "SysDct" and the system library
//     "SysLib" from both (target under 1 s).
// Median and worst of each.
//
//   dictionary_bench [--gtest_filter=...]
#include "bench/BenchTiming.h"
#include "search/tests/DictionaryFixture.h"

#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/Services.h"
#include "search/ui/Dctnry.h"
#include "shell/Configur.h"
#include "shell/DictLib.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int benchRuns = 15;
constexpr int typedWords = 400;

double Milliseconds(const QElapsedTimer &timer) { return timer.nsecsElapsed() / 1e6; }

void Report(const char *name, const std::vector<double> &times, double targetMs)
{
    const double median = BenchTiming::Median(times);
    std::printf("dictionary_bench: %-52s %4zu runs  median %8.3f ms  worst %8.3f ms  (target %g ms: %s)\n", name,
                times.size(), median, *std::max_element(times.begin(), times.end()), targetMs,
                BenchTiming::Judge(median < targetMs) ? "met" : "MISSED");
}

class TDictionaryBenchWorld : public DictionaryWorldTest {
public:
    void TestBody() override {}

    bool Start()
    {
        SetUp();
        if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure())
            return false;
        KyvTypes::UDPath = root_ + QStringLiteral("/Data/");
        QDir().mkpath(KyvTypes::UDPath);
        LoadMessages();
        DictLib::InstallServiceHooks();
        DictLib::ForgetSystemDictionaryNotePtr();
        DictLib::InitialDictLib();
        Dctnry::Hooks().Request.Set([this] { return request_; });
        Dctnry::Hooks().StoreRequest.Set([this](const TDictionaryRequest &r) { request_ = r; });
        otw_ = CreateWordSet(QStringLiteral("OTW"), false);
        CreateWordSet(QStringLiteral("NTW"), true);
        return otw_ >= 0;
    }

    void Stop()
    {
        Dctnry::FinalizationDctnry();
        DictLib::CompositeDictionaryEntry().Clear();
        DictLib::FinalDictLib();
        DictLib::ForgetSystemDictionaryNotePtr();
        Msgs::EndMessages();
        Services::ResetAll();
        TearDown();
    }

    // The system sets' message lines, as a message file gives them.
    void LoadMessages()
    {
        Msgs::EndMessages();
        const QString file = MsgsTest::WriteMessageFile(
            root_ + QStringLiteral("/Messages.Eng"),
            MsgsTest::MessageFileLines(
                {{Msgs::ControlSystemDictionary, {"unused", "System dictionary", "Exclude: NONE", "Force: NONE"}},
                 {Msgs::ControlLibraryCategories, {"001 Dictionaries", "002 Books", "/*"}},
                 {Msgs::ControlSystemLibraryByAuthor, {"$Library", "Works by author"}},
                 {Msgs::ControlSystemLibraryByContent,
                  {"System library", "$Library", "Languages", "  By author \\\\==> &0 &1\\\\",
                   "  By title \\\\==> &0 &2\\\\", "Dictionaries", "  001", "Books", "  002"}}}));
        Msgs::LoadMessages(file, false);
    }

    TNotePtr otw_ = -1;
    TDictionaryRequest request_;
};

TEST(DictionaryBench, IndexWindowTypedTextAndSystemSets)
{
    TDictionaryBenchWorld world;
    if (!world.Start()) {
        world.Stop();
        GTEST_SKIP() << "no King James module for the word dictionaries";
    }

    // The OTW index into the cache, from its note.
    int entries = 0;
    const std::vector<double> loads = BenchTiming::WarmRuns(benchRuns, [&] {
        DictCtl::UnLoadDictionary(QStringLiteral("OTW"), 0);
        QElapsedTimer timer;
        timer.start();
        const int index = DictCtl::LoadDictionary(QStringLiteral("OTW"), 0, false, true);
        const double ms = Milliseconds(timer);
        EXPECT_GE(index, 0);
        if (TStringList *list = DictCtl::CachedEntries(index))
            entries = list->Count();
        return ms;
    });
    std::printf("dictionary_bench: OTW holds %d headwords\n", entries);
    Report("OTW index loaded into the cache", loads, 30);

    // The window on OTW, its index dropped first, as File > Open > Dictionary
    // finds it the first time.
    TViewDictionary *form = Dctnry::DictionaryForm(true);
    const std::vector<double> opens = BenchTiming::WarmRuns(benchRuns, [&] {
        DictCtl::UnLoadDictionary(QStringLiteral("OTW"), 0);
        form->hide();
        QElapsedTimer timer;
        timer.start();
        form->FormInit(TPC, world.otw_, -1, ftDictionary, 0, 0, 0);
        form->show();
        QCoreApplication::processEvents();
        return Milliseconds(timer);
    });
    EXPECT_EQ(form->Dictionary().Items->Count(), entries);
    Report("dictionary window opened on OTW (index not cached)", opens, 30);

    // Typed words spread over the whole index, each positioning the list.
    const QStringList words = DictionaryFixtureWords(false).keys();
    std::vector<double> typed;
    int missed = 0;
    for (int i = 0; i < typedWords; ++i) {
        const QString word = words[int(qint64(i) * words.size() / typedWords)];
        QElapsedTimer timer;
        timer.start();
        form->EntryBox()->setEditText(word);
        typed.push_back(Milliseconds(timer));
        const QListWidgetItem *chosen = form->HeadwordList()->currentItem();
        if (!chosen || chosen->text() != word)
            ++missed;
    }
    EXPECT_EQ(missed, 0);
    Report("typed text positions the headword list", typed, 1);

    // Both system sets from OTW and NTW, as the [Registry] flags ask.
    const std::vector<double> rebuilds = BenchTiming::WarmRuns(benchRuns / 3 + 1, [&] {
        Configur::IniRegistryWrite(QStringLiteral("RebuildSystemDictionary"), QStringLiteral("1"));
        Configur::IniRegistryWrite(QStringLiteral("RebuildSystemLibrary"), QStringLiteral("1"));
        QElapsedTimer timer;
        timer.start();
        DictLib::BuildSystemDictionaryAndLibrary();
        const double ms = Milliseconds(timer);
        EXPECT_EQ(Configur::IniRegistryRead(QStringLiteral("RebuildSystemDictionary")), QStringLiteral("0"));
        EXPECT_EQ(Configur::IniRegistryRead(QStringLiteral("RebuildSystemLibrary")), QStringLiteral("0"));
        return ms;
    });
    EXPECT_GE(DictLib::GetSystemDictionaryNotePtr(), 0);
    Report("SysDct and SysLib rebuilt from OTW and NTW", rebuilds, 1000);
    world.Stop();
}

} // namespace
