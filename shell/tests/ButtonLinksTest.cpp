// A function-key button's link comes with a desktop, which may come from
// anyone: the main window opens it under the module-link policy.
#include "shell/Desktop.h"
#include "shell/tests/MainWindowFixture.h"

#include "core/IOLibDrives.h"
#include "platform/Launcher.h"

#include <QFileInfo>

namespace {

class ButtonLinksTest : public TMainWindowTest {
protected:
    void SetUp() override
    {
        TMainWindowTest::SetUp();
        Platform::SetProgramLauncher([this](const QString &program, const QStringList &arguments) {
            launches.append(QStringList{program} + arguments);
            return true;
        });
    }
    void TearDown() override
    {
        Platform::SetProgramLauncher(nullptr);
        IOLib::SetVolumeProbe(nullptr);
        TMainWindowTest::TearDown();
    }
    QList<QStringList> launches;
};

TEST_F(ButtonLinksTest, AButtonsLinkTakesTheModuleLinkPolicy)
{
    const QString volume = root + "/volume";
    ASSERT_TRUE(QDir().mkpath(volume + "/Docs"));
    ASSERT_TRUE(QDir().mkpath(Desktop::GetDeskTopPath()));
    ASSERT_TRUE(KyvTest::WriteAll(volume + "/Docs/a.pdf", "%PDF-1.4"));
    IOLib::SetVolumeProbe([&] { return QStringList{volume + "/"}; });
    ASSERT_TRUE(KyvTest::WriteAll(Desktop::GetDeskTopPath() + "Guide.pdf", "%PDF-1.4"));

    // A document on any mounted volume: refused, nothing starts.
    form->OpenLink("?:/Docs/a.pdf");
    form->PlayMedia(MMP, "?:/Docs/a.pdf");
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_TRUE(Shown("Link not opened")) << env->Shown().join('\n').toStdString();
    // A web address asks first; the default answer (No) opens nothing.
    form->OpenLink("https://example.org/x");
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_TRUE(Shown("https://example.org/x"));
    env->Dialogs().Queue(Platform::dbYes);
    form->OpenLink("https://example.org/x");
    // A document beside the desktops opens.
    form->OpenLink("Guide.pdf");
    EXPECT_EQ(launches, QList<QStringList>({{"xdg-open", "https://example.org/x"},
                                            {"xdg-open", QFileInfo(Desktop::GetDeskTopPath() + "Guide.pdf").canonicalFilePath()}}));
}

} // namespace
