// Every text of every window keeps to its control in every look, language
// and window size: labels, buttons, check boxes, radio buttons, tab captions
// and group-box captions are measured in the font they are drawn with
// against the box their control gives them, a line edit's text shows whole
// in its field (not scrolled at either end); no text is cut by its parent or
// runs over another control, no control sticks out of the one it sits in, no
// tab row needs scroll arrows, and no fitted text is smaller than the
// readable floor. Texts painted on pictures and grids (captions, cells,
// banners, tab pictures, choices beside their boxes) are measured the same
// way, as the canvas recorded them, against the room they were laid out in
// and the picture they lie on. The windows open with typical data from
// loopback fakes of the services. One test a window, each over the looks,
// the languages and the smallest and largest window size.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBoundaryFinder>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>

#include "WindowTestState.h"
#include "core/Canvas.h"
#include "core/ClubFiles.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/LinkMessage.h"
#include "core/PaintedPictures.h"
#include "core/SecondaryWindow.h"
#include "core/SkinButton.h"
#include "core/TextRooms.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "extras/AboutWindow.h"
#include "extras/AdvertsWindow.h"
#include "extras/SupportWindow.h"
#include "fakes/FakeHttpServer.h"
#include "fakes/FakeQivService.h"
#include "fakes/FakeQivTables.h"
#include "fakes/FakeTourTopTen.h"
#include "game/EndCycleWindow.h"
#include "game/HistoryWindow.h"
#include "game/MainWindow.h"
#include "game/Notices.h"
#include "game/RadioWindow.h"
#include "game/ScoreSheetWindow.h"
#include "game/SignInWindow.h"
#include "game/TopTenWindow.h"
#include "netplay/TourLobby.h"
#include "netplay/WaitWindow.h"
#include "online/AccountWindow.h"
#include "online/Accounts.h"
#include "online/ChatWindow.h"
#include "online/Countries.h"
#include "online/OnlineState.h"
#include "online/PassportWindow.h"
#include "online/ProfileWindow.h"
#include "online/ScoreWriteWindow.h"
#include "online/ServerTables.h"
#include "online/ShadedGrid.h"
#include "online/StatWindow.h"
#include "online/TopTenViewer.h"
#include "online/TourTopTenWindow.h"
#include "online/WebTransport.h"
#include "options/Appliers.h"
#include "options/Captions.h"
#include "options/OptionsWindow.h"
#include "options/SpeedWindow.h"
#include "platform/CodePage.h"
#include "platform/ResourceModules.h"
#include "platform/SoundPlayer.h"
#include "support/DrawnText.h"
#include "support/FakeDialogs.h"
#include "support/ModalAnswers.h"
#include "support/TempFolder.h"
#include "words/Words.generated.h"

namespace {

// ---- Measuring ----

QRect InWindow(const QWidget* w, const QRect& r, const QWidget* window) {
    return QRect(w->mapTo(window, r.topLeft()), r.size());
}

bool IsTextControl(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w);
}

// A control that a text must not run over.
bool IsObstacle(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const ImageControl*>(w) || qobject_cast<const TGifAnimator*>(w);
}

// A picture or animation: text may lie on one that holds it whole (a plate
// or a background), not partly.
bool IsPicture(const QWidget* w) {
    return qobject_cast<const ImageControl*>(w) || qobject_cast<const TGifAnimator*>(w);
}

// The widest piece of a text that a line may not break inside: a word, or
// in Chinese and Japanese a character with the marks that keep to it. A
// wrapped text with a piece wider than its room is broken inside it.
int WidestUnbreakable(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int widest = 0;
    for (int from = 0, to = breaks.toNextBoundary(); to != -1;
         from = to, to = breaks.toNextBoundary())
        widest = std::max(widest, fm.horizontalAdvance(text.mid(from, to - from).trimmed()));
    return widest;
}

QString ButtonText(const QAbstractButton* b) {
    return StripAccelerator(b->text());
}

struct Text {
    const QWidget* control = nullptr;
    QString text;
    QRect drawn; // where its ink lies, in the window
};

// A picture that texts are painted on, and where it stands in the window.
struct Surface {
    const QWidget* owner = nullptr;
    const QImage* picture = nullptr;
    QPoint at;             // the picture's corner in the window
    double sx = 1, sy = 1; // a picture drawn stretched to its control
    QRect Map(const QRect& r) const {
        return QRect(at.x() + int(std::floor(r.x() * sx)), at.y() + int(std::floor(r.y() * sy)),
                     int(std::ceil(r.width() * sx)), int(std::ceil(r.height() * sy)));
    }
};

std::vector<Surface> Surfaces(QWidget* window) {
    std::vector<Surface> out;
    if (auto* s = qobject_cast<TSecondaryWindow*>(window)) out.push_back({window, &s->Canvas, {}});
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window)) continue;
        if (auto* i = qobject_cast<ImageControl*>(w); i && i->Painted()) {
            Surface s{w, &i->Picture(), w->mapTo(window, QPoint())};
            if (i->Stretch() && !i->Picture().isNull()) {
                s.sx = double(w->width()) / i->Picture().width();
                s.sy = double(w->height()) / i->Picture().height();
            }
            out.push_back(s);
        } else if (auto* g = qobject_cast<TShadedGrid*>(w)) {
            out.push_back({w, &g->Face(), w->mapTo(window, QPoint(1, 1))});
        }
    }
    return out;
}

// A pixel of a picture that stands out from the ground it shows: its edge,
// a line, a sign or a letter drawn into it, not a plain or gently shaded
// plate that a text may lie on.
bool IsMark(const QImage& picture, int x, int y) {
    const QRgb c = picture.pixel(x, y);
    if (qAlpha(c) < 128) return false;
    if (x == 0 || y == 0 || x == picture.width() - 1 || y == picture.height() - 1) return true;
    for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        const QRgb n = picture.pixel(x + d.x(), y + d.y());
        if (std::abs(qAlpha(n) - qAlpha(c)) >= 128) return true;
        if (qAlpha(n) < 128) continue;
        if (std::max({std::abs(qRed(n) - qRed(c)), std::abs(qGreen(n) - qGreen(c)),
                      std::abs(qBlue(n) - qBlue(c))}) >= 40)
            return true;
    }
    return false;
}

// A picture drawn on a surface, where it lies there.
struct PictureOn {
    QRect at;
    QImage pixels; // 32 bits a pixel, not premultiplied
};

std::vector<PictureOn> PicturesOn(const QImage* surface) {
    std::vector<PictureOn> out;
    const QRect whole(QPoint(), surface->size());
    for (const TPaintedPicture& p : PaintedPictures(surface)) {
        // A larger picture cut to the surface is its background (a look's
        // backdrop): the window's texts are meant to stand on it.
        if (p.At.contains(whole) && p.At != whole) continue;
        out.push_back({p.At, p.Pixels.convertToFormat(QImage::Format_ARGB32)});
    }
    return out;
}

