/*
 * Builds a non-modal window that shows the eight count figures for either the whole text or the
 * selection. The labels come from CountFigures in its fixed order, so value label i shows figure
 * i. Count recomputes every figure from the document on each press and once when the window opens.
 */
#include "reshape/text_count_dialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "reshape/text_count.h"

namespace scribbet {

TextCountDialog::TextCountDialog(Document& document, QWidget* parent)
    : QDialog(parent), m_document(document) {
    setWindowTitle(QStringLiteral("字数统计"));
    setModal(false);

    auto* scopeBox = new QGroupBox(QStringLiteral("统计范围"), this);
    m_whole = new QRadioButton(QStringLiteral("全文"), scopeBox);
    m_whole->setObjectName(QStringLiteral("wholeText"));
    m_whole->setChecked(true);
    m_selection = new QRadioButton(QStringLiteral("选中的文本"), scopeBox);
    m_selection->setObjectName(QStringLiteral("selection"));
    auto* scopeLayout = new QHBoxLayout(scopeBox);
    scopeLayout->addWidget(m_whole);
    scopeLayout->addWidget(m_selection);
    scopeLayout->addStretch();

    auto* figures = new QGridLayout;
    // An empty TextCounts is used only for its names, which keeps the rows in the same order that
    // Count fills them.
    const auto names = CountFigures(TextCounts{});
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int row = static_cast<int>(i);
        figures->addWidget(new QLabel(QString::fromUtf8(names[i].name) + QStringLiteral("："), this),
                           row, 0);
        m_values[i] = new QLabel(QStringLiteral("-"), this);
        m_values[i]->setObjectName(QStringLiteral("figure%1").arg(row));
        m_values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_values[i]->setMinimumWidth(100);
        m_values[i]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        figures->addWidget(m_values[i], row, 1);
    }

    auto* count = new QPushButton(QStringLiteral("统计"), this);
    count->setObjectName(QStringLiteral("count"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scopeBox);
    layout->addLayout(figures);
    layout->addWidget(count, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(count, &QPushButton::clicked, this, [this] { Count(); });
    // Opening the window shows the figures at once; later ones on demand.
    Count();
}

void TextCountDialog::Count() {
    AnsiText text = m_document.GetText();
    // The selection is taken as bytes from its start. A negative start or length reads as 0, and a
    // start at or past the end gives an empty text, so substr never starts beyond the text. For
    // example, start -3 with length 4 in "abcdef" counts "abcd", and start 8 in the same text
    // counts nothing.
    if (m_selection->isChecked()) {
        const Selection selection = m_document.GetSelection();
        const auto start = static_cast<std::size_t>(std::max<Pos>(selection.start, 0));
        text = start < text.size()
                   ? text.substr(start, static_cast<std::size_t>(std::max<Pos>(selection.length, 0)))
                   : AnsiText();
    }
    const auto figures = CountFigures(CountText(text));
    for (std::size_t i = 0; i < figures.size(); ++i) {
        m_values[i]->setText(QString::number(figures[i].value));
    }
}

}  // namespace scribbet
