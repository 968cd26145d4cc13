/*
 * Draws menus, menu bars and page-control tabs in the program's own colours through two proxy
 * styles. InitializationRYMenus makes one TRyMenu, Painter hands it out, and Add puts it on a menu
 * and its submenus both as style and as event filter, so that submenus attached later are caught
 * too. Qt then asks sizeFromContents for room and drawControl for the painting; for menu items
 * both start from what InfoOf reads out of the style option, so size and drawing agree.
 * TTabPainter does the same job for tabs and takes its colours from the options at each paint.
 */
#include "core/ui/RyMenus.h"
#include "core/ui/CommonControls.h"

#include "core/Colours.h"
#include "core/FormScaling.h"
#include "core/KyvTypes.h"
#include "core/Services.h"

#include <QActionEvent>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>

namespace RyMenus {

namespace {

// One row of the check mark per string, "1" a black pixel.
const char *const CheckMarkRows[12] = {
    "000000000000", "000000000000", "000000000000", "000000001000", "000000011000", "001000111000",
    "001101110000", "001111100000", "000111000000", "000010000000", "000000000000", "000000000000",
};

constexpr int SeparatorGap = 5;   // from the gutter to the text and the separator line
constexpr int ShortcutMargin = 15; // the shortcut ends this far from the item's right

// A guarded pointer: it turns null by itself when the application deletes the painter, so
// Painter() never returns a dangling one.
QPointer<TRyMenu> &Instance()
{
    static QPointer<TRyMenu> painter;
    return painter;
}

// Moves one colour component the given percentage of the way towards 255. For example, at 50 per
// cent 100 gives 17750, that is 177 rest 50, and the odd 177 goes up to 178; 102 gives 178 rest
// 50, and the even 178 stays.
int LightComponent(int c, int percent)
{
    // (255 - c) * percent / 100 + c, with halves rounded to even.
    const int numerator = (255 - c) * percent + 100 * c;
    int q = numerator / 100;
    const int r = numerator % 100;
    if (r > 50 || (r == 50 && (q % 2) == 1))
        ++q;
    return std::clamp(q, 0, 255);
}

QColor PaletteColour(QPalette::ColorRole role) { return QApplication::palette().color(role); }

using Common::ToQColor;

// A tab bar's parent is its tab widget, so the object name of that widget decides whether the tabs
// are drawn sideways. Renaming it would turn the text back to horizontal.
bool IsFavourites(const QWidget *tabBar)
{
    return tabBar && tabBar->parentWidget()
        && tabBar->parentWidget()->objectName() == QLatin1String("Favourites");
}

} // namespace

// Percent 0 leaves the colour as it is and 100 gives white.
QColor GetLightColor(const QColor &Colour, int Percent)
{
    return QColor(LightComponent(Colour.red(), Percent), LightComponent(Colour.green(), Percent),
                  LightComponent(Colour.blue(), Percent));
}

// Subtracts the same amount from each component and stops at 0, so very dark colours lose their
// differences: 160, 60, 30 less 50 gives 110, 10, 0.
QColor GetShadeColor(const QColor &Colour, int Amount)
{
    return QColor(std::max(0, Colour.red() - Amount), std::max(0, Colour.green() - Amount),
                  std::max(0, Colour.blue() - Amount));
}

// Reads the palette at every call, unlike the colours the TRyMenu constructor works out once.
QColor BtnHighlight() { return GetLightColor(PaletteColour(QPalette::Button), 50); }

QImage CheckMark()
{
    QImage image(12, 12, QImage::Format_ARGB32);
    // The ground must be transparent, so that the colour painted under a checked item shows around
    // the mark.
    image.fill(Qt::transparent);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            if (CheckMarkRows[y][x] == '1')
                image.setPixelColor(x, y, Qt::black);
    return image;
}

// Takes the font, colours and least height once, when the painter is made, so the options and the
// application palette should be ready before InitializationRYMenus runs.
TRyMenu::TRyMenu()
{
    FFont = QApplication::font("QMenu");
    // A size of 0 or less keeps the application's own menu font size.
    const int size = KyvTypes::Opt.GetStandardMenuFontSize();
    if (size > 0)
        FFont.setPointSize(size);
    FGutterColor = PaletteColour(QPalette::Button);
    FMenuColor = GetLightColor(FGutterColor, 85);
    FSelectedColor = GetLightColor(PaletteColour(QPalette::Highlight), 65);
    FSelLightColor = GetLightColor(PaletteColour(QPalette::Highlight), 75);
    FMinHeight = FormScaling::ScaleForMonitor(20);
}

TRyMenu::~TRyMenu() = default;

// The font each added menu keeps (a property, so that it dies with the menu).
const char *const MenuFontProperty = "RyMenuFont";

// Styles a menu and everything below it. The recursion ends at actions without a submenu, whose
// null menu is turned away at the top. A submenu that already had a font of its own gets this one
// instead.
void TRyMenu::AddMenu(QWidget *Menu, const QFont &Font)
{
    if (!Menu)
        return;
    // A widget does not take ownership of a style set on it, so the painter has to outlive the
    // menus.
    Menu->setStyle(this);
    Menu->setFont(Font);
    // The drawing code reads this property through FontOf rather than the widget's font.
    Menu->setProperty(MenuFontProperty, Font);
    // Installing twice would run the filter twice per event.
    Menu->removeEventFilter(this);
    Menu->installEventFilter(this);
    for (QAction *action : Menu->actions())
        AddMenu(action->menu(), Font);
}

void TRyMenu::Add(QMenu *Menu) { AddMenu(Menu, FFont); }

void TRyMenu::Add(QMenuBar *Menu)
{
    if (!Menu)
        return;
    // A global menu bar is drawn by the desktop, never by us.
    Menu->setNativeMenuBar(false);
    AddMenu(Menu, FFont);
}

// Catches submenus hung into a watched menu after Add was called, both with a new action and with
// one that gets its menu later. It only observes: the event always goes on.
bool TRyMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged) {
        auto *menu = qobject_cast<QWidget *>(watched);
        QAction *action = static_cast<QActionEvent *>(event)->action();
        QMenu *sub = action ? action->menu() : nullptr;
        // A submenu that already has this style is left alone, so a font given to it earlier
        // survives later changes to its action. A new one inherits the font of the menu it hangs
        // in.
        if (menu && sub && sub->style() != this)
            AddMenu(sub, FontOf(menu));
    }
    return QProxyStyle::eventFilter(watched, event);
}

