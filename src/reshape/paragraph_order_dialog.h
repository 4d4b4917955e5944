#pragma once
// The window "段排序/去重": sorts the paragraphs, removes repeated or empty
// ones, reverses or shuffles them. Each button is one SetText (one undo
// step); the line at the bottom says what the last run did.
#include <memory>

#include <QDialog>

#include "core/document.h"
#include "generate/random.h"
#include "reshape/paragraph_order.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace scribbet {

class ParagraphOrderDialog final : public QDialog {
    Q_OBJECT

public:
    // The document must outlive the window; the random source is the run's one.
    ParagraphOrderDialog(Document& document, std::shared_ptr<RandomSource> random,
                         QWidget* parent);

private:
    [[nodiscard]] ParagraphCompare Compare() const;
    void Sort();
    void Unique();
    void RemoveEmpty();
    void Reverse();
    void Shuffle();
    void Show(const ParagraphResult& result, const QString& report);

    Document& m_document;
    std::shared_ptr<RandomSource> m_random;
    QRadioButton* m_byPinyin = nullptr;
    QRadioButton* m_byStrokes = nullptr;
    QRadioButton* m_byCodePoint = nullptr;
    QRadioButton* m_byNumber = nullptr;
    QRadioButton* m_byLength = nullptr;
    QCheckBox* m_descending = nullptr;
    QCheckBox* m_sortUnique = nullptr;
    QCheckBox* m_ignoreCase = nullptr;
    QCheckBox* m_ignoreWidth = nullptr;
    QCheckBox* m_trim = nullptr;
    QRadioButton* m_everywhere = nullptr;
    QRadioButton* m_adjacent = nullptr;
    QCheckBox* m_blank = nullptr;
    QLabel* m_status = nullptr;
};

}  // namespace scribbet
