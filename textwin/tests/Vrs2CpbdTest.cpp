// "Export Verses to ClipBoard" on the compiled King James module: the quoted
// verses with their reference, both clipboard forms in one entry, the
// reference of a run, the French quotes, verse numbers, paragraph mode over
// the engine's paragraph map, appending, a reference that does not parse and
// the settings text.
#include "textwin/tests/KjvEngine.h"
#include "textwin/tests/TestOptions.h"

#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/ModuleBookAccess.h"
#include "engine/BibleFil.h"
#include "engine/DLLHT.h"
#include "engine/DLLInit.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLVTxt.h"
#include "platform/Dialogs.h"
#include "textwin/TextWinInstall.h"
#include "textwin/ui/Clpbrd.h"
#include "textwin/ui/Vrs2Cpbd.h"

#include "core/ui/FormControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QLineEdit>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace Vrs2CpbdTestUnit {

const QString Genesis1v1 = "In the beginning God created the heaven and the earth.";

class Vrs2CpbdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UseTestOptions();
        Services::ResetAll();
        Clpbrd::InitialClpBrd();
        Vrs2Cpbd::SetVersesToClipboardSettings(QString());
        Vrs2Cpbd::MainWindowChoices() = {};
        QString error;
        if (!engine.Start(error)) {
            if (error.isEmpty())
                GTEST_SKIP() << "bible-kjv is not installed";
            FAIL() << error.toStdString();
        }
        DLLHT::InstallReferenceHooks();
        TextWin::InstallServices();
        KyvTypes::Opt.PrinterFontName = "DejaVu Serif";
        KyvTypes::Opt.SetPrinterFontSize(11);
        KyvTypes::Opt.PrinterFixedFontName = "DejaVu Sans Mono";
        KyvTypes::Opt.PrinterFixedFontSize = 10;
    }
    void TearDown() override
    {
        DLLInit::ParagraphMap.clear();
        Clpbrd::FinalClpBrd();
        Clpbrd::InitialClpBrd();
        ModuleBookAccess::ResetHooks();
        engine.Stop();
        Services::ResetAll();
    }

    // A dialog over the King James version with the options given.
    std::unique_ptr<TExport2ClipBoard> Dialog(bool append = false)
    {
        auto dialog = std::make_unique<TExport2ClipBoard>();
        dialog->FormInit(0, 0, append);
        return dialog;
    }

    // Copies Reference and gives the clipboard's plain text.
    static QString Copy(TExport2ClipBoard &dialog, const QString &reference)
    {
        dialog.VerseReference->setEditText(reference);
        dialog.CmdCopyClick();
        return QGuiApplication::clipboard()->text();
    }

    static QString Rtf()
    {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        return data ? QString::fromLatin1(data->data("text/rtf")) : QString();
    }

    TKjvEngine engine;
    Platform::TScopedScriptedDialogs dialogs;
};

// One verse: a blank, the quote, the verse, the closing quote, a blank and
// the reference with the version in brackets, two line breaks; RTF and plain
// text in one clipboard entry.
TEST_F(Vrs2CpbdTest, OneVerseAsPlainTextAndRtfInOneEntry)
{
    auto dialog = Dialog();
    dialog->CopyIncludeVerseNumbers->setChecked(true);
    EXPECT_EQ(Copy(*dialog, "Ge 1:1"), " \u201C" + Genesis1v1 + "\u201D (Ge 1:1 KJV)\r\n\r\n")
        << "a single verse carries no verse number";
    const QString rtf = Rtf();
    EXPECT_TRUE(rtf.startsWith("{\\rtf\\ansi")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("{\\f1\\froman\\fprq2 DejaVu Serif;}")) << "the printer font";
    EXPECT_TRUE(rtf.contains(Genesis1v1)) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\u008220")) << "the quotes as Unicode escapes: " << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("(Ge 1:1 KJV)\\fs22 \\par \\par }")) << "the reference in small type";
    EXPECT_EQ(dialog->VersesCopiedToClipboard, 1);
    EXPECT_EQ(dialog->VerseReference->itemText(0), "Ge 1:1") << "the reference goes to the history";

    // Plain text only: the same text, no RTF.
    dialog->CopyTextMode->setChecked(true);
    EXPECT_EQ(Copy(*dialog, "Ge 1:1"), " \u201C" + Genesis1v1 + "\u201D (Ge 1:1 KJV)\r\n\r\n");
    EXPECT_TRUE(Rtf().isEmpty());
}

