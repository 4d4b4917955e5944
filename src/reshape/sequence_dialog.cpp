/*
 * Builds the numbered-lines window: an affix row (left text, a numbered check box with its start
 * number, right text), a line-count field and one action button. The title, the button caption and
 * whether the line count shows are taken from the tool mode once, at construction. Each press
 * reads the mode again. Numbered lines are checked, generated under RunLong and then replace the
 * whole document. The paragraph modes hand a fresh AffixTool to RunTextTool and turn its Refused
 * and NoRoom outcomes into error messages.
 */
#include "reshape/sequence_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/code_page.h"
#include "core/field_number.h"
#include "core/limits.h"
#include "platform/long_work.h"
#include "platform/text_tool_run.h"

namespace scribbet {
namespace {

// The face of the window for the mode it is created in.
struct Face {
    // Both texts are UTF-8 literals, turned into QStrings with fromUtf8.
    const char* title;
    const char* button;
    bool showsLineCount;
};

Face FaceOf(std::optional<SequenceMode> mode) {
    // A mode that SequenceModeOf did not recognise arrives as nothing and takes the NumberedLines
    // branch here.
    switch (mode.value_or(SequenceMode::NumberedLines)) {
        case SequenceMode::ParagraphStart:
            return {"段前插入", "段前插入", false};
        case SequenceMode::ParagraphEnd:
            return {"段后插入", "段后插入", false};
        case SequenceMode::NumberedLines:
            break;
    }
    // Also the face of its design, kept for a mode it does not know.
    return {"生成带序号文本", "生成", true};
}

AnsiText FieldText(const QLineEdit& field) {
    // The typed text goes from UTF-8 through EncodeAnsi, kept as typed, spaces included.
    return EncodeAnsi(field.text().toUtf8().toStdString());
}

}  // namespace

SequenceDialog::SequenceDialog(Document& document, Prompts& prompts, const ToolWindows& tools,
                               QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts), m_tools(tools) {
    const Face face = FaceOf(SequenceModeOf(m_tools.ToolMode()));
    setWindowTitle(QString::fromUtf8(face.title));
    setModal(false);

    m_leftText = new QLineEdit(this);
    m_leftText->setObjectName(QStringLiteral("leftText"));
    m_numbered = new QCheckBox(QStringLiteral("起始序号"), this);
    m_numbered->setObjectName(QStringLiteral("numbered"));
    // Checked from the start, matching Affix's default of numbered.
    m_numbered->setChecked(true);
    m_startNumber = new QLineEdit(this);
    m_startNumber->setObjectName(QStringLiteral("startNumber"));
    m_rightText = new QLineEdit(this);
    m_rightText->setObjectName(QStringLiteral("rightText"));

    auto* affixRow = new QHBoxLayout;
    // Each call makes a new label, because one widget can stand in a layout only once; the row
    // needs two.
    const auto plus = [this] { return new QLabel(QStringLiteral("+"), this); };
    affixRow->addWidget(m_leftText);
    affixRow->addWidget(plus());
    affixRow->addWidget(m_numbered);
    affixRow->addWidget(m_startNumber);
    affixRow->addWidget(plus());
    affixRow->addWidget(m_rightText);
    auto* affixBox = new QGroupBox(this);
    affixBox->setLayout(affixRow);

    m_lineCountLabel = new QLabel(QStringLiteral("生成行数："), this);
    m_lineCount = new QLineEdit(QStringLiteral("10"), this);
    m_lineCount->setObjectName(QStringLiteral("lineCount"));
    m_lineCountLabel->setBuddy(m_lineCount);
    // In the paragraph modes the line-count field stays in the layout but hidden; Run reads it
    // only in the NumberedLines mode.
    m_lineCountLabel->setVisible(face.showsLineCount);
    m_lineCount->setVisible(face.showsLineCount);

    m_action = new QPushButton(QString::fromUtf8(face.button), this);
    m_action->setObjectName(QStringLiteral("action"));
    // Enter in a field runs it: the edit is one undo step.
    m_action->setAutoDefault(false);
    m_action->setDefault(true);

    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(m_lineCountLabel);
    actionRow->addWidget(m_lineCount);
    actionRow->addStretch();
    actionRow->addWidget(m_action);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(affixBox);
    layout->addLayout(actionRow);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_action, &QPushButton::clicked, this, [this] { Run(); });
}

Affix SequenceDialog::ReadAffix() const {
    return {FieldText(*m_leftText), m_numbered->isChecked(), FieldText(*m_startNumber),
            FieldText(*m_rightText)};
}

void SequenceDialog::Run() {
    const std::optional<SequenceMode> mode = SequenceModeOf(m_tools.ToolMode());
    if (!mode) return;
    const Affix affix = ReadAffix();
    // The start number is read only while the running number is on.
    if (affix.numbered && !NumberInRange(affix.startNumber, m_prompts)) return;
    if (*mode == SequenceMode::NumberedLines) {
        const AnsiText lineCount = FieldText(*m_lineCount);
        // The line count is checked only after the start number has passed.
        if (!NumberInRange(lineCount, m_prompts)) return;
        const auto generated = RunLong(this, "生成带序号文本",
                                       [affix, lineCount](Progress&) {
                                           return NumberedLines(affix, lineCount);
                                       });
        // Two layers: the outer optional comes from RunLong, the inner one is empty when
        // NumberedLines finds the result over its limit.
        if (!generated) return;  // cancelled
        const std::optional<AnsiText>& lines = *generated;
        if (!lines) {
            m_prompts.ShowMessage(MessageKind::Error, kResultTooLongText);
            return;
        }
        // The lines replace the document in one edit, so one Undo brings the
        // old text back, and the caret ends after them as after appending.
        m_document.SetText(*lines);
        m_document.SetSelection(TextLength(*lines), 0);
        return;
    }
    const bool atStart = *mode == SequenceMode::ParagraphStart;
    // A new AffixTool for each press starts its paragraph and byte counts at 0, so numbering
    // restarts at the start number on every run.
    const TextToolRun run = RunTextTool(this, atStart ? "段前插入文本" : "段尾插入文本", m_document,
                                        std::make_shared<AffixTool>(affix, atStart));
    // Outcomes other than Refused and NoRoom show no message.
    if (run == TextToolRun::Refused) m_prompts.ShowMessage(MessageKind::Error, kResultTooLongText);
    if (run == TextToolRun::NoRoom) m_prompts.ShowMessage(MessageKind::Error, kNoRoomText);
}

}  // namespace scribbet
