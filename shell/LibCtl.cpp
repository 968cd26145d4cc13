#include "shell/LibCtl.h"

#include "core/DllMisc.h"
#include "core/StrPos.h"
#include "engine/BibleFil.h"
#include "platform/StringList.h"
#include "search/DictCtl.h"

#include <QStringList>

namespace LibCtl {

namespace {

int LeadingBlanks(const QString &line)
{
    int n = 0;
    while (n < line.size() && line[n] == u' ')
        ++n;
    return n;
}

// A module also counts as installed under its name with "_" in front.
bool IsInstalled(const QString &module)
{
    return !module.isEmpty()
           && (BibleFil::TModuleLookup(module).Found() || BibleFil::TModuleLookup(QLatin1Char('_') + module).Found());
}

} // namespace

int OutlineDepth(const QString &Line)
{
    int n = 0;
    while (n < Line.size() && Line[n] == u'\t')
        ++n;
    return n;
}

void BuildLibraryOutline(const QString &Title, const QStringList &RawLines, bool KeepDeadLinks, TStringList &Outline)
{
    Outline.Clear();
    Outline.Add(Title + OutlineSeparator);
    int previousDepth = 0;
    for (const QString &line : RawLines) {
        // The "\=" test spares lines with "\\=", where the second backslash belongs to a link
        // mark.
        if (line.contains(QStringLiteral("$Library"), Qt::CaseInsensitive) ||
            (line.contains(QStringLiteral("\\=")) && !line.contains(QStringLiteral("\\\\="))) ||
            line.contains(QStringLiteral("\\-")))
            continue;
        const qsizetype linkAt = line.indexOf(QStringLiteral("\\\\"));
        QString link;
        QString caption = linkAt < 0 ? line.mid(1) : line.mid(1, linkAt - 1);
        if (linkAt >= 0) {
            link = StrPos::Trim(line.mid(linkAt + 2));
            const qsizetype close = link.indexOf(QStringLiteral("\\\\"));
            if (close >= 0)
                link = StrPos::Trim(link.left(close));
        }
        caption = FormatLibraryLine(StrPos::TrimRight(caption));
        if (caption.trimmed().isEmpty())
            continue;
        // Two blanks make one level, an odd one is ignored: three blanks give depth 2.
        int depth = 1 + LeadingBlanks(caption) / 2;
        caption = caption.mid(LeadingBlanks(caption));
        // A line may go only one level deeper than the one before: depth 4 after 1 becomes 2.
        if (depth > previousDepth + 1)
            depth = previousDepth + 1;
        // Set before the link test, so an entry dropped for a missing module still counts for the
        // next depth.
        previousDepth = depth;
        if (!link.isEmpty() && !KeepDeadLinks && !IsInstalled(DllMisc::Token(link, 2)))
            continue;
        Outline.Add(QString(depth, u'\t') + caption + OutlineSeparator + link);
    }
    while (ShowLibraryPrune(Outline)) {
    }
}

bool ShowLibraryPrune(TStringList &Outline)
{
    bool deleted = false;
    for (int i = Outline.Count() - 2; i >= 1; --i) {
        const QString &line = Outline[i];
        const bool heading = line.section(OutlineSeparator, 1).isEmpty();
        if (!heading || i + 1 >= Outline.Count())
            continue;
        const QString &next = Outline[i + 1];
        const bool nextHeading = next.section(OutlineSeparator, 1).isEmpty();
        if (nextHeading && OutlineDepth(next) <= OutlineDepth(line)) {
            Outline.Delete(i);
            deleted = true;
        }
    }
    return deleted;
}

} // namespace LibCtl
