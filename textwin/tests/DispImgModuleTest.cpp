// Image windows over a picture module written where the engine's own note
// paths put its files: each of the four formats and a file without an
// extension opens in a window fitted to it and captioned with its number
// and module, a topic item shows the picture it names, a missing or damaged
// picture is reported with its code and closes the window, and the print
// command prints through the system's print dialog only when confirmed.
#include "textwin/tests/TestPictures.h"
#include "textwin/tests/KjvNoteSetFixture.h"
#include "textwin/tests/ScratchHome.h"

#include "core/WinSysNames.h"
#include "core/ui/CommonDialogs.h"
#include "platform/Dialogs.h"
#include "engine/DLLCalls.h"
#include "textwin/ui/DispImg.h"
#include "textwin/ui/PrintFraming.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>

namespace DispImgModuleTestUnit {

using TestPictures::kGif;
using TestPictures::Picture;

// The fixture builds one picture module in SetUp, and the tests work on it in two steps: Item
// writes a file at the place DLLCalls::NotePath names for a number, and Open then asks
// MdiCTL::TB_Image for a window on that number. The file has to exist before the window is opened,
// because the picture is looked up and loaded as part of opening. Windows that were created are
// appended to made, and reports are read back through dialogs; both come from the base fixture.
class DispImgModuleTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        // The base SetUp may skip or fail, and that only ends the base function. Without the check
        // after it, the module would be built on a note set that isn't there.
        KjvNoteSetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both size queries answer a fixed 800 by 600, so whether a picture fits doesn't depend on
        // the screen the tests run on.
        Services::TextWindowQueries.GetWindowSize.Set([](const QString &) { return WinSys::TWindow{0, 0, 800, 600}; });
        Services::TextWindowQueries.GetWindowChildSize.Set(
            [](const QString &) { return WinSys::TWindow{0, 0, 800, 600}; });
        pictures = PictureModule("Pic");
    }

    // A picture module: one picture a file, each named by its number.
    TNotePtr PictureModule(const QString &abbr)
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.ModuleCode = mcImages;
        control.NoteType = IMG;
        control.Radix = 1;
        const QString path = noteSetData_ + abbr;
        // The control is saved first and then registered from the same values, so the module's
        // files and its entry in BibleCtl agree.
        EXPECT_TRUE(BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(IMG) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        // GetModuleNotePtr takes no argument and answers for the module the control is on, so it
        // is read before EndAccess.
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }

    // Item N of the picture module, saved in Format; "" writes Bytes instead.
    QString Item(int n, const QString &extension, const QImage &image, const char *format,
                 const QByteArray &bytes = {})
    {
        QString stem;
        EXPECT_TRUE(DLLCalls::NotePath(IMG, pictures, n, stem)) << n;
        // QImage::save doesn't create folders, so the folder of the stem has to exist before
        // anything is written.
        QDir().mkpath(QFileInfo(stem).absolutePath());
        const QString path = stem + extension;
        // The format pointer decides, not the extension: a file with an empty extension is still
        // encoded when a format is given, and a null format writes the bytes unchanged.
        if (format)
            EXPECT_TRUE(image.save(path, format)) << path.toStdString();
        else
            EXPECT_TRUE(KyvTest::WriteAll(path, bytes)) << path.toStdString();
        return path;
    }

    // The defaults, ntUndefined and -1, open the picture without naming another module. The result
    // may be null, so callers assert on it before use.
    TMdiChild *Open(int n, TNoteType namedType = ntUndefined, TNotePtr namedPtr = -1)
    {
        TMdiChild *child = MdiCTL::TB_Image(QString(), pictures, n, namedType, namedPtr, false);
        if (child)
            made.append(child);
        // Events are processed here so that the sizes and scroll bar states the tests read have
        // settled.
        QCoreApplication::processEvents();
        return child;
    }

    // Stays -1 until SetUp has built the module.
    TNotePtr pictures = -1;
};

