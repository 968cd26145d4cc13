// HTML/XML to note text, the converter's first steps: the input as an HTML
// file ("Fuzz.htm", read as the file layer reads a text file), every tag put
// on a line of its own, then each line taken apart into items whose tags are
// looked up and read for their attributes and whose entities are decoded;
// then the whole conversion into note text. The input may carry the two
// substitution lists the conversion reads beside the source, each after a
// line "=====": first "Replace.Lst", then "XML2HTML.Txt". The XML mappings
// replace lines whole and never add or drop one.
// After the preparation a "<" only starts a line and a ">" only ends one, and
// no NUL, soft hyphen, no-break space or DEL is left; decoding never makes a
// text longer.
#include "builders/Html2kyv.h"
#include "builders/Html2kyvEntities.h"
#include "builders/Html2kyvPrepare.h"
#include "builders/Html2kyvProcess.h"
#include "builders/Html2kyvTags.h"
#include "core/StrngLstFiles.h"
#include "fuzz/FuzzSupport.h"
#include "platform/StringList.h"

#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char *what, const QString &line)
{
    std::fprintf(stderr, "%s: <%s>\n", what, line.toUtf8().constData());
    std::abort();
}

void CheckPrepared(const TStringList &lines)
{
    for (int i = 0; i < lines.Count(); ++i) {
        const QString &line = lines[i];
        const qsizetype open = line.lastIndexOf(u'<'), close = line.indexOf(u'>');
        if (open > 0)
            Fail("a tag does not start its line", line);
        if (close >= 0 && close != line.size() - 1)
            Fail("a tag does not end its line", line);
        for (QChar c : line)
            if (c.unicode() == 0 || c.unicode() == 0xAD || c.unicode() == 0xA0 || c.unicode() == 0x7F)
                Fail("a character the preparation removes is left", line);
    }
}

void Interpret(const TStringList &lines)
{
    QStringList undefined, errors;
    Html2kyv::TUndefinedMetaCodes collector(undefined);
    for (int i = 0; i < lines.Count(); ++i) {
        QString line = lines[i];
        while (!line.isEmpty()) {
            const QString item = Html2kyv::GetItem(line);
            if (item.isEmpty())
                Fail("an empty item was taken", lines[i]);
            const QString decoded = Html2kyv::ReplaceMetaCharacters(item);
            if (decoded.size() > item.size())
                Fail("decoding made a text longer", item);
            Html2kyv::DeleteUnneededUnicodeCharacters(decoded);
            if (!Html2kyv::IsTag(item))
                continue;
            const QString tag = decoded.mid(1, decoded.size() - 2).trimmed();
            Html2kyv::TagState(tag);
            for (int k = Html2kyv::tcTitle; k <= Html2kyv::tcDictionary; ++k)
                Html2kyv::ScanForKeyWord(tag, Html2kyv::TThmlSubClasses(k));
            Html2kyv::GetFont(tag, Html2kyv::tcFace, errors);
            Html2kyv::GetLanguage(tag);
        }
    }
    if (undefined.removeDuplicates() != 0)
        Fail("an unknown entity was listed twice", undefined.join(u' '));
}

void CheckLists(const TStringList &prepared, const QString &folder)
{
    TStringList lines;
    lines.Assign(prepared);
    Html2kyv::ReplaceStrings(lines, folder);
    const int count = lines.Count();
    Html2kyv::ReplaceXMLCodesWithHTMLCodes(lines, folder);
    if (lines.Count() != count)
        Fail("the XML mappings changed the number of lines", QString::number(count));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = Fuzz::Scratch();
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 3);
    const QString path = Fuzz::Put(folder, QStringLiteral("Fuzz.htm"), parts[0]);
    Fuzz::Put(folder, QStringLiteral("Replace.Lst"), parts[1]);
    Fuzz::Put(folder, QStringLiteral("XML2HTML.Txt"), parts[2]);
    FuzzGuard([&] {
        TStringList lines;
        if (!StrngLst::LoadFromFileExtended(lines, path))
            return;
        Html2kyv::IsHTML(lines);
        TStringList converted;
        converted.Assign(lines);
        QStringList errors;
        Html2kyv::ConvertHtml2KyvRoutine(converted, errors, TNotePtrNone, folder);
        Html2kyv::FormatCommands(lines);
        CheckPrepared(lines);
        CheckLists(lines, folder);
        Interpret(lines);
    });
    Fuzz::EndInput();
    return 0;
}
