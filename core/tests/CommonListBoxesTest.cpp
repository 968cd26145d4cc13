/*
 * Checks that sorting a list widget in place keeps the user's state attached to the items: the
 * returned row follows the current item, and check marks move with their text.
 */
#include "core/ui/CommonListBoxes.h"

#include <QListWidget>

#include <gtest/gtest.h>

TEST(CommonListBoxes, SortKeepsTheSelection)
{
    QListWidget list;
    list.addItems({QStringLiteral("pear"), QStringLiteral("apple"), QStringLiteral("Fig")});
    list.setCurrentRow(0);
    // "pear" moves from row 0 to row 2. Case is ignored, since a plain character comparison would
    // put "Fig" before "apple".
    EXPECT_EQ(Common::SortListBox(&list), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("apple"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Fig"));
    EXPECT_EQ(list.currentItem()->text(), QStringLiteral("pear"));

    QListWidget single;
    single.addItem(QStringLiteral("x"));
    single.setCurrentRow(0);
    EXPECT_EQ(Common::SortListBox(&single), 0);
}

TEST(CommonListBoxes, SortKeepsTheCheckMarks)
{
    QListWidget list;
    for (const char *text : {"c", "a", "b"}) {
        auto *item = new QListWidgetItem(QLatin1String(text), &list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(QLatin1String(text) == QLatin1String("c") ? Qt::Checked : Qt::Unchecked);
    }
    list.setCurrentRow(1);
    // The current "a" goes from row 1 to 0, while the checked "c" goes from 0 to 2.
    EXPECT_EQ(Common::SortCheckListBox(&list), 0);
    EXPECT_EQ(list.item(2)->text(), QStringLiteral("c"));
    EXPECT_EQ(list.item(2)->checkState(), Qt::Checked);
    EXPECT_EQ(list.item(0)->checkState(), Qt::Unchecked);
}
