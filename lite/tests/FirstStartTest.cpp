// The reader as a new user meets it: started on the folder kyv's device copy
// writes for a user with the King James Bible only, with a damaged module
// among the others, with a bookmark file that is no bookmark, with no cross
// reference module, and again after a search in a Bible that is not among
// the favourites. Each ends with at most one message and a readable window.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/user/Form_BookMark.h"
#include "lite/ui/user/History.h"
#include "lite/ui/user/User.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>

namespace {

using LiteTest::MainWindowTest;

QString KjvOnly() { return LiteTest::FixturesDir() + "/KjvOnly/ValdruneLite"; }

// The folder kyv's copy writes for a user with the King James Bible only
// starts the reader: the KJV is shown, no box opens.
class KjvOnlyStartTest : public LiteTest::ReaderTest {};

TEST_F(KjvOnlyStartTest, TheWindowShowsTheKingJamesBible)
{
    ASSERT_TRUE(QFileInfo(KjvOnly()).isDir()) << "no folder staged: " << KjvOnly().toStdString();
    ASSERT_TRUE(LiteTest::CopyFolder(KjvOnly(), DataFolder()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LITE_MESSAGE_FILE), DataFolder() + "KYVMsgs.Eng"));
    EXPECT_TRUE(QFileInfo(DataFolder() + "KYVDct00").isDir());
    EXPECT_TRUE(QFileInfo(DataFolder() + "KYVLib00").isDir());
    TFormMain form;
    form.FormCreate();
    ASSERT_TRUE(form.FormOpen) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The first window lies inside the screen's available area, frame and all.
    const QRect area = form.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(form.frameGeometry()))
        << form.frameGeometry().x() << "," << form.frameGeometry().y() << " " << form.frameGeometry().width() << "x"
        << form.frameGeometry().height() << " on " << area.width() << "x" << area.height();
    EXPECT_GE(form.width(), 300);
    EXPECT_GE(form.height(), 300);
    EXPECT_EQ(form.FindCurrentModuleAbr(), "KJV");
    QTRY_VERIFY(form.PanelCaption->text().startsWith("Ge 1:1"));
    TPaint *versions = form.FindPaintClass(wiVersions);
    ASSERT_NE(versions, nullptr);
    EXPECT_TRUE(versions->ChapterText.contains("In the beginning God created")) << versions->ChapterText.toStdString();
    EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
    form.CloseForm();
}

TEST(KjvOnlyProgramTest, TheReaderStartsOnTheFolderKyvWrites)
{
    ASSERT_TRUE(QFileInfo(KjvOnly()).isDir());
    const QString xdg = LiteTest::ScratchDir(QStringLiteral("xdg"));
    const QString data = xdg + "/ValdruneLite";
    ASSERT_TRUE(LiteTest::CopyFolder(KjvOnly(), data));
    QString errors;
    EXPECT_TRUE(LiteTest::RunReader(xdg, [&] { return QFile::exists(data + "/KYVLite.Ini"); }, errors))
        << errors.toStdString();
    const QString log = QString::fromLatin1(LiteTest::ReadAll(data + "/KYVLite.Log"));
    EXPECT_FALSE(log.contains("not properly configured")) << log.toStdString();
    EXPECT_TRUE(QString::fromLatin1(LiteTest::ReadAll(data + "/KYVLite.Ini")).contains("KJV"));
}

// The message of a folder kyv never prepared names kyv's own menu items, as
// kyv's message file spells them (without their "&" marks).
class UnpreparedFolderTest : public LiteTest::ReaderTest {};

TEST_F(UnpreparedFolderTest, TheMessageNamesTheMenuItemsKyvHas)
{
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(LITE_MESSAGE_FILE), DataFolder() + "KYVMsgs.Eng"));
    {
        TFormMain form;
        form.FormCreate();
        EXPECT_FALSE(form.FormOpen);
    }
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 1);
    const QString kyvMessages =
        QString::fromUtf8(LiteTest::ReadAll(QStringLiteral(LITE_SOURCE_DIR "/data/Messages.Eng"))).remove(u'&');
    static const QRegularExpression menuItem(QStringLiteral("\"(Tools|Help)/([^\"]+)\""));
    int items = 0;
    for (auto it = menuItem.globalMatch(shown[0]); it.hasNext(); ++items) {
        const QString item = it.next().captured(2);
        EXPECT_TRUE(kyvMessages.contains(QStringLiteral("\r\n") + item)) << item.toStdString();
    }
    EXPECT_EQ(items, 2) << shown[0].toStdString();
}

