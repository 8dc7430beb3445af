/*
 * Builds, colours and paints the about window, which has one fixed layout for all looks. The
 * constructor creates the controls and empty canvases, and LayoutForLook only chooses colours.
 * showEvent sets the fonts before the base class handles the event, and afterwards paints
 * backgrounds, then pictures, and picks the site page. FillTexts writes the remaining words and
 * the icon, at each showing and again whenever the window becomes active. The two link labels have
 * no click signal of their own, so eventFilter turns mouse releases on them into LabelSiteClick
 * and LabelMailClick.
 */
#include "extras/AboutWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "extras/InfoState.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "words/Words.generated.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcAbout, "zorvak.extras.about")

namespace {

// Replaces only the text colour; the palette is copied, changed and set back, so its other roles
// stay as they were.
void Colour(QLabel* l, TColor c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ToQColor(c));
    l->setPalette(p);
}

} // namespace

TFormAbout::TFormAbout(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormAbout"), QStringLiteral("About"), parent) {
    designedSize_ = QSize(440, 425);
    // The window's own caption picture stands where the library's would.
    PaintsCaptionPicture = false;
    // A QImage made this way has undefined pixels. PaintBox must cover them before anything is
    // drawn on top, which happens in showEvent and, for Image1, in FillTexts.
    auto image = [this](ImageControl*& c, const char* name, int x, int y, int w, int h) {
        c = new ImageControl(this, QString::fromLatin1(name));
        c->SetTransparent(false);
        c->SetBounds(x, y, w, h);
        c->Picture() = QImage(w, h, QImage::Format_ARGB32);
    };
    image(ImageCap, "ImageCap", 184, 12, 244, 40);
    image(Image1, "Image1", 70, 8, 48, 48);
    image(Image2, "Image2", 5, 134, 170, 210);
    image(Image3, "Image3", 58, 356, 64, 64);
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    // Starts 8 pixels left of the window and ends at 442, past its width of 440, so the line runs
    // from edge to edge without showing its ends.
    Bevel1->setGeometry(-8, 63, 450, 3);
    PanelLinks = new QFrame(this);
    // The object name differs from the member name: the Panel1 member that LayoutForLook hides is
    // another widget.
    PanelLinks->setObjectName(QStringLiteral("Panel1"));
    PanelLinks->setFrameShape(QFrame::Panel);
    PanelLinks->setFrameShadow(QFrame::Sunken);
    PanelLinks->setLineWidth(2);
    // Without this the frame would not paint the background colour that LayoutForLook puts into
    // its palette.
    PanelLinks->setAutoFillBackground(true);
    PanelLinks->setGeometry(180, 265, 250, 120);
    // Positions are relative to `owner`: Label12 at 100, 81 in the link box stands at 280, 346 in
    // the window. Plain text keeps Qt from reading markup into the words or addresses.
    auto label = [](QLabel*& l, QWidget* owner, const char* name, int x, int y, int w, int h) {
        l = new QLabel(owner);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(x, y, w, h);
    };
    label(Label2, this, "Label2", 60, 71, 65, 17);
    label(Label3, this, "Label3", 16, 92, 153, 24);
    // The right column starts higher than designed: the thank-you note
    // takes up to five lines in the wider faces and languages, and the link
    // box below it keeps its place.
    label(Label7, this, "Label7", 180, 100, 250, 19);
    label(Label8, this, "Label8", 180, 119, 250, 22);
    label(Label9, this, "Label9", 180, 148, 250, 19);
    // Ends at 167 + 95 = 262, just above the link box at 265, so a taller note would run into the
    // box.
    label(Label10, this, "Label10", 180, 167, 250, 95);
    Label10->setWordWrap(true);
    label(Label11, PanelLinks, "Label11", 5, 35, 240, 15);
    label(LabelSite, PanelLinks, "LabelSite", 5, 50, 240, 18);
    label(Label12, PanelLinks, "Label12", 100, 81, 145, 15);
    label(LabelMail, PanelLinks, "LabelMail", 100, 96, 145, 18);
    RxGIFAn1 = new TGifAnimator(PanelLinks, QStringLiteral("RxGIFAn1"));
    RxGIFAn1->setGeometry(60, 5, 130, 28);
    RxGIFAn1->LoadFromResource(QStringLiteral("GAboutSite"));
    RxGIFAn2 = new TGifAnimator(PanelLinks, QStringLiteral("RxGIFAn2"));
    RxGIFAn2->setGeometry(56, 78, 35, 35);
    RxGIFAn2->LoadFromResource(QStringLiteral("GAboutMail"));
    for (QLabel* l :
         {Label2, Label3, Label7, Label8, Label9, LabelSite, LabelMail, Label11, Label12})
        l->setAlignment(Qt::AlignCenter);
    // The note grows downwards from its first line.
    Label10->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    LabelSite->installEventFilter(this);
    LabelMail->installEventFilter(this);
    Button1 = new TQivCardsButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->SetHeightSB(D30);
    Button1->setGeometry(180, 390, 250, 30);
    OnButtonClick(Button1, [this] { close(); });
}

