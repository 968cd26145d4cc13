#include "langtools/GreekAccents.h"

#include "core/IOLibSignal.h"
#include "core/KyvTypes.h"
#include "core/Strtstat.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/DLLNotes.h"
#include "langtools/CCAT.h"
#include "platform/StringList.h"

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

bool MergeTR1995IGNTLiteralNT()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    struct TModule {
        QString Name;
        TNoteType Type = ntUndefined;
        TNotePtr Ptr = TNotePtrNone;
    };
    QList<TModule> modules = {{QStringLiteral("_IGNT")}, {QStringLiteral("_TR1995")}, {QStringLiteral("_LiteralNT")},
                              {QStringLiteral("_Analytical")}};
    for (TModule &module : modules) {
        const bool found = catalogue && catalogue->FindModule(module.Name);
        if (found) {
            module.Type = catalogue->GetModuleNoteType();
            module.Ptr = catalogue->GetModuleNotePtr();
        }
        if (catalogue)
            catalogue->EndAccess();
        if (!found) {
            // Reading a missing module as empty notes would overwrite every
            // New Testament note of the analytical module.
            IOLib::SignalContinue(QStringLiteral("GreekAccents.MergeTR1995IGNTLiteralNT: Module not found: ") + module.Name
                                  + QStringLiteral("; nothing was written."));
            return false;
        }
    }
    Strtstat::ProgressFormBegin(cpSaving, QStringLiteral("Greek Translation"));
    const auto read = [](const TModule &module, int verse) {
        TStringList note;
        DLLNotes::NoteRead(module.Type, module.Ptr, verse, note);
        return note.ToQStringList();
    };
    bool ok = true;
    for (int verse = 23146; verse <= 31102; ++verse) {
        if (verse % 100 == 0)
            Strtstat::ProgressFormStatus(CCAT::ReferenceOfVerse(verse));
        const QStringList interlinear = read(modules[0], verse);
        const QStringList greek = read(modules[1], verse);
        const QStringList literal = read(modules[2], verse);
        // A verse none of the texts has keeps its note.
        if (interlinear.isEmpty() && greek.isEmpty() && literal.isEmpty())
            continue;
        QStringList result;
        MergeTexts(interlinear, greek, literal, result);
        TStringList lines;
        lines.SetLines(result);
        if (!DLLNotes::NoteTextWrite(modules[3].Type, modules[3].Ptr, verse, lines,
                                     WinSys::Now().toString(QStringLiteral("yyyy/MM/dd hh:mm")), false, true))
            ok = false;
    }
    Strtstat::ProgressFormEnd(cpSaving);
    return ok;
}

} // namespace GreekAccents
