#pragma once
// The preferences dialog: font size and family, the three text colours (a
// list of the 148 named colours with swatches), two display options, a window
// size for tablets, the favourite modules of each kind (with that kind's
// default), and the About page. OK checks the favourites' limits and applies
// everything itself. Reset asks first, then deletes the bookmarks and closes
// the reader without saving its settings.
#include "lite/ui/main/Form_Main.h"
#include "lite/ui/user/Forms_Modal.h"

#include <QRgb>

#include <array>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

class TFormCustomize : public TModalDialog {
public:
    enum TColourState { csBackground, csHighlight, csNormal };
    struct TFavouritesControl {
        QListWidget *Modules = nullptr;
        int NoteType = 0;
        QString DefaultModuleAbr;
        int Limit = 0;
    };

    explicit TFormCustomize(QWidget *owner);
    void FormResize() override;
    bool CustomizeRescale();
    void FormInitializeText();
    void LoadFonts();
    void FavouritesModulesLoad();
    void FavouriteModulesLoad(TFavouritesControl &control);
    // False (with the error box) when a list has more checked modules than it may.
    bool FavouritesModulesCheck();
    // True when the selected modules changed.
    bool FavouritesModulesSave();
    void SetTab(int page);
    int TabIndex() const { return page_; }
    void SetFavouritesTab(int page);
    void RefreshSample();
    void CmdOKClick();
    void CmdExitClick();
    void CmdResetClick();
    void CmdFontDefaultsClick();
    void CmdColourDefaultsClick();
    void ColourPanelChange();

    QRgb Background = 0, Highlight = 0, Normal = 0;
    TColourState ColourState = csBackground;
    std::array<TFavouritesControl, 5> Favourites;
    QString HighlightSampleText, NormalSampleText, SampleText;
    TResizeInfo ResizeInfo;
    float ScaleWidth = 1.0f, ScaleHeight = 1.0f;
    // How many times OK repainted the main window (an OK without changes does not).
    int RepaintCount = 0;

    QWidget *BasePanel = nullptr, *ActionPanel = nullptr, *TabControl = nullptr, *FavouritesTabControl = nullptr;
    std::array<QPushButton *, 5> Tabs{};
    std::array<QWidget *, 5> Panels{};
    std::array<QPushButton *, 5> FavouriteTabs{};
    QLabel *FontSizeLab = nullptr;
    QSlider *FontSize = nullptr;
    QListWidget *Fontnames = nullptr, *ColourPanel = nullptr, *TabletDimensions = nullptr, *SystemInformation = nullptr;
    QWidget *CanvasPanel = nullptr, *NormalSample = nullptr, *HighlightSample = nullptr;
    QPushButton *CmdFontDefaults = nullptr, *CmdColourText = nullptr, *CmdColourHighlight = nullptr;
    QPushButton *CmdColourBackground = nullptr, *CmdColourDefaults = nullptr, *CmdReset = nullptr;
    QCheckBox *OptVerseStart = nullptr, *OptBoldText = nullptr;
    QLabel *ValdruneLite = nullptr, *Version = nullptr, *Date = nullptr, *Copyright1 = nullptr, *Copyright2 = nullptr,
           *Copyright3 = nullptr, *SystemInformationLab = nullptr;
    QPushButton *CmdOK = nullptr, *CmdExit = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void ShowPages();
    int page_ = 0;
    int favouritesPage_ = 0;
};

namespace Form_Customize {

// The families the fonts page offers.
QStringList FontFamilies();
// The catalogue's library and dictionary of the system and the help modules are no favourites.
bool IsHiddenFavourite(const QString &moduleAbr);
// Shows the dialog (made on first use) on Page, -1 for the page last shown; false when it is in use.
bool ShowCustomize(int page);

} // namespace Form_Customize
