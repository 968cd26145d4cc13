// The main window driven offscreen over a small data folder: the King James
// module of the fixture step, the commentary Kyv wrote, the system dictionary
// folder and the shipped message file. Pictures of the window go under the
// build tree.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DataBase.h"
#include "lite/tests/LinkFixture.h"
#include "lite/tests/LiteTestSupport.h"
#include "lite/tests/MainWindowFixture.h"
#include "lite/tests/TextTestSupport.h"
#include "lite/ui/main/FM.h"
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/main/TabControl.h"
#include "lite/ui/dialogs/Form_Book.h"
#include "lite/ui/user/Forms_Modal.h"
#include "lite/ui/text/Canvas.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/user/User.h"
#include "lite/ui/text/TextBoxEx.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>
#include <QWheelEvent>

namespace {

using LiteTest::MainWindowTest;

TEST_F(MainWindowTest, TabsFromTheMessagesAndTheModules)
{
    const QStringList captions = {"Versions", "Commentaries", "Xrefs", "Themes", "Search",
                                  "Links", "Lexicons", "Books", "Dictionaries"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(form_->WindowTabItems[size_t(i)]->text(), captions[i]);
    // One caption size for the row, large enough to read, each caption inside its tab.
    const int size = form_->WindowTabItems[0]->font().pixelSize();
    EXPECT_GE(size, 9);
    for (const TSubTab *tab : form_->WindowTabItems) {
        EXPECT_EQ(tab->font().pixelSize(), size) << tab->text().toStdString();
        EXPECT_LE(QFontMetrics(tab->font()).horizontalAdvance(tab->text()), tab->width()) << tab->text().toStdString();
    }
    EXPECT_EQ(form_->ToolButtons.size(), 11);
    EXPECT_EQ(form_->WindowHints.value(0), "Versions Bible versions and translations");

    for (TWindowId id : {wiVersions, wiSearch, wiHypertextXrefs, wiXrefs})
        EXPECT_EQ(SubTabs(id), QStringList{"KJV"}) << id;
    EXPECT_EQ(SubTabs(wiCommentaries), QStringList{"Com"});
    for (TWindowId id : {wiThemes, wiLexicons, wiBooks, wiDictionaries})
        EXPECT_TRUE(SubTabs(id).isEmpty()) << id;
    EXPECT_EQ(Control(wiCommentaries)->Tabs[0]->TextAlign, Qt::AlignRight);
    EXPECT_EQ(Control(wiVersions)->Tabs[0]->TextAlign, Qt::AlignCenter);

    // Each sub-tab refers to its own painter.
    for (TWindowId id : {wiVersions, wiCommentaries, wiSearch}) {
        TPaint *paint = form_->FindPaintClass(id);
        ASSERT_NE(paint, nullptr);
        EXPECT_EQ(paint->Id, id);
        EXPECT_EQ(paint->TabItem, Control(id)->Tabs[0]);
    }

    // Rebuilding with fewer modules hides the extra sub-tabs; with more, reuses them.
    const int made = int(Control(wiVersions)->Tabs.size());
    form_->ConfigureTabs({"Com"});
    EXPECT_TRUE(SubTabs(wiVersions).isEmpty());
    EXPECT_EQ(Control(wiVersions)->Tabs.size(), made);
    form_->ConfigureTabs({"KJV", "Nothing", "Com"});
    EXPECT_EQ(SubTabs(wiVersions), QStringList{"KJV"});
    EXPECT_EQ(Control(wiVersions)->Tabs.size(), made);

    // A window with no selected sub-tab: nothing to select, nothing read.
    form_->SelectWindowsTab(wiBooks);
    EXPECT_EQ(form_->FindPaintClass(wiBooks), nullptr);
}

// The toolbar's pictures are the PNG files of the repository, one of its own
// for each button.
TEST_F(MainWindowTest, TheToolbarShowsThePicturesOfTheRepository)
{
    const QString folder = QStringLiteral(LITE_SOURCE_DIR) + "/lite/ui/main/pictures/";
    QList<QImage> seen;
    for (QToolButton *button : form_->ToolButtons) {
        const QString name = button->objectName();
        const QImage file(folder + name + ".png");
        ASSERT_FALSE(file.isNull()) << name.toStdString();
        EXPECT_EQ(file.size(), QSize(72, 72)) << name.toStdString();
        const QImage shown = QImage(":/lite/toolbar/" + name + ".png").convertToFormat(file.format());
        EXPECT_EQ(shown, file) << name.toStdString();
        EXPECT_FALSE(button->icon().isNull()) << name.toStdString();
        EXPECT_TRUE(button->text().isEmpty()) << name.toStdString();
        EXPECT_FALSE(seen.contains(file)) << name.toStdString() << " repeats a picture";
        seen << file;
    }
    EXPECT_EQ(form_->ToolButtons.at(10)->iconSize(), QSize(32, 32));
    // No button takes the keyboard focus, so keys reach the text.
    form_->activateWindow();
    QTest::qWait(10);
    EXPECT_EQ(qobject_cast<QToolButton *>(QApplication::focusWidget()), nullptr);
    for (QToolButton *button : form_->ToolButtons)
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();

}

TEST_F(MainWindowTest, ANonStandardBibleHasThreeWindowsAndItsSubTabSnapsBack)
{
    form_->ConfigureTabs({"KJV", "Nsb", "Com", "Mks"});
    for (TWindowId id : {wiVersions, wiSearch, wiHypertextXrefs})
        EXPECT_EQ(SubTabs(id), (QStringList{"KJV", "Nsb", "Mks"})) << id;
    EXPECT_EQ(SubTabs(wiXrefs), (QStringList{"KJV", "Mks"}));

    form_->SelectWindowsTabForModule(wiVersions, "KJV");
    QTest::mouseClick(Control(wiVersions)->Tabs[1], Qt::LeftButton);
    EXPECT_EQ(Control(wiVersions)->TabIndex(), 0);
    EXPECT_EQ(form_->FindModuleAbr(wiVersions), "KJV");
    // A module of the same code is taken.
    QTest::mouseClick(Control(wiVersions)->Tabs[2], Qt::LeftButton);
    EXPECT_EQ(form_->FindModuleAbr(wiVersions), "Mks");
    EXPECT_EQ(form_->LastSubTabIndex[wiVersions], 2);
}

TEST_F(MainWindowTest, TheVersionsWindowReadsOnThroughChapters)
{
    TDataBase *kjv = Paint::Database("KJV");
    ASSERT_NE(kjv, nullptr);
    EXPECT_EQ(form_->FindCurrentWindow(), wiVersions);
    QTest::qWait(50);
    TPaint *paint = Versions();
    ASSERT_NE(paint, nullptr);
    EXPECT_EQ(User::Settings().FCurrentPassage, 1);
    EXPECT_EQ(paint->TextBoxEx->FLineCtlIndex, 0);
    EXPECT_EQ(form_->PanelCaption->text(), "Ge 1:1");

    // Two paints without a change produce the text once.
    const int produced = paint->ProducedCount;
    form_->CanvasRefresh();
    form_->CanvasRefresh();
    EXPECT_EQ(paint->ProducedCount, produced);

    for (int i = 0; i < 40 && User::Settings().FCurrentPassage <= V(kjv, 0, 1, 31); ++i)
        Key(Qt::Key_PageDown);
    int b, c, v;
    ASSERT_TRUE(kjv->VerseNumberToBookChapterVerse(User::Settings().FCurrentPassage, b, c, v));
    EXPECT_EQ(c, 2);
    EXPECT_EQ(paint->TextBoxEx->VerseLoadLow, V(kjv, 0, 2, 1));

    // The wheel forward pages up.
    const int before = User::Settings().FCurrentPassage;
    QWheelEvent wheel(QPointF(100, 100), form_->Canvas->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form_->Canvas, &wheel);
    EXPECT_LT(User::Settings().FCurrentPassage, before);

    // Chapter steps stop at the module's ends.
    User::Settings().SetCurrentPassage(1);
    form_->CanvasRefresh();
    Key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(User::Settings().FCurrentPassage, 1);
    User::Settings().SetCurrentPassage(V(kjv, 65, 22, 1));
    form_->CanvasRefresh();
    Key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(User::Settings().FCurrentPassage, V(kjv, 65, 22, 1));
}

TEST_F(MainWindowTest, TheFirstRepaintRequestOnlyArmsTheRefresh)
{
    TFormMain fresh;
    fresh.FormOpen = true;
    fresh.FDoRefresh = false;
    fresh.CanvasRefresh();
    EXPECT_TRUE(fresh.FDoRefresh);
    fresh.FormOpen = false;
}

TEST_F(MainWindowTest, PicturesOfTheWindow)
{
    TDataBase *kjv = Paint::Database("KJV");
    ASSERT_NE(kjv, nullptr);
    User::Settings().SetCurrentPassage(V(kjv, 42, 3, 1));
    form_->SelectWindowsTabForModule(wiVersions, "KJV");
    form_->CanvasRefresh();
    QTest::qWait(50);
    EXPECT_TRUE(form_->PanelCaption->text().startsWith("Joh"));
    const QString john = LiteTest::SavePicture(form_->grab().toImage(), "main-window-john3.png");
    EXPECT_FALSE(john.isEmpty());

    User::Settings().SetCurrentPassage(1);
    TPaint *notes = form_->SelectWindowsTabForModule(wiCommentaries, "Com");
    ASSERT_NE(notes, nullptr);
    form_->CanvasRefresh();
    QTest::qWait(50);
    EXPECT_GT(notes->ProducedCount, 0);
    EXPECT_EQ(form_->PanelCaption->text(), "Ge 1:1");
    // A note of a text set keeps the last letter of each line.
    EXPECT_TRUE(notes->ChapterText.contains(u"was the Word.")) << notes->ChapterText.toStdString();
    EXPECT_FALSE(LiteTest::SavePicture(form_->grab().toImage(), "main-window-commentary.png").isEmpty());
}

} // namespace

namespace {

TEST_F(MainWindowTest, TheScrollBarMovesThroughTheChapter)
{
    TDataBase *kjv = Paint::Database("KJV");
    ASSERT_NE(kjv, nullptr);
    TPaint *paint = Versions();
    ASSERT_NE(paint, nullptr);
    form_->CanvasRefresh();
    ASSERT_TRUE(paint->IsScrollBar());
    form_->SmartScrollBarMouseEnter();
    EXPECT_TRUE(form_->SmartScrollBar->isVisible());
    EXPECT_EQ(form_->SmartScrollBar->width(), 30);
    form_->SmartScrollBar->setValue(50);
    const QString dragging = form_->PanelCaption->text();
    EXPECT_TRUE(dragging.startsWith("Ge ")) << dragging.toStdString();
    EXPECT_NE(dragging, "Ge 1:1");
    form_->SmartScrollBar->setGeometry(0, 0, 12, form_->SmartScrollBar->height());
    form_->SmartScrollBarMouseLeave();
    EXPECT_FALSE(form_->SmartScrollBar->isVisible());
    EXPECT_GT(User::Settings().FCurrentPassage, 1);
    EXPECT_EQ(form_->SmartScrollBar->geometry().left(), form_->Canvas->width() - 30) << "leaving sets its width too";
    EXPECT_EQ(form_->SmartScrollBar->width(), 30);
}

} // namespace

namespace {

TEST_F(MainWindowTest, ResizingRescalesFromTheDesignTable)
{
    form_->resize(900, 1000);
    QTest::qWait(20);
    QToolButton *help = form_->ToolButtons.at(10);
    EXPECT_EQ(help->objectName(), "ToolBtnHelp");
    EXPECT_EQ(help->x(), 828);
    EXPECT_EQ(help->width(), 72);
    // Vertically the design is never stretched; the canvas takes the height that is left.
    EXPECT_EQ(help->height(), 36);
    EXPECT_EQ(form_->Canvas->y(), 128);
    EXPECT_EQ(form_->Canvas->height(), form_->height() - 128);
    EXPECT_EQ(form_->Canvas->width(), 900);
    EXPECT_EQ(form_->SmartScrollBar->height(), form_->Canvas->height() - 20);
}

} // namespace

namespace {

// Presses and releases on the text reach the painter; in the scroll bar's
// strip at the right edge (shown or not), or while the bar is shown and in
// use, they are the bar's. The release after the context menu opened is the
// menu's. Every key and pointer event is logged.
TEST_F(MainWindowTest, CanvasPressesOutsideTheScrollBarStripReachThePainter)
{
    TPaint *paint = Versions();
    ASSERT_NE(paint, nullptr);
    form_->CanvasRefresh();
    TTextBox *box = paint->TextBox;
    QWidget *canvas = form_->Canvas;
    Global::ClearRoutineHistory();
    QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(box->MouseDownX, 100.0f);
    // A swipe upwards: no tap, so nothing is looked up.
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(100, 300));
    EXPECT_EQ(box->MouseUpY, 300.0f);
    Key(Qt::Key_Down);
    const QString history = Global::RoutineHistoryToString();
    for (const char *logged : {"Debug.LogMouseDown", "Debug.LogMouseUp", "Debug.LogKeyDown"})
        EXPECT_TRUE(history.contains(logged)) << logged;

