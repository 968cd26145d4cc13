#pragma once
// Text windows over the compiled King James module with a pop-up menu of the
// test's own behind the tool bar's hooks: the 42 items of the window's pop-up
// list (the window's own Sync Scrolling and Paragraph Mode among them) and
// the version submenu as a list of actions.
#include "textwin/tests/KjvWindowFixture.h"

#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "textwin/ui/MdicformTabs.h"
#include "textwin/ui/MdicformToolBar.h"

#include <QAction>
#include <QMenu>

#include <array>

class ToolBarMenuFixture : public KjvWindowFixture {
protected:
    static constexpr int PopItemCount = 42;

    void SetUp() override
    {
        KjvWindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        menu = std::make_unique<QMenu>();
        for (int i = 0; i < PopItemCount; ++i)
            items[i] = menu->addAction(QStringLiteral("Item %1").arg(i));
        using MdicformToolBar::ToolBarHooks;
        ToolBarHooks.PopMenuItem.Set([this](TMdiChild *child, int index) -> QAction * {
            if (index < 0 || index >= PopItemCount)
                return nullptr;
            if (child && index == MdicformToolBar::PopSyncScroll)
                return child->PopMenuSyncScroll;
            if (child && index == 37)
                return child->PopMenuParagraphMode;
            return items[index];
        });
        ToolBarHooks.PopMenuVrsnList.Set([this](TMdiChild *) { return versionItems; });
        MdicformTabs::UseMainWindowTabList();
    }

    void TearDown() override
    {
        KjvWindowFixture::TearDown();
        Common::ResetModuleQueryHooks();
        menu.reset();
    }

    // A submenu item as the pop-up builders caption it: "ABBR - title".
    QAction *SubItem(const QString &abbreviation)
    {
        return menu->addAction(abbreviation + QStringLiteral(" - ") + abbreviation + QStringLiteral(" title"));
    }

    // Selects a catalogue module (the rotate command passes over the others).
    static void Select(const QString &abbreviation, bool selected)
    {
        BibleFil::BibleCtl->FindModule(abbreviation);
        BibleFil::BibleCtl->SetModuleSelected(selected);
        BibleFil::BibleCtl->EndAccess();
    }

    std::unique_ptr<QMenu> menu;
    std::array<QAction *, PopItemCount> items{};
    QList<QAction *> versionItems;
};
