#pragma once
// A stop for tests that end gcftool from outside at a known point of a run
// (tests/cli/gcftool_killed_run_test.cpp): with ZORM_TEST_STOP_AFTER_RECORD=N
// in the environment, the run stops once N records have been reported done,
// says so on standard error ("gcftool: stopped after record N") and waits
// there until it is ended. Without it, nothing changes.

namespace gcftool {

// Called after each record a command reports done.
void StopHereForTests();

}  // namespace gcftool
