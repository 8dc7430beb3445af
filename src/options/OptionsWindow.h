#pragma once
// The options window: nine tabs of settings, each written into the
// program-wide settings and applied the moment its control changes. There
// is no Cancel; "Ok", Esc and the close box only close the window, and the
// settings reach the settings file at its next save.
//
// Filling the controls from the settings runs exactly the change handlers a
// user's change would (signals are blocked while filling; the handlers are
// called by name), so an opening and a close without changes leave the
// settings as they were, but for a random back style clearing
// OneDeckAlways and a deck whose library is missing falling back to 0.
#include "core/SecondaryWindow.h"
#include "platform/Ports.h"

#include <QGroupBox>
#include <QImage>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class ImageControl;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TGifAnimator;
class TQivCardsButton;
class TTabRows;

// What the options window does to the main window and to later parts of the
// program; the main window implements it (see platform/Ports.h). Without
// one the window changes only the settings.
class TOptionsPort {
public:
    virtual ~TOptionsPort() = default;
    virtual bool MenuScreenShowing() = 0;
    // After a background change: the background, the buttons, the captions,
    // the calendar, the links, the notices, the radio, the title picture and
    // the music buttons of the menu screen.
    virtual void RedrawMainScreen() = 0;
    virtual void ShowCalendarTiles() = 0;
    // The mode caption and the records of the club of that mode.
    virtual void NetworkChanged(bool network) = 0;
    virtual void PlayMidi(bool play) = 0;
    // The menu's two animations run from frame 0, or stand on their still
    // frames.
    virtual void MenuAnimations(bool animate) = 0;
    virtual void LoadMedalGlyphs() = 0;
    // Whether the radio can be used, again (a station list or the radio's
    // pictures may have arrived, or the list's source changed); the
    // server's list is downloaded again only with `fetchListAgain`.
    virtual void LoadRadioDefaults(bool fetchListAgain) = 0;
    // "My Passport", modal.
    virtual void ShowPassportWindow() = 0;
};

// Program-wide values of the options window, kept for the run. A test
// resets them with `Opt = OptionsState{}`.
struct OptionsState {
    // The tab that was active when the window last closed (0 "General").
    uint8_t OptionsLastTab = 0;
    uint8_t OptionsIconFrame = 0;
    // Set by the start-up to the music setting: the first opening's fill of
    // the music box then leaves the music alone.
    bool MusicClickGuard = false;
};
extern OptionsState Opt;

// A titled group of radio buttons with one chosen item.
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    // The items stand in `columns` columns, filled a row at a time.
    TRadioGroup(QWidget* parent, const QString& name, int items, int columns = 1);
    int ItemIndex() const;
    // Chooses an item (-1 none); runs OnClick as the platform's radio group
    // does whenever its item is set, unless signals are blocked.
    void SetItemIndex(int index);
    QRadioButton* Item(int i) const { return items_[size_t(i)]; }
    int Count() const { return int(items_.size()); }
    std::function<void()> OnClick;

private:
    std::vector<QRadioButton*> items_;
};

