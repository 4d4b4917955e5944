/*
 * Binds the web-page source window, running the document as a VBS or BAT script, and printing.
 */
#include <memory>

#include "app/wiring.h"
#include "core/print_document.h"
#include "platform/curl_http_client.h"
#include "web/run_script.h"
#include "web/url_source_dialog.h"

namespace scribbet {

void WireWebTools(MainWindow& window, const Services& services) {
    // One HTTP session for the run, opened by the first download.
    auto client = std::make_shared<CurlHttpClient>();
    // services is copied into each command, so each lambda keeps its own Services value.
    window.SetCommand("file.urlSource", [&window, services, client] {
        window.Tools().Open(
            "urlSource",
            [&window, services, client](QWidget* parent) {
                return new UrlSourceDialog(client, window.Edit(), services.prompts, parent);
            },
            WindowOwner::None);
    });
    window.SetCommand("script.vbs", [&window, services] {
        RunScript(kVbsScript, window.Edit(), services.files, services.shell, services.prompts);
    });
    window.SetCommand("script.bat", [&window, services] {
        RunScript(kBatScript, window.Edit(), services.files, services.shell, services.prompts);
    });
    window.SetCommand("file.print", [&window, services] {
        DialogPrintSetup setup;
        // Print setup comes from a dialog. An outcome whose message is empty shows nothing.
        const std::string message = PrintOutcomeMessage(PrintDocument(window.Edit(), setup, &window).outcome);
        if (!message.empty()) services.prompts.ShowMessage(MessageKind::Error, message);
    });
}

}  // namespace scribbet
