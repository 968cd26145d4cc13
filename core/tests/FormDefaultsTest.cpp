// Form conventions, offscreen: hot keys per tab page, hints, the standard
// font, and a sample dialog before and after SetFormDefaults (pictures of
// both are saved under the build tree for the eye).
#include "core/Colours.h"
#include "core/KyvTypes.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/tests/MessageFileFixture.h"
#include "core/ui/CommonControls.h"
#include "core/ui/CommonForms.h"
#include "core/ui/FormScalingUi.h"
#include "core/ui/VBUi.h"
#include "testing/TestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Common::AddHotKey;
using Common::FmtHint;

// Options and main window as the program has them once it has started; the
// options are put back afterwards.
class FormDefaults : public ::testing::Test {
protected:
    // Tests compare exact fonts and sizes, so they start from fixed options: DejaVu Sans, 9
    // points, no style, and scaling at 100 %. The copy in savedOpt_ has to be taken before the
    // first of these changes.
    void SetUp() override
    {
        savedOpt_ = KyvTypes::Opt;
        KyvTypes::Opt.StandardMenuFontName = "DejaVu Sans";
        KyvTypes::Opt.StandardMenuFontStyle = TFontStyles();
        KyvTypes::Opt.SetScalingFactor(100);
        KyvTypes::Opt.SetStandardMenuFontSize(9);
        Colours::SetDefaultColours();
    }
    // This runs after a failed assertion as well, so changed options and handlers set by one test,
    // such as the window size or the screen-reader mode, do not reach the next.
    void TearDown() override
    {
        KyvTypes::Opt = savedOpt_;
        Services::ResetAll();
    }
    // A main window with the captions of the English message file.
    std::unique_ptr<MsgsTest::TTestMainForm> MainWindow()
    {
        // The caller must hold the result for as long as the test needs a main window:
        // SetFormDefaults is not passed it, yet behaves differently while one exists.
        auto main = std::make_unique<MsgsTest::TTestMainForm>();
        // OK and Cancel carry their own marks, while Help and Browse come without, so the sample
        // dialog shows both a mark being kept and one being chosen.
        main->CmdOKCaption = "&OK";
        main->CmdCancelCaption = "&Cancel";
        main->CmdHelpCaption = "Help";
        main->CmdExitCaption = "Exit";
        main->CmdBrowseCaption = "Browse";
        main->ShowHintsFlg = true;
        return main;
    }

private:
    TOpt savedOpt_;
};

// A caption gets its mark on the first letter or digit that is still free on its page, leaving out
// the last character. With "Save" then "Send" on one page, S is taken by the first, so the second
// moves on to e and becomes "S&end". When no character qualifies, as for "Ox" after "Of", the
// caption comes back unmarked.
TEST_F(FormDefaults, HotKeysNeverCollideOnOnePage)
{
    QTabWidget tabs;
    auto *page1 = new QWidget;
    auto *page2 = new QWidget;
    tabs.addTab(page1, "One");
    tabs.addTab(page2, "Two");
    // This widget lies on no tab page; its captions share the keys of the first page.
    QWidget plain;
    // Order matters within a case, since each caption takes a key away from those after it. In the
    // case with "&save", the existing mark blocks the small s, "Send" can still take the capital
    // S, and "Sx" then has just its last character left and gets no mark.
    struct Case {
        const char *Name;
        QList<std::pair<QString, QWidget *>> Captions; // in order, with their parents
        QStringList Expected;
    } cases[] = {
        {"Save and Send on one page", {{"Save", page2}, {"Send", page2}}, {"&Save", "S&end"}},
        {"on different pages both get S", {{"Save", page1}, {"Send", page2}}, {"&Save", "&Send"}},
        {"off any sheet is page 0, like the first sheet", {{"Save", &plain}, {"Send", page1}}, {"&Save", "S&end"}},
        {"the last character is never chosen", {{"Of", page2}, {"Ox", page2}}, {"&Of", "Ox"}},
        {"a marked lower case character blocks only itself",
         {{"&save", page2}, {"Send", page2}, {"Sx", page2}},
         {"&save", "&Send", "Sx"}},
        {"a mark blocks its character", {{"Sa&Ve", page2}, {"Very", page2}}, {"Sa&Ve", "V&ery"}},
        {"blanks and punctuation are skipped", {{"- 2nd", page2}, {"...", page2}}, {"- &2nd", "..."}},
        {"a final ampersand marks nothing", {{"Fish &", page2}, {"Fun", page2}}, {"Fish &", "&Fun"}},
    };
    for (const Case &c : cases) {
        // A new record for each case keeps the keys taken in one from blocking those of the next.
        Common::THotKeys keys;
        QStringList got;
        for (const auto &[caption, parent] : c.Captions)
            got << AddHotKey(keys, caption, parent);
        EXPECT_EQ(got, c.Expected) << c.Name;
    }
}