// Widgets that never went through AddMenu have no such property and fall back to the painter's
// current font.
QFont TRyMenu::FontOf(const QWidget *widget) const
{
    const QVariant font = widget ? widget->property(MenuFontProperty) : QVariant();
    return font.isValid() ? font.value<QFont>() : FFont;
}

// Affects menus added from now on; those already added keep the font stored with them.
void TRyMenu::SetFont(const QFont &Font) { FFont = Font; }

// The lighter shade behind check marks is derived from the selection colour, so the two have to
// change together.
void TRyMenu::SetSelectedColor(const QColor &Colour)
{
    FSelectedColor = Colour;
    FSelLightColor = GetLightColor(Colour, 75);
}

void TRyMenu::SetMinHeight(int H) { FMinHeight = std::max(FormScaling::ScaleForMonitor(20), H); }

// Works out an item's size from its texts, image and kind. With a font 16 high and a least height
// of 20, a plain item is 20 high and its text plus 45 wide; with a 16 x 16 icon it is also 20
// high, but its text plus 35 wide, unless FMinWidth is larger.
QSize TRyMenu::MeasureItem(const TMenuItemInfo &Item, const QFont &Font) const
{
    const QFontMetrics m(Font);
    const int textWidth = m.horizontalAdvance(Item.Shortcut) + m.horizontalAdvance(Item.Caption);
    const int w = m.height(); // the height of "W"
    if (Item.BarItem)
        return QSize(m.horizontalAdvance(Item.Caption), w + 4);
    const bool images = Item.ImageWidth > 0 || Item.ImageHeight > 0;
    int height = 0, width = 0;
    if (!images) {
        height = std::max(w + 4, FMinHeight);
        width = std::max(FMinWidth, textWidth + height + 25);
    } else {
        height = std::max(FMinHeight, std::max(w, Item.ImageHeight) + 4);
        // An image narrower than the item is high still takes a square of that height.
        const int base = Item.ImageWidth < height ? height : Item.ImageWidth + 5;
        width = std::max(FMinWidth, textWidth + base + 15);
    }
    // Separators are a fraction of a normal item's height. Where twenty is 20, a measured height
    // of 24 gives 10, and one of 20 gives 5.
    if (Item.Separator) {
        const int twenty = FormScaling::ScaleForMonitor(20);
        const int measured = images ? std::max(FMinHeight, Item.ImageHeight) : height;
        height = measured > twenty ? twenty / 2 : twenty / 4;
    }
    return QSize(width, height);
}

// Width of the coloured strip at the left, which has to come out alike for neighbouring items. A
// separator is too low to go by its own height, so it uses the font's: with a font 16 high and a
// least height of 20, an item 20 high and a separator 5 high both get 21.
int TRyMenu::GutterWidth(const TMenuItemInfo &Item, int ItemHeight, const QFont &Font) const
{
    const int w = QFontMetrics(Font).height() + 4;
    int gutter = 0;
    if (Item.ImageWidth > 0 || Item.ImageHeight > 0) {
        gutter = std::max(Item.ImageWidth + 4, ItemHeight);
        if (Item.Separator)
            gutter = std::max(gutter, w);
    } else {
        gutter = Item.Separator ? w : ItemHeight;
    }
    return std::max(gutter, FMinHeight) + 1;
}

