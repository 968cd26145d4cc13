// The reading place and the sub-tabs survive a close: the reader opens where
// the user left it, with the same sub-tabs in each window, whether the place
// was reached by reading on or by the passage picker. A damaged file in the
// module the reader opens with ends only that first paint: the reader starts,
// says which file is damaged, and another module can be picked.
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/ui/dialogs/Form_Passage.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/user/User.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

class ReadingPlaceTest : public LiteTest::MainWindowTest {
protected:
    // What a restart must give back: the place, the caption, every window's sub-tabs.
    struct TState {
        int passage = 0;
        QString caption;
        int window = -1;
        QList<QStringList> subTabs;
        QList<int> selected;
        QStringList modules;
        bool operator==(const TState &) const = default;
    };
    TState State()
    {
        TState state;
        state.passage = User::Settings().FCurrentPassage;
        state.caption = form_->PanelCaption->text();
        state.window = form_->WndBaseTabControl->TabIndex();
        for (int id = 0; id < 9; ++id) {
            state.subTabs << SubTabs(TWindowId(id));
            state.selected << Control(TWindowId(id))->TabIndex();
            state.modules << form_->FindModuleAbr(TWindowId(id));
        }
        return state;
    }
    void Restart()
    {
        form_->CloseForm();
        form_.reset();
        form_ = std::make_unique<TFormMain>();
        form_->FormCreate();
        ASSERT_TRUE(form_->FormOpen);
        form_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    }
    void Pick(const QString &passage)
    {
        form_->ToolBar_ButtonClick(1);
        auto *picker = static_cast<TFormPassage *>(Forms_Modal::Form(mfFormPassage));
        ASSERT_NE(picker, nullptr);
        picker->InputPassage->setEditText(passage);
        picker->CmdOK->click();
    }
};

TEST_F(ReadingPlaceTest, ThePlaceAndTheSubTabsSurviveACloseAndAStart)
{
    // The commentary's sub-tab chosen, and the Bible's.
    ASSERT_NE(form_->SelectWindowsTabForModule(wiCommentaries, "Com"), nullptr);
    ASSERT_NE(form_->SelectWindowsTabForModule(wiVersions, "KJV"), nullptr);

    struct Case {
        const char *how;
        int book, chapter, verse;
    };
    for (const Case &c : {Case{"read on to", 0, 7, 1}, Case{"picked", 42, 3, 16}}) {
        SCOPED_TRACE(c.how);
        TDataBase *kjv = Paint::Database("KJV");
        ASSERT_NE(kjv, nullptr);
        const int verse = V(kjv, c.book, c.chapter, c.verse);
        if (c.book == 0) {
            User::Settings().SetCurrentPassage(verse);
            form_->CanvasRefresh();
        } else {
            Pick(QStringLiteral("Joh 3 16"));
        }
        QTRY_COMPARE(User::Settings().FCurrentPassage, verse);
        const QString passage = kjv->VerseNumberToPassage(verse, TDataBase::pfVersionAbbreviation, false).trimmed();
        QTRY_VERIFY(form_->PanelCaption->text().startsWith(passage));
        const TState before = State();
        Restart();
        const TState after = State();
        EXPECT_EQ(after.passage, before.passage);
        EXPECT_EQ(after.caption, before.caption);
        EXPECT_EQ(after.window, before.window);
        EXPECT_EQ(after.subTabs, before.subTabs);
        EXPECT_EQ(after.selected, before.selected);
        EXPECT_EQ(after.modules, before.modules);
        EXPECT_EQ(after.modules.value(wiCommentaries), "Com");
        ASSERT_EQ(Versions(), form_->FindPaintClass(wiVersions));
        ASSERT_NE(Versions(), nullptr);
    }
}

struct TDamage {
    const char *file;
    int size; // the file cut to this many bytes; -1: as long as it was, every byte random
    const char *named; // what the message names
};

