// The quiet-time diary made from a commentary set over the King James
// module: its language file, the readings and fixed pages, the desktop it
// writes, the OK button's rules, and the dialog.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "core/KeyRtns.h"
#include "core/KyvTypes.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/tests/MessageFileFixture.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "notes/QuietTimeDiary.h"
#include "notes/ui/QTForm.h"
#include "notes/ui/NotesUiInstall.h"
#include "shell/Desktop.h"
#include "shell/DesktopFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>

using namespace QuietTimeDiary;

namespace {

class QuietTimeDiaryTest : public KjvNoteSetFixture {
protected:
    void SetUp() override
    {
        KjvNoteSetFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        savedHD_ = KyvTypes::HDPath;
        savedUD_ = KyvTypes::UDPath;
        savedLanguage_ = KyvTypes::Opt.Language;
        const QString root = KyvTest::ScratchDir(QStringLiteral("quiet-time")) + u'/';
        KyvTypes::HDPath = root + QStringLiteral("Program/");
        KyvTypes::UDPath = root + QStringLiteral("User/");
        QDir().mkpath(KyvTypes::HDPath);
        QDir().mkpath(KyvTypes::UDPath + QStringLiteral("Desktops"));
        for (const char *name : {"QuietTimeDiary.Eng", "QuietTimeDesktop.idt"})
            ASSERT_TRUE(QFile::copy(KyvTest::SourceDir() + QStringLiteral("/data/") + QLatin1String(name),
                                    KyvTypes::HDPath + QLatin1String(name)));
        KyvTypes::Opt.Language = QStringLiteral("Eng");
        KeyRtns::InitialKeyRtns();
        Msgs::EndMessages();
        ASSERT_EQ(Msgs::LoadMessages(MsgsTest::ShippedMessageFile(), false), Msgs::lmLoaded);
        ASSERT_TRUE(LoadQuietTimeMessages(Sections()));
        Services::Shell.GetDeskTopPathAndFileName.Set(&Desktop::GetDeskTopPathAndFileName);
        Hooks().GetDeskTopPath.Set(&Desktop::GetDeskTopPath);
        commentary_ = CreateSet(QStringLiteral("MHC"), mcNotes);
    }
    void TearDown() override
    {
        Services::Shell.GetDeskTopPathAndFileName.Reset();
        Hooks().GetDeskTopPath.Reset();
        Sections() = TSections();
        Msgs::EndMessages();
        KeyRtns::FinalizeKeyRtns();
        KyvTypes::HDPath = savedHD_;
        KyvTypes::UDPath = savedUD_;
        KyvTypes::Opt.Language = savedLanguage_;
        KjvNoteSetFixture::TearDown();
    }

    static int Verse(const QString &Reference) { return DLLCalls::ReferencePassageToVerseNumber(VSN, 0, Reference); }

    void Comment(const QList<int> &Verses)
    {
        for (int verse : Verses)
            Write(NTS, commentary_, verse, {QStringLiteral("A comment on this verse.")});
        DLLNotes::NoteTextFlushNoteBufferAndReset();
    }

    static TNotePtr Ptr(const QString &Abbr, TModuleCode *Code = nullptr, QString *Title = nullptr)
    {
        TNotePtr ptr = -1;
        if (BibleFil::BibleCtl->FindModule(Abbr)) {
            ptr = BibleFil::BibleCtl->GetModuleNotePtr();
            if (Code)
                *Code = BibleFil::BibleCtl->GetModuleCode();
            if (Title)
                *Title = BibleFil::BibleCtl->GetModuleTitle();
        }
        BibleFil::BibleCtl->EndAccess();
        return ptr;
    }

    static QStringList Note(TNotePtr Set, int Number)
    {
        QString header;
        TStringList lines;
        DLLNotes::NoteTextRead(NTS, Set, Number, header, lines);
        return lines.ToQStringList();
    }

    static QString FirstLine(TNotePtr Set, int Number) { return Note(Set, Number).value(0).trimmed(); }

