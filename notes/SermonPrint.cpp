// What printing a sermon of the collection adds to it: the texts of the
// hymns it cites (from "Spurgeon_Hymnal") with the copyright block, and the
// list of the other sermons preached on its text (from
// "_Spurgeon_SermonTexts").
#include "notes/SermonFormat.h"

#include "core/DllMisc.h"
#include "core/NeighbourServices.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "notes/In_Notes.h"
#include "platform/StringList.h"

#include <QDate>

namespace SermonFormat {

namespace {

const QString HymnalAbbreviation = QStringLiteral("Spurgeon_Hymnal");
const QString SermonTextsAbbreviation = QStringLiteral("_Spurgeon_SermonTexts");
const QString OtherSermonsMark = QStringLiteral("\\!For other sermons on this text:\\!");
const QString LinkEnd = QStringLiteral("\\\\}");

QString LastToken(const QString &line)
{
    const QStringList tokens = line.split(u' ', Qt::SkipEmptyParts);
    return tokens.isEmpty() ? QString() : tokens.last();
}

} // namespace

QString SermonCopyrightLine()
{
    QString line = Services::ShellQueries.IniRegistryRead(QString::fromLatin1(SermonCopyrightKey)).trimmed();
    if (line.isEmpty())
        line = QStringLiteral("This edition \u00A9 $$$. It may be copied for personal study.");
    return line.replace(QStringLiteral("$$$"), QString::number(QDate::currentDate().year()));
}

void AppendHymnsToSermon(TStringList &Lines)
{
    TNoteType noteType = TPC;
    TNotePtr hymnal = -1;
    if (!FindModule(HymnalAbbreviation, noteType, hymnal))
        return;
    QList<int> hymns;
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        if (!line.contains(HymnalAbbreviation, Qt::CaseInsensitive))
            continue;
        const qsizetype cut = line.indexOf(QLatin1String(" @@ "));
        if (cut >= 0)
            line.truncate(cut);
        QString number = LastToken(line);
        number.remove(LinkEnd);
        bool isNumber = false;
        const int hymn = number.trimmed().toInt(&isNumber);
        if (isNumber)
            hymns << hymn;
    }
    for (int hymn : std::as_const(hymns)) {
        TStringList note;
        if (!DLLNotes::NoteRead(TPC, hymnal, hymn, note))
            continue;
        for (int k = 0; k < note.Count(); ++k)
            Lines.Add(note[k].mid(1));
    }
    Lines.Add(QStringLiteral("\\+"));
    Lines.Add(QStringLiteral("\\!") + SermonCopyrightLine() + QStringLiteral("\\!"));
}

void InsertOtherSermonInformationIntoSermon(TStringList &Lines)
{
    TNoteType noteType = NTS;
    TNotePtr texts = -1;
    if (!FindModule(SermonTextsAbbreviation, noteType, texts))
        return;
    // The line after each mark names the sermon's text.
    QList<QPair<int, int>> places; // line, verse
    for (int i = 0; i + 1 < Lines.Count(); ++i) {
        if (!Lines[i].contains(OtherSermonsMark))
            continue;
        QString reference = LastToken(Lines[i + 1]);
        reference.remove(LinkEnd);
        int first = 0;
        int last = -1;
        // A reference written as one token ("Ge1:1") gets its blank.
        reference = In_Notes::InsertSpaceInHeader(reference.trimmed());
        if (DLLCalls::GetRange(noteType, texts, reference, first, last) == 0 && first > 0)
            places.append({i + 1, first});
    }
    // The last first, so that the earlier lines keep their places.
    for (qsizetype p = places.size() - 1; p >= 0; --p) {
        TStringList note;
        if (!DLLNotes::NoteRead(noteType, texts, places[p].second, note) || note.Count() < 2)
            continue;
        const int at = places[p].first;
        Lines.Delete(at);
        for (int k = note.Count() - 1; k >= 1; --k) {
            QString line = note[k];
            while (!line.isEmpty() && line.front().isSpace())
                line.remove(0, 1);
            Lines.Insert(at, QStringLiteral("   ") + line);
        }
    }
}

} // namespace SermonFormat