// The version list names each version by abbreviation and title, and the
// chosen item is read back as its version: a title that is not the
// abbreviation never ends in an error message on the clipboard.
TEST_F(Vrs2CpbdTest, TheVersionListIsReadBackAsTheChosenVersion)
{
    const TNotePtr other = engine.AddBible("WEBS", mcBible, QString(), "World English Bible Study");
    // Both chosen for the lists, as the user's library selection does.
    for (TNotePtr version : {TNotePtr(0), other}) {
        ASSERT_TRUE(BibleFil::BibleCtl->FindModuleType(VSN, version));
        BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
    }
    auto dialog = Dialog();
    QStringList captions;
    for (int i = 0; i < dialog->SelVersion->count(); ++i)
        captions << dialog->SelVersion->item(i)->text();
    EXPECT_EQ(captions, QStringList({"KJV - King James Version", "WEBS - World English Bible Study"}));
    EXPECT_FALSE(dialog->CmdCopyExit->text().contains('*')) << dialog->CmdCopyExit->text().toStdString();
    EXPECT_TRUE(dialog->CmdCopyExit->text().contains(" && ")) << dialog->CmdCopyExit->text().toStdString();
    ASSERT_NE(dialog->SelVersion->currentItem(), nullptr);
    EXPECT_EQ(dialog->SelVersion->currentItem()->text(), "KJV - King James Version") << "the window's version";

    const struct {
        const char *item;
        TNotePtr version;
        const char *ends;
    } cases[] = {
        {"KJV - King James Version", 0, "(Joh 3:16-18 KJV)\r\n\r\n"},
        {"WEBS - World English Bible Study", other, "(Joh 3:16-18 WEBS)\r\n\r\n"},
    };
    for (const auto &c : cases) {
        const auto found = dialog->SelVersion->findItems(c.item, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << c.item;
        dialog->SelVersion->setCurrentItem(found.first());
        const qsizetype shown = dialogs->Shown().size();
        dialog->CopyInParagraphMode->setChecked(true);
        const QString text = Copy(*dialog, "Joh 3:16-18");
        EXPECT_EQ(dialogs->Shown().size(), shown) << c.item << ": no message";
        EXPECT_EQ(dialog->VersionId, c.version) << c.item;
        EXPECT_TRUE(text.startsWith(" \u201CFor God so loved the world")) << c.item << ": " << text.toStdString();
        EXPECT_TRUE(text.endsWith(c.ends)) << c.item << ": " << text.toStdString();
    }
}

// The reference of a run; without paragraph mode every verse of a range is a
// quote of its own.
TEST_F(Vrs2CpbdTest, TheReferenceOfARun)
{
    auto dialog = Dialog();
    dialog->CopyInParagraphMode->setChecked(true);
    const struct {
        const char *typed;
        const char *reference;
    } cases[] = {
        {"Ge 1:1-3", "(Ge 1:1-3 KJV)\r\n\r\n"},
        {"Ge 1:31-2:2", "(Ge 1:31-2:2 KJV)\r\n\r\n"},
        {"Mal 4:6-Mt 1:1", "(Mal 4:6-Mt 1:1 KJV)\r\n\r\n"},
    };
    for (const auto &c : cases) {
        const QString text = Copy(*dialog, c.typed);
        EXPECT_TRUE(text.endsWith(c.reference)) << c.typed << ": " << text.toStdString();
        EXPECT_EQ(text.count("KJV)"), 1) << c.typed;
    }
    EXPECT_EQ(Copy(*dialog, "Ge 1:1,2,4"), " \u201C" + Genesis1v1 + " And the earth was without form, and void; and darkness was upon the "
                                                "face of the deep. And the Spirit of God moved upon the face of the "
                                                "waters.\u201D (Ge 1:1-2 KJV)\r\n\r\n \u201CAnd God saw the light, "
                                                "that it was good: and God divided the light from the darkness.\u201D "
                                                "(Ge 1:4 KJV)\r\n\r\n")
        << "following verses make one run, a gap starts another";

    dialog->CopyInParagraphMode->setChecked(false);
    const QString text = Copy(*dialog, "Ge 1:1-3");
    EXPECT_EQ(text.count("\u201C"), 3) << text.toStdString();
    EXPECT_TRUE(text.contains("\u201D (Ge 1:2 KJV)\r\n\r\n \u201C")) << text.toStdString();
}

TEST_F(Vrs2CpbdTest, TheFrenchStyleFramesTheTextWithGuillemets)
{
    Services::ShellQueries.AutoFormatVerseStyleToEnglish.Set([] { return int(vsFrench); });
    auto dialog = Dialog();
    EXPECT_EQ(Copy(*dialog, "Ge 1:1"), " \u00AB " + Genesis1v1 + "\u00BB (Ge 1:1 KJV)\r\n\r\n");
    Services::ShellQueries.AutoFormatVerseStyleToEnglish.Set([] { return int(vsGerman); });
    EXPECT_EQ(Vrs2Cpbd::GetOpeningDoubleQuote(), "\u201C");
    EXPECT_EQ(Vrs2Cpbd::GetClosingDoubleQuote(), "\u201D");
}

// With verse numbers the first verse of a new chapter carries chapter and
// verse; with the version's alternates every verse is followed by theirs.
TEST_F(Vrs2CpbdTest, VerseNumbersAndChapterStarts)
{
    auto dialog = Dialog();
    dialog->CopyInParagraphMode->setChecked(true);
    dialog->CopyIncludeVerseNumbers->setChecked(true);
    const QString text = Copy(*dialog, "Ge 1:31-2:2");
    EXPECT_TRUE(text.startsWith(" \u201C31 And God saw")) << text.toStdString();
    EXPECT_TRUE(text.contains("\u201C2:1 Thus the heavens")) << text.toStdString();
    EXPECT_TRUE(text.contains("of them. 2 And on the seventh day")) << text.toStdString();
    dialog->CopyIncludeVerseNumbers->setChecked(false);
    EXPECT_TRUE(Copy(*dialog, "Ge 1:31-2:2").startsWith(" \u201CAnd God saw"));
}

// Paragraph mode over the engine's paragraph map: the quote closes before a
// verse that starts a paragraph, two line breaks follow and a new quote opens.
TEST_F(Vrs2CpbdTest, ParagraphModeBreaksTheQuoteAtAParagraphStart)
{
    // The map counts the New Testament first; Genesis 1:3 starts a paragraph.
    QDir().mkpath(KyvTypes::HDPath);
    QByteArray map(3888, '\0');
    const int bit = 3 + 31102 - 23145 - 1;
    map[bit / 8] = char(0x80 >> (bit % 8));
    ASSERT_TRUE(KyvTest::WriteAll(KyvTypes::HDPath + "Paragrap.Map", map));
    DLLInit::ParaMInt();
    ASSERT_FALSE(DLLInit::ParagraphMap.isEmpty());

    auto dialog = Dialog();
    dialog->CopyInParagraphMode->setChecked(true);
    const QString text = Copy(*dialog, "Ge 1:1-4");
    EXPECT_TRUE(text.startsWith(" \u201C" + Genesis1v1 + " And the earth")) << text.toStdString();
    EXPECT_TRUE(text.contains("upon the face of the waters.\u201D\r\n\r\n\u201CAnd God said, Let there be light"))
        << text.toStdString();
    EXPECT_EQ(text.count("\u201C"), 2) << text.toStdString();
    EXPECT_TRUE(text.endsWith("from the darkness.\u201D (Ge 1:1-4 KJV)\r\n\r\n")) << text.toStdString();
    Copy(*dialog, "Ge 1:1-4");
    EXPECT_TRUE(Rtf().contains("waters.\\u008221  \\par \\par \\u008220")) << Rtf().toStdString();
}

// Append keeps the earlier entry in both forms; without append a copy
// starts anew.
TEST_F(Vrs2CpbdTest, AppendKeepsTheEarlierEntry)
{
    auto first = Dialog();
    Copy(*first, "Ge 1:1");
    auto second = Dialog(true);
    const QString text = Copy(*second, "Joh 3:16");
    EXPECT_TRUE(text.startsWith(" \u201C" + Genesis1v1)) << text.toStdString();
    EXPECT_TRUE(text.contains("(Ge 1:1 KJV)\r\n\r\n")) << text.toStdString();
    EXPECT_TRUE(text.endsWith("(Joh 3:16 KJV)\r\n\r\n")) << text.toStdString();
    const QString rtf = Rtf();
    EXPECT_TRUE(rtf.contains(Genesis1v1) && rtf.contains("For God so loved")) << rtf.toStdString();
    EXPECT_EQ(rtf.count("{\\rtf"), 1) << "one document";

    auto fresh = Dialog();
    EXPECT_FALSE(Copy(*fresh, "Joh 3:16").contains("Ge 1:1"));
}

TEST_F(Vrs2CpbdTest, AReferenceThatDoesNotParseLeavesTheClipboard)
{
    QGuiApplication::clipboard()->setText("kept");
    auto dialog = Dialog();
    for (const char *typed : {"Xyz 9:9", "Ge 51:1"}) {
        const qsizetype shown = dialogs->Shown().size();
        EXPECT_EQ(Copy(*dialog, typed), "kept") << typed;
        ASSERT_EQ(dialogs->Shown().size(), shown + 1) << typed << ": the message";
        EXPECT_EQ(dialog->VersesCopiedToClipboard, 0);
    }
    const qsizetype shown = dialogs->Shown().size();
    EXPECT_EQ(Copy(*dialog, "   "), "kept") << "an empty reference does nothing";
    EXPECT_EQ(dialogs->Shown().size(), shown);
}

// The four reading options go to and come from the settings text; a short
// or empty text reads as unchecked.
TEST_F(Vrs2CpbdTest, TheSettingsTextRoundTrips)
{
    const struct {
        const char *text;
        bool checks[4];
        const char *saved;
    } cases[] = {
        {"1 0 0 1", {true, false, false, true}, "1 0 0 1"},
        {"0 1 1 0", {false, true, true, false}, "0 1 1 0"},
        {"1", {true, false, false, false}, "1 0 0 0"},
        {"", {false, false, false, false}, "0 0 0 0"},
    };
    for (const auto &c : cases) {
        Vrs2Cpbd::SetVersesToClipboardSettings(c.text);
        auto dialog = Dialog();
        const QCheckBox *boxes[] = {dialog->CopyIncludeStrongs, dialog->CopyIncludeFootnotes,
                                    dialog->CopyIncludeVariants, dialog->CopyInParagraphMode};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(boxes[i]->isChecked(), c.checks[i]) << c.text << " word " << i + 1;
        dialog->CmdExitClick();
        EXPECT_EQ(Vrs2Cpbd::GetVersesToClipboardSettings(), c.saved) << c.text;
    }
    EXPECT_EQ(Vrs2Cpbd::RemoveColourRtfCode("\\cf17 a {*} b\\cf18"), "      a b     ");
}

// Rich text chosen once stays chosen: every copy puts RTF on the clipboard,
// and the form opened again shows the same choice.
TEST_F(Vrs2CpbdTest, RichTextStaysAsTheUserSetIt)
{
    auto dialog = Dialog();
    dialog->CopyRTFMode->setChecked(true);
    for (const char *reference : {"Ge 1:1", "Joh 3:16"}) {
        Copy(*dialog, reference);
        EXPECT_TRUE(dialog->CopyRTFMode->isChecked()) << reference;
        EXPECT_TRUE(Rtf().startsWith("{\\rtf")) << reference;
    }
    dialog->CmdExitClick();
    auto again = Dialog();
    EXPECT_TRUE(again->CopyRTFMode->isChecked());
    Copy(*again, "Ge 1:1");
    EXPECT_TRUE(Rtf().startsWith("{\\rtf"));

    again->CopyTextMode->setChecked(true);
    Copy(*again, "Ge 1:1");
    EXPECT_TRUE(again->CopyTextMode->isChecked());
    EXPECT_TRUE(Rtf().isEmpty());
}

// Enter in the verse field copies and closes the form.
TEST_F(Vrs2CpbdTest, EnterCopiesAndCloses)
{
    QGuiApplication::clipboard()->setText("before");
    auto dialog = Dialog();
    dialog->show();
    dialog->VerseReference->setEditText("Ge 1:1");
    QWidget *field = dialog->VerseReference->lineEdit();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(field, &release);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains(Genesis1v1));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
}

