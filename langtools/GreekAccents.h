#pragma once
// The Greek text merge (converter GreekAccents): the New Testament notes of
// "_Analytical" rebuilt from the Greek text "_TR1995", the interlinear
// "_IGNT" (Greek words with their numbers and English glosses in braces) and
// the literal translation "_LiteralNT": the Greek text with each gloss put in
// front of its number, then the literal text.
#include <QList>
#include <QString>
#include <QStringList>

namespace GreekAccents {

struct TIGNT {
    QString English;
    QString StrongsNo; // the key, with one blank on each side
};
using TIGNTArray = QList<TIGNT>;

// False, with nothing written and the reason shown, when one of the four
// modules is missing, a source note cannot be read (its file damaged, cut or
// removed, or the Greek text silent on a verse the interlinear has) or the
// analytical notes cannot be saved; the verses are written as one set.
// Written: how many.
bool MergeTR1995IGNTLiteralNT(int *Written = nullptr);
bool MergeTexts(const QStringList &interlinear, const QStringList &greek, const QStringList &literal, QStringList &result);
void MakeIGNTIntoArray(const QStringList &interlinear, const QStringList &greek, TIGNTArray &glosses);

} // namespace GreekAccents
