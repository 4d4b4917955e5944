/*
 * Builds the non-modal indentation window: one number field, 4 at the start, and an adjust button.
 * Adjust reads the field, runs an IndentTool with that count over the document through
 * RunTextTool, and uses the window title to show the state of the run.
 */
#include "reshape/indent_dialog.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/field_number.h"
#include "reshape/spaces.h"
#include "core/limits.h"
#include "platform/text_tool_run.h"

namespace scribbet {
namespace {

// Restored after any run that changed nothing.
const QString kTitle = QStringLiteral("段前空格");

}  // namespace

IndentDialog::IndentDialog(Document& document, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts) {
    setWindowTitle(kTitle);
    setModal(false);

    auto* group = new QGroupBox(this);
    auto* label = new QLabel(
        QStringLiteral("要在每段前填充几个空格？默认为4个，也就两个汉字的长度。"), group);
    m_indentation = new QLineEdit(QStringLiteral("4"), group);
    m_indentation->setObjectName(QStringLiteral("indentation"));
    label->setBuddy(m_indentation);
    auto* column = new QVBoxLayout(group);
    column->addWidget(label);
    column->addWidget(m_indentation);

    m_adjust = new QPushButton(QStringLiteral("调整"), this);
    m_adjust->setObjectName(QStringLiteral("adjust"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_adjust, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_adjust, &QPushButton::clicked, this, [this] { Adjust(); });
}

void IndentDialog::Adjust() {
    const std::optional<std::int32_t> indentation = ReadNumberField(*m_indentation, m_prompts);
    // An unreadable field stops here, before either the title or the document is touched.
    if (!indentation) return;
    // Set before the run so that it shows while the progress window is open.
    setWindowTitle(QStringLiteral("段前空格——正在调整..."));
    const TextToolRun run =
        RunTextTool(this, "段前空格", m_document, std::make_shared<IndentTool>(*indentation));
    if (run != TextToolRun::Done) {
        setWindowTitle(kTitle);  // nothing was changed
        // A refusal means the indented text would grow past the tool's limit; a cancel resets the
        // title without any message.
        if (run == TextToolRun::Refused) {
            m_prompts.ShowMessage(MessageKind::Error, "调整后的文本过长，未作更改。");
        } else if (run == TextToolRun::NoRoom) {
            m_prompts.ShowMessage(MessageKind::Error, kNoRoomText);
        }
        return;
    }
    // Reached only on Done, which includes a run that found nothing to change.
    setWindowTitle(QStringLiteral("段前空格——调整完毕！"));
}

}  // namespace scribbet
