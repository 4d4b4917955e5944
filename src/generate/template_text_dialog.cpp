/*
 * A non-modal Qt window that edits a VariableTable through the plain operations of template_text
 * and turns a template into the document's text. Each button handler follows one path: ReadFields
 * copies the widgets into a TemplateFields, a model operation changes m_table and the fields, then
 * ShowTable redraws the list from m_table and WriteFields puts the fields back. m_table holds the
 * rows, and the tree widget is rebuilt from it after each change. Generate expands the template
 * through RunLong on a copy of the table, and it replaces the document's text and the table only
 * when a text comes back.
 */
#include "generate/template_text_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/code_page.h"
#include "core/limits.h"
#include "generate/number_field.h"
#include "platform/long_work.h"

namespace scribbet {
namespace {

const char kTooShort[] = "变量名称太短！必须大于3个字节！";
const char kRepeated[] = "变量名称重复！请使用不同的变量的名称！";
const char kInitialTemplate[] = "显示图片 (图片框{@%0}.图片，{@%0})\r\n";

// Initial widths of the name, start, end and pad columns; ShowTable never lets the name column
// shrink below its entry here.
constexpr int kColumnWidths[] = {50, 80, 80, 80};

// The fields and the document hold code-page bytes (AnsiText): Read turns a field's Unicode text
// into them by way of UTF-8, and Shown turns bytes back for display.
AnsiText Read(const QLineEdit* field) { return EncodeAnsi(field->text().toUtf8().toStdString()); }
QString Shown(const AnsiText& bytes) { return QString::fromStdString(DecodeAnsi(bytes)); }

QPushButton* NewButton(const char* caption, const char* objectName, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // Enter in a field must not press a button by surprise.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TemplateTextDialog::TemplateTextDialog(Document& document, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts) {
    setWindowTitle(QStringLiteral("变量文本："));
    setModal(false);
    // A default TemplateFields gives every field its first value, so the window starts where the
    // model does.
    const TemplateFields initial;

    m_template = new QPlainTextEdit(this);
    m_template->setObjectName(QStringLiteral("templateText"));
    // The field shows lines; the document's CR LF comes back when it is read.
    m_template->setPlainText(QString::fromUtf8(kInitialTemplate).replace("\r\n", "\n"));
    m_template->setMinimumHeight(90);

    m_variables = new QTreeWidget(this);
    m_variables->setObjectName(QStringLiteral("variables"));
    m_variables->setColumnCount(4);
    m_variables->setHeaderLabels({QStringLiteral("变量名"), QStringLiteral("变量起始值"),
                                  QStringLiteral("变量到达值"), QStringLiteral("变量补齐")});
    m_variables->setRootIsDecorated(false);
    m_variables->setItemsExpandable(false);
    m_variables->setUniformRowHeights(true);
    m_variables->setAllColumnsShowFocus(true);
    // Several rows may be selected; SelectedRow acts only on the lowest of them.
    m_variables->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_variables->header()->setStretchLastSection(false);
    m_variables->header()->setSectionsMovable(false);
    // Room for the four column widths, the frame on both sides and 20 more pixels.
    int tableWidth = 0;
    for (int column = 0; column < 4; ++column) {
        m_variables->setColumnWidth(column, kColumnWidths[column]);
        tableWidth += kColumnWidths[column];
    }
    m_variables->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    m_variables->headerItem()->setTextAlignment(3, Qt::AlignCenter);
    m_variables->setMinimumWidth(tableWidth + 2 * m_variables->frameWidth() + 20);
    m_variables->setMinimumHeight(140);

    m_name = new QLineEdit(Shown(initial.name), this);
    m_name->setObjectName(QStringLiteral("name"));
    m_start = NewNumberField("start", Shown(initial.start), this);
    m_end = NewNumberField("end", Shown(initial.end), this);
    m_padding = new QCheckBox(this);
    m_padding->setObjectName(QStringLiteral("padding"));
    m_pad = NewNumberField("pad", Shown(initial.pad), this);

    auto* generate = NewButton("生成", "generate", this);
    generate->setDefault(true);  // Enter in a field
    auto* add = NewButton("添加", "add", this);
    auto* modify = NewButton("修改", "modify", this);
    auto* remove = NewButton("删除", "delete", this);
    auto* clear = NewButton("清空", "clear", this);

    // The fields sit under the columns they fill.
    auto* fields = new QHBoxLayout;
    fields->setSpacing(4);
    fields->addWidget(m_name, 5);
    fields->addWidget(m_start, 8);
    fields->addWidget(m_end, 8);
    fields->addWidget(m_padding);
    fields->addWidget(m_pad, 6);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(generate);
    buttons->addSpacing(12);
    buttons->addWidget(add);
    buttons->addWidget(modify);
    buttons->addWidget(remove);
    buttons->addWidget(clear);
    buttons->addStretch();

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_template, 0, 0, 1, 2);
    grid->addWidget(m_variables, 1, 0);
    grid->addLayout(buttons, 1, 1, 2, 1);
    grid->addLayout(fields, 2, 0);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 2);