TEST_P(DispImgModuleTest, EachFormatOpensFittedAndCaptioned)
{
    const QImage small = Picture(120, 90);
    // The GIF comes from ready bytes because Qt reads that format but doesn't write it. The mixed
    // case of the extensions checks that the lookup finds them however they are spelled.
    const struct {
        int n;
        QString extension;
        const char *format;
        QByteArray bytes;
        QSize size;
    } cases[] = {
        {1, ".png", "PNG", {}, {120, 90}},   {2, ".Bmp", "BMP", {}, {120, 90}},
        {3, ".JPG", "JPEG", {}, {120, 90}},  {4, ".gif", nullptr, kGif, {1, 1}},
        {5, "", "PNG", {}, {120, 90}},
    };
    for (const auto &c : cases) {
        Item(c.n, c.extension, small, c.format, c.bytes);
        TMdiChild *child = Open(c.n);
        ASSERT_NE(child, nullptr) << c.n;
        EXPECT_EQ(child->FormCaption, QString::number(c.n) + " (Pic)") << c.n;
        TImageView *view = DispImg::ImageViewOf(child);
        ASSERT_NE(view, nullptr) << c.n;
        EXPECT_EQ(view->Image().size(), c.size) << c.n;
        // Only pictures at least 100 wide are held to the exact client size, which leaves out the
        // 1 by 1 GIF.
        if (c.size.width() >= 100) {
            EXPECT_EQ(view->viewport()->size(), c.size) << c.n << ": the client area is the picture";
            EXPECT_FALSE(view->horizontalScrollBar()->isVisible()) << c.n;
            EXPECT_FALSE(view->verticalScrollBar()->isVisible()) << c.n;
        }
    }
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(QDir(KyvTypes::UDPath).entryList({"Tmp.Bmp"}, QDir::Files).isEmpty()) << "no temporary copy";

    // At 1600 wide the picture is twice the 800 of the child area, so a horizontal bar is needed.
    // The viewport must still be 100 high, which means the bar takes its room outside the
    // picture's height.
    Item(6, ".png", Picture(1600, 100), "PNG");
    TMdiChild *wide = Open(6);
    ASSERT_NE(wide, nullptr);
    TImageView *view = DispImg::ImageViewOf(wide);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->horizontalScrollBar()->isVisible()) << "wider than the child area";
    EXPECT_EQ(view->viewport()->height(), 100);
}

TEST_P(DispImgModuleTest, ATopicItemShowsThePictureItNames)
{
    const TNotePtr topics = CreateSet("Top", mcBook);
    // This puts the control on the topic module, so that the path read next is the topic module's
    // folder.
    ASSERT_TRUE(BibleFil::BibleCtl->FindModuleType(TPC, topics));
    const QString folder = BibleFil::BibleCtl->GetModuleNoteControlPath();
    BibleFil::BibleCtl->EndAccess();
    QDir().mkpath(folder);
    ASSERT_TRUE(Picture(64, 48).save(WinSys::MakePath(folder) + "i00007.png", "PNG"));
    // The picture module holds the same number in another size, so the size alone tells which file
    // was loaded: 64 by 48 from the topic's folder, 30 by 20 from the module.
    Item(7, ".png", Picture(30, 20), "PNG");
    TMdiChild *child = Open(7, TPC, topics);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->FormCaption, "7 (Top)");
    ASSERT_NE(DispImg::ImageViewOf(child), nullptr);
    EXPECT_EQ(DispImg::ImageViewOf(child)->Image().size(), QSize(64, 48)) << "the named picture, not the module's";

    // One past the topic module names no picture, so the caption falls back to the picture module.
    TMdiChild *own = Open(7, TPC, topics + 1);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->FormCaption, "7 (Pic)") << "no named picture: the module's own";
}

