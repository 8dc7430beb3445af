#include "core/ListFit.h"

#include "core/DrawHelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

namespace {

// The room a closed list gives its text.
int ClosedListRoom(const QComboBox* box) {
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    return box->style()
        ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box)
        .width();
}

// The dropped-down list's frame and scroll bar.
constexpr int OpenListFrame = 24;

} // namespace

void FitListToEntries(QComboBox* box, const QFont& given, int closedPicture, int openPicture) {
    QStringList names;
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    const QFont font = FitReadableFont(given, names, ClosedListRoom(box) - 2 - closedPicture);
    box->setFont(font);
    // What the list was given and what its closed picture takes, for whoever
    // measures it.
    box->setProperty("zvFitGivenFont", given);
    box->setProperty("zvFitPictureWidth", closedPicture);
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& n : names)
        widest = std::max(widest, fm.horizontalAdvance(n));
    box->view()->setMinimumWidth(widest + openPicture + OpenListFrame);
}
