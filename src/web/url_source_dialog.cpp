/*
 * A non-modal window with one address field and an open button that fetches the typed page.
 * StartFetch disables the button, runs FetchUrlSource through RunLong with a status line counting
 * received bytes, and enables the button again. The page's text then replaces the document, or a
 * message names the address and the reason.
 */
#include "web/url_source_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>
#include <string>
#include <utility>

#include "core/code_page.h"
#include "platform/long_work.h"
#include "web/url_source.h"

namespace scribbet {

namespace {

constexpr char kTitle[] = "取网址源码";

// "正在下载，已收到 1024 字节"
std::string ReceivedText(std::int64_t bytes) {
    return "正在下载，已收到 " + std::to_string(bytes) + " 字节";
}

// Each listed failure has its own sentence; None and Other fall out of the switch to a general
// sentence that carries the client's detail text.
std::string Reason(const UrlSource& source) {
    switch (source.failure) {
    case HttpFailure::BadAddress: return "网址无效。";
    case HttpFailure::UnsupportedScheme: return "只能打开 http:// 或 https:// 网址。";
    case HttpFailure::HostNotFound: return "找不到该主机，请检查网址和网络连接。";
    case HttpFailure::ConnectFailed: return "无法连接到服务器。";
    case HttpFailure::TlsFailed: return "无法建立安全连接，或服务器证书未通过验证。";
    case HttpFailure::TimedOut: return "服务器长时间没有响应。";
    case HttpFailure::TooLarge: return "网页太大，内存放不下。";
    case HttpFailure::Cancelled: return "下载已取消。";
    case HttpFailure::None:
    case HttpFailure::Other: break;
    }
    return "下载失败（" + source.detail + "）。";
}

}  // namespace

UrlSourceDialog::UrlSourceDialog(std::shared_ptr<HttpClient> client, Document& document,
                                 Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_client(std::move(client)), m_document(document), m_prompts(prompts) {
    setWindowTitle(QString::fromUtf8(kTitle));
    setModal(false);

    auto* group = new QGroupBox(QStringLiteral("网址"), this);
    group->setObjectName(QStringLiteral("urlGroup"));
    m_url = new QLineEdit(group);
    m_url->setObjectName(QStringLiteral("url"));
    m_url->setMinimumWidth(360);
    m_open = new QPushButton(QStringLiteral("打开"), group);
    m_open->setObjectName(QStringLiteral("open"));
    m_open->setDefault(true);

    auto* row = new QHBoxLayout(group);
    row->addWidget(m_url, 1);
    row->addWidget(m_open);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->setSizeConstraint(QLayout::SetMinimumSize);

    connect(m_open, &QPushButton::clicked, this, [this] { StartFetch(); });
}

void UrlSourceDialog::StartFetch() {
    const AnsiText typed = EncodeAnsi(m_url->text().toUtf8().toStdString());
    // Disabled for the whole wait, so the button cannot start a second fetch while one runs.
    m_open->setEnabled(false);
    // The download runs on a thread of its own; a cancel returns at once and
    // leaves the document, while the download ends at its next callback.
    std::optional<UrlSource> fetched =
        RunLong(this, kTitle, [client = m_client, typed](Progress& progress) {
            progress.ReportStatus(ReceivedText(0));
            return FetchUrlSource(*client, typed, [&progress](std::int64_t received) {
                progress.ReportStatus(ReceivedText(received));
                // Returning false tells FetchUrlSource to stop once the progress window asks for
                // it.
                return !progress.StopRequested();
            });
        });
    m_open->setEnabled(true);
    UrlSource source;
    if (fetched) {
        source = std::move(*fetched);
    } else {
        // No value from RunLong is treated as a cancel, with the address completed as
        // FetchUrlSource would have completed it, so the message still names it.
        source.url = AddressWithScheme(typed);
        source.failure = HttpFailure::Cancelled;
    }
    if (source.ok) {
        m_document.SetText(source.text);
    } else {
        m_prompts.ShowMessage(MessageKind::Error, "无法取得“" + DecodeAnsi(source.url) + "”的源码：" +
                                                      Reason(source));
    }
}

}  // namespace scribbet