// Gathers what measuring and drawing need to know. Any other kind of style option gives an empty
// item with only BarItem set.
TMenuItemInfo TRyMenu::InfoOf(const QStyleOption *option, bool barItem) const
{
    TMenuItemInfo info;
    info.BarItem = barItem;
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item)
        return info;
    info.Separator = item->menuItemType == QStyleOptionMenuItem::Separator;
    // Qt hands over caption and shortcut as one text with a tab between: "Open\tCtrl+O" splits
    // into "Open" and "Ctrl+O". Without a tab the shortcut stays empty.
    const int tab = int(item->text.indexOf(u'\t'));
    info.Caption = tab >= 0 ? item->text.left(tab) : item->text;
    info.Shortcut = tab >= 0 ? item->text.mid(tab + 1) : QString();
    if (item->maxIconWidth > 0 && !barItem) {
        const int icon = pixelMetric(PM_SmallIconSize);
        // Qt reserves icon room in every menu; only icons actually given count.
        if (!item->icon.isNull()) {
            info.ImageWidth = icon;
            info.ImageHeight = icon;
        }
    }
    return info;
}

// For menu items the base style's size is replaced altogether; for bar items it is kept as a
// minimum. Everything else goes to the base style.
QSize TRyMenu::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        const QSize s = MeasureItem(InfoOf(option, false), FontOf(widget));
        return QSize(s.width(), s.height());
    }
    if (type == CT_MenuBarItem) {
        const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
        const QSize s = MeasureItem(InfoOf(option, true), FontOf(widget));
        // The 12 extra pixels keep neighbouring captions on the bar apart.
        return QSize(std::max(base.width(), s.width() + 12), std::max(base.height(), s.height()));
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void TRyMenu::DrawBarItem(const QStyleOption *option, QPainter *painter, const QFont &font) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    const QRect r = option->rect;
    const bool selected = option->state & State_Selected;
    const bool open = option->state & State_Sunken;
    // The title of an open menu gets a line on the left, top and right only; the bottom stays open
    // towards the menu below it.
    if (selected && open) {
        painter->fillRect(r, BtnHighlight());
        painter->setPen(GetShadeColor(PaletteColour(QPalette::Dark), 50));
        painter->drawLine(r.bottomLeft(), r.topLeft());
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.topRight(), r.bottomRight());
    } else if (selected) {
        painter->fillRect(r, FSelectedColor);
    } else {
        painter->fillRect(r, PaletteColour(QPalette::Button));
    }
    if (!item)
        return;
    painter->setFont(font);
    painter->setPen(option->state & State_Enabled ? QColor(Qt::black) : PaletteColour(QPalette::Dark));
    painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, item->text);
}

