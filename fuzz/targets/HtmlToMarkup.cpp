// HTML to markup: the input as a translated HTML file ("Fuzz.htm", read as
// the file layer reads a text file) brought back into the note markup. The
// way back never invents a letter or a digit, and from a text without tags
// or entities ("<", "&") it loses none. The input is also taken as a note's
// markup, converted to HTML in each form the callers ask for and brought back.
#include "core/StrngLstFiles.h"
#include "fuzz/FuzzSupport.h"
#include "platform/StringList.h"
#include "search/GrkHeb.h"
#include "textwin/Cnvt2HTM.h"

#include <QHash>

#include <cstdio>
#include <cstdlib>

namespace {

QHash<char16_t, int> LettersAndDigits(const TStringList &lines)
{
    QHash<char16_t, int> counts;
    for (int i = 0; i < lines.Count(); ++i)
        for (QChar c : lines[i])
            if (c.isLetterOrNumber())
                ++counts[c.unicode()];
    return counts;
}

bool HasTagsOrEntities(const TStringList &lines)
{
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i].contains(u'<') || lines[i].contains(u'&'))
            return true;
    return false;
}

void CheckWayBack(const TStringList &html)
{
    TStringList markup;
    markup.Assign(html);
    Cnvt2HTM::ConvertFromHTML(markup);
    const QHash<char16_t, int> before = LettersAndDigits(html), after = LettersAndDigits(markup);
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.value() > before.value(it.key())) {
            std::fprintf(stderr, "the way back from HTML made up the character U+%04X\n", unsigned(it.key()));
            std::abort();
        }
    if (!HasTagsOrEntities(html) && after != before) {
        std::fprintf(stderr, "the way back from HTML lost text that held no tags\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    GrkHeb::InitialGrkHeb();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = Fuzz::Put(Fuzz::Scratch(), QStringLiteral("Fuzz.htm"), data, size);
    FuzzGuard([&] {
        TStringList lines;
        if (!StrngLst::LoadFromFileExtended(lines, path))
            return;
        CheckWayBack(lines);
        // The note as printing, the remote requests and the translation tools
        // convert it.
        for (const bool paragraphMode : {false, true}) {
            TStringList html;
            html.Assign(lines);
            Cnvt2HTM::ConvertToHTML(html, !paragraphMode, paragraphMode, paragraphMode);
            CheckWayBack(html);
        }
    });
    Fuzz::EndInput();
    return 0;
}
