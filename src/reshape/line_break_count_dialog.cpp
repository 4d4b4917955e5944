/*
 * Builds the non-modal window that changes runs of line breaks and runs its tool. It has two count
 * fields and a confirm button. ChangeCount reads both counts and runs a LineBreakCountTool over
 * the document through RunTextTool, then reports a refused or NoRoom result as an error message.
 */
#include "reshape/line_break_count_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/field_number.h"
#include "core/limits.h"
#include "reshape/line_breaks.h"
#include "platform/text_tool_run.h"

namespace scribbet {
LineBreakCountDialog::LineBreakCountDialog(Document& document, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts) {
    setWindowTitle(QStringLiteral("连续换行符数变更"));
    setModal(false);

    auto* replacedLabel = new QLabel(QStringLiteral("被替换的换行符数量："), this);
    // With the defaults 3 and 2, a run of 7 line breaks becomes 7 div 3 × 2 + 7 mod 3 = 5.
    m_replacedCount = new QLineEdit(QStringLiteral("3"), this);
    m_replacedCount->setObjectName(QStringLiteral("replacedCount"));
    replacedLabel->setBuddy(m_replacedCount);

    auto* insertedLabel = new QLabel(QStringLiteral("欲替换的换行符数量："), this);
    m_insertedCount = new QLineEdit(QStringLiteral("2"), this);
    m_insertedCount->setObjectName(QStringLiteral("insertedCount"));
    insertedLabel->setBuddy(m_insertedCount);

    m_confirm = new QPushButton(QStringLiteral("确定"), this);
    m_confirm->setObjectName(QStringLiteral("confirm"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(replacedLabel);
    layout->addWidget(m_replacedCount);
    layout->addWidget(insertedLabel);
    layout->addWidget(m_insertedCount);
    layout->addWidget(m_confirm, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The fixed-size layout takes its widest widget's width, so this widens the whole column.
    m_replacedCount->setMinimumWidth(220);

    connect(m_confirm, &QPushButton::clicked, this, [this] { ChangeCount(); });
}

void LineBreakCountDialog::ChangeCount() {
    const std::optional<std::int32_t> replaced = ReadNumberField(*m_replacedCount, m_prompts);
    // The second field is read only when the first is valid, so at most one field's error is
    // handled per click.
    if (!replaced) return;
    const std::optional<std::int32_t> inserted = ReadNumberField(*m_insertedCount, m_prompts);
    if (!inserted) return;
    const TextToolRun run = RunTextTool(this, "连续换行符数变更", m_document,
                                        std::make_shared<LineBreakCountTool>(*replaced, *inserted));
    // Refused comes from the tool's growth limit, when the inserted breaks would add more than
    // kMaxGrowth bytes.
    if (run == TextToolRun::Refused) m_prompts.ShowMessage(MessageKind::Error, kReplacedTooLongText);
    if (run == TextToolRun::NoRoom) m_prompts.ShowMessage(MessageKind::Error, kNoRoomText);
}

}  // namespace scribbet
