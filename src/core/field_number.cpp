/*
 * Reads a tool window's field as document bytes and checks it as a 32-bit number. The user is told
 * when it does not fit. ReadNumberField chains FieldBytes and NumberInRange before TextToInt.
 */
#include "core/field_number.h"

#include <QLineEdit>

#include "core/code_page.h"
#include "core/limits.h"

namespace scribbet {

AnsiText FieldBytes(const QLineEdit& field) {
    return EncodeAnsi(field.text().toUtf8().toStdString());
}

bool NumberInRange(const AnsiText& text, Prompts& prompts) {
    if (TextToIntChecked(text)) return true;
    prompts.ShowMessage(MessageKind::Error, NumberOutOfRangeMessage(DecodeAnsi(text)));
    return false;
}

std::optional<std::int32_t> ReadNumberField(const QLineEdit& field, Prompts& prompts) {
    const AnsiText text = FieldBytes(field);
    // Checked first, so TextToInt only ever sees a number that fits.
    if (!NumberInRange(text, prompts)) return std::nullopt;
    return TextToInt(text);
}

}  // namespace scribbet