// The first mark of a picture drawn on a surface under the ink of a text
// painted there, in the surface's pixels. Both pixels of an edge are marks,
// so ink that touches a line or a sign lies on one.
std::optional<QPoint> MarkUnder(const PictureOn& picture, const QRect& ink) {
    const QRect under = ink.intersected(picture.at);
    if (under.isEmpty()) return std::nullopt;
    const QImage& pixels = picture.pixels;
    for (int y = under.top(); y <= under.bottom(); ++y)
        for (int x = under.left(); x <= under.right(); ++x)
            if (IsMark(pixels, x - picture.at.x(), y - picture.at.y())) return QPoint(x, y);
    return std::nullopt;
}

// A painted text as the window shows it.
struct PaintedText {
    const QWidget* owner = nullptr;
    const TPaintedText* text = nullptr;
    QRect ink, room; // in the window
};

// The shadow of a text painted with one (one pixel right and down).
bool ShadowPair(const PaintedText& a, const PaintedText& b) {
    const QPoint d = a.text->At - b.text->At;
    return a.owner == b.owner && a.text->Text == b.text->Text && std::abs(d.x()) == 1 &&
           std::abs(d.y()) == 1;
}

class Checker {
public:
    Checker(QWidget* window, std::vector<std::string>& faults) : window_(window), faults_(faults) {}

    void Run() {
        const auto widgets = window_->findChildren<QWidget*>();
        std::vector<Text> texts;
        for (QWidget* w : widgets) {
            if (!w->isVisibleTo(window_) || w->isWindow()) continue;
            // Nothing sticks out of the control it sits in (a cut group box,
            // a field past the window's edge).
            if (QWidget* p = w->parentWidget();
                p && (IsObstacle(w) || IsTextControl(w) || qobject_cast<QGroupBox*>(w)) &&
                !qobject_cast<QAbstractScrollArea*>(p->parentWidget()) &&
                !p->rect().contains(w->geometry()) &&
                !w->geometry().intersected(p->rect()).isEmpty())
                Fault(w, "sticks out of " + Name(p));
            if (auto* l = qobject_cast<QLabel*>(w)) Label(l, texts);
            if (auto* b = qobject_cast<QAbstractButton*>(w)) Button(b, texts);
            if (auto* t = qobject_cast<QTabBar*>(w)) Tabs(t);
            if (auto* g = qobject_cast<QGroupBox*>(w)) Group(g, texts);
            if (auto* c = qobject_cast<QComboBox*>(w)) Combo(c);
            if (auto* e = qobject_cast<QLineEdit*>(w)) LineEdit(e);
        }
        Painted(texts);
        // No text runs over another control, nor over another text.
        for (const Text& t : texts) {
            for (QWidget* o : widgets) {
                if (o == t.control || !o->isVisibleTo(window_) || !IsObstacle(o)) continue;
                if (o->isAncestorOf(t.control) || t.control->isAncestorOf(o)) continue;
                // A button's own text is measured against its own box.
                if (qobject_cast<const QAbstractButton*>(o) && IsTextControl(o)) continue;
                const QRect r = InWindow(o, o->rect(), window_);
                if (!r.intersects(t.drawn)) continue;
                if (IsPicture(o) && r.contains(t.drawn)) continue;
                // Text lies under a picture only when the picture is drawn below
                // it.
                Fault(t.control, "\"" + t.text.toStdString() + "\" runs over " + Name(o));
            }
            for (const Text& u : texts)
                if (&u < &t && u.control != t.control && u.drawn.intersects(t.drawn) &&
                    !u.control->isAncestorOf(t.control) && !t.control->isAncestorOf(u.control))
                    Fault(t.control, "\"" + t.text.toStdString() + "\" runs over \"" +
                                         u.text.toStdString() + "\" of " + Name(u.control));
        }
    }

private:
    std::string Name(const QWidget* w) const {
        std::string n = w->objectName().toStdString();
        if (n.empty()) n = w->metaObject()->className();
        return n;
    }
    void Fault(const QWidget* w, const std::string& what) {
        faults_.push_back(Name(w) + ": " + what);
    }

    // The control's text is cut by none of the controls it sits in.
    void NotCut(const QWidget* w, const QRect& drawnInWindow, const QString& text) {
        for (const QWidget* p = w; p && p != window_; p = p->parentWidget()) {
            const QRect box = InWindow(p, p->rect(), window_);
            if (!box.contains(drawnInWindow)) {
                Fault(w, "\"" + text.toStdString() + "\" is cut by " + Name(p));
                return;
            }
        }
        if (!window_->rect().contains(drawnInWindow))
            Fault(w, "\"" + text.toStdString() + "\" is cut by the window");
    }

    // Fitting made it no smaller than the floor of the font it was given.
    void Readable(const QWidget* w, const QFont& drawn, const QFont& given, const QString& text) {
        if (FontPixels(drawn) < ReadableFloorPixels(given))
            Fault(w, "\"" + text.toStdString() + "\" is shrunk to " +
                         std::to_string(FontPixels(drawn)) + " px from " +
                         std::to_string(FontPixels(given)));
    }

