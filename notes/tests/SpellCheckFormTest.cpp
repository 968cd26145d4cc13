// The spelling dialog driven as a user does: Start, suggestions picked by
// their letter, a word-pattern look-up paged with PageDown, Add with undo,
// and Exit handing the corrected lines back. A picture of the dialog with
// its suggestions is saved for the eye.
#include "notes/ui/SpellCheck.h"
#include "core/Msgs.h"
#include "core/MsgIds.h"
#include "core/tests/MessageFileFixture.h"
#include "notes/tests/SpellFixture.h"
#include "platform/StringList.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QDir>

#include <iostream>

namespace {

class SpellCheckForm : public SpellFixture {
protected:
    void SetUp() override
    {
        SpellFixture::SetUp();
        QStringList words{QStringLiteral("the cat sat on a mat and love lover loved lovely glove")};
        for (int i = 0; i < 28; ++i)
            words << QStringLiteral("lov") + QChar(u'a' + i / 26) + QChar(u'a' + i % 26) + QStringLiteral(" x");
        ChooseSystemDictionary(QStringLiteral("SpellEng.Dct"), words);
        TSpellCheck::ResetFirstStartMessage(true);
    }
};

TEST_F(SpellCheckForm, StartPickALetterLookUpAndExit)
{
    QStringList lines{QStringLiteral("The cat sat on the mat"), QStringLiteral("and lvoe the cat")};
    auto *form = new TSpellCheck;
    form->FormInit(&lines, ntUndefined, -1);
    form->show();
    QApplication::processEvents();   // the first posted start of a run waits for the user
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("<SpellEng.Dct, User.Dct>")));

    form->CmdStartClick();
    EXPECT_EQ(form->CorrectedWord->text(), QStringLiteral("lvoe"));
    EXPECT_EQ(form->TextData->textCursor().selectedText(), QStringLiteral("lvoe"));
    ASSERT_GE(form->Possibles->count(), 1);
    EXPECT_EQ(form->Possibles->item(0)->text(), QStringLiteral("A.  love"));
    EXPECT_EQ(form->CommandState, csShowPossibles);
    const QString pictures = KyvTest::BinaryDir() + QStringLiteral("/notes/pictures");
    QDir().mkpath(pictures);
    const QString picture = pictures + QStringLiteral("/SpellCheckSuggestions.png");
    ASSERT_TRUE(form->grab().save(picture));
    std::cout << "picture: " << picture.toStdString() << "\n";

    QTest::keyClick(form, Qt::Key_A);
    EXPECT_EQ(form->TextData->toPlainText(), QStringLiteral("The cat sat on the mat\nand love the cat"));
    EXPECT_EQ(form->CorrectedWord->text(), QStringLiteral("*FINIS*"));

    // Thirty matches: 24 rows lettered A to X, then the other six.
    form->LookUp->setText(QStringLiteral("lov??"));
    form->LookUpEnter();
    ASSERT_EQ(form->Possibles->count(), 24);
    EXPECT_EQ(form->Possibles->item(23)->text(), QStringLiteral("X.  lovax"));
    EXPECT_EQ(form->PossiblesLab->text(), QStringLiteral("Suggestions: 1/30"));
    QTest::keyClick(form, Qt::Key_PageDown);
    EXPECT_EQ(form->PossiblesLab->text(), QStringLiteral("Suggestions: 25/30"));
    EXPECT_EQ(form->Possibles->count(), 6);

    form->CmdExitClick(true);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("The cat sat on the mat"), QStringLiteral("and love the cat")}));
    delete form;
}

TEST_F(SpellCheckForm, AddIsSavedOnExitAndUndoTakesItBack)
{
    QStringList lines{QStringLiteral("a wrod and a zork")};
    auto *form = new TSpellCheck;
    form->FormInit(&lines, ntUndefined, -1);
    QApplication::processEvents();
    form->CmdStartClick();
    ASSERT_EQ(form->CorrectedWord->text(), QStringLiteral("wrod"));
    form->CmdAddClick();
    ASSERT_EQ(form->CorrectedWord->text(), QStringLiteral("zork"));
    EXPECT_TRUE(form->TBUndo->isEnabled());
    form->TBUndoClick();
    EXPECT_EQ(form->CorrectedWord->text(), QStringLiteral("wrod"));
    form->CmdAddClick();
    form->CmdAddClick();
    EXPECT_EQ(form->CorrectedWord->text(), QStringLiteral("*FINIS*"));
    // The end of the text keeps the dialog open for undo; Exit closes it.
    form->CmdExitClick(true);
    EXPECT_EQ(Read(UserFolder() + QStringLiteral("User.Dct")), (QStringList{QStringLiteral("wrod"), QStringLiteral("zork")}));
    EXPECT_EQ(Read(UserFolder() + QStringLiteral("User.Ctl")),
              (QStringList{QStringLiteral("w630 wrod"), QStringLiteral("z620 zork")}));
    delete form;
}

