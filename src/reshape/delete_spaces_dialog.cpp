/*
 * Builds the non-modal delete-spaces window and runs its tool. The window has four radio buttons
 * whose ids are SpacePart values, with Everywhere checked at the start, and a confirm button. Each
 * click runs a DeleteSpacesTool for the checked part over the whole document through RunTextTool.
 * The window stays open afterwards, and only a NoRoom result is reported to the user.
 */
#include "reshape/delete_spaces_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "reshape/spaces.h"
#include "core/limits.h"
#include "platform/text_tool_run.h"

namespace scribbet {

DeleteSpacesDialog::DeleteSpacesDialog(Document& document, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts) {
    setWindowTitle(QStringLiteral("删除空格"));
    setModal(false);

    struct Choice {
        const char* caption;
        const char* objectName;
        SpacePart part;
    };
    // The entries' order is the buttons' left-to-right order; each object name lets a button be
    // found by name.
    static const Choice kChoices[] = {
        {"段首", "paragraphStart", SpacePart::ParagraphStart},
        {"段尾", "paragraphEnd", SpacePart::ParagraphEnd},
        {"段首尾", "bothEnds", SpacePart::BothEnds},
        {"全部", "everywhere", SpacePart::Everywhere},
    };

    auto* group = new QGroupBox(this);
    auto* label = new QLabel(QStringLiteral("需要删除空格部分："), group);
    auto* choices = new QHBoxLayout;
    m_parts = new QButtonGroup(this);
    for (const Choice& choice : kChoices) {
        auto* button = new QRadioButton(QString::fromUtf8(choice.caption), group);
        button->setObjectName(QString::fromUtf8(choice.objectName));
        // The id is the SpacePart as an int, which Delete casts back.
        m_parts->addButton(button, static_cast<int>(choice.part));
        choices->addWidget(button);
    }
    // Checking one button at the start means an exclusive group always has a checked id, so Delete
    // never sees -1.
    m_parts->button(static_cast<int>(SpacePart::Everywhere))->setChecked(true);
    auto* column = new QVBoxLayout(group);
    column->addWidget(label);
    column->addLayout(choices);

    m_confirm = new QPushButton(QStringLiteral("确定"), this);
    m_confirm->setObjectName(QStringLiteral("confirm"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_confirm, 0, Qt::AlignRight);
    // Keeps the window at its layout's size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_confirm, &QPushButton::clicked, this, [this] { Delete(); });
}

void DeleteSpacesDialog::Delete() {
    const auto part = static_cast<SpacePart>(m_parts->checkedId());
    // Nothing is refused: deleting spaces adds at most a line break.
    if (RunTextTool(this, "删除空格", m_document, std::make_shared<DeleteSpacesTool>(part)) ==
        TextToolRun::NoRoom) {
        // Done and Cancelled end quietly; a cancelled run leaves the document as it was.
        m_prompts.ShowMessage(MessageKind::Error, kNoRoomText);
    }
}

}  // namespace scribbet
