#include "fuzz/FuzzModule.h"

#include "core/KyvTypes.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLSrch.h"
#include "engine/DLLSrchArea.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "engine/DLLVrsnCheck.h"
#include "engine/ModuleLayout.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace FuzzModule {

namespace {

QHash<QString, QByteArray> &Originals()
{
    static QHash<QString, QByteArray> originals;
    return originals;
}

// Decodes the occurrence list of Length bytes at Offset of Xref.Dat as the
// search does, into the list area's first list (ReadAll clears the area
// once: clearing its 62,205 entries for every word would cost more than the
// decoding); a list the search would refuse is left undecoded.
void DecodeList(qint32 offset, int length)
{
    if (length < 0 || !DLLVrsn::FileFits(ModuleLayout::ftXref, quint32(offset), length))
        return;
    const QByteArray bytes = DLLVrsn::DRead(ModuleLayout::ftXref, length, offset);
    DLLSrch::Area::ListXref(0, reinterpret_cast<const quint8 *>(bytes.constData()), length);
}

} // namespace

QString SeedOf(const QString &name)
{
    return QStringLiteral("corpus/module_") + name.toLower().replace(QLatin1Char('.'), QLatin1Char('_')) +
           QStringLiteral("/seed");
}

QString Folder()
{
    static const QString folder = [] {
        const QString path = Fuzz::Scratch() + QStringLiteral("module/");
        for (const char *name : Files) {
            QFile file(Fuzz::SourcePath(SeedOf(QLatin1String(name))));
            if (file.open(QIODevice::ReadOnly))
                Originals()[QLatin1String(name)] = file.readAll();
            Fuzz::Put(path, QLatin1String(name), Originals()[QLatin1String(name)]);
        }
        return path;
    }();
    return folder;
}

QByteArray Original(const QString &name)
{
    Folder();
    return Originals().value(name);
}

void Start()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    // Every input is read through: no order found by an earlier input or run
    // is taken from the user's order list.
    DLLVrsnCheck::SetOrderListFile(QString());
    KyvTypes::CurrentBibleVersion = 0;
    BibleFil::BibleCtl = new TBibleCtl;
    TBibleCtl &catalogue = *BibleFil::BibleCtl;
    catalogue.AddModuleWithModuleCode(QStringLiteral("FZ"), mcBible);
    catalogue.SetModuleCode(mcBible);
    catalogue.SetModuleDBCode(dbBinary);
    catalogue.SetModulePath(Folder());
    catalogue.SetModuleTitle(QStringLiteral("FZ"));
    catalogue.EndAccess();
    DLLInit::Initial();
}

bool Open()
{
    Start();
    DLLVrsn::ForgetReportedModules();
    DLLSrch::ClearRange();
    return DLLCalls::SetMdsPtr(VSN, 0, {}, 0);
}

void Close()
{
    DLLCalls::ShutDownAllDatabases();
    while (DLLCalls::MdsPtrStackDepth() > 0)
        DLLCalls::MdsPtrPop();
    Forget();
}

void Forget()
{
    // What the engine remembers between opens (modules reported, word order
    // found sound) would let the next input skip a read, and its growth
    // would make libFuzzer take every input for a leak.
    DLLVrsn::ForgetReportedModules();
    BibleDat::ForgetReportedModules();
    DLLVrsnCheck::ForgetCheckedModules();
}

void ReadAll()
{
    const int total = DLLVrsn::MdsPtr->Version->TotalVerses();
    for (int n = 1; n <= total; ++n) {
        QString text;
        DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmRawNothing);
    }
    DLLInit::ListInit();
    const qint32 words = DLLVrsn::MdsPtr->Kyv.indexsize;
    for (qint32 i = 0; i < words; ++i) {
        DLLVrsn::ReadFil(i);
        DecodeList(DLLVrsn::CurrentWord.XrefOffset, quint16(DLLVrsn::CurrentWord.XrefLength));
    }
    if (DLLVrsn::MdsPtr->Kyv.openflg[ModuleLayout::ftXrefNdxs])
        for (quint32 n = 1; n <= 8; ++n) {
            qint32 offset = 0;
            const qint32 length = DLLVrsn::ReadNdx(n, ModuleLayout::ftXrefNdxs, offset);
            DecodeList(offset, length);
        }
}

} // namespace FuzzModule
