// The compatibility-layer check on fixture system folders, and the answers
// of a start on this system, which names no Windows system folder.
#include "install/Wine.h"

#include "core/KyvTypes.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The detection result is kept outside the fixture, so it is reset after each test; otherwise the
// flag set by one test would answer for the next.
class WineTest : public ::testing::Test {
protected:
    void TearDown() override { Wine::ResetWine(); }

    // Makes empty files, as their names are enough for the check. The folder ends in a slash
    // because file names are appended to it directly.
    QString SystemFolder(const QString &name, const QStringList &files)
    {
        const QString folder = KyvTest::ScratchDir(QStringLiteral("wine-") + name) + QStringLiteral("/system32/");
        QDir().mkpath(folder);
        for (const QString &file : files) {
            QFile f(folder + file);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        }
        return folder;
    }
};

TEST_F(WineTest, DetectionFromTheSystemFiles)
{
    // With all five usual controls present, it takes msisys.ocx or hctrl.ocx beside them to report
    // the layer. One control missing is still taken for Windows; two or more missing counts as the
    // layer, even without a marker.
    const struct {
        const char *name;
        QStringList files;
        bool wine;
    } table[] = {
        {"five-and-marker", {"hhctrl.ocx", "msdxm.ocx", "msscript.ocx", "tdc.ocx", "wshom.ocx", "msisys.ocx"}, true},
        {"five-and-other-marker", {"hhctrl.ocx", "msdxm.ocx", "msscript.ocx", "tdc.ocx", "wshom.ocx", "hctrl.ocx"}, true},
        {"five", {"hhctrl.ocx", "msdxm.ocx", "msscript.ocx", "tdc.ocx", "wshom.ocx"}, false},
        {"four", {"hhctrl.ocx", "msdxm.ocx", "msscript.ocx", "tdc.ocx"}, false},
        {"three", {"hhctrl.ocx", "msdxm.ocx", "tdc.ocx"}, true},
        {"none", {}, true},
    };
    for (const auto &row : table)
        EXPECT_EQ(Wine::IsWineInSystem(QStringLiteral("WineTest"), SystemFolder(row.name, row.files)), row.wine) << row.name;
}

TEST_F(WineTest, MacWrapperNeedsTheFlag)
{
    // The marker file exists from the start, yet both answers stay false until InitialWineFor has
    // set the flag. The folder given to it holds one of the five controls, which is few enough to
    // count as the layer.
    const QString marker = SystemFolder(QStringLiteral("mac"), {QStringLiteral("kyvmacwineskin.id")}) + QStringLiteral("kyvmacwineskin.id");
    EXPECT_FALSE(Wine::IsWine());
    EXPECT_FALSE(Wine::IsWineEmulatorForMac(marker));
    Wine::InitialWineFor(QStringLiteral("WineTest"), SystemFolder(QStringLiteral("three-flag"), {QStringLiteral("tdc.ocx")}));
    EXPECT_TRUE(Wine::IsWine());
    EXPECT_TRUE(Wine::IsWineEmulatorForMac(marker));
    EXPECT_EQ(Wine::GetWineCaption(), QStringLiteral(" [Wine]"));
}

TEST_F(WineTest, ThisSystemIsNeverTakenForTheLayer)
{
    // UDPath is shared by the whole program, so it is put back at the end.
    const QString saved = KyvTypes::UDPath;
    KyvTypes::UDPath = KyvTest::ScratchDir(QStringLiteral("wine-start")) + u'/';
    // An empty MyFiles.Lst is laid out because InitialWine is expected to remove it at the start,
    // even where no layer is found.
    QFile list(KyvTypes::UDPath + QStringLiteral("MyFiles.Lst"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.close();
    Wine::InitialWine(QStringLiteral("InitialKYV"));
    EXPECT_FALSE(Wine::IsWine());
    EXPECT_FALSE(Wine::IsWineEmulatorForMac());
    EXPECT_TRUE(Wine::GetWineCaption().isEmpty());
    EXPECT_FALSE(QFile::exists(KyvTypes::UDPath + QStringLiteral("MyFiles.Lst")));
    KyvTypes::UDPath = saved;
}

} // namespace