    connect(add, &QPushButton::clicked, this, [this] { Add(); });
    connect(modify, &QPushButton::clicked, this, [this] { Modify(); });
    connect(remove, &QPushButton::clicked, this, [this] { Delete(); });
    connect(clear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(generate, &QPushButton::clicked, this, [this] { Generate(); });
    // Every change of the start field, also one made by WriteFields or LoadRow, recomputes the end
    // field from row 1's span.
    connect(m_start, &QLineEdit::textChanged, this, [this] { SyncEnd(); });
    // ShowTable blocks the list's signals while it edits items, so only a row the user moves to
    // loads the fields; a null item, as when the list empties, loads nothing.
    connect(m_variables, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) {
        if (current) LoadRow(m_variables->indexOfTopLevelItem(current));
    });
}

TemplateFields TemplateTextDialog::ReadFields() const {
    TemplateFields fields;
    fields.name = Read(m_name);
    fields.start = Read(m_start);
    fields.end = Read(m_end);
    fields.endEnabled = m_end->isEnabled();
    fields.padding = m_padding->isChecked();
    fields.pad = Read(m_pad);
    return fields;
}

void TemplateTextDialog::WriteFields(const TemplateFields& fields) {
    m_end->setEnabled(fields.endEnabled);
    m_name->setText(Shown(fields.name));
    m_start->setText(Shown(fields.start));
    m_end->setText(Shown(fields.end));
    m_padding->setChecked(fields.padding);
    m_pad->setText(Shown(fields.pad));
}

void TemplateTextDialog::ShowTable(std::optional<std::size_t> removed) {
    const QSignalBlocker blocker(m_variables);
    // Taking out the very item that was deleted keeps the other items' selection. For example,
    // deleting row 1 of 3 removes item 1, and items 0 and 2 stay as they were.
    if (removed) delete m_variables->takeTopLevelItem(static_cast<int>(*removed));
    while (m_variables->topLevelItemCount() > static_cast<int>(m_table.size())) {
        delete m_variables->takeTopLevelItem(m_variables->topLevelItemCount() - 1);
    }
    for (std::size_t row = 0; row < m_table.size(); ++row) {
        QTreeWidgetItem* item = m_variables->topLevelItem(static_cast<int>(row));
        if (!item) {
            item = new QTreeWidgetItem(m_variables);
            // New items centre the end and pad cells, as the header does.
            item->setTextAlignment(2, Qt::AlignCenter);
            item->setTextAlignment(3, Qt::AlignCenter);
        }
        const TemplateVariable& variable = m_table[row];
        item->setText(0, Shown(variable.name));
        item->setText(1, Shown(variable.start));
        item->setText(2, Shown(variable.end));
        item->setText(3, Shown(variable.pad));
    }
    // Names share their "{@%" start: the column shows each whole.
    m_variables->resizeColumnToContents(0);
    // resizeColumnToContents may make the column narrower than its first width, so it is widened
    // back to that.
    if (m_variables->columnWidth(0) < kColumnWidths[0]) m_variables->setColumnWidth(0, kColumnWidths[0]);
}

std::optional<std::size_t> TemplateTextDialog::SelectedRow() const {
    // Keeps the smallest index: with rows 3 and 1 selected it gives 1; with none it gives nothing.
    std::optional<std::size_t> first;
    for (const QModelIndex& index : m_variables->selectionModel()->selectedRows()) {
        const auto row = static_cast<std::size_t>(index.row());
        if (!first || row < *first) first = row;
    }
    return first;
}