// "Parallel Bibles" follows the versions the user sees beside the text: the
// window's own alternate versions when it has them; each version's verse is
// named, as the text windows' own copy names it.
TEST_F(Vrs2CpbdTest, ParallelBiblesAreTheWindowsAlternateVersionsEachNamed)
{
    const TNotePtr web = engine.AddBible(QStringLiteral("WEB"), mcBible);
    ASSERT_GT(web, 0);
    for (const TNotePtr version : {TNotePtr(0), web}) {
        ASSERT_TRUE(BibleFil::BibleCtl->FindModuleType(VSN, version));
        BibleFil::BibleCtl->SetModuleSelected(true);
        BibleFil::BibleCtl->EndAccess();
    }
    const auto restore = qScopeGuard([saved = KyvTypes::AlternateVersions] { KyvTypes::AlternateVersions = saved; });
    KyvTypes::AlternateVersions.clear();
    auto dialog = Dialog();
    EXPECT_FALSE(dialog->CopyAlternateVersion->isEnabled()) << "no alternate versions anywhere";
    dialog->SetAlternateVersions({web});
    ASSERT_TRUE(dialog->CopyAlternateVersion->isEnabled()) << "the window shows KJV-WEB";
    dialog->CopyAlternateVersion->setChecked(true);
    dialog->CopyTextMode->setChecked(true);
    const QString text = Copy(*dialog, "Ge 1:1");
    EXPECT_EQ(text.count(Genesis1v1), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("KJV-WEB)")) << text.toStdString();
    EXPECT_GE(text.count(QRegularExpression(QStringLiteral("\\((KJV|WEB)\\) In the beginning"))), 2)
        << "each version's verse is named: " << text.toStdString();
}

