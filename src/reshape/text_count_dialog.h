#pragma once
// The window "字数统计": the figures of the whole text or of the selection,
// counted again at each press of "统计".
#include <array>

#include <QDialog>

#include "core/document.h"

class QLabel;
class QRadioButton;

namespace scribbet {

class TextCountDialog final : public QDialog {
    Q_OBJECT

public:
    // The document must outlive the window.
    TextCountDialog(Document& document, QWidget* parent);

private:
    void Count();

    Document& m_document;
    QRadioButton* m_whole = nullptr;
    QRadioButton* m_selection = nullptr;
    std::array<QLabel*, 8> m_values{};
};

}  // namespace scribbet
