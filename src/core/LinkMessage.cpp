/*
 * Shows a modal message of up to three lines, the last one clickable. ShowLinkMessage stores the
 * lines in g_lines, offers them to the current Dialogs object and opens a TFormLink only when that
 * declines. The form is not handed the text: it reads g_lines when it becomes visible and again
 * when the link is clicked, so the lines must be stored before the form is shown.
 */
#include "core/LinkMessage.h"

#include "core/Fonts.h"
#include "core/Word.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <algorithm>

namespace {

LinkMessageLines g_lines;

constexpr int LabelLeft = 59;
constexpr int MinClientWidth = 400;
constexpr int ClientHeight = 90;
constexpr int RightMargin = 50;

// A word's line break is LF CR; a label wants one LF.
QString LabelText(QString text) {
    // The pairs go before the single CR. With the CR replaced first, "a\n\rb" would become
    // "a\n\nb" and show a blank line between the two.
    text.replace(QLatin1String("\n\r"), QLatin1String("\n"));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The width of the widest line of a text in the label's own font, so a bold
// line is never clipped.
int TextWidth(const QLabel* label, const QString& text) {
    const QFontMetrics fm(label->font());
    int widest = 0;
    // An empty text splits into one empty line and so measures 0.
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

QFont LabelFont(bool underline) {
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPixelSize(20);
    f.setBold(true);
    f.setUnderline(underline);
    AddCjkFallback(f, CurrentLanguage());
    return f;
}

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Lines may come from a server page: never read them as markup.
    l->setTextFormat(Qt::PlainText);
    l->move(x, y);
    return l;
}

} // namespace

const LinkMessageLines& LastLinkMessage() {
    return g_lines;
}

void ShowLinkMessage(const QString& line1, const QString& line2, const QString& line3) {
    g_lines = {line1, line2, line3};
    // A true result means the message has been dealt with, and no window is made.
    if (Dialogs::Current().LinkMessage(line1, line2, line3)) return;
    TFormLink form(QApplication::activeWindow());
    form.exec();
}

QImage WarningSignImage() {
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    // A new QImage of a given size has undefined pixels, so it is cleared before anything is
    // painted.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(24, 3);
    triangle.lineTo(45.5, 43);
    triangle.lineTo(2.5, 43);
    triangle.closeSubpath();
    // The 5 wide pen reaches 2.5 beyond the path on each side, so base corners at x 2.5 and 45.5
    // fill the picture from 0 to 48 without being cut.
    p.setPen(QPen(QColor(0xD0, 0x10, 0x10), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(triangle);
    // The exclamation mark: a tapering bar and a dot.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath bar;
    bar.moveTo(21.2, 16);
    bar.lineTo(26.8, 16);
    bar.lineTo(25.3, 31);
    bar.lineTo(22.7, 31);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(24, 36.5), 2.6, 2.6);
    return img;
}

// CustomizeWindowHint drops the default title bar hints, so the title, the system menu and the
// close button are asked for one by one.
TFormLink::TFormLink(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    RegisterFontSubstitutes();
    setObjectName(QStringLiteral("FormLink"));
    setWindowTitle(QStringLiteral("Attention"));
    setProperty("HelpContext", HelpContext);
    setFixedSize(MinClientWidth, ClientHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(5, 5, 48, 48);
    Image1->setPixmap(QPixmap::fromImage(WarningSignImage()));

    Label1 = MakeLabel(this, "Label1", LabelLeft, 5);
    Label2 = MakeLabel(this, "Label2", LabelLeft, 21);
    Label3 = MakeLabel(this, "Label3", LabelLeft, 37);

    // A small canvas kept from the window's design; the lines are measured
    // with the labels' fonts instead.
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(365, 5, 20, 20);
    Image2->hide();

    Button1 = new QPushButton(QStringLiteral("Ok"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(5, 58, 390, 27);
    Button1->setCursor(Qt::PointingHandCursor);

    // FormCreate: the fonts.
    Label1->setFont(LabelFont(false));
    Label2->setFont(LabelFont(false));
    Button1->setFont(LabelFont(false));
    Label3->setFont(LabelFont(true));
    QPalette blue = Label3->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    Label3->setPalette(blue);
    Label3->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter turns its mouse release into Label3Click.
    Label3->installEventFilter(this);

    connect(Button1, &QPushButton::clicked, this, &TFormLink::Button1Click);
}

// Both exec() and show() come through here. A call while the window is already visible skips
// FormShow, so the layout is not measured again.
void TFormLink::setVisible(bool visible) {
    // Laid out before the window appears, so it is centred at its final size.
    if (visible && !isVisible()) FormShow();
    QDialog::setVisible(visible);
}

void TFormLink::FormShow() {
    const LinkMessageLines& t = g_lines;
    QLabel* labels[3] = {Label1, Label2, Label3};
    const QString texts[3] = {LabelText(t.Line1), LabelText(t.Line2), LabelText(t.Line3)};
    int widest = 0;
    for (int i = 0; i < 3; ++i)
        widest = std::max(widest, TextWidth(labels[i], texts[i]));
    // A widest line of 291 gives 59 + 291 + 50 = 400, just the minimum; one of 500 gives 609, and
    // the button below becomes 599 wide, keeping 5 free on both sides.
    const int width = std::max(MinClientWidth, LabelLeft + widest + RightMargin);
    setFixedSize(width, ClientHeight);
    Button1->setGeometry(5, 58, width - 10, 27);
    for (int i = 0; i < 3; ++i) {
        labels[i]->setText(texts[i]);
        // No layout manages the labels, so each must be resized after its text is set. For Label3
        // this size is also the area that takes the click.
        labels[i]->adjustSize();
        // A hidden label leaves its row empty; the others keep their fixed heights and do not move
        // up.
        labels[i]->setVisible(!texts[i].isEmpty());
    }
}

// The address is taken from g_lines rather than from the label, whose text has had its line breaks
// converted.
void TFormLink::Label3Click() {
    // Only a web address is opened; the window stays open.
    OpenLink(g_lines.Line3);
}

void TFormLink::Button1Click() {
    close();
}

void TFormLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TFormLink::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Qt sends the release to the label where the press began, even if the pointer has left
        // it, so the position check lets the user drag away to cancel.
        if (me->button() == Qt::LeftButton && Label3->rect().contains(me->position().toPoint())) {
            Label3Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
