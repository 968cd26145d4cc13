// The passage text marks a verse that has a note in the user's default
// commentary: its reference is bold, its neighbour's is not.
#include "textwin/tests/KjvNoteSetFixture.h"

#include "engine/DLLVTxt.h"
#include "engine/MarkupCodes.h"

namespace NoteHighlightTestUnit {

class NoteHighlightTest : public KjvNoteSetFixture {};
INSTANTIATE_TEST_SUITE_P(Plain, NoteHighlightTest, ::testing::Values(false));

TEST_P(NoteHighlightTest, AVerseWithANoteInTheDefaultCommentaryHasABoldReference)
{
    const int john3_16 = 26137;
    const TNotePtr com = CreateSet(QStringLiteral("Com"), mcNotes);
    BibleFil::BibleCtl->SetModuleDefault(NTS, com);
    Write(NTS, com, john3_16, {QStringLiteral("Whosoever believeth.")});

    const auto reference = [](const QString &verse) {
        return QString(MarkupCodes::ReferenceMark) + verse + MarkupCodes::ReferenceMark;
    };
    QString text;
    ASSERT_EQ(DLLVTxt::VerseTxt(VSN, 0, john3_16, {}, text, fmText), DLLVTxt::vtBuilt);
    EXPECT_TRUE(text.contains("\\!\\\\" + reference("16") + "\\\\")) << text.toStdString();
    ASSERT_EQ(DLLVTxt::VerseTxt(VSN, 0, john3_16 + 1, {}, text, fmText), DLLVTxt::vtBuilt);
    EXPECT_TRUE(text.contains("\\!" + reference("17"))) << text.toStdString();
    EXPECT_FALSE(text.contains("\\\\" + reference("17"))) << text.toStdString();
}

} // namespace NoteHighlightTestUnit