// A module whose files are damaged: one message names its file and what is
// wrong, its sub-tab is left out, and the other Bibles read on.
class DamagedStartModuleTest : public LiteTest::MainWindowTest {
protected:
    void PrepareData() override
    {
        // The second Bible's text cut short after its record.
        const QString text = DataFolder() + "Mks/Text.Dat";
        QByteArray bytes = LiteTest::ReadAll(text);
        ASSERT_GT(bytes.size(), 64);
        ASSERT_TRUE(LiteTest::WriteAll(text, bytes.left(16)));
        ASSERT_TRUE(LiteTest::WriteAll(DataFolder() + "Mks/Version.Dat", QByteArray(40, 'x')));
        DBGlobal::SetDefaultBaseModules({"KJV", "Mks"});
    }
    void TearDown() override
    {
        DBGlobal::SetDefaultBaseModules({});
        MainWindowTest::TearDown();
    }
};

TEST_F(DamagedStartModuleTest, OneMessageAndTheOtherModulesRead)
{
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 1) << shown.join("\n---\n").toStdString();
    EXPECT_TRUE(shown[0].contains("Mks")) << shown[0].toStdString();
    EXPECT_LT(shown[0].count(u'\n'), 8) << "a message, not a routine list: " << shown[0].toStdString();
    EXPECT_FALSE(SubTabs(wiVersions).contains("Mks"));
    EXPECT_TRUE(SubTabs(wiVersions).contains("KJV"));
    form_->SelectWindowsTabForModule(wiVersions, "KJV");
    form_->CanvasRefresh();
    TPaint *versions = Versions();
    ASSERT_NE(versions, nullptr);
    EXPECT_TRUE(versions->ChapterText.contains("In the beginning")) << versions->ChapterText.toStdString();
}

// A Bible whose text file is damaged while its version record is sound: cut
// short (its index reaches past the end: found as it opens) or every byte
// replaced (codes beyond its word list: found at its first read). Shown at
// the start (the KJV) or picked later (Mks): one message names the module,
// the file and the cause, the module's sub-tabs go from every window and the
// other Bible reads on. Nothing more is said when its place comes up again
// (a repaint, new tabs, a pick, the history).
struct TTextDamage {
    const char *module;
    int size; // Text.Dat cut to this many bytes; -1: every byte random, its length kept
    const char *cause;
};

void PrintTo(const TTextDamage &d, std::ostream *os) { *os << d.module << " " << d.size; }

class DamagedTextFileTest : public LiteTest::MainWindowTest, public ::testing::WithParamInterface<TTextDamage> {
protected:
    void PrepareData() override
    {
        const QString text = DataFolder() + GetParam().module + "/Text.Dat";
        QByteArray bytes = LiteTest::ReadAll(text);
        ASSERT_GT(bytes.size(), 64);
        if (GetParam().size >= 0) {
            bytes.truncate(GetParam().size);
        } else {
            LiteTest::Scramble(bytes, 4711);
        }
        ASSERT_TRUE(LiteTest::WriteAll(text, bytes));
    }
    QString Other() const { return QLatin1String(GetParam().module) == QLatin1String("KJV") ? "Mks" : "KJV"; }
};