    struct TPress {
        const char *what;
        QPoint at;
        bool barShown, barEnabled, afterContextMenu, reaches;
    };
    const int right = canvas->width() - 10;
    const TPress presses[] = {
        {"the strip of a hidden bar", {right, 120}, false, true, false, false},
        {"the strip's lowest pixel", {right, form_->SmartScrollBar->height() - 1}, false, true, false, false},
        {"below the strip", {right, form_->SmartScrollBar->height() + 5}, false, true, false, true},
        {"the text while the bar is shown", {200, 120}, true, true, false, false},
        {"the text while the bar is shown but disabled", {200, 120}, true, false, false, true},
        {"the release after the context menu", {200, 120}, false, true, true, false},
        {"the text", {200, 120}, false, true, false, true},
    };
    for (const TPress &p : presses) {
        form_->SmartScrollBar->setVisible(p.barShown);
        form_->SmartScrollBar->setEnabled(p.barEnabled);
        const float x = float(p.at.x()), y = float(p.at.y());
        if (!p.afterContextMenu) {
            box->MouseDownX = -5.0f;
            form_->CanvasMouseDown(Qt::LeftButton, {}, x, y);
            EXPECT_EQ(box->MouseDownX == x, p.reaches) << p.what;
        }
        // As if pressed far above or below: the release is a swipe, not a tap that looks a word up.
        box->MouseDownX = x;
        box->MouseDownY = y < 300 ? y + 200 : y - 200;
        box->MouseUpX = -5.0f;
        form_->ContextMenuFlg = p.afterContextMenu;
        form_->CanvasMouseUp(Qt::LeftButton, {}, x, y);
        EXPECT_EQ(box->MouseUpX == x, p.reaches) << p.what;
        EXPECT_FALSE(form_->ContextMenuFlg) << p.what;
    }
    form_->SmartScrollBar->setEnabled(true);
    form_->SmartScrollBar->hide();
}

// The pointer over the canvas's bottom opens the extra-functions panel, over
// the right edge the scroll bar; back over the text both close and the
// painter follows the pointer.
TEST_F(MainWindowTest, ThePointerOpensTheBottomPanelAndTheScrollBar)
{
    TPaint *paint = Versions();
    ASSERT_NE(paint, nullptr);
    form_->CanvasRefresh();
    ASSERT_TRUE(paint->IsScrollBar());
    QWidget *canvas = form_->Canvas;
    form_->CanvasMouseMove({}, 100, 100);
    EXPECT_FALSE(form_->SmartFunctions->isVisible());
    EXPECT_EQ(paint->TextBox->MouseX, 100.0f);

    form_->CanvasMouseMove({}, 100, float(canvas->height() - 40));
    EXPECT_TRUE(form_->SmartFunctions->isVisible());
    EXPECT_EQ(form_->SmartFunctionsLab->font().pixelSize(), 14);
    EXPECT_EQ(form_->SmartFunctions->width(), canvas->width());
    EXPECT_EQ(paint->TextBox->MouseX, 100.0f) << "the panel's moves are not the text's";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(form_->SmartFunctions, &leave);
    EXPECT_FALSE(form_->SmartFunctions->isVisible());

    form_->CanvasMouseMove({}, float(canvas->width() - 10), 100);
    EXPECT_TRUE(form_->SmartScrollBar->isVisible());
    EXPECT_FALSE(form_->SmartFunctions->isVisible());
    form_->CanvasMouseMove({}, 150, 100);
    EXPECT_FALSE(form_->SmartScrollBar->isVisible());
    EXPECT_EQ(paint->TextBox->MouseX, 150.0f);

    // Through the event system: moves without a button pressed reach the canvas.
    QTest::mouseMove(canvas, QPoint(120, canvas->height() - 30));
    QTRY_VERIFY(form_->SmartFunctions->isVisible());
}

} // namespace

