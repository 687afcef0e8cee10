#pragma once
// The one exception boundary of the window: every command handler runs
// through guarded(), which hands whatever escapes the command to the
// application's failure display. Nothing crosses the event loop.

#include <QString>
#include <exception>

#include "user_interaction.h"

namespace zorm {

// The failure box's text: a full stop is appended when the message's last
// character sorts after "." in character code order (a letter or a digit);
// none when the message is empty or ends in ".", "!", ")", a blank or any
// other character below ".".
QString WithFullStop(const QString& message);

// Shows the failure that is being handled (call only inside a catch block).
void ShowCurrentFailure(UserInteraction& interaction);

template <class Command>
void guarded(UserInteraction& interaction, Command&& command) {
    try {
        command();
    } catch (...) {
        ShowCurrentFailure(interaction);
    }
}

}  // namespace zorm
