/*
 * A modeless dialog that turns its check boxes and radio buttons into options for the paragraph
 * tools and runs the chosen tool through RunLong on a copy of the document's text. Each button's
 * slot reads the widgets, starts the run and, once the run returns a result, writes it back
 * through Show, which replaces the document text and sets the status line. A cancelled run returns
 * early, so neither the document nor the status line changes. Sort and Unique share the comparison
 * flags from Compare. Shuffle also carries the random source's state out of the run and hands it
 * back to the shared source.
 */
#include "reshape/paragraph_order_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

#include "platform/long_work.h"

namespace scribbet {
namespace {

// The object name lets tests and styles find the button without relying on its Chinese caption.
QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    // Enter in the window must not reorder the document by surprise.
    button->setAutoDefault(false);
    return button;
}

// Works for both QRadioButton and QCheckBox, since each is built from a caption and a parent.
template <typename Box>
Box* Check(const char* caption, const char* name, QWidget* parent) {
    auto* box = new Box(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

}  // namespace

// Shuffle dereferences m_random, so `random` must not be null by the time that button is pressed.
ParagraphOrderDialog::ParagraphOrderDialog(Document& document,
                                           std::shared_ptr<RandomSource> random, QWidget* parent)
    : QDialog(parent), m_document(document), m_random(std::move(random)) {
    setWindowTitle(QStringLiteral("段排序/去重"));
    setModal(false);

    auto* sortBox = new QGroupBox(QStringLiteral("排序"), this);
    m_byPinyin = Check<QRadioButton>("按拼音", "byPinyin", sortBox);
    // Pinyin starts checked, which matches the Pinyin fallback in Sort.
    m_byPinyin->setChecked(true);
    m_byStrokes = Check<QRadioButton>("按笔画", "byStrokes", sortBox);
    m_byCodePoint = Check<QRadioButton>("按编码", "byCodePoint", sortBox);
    m_byNumber = Check<QRadioButton>("按段首数字", "byNumber", sortBox);
    m_byLength = Check<QRadioButton>("按长度", "byLength", sortBox);
    m_descending = Check<QCheckBox>("降序", "descending", sortBox);
    m_sortUnique = Check<QCheckBox>("同时去重", "sortUnique", sortBox);
    auto* sort = Button("排序", "sort", sortBox);
    auto* sortLayout = new QVBoxLayout(sortBox);
    auto* keys = new QHBoxLayout;
    for (QRadioButton* key : {m_byPinyin, m_byStrokes, m_byCodePoint, m_byNumber, m_byLength}) {
        keys->addWidget(key);
    }
    keys->addStretch();
    auto* sortRow = new QHBoxLayout;
    sortRow->addWidget(m_descending);
    sortRow->addWidget(m_sortUnique);
    sortRow->addStretch();
    sortRow->addWidget(sort);
    sortLayout->addLayout(keys);
    sortLayout->addLayout(sortRow);

    auto* compareBox = new QGroupBox(QStringLiteral("比较时"), this);
    m_ignoreCase = Check<QCheckBox>("忽略大小写", "ignoreCase", compareBox);
    m_ignoreWidth = Check<QCheckBox>("忽略全/半角", "ignoreWidth", compareBox);
    m_trim = Check<QCheckBox>("忽略段首尾空格", "trim", compareBox);
    auto* compareLayout = new QHBoxLayout(compareBox);
    compareLayout->addWidget(m_ignoreCase);
    compareLayout->addWidget(m_ignoreWidth);
    compareLayout->addWidget(m_trim);
    compareLayout->addStretch();

    // Separate radio groups: a group box makes its buttons exclusive.
    auto* uniqueBox = new QGroupBox(QStringLiteral("去重"), this);
    m_everywhere = Check<QRadioButton>("删除所有重复段（保留第一个）", "uniqueEverywhere", uniqueBox);
    m_everywhere->setChecked(true);
    m_adjacent = Check<QRadioButton>("只删除相邻的重复段", "uniqueAdjacent", uniqueBox);
    auto* unique = Button("去重", "unique", uniqueBox);
    auto* uniqueLayout = new QHBoxLayout(uniqueBox);
    uniqueLayout->addWidget(m_everywhere);
    uniqueLayout->addWidget(m_adjacent);
    uniqueLayout->addStretch();
    uniqueLayout->addWidget(unique);

    auto* otherBox = new QGroupBox(QStringLiteral("其他"), this);
    m_blank = Check<QCheckBox>("含只有空格的段", "blank", otherBox);
    auto* removeEmpty = Button("删除空段", "removeEmpty", otherBox);
    auto* reverse = Button("倒序", "reverse", otherBox);
    auto* shuffle = Button("随机打乱", "shuffle", otherBox);
    auto* otherLayout = new QHBoxLayout(otherBox);
    otherLayout->addWidget(removeEmpty);
    otherLayout->addWidget(m_blank);
    otherLayout->addStretch();
    otherLayout->addWidget(reverse);
    otherLayout->addWidget(shuffle);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sortBox);
    layout->addWidget(compareBox);
    layout->addWidget(uniqueBox);
    layout->addWidget(otherBox);
    layout->addWidget(m_status);
    // With a fixed size constraint the window always takes its layout's size hint and cannot be
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Each connection has `this` as its context, so it is dropped when the dialog is destroyed and
    // no lambda runs on a dead `this`.
    connect(sort, &QPushButton::clicked, this, [this] { Sort(); });
    connect(unique, &QPushButton::clicked, this, [this] { Unique(); });
    connect(removeEmpty, &QPushButton::clicked, this, [this] { RemoveEmpty(); });
    connect(reverse, &QPushButton::clicked, this, [this] { Reverse(); });
    connect(shuffle, &QPushButton::clicked, this, [this] { Shuffle(); });
}

// The values fill the struct in field order (ignoreCase, ignoreWidth, trim). If ParagraphCompare's
// fields are reordered, this line still compiles but passes the flags to the wrong fields.
ParagraphCompare ParagraphOrderDialog::Compare() const {
    return {m_ignoreCase->isChecked(), m_ignoreWidth->isChecked(), m_trim->isChecked()};
}

// Show writes the text unchecked, so callers must first rule out a noCollation result, whose text
// is empty.
void ParagraphOrderDialog::Show(const ParagraphResult& result, const QString& report) {
    m_document.SetText(result.text);
    m_status->setText(report);
}

void ParagraphOrderDialog::Sort() {
    SortOptions options;
    // The chain tests the four other keys and falls back to Pinyin. For example, with only "按笔画"
    // checked the first test already yields Strokes.
    options.key = m_byStrokes->isChecked()     ? SortKey::Strokes
                  : m_byCodePoint->isChecked() ? SortKey::CodePoint
                  : m_byNumber->isChecked()    ? SortKey::Number
                  : m_byLength->isChecked()    ? SortKey::Length
                                               : SortKey::Pinyin;
    options.descending = m_descending->isChecked();
    options.unique = m_sortUnique->isChecked();
    options.compare = Compare();
    // The lambda owns its own copy of the text, taken at the moment of the click, and the tool
    // works only on that copy.
    const auto run = RunLong(this, "段排序", [text = m_document.GetText(), options](Progress&) {
        return SortParagraphs(text, options);
    });
    if (!run) return;  // cancelled: the document is as it was
    const ParagraphResult& result = *run;
    // Returning before Show keeps the document as it was instead of writing the empty text.
    if (result.noCollation) {
        m_status->setText(QStringLiteral("缺少中文排序数据（ICU），未排序"));
        return;
    }
    QString report = QStringLiteral("已排序 %1 段").arg(result.paragraphs);
    // The removed count is reported only when de-duplication was asked for along with the sort.
    if (options.unique) report += QStringLiteral("，删除重复段 %1 个").arg(result.removed);
    Show(result, report);
}

void ParagraphOrderDialog::Unique() {
    const UniqueScope scope = m_adjacent->isChecked() ? UniqueScope::Adjacent : UniqueScope::Everywhere;
    // The lambda is mutable so its copy of the text can be moved into UniqueParagraphs, which
    // takes its text by value, instead of being copied a second time.
    const auto run = RunLong(this, "段去重",
                             [text = m_document.GetText(), scope, compare = Compare()](Progress&) mutable {
                                 return UniqueParagraphs(std::move(text), scope, compare);
                             });
    if (!run) return;  // cancelled
    const ParagraphResult& result = *run;
    Show(result, QStringLiteral("删除重复段 %1 个，剩余 %2 段").arg(result.removed).arg(result.paragraphs));
}

void ParagraphOrderDialog::RemoveEmpty() {
    const auto run = RunLong(this, "删除空段",
                             [text = m_document.GetText(), blank = m_blank->isChecked()](Progress&) mutable {
                                 return RemoveEmptyParagraphs(std::move(text), blank);
                             });
    if (!run) return;  // cancelled
    const ParagraphResult& result = *run;
    Show(result, QStringLiteral("删除空段 %1 个，剩余 %2 段").arg(result.removed).arg(result.paragraphs));
}

void ParagraphOrderDialog::Reverse() {
    const auto run = RunLong(this, "段倒序", [text = m_document.GetText()](Progress&) {
        return ReverseParagraphs(text);
    });
    if (!run) return;  // cancelled
    const ParagraphResult& result = *run;
    Show(result, QStringLiteral("已倒序 %1 段").arg(result.paragraphs));
}

void ParagraphOrderDialog::Shuffle() {
    // Drawn from a copy of the run's source, taken over only with the text.
    auto run = RunLong(this, "段打乱", [text = m_document.GetText(), source = *m_random](Progress&) mutable {
        ParagraphResult shuffled = ShuffleParagraphs(text, source);
        return std::make_pair(std::move(shuffled), source);
    });
    if (!run) return;  // cancelled
    // The state is taken over only after a finished run, so a cancelled shuffle leaves the shared
    // source exactly as it was.
    m_random->TakeStateOf(run->second);
    const ParagraphResult& result = run->first;
    Show(result, QStringLiteral("已打乱 %1 段").arg(result.paragraphs));
}

}  // namespace scribbet