// Paints in layers, each over the one before: background, box for a checked item, icon or check
// mark, then the texts and the submenu arrow.
void TRyMenu::DrawMenuItem(const QStyleOption *option, QPainter *painter, const QFont &menuFont) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item)
        return;
    const TMenuItemInfo info = InfoOf(option, false);
    const QRect r = option->rect;
    const int gutter = GutterWidth(info, r.height(), menuFont);
    const bool enabled = option->state & State_Enabled;
    // Pen and font are changed below, so every way out from here on needs the matching restore(),
    // including the early return for separators.
    painter->save();
    painter->setPen(GetShadeColor(PaletteColour(QPalette::Highlight), 50));
    // A separator never shows as selected. Other selected items are filled across the whole width,
    // gutter included.
    if (option->state & State_Selected && !info.Separator) {
        painter->fillRect(r, FSelectedColor);
    } else {
        painter->fillRect(QRect(r.left(), r.top(), gutter, r.height()), FGutterColor);
        painter->fillRect(QRect(r.left() + gutter, r.top(), r.width() - gutter, r.height()), FMenuColor);
    }
    const bool checked = item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    // The box stays one pixel inside the gutter's strip. It comes before the icon, which would
    // otherwise be covered.
    if (checked)
        painter->fillRect(QRect(QPoint(r.left() + 1, r.top() + 1), QPoint(r.left() + gutter - 2, r.bottom() - 1)),
                          FSelLightColor);
    const auto centred = [&](int w, int h) {
        return QPoint((r.left() + gutter - 1 - w) / 2, (r.top() + r.bottom() - h) / 2);
    };
    // The icon takes the check mark's place, so a checked item with an icon shows its state by the
    // box alone.
    if (!item->icon.isNull()) {
        const int icon = pixelMetric(PM_SmallIconSize);
        painter->drawPixmap(centred(icon, icon), item->icon.pixmap(icon, enabled ? QIcon::Normal : QIcon::Disabled));
    } else if (checked) {
        painter->drawImage(centred(12, 12), CheckMark());
    }
    const int textLeft = r.left() + gutter + SeparatorGap;
    if (info.Separator) {
        painter->setPen(PaletteColour(QPalette::Dark));
        const int y = r.top() + r.height() / 2;
        painter->drawLine(textLeft, y, r.right(), y);
        painter->restore();
        return;
    }
    QFont font = menuFont;
    // The default item is drawn in bold, so the caption must be shortened with this font and not
    // with menuFont.
    font.setBold(item->menuItemType == QStyleOptionMenuItem::DefaultItem);
    painter->setFont(font);
    painter->setPen(enabled ? QColor(Qt::black) : QColor(Qt::gray));
    const QRect textRect(textLeft, r.top(), r.right() - textLeft, r.height());
    const QString caption = QFontMetrics(font).elidedText(info.Caption, Qt::ElideRight, textRect.width(),
                                                          Qt::TextShowMnemonic);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                      caption);
    if (!info.Shortcut.isEmpty())
        painter->drawText(r.adjusted(0, 0, -ShortcutMargin, 0), Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
                          info.Shortcut);
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // A copy of the option with a narrowed rectangle, as the base style fills whatever
        // rectangle it is given.
        QStyleOption arrow = *option;
        arrow.rect = QRect(r.right() - ShortcutMargin + 2, r.top(), ShortcutMargin - 4, r.height());
        drawPrimitive(PE_IndicatorArrowRight, &arrow, painter);
    }
    painter->restore();
}

void TRyMenu::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                          const QWidget *widget) const
{
    switch (element) {
    case CE_MenuItem: DrawMenuItem(option, painter, FontOf(widget)); return;
    case CE_MenuBarItem: DrawBarItem(option, painter, FontOf(widget)); return;
    default: QProxyStyle::drawControl(element, option, painter, widget);
    }
}

// Null until InitializationRYMenus has run, and again once the application object is gone.
TRyMenu *Painter() { return Instance().data(); }

// May be called repeatedly; only the first call makes a painter. The application object must exist
// already, as it becomes the owner.
void InitializationRYMenus()
{
    if (Instance())
        return;
    auto *painter = new TRyMenu;
    // The application owns it, so every menu that uses it dies first.
    painter->setParent(qApp);
    Instance() = painter;
}

void FinalizationRYMenus()
{
    // The check mark is made when drawn; the painter stays with the
    // application while menus may still use it.
}

TTabPainter::TTabPainter() = default;

// Draws the whole tab, so the base style's shape, icon and label do not appear; only the
// background and the text are painted.
void TTabPainter::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                              const QWidget *widget) const
{
    const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
    if (element != CE_TabBarTab || !tab) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const bool active = option->state & State_Selected;
    const TColor back = active ? KyvTypes::Opt.HighlightColor[wcTab] : KyvTypes::Opt.BackColor[wcTab];
    // The text colour is chosen against the background actually used, which differs between the
    // active tab and the others.
    const TColor text = Colours::VisibleContrast(back, KyvTypes::Opt.TextColor[wcTab]);
    const QRect r = option->rect;
    painter->save();
    painter->fillRect(r, ToQColor(back));
    painter->setPen(ToQColor(text));
    if (IsFavourites(widget)) {
        // Read from top to bottom: turned a quarter clockwise, starting
        // 3 pixels inside the right edge and 5 below the top.
        painter->translate(r.right() - 3, r.top() + 5);
        // After the turn, x runs down the tab and y runs to the left, so the text rectangle takes
        // the tab's height as its width.
        painter->rotate(90);
        painter->drawText(QRect(0, 0, r.height() - 5, r.width()), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine
                          | Qt::TextShowMnemonic | Qt::TextDontClip, tab->text);
    } else {
        painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, tab->text);
    }
    painter->restore();
}

// Sets the style on the tab bar only; the page control and its pages keep theirs.
void OnPageControlDrawTabAssign(QTabWidget *PageControl)
{
    if (!PageControl)
        return;
    // One painter serves all page controls. The tab bar does not own its style, so the application
    // does, and the guarded pointer notices when it has been deleted.
    static QPointer<TTabPainter> painter;
    if (!painter) {
        painter = new TTabPainter;
        painter->setParent(qApp);
    }
    PageControl->tabBar()->setStyle(painter);
}

void InstallServiceHooks()
{
}

} // namespace RyMenus
