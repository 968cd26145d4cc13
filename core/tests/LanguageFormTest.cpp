// The language chooser form, offscreen.
#include "core/KyvTypes.h"
#include "core/Language.h"
#include "core/tests/MessageFileFixture.h"
#include "core/ui/LanguageForm.h"
#include "testing/TestSupport.h"

#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>
#include <memory>

namespace {

using MsgsTest::InstallBlock;

class LanguageForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        setup = KyvTest::ScratchDir("setup") + "/";
        program = KyvTest::ScratchDir("program") + "/";
        env = std::make_unique<MsgsTest::TMsgsEnvironment>(program);
        KyvTypes::SPPath = setup;
        const QStringList lines = InstallBlock("Eng", "KJV", "English") + InstallBlock("Fra", "LSG", "Francais");
        KyvTest::WriteAll(setup + "Install.Msg", (lines.join("\r\n") + "\r\n").toUtf8());
    }
    void TearDown() override
    {
        env.reset();
        KyvTypes::Opt = TOpt();
        KyvTypes::LanguageBibleVersion.clear();
    }
    QString setup;
    QString program;
    std::unique_ptr<MsgsTest::TMsgsEnvironment> env;
};

} // namespace

TEST_F(LanguageForm, SingleLanguageIsNotShown)
{
    KyvTest::WriteAll(program + "Messages.Eng", "_Control\r\n");
    TLanguage form;
    EXPECT_FALSE(form.ShouldShow());
    EXPECT_EQ(form.windowTitle(), "Langue | Taal | Tongue | Sprache");
    ASSERT_EQ(form.Languages->count(), 1);
    EXPECT_EQ(form.Languages->item(0)->checkState(), Qt::Checked);
}

TEST_F(LanguageForm, ChoosingAnotherLanguageAppliesItOnOk)
{
    KyvTest::WriteAll(program + "Messages.Eng", "_Control\r\n");
    KyvTest::WriteAll(program + "Messages.Fra", "_Control\r\n");
    TLanguage form;
    ASSERT_TRUE(form.ShouldShow());
    ASSERT_EQ(form.Languages->count(), 2);
    // Clicking the text of an item makes it the interface language.
    emit form.Languages->itemClicked(form.Languages->item(1));
    EXPECT_EQ(form.Choice().ItemIndex(), 1);
    EXPECT_EQ(form.Languages->currentRow(), 1);
    form.CmdOK->click();
    EXPECT_EQ(KyvTypes::Opt.Language, "Fra");
    EXPECT_EQ(KyvTypes::LanguageBibleVersion, "LSG");
    EXPECT_TRUE(KyvTypes::Opt.LanguageSelected);
    EXPECT_EQ(Language::InstallMessage(1), "Fra text 1");
}

TEST_F(LanguageForm, UntickingTheInterfaceLanguageMovesIt)
{
    KyvTest::WriteAll(setup + "LangEng.801", "x");
    KyvTest::WriteAll(setup + "LangFra.801", "x");
    TLanguage form;
    form.Languages->item(1)->setCheckState(Qt::Checked);
    form.Languages->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(form.Choice().ItemIndex(), 1);
    EXPECT_EQ(form.Languages->currentRow(), 1);
    // Closing the form applies the choice as OK would.
    form.close();
    EXPECT_EQ(KyvTypes::Opt.Language, "Fra");
    EXPECT_EQ(Language::ChosenLanguages().join('|'), "Fra");
}

namespace {

// The rectangle of an item's check box, as the list's style lays it out.
QRect CheckBoxRect(QListWidget *list, int row)
{
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->item(row)->text();
    return list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
}

// A left click as the mouse gives it: press, then release.
void Click(QWidget *widget, QPoint at)
{
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST_F(LanguageForm, MouseOnTheCheckBoxTicksWithoutChoosingTheLanguage)
{
    KyvTest::WriteAll(setup + "LangEng.801", "x");
    KyvTest::WriteAll(setup + "LangFra.801", "x");
    TLanguage form;
    form.show();
    QWidget *viewport = form.Languages->viewport();

    // Ticking a second language keeps the interface language.
    Click(viewport, CheckBoxRect(form.Languages, 1).center());
    EXPECT_EQ(form.Languages->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(form.Choice().ItemIndex(), 0);

    // Removing the tick of the interface language moves it to the first
    // ticked one; the click on the check box does not tick it again.
    Click(viewport, CheckBoxRect(form.Languages, 0).center());
    EXPECT_EQ(form.Languages->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.Choice().ItemIndex(), 1);

    // A click on the text chooses that language and ticks it.
    Click(viewport, form.Languages->visualItemRect(form.Languages->item(0)).center());
    EXPECT_EQ(form.Choice().ItemIndex(), 0);
    EXPECT_EQ(form.Languages->item(0)->checkState(), Qt::Checked);
    form.CmdOK->click();
    EXPECT_EQ(Language::ChosenLanguages().join('|'), "Eng|Fra");
}
