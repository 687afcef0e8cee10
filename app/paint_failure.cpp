/*
 * Carries the exception being handled out of a paint and rethrows it later, from the event loop,
 * inside window::Guarded.
 */
#include "paint_failure.h"

#include <QTimer>
#include <exception>

#include "window/failure_display.h"

namespace zorm {

void ShowFailureAfterPaint(window::UserInteraction& interaction, QObject* context) {
    // The exception is captured now; once the catch block has ended, std::current_exception()
    // would no longer return it.
    QTimer::singleShot(0, context, [&interaction, failure = std::current_exception()] {
        window::Guarded(interaction, [&] { std::rethrow_exception(failure); });
    });
}

}  // namespace zorm