TEST_P(DamagedTextFileTest, OneMessageTheModuleLeftOutTheOtherReads)
{
    const QString module = QLatin1String(GetParam().module);
    if (module != "KJV") {
        // Picked once the reader runs (as a search or the library picks it).
        EXPECT_TRUE((**dialogs_).Shown().isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
        form_->SelectOrAddWindowsTabForModule(wiVersions, module);
        form_->CanvasRefresh();
    }
    // (QTest's waits end a test silently on a time-out: these say so.)
    EXPECT_TRUE(QTest::qWaitFor([&] { return !SubTabs(wiVersions).contains(module); }));
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 1) << shown.join("\n---\n").toStdString();
    EXPECT_TRUE(shown[0].contains("The module " + module + " cannot be read")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(DataFolder() + module + "/Text.Dat")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QLatin1String(GetParam().cause))) << shown[0].toStdString();
    EXPECT_LT(shown[0].count(u'\n'), 8) << "a message, not a routine list: " << shown[0].toStdString();
    for (TWindowId id : {wiVersions, wiSearch, wiHypertextXrefs, wiXrefs})
        EXPECT_FALSE(SubTabs(id).contains(module)) << int(id);
    // The other Bible is shown (the one left, or picked) and reads.
    ASSERT_EQ(form_->FindCurrentWindow(), wiVersions);
    if (module == "KJV") {
        // The window left without a sub-tab opens the first Bible that reads.
        ASSERT_EQ(SubTabs(wiVersions).size(), 1);
        TPaint *first = Versions();
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return first->ProducedCount > 0; }));
        EXPECT_FALSE(first->ChapterText.isEmpty());
    }
    form_->SelectOrAddWindowsTabForModule(wiVersions, Other());
    EXPECT_EQ(form_->FindModuleAbr(wiVersions), Other());
    form_->CanvasRefresh();
    TPaint *versions = Versions();
    ASSERT_NE(versions, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return versions->ProducedCount > 0; }));
    EXPECT_FALSE(versions->ChapterText.isEmpty());
    // Its place again, and a new arrangement of the tabs: no second message,
    // no sub-tab for the module.
    User::Settings().SetCurrentPassage(2);
    form_->CanvasRefresh();
    form_->ConfigureTabs({"KJV", "Mks"});
    EXPECT_EQ(SubTabs(wiVersions), (QStringList{Other()}));
    History::Pop(7);
    EXPECT_EQ(form_->SelectOrAddWindowsTabForModule(wiVersions, module), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(LiteTest::ShownTexts(**dialogs_).size(), 1) << LiteTest::ShownTexts(**dialogs_).join("\n---\n").toStdString();
    EXPECT_FALSE(QFile::exists(DataFolder() + "KYVLite.Err"));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedTextFileTest,
                         ::testing::Values(TTextDamage{"KJV", 1000, "of its index reach byte"},
                                           TTextDamage{"KJV", -1, "Text.Dat: "},
                                           TTextDamage{"Mks", 200, "of its index reach byte"},
                                           TTextDamage{"Mks", -1, "Text.Dat: "}));

// The Xrefs window of a user without a cross-reference module: painted again
// and again, it says once what is missing and shows a page that says what to
// install.
TEST_F(MainWindowTest, TheXrefsWindowWithoutAModuleReportsOnceAndSaysWhatToInstall)
{
    const int before = int((**dialogs_).Shown().size());
    QTest::mouseClick(form_->WndBaseTabControl->Tabs[wiXrefs], Qt::LeftButton);
    ASSERT_EQ(form_->FindCurrentWindow(), wiXrefs);
    for (int i = 0; i < 3; ++i) {
        form_->Canvas->repaint();
        form_->CanvasRefresh();
        QApplication::processEvents();
    }
    User::Settings().SetCurrentPassage(5);
    form_->CanvasRefresh();
    const QList<Platform::TDialogRequest> shown = (**dialogs_).Shown().mid(before);
    ASSERT_EQ(shown.size(), 1) << LiteTest::ShownTexts(**dialogs_).join("\n---\n").toStdString();
    // An information box: a state every new user is in, not a fault, so no routine list.
    EXPECT_EQ(shown[0].Type, Platform::TDialogType::Information);
    EXPECT_TRUE(shown[0].Text.contains("no cross-reference module is installed")) << shown[0].Text.toStdString();
    EXPECT_EQ(shown[0].Text.count(u'\n'), 0) << shown[0].Text.toStdString();
    TPaint *xrefs = form_->FindPaintClass(wiXrefs);
    ASSERT_NE(xrefs, nullptr);
    EXPECT_TRUE(xrefs->ChapterText.contains("No cross-reference module is installed"))
        << xrefs->ChapterText.toStdString();
}

// A search in a Bible that is not among the favourites, then a close and a
// new start: the search window comes back with that Bible's sub-tab and its
// results, without a box.
class NonFavouriteSearchTest : public LiteTest::MainWindowTest {};

