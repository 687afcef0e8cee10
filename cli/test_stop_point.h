#pragma once
// The reports of a write (save, extract, import) on their way to its
// progress bar, with a stop for the tests that end gcftool part-way.
//
// Those tests must stop a write at a chosen record on any machine, however
// loaded, which nothing sent after a measured delay does. So a build with the
// tests (ZORM_TEST_HOOKS) reads from the environment:
//   ZORM_TEST_STOP_AFTER_RECORD=N  stop right after record N (from 0) is
//       reported written;
//   ZORM_TEST_SIGNAL=S  (POSIX) the stop is signal S sent to the program by
//       itself, where a user's Ctrl+C or kill could land; the signal is
//       handled as any other. Without it the program says "gcftool: stopped
//       after record N" on standard error and waits to be ended from outside
//       (TerminateProcess, a console's Ctrl+C);
//   ZORM_TEST_NAMED_TEMPORARY_FILES=1  the write's temporary files are named
//       ones, as on a file system without unnamed files, so that a file the
//       stop leaves behind can be seen.
// Other builds only pass the reports on.

#include <string>

#include "skin/observer.h"

namespace gcftool {

class WriteReports final : public skin::SkinObserver {
public:
    explicit WriteReports(skin::SkinObserver& shown);

    void skinSize(int64_t bytes) override { shown_.skinSize(bytes); }
    void pictureCount(uint16_t count) override { shown_.pictureCount(count); }
    void objectCount(uint16_t count) override { shown_.objectCount(count); }
    void progressRange(int minimum, int maximum, int position) override {
        shown_.progressRange(minimum, maximum, position);
    }
    void pictureListed(const std::string& name) override { shown_.pictureListed(name); }
    void progressPosition(int position) override;

private:
    skin::SkinObserver& shown_;
    int stopAfter_ = -1;  // the record after which the run stops; -1: none
    int signal_ = 0;      // the signal the stop sends; 0: wait instead
};

}  // namespace gcftool