namespace MainWindowBookUnit {

// A book module of its own ("Bk"): an index entry 0 and an ordinary entry 5
// with two paragraphs around a table.
class BookWindowTest : public LiteTest::MainWindowTest {
protected:
    void PrepareData() override
    {
        RemoveDeviceSets();
        ASSERT_TRUE(LiteTest::WriteNoteSet(DataFolder(), "Bk", "Book", "ntTPC", "t",
                                           {{0, {"$Index", "00005 Preface"}},
                                            {5,
                                             {"The preface opens the book and", "runs on a second line.", "",
                                              "  +=======+=======+", "  | Day   | Work  |", "  +=======+=======+",
                                              "  | 1     | light |", "  +=======+=======+", "After the table."}}}));
        // The system dictionary and library, and one ordinary dictionary.
        ASSERT_TRUE(LiteTest::WriteNoteSet(DataFolder(), "KYVDct", "Dictionary", "ntTPC", "t", {{0, {"$Index"}}}));
        ASSERT_TRUE(LiteTest::WriteNoteSet(DataFolder(), "KYVLib", "Book", "ntTPC", "t", {{1, {"$Library"}}}));
        ASSERT_TRUE(LiteTest::WriteNoteSet(DataFolder(), "Dict", "Dictionary", "ntTPC", "t", {{5, {"Aaron."}}}));
    }
    void SetUp() override
    {
        LiteTest::MainWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        form_->ConfigureTabs({"KJV", "KYVDct", "Com", "KYVLib", "Bk", "Dict"});
        ASSERT_TRUE(DbConfiguration::Current()->FindModuleAbr("Bk"));
        book_ = DbConfiguration::Current()->GetModuleIndex("Bk");
    }
    TPaint *ShowItem(int note)
    {
        User::Settings().SetModuleStatus(book_, note, QString());
        TPaint *paint = form_->SelectWindowsTabForModule(wiBooks, "Bk");
        form_->CanvasRefresh();
        QCoreApplication::processEvents();
        return paint;
    }
    int book_ = -1;
};

// An ordinary entry shows as paragraphs with its table drawn in box
// characters, row under row, captioned with its title in the book's index; an
// index entry opens the book dialog and the window keeps what it showed.
TEST_F(BookWindowTest, AnEntryShowsAsParagraphsAndAnIndexOpensTheBookDialog)
{
    // The system dictionary and library are in the catalogue but get no sub-tab.
    EXPECT_EQ(SubTabs(wiBooks), QStringList{"Bk"});
    EXPECT_EQ(SubTabs(wiDictionaries), QStringList{"Dict"});
    ASSERT_TRUE(DbConfiguration::Current()->FindModuleAbr("KYVLib"));
    ASSERT_TRUE(DbConfiguration::Current()->FindModuleAbr("KYVDct"));
    TPaint *paint = ShowItem(5);
    ASSERT_NE(paint, nullptr);
    EXPECT_FALSE(paint->ItemIsIndex);
    EXPECT_EQ(paint->CurrentNoteNmbr, 5);
    EXPECT_EQ(paint->TextBox->NoteType, DBVersionText::ntTPC);
    EXPECT_EQ(form_->PanelCaption->text(), "Preface");
    EXPECT_EQ(User::Settings().ModuleNoteNmbr(book_), 5);
    const QString x{QChar(Global::FC::FixedFormatParagraph)};
    const QString shown = paint->ChapterText;
    EXPECT_TRUE(shown.contains("The preface opens the book and runs on a second line.")) << shown.toStdString();
    for (const char *row : {"┌───────┬───────┐", "│ Day   │ Work  │", "├───────┼───────┤", "│ 1     │ light │",
                            "└───────┴───────┘"})
        EXPECT_TRUE(shown.contains(QString::fromUtf8(row) + x)) << row;
    EXPECT_TRUE(shown.contains("After the table.")) << shown.toStdString();
    // Each row of the table is drawn on a line of its own, the rows one under the other.
    QList<float> rowTops;
    for (const TTextControl &t : paint->TextBox->TextControl)
        if (t.SelStart >= 0 && t.SelStart < shown.size() && shown.at(t.SelStart).unicode() >= 0x2500 &&
            shown.at(t.SelStart).unicode() < 0x2580 && !rowTops.contains(t.Y))
            rowTops << t.Y;
    EXPECT_EQ(rowTops.size(), 5) << paint->TextBox->ToStringTextControl().join("\n").toStdString();
    EXPECT_FALSE(LiteTest::SavePicture(form_->grab().toImage(), "main-window-book.png").isEmpty());

    ShowItem(0);
    EXPECT_TRUE(paint->ItemIsIndex);
    auto *dialog = static_cast<TFormBook *>(Forms_Modal::Form(mfFormBookPaintBook));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(paint->ChapterText, shown);
    EXPECT_EQ(form_->PanelCaption->text(), "Preface");
    dialog->CmdExit->click();
}

} // namespace MainWindowBookUnit

