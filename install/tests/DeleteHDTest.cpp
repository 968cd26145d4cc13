// Deleting a module from disk: its own folders go to the trash, a module
// whose name merely begins the same stays, the entry becomes inactive.
#include "install/DeleteHD.h"
#include "install/tests/SetUpFixture.h"

using namespace SetUpTest;

TEST_F(SetUpFixture, DeletingANoteSetTouchesOnlyItsOwnFolders)
{
    KyvTypes::UDPath = Made(QStringLiteral("User/"));
    const QString notes = Made(QStringLiteral("User/Notes/"));
    for (const char *name : {"ABC00/n00001", "ABC03/n03001", "ABCD00/n00001", "ABCD/Text.Dat"})
        WriteFile(notes + QLatin1String(name));
    WriteFile(notes + QStringLiteral("ABC.Map"), "map");
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    ASSERT_TRUE(catalogue.AddModuleWithNoteType(QStringLiteral("ABC"), NTS));
    ASSERT_TRUE(catalogue.FindModule(QStringLiteral("ABC")));
    catalogue.SetModulePath(notes + QStringLiteral("ABC"));
    catalogue.SetModuleDBCode(dbText);
    catalogue.SetModuleHeader(mhActiveHeader);
    catalogue.EndAccess();

    EXPECT_FALSE(DeleteHD::DeleteModule(QStringLiteral("XYZ")));
    ASSERT_TRUE(DeleteHD::DeleteModule(QStringLiteral("ABC")));
    EXPECT_TRUE(QFileInfo::exists(notes + QStringLiteral("ABCD00/n00001")));
    EXPECT_TRUE(QFileInfo::exists(notes + QStringLiteral("ABCD/Text.Dat")));
    ASSERT_TRUE(catalogue.FindModule(QStringLiteral("ABC")));
    EXPECT_EQ(catalogue.GetModuleHeader(), mhInactiveHeader);
    catalogue.EndAccess();
    // A second call finds no active module.
    EXPECT_FALSE(DeleteHD::DeleteModule(QStringLiteral("ABC")));
    // Moved to the trash when the system has one; never deleted outright.
    if (QFileInfo::exists(notes + QStringLiteral("ABC.Map")))
        EXPECT_EQ(KyvTest::ReadAll(notes + QStringLiteral("ABC.Map")), "map");
}
