#pragma once
// The skin named on the window's command line, opened through the Open
// command's own path once the event loop runs, as if it had been chosen in
// the Open dialog.

#include <string>

class TForm1;

// skin is made absolute against the current folder now, as the Open dialog
// would answer it, and opened once the event loop runs.
void OpenAtStartup(TForm1& form, const std::string& skin);