bool TemplateTextDialog::NumbersInRange(const TemplateFields& fields) {
    const std::optional<AnsiText> wrong = TemplateNumberOutOfRange(m_table, fields);
    if (!wrong) return true;
    // The offending number is shown as typed or as computed, decoded from code-page bytes.
    m_prompts.ShowMessage(MessageKind::Error, NumberOutOfRangeMessage(DecodeAnsi(*wrong)));
    return false;
}

void TemplateTextDialog::Add() {
    TemplateFields fields = ReadFields();
    // The range check comes first, so a refused number leaves the table and the fields untouched;
    // a refused name only shows a warning.
    if (!NumbersInRange(fields)) return;
    switch (AddVariable(m_table, fields)) {
        case AddOutcome::NameTooShort:
            m_prompts.ShowMessage(MessageKind::Warning, kTooShort);
            return;
        case AddOutcome::NameRepeated:
            m_prompts.ShowMessage(MessageKind::Warning, kRepeated);
            return;
        case AddOutcome::Added:
            break;
    }
    // Only after an add: ShowTable appends the item, and WriteFields shows the proposed next name
    // and the end field as AddVariable left it.
    ShowTable();
    WriteFields(fields);
}

void TemplateTextDialog::Modify() {
    const TemplateFields fields = ReadFields();
    const std::optional<std::size_t> selected = SelectedRow();
    // Without a selection nothing is checked or changed.
    if (!selected || !NumbersInRange(fields)) return;
    ModifyVariable(m_table, fields, selected);
    ShowTable();
}

void TemplateTextDialog::Delete() {
    TemplateFields fields = ReadFields();
    const std::optional<std::size_t> selected = SelectedRow();
    // Called also without a selection: the fields are still reset if the table is empty, or else
    // the end field is locked at start + span.
    DeleteVariable(m_table, fields, selected);
    // The deleted index goes to ShowTable so that exactly that item is taken out of the list.
    ShowTable(selected);
    WriteFields(fields);
}

void TemplateTextDialog::Clear() {
    TemplateFields fields = ReadFields();
    ClearVariables(m_table, fields);
    ShowTable();
    WriteFields(fields);
}

void TemplateTextDialog::LoadRow(int row) {
    // indexOfTopLevelItem gives -1 for an item that is not in the list.
    if (row < 0) return;
    TemplateFields fields = ReadFields();
    LoadCurrentRow(m_table, static_cast<std::size_t>(row), fields);
    WriteFields(fields);
}

// Only the end field is written back, and the start field is left as it is being typed. With an
// empty table the span is 0, so a start of "5" gives an end of "5".
void TemplateTextDialog::SyncEnd() {
    TemplateFields fields = ReadFields();
    SyncEndField(m_table, fields);
    m_end->setText(Shown(fields.end));
}

void TemplateTextDialog::Generate() {
    // Qt gives the template's lines joined by LF; LinesToCrLf gives them the document's CR LF
    // before the expansion.
    const AnsiText templateText =
        LinesToCrLf(EncodeAnsi(m_template->toPlainText().toUtf8().toStdString()));
    // The counters advance in a copy of the table, kept only when the text
    // is: a cancelled or refused run leaves the window as it was.
    auto generated = RunLong(this, "变量文本", [templateText, table = m_table](Progress&) mutable {
        // The text, or nothing when it would pass the size limit, is returned together with the
        // table copy the expansion changed.
        std::optional<AnsiText> text = GenerateTemplateText(templateText, table);
        return std::make_pair(std::move(text), std::move(table));
    });
    if (!generated) return;  // cancelled
    // No text means the result would have passed kMaxResultBytes; the table and the document stay
    // as they were.
    if (!generated->first) {
        m_prompts.ShowMessage(MessageKind::Error, kResultTooLongText);
        return;
    }
    // Each start is now the decimal text of end - count + 1. For row 1 with start 1 and end 50
    // there are 50 copies, so its start reads 50 - 50 + 1 = 1 again.
    m_table = std::move(generated->second);
    // The joined copies replace the whole text of the document.
    m_document.SetText(*generated->first);
    ShowTable();
}

}  // namespace scribbet