namespace {

// A window without a sub-tab (no dictionary, lexicon or themes module is
// installed here): clicking it, and clicking on it, reports nothing, and it
// shows under an empty caption a page that says what to install for it and
// on which page of Valdrune's device copy, rather than what the Bible's window
// left on the canvas.
TEST_F(MainWindowTest, AnEmptyWindowSaysWhatToInstallWithoutAReport)
{
    QTRY_VERIFY(form_->PanelCaption->text().startsWith("Ge 1:1"));
    form_->Canvas->repaint();
    const QImage bible = form_->Canvas->Canvas().Image();
    const struct {
        TWindowId id;
        const char *page;
    } cases[] = {{wiDictionaries, "\"Dictionaries\" page"}, {wiLexicons, "\"Lexicons\" page"},
                 {wiThemes, "\"Commentaries\" page"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.id));
        ASSERT_TRUE(SubTabs(c.id).isEmpty());
        const QString hint = Paint::WhatToInstall(c.id);
        EXPECT_TRUE(hint.contains(QLatin1String(c.page))) << hint.toStdString();
        EXPECT_TRUE(hint.contains("Tools/Copy to Handheld Device")) << hint.toStdString();
        const int before = int((**dialogs_).Shown().size());
        QTest::mouseClick(form_->WndBaseTabControl->Tabs[c.id], Qt::LeftButton);
        EXPECT_EQ(form_->FindCurrentWindow(), c.id);
        form_->Canvas->repaint();
        QTest::mouseClick(form_->Canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        form_->CanvasRefresh();
        EXPECT_EQ(int((**dialogs_).Shown().size()), before) << LiteTest::ShownTexts(**dialogs_).join("\n").toStdString();
        EXPECT_EQ(form_->PanelCaption->text(), QString());
        const QImage page = form_->Canvas->Canvas().Image();
        ASSERT_FALSE(page.isNull());
        EXPECT_NE(page, bible) << "the Bible's text is still on the canvas";
        // The hint is drawn: dark pixels on the light page, in its upper part.
        int dark = 0;
        for (int y = 0; y < page.height(); y += 3)
            for (int x = 0; x < page.width(); x += 3)
                dark += qGray(page.pixel(x, y)) < 100;
        EXPECT_GT(dark, 30);
        EXPECT_EQ(qGray(page.pixel(page.width() - 2, page.height() - 2)), qGray(page.pixel(0, 0)));
    }
    LiteTest::SavePicture(form_->Canvas->Canvas().Image(), "empty-themes.png");
}

} // namespace
