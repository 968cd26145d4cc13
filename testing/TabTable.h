#pragma once
// The tab table of a tabbed form: each tab's caption names the page it
// opens, checked against a control only that page holds. Every tab must be
// in the table, and every caption in the table must be a tab's.
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

namespace KyvTest {

struct TTabCase {
    const char *Caption;
    QWidget *OnlyHere;
};

inline void ExpectTabsOpenTheirPages(const QTabWidget &Tabs, std::initializer_list<TTabCase> Cases)
{
    ASSERT_EQ(Tabs.count(), int(Cases.size()));
    for (int tab = 0; tab < Tabs.count(); ++tab) {
        const QString caption = QString(Tabs.tabText(tab)).remove(u'&');
        const auto c = std::find_if(Cases.begin(), Cases.end(),
                                    [&caption](const TTabCase &c) { return caption == QLatin1String(c.Caption); });
        ASSERT_NE(c, Cases.end()) << "an unknown caption: " << caption.toStdString();
        EXPECT_TRUE(Tabs.widget(tab)->isAncestorOf(c->OnlyHere))
            << "the tab \"" << c->Caption << "\" opens the page of " << c->OnlyHere->objectName().toStdString();
    }
}

} // namespace KyvTest