TEST_P(DispImgModuleTest, AMissingOrDamagedPictureIsReportedAndTheWindowCloses)
{
    // The file exists but can't be decoded, which keeps this case apart from number 8, where no
    // file is written at all.
    Item(9, ".png", {}, nullptr, "not a picture");
    QString missingStem;
    ASSERT_TRUE(DLLCalls::NotePath(IMG, pictures, 8, missingStem));
    // Code 2 reports the stem without an extension, since no file was found for it. Code 1 reports
    // the full file name: the last five digits of the stem, 00008, are replaced by 00009 and the
    // extension is added. Code 3 has no path, because the module number is not a known one.
    const struct {
        TNotePtr module;
        int n;
        const char *code;
        QString tried;
    } cases[] = {
        {pictures, 8, "2", missingStem},
        {pictures, 9, "1", missingStem.left(missingStem.size() - 5) + "00009.png"},
        {pictures + 5, 8, "3", ""},
    };
    for (const auto &c : cases) {
        // The list of shown dialogs grows over the rounds, so the count before opening is the
        // index of this round's first report.
        const int before = dialogs->Shown().size();
        // The window closes itself, so it is held in a QPointer, which turns null if the window is
        // deleted, instead of a plain pointer that would dangle.
        QPointer<TMdiChild> child = MdiCTL::TB_Image(QString(), c.module, c.n, ntUndefined, -1, false);
        ASSERT_FALSE(child.isNull()) << c.code;
        made.append(child.data());
        ASSERT_GT(dialogs->Shown().size(), before) << c.code;
        const QString text = dialogs->Shown()[before].Text;
        EXPECT_TRUE(text.startsWith(QString("Error(") + c.code + ") Loading Image. ImageNotePtr=")) << text.toStdString();
        EXPECT_TRUE(text.contains(" ImageNoteNmbr=" + QString::number(c.n) + " NoteTypeImage=nt")) << text.toStdString();
        EXPECT_TRUE(text.contains(" ImagePath <" + c.tried + "> FileName <>")) << text.toStdString();
        EXPECT_TRUE(text.endsWith(" Noteset likely defective. Redownload. If error persists contact creator of user "
                                  "noteset."));
        // The close waits out the moment in which a new window refuses one.
        PassCloseDelay();
        QCoreApplication::sendPostedEvents(child);
        EXPECT_FALSE(MdiCTL::IsMdiChild(child)) << c.code << ": the window closes after the report";
        // Pending deletions are carried out here so that the closed window is gone before the next
        // round.
        FlushDeletes();
    }
}

TEST_P(DispImgModuleTest, PrintingAsksThePrintDialogFirst)
{
    Item(1, ".png", Picture(200, 100), "PNG");
    TMdiChild *child = Open(1);
    ASSERT_NE(child, nullptr);
    const QString pdf = KyvTest::ScratchDir("dispimg-dialog") + "/picture.pdf";
    // The output file is set before SelectPrinter, so the printer it prepares writes a PDF and no
    // paper printer is needed.
    PrintFraming::SetPdfOutputFile(pdf);
    QString error;
    ASSERT_TRUE(PrintFraming::SelectPrinter(0, error)) << error.toStdString();
    for (const bool confirm : {false, true}) {
        QStringList seen;
        // The hook stands in for the user: it records which form was shown and answers it at once.
        // It answers only a dialog working on the shared PrintFraming printer, so a dialog with a
        // printer of its own would be left unanswered.
        Services::CoreQueries.ShowForm.Set([&seen, confirm](QObject *form) -> QObject * {
            auto *dialog = qobject_cast<QPrintDialog *>(form);
            seen << (dialog ? dialog->objectName() : QStringLiteral("not a print dialog"));
            if (dialog && dialog->printer() == &PrintFraming::Printer())
                confirm ? dialog->accept() : dialog->reject();
            return nullptr;
        });
        // A PDF left from an earlier run would pass for a printed page.
        QFile::remove(pdf);
        DispImg::DispImg_Print(child);
        EXPECT_EQ(seen, QStringList{"DispImgPrintDialog"});
        // QFileInfo gives size 0 for a file that doesn't exist, so one comparison covers both
        // rounds: above 1000 when confirmed, not above it when cancelled.
        EXPECT_EQ(QFileInfo(pdf).size() > 1000, confirm) << (confirm ? "confirmed: printed" : "cancelled: nothing");
    }
    // The hook refers to seen, which ended with the loop, so it must not stay installed.
    Services::CoreQueries.ShowForm.Reset();
    PrintFraming::ReleasePrinter();
    PrintFraming::SetPdfOutputFile(QString());
}

