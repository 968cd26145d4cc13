// The device copy's file database "FileSizeDateTime.Txt" as it comes back
// from a phone: whatever the text, every line read keeps a key, the lines are
// in key order, and each key is found again with the size and date written.
#include "install/CopyToMobile.h"

#include <QString>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList list = CopyToMobile::FileDatabaseParse(text);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString key = CopyToMobile::LineKey(list[i]);
        if (key.isEmpty() || (i > 0 && CopyToMobile::LineKey(list[i - 1]).compare(key) > 0)) {
            std::fprintf(stderr, "fuzz: line %lld out of order or without a key\n", qlonglong(i));
            std::abort();
        }
    }
    // A line added under a key read from the input is found with its values.
    const QString key = list.isEmpty() ? QStringLiteral("Valdrune\\KJV\\Text.Dat") : CopyToMobile::LineKey(list.first());
    CopyToMobile::FileDatabaseAdd(list, key, QStringLiteral("42"), QStringLiteral("202401021530"));
    QString got, date;
    if (!CopyToMobile::FileDatabaseSizeDateTime(list, key, got, date) || got != QLatin1String("42") ||
        date != QLatin1String("202401021530")) {
        std::fprintf(stderr, "fuzz: an added key is not found again\n");
        std::abort();
    }
    return 0;
}