    void Label(QLabel* l, std::vector<Text>& texts) {
        const QString text = l->text();
        if (text.trimmed().isEmpty() || l->textFormat() == Qt::RichText) return;
        const QFontMetrics fm(l->font());
        const QRect room = l->contentsRect();
        const int flags = int(l->alignment()) | (l->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect need = fm.boundingRect(QRect(room.x(), room.y(), room.width(), 1 << 20),
                                           flags & ~Qt::AlignVertical_Mask, text);
        const QString what = "\"" + text + "\"";
        if (need.width() > room.width() + 1)
            Fault(l, what.toStdString() + " is " + std::to_string(need.width()) + " px wide in " +
                         std::to_string(room.width()));
        if (const int word = WidestUnbreakable(l->font(), text);
            l->wordWrap() && word > room.width() + 1)
            Fault(l, what.toStdString() + " is wrapped inside a word " + std::to_string(word) +
                         " px wide in " + std::to_string(room.width()));
        // A line of letters may be taller than its label as long as its ink
        // is not.
        const int lines = std::max(1, int(std::lround(double(need.height()) / fm.lineSpacing())));
        const int inkHeight = lines == 1 ? fm.tightBoundingRect(text).height() : need.height();
        if (inkHeight > room.height() + 1)
            Fault(l, what.toStdString() + " is " + std::to_string(inkHeight) + " px high in " +
                         std::to_string(room.height()));
        const QRect drawn = fm.boundingRect(room, flags, text).intersected(l->rect());
        const QVariant given = l->property("zvFitGivenFont");
        Readable(l, l->font(), given.isValid() ? given.value<QFont>() : l->font(), text);
        texts.push_back({l, text, InWindow(l, drawn, window_)});
        NotCut(l, InWindow(l, drawn, window_), text);
    }

    void Button(QAbstractButton* b, std::vector<Text>& texts) {
        const QString text = ButtonText(b);
        if (text.trimmed().isEmpty()) return;
        if (auto* s = qobject_cast<TQivCardsButton*>(b)) {
            const TRect box = s->CaptionBox();
            const QFont f = s->CaptionFont();
            if (!TextFits(f, text, box.Width(), box.Height()))
                Fault(b, "\"" + text.toStdString() + "\" does not fit its " +
                             std::to_string(box.Width()) + " x " + std::to_string(box.Height()) +
                             " caption box");
            Readable(b, f, LanguageFont(s->font(), CurrentLanguage()), text);
            NotCut(b, InWindow(b, b->rect(), window_), text);
            return;
        }
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        QStyle::SubElement e = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(b))
            e = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(b))
            e = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<QToolButton*>(b))
            return; // the tab row's arrows and the like
        const QRect room = b->style()->subElementRect(e, &opt, b);
        const QFontMetrics fm(b->font());
        const int wide = fm.horizontalAdvance(text);
        if (wide > room.width())
            Fault(b, "\"" + text.toStdString() + "\" is " + std::to_string(wide) + " px wide in " +
                         std::to_string(room.width()));
        if (fm.tightBoundingRect(text).height() > b->height())
            Fault(b, "\"" + text.toStdString() + "\" is taller than its button");
        const QVariant given = b->property("zvFitGivenFont");
        Readable(b, b->font(), given.isValid() ? given.value<QFont>() : b->font(), text);
        QRect drawn(room.x(), room.y(), std::min(wide, room.width()), room.height());
        if (e == QStyle::SE_PushButtonContents) drawn = b->rect();
        if (e != QStyle::SE_PushButtonContents)
            texts.push_back({b, text, InWindow(b, drawn, window_)});
        NotCut(b, InWindow(b, drawn, window_), text);
    }

    void Tabs(QTabBar* bar) {
        for (QToolButton* arrow : bar->findChildren<QToolButton*>())
            if (arrow->isVisible()) {
                Fault(bar, "needs scroll arrows for its tabs");
                break;
            }
        const QFontMetrics fm(bar->font());
        for (int i = 0; i < bar->count(); ++i) {
            const QString text = StripAccelerator(bar->tabText(i));
            const QRect r = bar->tabRect(i);
            if (!bar->rect().contains(r))
                Fault(bar, "tab \"" + text.toStdString() + "\" lies past the tab row");
            if (fm.horizontalAdvance(text) > r.width())
                Fault(bar, "tab \"" + text.toStdString() + "\" is wider than its tab");
        }
    }

    void Group(QGroupBox* g, std::vector<Text>& texts) {
        const QString text = StripAccelerator(g->title());
        if (text.trimmed().isEmpty()) return;
        const QRect label = GroupCaptionRect(g);
        // The style measures the caption its own way, a pixel apart from the
        // advance at times.
        const int wide = QFontMetrics(g->font()).horizontalAdvance(text);
        if (wide > label.width() + 1 || !g->rect().contains(label))
            Fault(g, "caption \"" + text.toStdString() + "\" does not fit its box");
        NotCut(g, InWindow(g, label.intersected(g->rect()), window_), text);
        (void)texts;
    }

    // Every entry of a drop-down list fits the closed list, as it shows
    // when chosen.
    void Combo(QComboBox* c) {
        if (c->isEditable()) return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        const QRect room =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const QFontMetrics fm(c->font());
        // A list that draws a picture of its own beside the chosen entry.
        const int picture = c->property("zvFitPictureWidth").toInt();
        for (int i = 0; i < c->count(); ++i) {
            const QString text = c->itemText(i);
            int wide = fm.horizontalAdvance(text) + picture;
            if (!c->itemIcon(i).isNull()) wide += c->iconSize().width() + 4;
            if (wide > room.width()) {
                Fault(c, "entry \"" + text.toStdString() + "\" is " + std::to_string(wide) +
                             " px wide in " + std::to_string(room.width()));
                break;
            }
        }
        const QVariant given = c->property("zvFitGivenFont");
        if (c->count() > 0)
            Readable(c, c->font(), given.isValid() ? given.value<QFont>() : c->font(),
                     c->itemText(0));
    }

    // A line edit shows its whole text (or, empty, its placeholder): the
    // text is not scrolled out at either end, and its letters are not cut
    // above or below. A field that shows the end of a longer text (its
    // cursor left past the box) says so.
    void LineEdit(QLineEdit* e) {
        const bool placeholder = e->text().isEmpty();
        const QString text = placeholder ? e->placeholderText() : e->displayText();
        if (text.isEmpty()) return;
        // As the edit lays its line out: two pixels inside its text box.
        const QRect box = LineEditTextBox(e);
        const int room = box.width() - 2 * 2;
        const QFontMetrics fm(e->font());
        const int wide = int(std::lround(QFontMetricsF(e->font()).horizontalAdvance(text))) + 1;
        const std::string what = "text \"" + text.toStdString() + "\"";
        if (wide > room)
            Fault(e,
                  what + " is " + std::to_string(wide) + " px wide in " + std::to_string(room) +
                      (!placeholder && e->cursorPosition() > 0 ? ", its start scrolled out" : ""));
        const int lineHeight = std::max(fm.boundingRect(text).height(), fm.height());
        int top = box.y() + (box.height() - lineHeight + 1) / 2;
        if (e->alignment() & Qt::AlignTop) top = box.y() + 1;
        if (e->alignment() & Qt::AlignBottom) top = box.bottom() + 1 - lineHeight - 1;
        const QRect ink = fm.tightBoundingRect(text).translated(box.x() + 2, top + fm.ascent());
        if (ink.top() < box.top() || ink.bottom() > box.bottom())
            Fault(e, what + " is cut above or below in its " + std::to_string(box.height()) +
                         " px line");
        const QVariant given = e->property("zvFitGivenFont");
        Readable(e, e->font(), given.isValid() ? given.value<QFont>() : e->font(), text);
    }

    // Every painted text keeps to the room it was laid out in, is readable,
    // lies whole on its picture, and runs over no other text, painted or
    // not.
    void Painted(const std::vector<Text>& texts) {
        std::vector<PaintedText> painted;
        for (const Surface& s : Surfaces(window_)) {
            const QRect shown = s.Map(QRect(QPoint(), s.picture->size()))
                                    .intersected(InWindow(s.owner, s.owner->rect(), window_));
            const std::vector<PictureOn> pictures = PicturesOn(s.picture);
            for (const TPaintedText& t : PaintedTexts(s.picture)) {
                if (t.Text.trimmed().isEmpty() || t.Ink.isEmpty()) continue;
                const PaintedText p{s.owner, &t, s.Map(t.Ink), s.Map(t.Room)};
                const std::string what = "painted \"" + t.Text.toStdString() + "\"";
                if (!t.Room.isEmpty()) {
                    if (p.ink.left() < p.room.left() - 1 || p.ink.right() > p.room.right() + 1)
                        Fault(s.owner, what + " runs out of its room " +
                                           std::to_string(p.room.left()) + ".." +
                                           std::to_string(p.room.right()) + " to " +
                                           std::to_string(p.ink.left()) + ".." +
                                           std::to_string(p.ink.right()));
                    Readable(s.owner, t.Font, t.Given, t.Text);
                    // Whole words only: neither cut at the room's edge nor
                    // broken across lines.
                    if (t.Cut)
                        Fault(s.owner, what + " is cut at its room " +
                                           std::to_string(p.room.left()) + ".." +
                                           std::to_string(p.room.right()));
                    else if (const int word = WidestUnbreakable(t.Font, t.Text);
                             word > t.Room.width())
                        Fault(s.owner, what + " is wrapped inside a word " + std::to_string(word) +
                                           " px wide in " + std::to_string(t.Room.width()));
                }
                if (!shown.contains(p.ink)) Fault(s.owner, what + " is cut by its picture's edge");
                // Nor does it lie on, or touch, what a picture drawn there
                // shows: a sign in a corner, a frame, another picture's edge.
                for (const PictureOn& under : pictures)
                    if (const auto mark = MarkUnder(under, t.Ink)) {
                        Fault(s.owner,
                              what + " lies on a picture drawn at " + std::to_string(under.at.x()) +
                                  "," + std::to_string(under.at.y()) + ", at " +
                                  std::to_string(mark->x()) + "," + std::to_string(mark->y()));
                        break;
                    }
                // Nor is it hidden under a picture stacked over its own.
                if (const QWidget* parent = s.owner->parentWidget(); parent && s.owner != window_) {
                    const QObjectList& stack = parent->children();
                    for (qsizetype k = stack.indexOf(s.owner) + 1; k < stack.size(); ++k) {
                        const auto* o = qobject_cast<const QWidget*>(stack[k]);
                        if (o && o->isVisibleTo(window_) && IsPicture(o) &&
                            InWindow(o, o->rect(), window_).intersects(p.ink))
                            Fault(s.owner, what + " lies under " + Name(o));
                    }
                }
                painted.push_back(p);
            }
        }
        for (size_t i = 0; i < painted.size(); ++i) {
            const PaintedText& a = painted[i];
            for (size_t j = 0; j < i; ++j) {
                const PaintedText& b = painted[j];
                if (!a.ink.intersects(b.ink) || ShadowPair(a, b)) continue;
                Fault(a.owner, "painted \"" + a.text->Text.toStdString() + "\" runs over \"" +
                                   b.text->Text.toStdString() + "\" of " + Name(b.owner));
            }
            for (const Text& t : texts)
                if (t.drawn.intersects(a.ink) && !t.control->isAncestorOf(a.owner))
                    Fault(t.control, "\"" + t.text.toStdString() + "\" runs over painted \"" +
                                         a.text->Text.toStdString() + "\" of " + Name(a.owner));
        }
    }

    QWidget* window_;
    std::vector<std::string>& faults_;
};

