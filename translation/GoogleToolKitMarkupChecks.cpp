// Mark-up lost or doubled by machine translation: the codes of each English
// paragraph of a translation item counted against its translated paragraph,
// the differences written into the item as "//*" check lines.
#include "translation/GoogleToolKitNoteSets.h"

#include "core/CommonMarkup.h"
#include "core/DllMisc.h"
#include "core/StrngLstHelpers.h"
#include "translation/GoogleToolKit.h"
#include "translation/LanguageConversion.h"

#include <QSet>

namespace GoogleToolKit {

namespace {

const QString &SingleCharacterCodes()
{
    static const QString codes = QStringLiteral("!\"()<>?[]^{}\u00AB\u00AE\u00B6\u00BB\u2014\u201C\u201D\u2022\u2026"
                                                "\u2039\u203A\u00A7\u00A9\u00AD");
    return codes;
}

const QString &AllowedWideCharacters()
{
    static const QString allowed = QStringLiteral("\u1D49\u2018\u2019\u201C\u201D\u2026\u2014");
    return allowed;
}

void Count(TMarkupCodes &Table, int Paragraph, const QString &Code, int Sign)
{
    for (TMarkupCode &entry : Table)
        if (entry.Code == Code) {
            entry.Count += Sign;
            return;
        }
    Table.append({Paragraph, Code, Sign});
}

void CountLine(const QString &Line, TMarkupCodes &Table, int Paragraph, int Sign)
{
    const QString &singles = SingleCharacterCodes();
    for (qsizetype i = 0; i < Line.size(); ++i) {
        const QChar c = Line[i];
        if (c == QLatin1Char('!') && i + 1 < Line.size() && Line[i + 1] == QLatin1Char('!')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            const QString code = Line.mid(i, 2);
            ++i;
            if (code != QLatin1String("\\&"))
                Count(Table, Paragraph, code, Sign);
            continue;
        }
        if (singles.contains(c))
            Count(Table, Paragraph, QString(c), Sign);
    }
}

QString CheckLine(const TMarkupCodes &Table, int &Total)
{
    QString line;
    for (const TMarkupCode &entry : Table)
        if (entry.Count != 0) {
            line += QStringLiteral("< ") + entry.Code + QStringLiteral(" > (") + QString::number(entry.Count) +
                    QLatin1Char(')');
            Total += qAbs(entry.Count);
        }
    return line.isEmpty() ? line : QStringLiteral("//*") + line + QStringLiteral(" ???");
}

// The number of the note separator in Line (direct, or behind a placeholder
// of HyperText); empty when Line holds none.
QStringList SeparatorNumbers(const QString &Line, const TStringList *HyperText)
{
    QStringList numbers;
    const QChar open(0x1D01);
    for (qsizetype at = Line.indexOf(open); at >= 0; at = Line.indexOf(open, at + 1))
        numbers << Line.mid(at + 1, 5);
    if (!HyperText)
        return numbers;
    const QString head = QStringLiteral("VICI[999-");
    for (qsizetype at = Line.indexOf(head); at >= 0; at = Line.indexOf(head, at + 1)) {
        const qsizetype end = Line.indexOf(QLatin1String("-998]"), at);
        if (end < 0)
            break;
        bool ok = false;
        const int id = Line.mid(at + head.size(), end - at - head.size()).trimmed().toInt(&ok);
        if (ok && id >= 0 && id < HyperText->Count() && IsNoteSeparator((*HyperText)[id])) {
            const QString &entry = (*HyperText)[id];
            numbers << entry.mid(entry.indexOf(open) + 1, 5);
        }
    }
    return numbers;
}

} // namespace

void FlagMissingMarkupsInNote(TStringList &Lines, TMarkupCodes &MarkupCodes, bool LexiconEntry, const QString &)
{
    for (int i = Lines.Count() - 1; i >= 0; --i)
        if (Lines[i].startsWith(QLatin1String("//*")))
            Lines.Delete(i);
    // The one-space line an earlier run put after a break goes with its
    // check line, also where the break is no empty line (a line of control
    // characters) that the clean-up below would fold it into.
    for (int i = Lines.Count() - 1; i >= 1; --i)
        if (Lines[i] == QLatin1String(" ") && Common::IsBreak(Lines[i - 1]))
            Lines.Delete(i);
    StrngLst::DeleteExtraneousLines(Lines);

    int start = 0;
    if (LexiconEntry)
        FindStartOfLexiconEntryToTranslate(Lines, start);

    int sign = 1, p = 0, q = start;
    QList<TMarkupCodes> table(1);
    Lines.Add(QString());
    for (int i = start; i < Lines.Count(); ++i) {
        const QString &line = Lines[i];
        if (IsEnglishTargetLanguageTextSeparator(line)) {
            sign = -1;
            // The blank line that follows the separator opens no paragraph;
            // a translation that starts with a flow control has none.
            q = i + 1 < Lines.Count() && Lines[i + 1].trimmed().isEmpty() ? i + 2 : i + 1;
            p = 0;
            continue;
        }
        if (Common::IsBreak(line) && i != q - 1) {
            ++p;
            if (sign == 1)
                while (table.size() < p + 1)
                    table.append(TMarkupCodes{});
            p = qMin(p, int(table.size()) - 1);
        }
        if (line == QLatin1String("\\+") && i + 1 < Lines.Count() && IsEnglishTargetLanguageTextSeparator(Lines[i + 1]))
            continue;
        CountLine(line, table[p], p, sign);
    }

    int total = 0;
    int paragraph = -1;
    for (int i = sign == -1 ? q : start; i < Lines.Count(); ++i) {
        if (!Common::IsBreak(Lines[i]))
            continue;
        paragraph = qMin(paragraph + 1, int(table.size()) - 1);
        const QString check = CheckLine(table[paragraph], total);
        if (check.isEmpty())
            continue;
        Lines.Insert(i + 1, check);
        Lines.Insert(i + 2, QStringLiteral(" "));
        i += 2;
    }
    if (total > 0)
        Lines.Add(QStringLiteral("//* Errors=") + QString::number(total) + QStringLiteral(" ???"));

    for (const TMarkupCodes &codes : table)
        for (const TMarkupCode &entry : codes)
            if (entry.Count > 0) {
                bool merged = false;
                for (TMarkupCode &summary : MarkupCodes)
                    if (summary.Code == entry.Code) {
                        summary.Count += entry.Count;
                        merged = true;
                        break;
                    }
                if (!merged)
                    MarkupCodes.append({0, entry.Code, entry.Count});
            }
}

void FlagMissingMarkupsInNote(QStringList &Lines, bool LexiconEntry)
{
    TStringList lines;
    lines.SetLines(Lines);
    TMarkupCodes codes;
    FlagMissingMarkupsInNote(lines, codes, LexiconEntry, QStringLiteral("BasicEd"));
    Lines = lines.ToQStringList();
}

void FlagMissingMarkupsInNoteSet(TStringList &Lines, bool LexiconEntry)
{
    TMarkupCodes summary;
    TStringList result, note;
    QString header;
    auto close = [&] {
        if (!header.isEmpty() && note.Count() > 0) {
            FlagMissingMarkupsInNote(note, summary, LexiconEntry, DllMisc::Token(header, 2));
            result.Add(header);
            result.AddStrings(note);
        }
        note.Clear();
    };
    for (int i = 0; i < Lines.Count(); ++i) {
        if (DllMisc::Token(Lines[i], 1) == QLatin1String("$$$")) {
            close();
            header = Lines[i];
        } else {
            note.Add(Lines[i]);
        }
    }
    close();
    Lines.Assign(result);

    int sum = 0;
    for (const TMarkupCode &entry : summary)
        if (entry.Count != 0) {
            LanguageConversion::LogMessage(QStringLiteral("//Unmatched Code: < ") + entry.Code + QStringLiteral(" > (") +
                                           QString::number(entry.Count) + QLatin1Char(')'));
            sum += entry.Count;
        }
    if (sum > 0)
        LanguageConversion::LogMessage(QStringLiteral("Total Errors ") + QString::number(sum));
}

void FlagUnicodeCharacters(TStringList &Lines)
{
    const QString &allowed = AllowedWideCharacters();
    for (int i = 0; i < Lines.Count(); ++i) {
        QString line = Lines[i];
        bool changed = false;
        for (qsizetype k = line.size() - 1; k >= 0; --k) {
            const QChar c = line[k];
            if (c.unicode() <= 0xFF || allowed.contains(c))
                continue;
            changed = true;
            if (c.unicode() == 0x200B) {
                line.remove(k, 1);
                continue;
            }
            const QString marker = QLatin1Char('<') + QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper() +
                                   QLatin1Char('-') + QString::number(c.unicode()) + QStringLiteral("???>");
            line.insert(k + 1, marker);
        }
        if (changed)
            Lines.Put(i, line);
    }
}

bool CheckForMissingHeaders(const TStringList &EnglishPart, const TStringList &TranslatedPart, const QString &FileName,
                            const TStringList *HyperText)
{
    QSet<QString> present;
    for (int i = 0; i < TranslatedPart.Count(); ++i) {
        const QString &line = TranslatedPart[i];
        if (DllMisc::Token(line, 1) == QLatin1String("$$$")) {
            bool ok = false;
            const int number = DllMisc::Token(line, 2).toInt(&ok);
            if (ok)
                present.insert(DllMisc::FmtDec(number + 100000).right(5));
        }
        for (const QString &number : SeparatorNumbers(line, nullptr))
            present.insert(number);
    }
    const QString name = FileName.mid(FileName.lastIndexOf(QLatin1Char('/')) + 1);
    bool complete = true;
    for (int i = 0; i < EnglishPart.Count(); ++i)
        for (const QString &number : SeparatorNumbers(EnglishPart[i], HyperText))
            if (!present.contains(number)) {
                LanguageConversion::LogMessage(QStringLiteral("Missing Header for <") + name + QStringLiteral("> ") + number);
                complete = false;
            }
    return complete;
}

} // namespace GoogleToolKit