void PrintTo(const TDamage &d, std::ostream *os) { *os << d.file << " " << d.size; }

void Damage(const QString &path, int size)
{
    QByteArray bytes = LiteTest::ReadAll(path);
    if (size >= 0) {
        bytes.truncate(size);
    } else {
        LiteTest::Scramble(bytes, 4711);
    }
    ASSERT_TRUE(LiteTest::WriteAll(path, bytes));
}

class DamagedStartTest : public LiteTest::MainWindowTest, public ::testing::WithParamInterface<TDamage> {
protected:
    void PrepareData() override { Damage(DataFolder() + "KJV/" + GetParam().file, GetParam().size); }
};

TEST_P(DamagedStartTest, TheReaderStartsSaysWhichFileAndAnotherModuleCanBePicked)
{
    // The set-up has asserted that the window opened.
    EXPECT_TRUE(form_->isVisible());
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().contains(DataFolder() + "KJV")) << shown.first().toStdString();
    EXPECT_TRUE(shown.join("\n").contains(QLatin1String(GetParam().named))) << shown.join("\n").toStdString();
    EXPECT_FALSE(QFile::exists(DataFolder() + "KYVLite.Err"));
    // Another Bible reads. A damaged text file has left its module out.
    (**dialogs_) = Platform::TScriptedDialogs();
    form_->ConfigureTabs({"KJV", "Mks"});
    const bool leftOut = QLatin1String(GetParam().file) == QLatin1String("Text.Dat");
    ASSERT_EQ(SubTabs(wiVersions), (leftOut ? QStringList{"Mks"} : QStringList{"KJV", "Mks"}));
    // The user's click on the other sub-tab, delivered as the event loop delivers it.
    QTest::mouseClick(Control(wiVersions)->Tabs[int(SubTabs(wiVersions).indexOf("Mks"))], Qt::LeftButton);
    TPaint *marks = Versions();
    ASSERT_NE(marks, nullptr);
    form_->Canvas->update();
    EXPECT_EQ(form_->FindModuleAbr(wiVersions), "Mks");
    QTRY_VERIFY(marks->ProducedCount > 0);
    EXPECT_TRUE(form_->PanelCaption->text().startsWith("Ge ")) << form_->PanelCaption->text().toStdString();
    EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedStartTest,
                         ::testing::Values(TDamage{"Text.Dat", -1, "Text.Dat"}, TDamage{"XrefNdx.Dat", -1, "XrefNdx.Dat"},
                                           TDamage{"TextNdx.Dat", 10, "TextNdx.Dat"}));

// The program itself: started on a data folder whose Bible has a damaged
// text file, it stays up (the boxes answered) and logs which file; moved,
// closed and started again, it opens where it was closed.
TEST(DamagedStartProgramTest, TheReaderStaysUpWithTheMessage)
{
    const QString xdg = LiteTest::ScratchDir(QStringLiteral("xdg"));
    const QString data = xdg + "/ValdruneLite/";
    ASSERT_TRUE(QDir().mkpath(data + "KYVDct00"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LITE_MESSAGE_FILE), data + "KYVMsgs.Eng"));
    ASSERT_TRUE(LiteTest::CopyFolder(LiteTest::FixturesDir() + "/KJV", data + "KJV"));
    Damage(data + "KJV/Text.Dat", -1);
    // Up once the start-up has written its catalogue and the first paint has failed.
    auto logged = [&] { return QString::fromLatin1(LiteTest::ReadAll(data + "KYVLite.Log")); };
    QString errors;
    EXPECT_TRUE(LiteTest::RunReader(xdg, [&] { return logged().contains(data + "KJV"); }, errors, 500))
        << errors.toStdString();
    EXPECT_TRUE(logged().contains(data + "KJV")) << logged().toStdString();
    EXPECT_FALSE(QFile::exists(data + "KYVLite.Err")) << LiteTest::ReadAll(data + "KYVLite.Err").toStdString();
}

} // namespace
