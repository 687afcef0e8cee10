#pragma once
// A failure inside a paint (a picture that does not decode while its
// thumbnail is drawn) must not leave the event loop: the painting code
// catches it, draws what it can without the picture, and calls this. The
// failure display shows it once the paint is over; a box opened inside a
// paint would be painted over by the paint it interrupts.

#include <QObject>

#include "window/user_interaction.h"

namespace zorm {

// Shows the failure being handled (call only inside a catch block) through
// the failure display, after the current event; nothing when context is
// gone by then.
void ShowFailureAfterPaint(window::UserInteraction& interaction, QObject* context);

}  // namespace zorm
