#pragma once
// What the splitter and caption tests share: the HTML job fixture with the
// workbench's modes set per test, and the pseudo-translation the round trips
// use (letters of text lines upper-cased; commands, entities and markers
// untouched), since the limit test refuses an unchanged text.
#include "HtmlJobFixture.h"

#include "translation/LanguageTranslationPublisher.h"
#include "translation/LanguageTranslationTool.h"

class TranslationPartsTest : public HtmlJobTest {
protected:
    void SetUp() override
    {
        HtmlJobTest::SetUp();
        Work = Dir(QStringLiteral("Job"));
        ASSERT_TRUE(QDir().mkpath(Work));
    }
    void TearDown() override
    {
        SetModes(false, false, false);
        LanguageTranslationTool::TargetLanguageCode = lcUndefined;
        HtmlJobTest::TearDown();
    }
    static void SetModes(bool Debug, bool Basic, bool ClosedCaption)
    {
        LanguageTranslationTool::HTMLPrepareOptionsValue = QStringLiteral("%1 %2 %3 0 0")
                                                               .arg(Debug ? 1 : 0)
                                                               .arg(Basic ? 1 : 0)
                                                               .arg(ClosedCaption ? 1 : 0);
    }
    QString At(const QString &name) const { return Work + QLatin1Char('/') + name; }

    static QString PseudoTranslate(const QString &Line)
    {
        if (Line.startsWith(QLatin1Char('<')))
            return Line;
        QString out;
        bool entity = false;
        for (const QChar c : Line) {
            if (c == QLatin1Char('&'))
                entity = true;
            out += entity ? c : c.toUpper();
            if (c == QLatin1Char(';'))
                entity = false;
        }
        return out;
    }
    static QStringList PseudoTranslate(const QStringList &Lines)
    {
        QStringList out;
        for (const QString &line : Lines)
            out << PseudoTranslate(line);
        return out;
    }
    // The service's answer to one file: its pseudo-translation saved as Translated.
    void Translate(const QString &English, const QString &Translated)
    {
        WriteLines(Translated, PseudoTranslate(FileLines(English)));
    }
    QStringList FilesInWork() const { return QDir(Work).entryList(QDir::Files, QDir::Name); }

    QString Work;
};
