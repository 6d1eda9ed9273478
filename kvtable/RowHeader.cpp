#include "RowHeader.h"

#include "EntryTableModel.h"

#include <QStyleOptionHeader>

#include <algorithm>

TRowHeader::TRowHeader(const TEntryTableModel& Model, QWidget* Parent)
    : QHeaderView(Qt::Vertical, Parent), FModel(Model) {
    // As a table's own row header is.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize TRowHeader::sizeHint() const {
    QSize hint = QHeaderView::sizeHint();
    if (!model() || count() == 0)
        return hint;
    // Measured as a section is, in bold, as the current row's header shows.
    QStyleOptionHeader option;
    initStyleOption(&option);
    QFont bold = font();
    bold.setBold(true);
    option.fontMetrics = QFontMetrics(bold);
    for (const QString& text : FModel.WidestRowHeaders()) {
        option.text = text;
        hint.setWidth(std::max(
            hint.width(),
            style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).width()));
    }
    return hint;
}
