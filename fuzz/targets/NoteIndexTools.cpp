// A note file read by the note-set index tools: the input as a note text
// file ("Fuzz.txt", read as the file layer reads a text file). Its index
// markers are joined and collected into entries, sorted, merged and
// formatted into the index files; its footnotes are listed and checked; a
// word list proposes index markers; its quotes and ellipses are converted.
// A second run of the word list proposes nothing new, every index line fits
// its width, and the quote conversion keeps the number of lines.
#include "builders/BMBldNdx.h"
#include "builders/BmFmtNdx.h"
#include "builders/BmFootnotes.h"
#include "builders/bmascii.h"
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

void CheckWidths(const QString &path)
{
    TStringList lines;
    if (!StrngLst::LoadFromFileExtended(lines, path))
        Fail("an index file was not written", path);
    for (int i = 0; i < lines.Count(); ++i)
        if (lines[i].size() > 41 && !lines[i].contains(QLatin1String("Count =")))
            Fail("an index line is wider than its width", lines[i]);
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
    const QString path = Fuzz::Put(folder, QStringLiteral("Fuzz.txt"), data, size);
    FuzzGuard([&] {
        TStringList file;
        if (!StrngLst::LoadFromFileExtended(file, path))
            return;
        QStringList lines = file.ToQStringList();

        QStringList joined = lines;
        BmFmtNdx::MakeSingleLineIndexEntries(joined);
        const QStringList pairs = BmFmtNdx::CreateAliasList(joined);
        const QStringList names = BmFmtNdx::CreateAlias(pairs);
        BmFmtNdx::TIndexRun run;
        run.SermonCollection = true;
        run.PublisherMarker = QStringLiteral("Publisher");
        const QStringList entries = BmFmtNdx::CollectIndexEntries(joined, names, run);
        const QString out = folder + QStringLiteral("/");
        if (BmFmtNdx::WriteIndexFiles(entries, pairs, out)) {
            CheckWidths(out + QStringLiteral("Index.Fmt"));
            CheckWidths(out + QStringLiteral("Alias.Fmt"));
        }

        QStringList footnotes = BmFootnotes::ExtractFootnotes(lines);
        BmFootnotes::FootNoteSortCheck(footnotes);

        const QStringList words = BMBldNdx::PrepareWordList({QStringLiteral("Aaron"), QStringLiteral("Moses")});
        QStringList marked = lines;
        BMBldNdx::ProcessNoteSet(marked, words);
        if (BMBldNdx::ProcessNoteSet(marked, words))
            Fail("a second run proposed more markers", marked.join(u'|'));

        int total = 0;
        QStringList failed;
        if (bmascii::ConvertNoteFile(lines, false, total, failed).size() != lines.size())
            Fail("the quote conversion changed the number of lines", lines.join(u'|'));
    });
    Fuzz::EndInput();
    return 0;
}
