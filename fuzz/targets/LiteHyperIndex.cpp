// The companion reader's hyper-index pair of an index note: up to a line
// "=====" the input is "y00001.Dat", the rest "y00001.Ext". The pair is
// opened as a look-up opens it and every entry read.
#include "fuzz/lite/FuzzLite.h"

#include "lite/data/db/DBHyperIndex.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzLite::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = FuzzLite::Parts(FuzzLite::Bytes(data, size), 2);
    const QString dat = FuzzLite::Put(FuzzLite::DataFolder() + QStringLiteral("Dict/y00001.Dat"), parts[0]);
    const QString ext = FuzzLite::Put(FuzzLite::DataFolder() + QStringLiteral("Dict/y00001.Ext"), parts[1]);
    FuzzLiteGuard([&] {
        TDBHyperIndex index;
        if (!index.OpenFiles(dat, ext))
            return;
        for (int i = -1; i <= index.Count; ++i) {
            index.Key(i);
            index.Line(i);
            index.IsPrimaryIndexEntry(i);
        }
    });
    FuzzLite::ResetLog();
    return 0;
}