class TFormOptions : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TFormOptions(QWidget* parent = nullptr);
    ~TFormOptions() override;

    // ---- outside the tabs ----
    QTabWidget* PageControl1 = nullptr;
    // The nine captions, in two rows above the pages.
    TTabRows* PageRows = nullptr;
    std::array<QWidget*, 9> TabSheets{};
    std::array<ImageControl*, 9> ImageN{};
    ImageControl* ImFlag = nullptr;
    TGifAnimator* RxGIFAn1 = nullptr;
    TQivCardsButton* Button1 = nullptr;
    // ---- General ----
    QComboBox* ComboBoxLan = nullptr;
    QComboBox* ComboBoxWSize = nullptr;
    QCheckBox* CheckBoxNet = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr,
              *CheckBox4 = nullptr, *CheckBoxCur = nullptr, *CheckBoxBut = nullptr;
    TQivCardsButton *Button3 = nullptr, *Button4 = nullptr;
    // ---- Cards ----
    QComboBox* ComboBox1 = nullptr;
    ImageControl* Image1 = nullptr; // the face preview
    // ---- Decks ----
    QComboBox* ComboBox2 = nullptr;
    TRadioGroup* RadioGroup2 = nullptr;
    // ---- Game ----
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    // ---- Fonts ----
    QComboBox* ComboBoxFont = nullptr;
    QFontComboBox* FontComboBox1 = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr;
    TQivCardsButton* Button2 = nullptr;
    // ---- BG ----
    QGroupBox* GroupBoxBG = nullptr;
    QComboBox *ComboBoxBG1 = nullptr, *ComboBoxBG2 = nullptr;
    // ---- Save games ----
    QGroupBox* GroupBoxSG = nullptr;
    QCheckBox* CheckBoxSG1 = nullptr;
    QComboBox* ComboBoxSG1 = nullptr;
    QLabel* LabelSG1 = nullptr;
    QSpinBox* SpinEditSG1 = nullptr;
    // ---- DLL ----
    TRadioGroup* RGRadio = nullptr;
    // ---- Design ----
    QGroupBox *GroupBoxD1 = nullptr, *GroupBoxD2 = nullptr, *GroupBoxD3 = nullptr,
              *GroupBoxD4 = nullptr;
    QComboBox *ComboBoxD1 = nullptr, *ComboBoxD2 = nullptr, *ComboBoxD3 = nullptr;
    QCheckBox *CheckBoxD1 = nullptr, *CheckBoxD2 = nullptr;
    // ---- the download buttons and the add-on each fetches ----
    struct TDownloadButton {
        TQivCardsButton* Button;
        int FileNo;
    };
    std::vector<TDownloadButton> DownloadButtons;
    TQivCardsButton* DownloadButton(const QString& name) const;

    // The state of this window.
    bool OptionsFirstPaint = true;
    bool OptionsReady = false;
    std::array<bool, 6> SizeUnavailable{}; // indexes 3..5 used
    std::array<QImage, 8> OptionsFlagBitmaps;
    QImage OptionsBackground, OptionsCaption, OptionsIconStrip;

    // ---- Whole-window steps ----
    void LoadOptionsIntoControls();
    void ShowOptionsAnimation();
    void LayoutOptionsWindow();
    void OptionsCaptions();
    void DrawLanguageFlag();
    void DrawFacePreview();
    void CheckAddOnFiles(bool fetchRadioListAgain = false);
    // `button`, the one clicked, shows the download's progress.
    void DownloadAddOnFile(int fileNo, TQivCardsButton* button = nullptr);
    void TabShown(int index);
    // The cursors of the chosen set on the window's controls by kind.
    void ApplyOwnCursors();

    // ---- Handlers ----
    void ComboBoxLanChange();
    void ComboBoxWSizeChange();
    void CheckBoxNetClick();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBoxCurClick();
    void CheckBoxButClick();
    void Button3Click();
    void Button4Click();
    void ComboBox1Change();
    void ComboBox2Change();
    void RadioGroup2Click();
    void CheckBox5Click();
    void ComboBoxFontChange();
    void FontComboBox1Change();
    void SpinEdit1Change(int value);
    void Button2Click();
    void ComboBoxBG1Change();
    void ComboBoxBG2Change();
    void CheckBoxSG1Click();
    void ComboBoxSG1Change();
    void SpinEditSG1Change(int value);
    void RGRadioClick();
    void CheckBoxD1Click();
    void CheckBoxD2Click();
    void ComboBoxD1Change();
    void ComboBoxD2Change();
    void ComboBoxD3Change();
    void Button1Click();

    // The font slot ComboBoxFont shows: "decor", "serif", "fixed", "conew".
    QString ShownFontSlot() const;

    // The texts of every page and the tab captions in both rows.
    void FitTexts() override;
    // Lays `rows` out one under another below the group's caption.
    static void StackUnderCaption(QGroupBox* group, std::initializer_list<QWidget*> rows);

protected:
    QSize DesignSize(TWindowLook look) const override;
    TCaptionArt CaptionArt() const override;
    void LayoutForLook(TWindowLook look) override;
    void SetCursors() override;
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreateControls();
    void ConnectHandlers();
    void BackgroundChanged(bool colour);
    void EnableBackgroundPickers();
    bool GraphicsLibraryThere();
    void GraphicsLibraryFallback();
    void ButtonsTakeSkin();
    void SetSpeedCaption();
    bool filling_ = false;
};

// The open options window, or null.
extern QPointer<TFormOptions> FormOptions;

// Opens the options window modally over `parent` (the opening sound and the
// click effect first); it frees itself when it closes.
void ShowOptionsWindow(QWidget* parent);
