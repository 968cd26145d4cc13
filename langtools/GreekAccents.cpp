#include "langtools/GreekAccents.h"

#include "core/CommonNoteSets.h"
#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Strtstat.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLNotes.h"
#include "langtools/CCAT.h"
#include "platform/StringList.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace GreekAccents {

namespace {

QString FirstLetterUpper(const QString &text, int from)
{
    QString s = text;
    for (int i = from; i < s.size(); ++i)
        if (s[i].isLetter()) {
            s[i] = s[i].toUpper();
            break;
        }
    return s;
}

bool StartsWithCapital(const QString &line)
{
    for (QChar c : line)
        if (c.isLetter())
            return c.isUpper();
    return false;
}

} // namespace

void MakeIGNTIntoArray(const QStringList &interlinear, const QStringList &greek, TIGNTArray &glosses)
{
    glosses.clear();
    const QString joined = interlinear.join(u' ');
    QStringList pieces;
    qsizetype start = 0;
    for (qsizetype at = joined.indexOf(u'}'); at >= 0; at = joined.indexOf(u'}', start)) {
        pieces << joined.mid(start, at + 1 - start);
        start = at + 1;
    }
    for (const QString &piece : pieces) {
        const qsizetype open = piece.indexOf(u'{');
        if (open < 0)
            continue;
        QString gloss = piece.mid(open + 1);
        for (QChar &c : gloss)
            if (QStringLiteral(";:.,!?}").contains(c))
                c = u' ';
        gloss = gloss.trimmed();
        gloss.replace(u'[', QStringLiteral("\\@")).replace(u']', QStringLiteral("\\@"));
        if (gloss.isEmpty())
            continue;
        gloss = gloss.toLower();
        qsizetype keyStart = open;
        while (keyStart > 0 && !piece[keyStart - 1].isLetter())
            --keyStart;
        const QString key = u' ' + piece.mid(keyStart, open - keyStart).trimmed() + u' ';
        if (!glosses.isEmpty() && greek.size() >= glosses.size() + 1) {
            for (int k = 1; k < greek.size(); ++k)
                if ((greek[k] + u' ').contains(key)) {
                    if (StartsWithCapital(greek[k]))
                        gloss = FirstLetterUpper(gloss, gloss.startsWith(QStringLiteral("of ")) ? 3 : 0);
                    break;
                }
        }
        glosses.append(TIGNT{gloss, key});
    }
}

bool MergeTexts(const QStringList &interlinear, const QStringList &greek, const QStringList &literal, QStringList &result)
{
    TIGNTArray glosses;
    MakeIGNTIntoArray(interlinear, greek, glosses);
    result = greek;
    for (int g = 0; g < glosses.size(); ++g)
        for (int k = g; k < result.size(); ++k) {
            const qsizetype at = (result[k] + u' ').indexOf(glosses[g].StrongsNo);
            if (at >= 0) {
                result[k].insert(at, u' ' + glosses[g].English);
                break;
            }
        }
    result << QStringLiteral("\\+") << literal;
    return true;
}

namespace {

struct TMergeModule {
    QString Name;
    TNoteType Type = ntUndefined;
    TNotePtr Ptr = TNotePtrNone;
    TDataBaseType Storage = dbText;
    // A note file of the module that reads but is damaged.
    QString DamagedFile;
};

// A note file that reads but is damaged (cut short, zeroed, overwritten):
// a NUL byte, a last line without its line end, or a first line that is no
// note header. The reader takes such a file for one without the verse's note
// (or with part of it).
bool IsDamagedNoteFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return false;
    if (bytes.contains('\0') || !bytes.endsWith('\n'))
        return true;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    const QString first = QString::fromUtf8(bytes.left(bytes.indexOf('\n'))).trimmed();
    return !DLLNotes::IsHeaderLine(first);
}