// Up to 50 characters a hint stays on one line. A longer one starts with a line break and is split
// at blanks, and the blank at a split stays at the head of the next line. The text after a bar is
// cut off before the length counts, so "Short" followed by a bar and 60 more characters is not
// split.
TEST_F(FormDefaults, HintsAreShortenedAndBrokenIntoLines)
{
    const QString fifty = QString(24, 'a') + ' ' + QString(25, 'b');
    ASSERT_EQ(fifty.size(), 50);
    // The blank is character 23 of 51, two before the middle, so the split falls in front of it
    // and gives lines of 22 and 29 characters, the second with its leading blank.
    const QString fiftyOne = QString(22, 'a') + ' ' + QString(28, 'b');
    ASSERT_EQ(fiftyOne.size(), 51);
    // Blanks at 10 and 27 (1-based): 27 is nearer the middle (25).
    const QString nearAfter = QString(9, 'a') + ' ' + QString(16, 'b') + ' ' + QString(24, 'c');
    ASSERT_EQ(nearAfter.size(), 51);
    // The hint with a written break holds a backslash and an n, not a newline character. It
    // becomes a real line break, and the 60 characters after it are not split further even though
    // the whole is longer than 50.
    struct Case {
        const char *Name;
        QString Hint, Shown;
    } cases[] = {
        {"50 characters stay one line", fifty, fifty},
        {"51 characters break at the nearest blank before", fiftyOne,
         "\r\n" + QString(22, 'a') + "\r\n " + QString(28, 'b')},
        {"or after", nearAfter, "\r\n" + QString(9, 'a') + ' ' + QString(16, 'b') + "\r\n " + QString(24, 'c')},
        {"only the part before the bar", "  Short | " + QString(60, 'x'), "Short"},
        {"ampersands go", "&Open the &file", "Open the file"},
        {"a written line break stays as written", "First\\n" + QString(60, 'y'), "First\r\n" + QString(60, 'y')},
        {"nothing", "   ", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FmtHint(c.Hint), c.Shown) << c.Name;

    // A long hint of words becomes about-25-character lines.
    const QString words = "Choose the Bible versions that the passage window shows side by side with the first";
    const QStringList lines = FmtHint(words).split("\r\n");
    // The words make 83 characters, so (83 - 1) / 25 gives 3 lines of text, and the leading break
    // adds an empty one in front: 4 in all. The same sum gives 2 for 51 characters.
    ASSERT_EQ(lines.size(), 1 + (words.size() - 1) / 25);
    EXPECT_EQ(lines.first(), "");
    // Splits fall at blanks, so a line may miss 25 by some characters; trimming takes off the
    // blank that a split leaves at its head.
    for (const QString &line : lines.mid(1))
        EXPECT_LE(std::abs(line.trimmed().size() - 25), 12) << line.toStdString();
    // Blanks are left out on both sides, so this compares the words alone: none may be lost,
    // doubled or moved by the splitting.
    EXPECT_EQ(lines.mid(1).join("").remove(' '), QString(words).remove(' '));
}

// The form's object name decides whether its controls are given the standard font. The form's own
// font and background follow the standard in both cases.
TEST_F(FormDefaults, StandardFontExceptOnTheAstroCalculator)
{
    for (const QString name : {"SampleForm", "AstroCalculator"}) {
        QDialog form;
        form.setObjectName(name);
        // The design font differs from the standard in family, size and slant, so a control that
        // kept it can be told from one that was changed.
        QFont design("DejaVu Serif", 15);
        design.setItalic(true);
        form.setFont(design);
        auto *check = new QCheckBox("Italic", &form);
        check->setGeometry(10, 10, 150, 25);
        // The font is set on the check box itself; otherwise it would follow the form's font, and
        // the exception could not be seen.
        check->setFont(design);
        Common::SetFormDefaults(&form);
        const bool standard = name != "AstroCalculator";
        EXPECT_EQ(check->font().family(), standard ? "DejaVu Sans" : "DejaVu Serif") << name.toStdString();
        EXPECT_EQ(check->font().italic(), !standard) << name.toStdString();
        // The form itself always takes the standard name and menu size.
        EXPECT_EQ(form.font().family(), "DejaVu Sans");
        EXPECT_EQ(form.font().pointSize(), 9);
        EXPECT_EQ(form.palette().color(QPalette::Window), QColor(255, 251, 240)) << "cream";
    }
}

// Under the object names "Search" and "WordWheel" a combo box keeps its design font, but the
// length of its drop-down list is set to 16 on all three forms.
TEST_F(FormDefaults, SearchAndWordWheelCombosKeepTheirOwnFont)
{
    for (const QString name : {"SampleForm", "Search", "WordWheel"}) {
        QDialog form;
        form.setObjectName(name);
        auto *combo = new QComboBox(&form);
        combo->setGeometry(10, 10, 200, 30);
        combo->setFont(QFont("DejaVu Serif", 12));
        Common::SetFormDefaults(&form);
        const bool standard = name == "SampleForm";
        EXPECT_EQ(combo->font().family(), standard ? "DejaVu Sans" : "DejaVu Serif") << name.toStdString();
        EXPECT_EQ(combo->maxVisibleItems(), 16) << name.toStdString();
    }
}

// A dialog of a dozen controls on two tab pages, designed too small for them.
struct TSampleDialog {
    // Form has to stay the first member, because the initialisers below use it as a parent and run
    // in the order of declaration. It owns the other widgets through Qt's parent links, so the
    // plain pointers are valid just as long as the dialog lives.
    std::unique_ptr<VB::TVBDialog> Form = std::make_unique<VB::TVBDialog>();
    QTabWidget *Pages = new QTabWidget(Form.get());
    // The pages are made without a parent; addTab in the constructor hands them to the tab widget,
    // which then frees them.
    QWidget *General = new QWidget;
    QWidget *Display = new QWidget;
    QLabel *NameLab = new QLabel("Name:", General);
    QLineEdit *Name = new QLineEdit(General);
    QCheckBox *SaveCopies = new QCheckBox("Save copies", General);
    QCheckBox *SendCopies = new QCheckBox("Send copies", General);
    QComboBox *Version = new QComboBox(General);
    QListWidget *Books = new QListWidget(General);
    QRadioButton *Strongs = new QRadioButton("Strong's numbers", Display);
    QRadioButton *Footnotes = new QRadioButton("Footnotes", Display);
    QGroupBox *Range = new QGroupBox("Range", Display);
    QSpinBox *Chapters = new QSpinBox(Range);
    QCheckBox *SaveDisplay = new QCheckBox("Save", Display);
    QToolButton *Fonts = new QToolButton(Display);
    // The stars mark the design captions: a star still there after set-up shows that the main
    // window's caption was not used.
    QPushButton *Ok = new QPushButton("OK*", Form.get());
    QPushButton *Cancel = new QPushButton("Cancel*", Form.get());
    QPushButton *Help = new QPushButton("Help*", Form.get());
    QPushButton *Browse = new QPushButton("Browse*", Form.get());
    QPushButton *Preview = new QPushButton("Preview", Form.get());

    TSampleDialog()
    {
        Form->setObjectName("SampleDialog");
        Form->setWindowTitle("Sample");
        // This is too small on purpose. The tab widget reaches 428 across and 268 down, and the
        // last button 432 across and 305 down, so set-up has to enlarge the form.
        Form->resize(300, 200);
        Pages->setObjectName("Pages");
        Pages->setGeometry(8, 8, 420, 260);
        Pages->addTab(General, "General");
        Pages->addTab(Display, "Display");
        NameLab->setGeometry(10, 12, 80, 20);
        // The buddy link ties the label to the edit box it names; the screen-reader test checks
        // the alignment of this label.
        NameLab->setBuddy(Name);
        // A height of 18 is meant to be too low for the text, so that set-up has to raise it.
        Name->setGeometry(95, 10, 200, 18);
        // One hint holds an ampersand and a bar, so a single check covers both being taken out.
        Name->setToolTip("The name the &copies are saved under | shown in the title");
        SaveCopies->setGeometry(10, 40, 180, 22);
        SendCopies->setGeometry(200, 40, 180, 22);
        Version->setGeometry(10, 70, 250, 24);
        Version->addItems({"KJV", "ASV"});
        Books->setGeometry(10, 100, 250, 120);
        Books->addItems({"Genesis", "Exodus", "Leviticus"});
        Strongs->setGeometry(10, 10, 180, 22);
        Footnotes->setGeometry(10, 36, 180, 22);
        Range->setGeometry(10, 64, 200, 60);
        Chapters->setGeometry(10, 24, 80, 24);
        SaveDisplay->setGeometry(10, 130, 100, 22);
        Fonts->setGeometry(220, 10, 60, 24);
        Fonts->setText("Fonts");
        // Captions are matched by object name. "CmdBrowseFolder" shows that the name may go on
        // after "CmdBrowse", and "Preview" has no caption in the main window, so it keeps its own.
        Ok->setObjectName("CmdOk");
        Cancel->setObjectName("CmdCancel");
        Help->setObjectName("CmdHelp");
        Browse->setObjectName("CmdBrowseFolder");
        Preview->setObjectName("Preview");
        int left = 8;
        // The buttons start at 8, 94, 180, 266 and 352; the last ends at 352 + 80 = 432, the right
        // edge that the size check uses.
        for (QPushButton *b : {Ok, Cancel, Help, Browse, Preview}) {
            b->setGeometry(left, 280, 80, 25);
            left += 86;
        }
    }
};

// A failed save ends this function alone, and the calling test goes on with the failure recorded.
// The form is left showing, so a caller that needs it hidden has to hide it.
void SavePicture(QWidget *form, const QString &name)
{
    const QString dir = KyvTest::BinaryDir() + "/core/pictures";
    QDir().mkpath(dir);
    form->show();
    const QString path = dir + "/" + name;
    ASSERT_TRUE(form->grab().save(path));
    std::printf("picture: %s\n", qPrintable(path));
}

TEST_F(FormDefaults, SampleDialogTakesTheProgramsLook)
{
    const auto main = MainWindow();
    // The main window leaves the dialog just its designed size, so the
    // monitor scaling keeps it at 100 % and the growth shows on its own.
    main->MdiLoaded = true;
    // The reported size equals the 300 by 200 the form is designed with, which makes the scaling
    // ratio 1.
    Services::TextWindowQueries.GetWindowSize.Set([](const QString &) { return WinSys::TWindow{0, 0, 300, 200}; });
    TSampleDialog sample;
    SavePicture(sample.Form.get(), "SampleDialogBefore.png");
    // SavePicture has shown the form; hiding it lets set-up work on a dialog that is not yet on
    // the screen, as in normal use.
    sample.Form->hide();

    Common::SetFormDefaults(sample.Form.get());

    // Captions of the interface language; hot keys per page (the buttons and
    // the first page share page 0).
    EXPECT_EQ(sample.Ok->text(), "&OK");
    EXPECT_EQ(sample.Cancel->text(), "&Cancel");
    EXPECT_EQ(sample.Help->text(), "&Help");
    EXPECT_EQ(sample.Browse->text(), "&Browse");
    EXPECT_EQ(sample.Preview->text(), "&Preview");
    EXPECT_EQ(sample.NameLab->text(), "&Name:");
    EXPECT_EQ(sample.SaveCopies->text(), "&Save copies");
    EXPECT_EQ(sample.SendCopies->text(), "S&end copies");
    EXPECT_EQ(sample.Strongs->text(), "&Strong's numbers");
    EXPECT_EQ(sample.Footnotes->text(), "&Footnotes");
    EXPECT_EQ(sample.SaveDisplay->text(), "S&ave") << "S is taken on the second page";
    EXPECT_EQ(sample.Pages->tabText(0), "General") << "sheet captions keep theirs";
    EXPECT_EQ(Common::LastOkButtonWidth(), sample.Ok->width());
    // The part before the bar has 35 characters once the ampersand is gone, so it stays on one
    // line.
    EXPECT_EQ(sample.Name->toolTip(), "The name the copies are saved under");

    // Fonts and colours.
    for (QWidget *w : std::initializer_list<QWidget *>{sample.Name, sample.SaveCopies, sample.Version, sample.Books})
        EXPECT_EQ(w->font().family(), "DejaVu Sans") << w->metaObject()->className();
    EXPECT_EQ(sample.Fonts->font().pointSize(), 13);
    EXPECT_EQ(sample.Version->maxVisibleItems(), 16);
    // The box was designed 18 high. With a font of 12 pixels, for example, at least 19 is wanted
    // here.
    EXPECT_GE(sample.Name->height(), QFontInfo(sample.Name->font()).pixelSize() + 7);
    EXPECT_GE(sample.NameLab->height(), 20);
    const TColor passage = KyvTypes::Opt.BackColor[wcPassageWindow];
    // A TColor holds red in its lowest byte, then green, then blue, the reverse of Qt's order, so
    // the bytes are taken apart one by one. For example, 0xF0FBFF gives 255, 251, 240.
    EXPECT_EQ(sample.Books->palette().color(QPalette::Base).rgb(),
              QColor(int(passage & 0xFF), int((passage >> 8) & 0xFF), int((passage >> 16) & 0xFF)).rgb());

    // Grown to hold every control, inside the work area, and centred.
    const WinSys::TWindow area = FormScaling::ScreenWorkArea();
    const QSize size = sample.Form->size();
    // The controls reach 432 across and 305 down, and the smallest left and top, both 8, are added
    // again as a margin: 440 by 313.
    EXPECT_EQ(size, QSize(8 + 432, 8 + 305)) << "right and bottom edges plus the smallest left and top";
    for (QWidget *w : std::initializer_list<QWidget *>{sample.Pages, sample.Preview}) {
        // Positions are turned into form coordinates first, since a control's own position counts
        // from its parent. QRect::right is the last pixel inside, one less than left plus width.
        const QRect r(w->mapTo(sample.Form.get(), QPoint(0, 0)), w->size());
        EXPECT_LE(r.right(), std::min(size.width(), area.W)) << w->objectName().toStdString();
        EXPECT_LE(r.bottom(), std::min(size.height(), area.H)) << w->objectName().toStdString();
    }
    EXPECT_LE(size.width(), area.W);
    EXPECT_LE(size.height(), area.H);
    // Halving whole numbers can lose half a pixel on either side, hence the allowance of 1.
    EXPECT_NEAR(sample.Form->x() + size.width() / 2, area.L + area.W / 2, 1);
    EXPECT_NEAR(sample.Form->y() + size.height() / 2, area.T + area.H / 2, 1);
    SavePicture(sample.Form.get(), "SampleDialogAfter.png");

    // A second set-up keeps every caption: the marks are the controls' own now.
    Common::SetFormDefaults(sample.Form.get());
    // S and e would both be free in a new round, so "S&end" shows that the mark already in the
    // caption is kept and not chosen again.
    EXPECT_EQ(sample.SendCopies->text(), "S&end copies");
    EXPECT_EQ(sample.SaveDisplay->text(), "S&ave");
}

TEST_F(FormDefaults, HintsTurnedOffAreKeptForWhenTheyAreTurnedOn)
{
    const auto main = MainWindow();
    const QString designed = "A hint long enough to be broken into two lines by the rule";
    const QString shown = FmtHint(designed);
    // The hint has 58 characters and is therefore split; this makes sure of it, because a hint
    // that came back unchanged would not show whether it is treated twice.
    ASSERT_TRUE(shown.startsWith("\r\n"));
    TSampleDialog sample;
    // This replaces the hint from the constructor and has to come before the first set-up, which
    // is when the design text is picked up.
    sample.Name->setToolTip(designed);
    // The second true checks that a hint already split is not split again. The false empties the
    // tool tip, and the last true shows that the text was kept elsewhere and comes back in full.
    for (const bool on : {true, true, false, true}) {
        main->ShowHintsFlg = on;
        Common::SetFormDefaults(sample.Form.get());
        EXPECT_EQ(sample.Name->toolTip(), on ? shown : QString()) << on;
    }
    // The main window's dictionary view never shows hints, whatever the setting.
    main->DictionaryForm = sample.Form.get();
    Common::SetFormDefaults(sample.Form.get());
    EXPECT_EQ(sample.Name->toolTip(), QString());
    // With the form no longer named as the dictionary view, the next set-up has to bring back the
    // hint that the previous one took away.
    main->DictionaryForm = nullptr;
    Common::SetFormDefaults(sample.Form.get());
    EXPECT_EQ(sample.Name->toolTip(), shown);
}

// No main window is made here, so the stars stay in the captions. Hot keys are still given out,
// because they depend on the captions alone.
TEST_F(FormDefaults, WithoutTheMainWindowButtonsKeepTheirOwnCaptions)
{
    TSampleDialog sample;
    Common::SetFormDefaults(sample.Form.get());
    EXPECT_EQ(sample.Ok->text(), "&OK*");
    EXPECT_EQ(sample.Cancel->text(), "&Cancel*");
    EXPECT_EQ(sample.Preview->text(), "&Preview");
}

// While the main window exists a dialog of fixed design is its modal form
// and keeps its size: a resize while it shows is put back, a size given
// before it shows (its own set-up, the fit to the screen) is kept, and the
// record is cleared when ShowForm has closed it.
TEST_F(FormDefaults, ModalDialogKeepsItsSizeUntilShowFormClosesIt)
{
    auto main = MainWindow();
    TSampleDialog sample;
    // ShowForm frees the dialog, so the sample has to give up ownership or it would be freed
    // twice. The QPointer turns null at that moment, and the sample's plain pointers must not be
    // used afterwards.
    QPointer<VB::TVBDialog> form = sample.Form.release();
    Common::SetFormDefaults(form);
    ASSERT_EQ(main->ModalForm, form.data());
    // The address is kept for a comparison after the dialog is gone, when form.data() would be
    // null; it is not followed.
    QObject *const formAddress = form.data();
    const QSize designed(main->ModalWidth, main->ModalHeight);
    EXPECT_EQ(designed, form->size());

    // The new size differs from the one recorded at set-up, which shows later that the size at the
    // time of showing is the one that counts.
    form->resize(designed.width() - 40, designed.height() - 10); // before it shows
    const QSize given = form->size();
    // Both start as invalid sizes, so the checks fail if the timer's code does not run.
    QSize whileShown, afterUserResize;
    QObject *recordWhileShown = nullptr;
    // ShowForm does not return until the dialog closes, so the checks on the open dialog have to
    // run from its event loop. The references captured here stay valid because the test function
    // is still waiting in that call.
    QTimer::singleShot(0, [&] {
        whileShown = form->size();
        recordWhileShown = main->ModalForm;
        form->resize(designed.width() + 200, designed.height() + 100); // the user drags a corner
        // Pending events are handled before the size is read, so a put-back that comes through the
        // event queue has been done by then.
        QCoreApplication::processEvents();
        afterUserResize = form->size();
        // This ends the dialog's event loop; without it ShowForm would go on waiting and the test
        // would hang.
        form->reject();
    });
    VB::ShowForm(form);
    EXPECT_EQ(whileShown, given);
    EXPECT_EQ(recordWhileShown, formAddress);
    EXPECT_EQ(afterUserResize, given);
    EXPECT_TRUE(form.isNull()) << "ShowForm frees the dialog";
    // The record must not go on pointing at the freed dialog, so the pointer and both sizes are
    // cleared.
    EXPECT_EQ(main->ModalForm, nullptr);
    EXPECT_EQ(main->ModalWidth, 0);
    EXPECT_EQ(main->ModalHeight, 0);
}

TEST_F(FormDefaults, FormsThatSizeThemselvesAreNotRecorded)
{
    {
        SCOPED_TRACE("no main window");
        QDialog form;
        form.resize(300, 200);
        // Set-up has to manage without a main window, where there is no place to record the form.
        Common::SetFormDefaults(&form);
    }
    auto main = MainWindow();
    QDialog laidOut;
    auto *layout = new QVBoxLayout(&laidOut);
    layout->addWidget(new QLineEdit);
    laidOut.resize(300, 200);
    Common::SetFormDefaults(&laidOut);
    EXPECT_EQ(main->ModalForm, nullptr) << "a layout sizes its controls";

    QDialog video;
    // The object name alone makes the exception: this form has a fixed size and no layout, just
    // like one that would be recorded.
    video.setObjectName("MultiMedia");
    video.resize(300, 200);
    Common::SetFormDefaults(&video);
    EXPECT_EQ(main->ModalForm, nullptr) << "the video form may be resized";

    QDialog neverSized; // and no controls to grow it for
    Common::SetFormDefaults(&neverSized);
    EXPECT_EQ(main->ModalForm, nullptr) << "Qt sizes a form nobody sized as it shows";
}

// In screen-reader mode a list is read down one column, so lists set out in
// columns get one column; the main window's own lists and every list
// without a screen reader keep theirs. The texts naming a list or an edit
// box are read from their left edge.
TEST_F(FormDefaults, ScreenReadersGetListsOfOneColumn)
{
    auto main = MainWindow();
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "screen reader" : "no screen reader");
        // The value is captured by copy because the handler stays in place after this round of the
        // loop, until the next Set or the reset in TearDown.
        Services::Shell.ScreenReaderMode.Set([reader] { return reader; });
        TSampleDialog sample;
        auto *checks = new QListWidget(sample.General);
        checks->setGeometry(270, 100, 120, 120);
        checks->addItem("Genesis");
        // Giving an item a check state makes it show a box, so the rule is tried on a plain list
        // and on one with boxes.
        checks->item(0)->setCheckState(Qt::Unchecked);
        for (QListWidget *list : {sample.Books, checks}) {
            // Wrapping with a downward flow sets the items out in columns side by side; turning
            // wrapping off leaves the single column a screen reader needs.
            list->setWrapping(true);
            list->setFlow(QListView::TopToBottom);
        }
        // The label starts on the right, so its move to the left edge in screen-reader mode can be
        // seen. The check masks out the vertical part of the alignment.
        sample.NameLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Common::SetFormDefaults(sample.Form.get());
        EXPECT_EQ(sample.Books->isWrapping(), !reader);
        EXPECT_EQ(checks->isWrapping(), !reader);
        EXPECT_EQ(sample.NameLab->alignment() & Qt::AlignHorizontal_Mask, reader ? Qt::AlignLeft : Qt::AlignRight);
    }
}

