// The set-up host form: its panel in the four colours of set-up (pictures
// beside the assertions), the language chooser shown only for a choice, and
// a whole run through the form with recording folder and copy forms.
#include "SetUpFixture.h"

#include "core/ui/LanguageForm.h"
#include "install/ui/Install.h"
#include "install/ui/InstallUiServices.h"

#include <QFrame>
#include <QImage>

using SetUpTest::SetUpFixture;
using SetUpTest::TLaunch;

TEST_F(SetUpFixture, HostFormPanelShowsEachStep)
{
    TInstall form;
    form.show();
    const QString pictures = KyvTest::ScratchDir(QStringLiteral("install-form"));
    const std::pair<SetUp::TProgressColour, const char *> steps[] = {{SetUp::TProgressColour::Blue, "blue"},
                                                                     {SetUp::TProgressColour::Yellow, "yellow"},
                                                                     {SetUp::TProgressColour::Lime, "lime"},
                                                                     {SetUp::TProgressColour::Red, "red"}};
    for (const auto &[colour, name] : steps) {
        SetUp::SetColour(colour);
        const QImage picture = form.grab().toImage();
        picture.save(pictures + QStringLiteral("/TInstall-") + QLatin1String(name) + QStringLiteral(".png"));
        EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), TInstall::PanelColour(colour)) << name;
    }
    // The form keeps the size it was created with.
    const QSize created = form.size();
    form.resize(created.width() + 200, created.height() + 100);
    EXPECT_EQ(form.size(), created);
    EXPECT_EQ(form.Panel->geometry(), form.rect());
}

TEST_F(SetUpFixture, LanguageChooserShownOnlyForAChoice)
{
    for (const int languages : {1, 2}) {
        WriteInstallSet(languages == 1 ? QStringList{"Eng"} : QStringList{"Eng", "Fra"});
        Language::ResetInstallMessages();
        int shown = 0;
        InstallUi::SetLanguageChooserShow([&](TLanguage &form) {
            ++shown;
            form.CmdOKClick();
        });
        InstallUi::ChooseLanguage();
        InstallUi::SetLanguageChooserShow(nullptr);
        EXPECT_EQ(shown, languages == 1 ? 0 : 1) << languages;
        EXPECT_EQ(SetUp::Title(), "Valdrune");
    }
}

TEST_F(SetUpFixture, WholeRunThroughTheHostForm)
{
    WriteInstallSet();
    Installer::InstallUiServices();
    // The host form around the set-up steps; the folder and copy forms
    // have their own whole-run test.
    UseFormDoubles();
    SetUp::Hooks().Shutdown.Set([this] { ++shutdowns_; });
    Platform::TScopedScriptedDialogs dialogs;
    ASSERT_TRUE(SetUp::DoSetup());
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_EQ(SetUp::State().Colour, SetUp::TProgressColour::Lime);
    EXPECT_EQ(SetUp::State().Caption, "Valdrune " + KyvTypes::ProgramVersion);
    EXPECT_EQ(launches_, (QList<TLaunch>{{program_ + "kyv", {"/regserver"}}, {program_ + "kyv", {}}}));
}