// The first note file of Module that reads but is damaged; empty when
// every one is whole.
QString DamagedNoteFile(const TMergeModule &module)
{
    if (module.Storage != dbText)
        return QString();
    static const QRegularExpression noteFile(QStringLiteral("^[A-Za-z]\\d{5}$"));
    const QStringList files = Common::GetNoteFileNames(module.Name);
    for (qsizetype i = 1; i < files.size(); ++i) {
        const QString name = QFileInfo(files[i]).fileName();
        if (noteFile.match(name).hasMatch() && !name.endsWith(QLatin1String("03000")) && IsDamagedNoteFile(files[i]))
            return files[i];
    }
    return QString();
}

// One source verse. NoteRead answers false for a verse without a note as
// well as for a note file it could not load; the text reader tells the two
// apart (it answers false only when the file cannot be read). A compiled
// module's reader checks its own records: there false is no note.
bool ReadSourceVerse(const TMergeModule &module, int verse, QStringList &text)
{
    TStringList note;
    if (DLLNotes::NoteRead(module.Type, module.Ptr, verse, note)) {
        text = note.ToQStringList();
        return true;
    }
    text.clear();
    if (module.Storage != dbText)
        return true;
    QString header;
    return DLLNotes::NoteTextRead(module.Type, module.Ptr, verse, header, note);
}

const QString MergeUnit = QStringLiteral("GreekAccents.MergeTR1995IGNTLiteralNT: ");

} // namespace