// A form comes to the front unless the program's message dialog shows or,
// once the main window has shown itself, bringing to front is switched off.
TEST_F(FormDefaults, FormBringToFrontFollowsTheSwitch)
{
    Common::FormBringToFront(nullptr); // nothing to bring
    auto main = MainWindow();
    // The switch counts only once the main window has shown itself; without this flag the case
    // with the switch off would bring the second form forward.
    main->FormShowExitCompleted = true;
    QWidget first, second;
    first.setObjectName("FormDefaultsFirst");
    second.setObjectName("FormDefaultsSecond");
    first.show();
    second.show();
    // The case with the switch off runs first, so the switch is on again when the test ends.
    struct Case {
        bool Switch;
        QWidget *Expected;
    } cases[] = {{false, &first}, {true, &second}};
    for (const Case &c : cases) {
        first.activateWindow();
        // The window system may take a moment to activate a window, so events are handled in steps
        // of 5 ms, up to about half a second.
        for (int i = 0; i < 100 && QApplication::activeWindow() != &first; ++i) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
        // If the first window were not active to begin with, the result of the call below would
        // prove nothing, so the test stops here.
        ASSERT_EQ(QApplication::activeWindow(), &first);
        VB::SetBringToFrontFlg(c.Switch);
        Common::FormBringToFront(&second);
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), c.Expected) << "switch " << c.Switch;
    }
}

} // namespace
