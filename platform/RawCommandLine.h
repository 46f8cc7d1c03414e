#pragma once
// The command line's arguments as the system gave them. The toolkit turns its arguments into text
// through the locale before the program sees them: under a locale that is not UTF-8 a non-ASCII file
// name comes back as other bytes, and bytes that are no text in the locale bring up the toolkit's own
// warning before start-up. Take, called in main before the toolkit starts, puts an ASCII stand-in in
// place of every argument after the program's name that is not plain ASCII; Original turns what the
// toolkit then hands over back into the system's bytes. Process-wide: Take once, before other threads.

#include <string>

class RawCommandLine {
public:
    static void Take(int argc, char** argv);
    // The system's bytes of argument, as the toolkit hands it over (UTF-8); argument itself when it
    // is no stand-in.
    static std::string Original(const std::string& argument);
};