// After one Copy the form stays for the next reference; Enter still copies
// that one and closes, and with the box left empty it only closes.
TEST_F(Vrs2CpbdTest, AfterACopyEnterStillCopiesAndCloses)
{
    const auto enter = [](TExport2ClipBoard &dialog) {
        QWidget *field = dialog.VerseReference->lineEdit();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(field, &release);
    };
    auto dialog = Dialog();
    dialog->show();
    Copy(*dialog, "Ge 1:1");
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->CmdCopyExit->isEnabled());
    dialog->VerseReference->setEditText("Ge 1:2");
    enter(*dialog);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("(Ge 1:2 KJV)")) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_FALSE(dialog->isVisible());

    auto second = Dialog();
    second->show();
    Copy(*second, "Ge 1:1");
    ASSERT_TRUE(second->VerseReference->currentText().isEmpty());
    enter(*second);
    EXPECT_FALSE(second->isVisible()) << "nothing left to copy: Enter closes";
    EXPECT_TRUE(QGuiApplication::clipboard()->text().contains("(Ge 1:1 KJV)"));
}

// Every control with a caption has its own hot key, "Copy & Exit" among them.
TEST_F(Vrs2CpbdTest, NoTwoControlsShareAHotKey)
{
    auto dialog = Dialog();
    QHash<QChar, QString> owners;
    for (QWidget *control : FormControls::Components(dialog.get())) {
        const QChar key = FormControls::HotKeyOf(FormControls::Caption(control));
        if (key.isNull())
            continue;
        EXPECT_FALSE(owners.contains(key)) << "\"" << QString(key).toStdString() << "\" of "
                                           << control->objectName().toStdString() << " and "
                                           << owners.value(key).toStdString();
        owners.insert(key, control->objectName());
    }
    EXPECT_FALSE(FormControls::HotKeyOf(dialog->CmdCopyExit->text()).isNull()) << dialog->CmdCopyExit->text().toStdString();
}

} // namespace Vrs2CpbdTestUnit
