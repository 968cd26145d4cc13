#pragma once
// The program's own painters for menus and page-control tabs. TRyMenu
// measures and draws every menu item a form hands to it: a gutter for
// images and check marks, light selection colours derived from the system
// highlight, a 12 x 12 check mark of its own, and the menu font of the
// options. The tab painter fills each tab in the window colours of the
// options; a page control named "Favourites" gets vertical captions.
// Menu bars stay inside their window (no native menu bar), so the painter
// reaches them too.
#include <QColor>
#include <QFont>
#include <QList>
#include <QProxyStyle>

class QMenu;
class QMenuBar;
class QTabWidget;

namespace RyMenus {

// Each component c becomes (255 - c) * Percent / 100 + c, rounded to the
// nearest integer with halves to even.
QColor GetLightColor(const QColor &Colour, int Percent);
// Each component becomes max(0, c - Amount).
QColor GetShadeColor(const QColor &Colour, int Amount);
// The button face lightened by 50 %.
QColor BtnHighlight();

// The 12 x 12 check mark, black on transparent.
QImage CheckMark();

// What the painter needs to know of one item to measure it.
struct TMenuItemInfo {
    bool BarItem = false;
    bool Separator = false;
    QString Caption;
    QString Shortcut;
    // The menu's images: 0 x 0 when it has none.
    int ImageWidth = 0;
    int ImageHeight = 0;
};

class TRyMenu : public QProxyStyle {
    Q_OBJECT

public:
    TRyMenu();
    ~TRyMenu() override;

    // Makes the menu (and every sub-menu) use the painter in the painter's
    // font of the moment: each menu keeps that font, also when another form
    // later gives the painter its own. A sub-menu added to the menu later
    // takes the painter and its parent menu's font as it arrives.
    void Add(QMenu *Menu);
    void Add(QMenuBar *Menu);
    void SetFont(const QFont &Font);
    void SetSelectedColor(const QColor &Colour);
    void SetMinHeight(int H);

    // Measured in the painter's font, or in Font (a menu's own).
    QSize MeasureItem(const TMenuItemInfo &Item) const { return MeasureItem(Item, FFont); }
    QSize MeasureItem(const TMenuItemInfo &Item, const QFont &Font) const;
    // The width of the coloured strip at the left of a drop-down item.
    int GutterWidth(const TMenuItemInfo &Item, int ItemHeight) const { return GutterWidth(Item, ItemHeight, FFont); }
    int GutterWidth(const TMenuItemInfo &Item, int ItemHeight, const QFont &Font) const;

    QFont FFont;
    QColor FGutterColor, FMenuColor, FSelectedColor, FSelLightColor;
    int FMinWidth = 0;
    int FMinHeight = 20;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddMenu(QWidget *Menu, const QFont &Font);
    // The font a menu was added with (the painter's for others).
    QFont FontOf(const QWidget *widget) const;
    TMenuItemInfo InfoOf(const QStyleOption *option, bool barItem) const;
    void DrawBarItem(const QStyleOption *option, QPainter *painter, const QFont &font) const;
    void DrawMenuItem(const QStyleOption *option, QPainter *painter, const QFont &font) const;
};

// The program-wide painter (null outside InitializationRYMenus ..
// FinalizationRYMenus).
TRyMenu *Painter();
void InitializationRYMenus();
void FinalizationRYMenus();

// Tabs of a page control filled in the tab colours of the options.
class TTabPainter : public QProxyStyle {
    Q_OBJECT

public:
    TTabPainter();
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
};

// Switches the page control's tabs to the program's painter.
void OnPageControlDrawTabAssign(QTabWidget *PageControl);

// Puts the start-up and shut-down routines into their hooks.
void InstallServiceHooks();

} // namespace RyMenus