    QString DiaryFolder() const { return noteSetData_ + QStringLiteral("Diaries/"); }

    TNotePtr commentary_ = -1;
    QString savedHD_, savedUD_, savedLanguage_;
};

TEST_P(QuietTimeDiaryTest, LanguageFileGivesTheMenuCaptionAndAMisnamedSectionHidesIt)
{
    EXPECT_EQ(SetMenuCaptionForQuietTime(), QStringLiteral("Quiet Time Diary"));
    EXPECT_EQ(Sections().First(qsModuleToCommentOn), QStringLiteral("MHC"));
    EXPECT_EQ(Sections()[qsPrayerListEachDay].value(0), QStringLiteral("Prayer list for $1"));
    for (int section = 1; section <= SectionCount; ++section)
        EXPECT_FALSE(Sections()[section].isEmpty()) << SectionName(section).toStdString();

    // The third section named otherwise than Form.
    QByteArray text = KyvTest::ReadAll(QuiteTimeDiaryPath());
    text.replace("_Form\r\n", "_Forms\r\n");
    text.replace("_Form\n", "_Forms\n");
    ASSERT_TRUE(KyvTest::WriteAll(QuiteTimeDiaryPath(), text));
    dialogs->Queue(Platform::dbOK);
    EXPECT_TRUE(SetMenuCaptionForQuietTime().isEmpty());
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(dialogs->Shown().last().Text.contains(QStringLiteral("Quite Time Diary Message missing Form")))
        << dialogs->Shown().last().Text.toStdString();

    // A file cut short after its second section is incomplete too.
    const QByteArray whole = KyvTest::ReadAll(KyvTest::SourceDir() + QStringLiteral("/data/QuietTimeDiary.Eng"));
    const qsizetype cut = whole.indexOf("_Form");
    ASSERT_GT(cut, 0);
    ASSERT_TRUE(KyvTest::WriteAll(QuiteTimeDiaryPath(), whole.left(cut)));
    TSections partial;
    EXPECT_FALSE(LoadQuietTimeMessages(partial));

    QFile::remove(QuiteTimeDiaryPath());
    EXPECT_FALSE(IsQuietTimeDiaryAvaiable());
    EXPECT_TRUE(SetMenuCaptionForQuietTime().isEmpty());
}

TEST_P(QuietTimeDiaryTest, RangeTextsShortenWithinABookAndAChapter)
{
    const struct {
        const char *start, *end, *range;
    } cases[] = {
        {"Gen 1:1", "Gen 1:5", "Gen 1:1-5"},
        {"Gen 1:31", "Gen 2:3", "Gen 1:31-2:3"},
        {"Gen 50:20", "Exo 1:9", "Gen 50:20-Exo 1:9"},
        {"Rev 22:21", "Rev 22:21", "Rev 22:21-21"},
        {"1 Sam 3:1", "1 Sam 3:9", "1 Sam 3:1-9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CreateNoteRange(QString::fromLatin1(c.start), QString::fromLatin1(c.end)), QString::fromLatin1(c.range));
}

TEST_P(QuietTimeDiaryTest, ReadingsRunFromOneCommentToTheVerseBeforeTheNext)
{
    const int gen50 = Verse(QStringLiteral("Gen 50:20")), exo1 = Verse(QStringLiteral("Exo 1:10"));
    ASSERT_GT(gen50, 0);
    Comment({1, 6, 31, 35, gen50, exo1, 31102});
    EXPECT_EQ(FindVerseComments(NTS, commentary_), (QList<int>{1, 6, 31, 35, gen50, exo1, 31102, EndMark}));

    ASSERT_TRUE(CreateQuietTimeDiary(QStringLiteral("MHC"), DiaryFolder(), QStringLiteral("My_Diary")));
    TModuleCode code = mcUndefined;
    QString title;
    const TNotePtr diary = Ptr(QStringLiteral("My_Diary"), &code, &title);
    ASSERT_GE(diary, 0);
    EXPECT_EQ(code, mcQuietTimeDiary);
    EXPECT_EQ(title, QStringLiteral("My Diary"));
    EXPECT_TRUE(QFile::exists(DiaryFolder() + QStringLiteral("My_Diary00/v03000")));
    EXPECT_TRUE(QFile::exists(DiaryFolder() + QStringLiteral("My_Diary.Map")));
    TNoteControl control;
    ASSERT_TRUE(BibleFil::LoadNotesCtl(DiaryFolder() + QStringLiteral("My_Diary00/v03000"), control));
    EXPECT_EQ(control.Radix, 50);
    EXPECT_TRUE(control.SmartScrolling);
    EXPECT_EQ(control.ModuleCode, mcQuietTimeDiary);

    DLLNotes::NoteTextReset();
    EXPECT_EQ(FirstLine(diary, 1), QStringLiteral("Reading: Ge 1:1-5  (from MHC at Ge 1:1)"));
    EXPECT_EQ(FirstLine(diary, 31), QStringLiteral("Reading: Ge 1:31-2:3  (from MHC at Ge 1:31)"));
    EXPECT_EQ(FirstLine(diary, gen50), QStringLiteral("Reading: Ge 50:20-Ex 1:9  (from MHC at Ge 50:20)"));
    EXPECT_EQ(FirstLine(diary, 31102), QStringLiteral("Reading: Re 22:21-21  (from MHC at Re 22:21)"));
    // The rest of the template follows as it stands; verses between readings have no note.
    EXPECT_EQ(Note(diary, 1).mid(1), Sections()[qsDailyReading].mid(1));
    EXPECT_FALSE(DLLCalls::NoteMTst(NTS, diary, 2));
    EXPECT_TRUE(DLLCalls::NoteMTst(NTS, diary, 35));

    // The fixed pages, the weekday pages named from the message file.
    EXPECT_EQ(Note(diary, HintsNote), Sections()[qsHints]);
    EXPECT_EQ(Note(diary, MeditationAidNote), Sections()[qsMeditationAid]);
    EXPECT_EQ(FirstLine(diary, PrayerListIndexNote), QStringLiteral("Prayer lists"));
    EXPECT_EQ(FirstLine(diary, FirstWeekdayNote), QStringLiteral("Prayer list for Sunday"));
    EXPECT_EQ(FirstLine(diary, FirstWeekdayNote + 3), QStringLiteral("Prayer list for Wednesday"));
    EXPECT_EQ(FirstLine(diary, FirstWeekdayNote + 6), QStringLiteral("Prayer list for Saturday"));
    EXPECT_EQ(Note(diary, FirstWeekdayNote + 6).value(2).trimmed(), QStringLiteral("People and needs to pray for on Saturday:"));

    EXPECT_FALSE(IsQuietTimeDiary(NTS, diary)); // only "QT_Diary..." names count
    EXPECT_TRUE(DiaryTitles().contains(QStringLiteral("My Diary")));
}

TEST_P(QuietTimeDiaryTest, CommentsAtTheFirstAFewAndTheLastVerse)
{
    Comment({1, 5, 31102});
    ASSERT_TRUE(CreateQuietTimeDiary(QStringLiteral("MHC"), DiaryFolder(), QStringLiteral("QT_Diary_2027")));
    const TNotePtr diary = Ptr(QStringLiteral("QT_Diary_2027"));
    DLLNotes::NoteTextReset();
    EXPECT_EQ(FirstLine(diary, 1), QStringLiteral("Reading: Ge 1:1-4  (from MHC at Ge 1:1)"));
    EXPECT_EQ(FirstLine(diary, 5), QStringLiteral("Reading: Ge 1:5-Re 22:20  (from MHC at Ge 1:5)"));
    EXPECT_EQ(FirstLine(diary, 31102), QStringLiteral("Reading: Re 22:21-21  (from MHC at Re 22:21)"));
    EXPECT_TRUE(IsQuietTimeDiary(NTS, diary));
    EXPECT_FALSE(IsQuietTimeDiary(NTS, commentary_));
    // A commented module that is not installed makes nothing.
    EXPECT_FALSE(CreateQuietTimeDiary(QStringLiteral("NoSuchCommentary"), DiaryFolder(), QStringLiteral("Other")));
    EXPECT_LT(Ptr(QStringLiteral("Other")), 0);
}

TEST_P(QuietTimeDiaryTest, AnotherSetsNameIsRefusedAndItsNotesKept)
{
    Comment({1, 5});
    const TNotePtr own = CreateSet(QStringLiteral("Sermon_Notes"), mcNotes);
    Write(NTS, own, 1, {QStringLiteral("My own note on the first verse.")});
    Write(NTS, own, FirstWeekdayNote, {QStringLiteral("Not a prayer page.")});
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    const QByteArray before = KyvTest::ReadAll(noteSetData_ + QStringLiteral("Sermon_Notes00/v00000"));
    ASSERT_FALSE(before.isEmpty());

    QString name = QStringLiteral("Sermon Notes");
    EXPECT_EQ(CmdOK(name, true), okStay);
    EXPECT_EQ(name, QStringLiteral("Sermon_Notes"));
    EXPECT_FALSE(CreateQuietTimeDiary(QStringLiteral("MHC"), DiaryFolder(), QStringLiteral("Sermon_Notes")));
    EXPECT_EQ(KyvTest::ReadAll(noteSetData_ + QStringLiteral("Sermon_Notes00/v00000")), before);
    DLLNotes::NoteTextReset();
    EXPECT_EQ(FirstLine(own, FirstWeekdayNote), QStringLiteral("Not a prayer page."));
    const QString duplicate = Msgs::FormMessageLines(Msgs::ErrorDuplicateNoteName).value(0);
    int refusals = 0;
    for (const Platform::TDialogRequest &shown : dialogs->Shown())
        refusals += shown.Text.contains(QStringLiteral("Sermon_Notes")) ? 1 : 0;
    EXPECT_EQ(refusals, 2);
    EXPECT_FALSE(duplicate.isEmpty());
}

TEST_P(QuietTimeDiaryTest, WithoutTheCommentaryOkSaysWhichIsMissingAndMakesNothing)
{
    // The language file names a commentary this library does not hold.
    Sections().Lines[qsModuleToCommentOn] = QStringList{QStringLiteral("JFB")};
    QString name = QStringLiteral("My Diary");
    EXPECT_EQ(CmdOK(name, true), okStay);
    ASSERT_FALSE(dialogs->Shown().isEmpty());
    EXPECT_TRUE(dialogs->Shown().last().Text.endsWith(QStringLiteral("<JFB>"))) << dialogs->Shown().last().Text.toStdString();
    EXPECT_LT(Ptr(QStringLiteral("My_Diary")), 0);
}

TEST_P(QuietTimeDiaryTest, OkMakesTheDiaryItsDesktopAndTheDailyDesktop)
{
    Comment({1, 5});
    QString name = QStringLiteral("My Diary");
    EXPECT_EQ(CmdOK(name, true), okClose);
    EXPECT_EQ(name, QStringLiteral("My_Diary"));
    EXPECT_GE(Ptr(QStringLiteral("My_Diary")), 0);
    EXPECT_EQ(KeyRtns::KeyStack(ksQuietTimeDiary).value(0), QStringLiteral("My_Diary"));

    const QString desktops = KyvTypes::UDPath + QStringLiteral("Desktops/");
    const QString desktop = QString::fromUtf8(KyvTest::ReadAll(desktops + QStringLiteral("My_Diary.Usr")));
    EXPECT_TRUE(desktop.startsWith(QStringLiteral("RunNumber=1\r\nDeskTop=My_Diary\r\n"))) << desktop.toStdString();
    EXPECT_TRUE(desktop.contains(QStringLiteral("\r\nNotePtr=My_Diary\r\n")));
    // No devotional installed: its window opens at its first note.
    EXPECT_TRUE(desktop.contains(QStringLiteral("NotePtr=DailyReadings\r\nNoteNmbr=1\r\n")));
    EXPECT_FALSE(desktop.contains(u'$'));
    // The desktop reader takes every line of it.
    QStringList desktopLines = desktop.split(QStringLiteral("\r\n"));
    if (!desktopLines.isEmpty() && desktopLines.last().isEmpty())
        desktopLines.removeLast();
    const DesktopFile::TReadResult read = DesktopFile::ReadDesktop(desktopLines, DesktopFile::TReadContext{});
    EXPECT_FALSE(read.Damaged) << read.Error.toStdString();
    EXPECT_TRUE(read.Invalid.isEmpty()) << (read.Invalid.isEmpty() ? std::string() : read.Invalid.first().Text.toStdString());
    ASSERT_EQ(read.Desktop.Windows.size(), 2);
    EXPECT_EQ(read.Desktop.Windows[0].NotePtr, QStringLiteral("DailyReadings"));
    EXPECT_EQ(read.Desktop.Windows[0].NoteNmbr, 1);
    EXPECT_EQ(read.Desktop.Windows[1].NotePtr, QStringLiteral("My_Diary"));
    EXPECT_EQ(read.Desktop.Windows[1].NoteType, NTS);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(QString::fromUtf8(KyvTest::ReadAll(desktops + QStringLiteral("Daily.DTP"))),
              QStringLiteral("My_Diary\r\n") + today.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral("\r\n"));

    // Again with the same name: asked first; No leaves it alone.
    Write(NTS, Ptr(QStringLiteral("My_Diary")), 1, {QStringLiteral("What I wrote today.")});
    DLLNotes::NoteTextFlushNoteBufferAndReset();
    dialogs->Queue(Platform::dbNo);
    EXPECT_EQ(CmdOK(name, true), okStay);
    DLLNotes::NoteTextReset();
    EXPECT_EQ(FirstLine(Ptr(QStringLiteral("My_Diary")), 1), QStringLiteral("What I wrote today."));
    EXPECT_TRUE(dialogs->Shown().last().Text.contains(Sections().First(qsErrorQuietTimeDiaryNameExists) +
                                                      QStringLiteral(" <My_Diary>")));
    // Yes writes the readings again; without Build Desktop the dialog stays.
    dialogs->Queue(Platform::dbYes);
    EXPECT_EQ(CmdOK(name, false), okStay);
    DLLNotes::NoteTextReset();
    EXPECT_EQ(FirstLine(Ptr(QStringLiteral("My_Diary")), 1), QStringLiteral("Reading: Ge 1:1-4  (from MHC at Ge 1:1)"));

    // An empty name, and a folder that cannot be made.
    name = QStringLiteral("   ");
    EXPECT_EQ(CmdOK(name, true), okStay);
    EXPECT_EQ(dialogs->Shown().last().Text, Sections().First(qsErrorInvalidFileName) + QStringLiteral("<>"));
    ASSERT_TRUE(KyvTest::WriteAll(KyvTypes::UDPath + QStringLiteral("AFile"), "x"));
    name = KyvTypes::UDPath + QStringLiteral("AFile/Sub/Diary");
    EXPECT_EQ(CmdOK(name, true), okStay);
    EXPECT_TRUE(dialogs->Shown().last().Text.startsWith(Sections().First(qsErrorPathNotExist) + QStringLiteral(" <")));
    EXPECT_LT(Ptr(QStringLiteral("Diary")), 0);
}

TEST_P(QuietTimeDiaryTest, TheDevotionalsIndexGivesTheDaysNote)
{
    EXPECT_EQ(FindDevotionalDate(QStringLiteral("DailyReadings"), QDate(2027, 1, 15)), QStringLiteral("NoteNmbr=1"));
    const TNotePtr devotional = CreateSet(QStringLiteral("DailyReadings"), mcDailyDevotional);
    ASSERT_TRUE(BibleFil::BibleCtl->FindModule(QStringLiteral("DailyReadings")));
    BibleFil::BibleCtl->SetModuleIndex(3);
    BibleFil::BibleCtl->EndAccess();
    TStringList index;
    index.SetLines({QStringLiteral("00014 January 14 01/14"), QStringLiteral("00015 January 15 01/15"),
                    QStringLiteral("00046 February 15 02/15")});
    ASSERT_TRUE(DLLNotes::NoteTextWrite(TPC, devotional, 3, index, QString(), false, true));
    DLLNotes::NoteTextReset();
    EXPECT_EQ(FindDevotionalDate(QStringLiteral("DailyReadings"), QDate(2027, 1, 15)), QStringLiteral("NoteNmbr=00015"));
    EXPECT_EQ(FindDevotionalDate(QStringLiteral("DailyReadings"), QDate(2027, 2, 15)), QStringLiteral("NoteNmbr=00046"));
    EXPECT_EQ(FindDevotionalDate(QStringLiteral("DailyReadings"), QDate(2027, 3, 1)), QStringLiteral("NoteNmbr=1"));

    Comment({1});
    ASSERT_TRUE(CreateQuietTimeDiary(QStringLiteral("MHC"), DiaryFolder(), QStringLiteral("Mine")));
    ASSERT_TRUE(CreateQuietTimeDiaryDesktop(QStringLiteral("MHC"), QStringLiteral("Mine"), QDate(2027, 1, 15)));
    const QString desktop =
        QString::fromUtf8(KyvTest::ReadAll(KyvTypes::UDPath + QStringLiteral("Desktops/Mine.Usr")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("NotePtr=DailyReadings\r\nNoteNmbr=00015\r\n")));
    // Without its template no desktop is made.
    QFile::remove(KyvTypes::HDPath + QStringLiteral("QuietTimeDesktop.idt"));
    EXPECT_FALSE(CreateQuietTimeDiaryDesktop(QStringLiteral("MHC"), QStringLiteral("Other"), QDate(2027, 1, 15)));
    EXPECT_FALSE(QFile::exists(KyvTypes::UDPath + QStringLiteral("Desktops/Other.Usr")));
}

TEST_P(QuietTimeDiaryTest, DialogShowsTheLanguageFilesTexts)
{
    Comment({1, 5});
    KeyRtns::KeyPush(QStringLiteral("Morning_Readings"), ksQuietTimeDiary);
    ASSERT_TRUE(CreateQuietTimeDiary(QStringLiteral("MHC"), DiaryFolder(), QStringLiteral("Evening_Readings")));
    auto *form = new TQTForm;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quiet Time Diary"));
    EXPECT_EQ(form->QuietTimeDiaryNameLab->text(), QStringLiteral("Diary &name:"));
    EXPECT_TRUE(form->QuietTimeDiaryName->toolTip().startsWith(QStringLiteral("Type a name")));
    EXPECT_EQ(form->BuildDesktop->text(), QStringLiteral("Build &desktop"));
    EXPECT_TRUE(form->BuildDesktop->isChecked());
    EXPECT_EQ(form->QuietTimeDiaryName->currentText(), QStringLiteral("Morning_Readings"));
    EXPECT_GE(form->QuietTimeDiaryName->findText(QStringLiteral("Evening Readings")), 0);

    form->QuietTimeDiaryName->setEditText(QStringLiteral("My Diary"));
    form->show();
    QApplication::processEvents();
    const QString pictures = KyvTest::BinaryDir() + QStringLiteral("/notes/pictures");
    QDir().mkpath(pictures);
    EXPECT_TRUE(form->grab().save(pictures + QStringLiteral("/QuietTimeDiary.png")));
    form->BuildDesktop->setChecked(false);
    form->CmdOKClick();
    EXPECT_EQ(form->QuietTimeDiaryName->currentText(), QStringLiteral("My_Diary"));
    EXPECT_TRUE(form->isVisible()); // without Build Desktop it stays open
    EXPECT_GE(Ptr(QStringLiteral("My_Diary")), 0);
    delete form;
}

INSTANTIATE_TEST_SUITE_P(Modes, QuietTimeDiaryTest, ::testing::Values(false),
                         [](const ::testing::TestParamInfo<bool> &) { return "Plain"; });

} // namespace
