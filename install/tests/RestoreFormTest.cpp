// The restore form offscreen: it lists archives by title and restores the one chosen.
#include "InstallFixture.h"

#include "install/ui/RestoreForm.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QKeyEvent>

using namespace ArchiveTest;

TEST_F(InstallTest, RestoreFormListsTitlesAndRestoresTheChosenArchive)
{
    Archive("ABC", {{"Text.Dat", "abc"}});
    Archive("XYZ", {{"Text.Dat", "xyz"}});
    Archive("Common", {{"Text.Dat", "program"}});
    ASSERT_TRUE(KyvTest::WriteAll(archives_ + "ABC.zip", "zip"));

    // Outside developer mode the program's own archives are not offered.
    const bool developer = KyvTypes::DeveloperMarkerFlg;
    KyvTypes::DeveloperMarkerFlg = false;
    TRestr form(archives_);
    KyvTypes::DeveloperMarkerFlg = developer;
    form.show();
    EXPECT_EQ(form.FileNames(), (QStringList{"ABC.801", "XYZ.801"}));
    ASSERT_EQ(form.TitleBox()->count(), 2);
    EXPECT_EQ(form.TitleBox()->item(0)->text(), "ABC title");
    EXPECT_FALSE(form.CmdOK()->isEnabled());

    form.TitleBox()->setCurrentRow(1);
    EXPECT_TRUE(form.CmdOK()->isEnabled());
    form.CmdOK()->click();
    EXPECT_EQ(form.LastRestored(), "XYZ");
    EXPECT_EQ(KyvTest::ReadAll(KyvTypes::SDPath + "XYZ/Text.Dat"), "xyz");
    EXPECT_FALSE(QFileInfo::exists(KyvTypes::SDPath + "ABC"));

    // With nothing chosen, Enter leaves the form.
    EXPECT_FALSE(form.CmdOK()->isEnabled());
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}
