// The builders' readers of outside text (builders/), through the routines the
// tools call. KYV_FUZZ_FILE says which:
//   "sfm_format"  the input cut at lines "=====" into two Standard Format
//                 Marker books, "Replace.Lst" and "BookName.Lst" of a scratch
//                 folder, converted into one note export text, which must be
//                 written (the conversion writes what it has whatever it met);
//   "cnvt_radu"   the input as a note of the commentary "_RADU", prepared as
//                 the auto-formatter prepares it;
//   "cnvt_myr"    the input as a note whose pronouns of God and first words
//                 the auto-formatter writes in ordinary case; each word of the
//                 note in capitals is also written as an ordinary word;
//   "cnvt_farsi"  the input as the lines of the prepared "Farsi.Txt",
//                 converted as the tool converts them.
// Only the line count of the case changes is checked: the auto-formatter's
// converters put back changed lines, never add or drop one.
#include "builders/CnvtFarsi2.h"
#include "builders/CnvtMyr.h"
#include "builders/CnvtRADU.h"
#include "builders/SFMFormat.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString Kind = QStringLiteral(KYV_FUZZ_FILE);

void ConvertBooks(const uint8_t *data, size_t size)
{
    const QString folder = Fuzz::Scratch() + QStringLiteral("sfm/");
    QFile::remove(folder + QStringLiteral("Books.Exp"));
    const QList<QByteArray> parts = Fuzz::Parts(data, size, 4);
    Fuzz::Put(folder, QStringLiteral("01GEN.SFM"), parts[0]);
    Fuzz::Put(folder, QStringLiteral("02EXO.sfm"), parts[1]);
    Fuzz::Put(folder, QStringLiteral("Replace.Lst"), parts[2]);
    Fuzz::Put(folder, QStringLiteral("BookName.Lst"), parts[3]);
    if (!SFMFormat::IsSFMConversion(folder))
        Fuzz::Fail("the books were not found", folder);
    SFMFormat::ConvertSFM2EXPFormat(folder, QStringLiteral("Books"));
    if (!QFileInfo(folder + QStringLiteral("Books.Exp")).isFile())
        Fuzz::Fail("no export text was written", folder);
}

void PrepareNote(const QByteArray &bytes)
{
    QStringList lines = Fuzz::Lines(bytes);
    const qsizetype count = lines.size();
    if (Kind == QLatin1String("cnvt_radu")) {
        CnvtRADU::ConvertRADU(lines);
    } else {
        CnvtMyr::ConvertGodPronounsToLowerCase(lines);
        for (const QString &line : Fuzz::Lines(bytes))
            for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                CnvtMyr::ConvertFirstWordInParagraph(word);
    }
    if (lines.size() != count)
        Fuzz::Fail("the number of lines changed", QString::number(count) + QStringLiteral(" to ") +
                                                QString::number(lines.size()));
}

void ConvertFarsi(const QByteArray &bytes)
{
    QStringList lines = Fuzz::Lines(bytes), log;
    CnvtFarsi2::ConvertLines(lines, log);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    FuzzGuard([&] {
        if (Kind == QLatin1String("sfm_format"))
            ConvertBooks(data, size);
        else if (Kind == QLatin1String("cnvt_farsi"))
            ConvertFarsi(bytes);
        else
            PrepareNote(bytes);
    });
    Fuzz::EndInput();
    return 0;
}