TFormAbout::~TFormAbout() = default;

// The geometry set in the constructor holds for each look. The inherited caption image, panel and
// timer are switched off here, since this window paints its own caption in showEvent.
void TFormAbout::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    // The about window has its own caption picture.
    Image0->hide();
    Panel1->hide();
    Timer48->stop();
    QPalette pp = PanelLinks->palette();
    pp.setColor(QPalette::Window, purple ? ToQColor(0xFFD2F0) : ToQColor(clBtnFace));
    PanelLinks->setPalette(pp);
    if (purple) {
        for (QLabel* l : {Label2, Label7, Label9})
            Colour(l, clYellow);
        for (QLabel* l : {Label3, Label8, Label10})
            Colour(l, clWhite);
        Colour(Label11, clNavy);
        Colour(Label12, clMaroon);
    } else {
        Colour(Label2, clBlue);
        Colour(Label3, clRed);
        Colour(Label7, clTeal);
        Colour(Label9, clTeal);
        Colour(Label8, clPurple);
        Colour(Label10, clPurple);
        Colour(Label11, clBlack);
        Colour(Label12, clBlack);
        Button1->SetFontColor(clWhite);
        Button1->SetColorMouse(clYellow);
    }
    // The links keep their colours in both branches, so they are set once after them.
    Colour(LabelSite, clBlue);
    Colour(LabelMail, clRed);
}

void TFormAbout::SetCursors() {
    TSecondaryWindow::SetCursors();
    // The list type is spelled out because a button pointer and label pointers have no common type
    // the compiler could deduce.
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, LabelSite, LabelMail})
        w->setCursor(HandCursor());
}

// Wipes the whole canvas, so it has to run before a picture is drawn. The background is shifted by
// the control's position to continue the window's own: Image2 at 5, 134 draws it at -5, -134, and
// its top left pixel shows background pixel 5, 134. Other looks, or a missing background, get a
// flat fill.
void TFormAbout::PaintBox(ImageControl* c) {
    QImage& pic = c->Picture();
    if (Look() == TWindowLook::Purple && !Background.isNull()) {
        QPainter p(&pic);
        p.drawImage(-c->x(), -c->y(), Background);
    } else {
        pic.fill(ToQColor(clBtnFace));
    }
}

