#pragma once
// A small library for the link tests: the King James module of the fixture
// step as "KJV" and again as "ModB", and text note sets written here (Greek
// and Hebrew lexicons, a dictionary, a library, a commentary), with the
// catalogue made over them. The tests' hyper-index pairs come from the
// encoder below, in the layout that Kyv's device copy writes.
#include "lite/data/core/DBGlobal.h"
#include "lite/data/core/DbConfiguration.h"
#include "lite/tests/LiteTestSupport.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class TDataBase;

namespace LiteTest {

struct THyperEntry {
    qint32 key;
    QString text;
};
// The two files of a hyper-index pair: the .Dat bytes and the .Ext text.
QByteArray EncodeHyperIndex(const QList<THyperEntry> &entries);
bool WriteHyperIndex(const QString &folder, int note, const QList<THyperEntry> &entries, const QStringList &modules);

// Text note set Name (control folder Name00) with its notes ("NNNNN" -> lines);
// Letter is the note files' letter ("g", "h", "t", "v").
bool WriteNoteSet(const QString &dataFolder, const QString &name, const QString &moduleCode, const QString &noteType,
                  const QString &letter, const QList<std::pair<int, QStringList>> &notes);

class LinkTest : public ReaderTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the catalogue over the data folder (again, after files changed).
    void MakeCatalogue();
    TDataBase *Db(const char *abbreviation);
    // Verse number of book (from 0), chapter and verse in the King James module.
    int V(int book, int chapter, int verse);
    QList<qint32> Range(int first, int last);

    std::unique_ptr<DbConfiguration::TDBConfiguration> catalogue_;
    DBGlobal::TDBGlobalData savedGlobal_;
    QString savedVersion_;
};

} // namespace LiteTest