// Runs the checker on every page of every tab control of the window.
// `shot`, when it names a file, keeps a picture of each page: the first as
// named, the others with the page's number added.
void CheckEveryPage(QWidget* window, std::vector<std::string>& faults, const QString& shot = {}) {
    const auto tabs = window->findChildren<QTabWidget*>();
    std::vector<int> kept;
    for (QTabWidget* t : tabs)
        kept.push_back(t->currentIndex());
    Checker(window, faults).Run();
    if (!shot.isEmpty()) window->grab().save(shot + QStringLiteral(".png"));
    for (size_t k = 0; k < size_t(tabs.size()); ++k) {
        QTabWidget* t = tabs[k];
        if (!t->isVisibleTo(window)) continue;
        for (int i = 0; i < t->count(); ++i) {
            if (i == kept[k] || !t->isTabEnabled(i)) continue;
            t->setCurrentIndex(i);
            std::vector<std::string> page;
            Checker(window, page).Run();
            for (std::string& f : page)
                faults.push_back("tab " + std::to_string(i) + ": " + f);
            if (!shot.isEmpty()) window->grab().save(shot + QStringLiteral("-tab%1.png").arg(i));
        }
        t->setCurrentIndex(kept[k]);
    }
}

// ---- The fitting itself ----

// A label too small for its text is first made smaller (never under the
// floor), then wrapped, then widened where it may be; a later fit of
// another text starts again from the font and width the window gave.
TEST(FitTextToBoxTest, SmallerThenWrappedThenWider) {
    QWidget parent;
    parent.resize(400, 200);
    QFont given(QStringLiteral("DejaVu Sans"));
    given.setPixelSize(20);
    const QString word = QStringLiteral("Geschwindigkeit");
    const int wordWidth = QFontMetrics(given).horizontalAdvance(word);
    const struct {
        const char* name;
        QString text;
        int width, height, maxRight;
        bool fits, wrapped, smaller, wider;
    } cases[] = {
        {"fits", word, wordWidth + 4, 30, 0, true, false, false, false},
        {"a little wide", word, wordWidth * 9 / 10, 30, 0, true, false, true, false},
        {"two words in two lines", word + " " + word, wordWidth + 4, 60, 0, true, true, false,
         false},
        {"one long word, room to the right", word + word, wordWidth, 30, 390, true, false, true,
         true},
        {"one long word, no room", word + word, wordWidth, 30, 0, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel l(&parent);
        l.setFont(given);
        l.setGeometry(5, 5, c.width, c.height);
        l.setText(c.text);
        EXPECT_EQ(FitTextToBox(&l, c.maxRight), c.fits);
        EXPECT_EQ(l.wordWrap(), c.wrapped);
        EXPECT_EQ(FontPixels(l.font()) < 20, c.smaller);
        EXPECT_GE(FontPixels(l.font()), 16); // 80 % of 20
        EXPECT_EQ(l.width() > c.width, c.wider);
        EXPECT_LE(l.geometry().right(), std::max(c.maxRight, 5 + c.width));
        // Another text fits afresh from what was given.
        l.setText(QStringLiteral("Ok"));
        EXPECT_TRUE(FitTextToBox(&l, c.maxRight));
        EXPECT_EQ(FontPixels(l.font()), 20);
        EXPECT_EQ(l.width(), c.width);
        EXPECT_FALSE(l.wordWrap());
    }
}

// ---- The windows ----

struct Look {
    const char* name;
    bool purple;
    uint8_t design;
};
constexpr Look Looks[] = {
    {"grey1", false, 1}, {"grey2", false, 2}, {"grey3", false, 3}, {"purple", true, 2}};

using Opener = std::function<QWidget*(TForm1&)>;
struct WindowCase {
    const char* name;
    Opener open;
};

TChatPort ChatPort() {
    static int32_t last = 0, shown = 0;
    static bool atBottom = true, openOnNew = false;
    TChatPort p;
    p.ChatLastNumber = &last;
    p.ChatShownNumber = &shown;
    p.ChatNewestAtBottom = &atBottom;
    p.ChatOpenOnNew = &openOnNew;
    p.SaveChatNoticeState = [] {};
    return p;
}

// A member signed in with an account as players fill it in, its results
// and profile read, and the rating top ten read from the service.
void SignInTypicalAccount() {
    Game.UserState = UserStates::SignedIn;
    TQivUser& u = Online.CurrentUser;
    u.Nick = "Konstantin77";
    u.Pw = "secret2024";
    u.City = "Novosibirsk";
    u.Country2 = "1-001";
    u.Country1 = "Russia";
    u.EMail = "k.ivanov@mail.ru";
    u.DateR = "14.03.2024";
    u.R04 = 1250;
    u.Info.Name1 = "Konstantin";
    u.Info.Name2 = "Ivanov";
    u.Info.About = "Cards since 1998";
    u.Info.Telephone = "+7 913 555-01-77";
    u.Info.EMailO = "k.ivanov@mail.ru";
    u.Info.WebSite = "konstantin77.ru";
    u.Info.Telegram = "@konstantin77";
    Online.GameRecordReadOk = true;
    TQivGame& g = Game.CurrentGame;
    g.Kon = 1843;
    g.Best = 214;
    g.Rating = 1.873;
    g.Sessions = 73;
    g.KonL = 18;
    g.Score = 96;
    g.Place = 4;
    ReadTopTen(SharedWebClient(), AccountServerAddress(), Online.GameKeyPrefix, Online.RatingTopTen,
               Online.TopTenReadOk);
}

// Typical players: the longest nicks (12) and cities (15) the forms take,
// one in the widest letters. The forms take no blank (the service's rows
// are blank-separated): a city of several words is joined with "_".
struct TypicalPlayer {
    const char *nick, *city, *country, *code, *sex;
};
constexpr TypicalPlayer TypicalPlayers[10] = {
    {"Konstantin77", "Sankt-Peterburg", "Russia", "1-030", "M"},
    {"MMWWMMWWMMWW", "Rio_de_Janeiro", "Brazil", "4-002", "M"},
    {"Wilhelmina_K", "Gelsenkirchen", "Germany", "1-013", "W"},
    {"Alessandra88", "Civitavecchia", "Italy", "1-018", "W"},
    {"Yoshimitsu99", "Higashiosaka", "Japan", "2-020", "M"},
    {"Bartholomew", "Wolverhampton", "UK", "1-042", "M"},
    {"Przemyslaw", "Czestochowa", "Poland", "1-030", "M"},
    {"Ekaterina_S", "Yekaterinburg", "Russia", "1-032", "W"},
    {"Jean-Baptist", "Aix-en-Provence", "France", "1-012", "M"},
    {"Guadalupe", "Guadalajara", "Mexico", "3-010", "W"},
};

// The tournament's list holds the widest nicks its sign-up takes (12
// letters), one of them with a Cyrillic city, in place of some typical
// players' (code page 1251, as the service sends them).
struct WidestTourNick {
    const char *nick = nullptr, *city = nullptr;
};
const WidestTourNick WidestTourNicks[10] = {
    {"WWWWWWWWWWWW", nullptr},
    {},
    {"MMMMMMMMMMMM", nullptr},
    {},
    {"\xC6\xC6\xC6\xC6\xC6\xC6\xC6\xC6\xC6\xC6\xC6\xC6",
     "\xD1\xE0\xED\xEA\xF2-\xCF\xE5\xF2\xE5\xF0\xE1\xF3\xF0\xE3"},
};

// The services with a day's typical figures and tables.
struct TypicalServices {
    FakeHttpServer http;
    FakeQivTables tables{http};
    FakeTourTopTen tour{http};
    FakeQivService accounts;

    TypicalServices() {
        FakeQivTables::Stats st;
        st.Starts = 2'486'173;
        st.UniqueStarts = 318'452;
        st.Likes = 12'764;
        st.LastLike = "Konstantin77";
        const int32_t sums[6] = {1'873'245, 74'912, 926'433, 600, 48'215, 9'377};
        for (int k = 0; k < 6; ++k)
            st.Sums[k] = sums[k];
        tables.SetStats(OnlineGameId, st);
        std::vector<FakeTourTopTen::Row> tourRows;
        for (int n = 0; n < 10; ++n) {
            const TypicalPlayer& p = TypicalPlayers[n];
            // As a player could have typed them into the sign-up form.
            EXPECT_GE(RatePassportText(std::string_view(p.nick), PassportNickText), 2) << p.nick;
            EXPECT_GE(RatePassportText(std::string_view(p.city), PassportCityText), 2) << p.city;
            for (int32_t table : {TableDesktop, TableMobile, TableAccount}) {
                FakeQivTables::Row row;
                row.Score = 240 - 13 * n;
                row.Nick = p.nick;
                row.Country = table == TableDesktop ? p.code : p.country;
                row.City = p.city;
                row.R7 = p.sex;
                tables.AddRow(table, row);
            }
            const WidestTourNick& wide = WidestTourNicks[n];
            const char* tourNick = wide.nick ? wide.nick : p.nick;
            const char* tourCity = wide.city ? wide.city : p.city;
            EXPECT_GE(RatePassportText(std::string_view(tourNick), PassportNickText), 2);
            EXPECT_GE(RatePassportText(std::string_view(tourCity), PassportCityText), 2);
            tourRows.push_back({tourNick, tourCity, p.code, p.sex, 2400 - 90 * n});
            FakeAccount a;
            a.Pw = "pw";
            a.City = p.city;
            a.Country2 = p.code;
            a.Sex = p.sex;
            a.Games["crdzor"] = {"1843", "214", std::to_string(2.5 - 0.125 * n), "73", "18", "96",
                                 "0",    "0"};
            accounts.AddAccount(p.nick, a);
        }
        for (char kind : {'s', 'r', 'k'})
            tour.SetRows(kind, tourRows);
    }

    // The program's addresses of the services.
    void Point() const {
        Core.StatServer = tables.StatsUrl();
        Core.TopTenServer = tables.TablesUrl();
        Core.AccountServer = ScrambleText(accounts.Url(), Servers.ScrambleKeyAccounts);
        Servers.AccountServerScrambled = Core.AccountServer;
        Servers.TournamentServerScrambled = ScrambleText(tour.Url(), Servers.ScrambleKeyTournament);
    }
};

// A passport as a player fills it in, and the figures of a closed cycle.
void TypicalPassportAndCycle() {
    Core.PassportNick = "Konstantin77";
    Core.PassportCity = "Sankt-Peterburg";
    Core.PassportCountry = "1-030";
    Core.PassportSex = "M";
    Game.LastSessionPlace = 4;
    Game.LastSessionScore = 187;
    Game.QivsEarned = 10;
    Game.CycleScore = 187;
    Game.TopTenPlace = 4;
}

// The radio's station list, a few stations of several countries.
void WriteStationList(const QString& sharedFolder) {
    QDir().mkpath(sharedFolder);
    QFile f(sharedFolder + QLatin1String(RadioListFileName));
    if (!f.open(QIODevice::WriteOnly)) return;
    f.write("RUS#RUS0001#Russkoe Radio Nostalgie#Russia#http://127.0.0.1:1/one#X#\r\n"
            "RUS#RUS0002#Radio Mayak#Russia#http://127.0.0.1:1/two#X#\r\n"
            "GER#GER0001#Bayern 3 Schlagerparade#Germany#http://127.0.0.1:1/three#X#\r\n"
            "USA#USA0001#Smooth Jazz Florida#USA#http://127.0.0.1:1/four#X#\r\n");
}

template <typename T> Opener Make() {
    return [](TForm1& form) -> QWidget* { return new T(&form); };
}

const WindowCase Windows[] = {
    {"About", Make<TFormAbout>()},
    {"Support", Make<TFormThank>()},
    {"Adverts", Make<TFormAdv>()},
    {"Options", Make<TFormOptions>()},
    {"CardSpeed", Make<TFormSpeed>()},
    {"SignIn", Make<TFormPassword>()},
    {"ScoreSheet", Make<TFormCount>()},
    {"History", Make<TFHistory>()},
    {"TopTen", Make<TFormTopTen>()},
    {"EndOfCycle", Make<TFormEndGame>()},
    {"Radio", Make<TFormRadio>()},
    {"Account", Make<TFAcc1>()},
    // Signed in: the fields hold the account and the country lists are
    // disabled.
    {"AccountSignedIn",
     [](TForm1& form) -> QWidget* {
         SignInTypicalAccount();
         return new TFAcc1(&form);
     }},
    {"Profile",
     [](TForm1& form) -> QWidget* {
         SignInTypicalAccount();
         return new TFAcc2(&form);
     }},
    {"Chat", [](TForm1& form) -> QWidget* { return new TFormChat(ChatPort(), &form); }},
    {"Statistics", Make<TFStat>()},
    {"ScoreSending", Make<TFormServerWrite>()},
    {"WorldTopTen", Make<TFormServerRead>()},
    // As the lobby opens it: in the purple look the world viewer on the
    // tournament's list.
    {"TournamentTopTen", [](TForm1& form) -> QWidget* { return NewTournamentTopTen(&form); }},
    {"Passport", Make<TFormServerInfo>()},
    {"Tournament", Make<TFTour>()},
    // As a host waits once the second player is there.
    {"Waiting",
     [](TForm1& form) -> QWidget* {
         auto* w = new TFormWait(&form);
         w->Label1->setText(W::AwaitingPlayers());
         w->Label2->show();
         return w;
     }},
    {"Attention", Make<TFormLink>()},
};

// One test a window and look, over the languages and sizes.
using WindowAndLook = std::pair<size_t, size_t>;

class WindowFitBase : public testing::Test {
public:
    void SetUp() override {
        ResetWindowTestState();
        SoundPlayer::SetHook([](const QByteArray&, bool) {});
        TForm1::MidiOutput = MidiPlayer::Output::Manual;
        ASSERT_TRUE(SeedClubFiles(tmp.Program()));
        // The purple look needs the graphics library the build makes.
        if (QFile::exists(QStringLiteral(ZORVAK_BINARY_DIR "/addons/QivCGraph1.dll")))
            ResourceModules::InstallBundledLibraries(QStringLiteral(ZORVAK_BINARY_DIR "/addons"),
                                                     tmp.Shared());
        ResourceModules::ClearCache();
        form = std::make_unique<TForm1>();
        Win.IntroShowing = false;
        services.Point();
        TypicalPassportAndCycle();
        WriteStationList(tmp.Shared());
        RecordPaintedTexts(true);
    }
    void TearDown() override {
        RecordPaintedTexts(false);
        form.reset();
        SoundPlayer::SetHook(nullptr);
        Servers = ServerConfig{};
        Core = CoreState{};
        LocalizeOptionsAndMenu(true);
        ResourceModules::ClearCache();
    }

    // The program as a player left it: a look, a language, a window size.
    void Set(const Look& look, int language, int size) {
        Core.PurpleDesign = look.purple;
        Core.AuxDesign = look.design;
        Core.LanguageIndex = uint8_t(language);
        SetScreenSizeForTests(QSize(1920, 1080));
        Core.WindowSize = uint8_t(size);
        ApplyWindowSize();
        LocalizeOptionsAndMenu(true);
    }

    TempProgramFolder tmp;
    FakeDialogs dialogs;
    TypicalServices services;
    std::unique_ptr<TForm1> form;
};

class WindowFitTest : public WindowFitBase, public testing::WithParamInterface<WindowAndLook> {};

TEST_P(WindowFitTest, EveryTextKeepsToItsControl) {
    const WindowCase& c = Windows[GetParam().first];
    const Look& look = Looks[GetParam().second];
    ModalAnswers modal; // a window this one opens is closed, not waited for
    std::set<std::string> seen;
    for (int language = 0; language < LanguageCount; ++language)
        for (int size : {1, 5}) {
            Set(look, language, size);
            QPointer<QWidget> w = c.open(*form);
            w->show();
            QCoreApplication::processEvents();
            ASSERT_FALSE(w.isNull());
            // ZORVAK_SCREENSHOT_DIR=<folder> keeps each page at size 1 for a
            // look by eye.
            const QString dir = qEnvironmentVariable("ZORVAK_SCREENSHOT_DIR");
            const QString shot =
                dir.isEmpty() || size != 1
                    ? QString()
                    : QStringLiteral("%1/%2-%3-%4")
                          .arg(dir, QLatin1String(c.name), QLatin1String(look.name),
                               LanguageCode(language) + QString::number(language));
            std::vector<std::string> faults;
            CheckEveryPage(w, faults, shot);
            for (const std::string& f : faults) {
                // One report a fault and language, not one a look and size.
                const std::string key =
                    LanguageCode(language).toStdString() + std::to_string(language) + " " + f;
                if (!seen.insert(key).second) continue;
                ADD_FAILURE() << c.name << ", " << look.name << ", size " << size << ", "
                              << LanguageCode(language).toStdString() << language << ": " << f;
            }
            delete w.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

std::string WindowName(const testing::TestParamInfo<WindowAndLook>& info) {
    return std::string(Windows[info.param.first].name) + "_" + Looks[info.param.second].name;
}

std::vector<WindowAndLook> EveryWindowAndLook() {
    std::vector<WindowAndLook> out;
    for (size_t i = 0; i < std::size(Windows); ++i)
        for (size_t l = 0; l < std::size(Looks); ++l)
            out.emplace_back(i, l);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Every, WindowFitTest, testing::ValuesIn(EveryWindowAndLook()), WindowName);

// Every painted text of the window's pictures.
std::vector<const TPaintedText*> PaintedTextsOf(QWidget* window) {
    std::vector<const TPaintedText*> out;
    for (const Surface& s : Surfaces(window))
        for (const TPaintedText& t : PaintedTexts(s.picture))
            out.push_back(&t);
    return out;
}

// The texts of a column that come out heavier or lighter than the rest: a
// stand-in face (letters the column's face lacks) weighs as the face it
// stands in for.
std::vector<std::string> ColumnWeightFaults(const std::string& column,
                                            const std::vector<const TPaintedText*>& texts) {
    std::vector<double> widths;
    for (const TPaintedText* t : texts)
        widths.push_back(StrokeWidth(TextFont(t->Font, t->Text)));
    std::vector<double> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> faults;
    if (sorted.empty()) return faults;
    const double typical = sorted[sorted.size() / 2];
    for (size_t k = 0; k < texts.size(); ++k)
        if (std::abs(widths[k] - typical) > 0.2 * typical)
            faults.push_back(column + ": \"" + texts[k]->Text.toStdString() + "\" in " +
                             TextFont(texts[k]->Font, texts[k]->Text).family().toStdString() + " " +
                             std::to_string(TextFont(texts[k]->Font, texts[k]->Text).weight()) +
                             ", strokes " + std::to_string(widths[k]) + " px against " +
                             std::to_string(typical) + " px of the column");
    return faults;
}

// The world tables' best rows: the widest nicks the sign-up takes and
// players who write in Cyrillic (code page 1251, as the service sends them).
struct WorldTopRow {
    const char *nick, *city, *country, *code, *sex;
};
const WorldTopRow WidestWorldRows[] = {
    {"WWWWWWWWWWWW", "Wolverhampton", "UK", "1-042", "M"},
    {"\xC6\xE6\xE6\xE6\xE6\xE6\xE6\xE6\xE6\xE6\xE6\xE6",
     "\xD1\xE0\xED\xEA\xF2-\xCF\xE5\xF2\xE5\xF0\xE1\xF3\xF0\xE3", "Russia", "1-030", "W"},
    {"MMMMMMMMMMMM", "Gelsenkirchen", "Germany", "1-013", "M"},
    {"\xC8\xE2\xE0\xED", "\xCA\xE8\xE5\xE2", "Ukraine", "1-040", "M"},
};

class WorldTopTenRows : public WindowFitBase, public testing::WithParamInterface<size_t> {
public:
    void SetUp() override {
        WindowFitBase::SetUp();
        // Above the typical players, best first.
        for (size_t k = 0; k < std::size(WidestWorldRows); ++k) {
            const WorldTopRow& r = WidestWorldRows[k];
            EXPECT_GE(RatePassportText(std::string_view(r.nick), PassportNickText), 2) << r.nick;
            EXPECT_GE(RatePassportText(std::string_view(r.city), PassportCityText), 2) << r.city;
            for (int32_t table : {TableDesktop, TableMobile, TableAccount}) {
                FakeQivTables::Row row;
                row.Score = 990 - 10 * int32_t(k);
                row.Nick = r.nick;
                row.Country = table == TableDesktop ? r.code : r.country;
                row.City = r.city;
                row.R7 = r.sex;
                services.tables.AddRow(table, row);
            }
        }
    }
};

// The World Top Ten as a player opens it, each of its score tables in each
// look: every nick whole in its row's font and on its row's baseline, the
// city clear of it, "10." clear of its flag, and the rows of a column in one
// weight whatever face their letters come from.
TEST_P(WorldTopTenRows, WidestNicksStandWholeInOneWeight) {
    const Look& look = Looks[GetParam()];
    ModalAnswers modal;
    std::set<std::string> seen;
    for (int table = 1; table <= 3; ++table)
        for (int language = 0; language < LanguageCount; ++language)
            for (int size : {1, 5}) {
                Set(look, language, size);
                // Grey: desktop, mobile, account; purple: the same tables.
                Online.TopTenPeriod = uint8_t(table);
                Online.TopTenTable = uint8_t(table == 1 ? 3 : table == 2 ? 4 : 2);
                QPointer<TFormServerRead> w = new TFormServerRead(form.get());
                w->show();
                QCoreApplication::processEvents();
                ASSERT_FALSE(w.isNull());
                const QString dir = qEnvironmentVariable("ZORVAK_SCREENSHOT_DIR");
                if (!dir.isEmpty() && size == 1)
                    w->grab().save(QStringLiteral("%1/WorldTopTenRows-%2-t%3-%4.png")
                                       .arg(dir, QLatin1String(look.name))
                                       .arg(table)
                                       .arg(LanguageCode(language) + QString::number(language)));
                const QImage* list = &(look.purple ? w->Image1 : w->Image2)->Picture();
                const std::vector<TPaintedText>& texts = PaintedTexts(list);
                const bool flags = table == 1; // the desktop table's country codes
                auto rowY = [&](int n) { return look.purple ? 16 + 31 * n : 50 + 20 * n; };
                // The texts of a row: drawn at its top, or laid out in a room
                // that starts there.
                auto onRow = [](const TPaintedText& t, int y) {
                    return t.Room.isEmpty() ? t.At.y() == y : t.Room.top() == y;
                };
                auto at = [&](const QString& text, int y) -> const TPaintedText* {
                    for (const TPaintedText& t : texts)
                        if (t.Text == text && onRow(t, y)) return &t;
                    return nullptr;
                };
                std::vector<std::string> faults;
                std::vector<const TPaintedText*> nickColumn, cityColumn;
                const auto served = services.tables.Rows(table == 1   ? TableDesktop
                                                         : table == 2 ? TableMobile
                                                                      : TableAccount);
                for (int n = 1; n <= 10 && n <= int(served.size()); ++n) {
                    const FakeQivTables::Row& r = served[size_t(n - 1)];
                    const QString nick = CodePage::ToUnicode(r.Nick.c_str());
                    // The mobile and account tables add the country's name,
                    // which beside the widest nicks may be left out by whole
                    // words.
                    const QString city =
                        CodePage::ToUnicode(r.City.c_str()) +
                        (flags ? QString()
                               : QStringLiteral(", ") + CodePage::ToUnicode(r.Country.c_str()));
                    const int y = rowY(n);
                    const std::string what = "table " + std::to_string(table) + ", row " +
                                             std::to_string(n) + " \"" + nick.toStdString() +
                                             "\": ";
                    const TPaintedText* place = at(QString::number(n) + QLatin1Char('.'), y);
                    const TPaintedText* shownNick = at(nick, y);
                    const TPaintedText* shownCity = at(city, y);
                    if (!shownCity && !flags)
                        for (const TPaintedText& t : texts)
                            if (onRow(t, y) && t.Text.endsWith(QChar(0x2026)) &&
                                t.Text.size() > 1 && city.startsWith(t.Text.chopped(1)))
                                shownCity = &t;
                    if (!place || !shownNick || !shownCity || shownNick->Cut || shownCity->Cut) {
                        std::string shown;
                        for (const TPaintedText& t : texts)
                            if (onRow(t, y)) shown += " \"" + t.Text.toStdString() + "\"";
                        faults.push_back(what + "its place, nick or city \"" + city.toStdString() +
                                         "\" is not shown whole; shown:" + shown);
                        continue;
                    }
                    nickColumn.push_back(shownNick);
                    cityColumn.push_back(shownCity);
                    for (const TPaintedText* t : {shownNick, shownCity})
                        if (std::abs(FontPixels(t->Font) - FontPixels(place->Font)) > 1)
                            faults.push_back(what + "\"" + t->Text.toStdString() + "\" is " +
                                             std::to_string(FontPixels(t->Font)) + " px, the row " +
                                             std::to_string(FontPixels(place->Font)));
                    // Neither the digits nor these nicks reach below the line.
                    const bool descends = std::any_of(nick.cbegin(), nick.cend(), [](QChar c) {
                        return QStringLiteral("_gjpqyру").contains(c);
                    });
                    if (!descends && std::abs(shownNick->Ink.bottom() - place->Ink.bottom()) > 1)
                        faults.push_back(what + "the nick stands on " +
                                         std::to_string(shownNick->Ink.bottom()) + ", the row on " +
                                         std::to_string(place->Ink.bottom()));
                    if (shownCity->Ink.left() < shownNick->Ink.right() + 4)
                        faults.push_back(
                            what + "the city starts at " + std::to_string(shownCity->Ink.left()) +
                            ", the nick ends at " + std::to_string(shownNick->Ink.right()));
                    const int flagLeft = look.purple ? 45 : 100;
                    if ((flags || look.purple) && place->Ink.right() > flagLeft - 3)
                        faults.push_back(what + "\"" + place->Text.toStdString() + "\" ends at " +
                                         std::to_string(place->Ink.right()) +
                                         ", its flag starts at " + std::to_string(flagLeft));
                }
                for (auto& f : ColumnWeightFaults("nicks", nickColumn))
                    faults.push_back("table " + std::to_string(table) + ", " + f);
                for (auto& f : ColumnWeightFaults("cities", cityColumn))
                    faults.push_back("table " + std::to_string(table) + ", " + f);
                for (const std::string& f : faults)
                    if (seen.insert(LanguageCode(language).toStdString() + " " + f).second)
                        ADD_FAILURE()
                            << look.name << ", size " << size << ", "
                            << LanguageCode(language).toStdString() << language << ": " << f;
                delete w.data();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
}

// The tournament's top ten as the lobby opens it: its nicks and its cities
// each in one weight, the Cyrillic row's too.
TEST_P(WorldTopTenRows, TournamentColumnsKeepOneWeight) {
    const Look& look = Looks[GetParam()];
    ModalAnswers modal;
    std::set<std::string> seen;
    for (int language = 0; language < LanguageCount; ++language) {
        Set(look, language, 1);
        QPointer<QWidget> w = NewTournamentTopTen(form.get());
        w->show();
        QCoreApplication::processEvents();
        ASSERT_FALSE(w.isNull());
        const auto texts = PaintedTextsOf(w);
        std::vector<const TPaintedText*> nicks, cities;
        for (int n = 0; n < 10; ++n) {
            const WidestTourNick& wide = WidestTourNicks[n];
            const QString nick =
                CodePage::ToUnicode(wide.nick ? wide.nick : TypicalPlayers[n].nick);
            const QString city =
                CodePage::ToUnicode(wide.city ? wide.city : TypicalPlayers[n].city);
            for (const TPaintedText* t : texts) {
                if (t->Text == nick) nicks.push_back(t);
                if (t->Text == city) cities.push_back(t);
            }
        }
        EXPECT_GE(nicks.size(), 10u) << look.name << ", " << LanguageCode(language).toStdString();
        std::vector<std::string> faults = ColumnWeightFaults("nicks", nicks);
        for (auto& f : ColumnWeightFaults("cities", cities))
            faults.push_back(f);
        for (const std::string& f : faults)
            if (seen.insert(LanguageCode(language).toStdString() + " " + f).second)
                ADD_FAILURE() << look.name << ", " << LanguageCode(language).toStdString()
                              << language << ": " << f;
        delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

INSTANTIATE_TEST_SUITE_P(Every, WorldTopTenRows, testing::Range(size_t(0), std::size(Looks)),
                         [](const testing::TestParamInfo<size_t>& look) {
                             return std::string(Looks[look.param].name);
                         });

class TournamentTopTenRows : public WindowFitBase, public testing::WithParamInterface<size_t> {};

// The tournament's top ten, as the lobby opens it in each look, with the
// widest nicks its sign-up takes: each row shows its nick whole, in the
// row's own font and on the row's baseline (that of its place number), and
// its city starts clear of it.
TEST_P(TournamentTopTenRows, WidestNicksStandWholeOnTheirRows) {
    const Look& look = Looks[GetParam()];
    ModalAnswers modal;
    std::set<std::string> seen;
    for (int language = 0; language < LanguageCount; ++language)
        for (int size : {1, 5}) {
            Set(look, language, size);
            QPointer<QWidget> w = NewTournamentTopTen(form.get());
            w->show();
            QCoreApplication::processEvents();
            ASSERT_FALSE(w.isNull());
            const auto texts = PaintedTextsOf(w);
            auto find = [&](const QString& text) -> const TPaintedText* {
                for (const TPaintedText* t : texts)
                    if (t->Text == text) return t;
                return nullptr;
            };
            std::vector<std::string> faults;
            for (int n = 0; n < 10; ++n) {
                const WidestTourNick& wide = WidestTourNicks[n];
                if (!wide.nick) continue;
                const QString nick = CodePage::ToUnicode(wide.nick);
                const QString city =
                    CodePage::ToUnicode(wide.city ? wide.city : TypicalPlayers[n].city);
                const std::string what = "row " + std::to_string(n + 1) + ": ";
                const TPaintedText* place = find(QString::number(n + 1) + QLatin1Char('.'));
                const TPaintedText* shownNick = find(nick);
                const TPaintedText* shownCity = find(city);
                if (!place || !shownNick || !shownCity) {
                    std::string shown;
                    for (const TPaintedText* t : texts)
                        shown += " \"" + t->Text.toStdString() + "\"";
                    faults.push_back(what + "its place, nick \"" + nick.toStdString() +
                                     "\" or city \"" + city.toStdString() +
                                     "\" is not shown whole; shown:" + shown);
                    continue;
                }
                if (FontPixels(shownNick->Font) != FontPixels(place->Font))
                    faults.push_back(what + "the nick is " +
                                     std::to_string(FontPixels(shownNick->Font)) + " px, the row " +
                                     std::to_string(FontPixels(place->Font)));
                // Neither the digits nor these capitals reach below the line.
                if (std::abs(shownNick->Ink.bottom() - place->Ink.bottom()) > 1)
                    faults.push_back(what + "the nick stands on " +
                                     std::to_string(shownNick->Ink.bottom()) + ", the row on " +
                                     std::to_string(place->Ink.bottom()));
                if (shownCity->Ink.left() < shownNick->Ink.right() + 4)
                    faults.push_back(what + "the city starts at " +
                                     std::to_string(shownCity->Ink.left()) + ", the nick ends at " +
                                     std::to_string(shownNick->Ink.right()));
            }
            for (const std::string& f : faults)
                if (seen.insert(f).second)
                    ADD_FAILURE() << look.name << ", size " << size << ", "
                                  << LanguageCode(language).toStdString() << language << ": " << f;
            delete w.data();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
}

std::string LookName(const testing::TestParamInfo<size_t>& look) {
    return Looks[look.param].name;
}

INSTANTIATE_TEST_SUITE_P(Every, TournamentTopTenRows, testing::Range(size_t(0), std::size(Looks)),
                         LookName);

} // namespace
