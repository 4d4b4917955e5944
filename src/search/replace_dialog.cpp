/*
 * Builds the non-modal basic replace window and, on each press of its one button, hands a
 * BasicReplaceTool made from the two fields and the case box to RunTextTool over the document. A
 * Refused or NoRoom run is then reported as an error. The fields are read at each press, so
 * anything typed between presses takes effect on the next replace.
 */
#include "search/replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/code_page.h"
#include "core/limits.h"
#include "search/replace.h"
#include "platform/text_tool_run.h"

namespace scribbet {

namespace {

// Qt's text goes to UTF-8 and then through EncodeAnsi, giving the AnsiText that BasicReplaceTool
// compares and inserts.
AnsiText FieldText(const QLineEdit& field) {
    return EncodeAnsi(field.text().toUtf8().toStdString());
}

}  // namespace

ReplaceDialog::ReplaceDialog(Document& document, Prompts& prompts, QWidget* owner)
    : QDialog(owner), m_document(document), m_prompts(prompts) {
    // The window is named after its one button.
    const QString replace = QStringLiteral("替换");
    setWindowTitle(replace);
    // Non-modal, so the document stays usable while the window is open.
    setModal(false);

    auto* searchLabel = new QLabel(QStringLiteral("查找内容(&N)："), this);
    m_searchText = new QLineEdit(this);
    m_searchText->setObjectName(QStringLiteral("searchText"));
    m_searchText->setMinimumWidth(280);
    // The buddy makes the label's &N mnemonic move focus to the search field.
    searchLabel->setBuddy(m_searchText);

    auto* replacementLabel = new QLabel(QStringLiteral("替换为(&P)："), this);
    m_replacementText = new QLineEdit(this);
    m_replacementText->setObjectName(QStringLiteral("replacementText"));
    replacementLabel->setBuddy(m_replacementText);

    m_matchCase = new QCheckBox(QStringLiteral("是否区分大小写"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_replace = new QPushButton(replace, this);
    m_replace->setObjectName(QStringLiteral("replace"));
    // Enter in a field replaces, as the one button is the window's purpose.
    m_replace->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(searchLabel, 0, 0);
    fields->addWidget(m_searchText, 0, 1);
    fields->addWidget(replacementLabel, 1, 0);
    fields->addWidget(m_replacementText, 1, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(m_matchCase);
    options->addStretch();
    options->addWidget(m_replace);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(options);
    // SetFixedSize holds the window at its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_replace, &QPushButton::clicked, this, [this] { StartReplace(); });
}

void ReplaceDialog::StartReplace() {
    // A new tool is built at each press, so its read and written counters start from zero for
    // every run.
    const TextToolRun run = RunTextTool(
        this, "基本替换", m_document,
        std::make_shared<BasicReplaceTool>(FieldText(*m_searchText), FieldText(*m_replacementText),
                                           m_matchCase->isChecked()));
    // Cancelled or refused: the document is as it was.
    if (run == TextToolRun::Refused) m_prompts.ShowMessage(MessageKind::Error, kReplacedTooLongText);
    // NoRoom gets its own message, separate from Refused; any other run result shows no message.
    if (run == TextToolRun::NoRoom) m_prompts.ShowMessage(MessageKind::Error, kNoRoomText);
}

}  // namespace scribbet