// A fresh profile names no user dictionary: Add still keeps its words, in
// "User.Dct", and the next spell check (after a restart) knows them.
TEST_F(SpellCheckForm, AddWithNoUserDictionaryNamedIsKeptInUserDctAcrossARestart)
{
    Registry.remove(QStringLiteral("UserSpellingDictionaryFileName"));
    Spell::ClearUserDictionary();
    Spell::LoadAllDictionaries();
    QStringList lines{QStringLiteral("a wrod on the mat")};
    auto *form = new TSpellCheck;
    form->FormInit(&lines, ntUndefined, -1);
    QApplication::processEvents();
    EXPECT_TRUE(form->windowTitle().contains(QStringLiteral("<SpellEng.Dct, User.Dct>")));
    form->CmdStartClick();
    ASSERT_EQ(form->CorrectedWord->text(), QStringLiteral("wrod"));
    form->CmdAddClick();
    form->CmdExitClick(true);
    delete form;
    EXPECT_TRUE(Dialogs->Shown().isEmpty());
    EXPECT_EQ(Read(UserFolder() + QStringLiteral("User.Dct")), QStringList{QStringLiteral("wrod")});

    // The next run: the lists start empty and are read from the disk.
    Spell::FinalizationSpell();
    Spell::InitializationSpell();
    Spell::LoadAllDictionaries();
    QStringList again{QStringLiteral("a wrod on the mat")};
    auto *second = new TSpellCheck;
    second->FormInit(&again, ntUndefined, -1);
    QApplication::processEvents();
    second->CmdStartClick();
    EXPECT_EQ(second->CorrectedWord->text(), QStringLiteral("*FINIS*"));
    delete second;
}

// A user dictionary that cannot be written is reported at Exit, naming it.
TEST_F(SpellCheckForm, AFailedSaveOfTheUserDictionaryIsReported)
{
    // A folder where the user dictionary's file should be (the tests run
    // as root, so a folder without rights would not stop the write).
    ASSERT_TRUE(QDir().mkpath(UserFolder() + QStringLiteral("User.Dct")));
    QStringList lines{QStringLiteral("a wrod on the mat")};
    auto *form = new TSpellCheck;
    form->FormInit(&lines, ntUndefined, -1);
    QApplication::processEvents();
    form->CmdStartClick();
    ASSERT_EQ(form->CorrectedWord->text(), QStringLiteral("wrod"));
    form->CmdAddClick();
    form->CmdExitClick(true);
    delete form;
    ASSERT_FALSE(Dialogs->Shown().isEmpty());
    const QString shown = Dialogs->Shown().last().Text;
    EXPECT_TRUE(shown.contains(QStringLiteral("could not be saved"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("SpellUsr/User.Dct"))) << shown.toStdString();
    EXPECT_TRUE(Spell::Lists().UserSpellDictionary->IndexOf(QStringLiteral("wrod")) >= 0)
        << "the word stays known for this run";
}

// The captions come from the shipped message file, line by line.
TEST_F(SpellCheckForm, CaptionsFromTheShippedMessageFile)
{
    Msgs::EndMessages();
    ASSERT_EQ(Msgs::LoadMessages(MsgsTest::ShippedMessageFile(), false), Msgs::lmLoaded);
    const QStringList message = Msgs::FormMessageLines(Msgs::FormSpellCheck);
    ASSERT_GE(message.size(), 13);
    QStringList lines{QStringLiteral("the the cat")};
    auto *form = new TSpellCheck;
    form->FormInit(&lines, ntUndefined, -1);
    EXPECT_EQ(form->windowTitle(), message[0] + QStringLiteral(" <SpellEng.Dct, User.Dct>"));
    EXPECT_EQ(form->TextDataLab->text(), message[1]);
    EXPECT_EQ(form->CmdSkipOnce->text(), message[2]);
    EXPECT_EQ(form->CmdStart->text(), message[7]);
    EXPECT_EQ(form->CmdIgnore->text(), message[12]);
    form->CmdStartClick();
    EXPECT_EQ(form->CommandState, csDupicateWord);
    EXPECT_EQ(form->CmdSkip->text(), QStringLiteral("&") + message[10]);
    EXPECT_EQ(form->CmdAdd->text(), QStringLiteral("&") + message[11]);
    Dialogs->Queue(Platform::dbYes);
    form->CmdAddClick();
    EXPECT_EQ(form->TextData->toPlainText(), QStringLiteral("the cat"));
    delete form;
    Msgs::EndMessages();
}

} // namespace