TEST_F(NonFavouriteSearchTest, ARestartBringsTheSearchBack)
{
    ASSERT_FALSE(SubTabs(wiSearch).contains("Mks"));
    TUser &user = User::Settings();
    user.FormSearchSave(false, 1, 31102, QString(), "God", "Mks");
    form_->ToolBarButtonSearchCallback();
    ASSERT_EQ(form_->FindCurrentWindow(), wiSearch);
    ASSERT_EQ(form_->FindCurrentModuleAbr(), "Mks");
    TPaint *search = form_->FindPaintClass(wiSearch);
    ASSERT_NE(search, nullptr);
    const QString results = search->ChapterText;
    ASSERT_FALSE(results.isEmpty());
    const int before = int((**dialogs_).Shown().size());
    form_->CloseForm();
    form_.reset();

    form_ = std::make_unique<TFormMain>();
    form_->FormCreate();
    ASSERT_TRUE(form_->FormOpen);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    const QStringList shown = LiteTest::ShownTexts(**dialogs_).mid(before);
    EXPECT_TRUE(shown.isEmpty()) << shown.join("\n---\n").toStdString();
    EXPECT_EQ(form_->FindCurrentWindow(), wiSearch);
    EXPECT_TRUE(SubTabs(wiSearch).contains("Mks"));
    TPaint *again = form_->FindPaintClass(wiSearch);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ModuleAbr, "Mks");
    form_->CanvasRefresh();
    EXPECT_EQ(again->ChapterText, results);
}

// A bookmark whose keys are all in place and one of whose values no one can
// have meant: after the start the window lies on the screen, no larger than
// it and at least 300 wide and high, and its text is readable; the close
// writes back the window as it was shown.
struct TImpossibleValue {
    int line;
    const char *value;
};

void PrintTo(const TImpossibleValue &v, std::ostream *os) { *os << v.line << " " << v.value; }

class ImpossibleBookmarkValueTest : public LiteTest::MainWindowTest,
                                    public ::testing::WithParamInterface<TImpossibleValue> {
protected:
    void PrepareData() override
    {
        QStringList lines;
        for (int i = 0; i < TUser::LineCount; ++i)
            lines << TUser::Key(i);
        lines[2] += "KJV";
        if (GetParam().line != TUser::uScreenSize)
            lines[TUser::uScreenSize] += "640 480";
        lines[GetParam().line] += QLatin1String(GetParam().value);
        ASSERT_TRUE(QDir().mkpath(DataFolder() + "Bookmarks"));
        ASSERT_TRUE(IOLib::SaveToFile(lines, DataFolder() + "Bookmarks/KYVLite Bookmark.Usr"));
    }
};

TEST_P(ImpossibleBookmarkValueTest, TheWindowIsOnTheScreenAndTheTextReadable)
{
    EXPECT_TRUE(LiteTest::ShownTexts(**dialogs_).isEmpty()) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
    const QRect screen = form_->screen()->availableGeometry();
    EXPECT_GE(form_->width(), 300);
    EXPECT_GE(form_->height(), 300);
    EXPECT_LE(form_->width(), screen.width());
    EXPECT_LE(form_->height(), screen.height());
    EXPECT_TRUE(form_->frameGeometry().intersects(screen));
    const TUser &user = User::Settings();
    EXPECT_GE(user.FNormalFontSize, 10.0f);
    EXPECT_LE(user.FNormalFontSize, 80.0f);
    QTRY_VERIFY(form_->PanelCaption->text().startsWith("Ge 1:1"));
    EXPECT_TRUE(Versions()->ChapterText.contains("In the beginning"));
    // Text on the page: dark pixels stand on the light background.
    const QImage page = form_->Canvas->Canvas().Image();
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); y += 3)
        for (int x = 0; x < page.width(); x += 3)
            dark += qGray(page.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);
    const QSize shown = form_->size();
    form_->CloseForm();
    form_.reset();
    QStringList lines;
    IOLib::LoadFromFile(lines, DataFolder() + "Bookmarks/KYVLite Bookmark.Usr");
    ASSERT_EQ(lines.size(), TUser::LineCount);
    EXPECT_EQ(lines[19], QStringLiteral("19ScreenSize=%1 %2").arg(shown.width()).arg(shown.height()));
}

INSTANTIATE_TEST_SUITE_P(Values, ImpossibleBookmarkValueTest,
                         ::testing::Values(TImpossibleValue{19, "99999 -5"}, TImpossibleValue{19, "-800 -600"},
                                           TImpossibleValue{19, "0 0"}, TImpossibleValue{19, "640 40000"},
                                           TImpossibleValue{19, "2147483647 2147483647"}, TImpossibleValue{9, "5000"},
                                           TImpossibleValue{9, "1"}, TImpossibleValue{9, "-24"},
                                           TImpossibleValue{9, "0"}, TImpossibleValue{9, "1e30"}));

