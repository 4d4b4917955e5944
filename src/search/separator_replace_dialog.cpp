/*
 * Builds both separator replace windows from one constructor, which chooses the title, separator
 * label and separator text by Kind. Each row is a before field, a SwitchLabel with an embedded
 * check box that says whether the separator is included, and an after field. A press reads both
 * rows and the case box into SeparatorReplaceFields. It then runs SeparatorReplace through RunLong
 * over a captured copy of the document text, and sets the document text only when a result came
 * back.
 */
#include "search/separator_replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

#include "core/code_page.h"
#include "core/limits.h"
#include "platform/long_work.h"

namespace scribbet {

namespace {

// What tells the two windows apart.
struct Face {
    const char* title;           // also the caption of the button
    const char* separatorLabel;  // the check box sits over its spaces
    // Points at kLineBreakSeparator or kTabSeparator, which are inline constexpr arrays with
    // static storage, so the dialog can keep only this pointer.
    const char* separator;
};

const Face kLineBreakFace{"替换_换行符", "+    换行符+", kLineBreakSeparator};
const Face kTabFace{"替换_TAB", "+    TAB+", kTabSeparator};

AnsiText FieldText(const QLineEdit& field) {
    return EncodeAnsi(field.text().toUtf8().toStdString());
}

// The label "+    换行符+" with a caption-less check box set over its four
// spaces, so that the row reads before + separator + after. The spaces are
// widened to hold the box in whatever font the label gets.
class SwitchLabel final : public QLabel {
public:
    SwitchLabel(const char* text, const QString& boxName, QWidget* parent)
        : QLabel(QString::fromUtf8(text), parent), m_box(new QCheckBox(this)) {
        m_box->setObjectName(boxName);
        // Checked at the start, matching withSeparator's default of true in SeparatorRow.
        m_box->setChecked(true);
        // Only the indicator: a box without caption needs no room beside it.
        m_box->setFixedSize(style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_box),
                            style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, m_box));
        setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QFont widened = font();
        const int spacesWidth = QFontMetrics(widened).horizontalAdvance(kSpaces);
        const int wanted = m_box->width() + 8;
        if (spacesWidth < wanted) {
            // For example, if the four spaces measure 12 px and the box is 13 px wide, wanted is
            // 21; the 9 px shortfall split over four spaces rounds up to 3 px of word spacing.
            widened.setWordSpacing(std::ceil((wanted - spacesWidth) / 4.0));
            setFont(widened);
        }
        // The box is a child of the label, so the label must be at least as tall as the box or the
        // box would be clipped.
        setMinimumHeight(m_box->height());
    }
    [[nodiscard]] QCheckBox* Box() const { return m_box; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        const QFontMetrics metrics(font());
        const int plus = metrics.horizontalAdvance(QStringLiteral("+"));
        const int gap = metrics.horizontalAdvance(QStringLiteral("+") + kSpaces) - plus;
        // This runs again on every resize because contentsRect can move. The box is centred in the
        // widened spaces after the first '+', and vertically in the label: with plus 7, gap 24 and
        // a 13 px box, x is left + 7 + 5.
        m_box->move(contentsRect().left() + plus + (gap - m_box->width()) / 2,
                    (height() - m_box->height()) / 2);
    }

private:
    static inline const QString kSpaces = QStringLiteral("    ");
    QCheckBox* m_box;
};

}  // namespace

SeparatorReplaceDialog::SeparatorReplaceDialog(Document& document, Prompts& prompts, Kind kind,
                                               QWidget* parent)
    : QDialog(parent), m_document(document), m_prompts(prompts) {
    // Any Kind other than LineBreak gets the tab face.
    const Face& face = kind == Kind::LineBreak ? kLineBreakFace : kTabFace;
    m_separator = face.separator;
    setWindowTitle(QString::fromUtf8(face.title));
    setModal(false);

    auto* grid = new QGridLayout;
    // Object names come from the prefix, such as searchBefore, searchSeparator and searchAfter.
    // The label's buddy is the before field.
    auto addRow = [&](int row, const QString& caption, const QString& prefix) {
        RowFields fields;
        auto* label = new QLabel(caption, this);
        grid->addWidget(label, row, 0);
        fields.before = new QLineEdit(this);
        label->setBuddy(fields.before);
        fields.before->setObjectName(prefix + QStringLiteral("Before"));
        grid->addWidget(fields.before, row, 1);
        auto* separator =
            new SwitchLabel(face.separatorLabel, prefix + QStringLiteral("Separator"), this);
        fields.withSeparator = separator->Box();
        grid->addWidget(separator, row, 2);
        fields.after = new QLineEdit(this);
        fields.after->setObjectName(prefix + QStringLiteral("After"));
        grid->addWidget(fields.after, row, 3);
        return fields;
    };
    m_search = addRow(0, QStringLiteral("寻找文本："), QStringLiteral("search"));
    // Only the replacement caption has a mnemonic (&P); the search caption has none.
    m_replacement = addRow(1, QStringLiteral("替换为(&P)："), QStringLiteral("replacement"));

    m_matchCase = new QCheckBox(QStringLiteral("是否区分大小写"), this);
    m_matchCase->setObjectName(QStringLiteral("matchCase"));
    m_replace = new QPushButton(QString::fromUtf8(face.title), this);
    m_replace->setObjectName(QStringLiteral("replace"));
    m_replace->setDefault(true);

    auto* options = new QHBoxLayout;
    options->addWidget(m_matchCase);
    options->addStretch();
    options->addWidget(m_replace);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(options);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_replace, &QPushButton::clicked, this, [this] { StartReplace(); });
}

void SeparatorReplaceDialog::StartReplace() {
    auto row = [](const RowFields& fields) {
        return SeparatorRow{FieldText(*fields.before), fields.withSeparator->isChecked(),
                            FieldText(*fields.after)};
    };
    const SeparatorReplaceFields fields{row(m_search), row(m_replacement),
                                        m_matchCase->isChecked()};
    // The work uses only by-value captures, the text, separator and fields, so it touches neither
    // the dialog nor the document while it runs. The window title doubles as the work's name.
    auto replaced = RunLong(this, windowTitle().toStdString(),
                            [text = m_document.GetText(), separator = m_separator, fields](Progress&) {
                                return SeparatorReplace(text, separator, fields);
                            });
    if (!replaced) return;  // cancelled: the document is as it was
    // The work finished but SeparatorReplace refused, because the result would pass
    // kMaxResultBytes.
    if (!*replaced) {
        m_prompts.ShowMessage(MessageKind::Error, kReplacedTooLongText);
        return;
    }
    // This is the only place the document changes; it receives the whole replaced text at once.
    m_document.SetText(**replaced);
}

}  // namespace scribbet
