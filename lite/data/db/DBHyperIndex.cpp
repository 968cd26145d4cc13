#include "lite/data/db/DBHyperIndex.h"

#include "lite/data/core/Common.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/data/core/Debug.h"
#include "lite/data/core/Global.h"
#include "lite/data/core/IOLib.h"
#include "lite/data/db/DataBase.h"

namespace DBHyperIndex {

void HyperPaths(const QString &moduleAbr, int n, QString &datPath, QString &extPath)
{
    datPath.clear();
    extPath.clear();
    DbConfiguration::TDBConfiguration *catalogue = DbConfiguration::Current();
    if (!catalogue || n < 0 || !catalogue->FindModuleAbr(moduleAbr))
        return;
    // The note files' folder: a compiled module's own folder, or the folder of
    // a text note set that holds note N.
    QString folder = catalogue->GetModulePath();
    if (!catalogue->GetModuleBinary()) {
        const TDataBase *database = catalogue->GetDatabaseForModule(moduleAbr, false);
        const int span = database ? database->Version.GetModuleNoteSpan() : 3000;
        folder = Common::PathUnMake(folder) +
                 QString::number(n / span * span / 1000).rightJustified(2, QLatin1Char('0'));
    }
    const QString base = Common::PathMake(folder, Common::MakeNoteFileName(QLatin1Char('y'), n));
    datPath = IOLib::ProcessCaseSensitiveFileNames(base + QStringLiteral(".Dat"));
    extPath = IOLib::ProcessCaseSensitiveFileNames(base + QStringLiteral(".Ext"));
}

bool IsHyperIndex(const QString &moduleAbr, int n)
{
    QString dat, ext;
    HyperPaths(moduleAbr, n, dat, ext);
    return !dat.isEmpty() && IOLib::FileExists(dat) && IOLib::FileExists(ext);
}

} // namespace DBHyperIndex

bool TDBHyperIndex::Open(const QString &moduleAbr, int n)
{
    Global::TRoutine routine("DBHyperIndex.Open");
    QString dat, ext;
    DBHyperIndex::HyperPaths(moduleAbr, n, dat, ext);
    return !dat.isEmpty() && OpenFiles(dat, ext);
}

bool TDBHyperIndex::Refuse(const QString &path, const QString &why)
{
    Debug::AppendLogLine(QStringLiteral("Hyper-index refused: ") + path + QStringLiteral(": ") + why, true);
    IndexData.clear();
    Modules.clear();
    Count = 0;
    IndexDataOffsetInBytes = 0;
    return false;
}

bool TDBHyperIndex::OpenFiles(const QString &datPath, const QString &extPath)
{
    QStringList lines;
    if (!IOLib::FileExists(extPath) || !IOLib::LoadFromFile(lines, extPath))
        return false;
    QByteArray data;
    if (!IOLib::FileExists(datPath) || !IOLib::ReadFileIntoMemory(datPath, data) || data.isEmpty())
        return false;
    if (data.size() < 4)
        return Refuse(datPath, QStringLiteral("shorter than its count"));
    const qint64 count = Common::ToInt32(data, 0);
    // Each entry takes a key and a locator: C can be at most (size - 4) / 8.
    if (count < 0 || count > (data.size() - 4) / 8)
        return Refuse(datPath, QStringLiteral("count %1 beyond the file").arg(count));
    IndexData = data;
    Count = int(count);
    IndexDataOffsetInBytes = int((2 * count + 1) * 4);
    Modules = lines;
    const qint64 textChars = (data.size() - IndexDataOffsetInBytes) / 2;
    for (int i = 0; i < Count; ++i) {
        const qint64 locator = quint32(OffsetAndLength(i));
        if (locator / 64 + locator % 64 > textChars)
            return Refuse(datPath, QStringLiteral("entry %1 lies past the text area").arg(i));
        const int key = Key(i);
        if (key < 0 || key / 100000 >= Modules.size())
            return Refuse(datPath, QStringLiteral("entry %1 names no module line of %2").arg(i).arg(extPath));
    }
    return true;
}

qint32 TDBHyperIndex::Word(qint64 offset) const
{
    if (offset < 0 || offset + 4 > IndexData.size())
        return 0;
    return Common::ToInt32(IndexData, int(offset));
}

int TDBHyperIndex::Key(int i) const { return i >= 0 && i < Count ? Word(4 * (qint64(i) + 1)) : 0; }

int TDBHyperIndex::OffsetAndLength(int i) const
{
    return i >= 0 && i < Count ? Word(4 * (qint64(Count) + i + 1)) : 0;
}

int TDBHyperIndex::LineOffset(int i, int &length) const
{
    const quint32 locator = quint32(OffsetAndLength(i));
    length = int(locator % 64);
    return int(locator / 64 * 2) + IndexDataOffsetInBytes;
}

QString TDBHyperIndex::Line(int i) const
{
    if (i < 0 || i >= Count)
        return QString();
    int length = 0;
    const int offset = LineOffset(i, length);
    QString text(length, Qt::Uninitialized);
    for (int k = 0; k < length; ++k)
        text[k] = QChar(quint8(IndexData.at(offset + 2 * k)) | quint8(IndexData.at(offset + 2 * k + 1)) << 8);
    const int slot = Key(i) / 100000;
    if (slot > 0)
        text += QStringLiteral("  [") + Modules.value(slot) + QLatin1Char(']');
    return text;
}

bool TDBHyperIndex::IsPrimaryIndexEntry(int i) const
{
    int length = 0;
    const int offset = LineOffset(i, length);
    if (i < 0 || i >= Count || length == 0)
        return true;
    return quint8(IndexData.at(offset)) != 32;
}
