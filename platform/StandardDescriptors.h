#pragma once
// Descriptors 0, 1 and 2 that a launcher left closed are opened on /dev/null (read-only for 0,
// write-only for 1 and 2), so that the first files the program opens (the one-copy lock, a mix) do
// not take their numbers and receive what is written to standard output or error. Call first in
// main, before anything opens a file. Async-signal-safe calls only.
void OpenClosedStandardDescriptors();
