#pragma once
// A verse list shown as one text in the hypertext (or cross-reference)
// window: each verse with its reference in the version's abbreviation.
// Entries of the list: a verse number; -h, after which verses come from the
// module of catalogue handle h; 0, every verse strictly between its two
// neighbours. At most 127 entries are shown.
#include <QList>
#include <QString>

class TDataBase;
class TPaint;

namespace PaintXrefs {

// Shows List (element 0 the count) in Paint; Text becomes the caption of a
// hypertext list. False when the list is empty or the database missing.
bool ProcessCrossReferences(TPaint &paint, TDataBase *database, const QList<qint32> &list, bool isCrossReference,
                            const QString &text);

} // namespace PaintXrefs
