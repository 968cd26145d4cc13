// The companion reader's catalogue "KYVLite.Ini" as the device copy form reads
// it to learn which modules are on the target: whatever the text, each module
// is named once and is one the catalogue accepted.
#include "install/PDAModules.h"

#include <QSet>
#include <QString>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Modules whose names begin with a capital letter stand for compiled ones.
    const auto isValid = [](const QString &abr) { return !abr.isEmpty() && abr.at(0).isUpper(); };
    const QStringList modules = PDAModules::InstalledModulesFromIni(text, isValid);
    QSet<QString> seen;
    for (const QString &abr : modules) {
        if (!isValid(abr) || seen.contains(abr.toCaseFolded())) {
            std::fprintf(stderr, "fuzz: module named twice or not accepted\n");
            std::abort();
        }
        seen.insert(abr.toCaseFolded());
    }
    return 0;
}
