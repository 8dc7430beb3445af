/*
 * Rebuilds, from a widget's current style, font and size, the geometry its text is drawn with. The
 * box and caption functions fill a style option and query the style, while the baseline is found
 * by laying the text out again. Results go stale when font, size or text changes, so measure after
 * setting those.
 */
#include "core/TextRooms.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTextLayout>
#include <cmath>

QRect LineEditTextBox(const QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    // A frameless edit must report zero width here, or the style would inset the text for a frame
    // that is not drawn.
    opt.lineWidth =
        e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    return e->style()
        ->subElementRect(QStyle::SE_LineEditContents, &opt, e)
        .marginsRemoved(e->textMargins());
}

QRect GroupCaptionRect(const QGroupBox* g) {
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
}

int LabelBaseline(const QLabel* label) {
    const int margin = label->margin();
    const QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const QString text = label->text();
    const int wrap = label->wordWrap() ? int(Qt::TextWordWrap) : 0;
    const Qt::Alignment align = label->alignment();
    // The label lays its lines out as QPainter::drawText does: the block
    // placed by the vertical alignment, its first line as high as the ascent
    // of every face drawing it.
    const QRect block =
        QFontMetrics(label->font())
            .boundingRect(room, int(align) | wrap, text.isEmpty() ? QStringLiteral(" ") : text);
    // An empty label is measured as one space, so it still has a line with an ascent.
    QTextLayout layout(text.isEmpty() ? QStringLiteral(" ") : text, label->font());
    QTextOption option;
    option.setWrapMode(wrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(room.width());
    layout.endLayout();
    const int top = align & Qt::AlignTop ? room.top() : block.top();
    return top + int(std::lround(line.ascent()));
}

void PutOnBaseline(QLabel* label, int baseline) {
    // The measured baseline is relative to the label's top: for a target of 40 and a baseline of
    // 12, the label goes to y = 28.
    label->move(label->x(), baseline - LabelBaseline(label));
}