bool MergeTR1995IGNTLiteralNT(int *Written)
{
    if (Written)
        *Written = 0;
    QList<TMergeModule> modules = {{QStringLiteral("_IGNT")}, {QStringLiteral("_TR1995")},
                                   {QStringLiteral("_LiteralNT")}, {QStringLiteral("_Analytical")}};
    for (TMergeModule &module : modules) {
        bool found = false;
        if (const BibleFil::TModuleLookup entry(module.Name, BibleFil::TModuleLookup::AnyEntry); entry) {
            found = true;
            module.Type = entry->GetModuleNoteType();
            module.Ptr = entry->GetModuleNotePtr();
            module.Storage = entry->GetModuleDBCode();
        }
        if (!found) {
            // Reading a missing module as empty notes would overwrite every
            // New Testament note of the analytical module.
            IOLib::SignalContinue(MergeUnit + QStringLiteral("Module not found: ") + module.Name
                                  + QStringLiteral("; nothing was written."));
            return false;
        }
    }
    // Every source verse is read before the first write: a note that cannot
    // be read would merge as empty text and overwrite the analytical verse
    // from the other two.
    struct TMergedVerse {
        int Verse = 0;
        QStringList Lines;
    };
    QList<TMergedVerse> merged;
    // A note file that reads but is damaged (cut short, zeroed, overwritten)
    // gives no note, or part of one, for its verses: such a verse would lose
    // that text in the merge.
    for (int m = 0; m < 3; ++m)
        modules[m].DamagedFile = DamagedNoteFile(modules[m]);
    const auto unreadable = [&](int m, int verse) {
        Strtstat::ProgressFormEnd(cpSaving);
        IOLib::SignalContinue(MergeUnit + QStringLiteral("Unable to read ") + modules[m].Name + QStringLiteral(" at ")
                              + CCAT::ReferenceOfVerse(verse) + QStringLiteral(" (verse ") + QString::number(verse)
                              + QStringLiteral("); nothing was written."));
        return false;
    };
    const auto noteFileOf = [&](int m, int verse) {
        QString path;
        if (!DLLCalls::NotePath(modules[m].Type, modules[m].Ptr, verse, path))
            return modules[m].Name;
        return QFileInfo(path).absoluteFilePath();
    };
    const auto lost = [&](int m, int verse, const QString &why) {
        Strtstat::ProgressFormEnd(cpSaving);
        IOLib::SignalContinue(MergeUnit + QStringLiteral("Unable to read ") + modules[m].Name + QStringLiteral(" at ")
                              + CCAT::ReferenceOfVerse(verse) + QStringLiteral(" (verse ") + QString::number(verse)
                              + QStringLiteral("): ") + why + QStringLiteral("; nothing was written."));
        return false;
    };
    Strtstat::ProgressFormBegin(cpSaving, QStringLiteral("Greek Translation"));
    for (int verse = 23146; verse <= 31102; ++verse) {
        if (verse % 100 == 0)
            Strtstat::ProgressFormStatus(CCAT::ReferenceOfVerse(verse));
        QStringList texts[3];
        for (int m = 0; m < 3; ++m)
            if (!ReadSourceVerse(modules[m], verse, texts[m]))
                return unreadable(m, verse);
        // A verse none of the texts has keeps its note.
        if (texts[0].isEmpty() && texts[1].isEmpty() && texts[2].isEmpty())
            continue;
        for (int m = 0; m < 3; ++m)
            if (texts[m].isEmpty() && !modules[m].DamagedFile.isEmpty())
                return unreadable(m, verse);
        // The set's map holds a note whose file is gone: the file was removed
        // since the map was written.
        for (int m = 0; m < 3; ++m)
            if (texts[m].isEmpty() && modules[m].Storage == dbText
                && DLLCalls::NoteMTst(modules[m].Type, modules[m].Ptr, verse)) {
                const QString file = noteFileOf(m, verse);
                if (!QFileInfo::exists(file))
                    return lost(m, verse, QStringLiteral("its map holds a note there but its note file <") + file
                                              + QStringLiteral("> is missing"));
            }
        // The interlinear has Greek for the verse and the Greek text gives
        // none: a Greek text cut cleanly after a note reads like one without
        // the verse, and the merge would leave the verse without Greek.
        if (!texts[0].isEmpty() && texts[1].isEmpty())
            return lost(1, verse, modules[0].Name + QStringLiteral(" has Greek for it and the note file <")
                                      + noteFileOf(1, verse) + QStringLiteral("> gives none"));
        TMergedVerse result{verse, {}};
        MergeTexts(texts[0], texts[1], texts[2], result.Lines);
        merged.append(result);
    }
    for (int m = 0; m < 3; ++m)
        if (!modules[m].DamagedFile.isEmpty()) {
            Strtstat::ProgressFormEnd(cpSaving);
            IOLib::SignalContinue(MergeUnit + QStringLiteral("Unable to read ") + modules[m].Name
                                  + QStringLiteral(": its note file <") + modules[m].DamagedFile
                                  + QStringLiteral("> is damaged; nothing was written."));
            return false;
        }
    // The verses go in as one set: a failed write leaves every note as it was.
    const QString stamp = WinSys::Now().toString(QStringLiteral("yyyy/MM/dd hh:mm"));
    bool ok = true;
    {
        DLLNotes::TNoteWriteBatch batch;
        for (const TMergedVerse &verse : std::as_const(merged)) {
            TStringList lines;
            lines.SetLines(verse.Lines);
            if (!DLLNotes::NoteTextWrite(modules[3].Type, modules[3].Ptr, verse.Verse, lines, stamp, false, false)) {
                ok = false;
                IOLib::SignalContinue(MergeUnit + QStringLiteral("Unable to write ") + modules[3].Name
                                      + QStringLiteral(" at ") + CCAT::ReferenceOfVerse(verse.Verse)
                                      + QStringLiteral("; nothing was written."));
                break;
            }
        }
        if (ok && !batch.Commit()) {
            ok = false;
            IOLib::SignalContinue(MergeUnit + QStringLiteral("The notes of ") + modules[3].Name
                                  + QStringLiteral(" could not be saved; they were left as they were."));
        }
    }
    Strtstat::ProgressFormEnd(cpSaving);
    if (ok && Written)
        *Written = int(merged.size());
    return ok;
}

} // namespace GreekAccents
