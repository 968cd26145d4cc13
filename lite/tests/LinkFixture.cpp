/*
 * Builds the small library on disk that the link tests read, and encodes hyper-index pairs for
 * them. WriteNoteSet and WriteHyperIndex turn lists in memory into files under the data folder,
 * and LinkTest::SetUp calls the first for its lexicons, dictionary and commentary before it makes
 * the catalogue over them. The tests share the process-wide settings of DBGlobal, so SetUp saves
 * these before changing them and TearDown puts them back. After a test writes more files, it must
 * call MakeCatalogue again.
 */
#include "lite/tests/LinkFixture.h"

#include "lite/data/core/Common.h"
#include "lite/data/db/DataBase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace LiteTest {

namespace {

void PutInt32(QByteArray &bytes, qint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.append(char((quint32(value) >> (8 * i)) & 0xFF));
}

} // namespace

// Layout: the count, the keys, one packed word for each entry, then the UTF-16 text, low byte
// first.
QByteArray EncodeHyperIndex(const QList<THyperEntry> &entries)
{
    QByteArray bytes;
    PutInt32(bytes, qint32(entries.size()));
    for (const THyperEntry &e : entries)
        PutInt32(bytes, e.key);
    qint32 offset = 0;
    QByteArray text;
    for (const THyperEntry &e : entries) {
        // The length has the low six bits of the packed word, so text is cut at 63 characters. The
        // offset above it counts characters, not bytes: aaron and abraham give 0 * 64 + 5 = 5 and
        // 5 * 64 + 7 = 327.
        const qint32 length = qint32(qMin<qsizetype>(e.text.size(), 63));
        PutInt32(bytes, offset * 64 + length);
        for (int i = 0; i < length; ++i) {
            text.append(char(e.text.at(i).unicode() & 0xFF));
            text.append(char(e.text.at(i).unicode() >> 8));
        }
        offset += length;
    }
    return bytes + text;
}

bool WriteHyperIndex(const QString &folder, int note, const QList<THyperEntry> &entries, const QStringList &modules)
{
    const QString base = folder + "/" + Common::MakeNoteFileName(QLatin1Char('y'), note);
    return QDir().mkpath(folder) && WriteAll(base + ".Dat", EncodeHyperIndex(entries)) &&
           WriteAll(base + ".Ext", (modules.join("\r\n") + "\r\n").toUtf8());
}

// Returns false at the first folder or file that cannot be written; files written before that
// stay.
bool WriteNoteSet(const QString &dataFolder, const QString &name, const QString &moduleCode, const QString &noteType,
                  const QString &letter, const QList<std::pair<int, QStringList>> &notes)
{
    const QString control = dataFolder + name + "00";
    if (!QDir().mkpath(control))
        return false;
    const QString ctl = QStringLiteral("ModuleAbr=%1\r\nTitle=%1 test set\r\nNoteType=%2\r\nRadix=50\r\nModuleCode=%3\r\n")
                            .arg(name, noteType, moduleCode);
    if (!WriteAll(control + "/v03000", ctl.toLatin1()))
        return false;
    // Every note of these sets lies below 3000 or in the folder of its span.
    QMap<QString, QByteArray> files;
    for (const auto &[number, lines] : notes) {
        // A file spans 50 notes and a folder 3000: note 7958 goes into the file of 7950 in the
        // folder ending in 06, as 7958 / 3000 * 3 = 6.
        const int first = number / 50 * 50;
        const QString folder = dataFolder + name + QString::number(number / 3000 * 3).rightJustified(2, '0');
        const QString file = folder + "/" + Common::MakeNoteFileName(letter.at(0), first);
        // Notes of one span are collected in one buffer, in the order given, so notes 5 and 12
        // share a file and do not overwrite each other.
        QByteArray &bytes = files[file];
        bytes += QString::number(number).rightJustified(5, '0').toLatin1() + " <2024/05/01 10:30>\r\n";
        for (const QString &line : lines)
            bytes += " " + line.toUtf8() + "\r\n";
    }
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (!QDir().mkpath(QFileInfo(it.key()).path()) || !WriteAll(it.key(), it.value()))
            return false;
    return true;
}

void LinkTest::SetUp()
{
    ReaderTest::SetUp();
    savedGlobal_ = DBGlobal::GlobalData();
    savedVersion_ = DBGlobal::DefaultVersion();
    const QString kjv = FixturesDir() + "/KJV";
    ASSERT_TRUE(QFileInfo::exists(kjv + "/Version.Dat")) << "no compiled King James fixture in " << kjv.toStdString();
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    // Two links to one compiled module give the tests two version modules with the same text,
    // without copying it.
    ASSERT_TRUE(QFile::link(kjv, DataFolder() + "KJV"));
    ASSERT_TRUE(QFile::link(kjv, DataFolder() + "ModB"));
    ASSERT_TRUE(WriteNoteSet(DataFolder(), "Greek", "Greek", "ntGRK", "g",
                             {{2316, {"God, a deity."}}, {26, {"Love."}}}));
    ASSERT_TRUE(WriteNoteSet(DataFolder(), "Hebrew", "Hebrew", "ntHEB", "h",
                             {{430, {"Elohim, God."}}, {1, {"Father."}}}));
    ASSERT_TRUE(WriteNoteSet(DataFolder(), "Dict", "Dictionary", "ntTPC", "t",
                             {{5, {"Abraham, the father of many."}}, {12, {"Aaron, the brother of Moses."}}}));
    ASSERT_TRUE(WriteNoteSet(DataFolder(), "Com", "Notes", "ntNTS", "v", {{7958, {"On the beginning."}}}));
    DBGlobal::SetDefaultVersion("KJV");
    DBGlobal::GlobalData().DefaultGreekLexicon = "Greek";
    DBGlobal::GlobalData().DefaultHebrewLexicon = "Hebrew";
    MakeCatalogue();
}

void LinkTest::TearDown()
{
    // The catalogue goes before the settings it was made under are restored.
    catalogue_.reset();
    DBGlobal::GlobalData() = savedGlobal_;
    DBGlobal::SetDefaultVersion(savedVersion_);
    ReaderTest::TearDown();
}

void LinkTest::MakeCatalogue()
{
    // Without this reset the new catalogue would be constructed while the old one still existed.
    catalogue_.reset();
    catalogue_ = std::make_unique<DbConfiguration::TDBConfiguration>();
}

TDataBase *LinkTest::Db(const char *abbreviation) { return catalogue_->GetDatabaseForModule(abbreviation); }

// Gives 0 when the catalogue has no KJV module.
int LinkTest::V(int book, int chapter, int verse)
{
    TDataBase *kjv = Db("KJV");
    return kjv ? kjv->BookChapterVerseToVerseNumber(book, chapter, verse, false) : 0;
}

QList<qint32> LinkTest::Range(int first, int last)
{
    QList<qint32> list;
    for (int v = first; v <= last; ++v)
        list << v;
    return list;
}

} // namespace LiteTest