// `first` means shown by the program, not by the window system, as when restored from minimised.
// It is therefore true at every show() that brings the window up, not just once in its life.
void TFormAbout::showEvent(QShowEvent* e) {
    const bool first = !e->spontaneous();
    if (first) {
        QFont b(Core.FontDecor);
        // The lower limit matters because QFont refuses a pixel size of 0 or less.
        b.setPixelSize(std::max(1, int(ScaleFontSize(20, "decor"))));
        b.setBold(true);
        AddCjkFallback(b, CurrentLanguage());
        Button1->setFont(b);
        QFont f(Core.FontSerif);
        f.setPixelSize(std::max(1, int(ScaleFontSize(16, "serif"))));
        AddCjkFallback(f, CurrentLanguage());
        // The search also reaches the labels inside the link box. The underlined link font must be
        // set after this loop, or the loop would replace it.
        for (QLabel* l : findChildren<QLabel*>())
            l->setFont(f);
        QFont link = f;
        link.setUnderline(true);
        LabelSite->setFont(link);
        LabelMail->setFont(link);
    }
    TSecondaryWindow::showEvent(e);
    if (!first) return;
    // With animation off both pictures stand on their first frame.
    for (TGifAnimator* g : {RxGIFAn1, RxGIFAn2}) {
        g->SetFrameIndex(0);
        g->SetAnimate(Core.GifAnimationOn);
    }
    PaintBox(Image3);
    PaintBox(ImageCap);
    PaintBox(Image2);
    {
        QPainter p(&Image3->Picture());
        p.drawImage(0, 0, OptionalPng(QStringLiteral("Logo")));
    }
    // The caption picture goes by language; where there is none, the bare background painted above
    // stays.
    QImage cap = OptionalPng(QStringLiteral("Cap") + LanguageCode(CurrentLanguage()));
    if (!cap.isNull()) {
        ResizePngBilinear(cap, ImageCap->width(), ImageCap->height());
        QPainter p(&ImageCap->Picture());
        p.drawImage(0, 0, cap);
    }
    {
        QPainter p(&Image2->Picture());
        p.drawImage(0, 0, OptionalPng(QStringLiteral("Vemo")));
    }
    // One of the two pages, each showing afresh.
    LabelSite->setText(QString::fromStdString(Info.AboutSitePages[size_t(Rng::Below(2))]));
    LabelMail->setText(QString::fromStdString(Info.AboutMailAddress));
    FillTexts();
    Button1->setText(W::SignInOk());
}

// Stops both animations while the window is closed; showEvent rewinds them and sets them going
// again if animation is on.
void TFormAbout::closeEvent(QCloseEvent* e) {
    RxGIFAn1->SetAnimate(false);
    RxGIFAn2->SetAnimate(false);
    TSecondaryWindow::closeEvent(e);
}

void TFormAbout::changeEvent(QEvent* e) {
    // This event comes on losing activation as well as on gaining it; only the gain refreshes the
    // texts.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        FillTexts();
        // The texts come back as the words hold them: fitted again, the
        // note breaks its lines between words in every language.
        FitTexts();
    }
    TSecondaryWindow::changeEvent(e);
}

// Runs many times in the life of the window, so the icon's background is painted anew each time;
// otherwise translucent edges would build up. It leaves LabelSite alone, so the page picked at
// random in showEvent stays the same when the window is activated again.
void TFormAbout::FillTexts() {
    PaintBox(Image1);
    {
        QPainter p(&Image1->Picture());
        p.drawImage(0, 0, OptionalPng(QStringLiteral("GIcon48")));
    }
    // Painting into the image does not by itself make the control redraw.
    Image1->update();
    setWindowTitle(W::AboutItem());
    Label2->setText(QLatin1String(ProgramVersionText));
    Label3->setText(W::ReleaseDate());
    Label7->setText(W::AboutAuthorOfIdea());
    Label8->setText(W::AboutAntiqueGame());
    Label9->setText(W::AboutSeparateThanks());
    Label9->setToolTip(QStringLiteral("Подробнее в помощи"));
    // The word breaks its lines with a line feed and a carriage return; a
    // label here would show the return as a blank opening the second line.
    Label10->setText(W::AboutThanksNote().remove(QLatin1Char('\r')));
    Label10->setToolTip(W::AboutMoreInHelp());
    Label11->setText(W::AboutOfficialSite());
    Label12->setText(W::AboutEMail());
}

// The visible text is the address that opens, so whatever showEvent puts into the label must be a
// complete address.
void TFormAbout::LabelSiteClick() {
    OpenLink(LabelSite->text());
}

void TFormAbout::LabelMailClick() {
    const QUrl mail(QStringLiteral("mailto:") + LabelMail->text());
    // The message appears only when the desktop reports that it could not open the mail link.
    if (!QDesktopServices::openUrl(mail)) Dialogs::ShowMessage(W::AboutAutoFailed());
}

// Any mouse button counts. The event still goes on to the base class, whose answer decides whether
// it is stopped.
bool TFormAbout::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonRelease) {
        if (watched == LabelSite) LabelSiteClick();
        if (watched == LabelMail) LabelMailClick();
    }
    return TSecondaryWindow::eventFilter(watched, e);
}
