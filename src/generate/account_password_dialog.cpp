/*
 * Builds the non-modal account-and-password window and turns its fields into a list that replaces
 * the document. The constructor lays out three groups (account, password, count) and wires each
 * length choice to UpdateFields and the generate button to Generate. Generate has ReadOptions
 * check and read the fields that the current choices use. It then runs GenerateAccounts inside
 * RunLong on a copy of the shared random source. Only a finished list that fits the limit becomes
 * the document text and hands its random state back to the shared source.
 */
#include "generate/account_password_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>
#include <vector>

#include "core/code_page.h"
#include "core/field_number.h"
#include "core/limits.h"
#include "generate/number_field.h"
#include "platform/long_work.h"

namespace scribbet {
namespace {

const char kFixedLength[] = "固定长度：";
const char kRange[] = "长度范围  最短：";
const char kLongest[] = "最长：";
const char kLetterFirst[] = "首位不为数字";

// A radio button with a UTF-8 caption and an ASCII object name; the caller adds it to a
// QButtonGroup so the choices of one group exclude each other.
QRadioButton* NewChoice(const char* caption, const char* objectName, QWidget* parent) {
    auto* choice = new QRadioButton(QString::fromUtf8(caption), parent);
    choice->setObjectName(QString::fromLatin1(objectName));
    return choice;
}

// Every switch carries the same letter-first caption; only the object name tells the account
// switch from the password one.
QCheckBox* NewSwitch(const char* objectName, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(kLetterFirst), parent);
    box->setObjectName(QString::fromLatin1(objectName));
    return box;
}

}  // namespace

