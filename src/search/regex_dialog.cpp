#include "search/regex_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "core/tool_windows.h"
#include <QVBoxLayout>

#include <utility>

#include "core/code_page.h"
#include "core/field_number.h"
#include "core/limits.h"
#include "platform/long_work.h"
#include "search/regex.h"

namespace scribbet {

namespace {

const char kExtract[] = "提取";

// What a regex command's work gives back: the size check's refusal, or the
// engine's verdict and the new text.
struct RegexOutcome {
    bool tooLong = false;
    RegexEdit edit;
};

// The captions of one face of the window.
struct Face {
    const char* title;
    const char* firstOperation;
    const char* firstLabel;
    const char* secondLabel;
};

const Face kRegexFace{"正则替换/提取", "替换", "正则表达式：", "替换为(&P)："};
const Face kByteRangeFace{"保留指定位置", "删除", "起始位置：", "长度："};

AnsiText FieldText(const QLineEdit& field) {
    return EncodeAnsi(field.text().toUtf8().toStdString());
}

}  // namespace

RegexDialog::RegexDialog(Document& document, Prompts& prompts, std::function<int()> toolMode,
                         QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts), m_toolMode(std::move(toolMode)) {
    // Any mode but the byte range keeps the design's captions, the regex ones.
    const bool byteRange = m_toolMode() == kByteRangeToolMode;
    const Face& face = byteRange ? kByteRangeFace : kRegexFace;
    setWindowTitle(QString::fromUtf8(face.title));
    setModal(false);

    m_firstOperation = new QRadioButton(QString::fromUtf8(face.firstOperation), this);
    m_firstOperation->setObjectName(QStringLiteral("firstOperation"));
    m_secondOperation = new QRadioButton(QString::fromUtf8(kExtract), this);
    m_secondOperation->setObjectName(QStringLiteral("secondOperation"));
    auto* operations = new QButtonGroup(this);
    operations->addButton(m_firstOperation);
    operations->addButton(m_secondOperation);
    m_firstOperation->setChecked(true);

    m_firstLabel = new QLabel(QString::fromUtf8(face.firstLabel), this);
    m_firstLabel->setObjectName(QStringLiteral("firstLabel"));
    m_firstField = new QLineEdit(this);
    m_firstField->setObjectName(QStringLiteral("firstField"));
    m_firstField->setMinimumWidth(280);
    m_firstLabel->setBuddy(m_firstField);
    m_secondLabel = new QLabel(QString::fromUtf8(face.secondLabel), this);
    m_secondLabel->setObjectName(QStringLiteral("secondLabel"));
    m_secondField = new QLineEdit(this);
    m_secondField->setObjectName(QStringLiteral("secondField"));
    m_secondLabel->setBuddy(m_secondField);

    m_matchCase = new QCheckBox(QStringLiteral("是否区分大小写"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    // Unchecked, the pattern sees the document's bytes as it always has.
    m_matchCharacters = new QCheckBox(QStringLiteral("按字符匹配"), this);
    m_matchCharacters->setObjectName(QStringLiteral("matchCharacters"));
    m_note = new QLabel(QStringLiteral("注：提取后的文本以段的形式体现"), this);
    m_note->setObjectName(QStringLiteral("note"));
    m_action = new QPushButton(QString::fromUtf8(face.firstOperation), this);
    m_action->setObjectName(QStringLiteral("action"));
    m_action->setDefault(true);

    if (byteRange) {
        // Positions are typed as numbers: digits and the minus sign only.
        m_firstField->setValidator(new NumberFieldValidator(m_firstField));
        m_secondField->setValidator(new NumberFieldValidator(m_secondField));
        m_matchCase->hide();
        m_matchCharacters->hide();
        m_note->hide();
    }

    auto* radios = new QHBoxLayout;
    radios->addWidget(m_firstOperation);
    radios->addWidget(m_secondOperation);
    radios->addStretch();

    auto* fields = new QGridLayout;
    fields->addWidget(m_firstLabel, 0, 0);
    fields->addWidget(m_firstField, 0, 1);
    fields->addWidget(m_secondLabel, 1, 0);
    fields->addWidget(m_secondField, 1, 1);

    auto* options = new QHBoxLayout;
    options->addWidget(m_matchCase);
    options->addWidget(m_matchCharacters);
    options->addStretch();
    options->addWidget(m_action);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(radios);
    layout->addLayout(fields);
    layout->addLayout(options);
    layout->addWidget(m_note);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_firstOperation, &QRadioButton::clicked, this, [this] { ChooseOperation(true); });
    connect(m_secondOperation, &QRadioButton::clicked, this, [this] { ChooseOperation(false); });
    connect(m_action, &QPushButton::clicked, this, [this] { StartOperation(); });
}

void RegexDialog::ChooseOperation(bool first) {
    m_action->setText(first ? m_firstOperation->text() : QString::fromUtf8(kExtract));
    if (m_toolMode() == kRegexToolMode) {
        m_secondLabel->setEnabled(first);
        m_secondField->setEnabled(first);
    }
}

void RegexDialog::StartOperation() {
    switch (m_toolMode()) {
        case kRegexToolMode:
            RunRegex();
            break;
        case kByteRangeToolMode:
            RunRange();
            break;
        default:
            break;  // the mode of another window: this one has nothing to do
    }
}

void RegexDialog::RunRegex() {
    const AnsiText pattern = FieldText(*m_firstField);
    const RegexOptions options(m_matchCase->isChecked(), m_matchCharacters->isChecked()
                                                            ? RegexUnits::Characters
                                                            : RegexUnits::Bytes);
    const bool replace = m_firstOperation->isChecked();
    const AnsiText replacement = FieldText(*m_secondField);
    const std::string command = replace ? "正则替换" : "正则提取";
    // The size check searches the text as the replace does, so it runs
    // with the work, off the interface thread and under the same cancel.
    auto outcome = RunLong(
        this, command,
        [text = m_document.GetText(), pattern, replacement, options,
         replace](Progress& progress) {
            RegexOutcome result;
            if (replace) {
                if (!RegexReplaceFits(text, pattern, replacement, options, progress)) {
                    result.tooLong = true;
                    return result;
                }
                result.edit = RegexReplace(text, pattern, replacement, options, progress);
            } else {
                result.edit = RegexExtract(text, pattern, options, progress);
            }
            return result;
        });
    if (!outcome) return;  // cancelled: the document is as it was
    if (outcome->tooLong || outcome->edit.tooLong) {
        m_prompts.ShowMessage(MessageKind::Error, kReplacedTooLongText);
        return;
    }
    const RegexEdit& edit = outcome->edit;
    if (!edit.run.Complete()) {
        // All or nothing: a pattern that does not compile or that the
        // engine gave up on changes nothing and says why.
        const std::string message = RegexRefusalMessage(edit.run);
        if (!message.empty()) m_prompts.ShowMessage(MessageKind::Error, message);
        return;
    }
    // Without a match a replace leaves the document as it is, undo history
    // included.
    if (!edit.text) return;
    m_document.SetText(*edit.text);
    // One write, so that one undo brings the text back; after an extraction
    // the caret ends after the pieces, as after an addition at the end.
    if (!replace) m_document.SetSelection(TextLength(*edit.text), 0);
}

void RegexDialog::RunRange() {
    // The numbers are read and checked here, before any work starts.
    const std::optional<std::int32_t> start = ReadNumberField(*m_firstField, m_prompts);
    if (!start) return;
    const std::optional<std::int32_t> length = ReadNumberField(*m_secondField, m_prompts);
    if (!length) return;
    const bool remove = m_firstOperation->isChecked();
    auto result = RunLong(this, remove ? "删除指定位置" : "提取指定位置",
                          [text = m_document.GetText(), start = *start, length = *length,
                           remove](Progress&) {
                              return remove ? DeleteRange(text, start, length)
                                            : ExtractRange(text, start, length);
                          });
    if (result) m_document.SetText(*result);
}

}  // namespace scribbet
