/*
 * Builds a non-modal window with a field of comma-separated paragraph numbers, a delete/keep
 * choice and a run button. Run reads the choice and the field, rejects the whole list with an
 * error message when one element lies outside the 32-bit range, and otherwise runs
 * SelectParagraphs on the document text under RunLong. A result replaces the document through one
 * SetText call, so each run is a single undo step.
 */
#include "reshape/paragraph_select_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/code_page.h"
#include "core/limits.h"
#include "reshape/paragraphs.h"
#include "platform/long_work.h"

namespace scribbet {

ParagraphSelectDialog::ParagraphSelectDialog(Document& document, Prompts& prompts,
                                             QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts) {
    setWindowTitle(QStringLiteral("删除/保留指定段"));
    setModal(false);

    // The caption speaks of deleting whichever choice is made below it.
    auto* numbersBox = new QGroupBox(QStringLiteral("要删除的段（多个段 用“,”英文逗号隔开）"), this);
    m_numbers = new QLineEdit(numbersBox);
    m_numbers->setObjectName(QStringLiteral("paragraphNumbers"));
    m_numbers->setMinimumWidth(300);
    auto* numbersLayout = new QVBoxLayout(numbersBox);
    numbersLayout->addWidget(m_numbers);

    auto* choiceBox = new QGroupBox(QStringLiteral("删除/保留"), this);
    m_delete = new QRadioButton(QStringLiteral("删除"), choiceBox);
    m_delete->setObjectName(QStringLiteral("deleteParagraphs"));
    // Delete starts checked, so Run deletes unless Keep has been chosen.
    m_delete->setChecked(true);
    m_keep = new QRadioButton(QStringLiteral("保留"), choiceBox);
    m_keep->setObjectName(QStringLiteral("keepParagraphs"));
    auto* choiceLayout = new QHBoxLayout(choiceBox);
    choiceLayout->addWidget(m_delete);
    choiceLayout->addWidget(m_keep);
    choiceLayout->addStretch();

    auto* run = new QPushButton(QStringLiteral("执行"), this);
    run->setObjectName(QStringLiteral("run"));
    // Enter in a field runs it: the edit is one undo step.
    run->setAutoDefault(false);
    run->setDefault(true);

    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(choiceBox);
    bottomRow->addStretch();
    bottomRow->addWidget(run, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(numbersBox);
    layout->addLayout(bottomRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(run, &QPushButton::clicked, this, [this] { Run(); });
}

void ParagraphSelectDialog::Run() {
    const ParagraphChoice choice =
        m_keep->isChecked() ? ParagraphChoice::Keep : ParagraphChoice::Delete;
    // The typed text goes from UTF-8 through EncodeAnsi, so the numbers are in the same byte
    // encoding as the document text they are matched against.
    const AnsiText numbers = EncodeAnsi(m_numbers->text().toUtf8().toStdString());
    // This check comes before any work: the document stays untouched, and the message shows the
    // first refused element decoded back from ANSI.
    if (const std::optional<AnsiText> wrong = ParagraphNumberOutOfRange(numbers)) {
        m_prompts.ShowMessage(MessageKind::Error, NumberOutOfRangeMessage(DecodeAnsi(*wrong)));
        return;
    }
    auto selected = RunLong(this, "删除/保留指定段",
                            [text = m_document.GetText(), numbers, choice](Progress&) {
                                return SelectParagraphs(text, numbers, choice);
                            });
    // Only a value from RunLong reaches the document; without one, nothing changes.
    if (selected) m_document.SetText(*selected);
}

}  // namespace scribbet
