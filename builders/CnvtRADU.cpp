/*
 * Turns the star and heading marks of a note into paired small-text codes and its bold references
 * into braces, in one pass from top to bottom. A star paragraph is finished as a whole when its
 * first line is reached, and its lines then still go through the reference step one by one. IsRADU
 * is a separate test for the caller; ConvertRADU does not ask it.
 */
#include "builders/CnvtRADU.h"

#include "engine/BibleFil.h"
#include "platform/StringList.h"

namespace CnvtRADU {

namespace {

const QString kSmall = QStringLiteral("\\!");
const QString kBold = QStringLiteral("\\\\");

// Lines I..Last as one small-text paragraph, the Stars opening line I replaced by the code.
void smallParagraph(QStringList &lines, int i, int last, int stars)
{
    lines[i] = kSmall + lines[i].trimmed().mid(stars).trimmed();
    for (int k = i + 1; k <= last; ++k)
        lines[k] = lines[k].trimmed();
    lines[last] = lines[last] + kSmall;
}

} // namespace

bool IsRADU(TNoteType noteType, TNotePtr notePtr)
{
    if (!BibleFil::BibleCtl || !BibleFil::BibleCtl->FindModuleType(noteType, notePtr))
        return false;
    // The name is taken while the module found is still being accessed, so this has to come before
    // EndAccess.
    const QString abbreviation = BibleFil::BibleCtl->GetModuleAbr();
    BibleFil::BibleCtl->EndAccess();
    return BibleFil::CompareModuleAbr(abbreviation, QStringLiteral("_RADU")) == 0;
}

int BlankLinePostion(const QStringList &lines, int index)
{
    if (index < 0 || index >= lines.size())
        return -1;
    for (int k = index; k < lines.size(); ++k)
        if (lines[k].trimmed().isEmpty())
            return k - 1;
    return -1;
}

void ConvertRADU(QStringList &lines)
{
    for (int i = 0; i < lines.size(); ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.startsWith(QLatin1String("**"))) {
            const int last = BlankLinePostion(lines, i);
            // -1 means that no blank line follows; the paragraph then keeps its stars.
            if (last >= i)
                smallParagraph(lines, i, last, 2);
        } else if (trimmed.startsWith(u'*')) {
            const int last = BlankLinePostion(lines, i);
            if (last >= i) {
                smallParagraph(lines, i, last, 1);
                // The small text closes before a footnote.
                for (int k = i; k <= last; ++k) {
                    if (!lines[k].contains(QLatin1String("}\\!")))
                        continue;
                    lines[k].replace(QLatin1String("}\\!"), QLatin1String("}"));
                    // "*Text {note}" was "\!Text {note}\!" until here and is now "\!Text\!
                    // {note}".
                    lines[k].replace(QLatin1String(" {"), QLatin1String("\\! {"));
                }
            }
        } else if (trimmed.startsWith(kBold + "#") && (i == 0 || lines[i - 1].trimmed().isEmpty())) {
            // "\\#Title\\" becomes "\!\\#Title\\\!": the small text opens before the bold and
            // closes after it.
            QString rest = trimmed.mid(2);
            rest.replace(kBold, kBold + kSmall);
            lines[i] = kSmall + kBold + rest;
        }
        // The added space lets a "." at the very end of the line match. "Text, \\John 3:16\\."
        // becomes "Text. {\\John 3:16\\}".
        QString line = lines[i].trimmed() + " ";
        line.replace(kBold + ". ", kBold + "} ");
        line.replace(", " + kBold, ". {" + kBold);
        line = line.trimmed();
        if (line != lines[i])
            lines[i] = line;
    }
}

void ConvertRADU(TStringList &lines)
{
    QStringList work = lines.ToQStringList();
    ConvertRADU(work);
    for (int i = 0; i < work.size(); ++i)
        if (work[i] != lines[i])
            lines.Put(i, work[i]);
}

} // namespace CnvtRADU