// No printer: the print dialog offers a file in the Documents folder, not
// one in the program's folders; a dialog confirmed without a name asks for
// it (the PDF goes there), and a cancel there prints nothing, says nothing.
TEST_P(DispImgModuleTest, WithoutAPrinterThePdfFileIsAskedFor)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer exists here: the dialog offers it";
    const TScratchHome home("dispimg-home");
    Item(1, ".png", Picture(200, 100), "PNG");
    TMdiChild *child = Open(1);
    ASSERT_NE(child, nullptr);
    // Printer and file name are both cleared, so the dialog has to propose a file by itself.
    PrintFraming::ReleasePrinter();
    PrintFraming::SetPdfOutputFile(QString());
    QStringList proposed;
    Services::CoreQueries.ShowForm.Set([&proposed](QObject *form) -> QObject * {
        if (auto *dialog = qobject_cast<QPrintDialog *>(form)) {
            proposed << dialog->printer()->outputFileName();
            // Clearing the name before accepting plays a dialog confirmed without a file, which
            // makes the print ask for one.
            dialog->printer()->setOutputFileName(QString());
            dialog->accept();
        }
        return nullptr;
    });
    CommonDialogs::TScopedScriptedDialogs files;
    CommonDialogs::TDialogAnswer answer;
    answer.Accepted = true;
    answer.FileName = home.Documents() + "/Picture.pdf";
    // One answer is queued for two prints. The first print uses it up, and the second finds the
    // queue empty, which counts as a cancel.
    files->Queue(answer);
    Platform::TScopedScriptedDialogs messages;
    DispImg::DispImg_Print(child);
    ASSERT_EQ(files->Shown().size(), 1);
    EXPECT_EQ(files->Shown()[0].InitialFolder, home.Documents());
    EXPECT_EQ(files->Shown()[0].FileName, home.Documents() + "/Print.pdf");
    EXPECT_TRUE(KyvTest::ReadAll(home.Documents() + "/Picture.pdf").startsWith("%PDF"));

    // Released again so that the second print starts without a printer, as the first did, and
    // doesn't reuse the chosen file.
    PrintFraming::ReleasePrinter();
    DispImg::DispImg_Print(child);  // the save dialog cancelled (empty queue)
    Services::CoreQueries.ShowForm.Reset();
    EXPECT_EQ(files->Shown().size(), 2);
    // Both prints must propose the same default; the name picked in the first doesn't carry over
    // to the second.
    EXPECT_EQ(proposed, QStringList(2, home.Documents() + "/Print.pdf"));
    // Print.pdf was only proposed, so it must not exist, and the cancelled print must leave no
    // file.
    EXPECT_EQ(QDir(home.Documents()).entryList(QDir::Files), QStringList{"Picture.pdf"});
    EXPECT_TRUE(messages->Shown().isEmpty());
    PrintFraming::ReleasePrinter();
}

// Each test runs twice, once for each value of the flag, and the suffix Frame or Mdi in the test
// name tells which run failed.
INSTANTIATE_TEST_SUITE_P(Modes, DispImgModuleTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) { return info.param ? "Mdi" : "Frame"; });

} // namespace DispImgModuleTestUnit
