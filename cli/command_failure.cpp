/*
 * Rethrows a stored exception so that the first matching handler picks its text.
 */
#include "command_failure.h"

#include "skin/failure.h"

namespace gcftool {

std::string FailureMessage(const std::exception_ptr& failure) {
    try {
        // The pointer must not be null: rethrowing a null one is undefined.
        std::rethrow_exception(failure);
    } catch (const skin::SkinError& e) {
        return skin::WithReason(e);
    } catch (const CommandFailure& e) {
        // Caught before std::exception, its base, whose handler would add the prefix.
        return e.what();
    } catch (const UsageError& e) {
        return std::string("gcftool: ") + e.what();
    } catch (const std::exception& e) {
        return std::string("gcftool: ") + e.what();
    } catch (...) {
        return "gcftool: unexpected failure";
    }
}

}  // namespace gcftool
