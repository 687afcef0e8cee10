#include "window/failure_display.h"

#include <exception>

#include "window/texts.h"

namespace window {

std::string WithFullStop(const std::string& message) {
    // A byte of a character beyond ASCII sorts after "." too, as the character does.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + '.';
    return message;
}

void ShowCurrentFailure(UserInteraction& interaction) {
    std::string text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = std::string(text::kUnexpectedFailure);
    }
    interaction.showFailure(WithFullStop(text));
}

}  // namespace window
