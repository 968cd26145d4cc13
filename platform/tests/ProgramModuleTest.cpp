// The loader of the program's own modules, on the device module built beside
// this test binary: an entry the module lacks, or an interface number that
// is not the program's, makes the module unusable with the reason, and no
// entry is handed out.
#include "platform/ProgramModule.h"

#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace ProgramModuleTestUnit {

using Platform::TProgramModule;

TProgramModule::TInterface DeviceInterface(int version, std::vector<const char *> entries)
{
    return {"libkyvdevices.so", QStringLiteral("The test feature cannot be used"), QStringLiteral("test module"),
            "KyvDevicesInterfaceVersion", version, std::move(entries)};
}

TEST(ProgramModule, AModuleOfThisBuildHandsOutItsEntries)
{
    TProgramModule module(Platform::ProgramModuleFolder(), DeviceInterface(1, {"KyvDevicesCreate"}));
    EXPECT_EQ(module.Entry("KyvDevicesCreate"), nullptr) << "nothing before the load";
    ASSERT_TRUE(module.Load()) << module.ErrorText().toStdString();
    EXPECT_TRUE(module.ErrorText().isEmpty());
    EXPECT_NE(module.Entry("KyvDevicesCreate"), nullptr);
    EXPECT_EQ(module.Entry("KyvDevicesInterfaceVersion"), nullptr) << "only the entries the interface names";
    EXPECT_EQ(module.FilePath(), QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("libkyvdevices.so"));
}

TEST(ProgramModule, AnEntryMissingOrAnotherInterfaceMakesTheModuleUnusable)
{
    const struct {
        int version;
        std::vector<const char *> entries;
        const char *reason;
    } cases[] = {
        {1, {"KyvDevicesCreate", "KyvDevicesNoSuchEntry"}, "the test module lacks its entries"},
        {2, {"KyvDevicesCreate"}, "the test module is of another version (1, this program needs 2)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reason);
        TProgramModule module(Platform::ProgramModuleFolder(), DeviceInterface(c.version, c.entries));
        EXPECT_FALSE(module.Load());
        EXPECT_FALSE(module.Load()) << "a failed load stays failed";
        const QString expected = QStringLiteral("The test feature cannot be used: %1 (%2)")
                                     .arg(QString::fromLatin1(c.reason), QDir::toNativeSeparators(module.FilePath()));
        EXPECT_EQ(module.ErrorText(), expected);
        EXPECT_EQ(module.Entry("KyvDevicesCreate"), nullptr);
    }
}

} // namespace ProgramModuleTestUnit
