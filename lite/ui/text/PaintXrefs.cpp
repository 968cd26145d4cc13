#include "lite/ui/text/PaintXrefs.h"

#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Global.h"
#include "lite/data/db/DBVersionText.h"
#include "lite/data/db/DataBase.h"
#include "lite/ui/text/Paint.h"
#include "lite/ui/text/Producers.h"

namespace PaintXrefs {

namespace {

constexpr int kMostShown = 127;

void FormatVerse(TPaint &paint, TDataBase &database, int verse)
{
    if (!database.IsValidVerseNumber(verse))
        return;
    QString text = database.VerseNumberToPassage(verse, TDataBase::pfVersionAbbreviation, true) + u' ' +
                   database.GetVerseText(verse) + u' ';
    Producers::DeleteFormattingCodes(text);
    paint.ChapterText += text;
}

void FormatVerses(TPaint &paint, TDataBase *database, const QList<qint32> &list)
{
    paint.ChapterText.clear();
    const int count = std::min<int>(list.value(0), int(list.size()) - 1);
    for (int i = 1; i <= count && database; ++i) {
        const qint32 entry = list.at(i);
        if (entry < 0) {
            DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
            database = catalogue ? catalogue->DatabaseForHandle(-entry) : nullptr;
        } else if (entry == 0) {
            const int next = i < count ? list.at(i + 1) : 0;
            for (int v = list.value(i - 1) + 1; i > 1 && v < next; ++v)
                FormatVerse(paint, *database, v);
        } else {
            FormatVerse(paint, *database, entry);
        }
    }
}

} // namespace

bool ProcessCrossReferences(TPaint &paint, TDataBase *database, const QList<qint32> &list, bool isCrossReference,
                            const QString &text)
{
    Global::TRoutine trace("PaintXrefs.ProcessCrossReferences");
    paint.Caption.clear();
    paint.HypertextModuleAbr = text;
    QList<qint32> shown = list.isEmpty() ? QList<qint32>{0} : list;
    shown[0] = std::clamp<qint32>(shown[0], 0, std::min<qint32>(kMostShown, qint32(shown.size()) - 1));
    (isCrossReference ? paint.XrefVerses : paint.HyperTextVerses) = shown;
    if (!database || shown[0] == 0)
        return false;
    FormatVerses(paint, database, shown);
    if (!isCrossReference)
        paint.Caption = text;
    if (paint.TextBox)
        paint.TextBox->TextBoxInitial(paint.Window, database->FDBModuleAbr, DBVersionText::ntVSN, paint.ChapterText);
    return true;
}

} // namespace PaintXrefs