AccountPasswordDialog::AccountPasswordDialog(Document& document, Prompts& prompts,
                                             std::shared_ptr<RandomSource> random,
                                             QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts), m_random(std::move(random)) {
    setWindowTitle(QStringLiteral("生成账号密码"));
    // Non-modal, so the window stays open beside the main window while the document is edited.
    setModal(false);

    auto* accountGroup = new QGroupBox(QStringLiteral("账号"), this);
    m_accountFixed = NewChoice(kFixedLength, "accountFixed", accountGroup);
    m_accountLength = NewNumberField("accountLength", {}, accountGroup);
    m_accountRange = NewChoice(kRange, "accountRange", accountGroup);
    m_accountShortest = NewNumberField("accountShortest", {}, accountGroup);
    m_accountLongest = NewNumberField("accountLongest", {}, accountGroup);
    m_accountLetterFirst = NewSwitch("accountLetterFirst", accountGroup);
    // The button group, parented to the group box, makes the two account choices exclusive; Range
    // starts checked, so shortest and longest are the fields enabled at first.
    auto* accountChoices = new QButtonGroup(accountGroup);
    accountChoices->addButton(m_accountFixed);
    accountChoices->addButton(m_accountRange);
    m_accountRange->setChecked(true);

    // Grid columns: the choice in 0, the first number in 1, the longest label in 2 and the second
    // number in 3; the switch spans all four.
    auto* accountLayout = new QGridLayout(accountGroup);
    accountLayout->addWidget(m_accountFixed, 0, 0);
    accountLayout->addWidget(m_accountLength, 0, 1);
    accountLayout->addWidget(m_accountRange, 1, 0);
    accountLayout->addWidget(m_accountShortest, 1, 1);
    accountLayout->addWidget(new QLabel(QString::fromUtf8(kLongest), accountGroup), 1, 2);
    accountLayout->addWidget(m_accountLongest, 1, 3);
    accountLayout->addWidget(m_accountLetterFirst, 2, 0, 1, 4);

    auto* passwordGroup = new QGroupBox(QStringLiteral("密码"), this);
    m_passwordFixed = NewChoice(kFixedLength, "passwordFixed", passwordGroup);
    m_passwordLength = NewNumberField("passwordLength", {}, passwordGroup);
    m_passwordContent = NewChoice("固定内容：", "passwordContent", passwordGroup);
    // A plain line edit without the number validator, as fixed content is free text.
    m_passwordText = new QLineEdit(passwordGroup);
    m_passwordText->setObjectName(QStringLiteral("passwordText"));
    m_passwordRange = NewChoice(kRange, "passwordRange", passwordGroup);
    m_passwordShortest = NewNumberField("passwordShortest", {}, passwordGroup);
    m_passwordLongest = NewNumberField("passwordLongest", {}, passwordGroup);
    m_passwordLetterFirst = NewSwitch("passwordLetterFirst", passwordGroup);
    auto* passwordChoices = new QButtonGroup(passwordGroup);
    passwordChoices->addButton(m_passwordFixed);
    passwordChoices->addButton(m_passwordContent);
    passwordChoices->addButton(m_passwordRange);
    m_passwordRange->setChecked(true);

    auto* passwordLayout = new QGridLayout(passwordGroup);
    passwordLayout->addWidget(m_passwordFixed, 0, 0);
    passwordLayout->addWidget(m_passwordLength, 0, 1);
    passwordLayout->addWidget(m_passwordContent, 1, 0);
    passwordLayout->addWidget(m_passwordText, 1, 1, 1, 3);
    passwordLayout->addWidget(m_passwordRange, 2, 0);
    passwordLayout->addWidget(m_passwordShortest, 2, 1);
    passwordLayout->addWidget(new QLabel(QString::fromUtf8(kLongest), passwordGroup), 2, 2);
    passwordLayout->addWidget(m_passwordLongest, 2, 3);
    passwordLayout->addWidget(m_passwordLetterFirst, 3, 0, 1, 4);

    auto* countGroup = new QGroupBox(QStringLiteral("生成数量"), this);
    m_count = NewNumberField("count", QStringLiteral("10"), countGroup);
    auto* generate = new QPushButton(QStringLiteral("生成"), countGroup);
    generate->setObjectName(QStringLiteral("generate"));
    generate->setAutoDefault(false);
    generate->setDefault(true);  // Enter in a field
    auto* countLayout = new QHBoxLayout(countGroup);
    countLayout->addWidget(m_count, 1);
    countLayout->addWidget(generate);

    // Only the length fields are narrowed; the count and content fields keep the width their
    // layouts give them.
    for (QLineEdit* field : {m_accountLength, m_accountShortest, m_accountLongest, m_passwordLength,
                             m_passwordShortest, m_passwordLongest}) {
        field->setMaximumWidth(70);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(accountGroup);
    layout->addWidget(passwordGroup);
    layout->addWidget(countGroup);
    // SetFixedSize pins the window to its layout's size hint, so it cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Run once before the toggles are connected, so the enabled state matches the Range choices
    // checked above. A toggle fires for the button turning off and the one turning on;
    // UpdateFields only sets states, so two calls do no harm. The letter-first switches are never
    // disabled.
    UpdateFields();
    for (QRadioButton* choice : {m_accountFixed, m_accountRange, m_passwordFixed,
                                 m_passwordContent, m_passwordRange}) {
        connect(choice, &QRadioButton::toggled, this, [this] { UpdateFields(); });
    }
    connect(generate, &QPushButton::clicked, this, [this] { Generate(); });
}

// Enabled follows checked: choosing password Content, for example, enables only the content field
// and disables the password length, shortest and longest.
void AccountPasswordDialog::UpdateFields() {
    m_accountLength->setEnabled(m_accountFixed->isChecked());
    m_accountShortest->setEnabled(m_accountRange->isChecked());
    m_accountLongest->setEnabled(m_accountRange->isChecked());
    m_passwordLength->setEnabled(m_passwordFixed->isChecked());
    m_passwordText->setEnabled(m_passwordContent->isChecked());
    m_passwordShortest->setEnabled(m_passwordRange->isChecked());
    m_passwordLongest->setEnabled(m_passwordRange->isChecked());
}

std::optional<AccountOptions> AccountPasswordDialog::ReadOptions() const {
    // The fields that the chosen ways of making the lines read; a disabled
    // field keeps its text but plays no part.
    std::vector<const QLineEdit*> used{m_count};
    // An account has only two choices, so the else branch is Range. A password Content choice adds
    // no field: account Fixed with password Content checks just the count and the account length.
    if (m_accountFixed->isChecked()) {
        used.push_back(m_accountLength);
    } else {
        used.insert(used.end(), {m_accountShortest, m_accountLongest});
    }
    if (m_passwordFixed->isChecked()) {
        used.push_back(m_passwordLength);
    } else if (m_passwordRange->isChecked()) {
        used.insert(used.end(), {m_passwordShortest, m_passwordLongest});
    }
    // The first field out of range ends the read, after NumberInRange has shown its prompt; later
    // fields go unchecked.
    for (const QLineEdit* field : used) {
        if (!NumberInRange(FieldBytes(*field), m_prompts)) return std::nullopt;
    }
    // Every number is read, disabled ones too; the column's choice decides which of them the
    // drawing uses.
    const auto Number = [](const QLineEdit* field) { return TextToInt(FieldBytes(*field)); };
    AccountOptions options;
    options.account.choice = m_accountFixed->isChecked() ? LengthChoice::Fixed : LengthChoice::Range;
    options.account.fixedLength = Number(m_accountLength);
    options.account.shortest = Number(m_accountShortest);
    options.account.longest = Number(m_accountLongest);
    options.account.firstNotDigit = m_accountLetterFirst->isChecked();

    options.password.choice = m_passwordFixed->isChecked()     ? LengthChoice::Fixed
                              : m_passwordContent->isChecked() ? LengthChoice::FixedContent
                                                               : LengthChoice::Range;
    options.password.fixedLength = Number(m_passwordLength);
    options.password.shortest = Number(m_passwordShortest);
    options.password.longest = Number(m_passwordLongest);
    options.password.firstNotDigit = m_passwordLetterFirst->isChecked();
    // The content is converted from the field's UTF-8 with EncodeAnsi, whatever the password
    // choice.
    options.password.content = EncodeAnsi(m_passwordText->text().toUtf8().toStdString());

    options.count = Number(m_count);
    return options;
}

void AccountPasswordDialog::Generate() {
    // The fields are read and checked here, before any work starts.
    const std::optional<AccountOptions> options = ReadOptions();
    if (!options) return;
    // The draws are made from a copy of the run's source, taken over only
    // with the list: a cancelled or refused run draws nothing.
    auto generated = RunLong(this, "生成账号密码",
                             [source = *m_random, options = *options](Progress&) mutable {
                                 std::optional<AnsiText> list = GenerateAccounts(source, options);
                                 return std::make_pair(std::move(list), source);
                             });
    if (!generated) return;  // cancelled
    // A list too long for the limit shows the error and leaves both the document and the shared
    // source untouched.
    if (!generated->first) {
        m_prompts.ShowMessage(MessageKind::Error, kResultTooLongText);
        return;
    }
    // Only now does the shared source move on to where the copy got after its reseeds and draws,
    // so the next run continues from there.
    m_random->TakeStateOf(generated->second);
    // One write: the list replaces the text as one undo step.
    m_document.SetText(*generated->first);
}

}  // namespace scribbet
