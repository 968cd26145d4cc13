#include "core/tests/MessageFileFixture.h"

#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "testing/TestSupport.h"

namespace MsgsTest {

QStringList MessageFileLines(const QMap<int, QStringList> &bodies)
{
    QMap<int, QStringList> all = bodies;
    if (!all.contains(Msgs::Control))
        all[Msgs::Control] = {QStringLiteral("Control"), QStringLiteral("6.90")};
    if (!all.contains(Msgs::ControlLibraryCategories))
        all[Msgs::ControlLibraryCategories] = {QStringLiteral("001 Bibles"), QStringLiteral("/*")};
    if (!all.contains(Msgs::ControlSystemLibraryByContent))
        all[Msgs::ControlSystemLibraryByContent] = {QStringLiteral("001 Bibles"), QStringLiteral("/*")};
    QStringList lines;
    for (int id = 1; id < Msgs::MessageCount; ++id) {
        lines.append(QLatin1Char('_') + Msgs::MessageName(id));
        lines += all.value(id);
    }
    return lines;
}

QString WriteMessageFile(const QString &path, QStringList lines, bool correctCheck)
{
    if (correctCheck)
        Msgs::MsgVerifyCrc(lines);
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\r\n";
    KyvTest::WriteAll(path, bytes);
    return path;
}

QString ShippedMessageFile()
{
    return KyvTest::SourceDir() + QStringLiteral("/data/Messages.Eng");
}

} // namespace MsgsTest
