// An annotated verse as the annotation set stores it: the input as the
// stored line, finished for display with every version flag and option, and
// taken into the annotation window's working form and marked at places the
// input chooses. The working form must come back to the same text, and a
// marking may only add codes: the verse's own characters stay in order.
#include "fuzz/FuzzSupport.h"
#include "notes/Markup.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

namespace {

// The text with every style and colour code taken out.
QString WithoutCodes(const QString &text)
{
    QString plain;
    for (int position = 1; position <= text.size();) {
        const int size = Markup::RtfCodeSize(text, position);
        if (size > 0) {
            position += size;
        } else {
            plain += text[position - 1];
            ++position;
        }
    }
    return plain;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzGuard([&] {
        const QString line = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
        for (int flags = 0; flags < 8; ++flags) {
            const Markup::TVersionFlags version{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
            for (int options = 0; options < 8; ++options) {
                TDataBaseOptions kept;
                for (int bit = 0; bit < 3; ++bit)
                    if (options & (1 << bit))
                        kept.Include(TDataBaseOption(bit));
                if (!Markup::FormatMarkupVerseText(line + QStringLiteral("||"), kept, version).endsWith(
                        QStringLiteral(" {*}||"))) {
                    std::fprintf(stderr, "the annotation marker is not before the verse end\n");
                    std::abort();
                }
            }
        }
        // Lines without working-form characters of their own come back whole.
        bool plainInput = true;
        for (const QChar c : line)
            plainInput = plainInput && !(c.unicode() >= 0x18 && c.unicode() <= 0x1F);
        const QString working = Markup::ConvertToInternalFormat(line);
        if (plainInput && Markup::ConvertToExternalFormat(working) != line) {
            std::fprintf(stderr, "the working form does not come back\n");
            std::abort();
        }
        // Marking is checked on verses of words: a backslash or a bracket of
        // the input could pair with an inserted code into a code of its own.
        for (const QChar c : QStringLiteral("\\{}<>()\r\n"))
            if (line.contains(c))
                return;
        if (!plainInput || line.isEmpty())
            return;
        const int start = size > 0 ? data[0] % 64 : 0;
        const int length = size > 1 ? 1 + data[1] % 64 : 1;
        const int style = size > 2 ? data[2] % Markup::StyleCount : 0;
        const int colour = size > 3 ? int(data[3] % 17) - 1 : -1;
        const QString marked = Markup::MarkText(line, start, length, style, colour);
        if (WithoutCodes(Markup::ConvertToInternalFormat(marked)) != WithoutCodes(working)) {
            std::fprintf(stderr, "marking changed the verse's own characters\n");
            std::abort();
        }
    });
    Fuzz::EndInput();
    return 0;
}
