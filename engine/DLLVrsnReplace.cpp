// Replace.Lst: a module's word replacement list.
#include "engine/DLLVrsn.h"

#include "core/DllMisc.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/WinSysNames.h"

#include <algorithm>

namespace DLLVrsn {

namespace {

// Character by character as 16-bit code units, the shorter line padded with
// blanks; the difference of the first characters that differ.
int SortCompare(const QString &a, const QString &b)
{
    const qsizetype length = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < length; ++i) {
        const int ca = i < a.size() ? a[i].unicode() : ' ';
        const int cb = i < b.size() ? b[i].unicode() : ' ';
        if (ca != cb)
            return ca - cb;
    }
    return 0;
}

bool IsReplaceListIgnoredFolder(const QString &folder)
{
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.contains(QStringLiteral("/RADU/"), Qt::CaseInsensitive) ||
           path.contains(QStringLiteral("/GrkEng/"), Qt::CaseInsensitive);
}

} // namespace

void LoadReplaceList(const QString &folder, TReplaceList &list)
{
    list = {};
    const QString path = WinSys::ResolveFileName(folder + ModuleLayout::ReplaceListFileName);
    // Lists in these folders are not applied. They are left on the disk: a
    // module's file is never deleted on the strength of a folder's name.
    if (IsReplaceListIgnoredFolder(folder))
        return;
    const QString owner = QStringLiteral("DLLVRSN.LoadReplaceList:FileReplaceList");
    TStringList *lines = StrngLst::TStringListCreate(owner);
    if (StrngLst::LoadFromFile(*lines, path)) {
        QStringList sorted;
        for (int i = 0; i < lines->Count(); ++i)
            sorted.append(lines->Strings(i));
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const QString &a, const QString &b) { return SortCompare(a, b) < 0; });
        for (const QString &line : sorted) {
            list.Fromword.append(DllMisc::Token(line, 1));
            list.ToWord.append(DllMisc::Token(line, 2));
        }
        list.Defined = !sorted.isEmpty();
    }
    StrngLst::TStringListFreeAndNil(owner, lines);
}

QString ReplaceWord(const QString &word)
{
    if (!MdsPtr || !MdsPtr->Kyv.ReplaceList.Defined)
        return word;
    const TReplaceList &list = MdsPtr->Kyv.ReplaceList;
    qsizetype low = 0, high = list.Fromword.size() - 1;
    while (low <= high) {
        const qsizetype middle = (low + high) / 2;
        const int order = SortCompare(list.Fromword[middle], word);
        if (order == 0)
            return list.ToWord[middle];
        if (order < 0)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return word;
}

} // namespace DLLVrsn
