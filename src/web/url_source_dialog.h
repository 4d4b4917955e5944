#pragma once
// The window that fetches a web page's source into the document. It stays
// open after each download, so several addresses can be fetched in a row.
#include <QDialog>

#include <memory>

#include "core/document.h"
#include "core/http_client.h"
#include "core/prompts.h"

class QLineEdit;
class QPushButton;

namespace scribbet {

class UrlSourceDialog final : public QDialog {
    Q_OBJECT
public:
    // `document` and `prompts` must outlive the window; the client is
    // shared, since a cancelled download may still end on its own thread.
    UrlSourceDialog(std::shared_ptr<HttpClient> client, Document& document, Prompts& prompts,
                    QWidget* parent);

private:
    // Downloads the address in the field through the progress window; the
    // page's text replaces the document, a download without a page (a
    // cancelled one too) leaves it and says why.
    void StartFetch();

    std::shared_ptr<HttpClient> m_client;
    Document& m_document;
    Prompts& m_prompts;
    QLineEdit* m_url = nullptr;
    QPushButton* m_open = nullptr;
};

}  // namespace scribbet
