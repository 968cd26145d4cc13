// The note editor's smart move in an analytical note with the language tools
// installed as the program installs them: a moved footnote leaves its
// parsing marker behind, on the copy and where it was.
#include "langtools/ui/LangtoolsUiInstall.h"

#include "core/Services.h"
#include "notes/SmartMse.h"

#include <gtest/gtest.h>

namespace {

class TLineMemo : public SmartMse::TSmartText {
public:
    explicit TLineMemo(const QString &text) : text_(text) {}
    QString Text() const override { return text_; }
    int SelStart() const override { return start_; }
    int SelLength() const override { return length_; }
    void SetSelection(int Start, int Length) override
    {
        start_ = Start;
        length_ = Length;
    }
    void SetText(const QString &Text) override { text_ = Text; }

private:
    QString text_;
    int start_ = 0;
    int length_ = 0;
};

QString Move(const char *text, int selStart, int selLength, int click)
{
    TLineMemo memo(QString::fromUtf8(text));
    SmartMse::SmartMouseClear();
    SmartMse::SetMousePosition(selStart);
    SmartMse::SmartMouseDown(memo, SmartMse::LeftButton, true, 0);
    memo.SetSelection(selStart, selLength);
    EXPECT_TRUE(SmartMse::SmartMouseUp(memo, SmartMse::LeftButton, QStringLiteral("_Analytical"), true, 0));
    SmartMse::SetMousePosition(click);
    SmartMse::SmartMouseDown(memo, SmartMse::LeftButton, true, 0);
    return memo.Text();
}

TEST(SmartMoveParsingsTest, AMovedFootnoteLeavesItsParsingMarkerBehind)
{
    LangTools::InstallEditorServices();
    ASSERT_TRUE(SmartMse::Hooks().MoveParsingDeleteMarkerFromCopyText.IsInstalled());
    ASSERT_TRUE(SmartMse::Hooks().MoveParsingDeleteFootNoteMarkers.IsInstalled());
    const struct {
        const char *text;
        int selStart, selLength, click;
        const char *moved;
    } cases[] = {
        // the footnote first in the copy: the copy loses its marker
        {"God created {qal pf}*■7 the heavens", 12, 11, 0, "{qal pf} God created the heavens"},
        // a word with its footnote: the marker is taken off at the new place
        {"God created {qal pf}*■7 the heavens", 4, 19, 35, "God the heavens created {qal pf}"},
        // without a marker the move is the plain one
        {"God created {qal pf} the heavens", 12, 8, 0, "{qal pf} God created the heavens"},
        // a click on the stretch itself: it stays, without its marker
        {"God created {qal pf}*■7 the heavens", 12, 11, 15, "God created {qal pf} the heavens"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Move(c.text, c.selStart, c.selLength, c.click), QString::fromUtf8(c.moved)) << c.text;
    SmartMse::SmartMouseClear();
    Services::ResetAll();
}

} // namespace