// A bookmark file of random bytes: a new user's colours and the default
// Bible, one message naming the file, the file kept in a copy, and a close
// that writes a good bookmark in its place.
class GarbageBookmarkTest : public LiteTest::MainWindowTest {
protected:
    void PrepareData() override
    {
        QByteArray garbage;
        quint32 x = 2463534242u;
        for (int i = 0; i < 3000; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            garbage += char(x & 0xFF);
            if (i % 97 == 0)
                garbage += "\r\n";
        }
        garbage_ = garbage;
        ASSERT_TRUE(QDir().mkpath(DataFolder() + "Bookmarks"));
        ASSERT_TRUE(LiteTest::WriteAll(DataFolder() + "Bookmarks/KYVLite Bookmark.Usr", garbage));
    }
    QByteArray garbage_;
};

TEST_F(GarbageBookmarkTest, ANewUsersSettingsAndReadableText)
{
    const QString path = DataFolder() + "Bookmarks/KYVLite Bookmark.Usr";
    const QStringList shown = LiteTest::ShownTexts(**dialogs_);
    ASSERT_EQ(shown.size(), 1) << shown.join("\n---\n").toStdString();
    EXPECT_TRUE(shown[0].contains("KYVLite Bookmark.Usr")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains("line 1")) << shown[0].toStdString();
    const TUser &user = User::Settings();
    EXPECT_EQ(user.FBackgroundColour, User::DefaultBackgroundColour);
    EXPECT_EQ(user.FNormalTextColour, User::DefaultNormalTextColour);
    EXPECT_EQ(user.FHighlightTextColour, User::DefaultHighlightTextColour);
    EXPECT_EQ(form_->FindCurrentModuleAbr(), "KJV");
    EXPECT_EQ(LiteTest::ReadAll(path + ".damaged"), garbage_);
    // The kept copy is no bookmark to load.
    EXPECT_EQ(Form_BookMark::GetBookmarks(), QStringList{"KYVLite Bookmark"});
    QTRY_VERIFY(form_->PanelCaption->text().startsWith("Ge 1:1"));
    EXPECT_TRUE(Versions()->ChapterText.contains("In the beginning"));
    // Text and canvas differ: dark pixels stand on the light page.
    const QImage page = form_->Canvas->Canvas().Image();
    ASSERT_FALSE(page.isNull());
    int dark = 0;
    for (int y = 0; y < page.height(); y += 3)
        for (int x = 0; x < page.width(); x += 3)
            dark += qGray(page.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50);
    EXPECT_EQ(qGray(page.pixel(page.width() - 2, page.height() - 2)), qGray(User::DefaultBackgroundColour));
    LiteTest::SavePicture(page, "garbage-bookmark.png");

    form_->CloseForm();
    form_.reset();
    QStringList lines;
    IOLib::LoadFromFile(lines, path);
    ASSERT_EQ(lines.size(), TUser::LineCount);
    EXPECT_EQ(lines[8], "08BackgroundColour=Lightyellow");
    EXPECT_EQ(lines[2], "02DefaultVersion=KJV");
    EXPECT_FALSE(QFileInfo::exists(path + ".Usr"));
}

// The bookmark the reader started with, deleted in the bookmark dialog: the
// close still saves the place, and the next start reads it.
TEST_F(MainWindowTest, AfterTheStartBookmarkIsDeletedTheCloseStillSavesThePlace)
{
    const QString path = DataFolder() + "Bookmarks/KYVLite Bookmark.Usr";
    User::Settings().SaveUserSettings();
    ASSERT_TRUE(QFile::exists(path));
    User::Settings().SetCurrentPassage(1234);
    User::Settings().SaveUserSettings();
    ASSERT_TRUE(QFile::remove(path));
    User::Settings().ChangeFlg = false;
    form_->CloseForm();
    form_.reset();
    ASSERT_TRUE(QFile::exists(path));
    TUser user;
    user.LoadUserSettings(QString::fromLatin1(Form_BookMark::DefaultBookmarkName));
    EXPECT_EQ(user.FCurrentPassage, 1234);
}

} // namespace
