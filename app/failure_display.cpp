/*
 * Turns the exception being handled into the failure box's text: the rethrow sorts it by type, and
 * the text gets its full stop before it is shown.
 */
#include "failure_display.h"

namespace zorm {

QString WithFullStop(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) return message + QLatin1Char('.');
    return message;
}

void ShowCurrentFailure(UserInteraction& interaction) {
    QString text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = QString::fromStdString(e.what());
    } catch (...) {
        text = QStringLiteral("Unexpected failure");
    }
    interaction.showFailure(WithFullStop(text));
}

}  // namespace zorm
