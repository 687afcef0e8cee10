#pragma once
// The one exception boundary of the window: every command runs through
// Guarded(), which hands whatever escapes the command to the application's
// failure display. Nothing crosses a window's event loop.

#include <string>

#include "window/user_interaction.h"

namespace window {

// The failure box's text: a full stop is appended when the message's last
// character sorts after "." in character code order (a letter or a digit);
// none when the message is empty or ends in ".", "!", ")", a blank or any
// other character below ".".
std::string WithFullStop(const std::string& message);

// Shows the failure that is being handled (call only inside a catch block).
void ShowCurrentFailure(UserInteraction& interaction);

template <class Command>
void Guarded(UserInteraction& interaction, Command&& command) {
    try {
        command();
    } catch (...) {
        ShowCurrentFailure(interaction);
    }
}

}  // namespace window
