// "kyvbench verses" reads a Bible as the English reader sees it: for the
// verses whose long dashes stand beside punctuation (Exo 32:32 "sin—;") and
// beside words, each line it prints is the text the passage window shows.
#include "textwin/tests/KjvBoxFixture.h"

#include "core/Services.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace KjvDashReadingTestUnit {

class KjvDashReading : public KjvBoxTest
{
protected:
    void SetUp() override
    {
        // The English reader: no blanks around long dashes.
        Services::Shell.OptLanguage.Set([] { return QStringLiteral("Eng"); });
        KjvBoxTest::SetUp();
    }
    void TearDown() override
    {
        KjvBoxTest::TearDown();
        Services::Shell.OptLanguage.Reset();
    }

    // Every verse of the module as "kyvbench verses" prints it, by number.
    static QHash<int, QString> BenchVerses(const QString &bench, const QString &folder)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        process.setProcessEnvironment(env);
        process.start(bench, {QStringLiteral("verses"), folder});
        EXPECT_TRUE(process.waitForFinished(600000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QHash<int, QString> verses;
        for (const QString &line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
            const qsizetype tab = line.indexOf(u'\t');
            if (tab > 0)
                verses.insert(line.left(tab).toInt(), line.mid(tab + 1));
        }
        return verses;
    }

    // The verse as the passage window shows it, without its number.
    QString Shown(int verse)
    {
        ShowVerses(verse, verse);
        QString text = box->GetPlainTextForClipBoard().trimmed();
        qsizetype at = 0;
        while (at < text.size() && (text[at].isDigit() || text[at].isSpace()))
            ++at;
        return text.mid(at);
    }
};

TEST_F(KjvDashReading, KyvbenchVersesEqualThePassageWindowsTextAtEveryKindOfDash)
{
    const QString bench = KyvTest::BinaryDir() + QStringLiteral("/bench/kyvbench");
    if (!QFileInfo::exists(bench))
        GTEST_SKIP() << "kyvbench is not built";
    QString error;
    const QString folder = KjvModule::Folder(&error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    const QHash<int, QString> verses = BenchVerses(bench, folder);
    ASSERT_EQ(verses.size(), 31102);

    // A table of dash verses (the King James text has its one long dash
    // before a semicolon, Exo 32:32), and verses of quotes and punctuation.
    const QChar dash(0x2014);
    QList<int> table;
    for (int verse = 1; verse <= 31102; ++verse)
        if (verses.value(verse).contains(dash))
            table.append(verse);
    constexpr int Exodus32v32 = 2471;
    ASSERT_TRUE(table.contains(Exodus32v32));
    EXPECT_TRUE(verses.value(Exodus32v32).startsWith(QStringLiteral("Yet now, if thou wilt forgive their sin\u2014; and")))
        << verses.value(Exodus32v32).toStdString();
    constexpr int Genesis1v1 = 1, Psalm23v1 = 14237, John3v16 = 26137;
    table << Genesis1v1 << Psalm23v1 << John3v16;
    for (const int verse : std::as_const(table)) {
        EXPECT_EQ(verses.value(verse), Shown(verse)) << "verse " << verse;
    }
}

} // namespace KjvDashReadingTestUnit
