#include "search/VrsLst.h"

namespace VrsLst {

namespace {

// The counted elements, never more than the list holds.
int Counted(const TVerseListArray &list)
{
    return list.isEmpty() ? 0 : qBound(0, int(list[0]), int(list.size()) - 1);
}

} // namespace

void SSort(TVerseListArray &List)
{
    const int n = Counted(List);
    for (int gap = n / 2; gap > 0; gap /= 2)
        for (int i = 1 + gap; i <= n; ++i)
            for (int j = i; j - gap >= 1 && List[j - gap] > List[j]; j -= gap)
                std::swap(List[j - gap], List[j]);
}

void SSortDelete(TVerseListArray &List)
{
    const int n = Counted(List);
    if (n == 0) {
        List = {0};
        return;
    }
    int kept = 1;
    for (int i = 2; i <= n; ++i)
        if (List[i] != List[kept])
            List[++kept] = List[i];
    List[0] = kept;
    List.resize(kept + 1);
}

} // namespace VrsLst
