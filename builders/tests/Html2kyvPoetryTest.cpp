// Quoted poetry laid out as poetry blocks, and quotations that stay prose.
#include "builders/Html2kyvPoetry.h"

#include <gtest/gtest.h>

namespace {

// Checks which quoted passages become poetry blocks and which stay as they are. Each case gives a
// note's lines, CreatePoetryFormat rewrites them in place, and the whole list is compared. To
// qualify, a passage must open with a quote mark at the start of its line, have its lines set
// apart by blank ones, and close its quote at the end of a later line that no prose follows
// directly.
struct TPoetryCase {
    const char *name;
    QStringList input;
    QStringList expected;
};

TEST(Html2kyvPoetry, QuotedLinesSetApartBecomeAPoetryBlock)
{
    // In a block the quote marks and the blank lines go, each line is indented by three blanks,
    // and \= and \+ enclose it. A block that runs to the end of the note gets no closing \+, as
    // the second case shows. The other five cases each break one condition and must come back
    // unchanged.
    const QList<TPoetryCase> cases = {
        {"a block inside a note",
         {" As the psalmist sings:", "", u" \u201CThe Lord is my shepherd;"_qs, "", " I shall not want.", "",
          u" He maketh me to lie down in green pastures.\u201D"_qs, "", " And so we rest."},
         {" As the psalmist sings:", "\\=", "   The Lord is my shepherd;", "   I shall not want.",
          "   He maketh me to lie down in green pastures.", "\\+", " And so we rest."}},
        {"a block at the top and the end of the note",
         {u"\u201CO come, let us sing"_qs, "", u"unto the Lord.\u201D"_qs},
         {"\\=", "   O come, let us sing", "   unto the Lord."}},
        {"one quoted paragraph is a quotation",
         {" Jesus said:", "", u" \u201CFollow me.\u201D"_qs, "", " And they followed."},
         {" Jesus said:", "", u" \u201CFollow me.\u201D"_qs, "", " And they followed."}},
        {"lines not set apart by blank lines",
         {"", u" \u201CThe heavens declare"_qs, " the glory of God;", "", u" the firmament his handywork.\u201D"_qs},
         {"", u" \u201CThe heavens declare"_qs, " the glory of God;", "", u" the firmament his handywork.\u201D"_qs}},
        {"a quotation that never closes",
         {"", u" \u201CBlessed is the man"_qs, "", " that walketh not"},
         {"", u" \u201CBlessed is the man"_qs, "", " that walketh not"}},
        {"a closing line run on into prose",
         {"", u" \u201CSing unto the Lord"_qs, "", u" a new song.\u201D"_qs, " said the choir."},
         {"", u" \u201CSing unto the Lord"_qs, "", u" a new song.\u201D"_qs, " said the choir."}},
        {"a quote mark inside the line is no opening",
         {"", u" He said \u201Cpeace"_qs, "", u" be still.\u201D"_qs, ""},
         {"", u" He said \u201Cpeace"_qs, "", u" be still.\u201D"_qs, ""}},
    };
    for (const TPoetryCase &c : cases) {
        TStringList lines;
        lines.SetLines(c.input);
        Html2kyv::CreatePoetryFormat(lines);
        EXPECT_EQ(lines.ToQStringList(), c.expected) << c.name;
    }
}

} // namespace
