/*
 * Offers a non-modal window where the user types a separator and starts splitting the document's
 * text by it. Each press reads the text and the separator, runs SplitTextTool on them as long work
 * through RunLong, and writes the result back only when one comes.
 */
#include "reshape/split_text_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/code_page.h"
#include "reshape/split_text.h"
#include "platform/long_work.h"

namespace scribbet {

SplitTextDialog::SplitTextDialog(Document& document, QWidget* parent)
    : QDialog(parent), m_document(document) {
    setWindowTitle(QStringLiteral("分割文本"));
    setModal(false);

    auto* group = new QGroupBox(this);
    auto* label = new QLabel(QStringLiteral("分隔符："), group);
    m_separator = new QLineEdit(group);
    m_separator->setObjectName(QStringLiteral("separator"));
    m_separator->setMinimumWidth(200);
    label->setBuddy(m_separator);
    auto* row = new QHBoxLayout(group);
    row->addWidget(label);
    row->addWidget(m_separator);

    m_startSplit = new QPushButton(QStringLiteral("开始分割"), this);
    m_startSplit->setObjectName(QStringLiteral("startSplit"));
    auto* note = new QLabel(QStringLiteral("注：分割后的文本以段的形式体现"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_startSplit, 0, Qt::AlignRight);
    layout->addWidget(note);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_startSplit, &QPushButton::clicked, this, [this] { StartSplit(); });
}

// The init-captures hold their own values of the text and the separator before the work starts, so
// the work reads neither the line edit nor the document. The separator is turned from the line
// edit's UTF-8 into the document's encoding, so its bytes compare with the text's bytes.
void SplitTextDialog::StartSplit() {
    // The separator counts exactly as typed, spaces included.
    auto split = RunLong(this, "分割文本",
                         [text = m_document.GetText(),
                          separator = EncodeAnsi(m_separator->text().toUtf8().toStdString())](Progress&) {
                             return SplitTextTool(text, separator);
                         });
    // When RunLong gives no result, the document is left as it was.
    if (split) m_document.SetText(*split);
}

}  // namespace scribbet
