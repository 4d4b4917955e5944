/*
 * Builds the non-modal random-text window: a length field, three exclusive kinds and a generate
 * button. Generate checks the length and draws the string inside RunLong from a copy of the shared
 * random source. On success it replaces the document text and hands the copy's state back to the
 * shared source.
 */
#include "generate/random_text_dialog.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/field_number.h"
#include "core/limits.h"
#include "generate/number_field.h"
#include "generate/random_text.h"
#include "platform/long_work.h"

namespace scribbet {

RandomTextDialog::RandomTextDialog(Document& document, Prompts& prompts,
                                   std::shared_ptr<RandomSource> random, QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts), m_random(std::move(random)) {
    setWindowTitle(QStringLiteral("随机文本"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("文本长度："), this);
    m_length = NewNumberField("length", QStringLiteral("10"), this);
    label->setBuddy(m_length);

    auto* kinds = new QGroupBox(this);
    m_digits = new QRadioButton(QStringLiteral("整数"), kinds);
    m_digits->setObjectName(QStringLiteral("digits"));
    m_letters = new QRadioButton(QStringLiteral("字母"), kinds);
    m_letters->setObjectName(QStringLiteral("letters"));
    m_mixed = new QRadioButton(QStringLiteral("整数字母混合"), kinds);
    m_mixed->setObjectName(QStringLiteral("mixed"));
    auto* group = new QButtonGroup(kinds);
    group->addButton(m_digits);
    group->addButton(m_letters);
    group->addButton(m_mixed);
    // Digits starts checked, and Generate falls back to Digits when neither other kind is checked.
    m_digits->setChecked(true);
    auto* kindsLayout = new QHBoxLayout(kinds);
    kindsLayout->addWidget(m_digits);
    kindsLayout->addWidget(m_letters);
    kindsLayout->addWidget(m_mixed);

    auto* generate = new QPushButton(QStringLiteral("生成"), this);
    generate->setObjectName(QStringLiteral("generate"));
    generate->setAutoDefault(false);
    generate->setDefault(true);  // Enter in a field

    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(label);
    lengthRow->addWidget(m_length, 1);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(generate);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lengthRow);
    layout->addWidget(kinds);
    layout->addLayout(buttonRow);
    // The window keeps its layout's size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(generate, &QPushButton::clicked, this, [this] { Generate(); });
}

void RandomTextDialog::Generate() {
    const RandomKind kind = m_letters->isChecked() ? RandomKind::Letters
                            : m_mixed->isChecked() ? RandomKind::Mixed
                                                   : RandomKind::Digits;
    // The raw field bytes are checked here and passed on unparsed; GenerateRandomText reads them
    // again with TextToInt and checks them against the result limit.
    const AnsiText length = FieldBytes(*m_length);
    if (!NumberInRange(length, m_prompts)) return;
    // Drawn from a copy of the run's source, taken over only with the text.
    auto generated = RunLong(this, "随机文本", [source = *m_random, length, kind](Progress&) mutable {
        std::optional<AnsiText> text = GenerateRandomText(source, length, kind);
        return std::make_pair(std::move(text), source);
    });
    if (!generated) return;  // cancelled
    // A length past the limit gives no text: the error is shown, and neither the document nor the
    // shared source changes.
    if (!generated->first) {
        m_prompts.ShowMessage(MessageKind::Error, kResultTooLongText);
        return;
    }
    // Only a finished text moves the shared source on to where the copy ended.
    m_random->TakeStateOf(generated->second);
    m_document.SetText(*generated->first);
}

}  // namespace scribbet
