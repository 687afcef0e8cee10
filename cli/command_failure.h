#pragma once
// The two ways a gcftool command ends early, besides the core's SkinError
// (exit 1 with its message): a failure of the command's own (exit 1), and a
// bad argument (exit 2 with the usage).

#include <exception>
#include <stdexcept>
#include <string>

namespace gcftool {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
// diff's statuses, as diff(1) has them: the skins differ; any trouble.
inline constexpr int kExitDiffer = 1;
inline constexpr int kExitTrouble = 2;

class CommandFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The line gcftool prints for a failure: a SkinError's text with its reason
// ("Cannot open file x: it is a folder"), a CommandFailure's text, and
// anything else after "gcftool: ".
std::string FailureMessage(const std::exception_ptr& failure);

}  // namespace gcftool
